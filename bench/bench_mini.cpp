// One winner entry on a 512 field while eight mini bracket windows of 256 places are open and
// all nine watched players are active: the entry, the redraw of the 32-place page with the
// shared copies, and mini_refresh (eight repaints from zeit, the disciplines window's list,
// the markers placed again). The tournament: the benchmarks' full scale with eight of its
// fields made 256 places for the windows, twelve tables, calling on.
// Arg 0: no mini window (the entry alone); 8: eight windows; 9: eight windows and their
// painting flushed before the clock stops.

#include "bracket/block.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/winner.h"
#include "platform/clock.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/views/mini_window.h"

#include "bench_main.h"
#include "full_scale.h"
#include "winner_operator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

struct Desk : bench::WorkFolder {
    bench::Operator desk;
    platform::SystemClock clock;
    std::unique_ptr<shell::Formset1> fs;
    int anf = 0;
    int next = 1;

    Desk() {
        store::struc_test(tables, settings, desk, clock);
        QDir().mkpath(tables.sharedFolder());
        settings.mit = true;
        settings.iri = true;
        settings.platz_3_spiel = true;
        bench::writeFullScale(tables, true);
        // disciplines 2 to 9 with fields of 256 instead, every fourth first-round match played
        dbf::Table& disz = tables.cursor(QStringLiteral("ko_disz")).table();
        dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
        for (int r = 1; r <= zeit.recordCount(); ++r) {
            const QString code = zeit.row(r).str("disz");
            if (code >= QLatin1String("E_B") && code <= QLatin1String("E_I")) zeit.setDeleted(r, true);
        }
        zeit.pack();
        for (int d = 2; d <= 9; ++d) {
            dbf::Row row = disz.row(d);
            row.setNum("feld", 256);
            std::vector<bracket::Entrant> entrants;
            for (int k = 0; k < 256; ++k) {
                const int a = 1 + (k * 7 + d * 37) % 999;
                entrants.push_back(
                    {a, 0, bracket::singlesText(a, QStringLiteral("Spieler%1").arg(a), QStringLiteral("Vorname"))});
            }
            const int a = bracket::appendBlock(zeit, row.str("disz"), 256, entrants, true);
            for (int k = 1; k < 256; k += 4) bracket::writeDecision(zeit, a, k, true, QStringLiteral("5,7,9"));
        }
        dbf::Table& sp = tables.open(QStringLiteral("spiele")).table();
        while (sp.recordCount() < 12)
            sp.row(sp.appendBlank()).setStr("tisch", QString::number(sp.recordCount()).rightJustified(2));
        // nine watched players, all active, each standing in several fields
        dbf::Table& b = tables.open(QStringLiteral("ko_Blocker")).table();
        for (int r = 1; r <= 9; ++r) {
            dbf::Row w = b.row(r);
            w.setNum("lfd_nr", 38 + 7 * r);
            w.setStr("name_vorna", QStringLiteral("Spieler%1 Vorname").arg(38 + 7 * r));
            w.setLogic("aktiv", true);
        }
        tables.closeAll();

        fs = std::make_unique<shell::Formset1>(tables, settings, run, desk, clock);
        fs->Form1()->show();
        fs->start_hauptprogramm();
        bracket::Disz_x_wahl(fs->ctx(), tables.cursor(QStringLiteral("ko_disz")), QStringLiteral("E_A"));
        anf = fs->p.anf.value_or(0);
        fs->p.p_page = 3;
    }

    void windows(int count) {
        for (ui::MiniWindow* w : ui::MiniWindow::openWindows()) delete w;
        const char* codes[] = {"E_B", "E_C", "E_D", "E_E", "E_F", "E_G", "E_H", "E_I"};
        for (int i = 0; i < count; ++i)
            fs->mini_oeffnen(256, QString::fromLatin1(codes[i]), QStringLiteral("Disziplin"), 0, 800 + 20 * i);
        fs->mini_blocker();
        QApplication::processEvents();
    }

    void callNext() { bench::callNext(fs->ctx(), anf, next); }
};

Desk& desk() { return bench::once<Desk>(); }

void BM_WinnerEntryWithMinis(benchmark::State& state) {
    Desk& d = desk();
    const int arg = int(state.range(0));
    d.windows(arg == 0 ? 0 : 8);
    for (auto _ : state) {
        state.PauseTiming();
        d.callNext();
        QApplication::processEvents();
        state.ResumeTiming();
        bracket::gew_eintragen1(d.fs->ctx(), QStringLiteral("F2"));
        if (arg == 9) QApplication::processEvents();  // the windows painted
    }
}
BENCHMARK(BM_WinnerEntryWithMinis)
    ->Arg(0)
    ->Arg(8)
    ->Arg(9)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// mini_refresh alone with eight windows.
void BM_MiniRefresh(benchmark::State& state) {
    Desk& d = desk();
    d.windows(8);
    for (auto _ : state) d.fs->mini_refresh();
}
BENCHMARK(BM_MiniRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

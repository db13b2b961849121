// Opening the possible-matches page on a full tournament: 999 participants, 27 brackets of 512
// places (the doubles filled up with byes), every first-round match ready, so about 6,900
// matches. Measured from the command bar's button to the filled tree: the walks over zeit, the
// round names and counts, ko_paare written, the tree built and shown on the page. The steps are
// also measured alone.

#include "bracket/block.h"
#include "bracket/context.h"
#include "calling/possible_matches.h"
#include "calling/ready_matches.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/calling/possible_matches_page.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QToolButton>

#include <memory>

namespace {

constexpr int kPlayers = 999;
constexpr int kBlock = 512;

// The benchmarks' full-scale tournament, with the doubles brackets' empty slots filled as well,
// so that every first-round match is ready (two slots of every doubles bracket stay empty).
void writeTournament(store::Tables& tables, store::Settings& settings, platform::Desk& desk, platform::Clock& clock) {
    store::struc_test(tables, settings, desk, clock);
    bench::writeFullScale(tables, true);
    dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const dbf::Row row = zeit.row(r);
        const int k = int(row.integer("setz_nr"));
        if (!row.trimmed("spi").isEmpty() || k > kBlock - 2) continue;
        const int a = 1 + (k * 11) % kPlayers, b = 1 + (a + 250) % kPlayers;
        row.setNum("lfd_nr", a);
        row.setNum("p_nr", b);
        row.setStr("spi", bracket::pairText(QStringLiteral("Spieler%1").arg(a), QStringLiteral("Spieler%1").arg(b)));
    }
    tables.closeAll();
}

struct FullDesk : bench::WorkFolder {
    platform::SilentDesk desk;
    platform::SystemClock clock;
    std::unique_ptr<shell::Formset1> fs;

    FullDesk() {
        writeTournament(tables, settings, desk, clock);
        store::startTables(tables, settings, run, desk, clock);
        settings.mit = true;
        settings.iri = true;
        settings.platz_3_spiel = true;
        fs = std::make_unique<shell::Formset1>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
        fs->start_hauptprogramm();
    }
    void backToTheBracketPage() { fs->paare_beenden(); }
};

FullDesk& fullDesk() { return bench::once<FullDesk>(); }

// From the button to the filled tree, as the operator waits for it.
void BM_OpenPage(benchmark::State& state) {
    FullDesk& d = fullDesk();
    QToolButton* button = d.fs->bracketPage(3)->button(QStringLiteral("Cmd_mSpiele"));
    for (auto _ : state) {
        button->click();
        state.PauseTiming();
        if (d.fs->currentPage() != 6) state.SkipWithError("the page did not open");
        benchmark::DoNotOptimize(d.fs->possibleMatchesPage()->tree()->topLevelItemCount());
        d.backToTheBracketPage();
        state.ResumeTiming();
    }
    state.counters["matches"] = double(d.tables.cursor(QStringLiteral("ko_paare")).table().recordCount());
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The walks alone, without writing anything.
void BM_ReadyMatches(benchmark::State& state) {
    FullDesk& d = fullDesk();
    for (auto _ : state) benchmark::DoNotOptimize(calling::readyMatches(d.fs->ctx()).size());
}
BENCHMARK(BM_ReadyMatches)->Unit(benchmark::kMillisecond)->Iterations(10);

// ko_paare emptied and written with every row.
void BM_WriteKoPaare(benchmark::State& state) {
    FullDesk& d = fullDesk();
    const std::vector<calling::PaarRow> rows = calling::readyMatches(d.fs->ctx());
    for (auto _ : state) calling::writeKoPaare(d.tables, rows);
}
BENCHMARK(BM_WriteKoPaare)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

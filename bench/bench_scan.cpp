// One scanned slip on a full tournament (999 participants, 27 brackets of 512 places, twelve
// tables, calling with losers umpiring, the third place played), the bracket part open on the
// first discipline: from the code to the table popup of a ready match of round 5 in the last
// bracket (the table list searched, the bracket searched round by round, the discipline shown,
// the view moved onto the node with two rounds cut off and the page drawn, the scan display
// filled), and from the code to the winner form of a match running at a table of the last
// bracket. Each ends there: the popup chooses no table, the winner form is cancelled.

#include "bracket/block.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket_pages/pages.h"
#include "calling/barcode_scan.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "referees/barcode_text.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>

#include <memory>

namespace {

constexpr int kBlock = 512;

// Stops the watch where the operator's part begins.
class Operator : public platform::SilentDesk {
public:
    QElapsedTimer watch;
    qint64 reachedNs = -1;
    int clickMenu(const QStringList&, const QString&, const platform::Place&) override {
        reachedNs = watch.nsecsElapsed();
        return -1;
    }
    int gewinner(const QString&, const QString&, bool) override {
        reachedNs = watch.nsecsElapsed();
        return -1;
    }
};

struct FullDesk : bench::WorkFolder {
    Operator desk;
    platform::SystemClock clock;
    std::unique_ptr<shell::Formset1> fs;
    QString readyCode, runningCode;

    FullDesk() {
        bench::writePlayedFullScale(tables, settings, desk, clock);
        dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
        // the last bracket (D_L) played to round 4
        const int anf = zeit.recordCount() - kBlock;
        for (int round = 1; round <= 4; ++round) {
            const int step = 1 << round;
            for (int k = step / 2; k < kBlock; k += step)
                bracket::writeDecision(zeit, anf, k, true, QStringLiteral("5,7,9"));
        }
        const QString disz = zeit.row(anf + 1).str("disz");
        // a round-5 node in the second half: its two level-4 feeders
        const int k = 16 * 21;
        readyCode = referees::schiri_barcode(disz, int(zeit.row(anf + k - 8).integer("g_nr1")),
                                             int(zeit.row(anf + k + 8).integer("g_nr1")), QLatin1Char('J'));
        // another round-5 node running at table 12
        const int r = 16 * 29;
        const int a = int(zeit.row(anf + r - 8).integer("g_nr1")), b = int(zeit.row(anf + r + 8).integer("g_nr1"));
        for (int side : {r - 8, r + 8}) zeit.row(anf + side).setStr("farb2", QStringLiteral("r+"));
        zeit.row(anf + r).setStr("ztx", QStringLiteral("10:00:00"));
        zeit.row(anf + r).setStr("t_1", QStringLiteral("12"));
        runningCode = referees::schiri_barcode(disz, a, b, QLatin1Char('J'));
        dbf::Table& spiele = tables.cursor(QStringLiteral("spiele")).table();
        dbf::Table& disc = tables.cursor(QStringLiteral("ko_disz")).table();
        dbf::Row row = spiele.row(12);
        row.setStr("ztx", QStringLiteral("10:00:00"));
        row.setStr("zeit", QStringLiteral("10:00"));
        row.setStr("feld", disc.row(27).str("bemerkung"));
        row.setStr("kw", disc.row(27).str("kurzbez"));
        disc.row(27).setStr("auswahl",
                            disc.row(27).trimmed("kurzbez") + QLatin1Char(' ') + disc.row(27).str("bemerkung"));
        row.setStr("disz", disz);
        row.setNum("nr1", a);
        row.setNum("nr2", b);
        tables.closeAll();

        store::startTables(tables, settings, run, desk, clock);
        settings.mit = true;
        settings.iri = true;
        settings.platz_3_spiel = true;
        settings.mbarcode_ein = true;
        fs = std::make_unique<shell::Formset1>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
        fs->start_hauptprogramm();
    }

    // One evaluation from the code; the time until the operator's part, in seconds.
    double scan(const QString& code) {
        // each scan starts from the first discipline's page
        fs->brackets().cmd_vorwaerts();
        desk.reachedNs = -1;
        desk.watch.start();
        calling::barcode_auswert(fs->ctx(), code);
        return desk.reachedNs / 1e9;
    }
};

FullDesk& fullDesk() { return bench::once<FullDesk>(); }

void BM_ScanToTablePopup(benchmark::State& state) {
    FullDesk& d = fullDesk();
    for (auto _ : state) {
        const double s = d.scan(d.readyCode);
        if (s < 0) state.SkipWithError("no table popup");
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ScanToTablePopup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScanToWinnerForm(benchmark::State& state) {
    FullDesk& d = fullDesk();
    for (auto _ : state) {
        const double s = d.scan(d.runningCode);
        if (s < 0) state.SkipWithError("no winner form");
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ScanToWinnerForm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The checks and searches alone, without drawing: the table list and the bracket round by round.
void BM_SearchBracket(benchmark::State& state) {
    FullDesk& d = fullDesk();
    const referees::ScanCheck c = referees::checkScan(d.readyCode);
    for (auto _ : state) benchmark::DoNotOptimize(calling::searchBracket(d.fs->ctx(), c.slip));
}
BENCHMARK(BM_SearchBracket)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

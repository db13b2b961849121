// The printed bracket of a 512 field: building the feeds of all 16 pages from the block (names
// looked up for every row, the pair cut measured in the narrow font), and the feeds with their
// drawing into one PDF file. Singles (0) and doubles (1); the first five rounds decided with
// results, the sixth-round matches at tables with times, the third place played.

#include "bracket/block.h"
#include "output/bracket_print.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "shell/bracket_layouts.h"
#include "shell/report.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

// Puts two partly played 512 brackets into one zeit table and times turning them into print pages,
// with and without the PDF. The constructor notes in anf where each block starts; feed() points
// the view at one of them, runs the print routine and collects its pages through the preview hook.
// Both benchmarks share one instance through desk(), so feed() sets the start, size, title and
// kind again on each call.
struct Print512 : bench::WorkFolder {
    platform::SilentDesk desk;
    platform::SystemClock clock;
    int anf[2] = {0, 0};

    Print512() {
        store::struc_test(tables, settings, desk, clock);
        settings.platz_3_spiel = true;
        view.turnier_name = QStringLiteral("Bezirksmeisterschaft");
        dbf::Cursor& teiln = tables.open(QStringLiteral("ko_teiln"));
        for (int i = 1; i <= 999; ++i) {
            dbf::Row r = teiln.table().row(teiln.table().appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", QStringLiteral("Spieler%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("verband", QStringLiteral("BV"));
        }
        dbf::Table& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
        for (int dopp = 0; dopp < 2; ++dopp) {
            std::vector<bracket::Entrant> entrants;
            for (int i = 1; i <= 512; ++i) {
                // Partner numbers run from 482 (i = 1) to 993 (i = 512), so nobody is paired with
                // himself and each number has a row among the 999 participants above.
                const int b = dopp ? (i + 480) % 999 + 1 : 0;
                entrants.push_back(
                    {i, b,
                     dopp ? bracket::pairText(QStringLiteral("Spieler%1").arg(i), QStringLiteral("Spieler%1").arg(b))
                          : bracket::singlesText(i, QStringLiteral("Spieler%1").arg(i), QStringLiteral("Vorname"))});
            }
            const int a =
                bracket::appendBlock(zeit, dopp ? QStringLiteral("D_A") : QStringLiteral("E_A"), 512, entrants, true);
            // Matches of a round sit at odd multiples of half its step: round 1 at 1, 3, 5 up to
            // 511, round 5 at 16, 48 up to 496. With rounds ascending, the feeders of a match (8
            // and 24 for 16) are decided before it.
            for (int round = 1; round <= 5; ++round)
                for (int k = (1 << round) / 2; k < 512; k += 1 << round)
                    bracket::writeDecision(zeit, a, k, k % 3 != 0, QStringLiteral("5,-7,9,4"));
            // The eight nodes 32, 96 up to 480 get the odd tables 1 to 15 from k / 32, padded to
            // two characters.
            for (int k = 32; k < 512; k += 64) {
                zeit.row(a + k).setStr("t_1", QStringLiteral("%1").arg(k / 32, 2));
                zeit.row(a + k).setStr("z_1", QStringLiteral("1630"));
            }
            anf[dopp] = a;
        }
    }

    std::vector<output::PrintPage> feed(bool dopp) {
        view.anf = anf[dopp ? 1 : 0];
        view.m_feld = view.m_bild = 512;
        view.m_bem = dopp ? QStringLiteral("Doppel") : QStringLiteral("Herren");
        view.dopp = dopp;
        std::vector<output::PrintPage> pages;
        output::PrintContext ctx{{tables, settings, run, view, desk, clock}, shell::narrowTextWidth, {}, {}};
        // Must be set before dru16er_feld runs; the pages are copied, so they outlive ctx.
        ctx.preview = [&pages](const QString&, const output::PrintPage& p, dbf::Cursor&) { pages.push_back(p); };
        output::dru16er_feld(ctx, false, true, true, false);
        return pages;
    }
};

Print512& desk() { return bench::once<Print512>(); }

void BM_Feed512(benchmark::State& state) {
    Print512& d = desk();
    for (auto _ : state) {
        auto pages = d.feed(state.range(0) == 1);
        benchmark::DoNotOptimize(pages.size());
    }
}
BENCHMARK(BM_Feed512)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FeedAndPdf512(benchmark::State& state) {
    Print512& d = desk();
    shell::registerBracketLayouts();
    const QString pdf = QDir(d.dir.path()).filePath(QStringLiteral("feld.pdf"));
    for (auto _ : state) {
        shell::ReportData data;
        // Built again inside the timed loop, so the time beyond BM_Feed512 is the drawing and the
        // PDF.
        data.feed = d.feed(state.range(0) == 1);
        benchmark::DoNotOptimize(shell::renderToPdf(QStringLiteral("32_256er"), data, pdf));
    }
}
BENCHMARK(BM_FeedAndPdf512)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

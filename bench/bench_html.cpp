// The HTML bracket page on a full tournament (999 participants, 15 singles and 12 doubles
// brackets of 512 places, the first five rounds decided with results, the third place played):
// one page of a 512 field written into a new file without the echo window, and the file of all
// 27 brackets, one page after the other, each with its echo window "HTML CODE".

#include "bench_main.h"
#include "bracket/block.h"
#include "full_scale.h"
#include "output/bracket_reader.h"
#include "output/html_page.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/output/html_code_window.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

struct Html512 : bench::WorkFolder {
    platform::SilentDesk desk;
    platform::SystemClock clock;
    QStringList codes;

    Html512() {
        store::struc_test(tables, settings, desk, clock);
        bench::writeFullScale(tables, true, [](const dbf::Row& r, int) { r.setStr("verband", QStringLiteral("BV")); });
        dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
        dbf::Table& disz = tables.cursor(QStringLiteral("ko_disz")).table();
        for (int d = 0; d < 27; ++d) {
            codes << disz.row(d + 1).trimmed("disz");
            // rounds 1 to 5 decided, the lower player winning every third match
            for (int round = 1; round <= 5; ++round)
                for (int k = (1 << round) / 2; k < 512; k += 1 << round)
                    bracket::writeDecision(zeit, 512 * d, k, k % 3 != 0, QStringLiteral("5,-7,9,4"));
        }
    }

    bool page(const QString& path, int d, bool append, bool echo) {
        output::HtmlContext ctx{
            {tables, settings, run, view, desk, clock}, QStringLiteral("Bezirksmeisterschaft"), true};
        if (echo) ctx.openEcho = [] { return std::make_unique<ui::HtmlCodeWindow>(QRect(80, 60, 560, 320)); };
        dbf::Cursor& dDisz = tables.cursor(QStringLiteral("dDisz"));
        output::filterToDiscipline(dDisz, codes[d]);
        const bool ok =
            output::html_1(ctx, dDisz, path, QStringLiteral("Disziplin %1").arg(d + 1), 512, d >= 15, append);
        dDisz.clearFilter();
        return ok;
    }
};

Html512& desk() { return bench::once<Html512>(); }

void BM_HtmlPage512(benchmark::State& state) {
    Html512& d = desk();
    const QString path = QDir(d.dir.path()).filePath(QStringLiteral("seite.html"));
    const int disz = int(state.range(0));  // 0: singles, 15: doubles
    for (auto _ : state) benchmark::DoNotOptimize(d.page(path, disz, false, false));
}
BENCHMARK(BM_HtmlPage512)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_Html27PagesWithEcho(benchmark::State& state) {
    Html512& d = desk();
    const QString path = QDir(d.dir.path()).filePath(QStringLiteral("HTML_KO-FELDER_gesamt.html"));
    for (auto _ : state)
        for (int i = 0; i < 27; ++i) benchmark::DoNotOptimize(d.page(path, i, i > 0, true));
}
BENCHMARK(BM_Html27PagesWithEcho)->Unit(benchmark::kMillisecond);

}  // namespace

// The HTML bracket page on a full tournament (999 participants, 15 singles and 12 doubles
// brackets of 512 places, the first five rounds decided with results, the third place played):
// one page of a 512 field written into a new file without the echo window, and the file of all
// 27 brackets, one page after the other, each with its echo window "HTML CODE".

#include "bracket/block.h"
#include "output/bracket_reader.h"
#include "output/html_page.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/html_code_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

struct Html512 {
    QTemporaryDir dir;
    store::Tables tables{dir.path(), QDir(dir.path()).filePath(QStringLiteral("shared"))};
    store::Settings settings;
    platform::SilentDesk desk;
    platform::SystemClock clock;
    QStringList codes;

    Html512() {
        store::struc_test(tables, settings, desk, clock);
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
        for (int d = 0; d < 27; ++d) {
            const bool dopp = d >= 15;
            const QString code = (dopp ? QStringLiteral("D_") : QStringLiteral("E_")) + QChar('A' + (dopp ? d - 15 : d));
            codes << code;
            std::vector<bracket::Entrant> entrants;
            // doubles: 499 pairs, filled up with byes
            for (int i = 1; i <= (dopp ? 499 : 512); ++i) {
                const int a = dopp ? 2 * i - 1 : (i + 37 * d) % 999 + 1, b = dopp ? 2 * i : 0;
                entrants.push_back({a, b,
                                    dopp ? bracket::pairText(QStringLiteral("Spieler%1").arg(a), QStringLiteral("Spieler%1").arg(b))
                                         : bracket::singlesText(a, QStringLiteral("Spieler%1").arg(a), QStringLiteral("Vorname"))});
            }
            const int anf = bracket::appendBlock(zeit, code, 512, entrants, true);
            for (int round = 1; round <= 5; ++round)
                for (int k = (1 << round) / 2; k < 512; k += 1 << round)
                    bracket::writeDecision(zeit, anf, k, k % 3 != 0, QStringLiteral("5,-7,9,4"));
        }
    }

    bool page(const QString& path, int d, bool append, bool echo) {
        output::HtmlContext ctx{tables, desk, QStringLiteral("Bezirksmeisterschaft"), true};
        if (echo)
            ctx.openEcho = [] { return std::make_unique<ui::HtmlCodeWindow>(QRect(80, 60, 560, 320)); };
        dbf::Cursor& dDisz = tables.cursor(QStringLiteral("dDisz"));
        output::filterToDiscipline(dDisz, codes[d]);
        const bool ok = output::html_1(ctx, dDisz, path, QStringLiteral("Disziplin %1").arg(d + 1), 512, d >= 15, append);
        dDisz.clearFilter();
        return ok;
    }
};

Html512& desk() {
    static Html512 d;
    return d;
}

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

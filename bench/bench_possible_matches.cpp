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
#include "store/definitions.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "ui/bracket_page.h"
#include "ui/possible_matches_page.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

namespace def = store::def;

constexpr int kPlayers = 999;
constexpr int kBlock = 512;

// zeit, ko_disz and ko_teiln written in one go, as the seeding page leaves them.
void writeTournament(const QString& work) {
    const QDir dir(work);
    auto path = [&](const char* t) { return dir.filePath(QString::fromLatin1(t) + QStringLiteral(".dbf")); };
    {
        dbf::TablePtr t = dbf::Table::createTemp(def::ko_teiln());
        for (int n = 1; n <= kPlayers; ++n) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setNum("lfd_nr", n);
            r.setStr("name", QStringLiteral("Spieler%1").arg(n));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(n % 40));
        }
        t->saveAs(path("ko_teiln"));
    }
    {
        dbf::TablePtr t = dbf::Table::createTemp(def::ko_disz());
        for (int r = 1; r <= 27; ++r) {
            const def::DiszRow& d = def::kodiszRows()[size_t(r - 1)];
            const dbf::Row row = t->row(t->appendBlank());
            row.setStr("disz", d.disz);
            row.setStr("kurzbez", d.kurzbez);
            row.setLogic("doppel", d.doppel);
            row.setStr("bemerkung", QStringLiteral("Disziplin %1").arg(r));
            row.setStr("auswahl", d.kurzbez + QStringLiteral(" Disziplin %1").arg(r));
            row.setNum("feld", kBlock);
            row.setLogic("akt", true);
            row.setNum("pap_farbe", def::kWhite);
        }
        t->saveAs(path("ko_disz"));
    }
    dbf::TablePtr zeit = dbf::Table::createTemp(def::zeit());
    for (int r = 1; r <= 27; ++r) {
        const def::DiszRow& d = def::kodiszRows()[size_t(r - 1)];
        std::vector<bracket::Entrant> entrants;
        for (int k = 1; k <= kBlock; ++k) {
            const int nr = 1 + (k * 7 + r * 31) % kPlayers;
            if (d.doppel) {
                // 255 pairs and two byes: the last slot pair stays empty
                if (k > kBlock - 2) {
                    entrants.push_back({});
                    continue;
                }
                const int partner = 1 + (nr + 500) % kPlayers;
                entrants.push_back({nr, partner, bracket::pairText(QStringLiteral("Spieler%1").arg(nr),
                                                                   QStringLiteral("Spieler%1").arg(partner))});
            } else {
                entrants.push_back({nr, 0, bracket::singlesText(nr, QStringLiteral("Spieler%1").arg(nr), QStringLiteral("Vorname"))});
            }
        }
        bracket::appendBlock(*zeit, d.disz, kBlock, entrants, true);
    }
    zeit->saveAs(path("zeit"));
}

struct FullDesk {
    QTemporaryDir dir;
    store::Tables tables{dir.path(), QDir(dir.path()).filePath(QStringLiteral("shared"))};
    store::Settings settings;
    store::RunState run;
    platform::SilentDesk desk;
    platform::SystemClock clock;
    std::unique_ptr<shell::Formset1> fs;

    FullDesk() {
        writeTournament(dir.path());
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

// made on first use and released before the application ends, with its windows
std::unique_ptr<FullDesk> g_desk;
FullDesk& fullDesk() {
    if (!g_desk) g_desk = std::make_unique<FullDesk>();
    return *g_desk;
}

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_desk.reset();
    return 0;
}

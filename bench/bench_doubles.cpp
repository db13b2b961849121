// The doubles page on a full tournament: 999 participants, twelve doubles disciplines of 200
// pairs each in Doppel_Mldg. Choosing a discipline (the counts over all 2,400 pairs, the list's
// filter, the 400 players of its pairs looked up and locked, both grids of the page filled) and
// saving the twelve disciplines (the whole-file write of Doppel_Mldg.dbf).

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "store/work_copies.h"
#include "ui/doubles/doubles_page.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTableWidget>

#include <memory>

namespace {

// The hooks capture this and the page works on the members handed to it in its context, so the
// object has to stay where it was built; tournament() gives out a reference to the single one.
struct FullTournament : bench::WorkFolder {
    store::FormsetState state;
    platform::SilentDesk desk;
    platform::SystemClock clock;
    std::unique_ptr<doubles::Doubles> page;
    QWidget window;
    ui::DoublesPage* widgets = nullptr;

    FullTournament() {
        store::struc_test(tables, settings, desk, clock);
        QDir().mkpath(tables.sharedFolder());
        // teiln, disz and stored are references into open tables and may be used only up to
        // closeAll below.
        dbf::Table& teiln = tables.open(QStringLiteral("ko_teiln")).table();
        for (int i = 1; i <= 999; ++i) {
            const dbf::Row r = teiln.row(teiln.appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", QStringLiteral("Spieler%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("geb_jahr", QString::number(1950 + i % 60));
            // Odd numbers are marked and even ones left empty; the pairs below rely on this to
            // join one of each.
            r.setStr(u"MÄ_L", i % 2 ? QStringLiteral("J") : QString());
            r.setStr("ttr", QString::number(500 + (i * 37) % 1500));
        }
        dbf::Table& disz = tables.open(QStringLiteral("ko_disz")).table();
        dbf::Table& stored = tables.open(QStringLiteral("Doppel_Mldg")).table();
        // Records 16 to 27 of ko_disz must exist already, since they are only changed here. They
        // become "Doppel 1" to "Doppel 12".
        for (int d = 16; d <= 27; ++d) {
            const dbf::Row row = disz.row(d);
            row.setStr("bemerkung", QStringLiteral("Doppel %1").arg(d - 15));
            // a mixed doubles: 200 pairs of a man and a woman
            for (int k = 0; k < 200; ++k) {
                // Both the sum and 998 are even, so a is always odd and b the even number after
                // it. 2 * k stays below 400, so no player appears twice within a discipline. For d
                // = 16, k = 0 gives 1 + 640 = 641 with 642, and k = 179 wraps to players 1 and 2.
                const int a = 1 + (2 * k + d * 40) % 998, b = a + 1;
                const dbf::Row p = stored.row(stored.appendBlank());
                p.setStr("disz", row.str("disz"));
                p.setStr("bemerkung", row.str("bemerkung"));
                for (int n : {1, 2}) {
                    const dbf::Row person = teiln.row(n == 1 ? a : b);
                    p.setNum(QStringLiteral("lfdnr%1").arg(n), double(person.integer("lfd_nr")));
                    p.setStr(QStringLiteral("_name%1").arg(n), person.str("name"));
                    p.setStr(QStringLiteral("_vorname%1").arg(n), person.str("vorname"));
                    p.setStr(QStringLiteral("_verein%1").arg(n), person.str("verein"));
                    p.setStr(QStringLiteral("_geb_jahr%1").arg(n), person.str("geb_jahr"));
                    p.setStr(QStringLiteral("_ttr%1").arg(n), person.str("ttr"));
                }
                // Reads back the two ratings just stored, so it has to follow the loop over both
                // players.
                p.setStr("_ttrg", doubles::ratingSum(p.str("_ttr1"), p.str("_ttr2")));
            }
        }
        tables.closeAll();
        // the Start page's seeding button and the doubles button
        dbf::setHideDeleted(true);
        // The work copies are made only after the filled tables have been closed and deleted
        // records hidden.
        store::makeDoppMldg(tables);
        store::makeDsAuswahl(tables);

        window.resize(1013, 872);
        widgets = new ui::DoublesPage(&window);
        window.show();
        doubles::Hooks h;
        // The lambdas use page, which is still empty at this point. They may run only once page
        // has been assigned, which is why open() is called last.
        h.render = [this] { widgets->render(page->model()); };
        h.refreshParticipants = [this] { widgets->setParticipantRows(page->participantRows(), -1); };
        h.refreshPairs = [this] { widgets->setPairRows(page->pairRows(), -1); };
        h.toPage = [] {};
        h.toStartPage = [] {};
        state.combo_dop[0] = doubles::aDopEntry(QStringLiteral("Doppel 1"), QStringLiteral("D_A"));
        page = std::make_unique<doubles::Doubles>(doubles::Context{tables, settings, run, state, desk, clock}, h);
        page->open();
    }
};

FullTournament& tournament() { return bench::once<FullTournament>(); }

void BM_ChooseDiscipline(benchmark::State& state) {
    FullTournament& t = tournament();
    for (auto _ : state) t.page->shapeCbo_click(1);
    // The counters are read after the loop and cost no measured time; they show whether the choice
    // really worked on the full number of pairs and players.
    state.counters["pairs"] = t.page->model().mldgAnz;
    state.counters["listed"] = double(t.widgets->participantList()->rowCount());
}
// The number of passes is fixed at 30 instead of being found by the library, and wall-clock time
// is reported.
BENCHMARK(BM_ChooseDiscipline)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveTwelveDisciplines(benchmark::State& state) {
    FullTournament& t = tournament();
    for (auto _ : state) {
        // Raised again before every save, so that each pass starts from the same state whatever
        // the save before it did to the flag.
        t.state.s_speichern = true;
        t.page->sStore_click();
    }
    state.counters["records"] = t.tables.cursor(QStringLiteral("Dopp_Mldg")).table().recordCount();
}
BENCHMARK(BM_SaveTwelveDisciplines)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

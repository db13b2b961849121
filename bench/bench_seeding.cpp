// The seeding page on a full tournament (999 participants, all registered for the first
// discipline, 27 brackets of 512 places in zeit): choosing the 512 discipline (pick list,
// work copy, locking its 512 entrants, the first page of slots, the page's widgets and its
// pick list of 487 rows), paging to the next 64 slots (the model with its tooltips, copied onto
// the page and painted off screen), saving the 512 field into zeit (the whole-file write, the
// discipline and its copy for VYK), a drop (placing from the pick list and taking back off,
// with the pick list and the page of 64 slots redrawn and painted) and a filter or sort change
// of the pick list (counted, filled and painted); the removal of every registration the pick
// list offers through the dialog's rule (999 rows), the pair list of a doubles discipline
// with 250 registered pairs bound, filled and painted, and the automatic seeding of a field of
// 256 from either list.

#include "bench_main.h"
#include "full_scale.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "seeding/registration_removal.h"
#include "seeding/seeding.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "store/work_copies.h"
#include "ui/seeding/seeding_page.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPixmap>
#include <QTableWidget>

#include <memory>

namespace {

// The operator chooses the discipline of the menu entry given (the first unless told).
class Operator : public platform::SilentDesk {
public:
    int choice = 0;
    int popupMenu(const QStringList& items, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return items.isEmpty() ? -1 : choice;
    }
};

// 250 registered pairs of every doubles discipline in Doppel_Mldg.
void writePairs(store::Tables& tables) {
    dbf::Table& p = tables.open(QStringLiteral("Doppel_Mldg")).table();
    for (int d = 0; d < 12; ++d) {
        for (int k = 0; k < 250; ++k) {
            const dbf::Row r = p.row(p.appendBlank());
            r.setStr("disz", QStringLiteral("D_") + QChar(u'A' + d));
            for (int side = 1; side <= 2; ++side) {
                const int nr = 1 + (4 * k + 2 * side + d) % 999;
                r.setNum(QStringLiteral("lfdnr%1").arg(side), nr);
                r.setStr(QStringLiteral("_name%1").arg(side), QStringLiteral("Spieler%1").arg(nr));
                r.setStr(QStringLiteral("_vorname%1").arg(side), QStringLiteral("Vorname"));
                r.setStr(QStringLiteral("_verein%1").arg(side), QStringLiteral("Verein %1").arg(nr % 40));
                r.setStr(QStringLiteral("_geb_jahr%1").arg(side), QString::number(1950 + nr % 60));
                r.setStr(QStringLiteral("_ttr%1").arg(side), QString::number(2200 - 2 * k));
            }
            r.setStr("_ttrg", dbf::rightAligned(4400 - 4 * k, 4));
        }
    }
}

struct FullTournament : bench::WorkFolder {
    store::FormsetState state;
    Operator desk;
    platform::SystemClock clock;
    std::unique_ptr<seeding::Seeding> page;
    QWidget window;
    ui::SeedingPage* widgets = nullptr;
    bool paint = false;

    FullTournament() {
        store::struc_test(tables, settings, desk, clock);
        QDir().mkpath(tables.sharedFolder());
        settings.platz_3_spiel = true;
        bench::writeFullScale(tables, true, [](const dbf::Row& r, int i) {
            r.setStr("verband", i % 3 ? QStringLiteral("BzN") : QString());
            r.setStr("e_a", QStringLiteral("J"));
        });
        writePairs(tables);
        tables.closeAll();
        // the Start page's button
        dbf::setHideDeleted(true);
        tables.open(QStringLiteral("ko_teiln"));
        store::makeDoppMldg(tables);
        store::makeSAuswahl(tables);
        window.resize(882, 872);
        widgets = new ui::SeedingPage(&window, tables.sharedFolder());
        window.show();
        seeding::Hooks h;
        h.render = [this] {
            widgets->render(page->model());
            if (paint) widgets->grab();
        };
        h.refreshPickList = [this] { widgets->setPickRows(page->pickRows(), -1); };
        h.refreshPairList = [this] { widgets->setPairRows(page->pairRows(), -1); };
        h.toStartPage = [] {};
        page = std::make_unique<seeding::Seeding>(seeding::Context{tables, settings, run, state, desk, clock}, h);
        page->setz_reset();
    }
};

FullTournament& tournament() { return bench::once<FullTournament>(); }

void BM_ChooseDiscipline512(benchmark::State& state) {
    FullTournament& t = tournament();
    for (auto _ : state) t.page->sAuswahl_click();
    state.counters["still_to_place"] = t.page->remaining();
}
BENCHMARK(BM_ChooseDiscipline512)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: also painted off screen.
void BM_Page64(benchmark::State& state) {
    FullTournament& t = tournament();
    if (!t.state.s_disz) t.page->sAuswahl_click();
    t.paint = state.range(0) != 0;
    for (auto _ : state) t.page->fTief();
    t.paint = false;
}
BENCHMARK(BM_Page64)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save512(benchmark::State& state) {
    FullTournament& t = tournament();
    if (!t.state.s_disz) t.page->sAuswahl_click();
    for (auto _ : state) {
        t.state.s_speichern = true;
        t.page->sStore_click();
    }
}
BENCHMARK(BM_Save512)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The discipline chosen; the hooks copy the model onto the widgets, and each operation below
// is followed by one painting of the whole page, as the event loop paints once after it.
void chosenAndShown(FullTournament& t) {
    if (!t.state.s_disz) t.page->sAuswahl_click();
    t.paint = false;
}

// Slot 1 of the page on screen taken off onto the pick list and placed again from it: each is
// one drop with its redraws.
void BM_DropFromPickList(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    const seeding::DropEnd slot = seeding::DropEnd::slot(1);
    for (auto _ : state) {
        state.PauseTiming();
        t.page->setz_drop1(slot, seeding::DropEnd::pickList());
        dbf::Cursor& s = t.tables.cursor(QStringLiteral("sAuswahl"));
        const int recno = s.recno();
        state.ResumeTiming();
        t.page->setz_drop1(seeding::DropEnd::pickCell(1, recno), slot);
        t.widgets->grab();
    }
}
BENCHMARK(BM_DropFromPickList)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DropBackOntoPickList(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    const seeding::DropEnd slot = seeding::DropEnd::slot(1);
    for (auto _ : state) {
        t.page->setz_drop1(slot, seeding::DropEnd::pickList());
        t.widgets->grab();
        state.PauseTiming();
        const int recno = t.tables.cursor(QStringLiteral("sAuswahl")).recno();
        t.page->setz_drop1(seeding::DropEnd::pickCell(1, recno), slot);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropBackOntoPickList)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A swap of two slots: the page of 64 slots redrawn, the pick list untouched.
void BM_SwapTwoSlots(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    for (auto _ : state) {
        t.page->setz_drop1(seeding::DropEnd::slot(3), seeding::DropEnd::slot(5));
        t.widgets->grab();
    }
}
BENCHMARK(BM_SwapTwoSlots)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// "F" switched on and off in turn: the filter, both counters over all 999 rows, the list filled.
void BM_FilterChange(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    t.page->check_fmenu_click(true);
    bool on = false;
    for (auto _ : state) {
        t.page->check_efilter_click(on = !on);
        t.widgets->grab();
    }
    t.page->check_fmenu_click(false);
}
BENCHMARK(BM_FilterChange)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorting by rating and by name in turn.
void BM_SortChange(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    int option = 2;
    for (auto _ : state) {
        t.page->sortieren(option = option == 2 ? 6 : 2);
        t.widgets->grab();
    }
    t.page->sortieren(1);
}
BENCHMARK(BM_SortChange)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The removal dialog's rule on the first discipline with every participant offered (the placed
// marks lifted for it): the candidates read, all moved across, every mark blanked in sAuswahl
// and ko_teiln. The marks are put back between the runs.
void BM_RemoveRegistrations(benchmark::State& state) {
    FullTournament& t = tournament();
    chosenAndShown(t);
    dbf::Table& pick = t.tables.cursor(QStringLiteral("sAuswahl")).table();
    dbf::Table& teiln = t.tables.cursor(QStringLiteral("ko_teiln")).table();
    const int pSperre = pick.requireField(u"sperre"), pMark = pick.requireField(u"e_a"),
              tMark = teiln.requireField(u"e_a");
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 1; r <= pick.recordCount(); ++r) {
            pick.setLogic(r, pSperre, false);
            pick.setStr(r, pMark, QStringLiteral("J"));
        }
        for (int r = 1; r <= teiln.recordCount(); ++r) teiln.setStr(r, tMark, QStringLiteral("J"));
        state.ResumeTiming();
        seeding::RegistrationRemoval removal(t.tables, t.desk, QStringLiteral("E_A"), QStringLiteral("Disziplin 1"));
        removal.cmdAddall();
        removed = int(removal.right().size());
        removal.cmdEMldLoe();
    }
    state.counters["removed"] = removed;
    for (int r = 1; r <= teiln.recordCount(); ++r) teiln.setStr(r, tMark, QStringLiteral("J"));
    t.state.s_disz.reset();
}
BENCHMARK(BM_RemoveRegistrations)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pair list of the first doubles discipline (250 pairs) bound: filtered, its rows read,
// the grid filled (the page's model copied onto it as well); Arg 1: and the page painted.
void BM_PairListFilled(benchmark::State& state) {
    FullTournament& t = tournament();
    t.desk.choice = 15;  // D_A
    t.page->sAuswahl_click();
    int rows = 0;
    for (auto _ : state) {
        t.page->bindPairList();
        if (state.range(0)) t.widgets->grab();
        rows = t.widgets->pairList()->rowCount();
    }
    state.counters["pairs"] = rows;
    t.desk.choice = 0;
    t.state.s_disz.reset();
}
BENCHMARK(BM_PairListFilled)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The automatic seeding of a field of 256, the click as the operator makes it (the run, the
// page's model copied onto the widgets and the list refilled, without painting): Arg 0 the
// singles from the pick list of 999 unrated participants (each given a random rating for the
// run and unrated again afterwards; 256 placed, the rest told to wait), Arg 1 the 250 rated
// pairs of a doubles discipline in pair mode. The field is made anew and every entrant offered
// again between the runs.
void BM_AutoSeed256(benchmark::State& state) {
    FullTournament& t = tournament();
    const bool pairs = state.range(0) != 0;
    t.desk.choice = pairs ? 15 : 0;
    t.page->sAuswahl_click();
    if (pairs) t.page->option_gemeinsam();
    const QString code = pairs ? QStringLiteral("D_A") : QStringLiteral("E_A");
    dbf::Table& list = t.tables.cursor(pairs ? QStringLiteral("Dopp_Mldg") : QStringLiteral("sAuswahl")).table();
    const int fLock = list.requireField(pairs ? u"erl_sperre" : u"sperre");
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seeding::newWorkCopy(t.tables, code, 256);
        t.state.s_feld = 256;
        for (int r = 1; r <= list.recordCount(); ++r) list.setLogic(r, fLock, false);
        state.ResumeTiming();
        t.page->cmd_autom_click();
        state.PauseTiming();
        placed = 0;
        dbf::Table& work = seeding::workCopy(t.tables)->table();
        for (int r = 1; r <= work.recordCount(); ++r) placed += work.row(r).integer("lfd_nr") > 0;
        state.ResumeTiming();
    }
    state.counters["placed"] = placed;
    t.desk.choice = 0;
    t.state.s_disz.reset();
}
BENCHMARK(BM_AutoSeed256)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

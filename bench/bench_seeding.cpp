// The seeding page on a full tournament (999 participants, all registered for the first
// discipline, 27 brackets of 512 places in zeit): choosing the 512 discipline (pick list,
// work copy, locking its 512 entrants, the first page of slots, the page's widgets and its
// pick list of 487 rows), paging to the next 64 slots (the model with its tooltips, copied onto
// the page and painted off screen), and saving the 512 field into zeit (the whole-file write,
// the discipline and its copy for VYK).

#include "full_scale.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "seeding/seeding.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "store/work_copies.h"
#include "ui/seeding_page.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// The operator chooses the first discipline of the menu.
class Operator : public platform::SilentDesk {
public:
    int popupMenu(const QStringList& items, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return items.isEmpty() ? -1 : 0;
    }
};

struct FullTournament {
    QTemporaryDir dir;
    store::Tables tables{dir.path(), QDir(dir.path()).filePath(QStringLiteral("shared"))};
    store::Settings settings;
    store::RunState run;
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
        tables.closeAll();
        // the Start page's button
        dbf::setHideDeleted(true);
        tables.open(QStringLiteral("ko_teiln"));
        store::makeSAuswahl(tables);
        window.resize(882, 872);
        widgets = new ui::SeedingPage(&window);
        window.show();
        seeding::Hooks h;
        h.render = [this] {
            widgets->render(page->model());
            if (paint) widgets->grab();
        };
        h.refreshPickList = [this] { widgets->setPickRows(page->pickRows(), -1); };
        h.toStartPage = [] {};
        page = std::make_unique<seeding::Seeding>(seeding::Context{tables, settings, run, state, desk, clock}, h);
        page->setz_reset();
    }
};

FullTournament& tournament() {
    static FullTournament t;
    return t;
}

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

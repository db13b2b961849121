// The bracket exchange on the full tournament (999 participants, 27 brackets of 512 places in
// zeit): the seeding page's export of the 512 field into the shared subfolder, and taking that
// file in on a second machine whose participants bear other numbers (every slot found by its
// federation number and renumbered), with the repair run and the shared copies.

#include "bench_main.h"
#include "bracket/context.h"
#include "bracket/repair.h"
#include "exchange/bracket_file.h"
#include "full_scale.h"
#include "participants/bracket_import.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "seeding/seeding.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "store/work_copies.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

// Chooses the first entry of the discipline menu, then the shared subfolder in the export menu.
class Operator : public platform::SilentDesk {
public:
    int answer = 0;
    int popupMenu(const QStringList& items, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return items.isEmpty() ? -1 : answer;
    }
};

struct Machine : bench::WorkFolder {
    store::FormsetState state;
    Operator desk;
    platform::SystemClock clock;

    // offset: participant i carries the federation number of i + offset
    explicit Machine(int offset) {
        store::struc_test(tables, settings, desk, clock);
        QDir().mkpath(QDir(tables.sharedFolder()).filePath(exchange::kVykSubfolder));
        settings.platz_3_spiel = true;
        bench::writeFullScale(tables, true, [offset](const dbf::Row& r, int i) {
            r.setStr("internalnr", QStringLiteral("NU%1").arg(1 + (i - 1 + offset) % 999));
            r.setStr("verband", QStringLiteral("BzN"));
            r.setStr("e_a", QStringLiteral("J"));
        });
        tables.closeAll();
    }
};

struct Exporting : Machine {
    std::unique_ptr<seeding::Seeding> page;
    Exporting() : Machine(0) {
        dbf::setHideDeleted(true);
        tables.open(QStringLiteral("ko_teiln"));
        store::makeSAuswahl(tables);
        seeding::Hooks h;
        h.render = [] {};
        h.refreshPickList = [] {};
        h.toStartPage = [] {};
        page = std::make_unique<seeding::Seeding>(seeding::Context{tables, settings, run, state, desk, clock}, h);
        page->setz_reset();
        page->sAuswahl_click();
        desk.answer = 2;
    }
    QString file() const {
        return QDir(tables.sharedFolder())
            .filePath(exchange::kVykSubfolder + QLatin1Char('/') +
                      exchange::bracketFileName(*state.s_disz, state.s_bem.value_or(QString())));
    }
};

Exporting& exporting() { return bench::once<Exporting>(); }

void BM_Export512(benchmark::State& st) {
    Exporting& e = exporting();
    for (auto _ : st) e.page->cmd_ext_speichern({});
    st.counters["written"] = QFile::exists(e.file()) ? 1 : 0;
}
BENCHMARK(BM_Export512)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Import512(benchmark::State& st) {
    Exporting& e = exporting();
    e.page->cmd_ext_speichern({});
    static Machine b(1);  // the other laptop's participants under other numbers
    bracket::Context bctx{b.tables, b.settings, b.run, b.state, b.desk, b.clock};
    participants::ImportContext ctx{bctx, [&bctx] { bracket::korr_hpt(bctx); }};
    participants::ImportOutcome out;
    for (auto _ : st) out = participants::extern_einbinden(ctx, {e.file(), {}, false, true, 1});
    st.counters["done"] = out.done ? 1 : 0;
    st.counters["added"] = out.added;
}
BENCHMARK(BM_Import512)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// One winner entry on a 512 field of a full tournament (999 participants, 27 brackets of 512
// places, twelve tables, calling with losers umpiring): the winner form's answer, the result,
// the node, the locks, the table row and its log line, the pool with the loser's letters,
// and the redraw of the 32-place page model with the copies of zeit and spiele to the shared
// folder. The call that precedes each entry is made outside the timing.
//
// One call on the same field with a referee from a pool of 400 duties: the table popup, the pool
// made ready, its busy flags and letters, the referee dialog's list and choice, the records of
// zeit and spiele, the locks, and the redraw with the copies. The winner entry that frees the
// table again is made outside the timing.

#include "bench_main.h"
#include "bracket/block.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/winner.h"
#include "bracket_pages/drawing.h"
#include "bracket_pages/pages.h"
#include "full_scale.h"
#include "platform/clock.h"
#include "referees/referee_pool.h"
#include "store/extern_copy.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "winner_operator.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

// The operator of the winner entries; with referees, the dialog's newest free referee that is
// not on a table.
class Desk : public bench::Operator {
public:
    bool referees = false;
    QString schiedsrichter(platform::RefereeChooser& chooser) override {
        if (!referees) return {};
        for (const platform::RefereeLine& line : chooser.lines())
            if (chooser.choose(line.recno)) break;
        return chooser.result();
    }
};

struct FullTournament : bench::WorkFolder {
    store::FormsetState view;
    Desk desk;
    platform::SystemClock clock;
    bracket::Context ctx{tables, settings, run, view, desk, clock};
    std::unique_ptr<bracket_pages::BracketPages> pages;
    int anf = 0;
    int next = 1;           // the next first-round match of the E_A block
    bool copies = true;     // the redraw copies to the shared folder (off: the page model only)
    int copiesWritten = 0;  // files written into the shared folder by the redraws

    FullTournament() {
        bench::writePlayedFullScale(tables, settings, desk, clock);
        pages = std::make_unique<bracket_pages::BracketPages>(ctx, bracket_pages::PageHooks{},
                                                              [this](const dbf::Table& source, const QString& target) {
                                                                  ++copiesWritten;
                                                                  return store::writeExternFile(source, target);
                                                              });
        ctx.hooks.feld_anzeigen = [this](int) {
            if (copies) {
                pages->feld_anzeigen(3);
            } else {
                bracket_pages::draw(ctx, pages->page3());
                run.changes.clear(store::Changed::Zeit);
            }
        };
        bracket::Disz_x_wahl(ctx, tables.cursor(QStringLiteral("ko_disz")), QStringLiteral("E_A"));
        anf = view.anf.value_or(0);
        view.p_page = 3;
    }

    // Calls the next first-round match to a table.
    void callNext() { bench::callNext(ctx, anf, next); }
};

FullTournament& tournament() { return bench::once<FullTournament>(); }

// The same tournament with a pool of referees, the operator choosing one for every call.
struct RefereedTournament : FullTournament {
    RefereedTournament() {
        bench::writeRefereePool(referees::schiris(ctx).table(), clock.now().addSecs(-3600));
        desk.referees = true;
    }
};

void BM_WinnerEntry512(benchmark::State& state) {
    FullTournament& t = tournament();
    t.copies = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.callNext();
        state.ResumeTiming();
        bracket::gew_eintragen1(t.ctx, QStringLiteral("F2"));
    }
    state.counters["copies_pending"] = t.run.changes.marked(store::Changed::Zeit) ? 1 : 0;
}
// Arg 1: with the shared copies (the desk's case), Arg 0: without them, to tell the two apart.
BENCHMARK(BM_WinnerEntry512)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WinnerEntry512)->Arg(0)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Call512(benchmark::State& state) {
    RefereedTournament& t = bench::once<RefereedTournament>();
    int copies = 0, refereed = 0;
    for (auto _ : state) {
        const int before = t.copiesWritten;
        t.callNext();
        state.PauseTiming();
        copies += t.copiesWritten - before;
        if (t.tables.cursor(QStringLiteral("spiele")).table().row(1).integer("nrs") > 0) ++refereed;
        bracket::gew_eintragen1(t.ctx, QStringLiteral("F2"));
        state.ResumeTiming();
    }
    // files written into the shared folder by a call (zeit and spiele once each: 2)
    state.counters["copies"] = double(copies) / double(state.iterations());
    state.counters["refereed"] = double(refereed) / double(state.iterations());
}
BENCHMARK(BM_Call512)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

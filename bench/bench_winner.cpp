// One winner entry on a 512 field of a full tournament (999 participants, 27 brackets of 512
// places, twelve tables, calling with losers umpiring): the winner form's answer, the result,
// the node, the locks, the table row and its log line, the pool with the loser's letters,
// and the redraw of the 32-place page model with the copies of zeit and spiele to the shared
// folder. The call that precedes each entry is made outside the timing.

#include "bracket/block.h"
#include "bench_main.h"
#include "full_scale.h"
#include "winner_operator.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/winner.h"
#include "bracket_pages/drawing.h"
#include "bracket_pages/pages.h"
#include "platform/clock.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

struct FullTournament : bench::WorkFolder {
    store::FormsetState view;
    bench::Operator desk;
    platform::SystemClock clock;
    bracket::Context ctx{tables, settings, run, view, desk, clock};
    std::unique_ptr<bracket_pages::BracketPages> pages;
    int anf = 0;
    int next = 1;  // the next first-round match of the E_A block
    bool copies = true;  // the redraw copies to the shared folder (off: the page model only)

    FullTournament() {
        bench::writePlayedFullScale(tables, settings, desk, clock);
        pages = std::make_unique<bracket_pages::BracketPages>(ctx, bracket_pages::PageHooks{});
        ctx.hooks.feld_anzeigen = [this](int) {
            if (copies) {
                pages->feld_anzeigen(3);
            } else {
                bracket_pages::draw(ctx, pages->page3());
                run.zeit_changed = false;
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

void BM_WinnerEntry512(benchmark::State& state) {
    FullTournament& t = tournament();
    t.copies = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.callNext();
        state.ResumeTiming();
        bracket::gew_eintragen1(t.ctx, QStringLiteral("F2"));
    }
    state.counters["copies_pending"] = t.run.zeit_changed ? 1 : 0;
}
// Arg 1: with the shared copies (the desk's case), Arg 0: without them, to tell the two apart.
BENCHMARK(BM_WinnerEntry512)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WinnerEntry512)->Arg(0)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

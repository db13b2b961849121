// A table change and a referee change of a running match on the full tournament (999
// participants, 27 brackets of 512 places, twelve tables, calling with losers umpiring and a
// pool of 400 duties): the rows and the node written, for the referee the dialog's list, the
// pool, the locks in every discipline and the busy flags, then the redraw of the 32-place page
// model and both copies to the shared folder. The clock does not wait (the pauses come only
// after a failed copy).

#include "bench_main.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "calling/table_change.h"
#include "dbf/table.h"
#include "full_scale.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

class NoWaitClock : public platform::Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void wait(int) override {}
};

// The operator: the popup's entry set before each change, Yes and OK to every box, the newest
// free referee.
class Operator : public platform::SilentDesk {
public:
    int choice = -1;
    int popupMenu(const QStringList&, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return choice;
    }
    platform::Answer message(const platform::Message& m) override {
        SilentDesk::message(m);
        return m.buttons == platform::Buttons::YesNo ? platform::Answer::Yes : platform::Answer::Ok;
    }
    QString schiedsrichter(platform::RefereeChooser& chooser) override {
        const auto lines = chooser.lines();
        if (!lines.empty()) chooser.choose(lines.front().recno);
        return chooser.result();
    }
};

struct FullTournament : bench::WorkFolder {
    store::FormsetState view;
    Operator desk;
    NoWaitClock clock;
    bracket::Context ctx{tables, settings, run, view, desk, clock};
    std::unique_ptr<bracket_pages::BracketPages> pages;

    FullTournament() {
        bench::writePlayedFullScale(tables, settings, desk, clock);
        bench::writeRefereePool(referees::schiris(ctx).table(), clock.now().addSecs(-3600));
        pages = std::make_unique<bracket_pages::BracketPages>(ctx, bracket_pages::PageHooks{});
        ctx.hooks.feld_anzeigen = [this](int) { pages->feld_anzeigen(3); };
        bracket::Disz_x_wahl(ctx, tables.cursor(QStringLiteral("ko_disz")), QStringLiteral("E_A"));
        view.p_page = 3;
        // six running first-round matches of the shown bracket at tables 1 to 6, with referees
        const int anf = view.anf.value_or(0);
        for (int i = 0; i < 6; ++i) {
            run.s1 = anf + 2 * i + 1;
            run.s2 = run.s1 + 1;
            run.s3 = run.s1;
            run.farb = QStringLiteral("farb1");
            desk.choice = 0;  // the first free table
            bracket::spiel_aufruf(ctx);
        }
    }
};

FullTournament& tournament() { return bench::once<FullTournament>(); }

// Table 1's match to the free table 12 and back, one change per iteration.
void BM_TableChange(benchmark::State& state) {
    FullTournament& t = tournament();
    dbf::Cursor& spiele = t.tables.cursor(QStringLiteral("spiele"));
    bool there = false;
    for (auto _ : state) {
        spiele.go(there ? 12 : 1);
        t.desk.choice = there ? 0 : 11;
        calling::wechsel_tisch(t.ctx, there ? QStringLiteral("12") : QStringLiteral(" 1"));
        there = !there;
    }
}
BENCHMARK(BM_TableChange)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Table 2's match gets the newest free referee, one change per iteration.
void BM_RefereeChange(benchmark::State& state) {
    FullTournament& t = tournament();
    dbf::Cursor& spiele = t.tables.cursor(QStringLiteral("spiele"));
    for (auto _ : state) {
        spiele.go(2);
        calling::wechsel_schiri(t.ctx, QStringLiteral(" 2"));
    }
    state.counters["referee"] = double(t.tables.cursor(QStringLiteral("spiele")).table().row(2).integer("nrs"));
}
BENCHMARK(BM_RefereeChange)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

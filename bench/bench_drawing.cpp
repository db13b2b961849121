// Drawing the 32-place page of a 512 field: building the page model from the block and the
// view state, copying it onto the page's labels, and painting the page off screen. The block
// has every match of the first five rounds decided, a few matches running and locked sides,
// so that every label family has something to show.

#include "bracket/block.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket_pages/drawing.h"
#include "bracket_pages/pages.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "ui/bracket_pages/bracket_page.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

// Member order matters: ctx is initialised from view, desk and clock, so it has to be declared
// after them.
struct Desk512 : bench::WorkFolder {
    store::FormsetState view;
    platform::SilentDesk desk;
    platform::SystemClock clock;
    bracket::Context ctx{tables, settings, run, view, desk, clock};
    QWidget window;
    ui::BracketPage* page = nullptr;
    std::unique_ptr<bracket_pages::BracketPages> pages;

    Desk512() {
        store::struc_test(tables, settings, desk, clock);
        settings.mit = true;
        settings.platz_3_spiel = true;
        dbf::Cursor& teiln = tables.open(QStringLiteral("ko_teiln"));
        std::vector<bracket::Entrant> entrants;
        for (int i = 1; i <= 512; ++i) {
            dbf::Row r = teiln.table().row(teiln.table().appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", QStringLiteral("Spieler%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            r.setStr("ttr", QString::number(1000 + i));
            entrants.push_back(
                {i, 0, bracket::singlesText(i, QStringLiteral("Spieler%1").arg(i), QStringLiteral("Vorname"))});
        }
        dbf::Cursor& disz = tables.open(QStringLiteral("ko_disz"));
        dbf::Row d = disz.table().row(1);
        d.setStr("bemerkung", QStringLiteral("Herren"));
        d.setNum("feld", 512);
        d.setLogic("akt", true);
        dbf::Table& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
        // anf is the base of the block: match k lies in record anf + k.
        const int anf = bracket::appendBlock(zeit, QStringLiteral("E_A"), 512, entrants, true);
        // The matches of a round start at half its step: round 1 takes 1, 3, 5 and so on, round 2
        // takes 2, 6, 10, and round 5 takes 16, 48, 80. That makes 256 + 128 + 64 + 32 + 16 = 496
        // decisions. The rounds go upwards because a match gets its sides from the round below.
        for (int round = 1; round <= 5; ++round)
            for (int k = (1 << round) / 2; k < 512; k += 1 << round)
                bracket::writeDecision(zeit, anf, k, k % 3 != 0, QStringLiteral("5,-7,9,4"));
        // Takes every second match of the sixth round: 32, 160, 288 and 416. The sides of match 32
        // come from matches 16 and 48, so the marks go into those two records. t_1 becomes 1, 5, 9
        // and 13, padded to two characters.
        for (int k = 32; k < 512; k += 128) {  // a few sixth-round matches running, one side locked
            zeit.row(anf + k - 16).setStr("farb2", QStringLiteral("r+"));
            zeit.row(anf + k + 16).setStr("farb2", QStringLiteral("r+"));
            zeit.row(anf + k + 16).setLogic("sg", true);
            zeit.row(anf + k).setStr("t_1", QStringLiteral("%1").arg(k / 32, 2));
        }
        tables.open(QStringLiteral("spiele"));
        window.resize(793, 580);
        page = new ui::BracketPage(32, &window);
        bracket_pages::PageHooks h;
        // pages is still empty when this hook is made; it is filled before Disz_x_wahl runs, since
        // choosing the discipline may call the hooks.
        h.render = [this](int) { page->render(pages->page3()); };
        pages = std::make_unique<bracket_pages::BracketPages>(ctx, h);
        ctx.hooks.feld_anzeigen = [this](int) { pages->feld_anzeigen(3); };
        bracket::Disz_x_wahl(ctx, disz, QStringLiteral("E_A"));
        window.show();
    }
};

Desk512& desk() { return bench::once<Desk512>(); }

// cut: rounds cut off (0 = first round at the left, 4 = the final in view)
void setCut(Desk512& d, int cut) {
    // The benchmarks share one desk, so the cut left by the one before may lie on either side.
    // Going back is done by hand and must change all three values together: from 4 to 0, tskip is
    // divided by 16 and m_bild multiplied by 16. Going forward uses the page's own step, which has
    // to raise tversatz or the loop would not end.
    while (d.run.tversatz > cut) {
        d.run.tskip /= 2;
        *d.view.m_bild *= 2;
        --d.run.tversatz;
    }
    while (d.run.tversatz < cut) d.pages->v_rechts();
    // Starts again at the top of the block, as a benchmark before may have left the window further
    // down.
    d.view.tStart = d.view.anf;
}

void BM_Model(benchmark::State& state) {
    Desk512& d = desk();
    setCut(d, int(state.range(0)));
    for (auto _ : state) {
        bracket_pages::draw(d.ctx, d.pages->page3());
        benchmark::DoNotOptimize(d.pages->page3().F[32].caption.size());
    }
}
BENCHMARK(BM_Model)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ModelAndLabels(benchmark::State& state) {
    Desk512& d = desk();
    setCut(d, int(state.range(0)));
    // Even passes start at anf, odd ones 32 * tskip further on. At cut 4 the last factor is 0, so
    // every pass shows the same window.
    int flip = 0;
    for (auto _ : state) {
        // alternate between two windows so the labels really change
        d.view.tStart = *d.view.anf + (flip++ % 2) * 32 * d.run.tskip * (d.run.tversatz < 4 ? 1 : 0);
        d.pages->feld_anzeigen(3);
    }
}
BENCHMARK(BM_ModelAndLabels)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ModelLabelsAndPaint(benchmark::State& state) {
    Desk512& d = desk();
    setCut(d, int(state.range(0)));
    int flip = 0;
    for (auto _ : state) {
        d.view.tStart = *d.view.anf + (flip++ % 2) * 32 * d.run.tskip * (d.run.tversatz < 4 ? 1 : 0);
        d.pages->feld_anzeigen(3);
        // grab() paints the window with its child widgets into a pixmap, so the painting is done
        // within the measured pass.
        QPixmap shot = d.window.grab();
        benchmark::DoNotOptimize(shot.width());
    }
}
BENCHMARK(BM_ModelLabelsAndPaint)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

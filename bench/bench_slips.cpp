// The round print of round 1 of a 512 field with scanning on: 256 slips with barcodes, from the
// menu's choice up to the preview window holding its pages (the first page on screen). Also the
// two halves alone: the slip records, and the label pages drawn into the preview.

#include "bracket/block.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "calling/slips.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "shell/barcode.h"
#include "shell/report.h"
#include "shell/slip_layouts.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include "bench_main.h"
#include "full_scale.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPrintPreviewWidget>

namespace {

// Prepares an unplayed 512 singles bracket and times printing its first round, with or without the
// preview, and drawing one barcode. schiri_druck works on ctx, and the zettelVorschau hook set in
// the constructor turns the slip records into a preview window and stores its page count in pages.
// The benchmarks share one instance through desk(), so each round print sets openWindow before its
// loop rather than relying on what the previous one left.
struct Desk512 : bench::WorkFolder {
    store::FormsetState view;
    platform::SilentDesk desk;
    platform::SystemClock clock;
    // Members are initialised in declaration order, so this has to stay below view, desk and
    // clock, which it is built from.
    bracket::Context ctx{tables, settings, run, view, desk, clock};
    shell::Barcode39 loFbc;
    bool openWindow = true;  // false: the hook only records the layout
    int pages = 0;

    Desk512() {
        store::struc_test(tables, settings, desk, clock);
        settings.mit = true;
        view.bar_code_aktiv = true;
        dbf::Cursor& teiln = tables.open(QStringLiteral("ko_teiln"));
        std::vector<bracket::Entrant> entrants;
        // 512 entrants fill every place, which gives round 1 its full 256 matches.
        for (int i = 1; i <= 512; ++i) {
            dbf::Row r = teiln.table().row(teiln.table().appendBlank());
            r.setNum("lfd_nr", i);
            r.setStr("name", QStringLiteral("Spieler%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname"));
            r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
            entrants.push_back(
                {i, 0, bracket::singlesText(i, QStringLiteral("Spieler%1").arg(i), QStringLiteral("Vorname"))});
        }
        dbf::Cursor& disz = tables.open(QStringLiteral("ko_disz"));
        // Row 1 is filled in place, not appended, so it must already exist after struc_test.
        dbf::Row d = disz.table().row(1);
        d.setStr("bemerkung", QStringLiteral("Herren"));
        d.setNum("feld", 512);
        d.setLogic("akt", true);
        dbf::Table& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
        bracket::appendBlock(zeit, QStringLiteral("E_A"), 512, entrants, false);
        bracket::Disz_x_wahl(ctx, disz, QStringLiteral("E_A"));
        shell::registerSlipLayouts();
        // The lambda keeps this, and the sheet points at loFbc, so the fixture must not be copied
        // or moved once the hook is set.
        ctx.hooks.zettelVorschau = [this](const QString& layout) {
            if (!openWindow) return;
            shell::SlipSheet sheet;
            // The slips are read back from the table when the hook is called, so their records
            // have to be written by then.
            sheet.slips = referees::readSlips(referees::zettel(ctx).table());
            sheet.barcode = &loFbc;
            shell::ReportData data;
            data.feed = std::move(sheet);
            data.enterPrints = false;
            // what showPreview does up to the first page shown, without waiting for the operator
            shell::PreviewWindow w(shell::PreviewKind::PreviewForm, *shell::LayoutRegistry::instance().find(layout),
                                   data);
            w.show();
            // Draws the pages within this call instead of leaving it to the event loop, so the
            // drawing is timed and the page count below is complete. The window is destroyed when
            // the hook returns, so each iteration opens a new one.
            w.preview()->updatePreview();
            pages = w.preview()->pageCount();
        };
    }
};

Desk512& desk() { return bench::once<Desk512>(); }

void BM_RoundPrintToPreview(benchmark::State& state) {
    Desk512& d = desk();
    d.openWindow = true;
    for (auto _ : state) {
        calling::schiri_druck(d.ctx, 1, QStringLiteral("1.Runde"));
        benchmark::DoNotOptimize(d.pages);
    }
    state.counters["pages"] = d.pages;
}
BENCHMARK(BM_RoundPrintToPreview)->Unit(benchmark::kMillisecond);

void BM_RoundPrintRecordsOnly(benchmark::State& state) {
    Desk512& d = desk();
    // The hook now returns at once, so the loop times the records without the preview, and pages
    // keeps its earlier value.
    d.openWindow = false;
    for (auto _ : state) calling::schiri_druck(d.ctx, 1, QStringLiteral("1.Runde"));
}
BENCHMARK(BM_RoundPrintRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_BarcodeImage(benchmark::State& state) {
    Desk512& d = desk();
    for (auto _ : state) {
        QImage img = d.loFbc.render(QStringLiteral("CAAFBCD-I"));
        benchmark::DoNotOptimize(img.width());
    }
}
BENCHMARK(BM_BarcodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

// The bracket outputs into spreadsheets on the full tournament (999 participants, 27 brackets
// of 512 places, every match decided with a result, the third place played): the sheet of one
// 512 field built from the working alias and written as a new workbook (singles and doubles),
// and the winners' list of all 27 disciplines, its work table and its workbook. Nothing is
// opened: the default application is replaced by a recorder.

#include "bench_main.h"
#include "bracket/block.h"
#include "full_scale.h"
#include "output/bracket_reader.h"
#include "output/bracket_sheet.h"
#include "output/winners_list.h"
#include "platform/clock.h"
#include "platform/open_file.h"
#include "platform/silent_desk.h"
#include "store/formset_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

namespace {

struct Played512 : bench::WorkFolder {
    platform::SilentDesk desk;
    platform::SystemClock clock;
    QStringList codes;

    Played512() {
        store::struc_test(tables, settings, desk, clock);
        settings.platz_3_spiel = true;
        bench::writeFullScale(tables, true, [](const dbf::Row& r, int) { r.setStr("verband", QStringLiteral("BV")); });
        dbf::Table& zeit = tables.cursor(QStringLiteral("dDisz")).table();
        dbf::Table& disz = tables.cursor(QStringLiteral("ko_disz")).table();
        for (int d = 0; d < 27; ++d) {
            const dbf::Row row = disz.row(d + 1);
            codes << row.trimmed("disz");
            // every round decided, the lower player winning every third match
            for (int round = 1; round <= 9; ++round)
                for (int k = (1 << round) / 2; k < 512; k += 1 << round)
                    bracket::writeDecision(zeit, 512 * d, k, k % 3 != 0, QStringLiteral("5,-7,9,4"));
            // the third place won by the upper semifinal's loser
            const bool fromLeft = zeit.row(512 * d + 128).integer("g_nr1") == zeit.row(512 * d + 64).integer("g_nr1");
            const dbf::Row loser = zeit.row(512 * d + (fromLeft ? 192 : 64));
            const dbf::Row third = zeit.row(512 * d + 512);
            third.setNum("g_nr1", loser.integer("g_nr1"));
            third.setNum("g_nr2", loser.integer("g_nr2"));
            third.setStr("gew", loser.str("gew"));
            third.setStr("ergebnis", QStringLiteral("8,8,-9,6"));
            const dbf::Row final = zeit.row(512 * d + 256);
            row.setNum("g1_nr", final.integer("g_nr1"));
            row.setNum("g1_pnr", final.integer("g_nr2"));
            row.setStr("gew1_name", final.str("gew"));
        }
    }
};

Played512& desk() { return bench::once<Played512>(); }

struct Recorder {
    QStringList written;
    Recorder() {
        platform::testing::setOpenHook([this](const QString& p) {
            written << p;
            return true;
        });
    }
    ~Recorder() {
        platform::testing::setOpenHook({});
        for (const QString& p : written) QFile::remove(p);
    }
    double bytes() const { return written.isEmpty() ? 0 : double(QFileInfo(written.last()).size()); }
};

void BM_BracketSheet512(benchmark::State& state) {
    Played512& d = desk();
    Recorder open;
    const int disz = int(state.range(0));  // 0: singles, 15: doubles
    store::FormsetState view;
    output::BracketSheetContext ctx{{d.tables, d.settings, d.run, view, d.desk, d.clock}, true};
    dbf::Cursor& dDisz = d.tables.cursor(QStringLiteral("dDisz"));
    output::filterToDiscipline(dDisz, d.codes[disz]);
    for (auto _ : state) {
        const QString path = output::excel_1(ctx, dDisz, QStringLiteral("Disziplin %1").arg(disz + 1), 512, disz >= 15);
        if (path.isEmpty()) state.SkipWithError("nothing written");
    }
    dDisz.clearFilter();
    state.counters["bytes"] = open.bytes();
}
BENCHMARK(BM_BracketSheet512)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WinnersList27(benchmark::State& state) {
    Played512& d = desk();
    Recorder open;
    store::FormsetState view;
    output::WinnersContext ctx{{d.tables, d.settings, d.run, view, d.desk, d.clock},
                               QStringLiteral("Bezirksmeisterschaft")};
    for (auto _ : state)
        if (!output::turniersieger_langv(ctx, QStringLiteral("Excel"))) state.SkipWithError("nothing written");
    state.counters["bytes"] = open.bytes();
}
BENCHMARK(BM_WinnersList27)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

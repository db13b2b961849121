// The window of free referees without its widgets: which rows it lists in which order, the
// release of marked rows and the log info restricted to today.
#include "calling/free_referees.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace calling;

namespace {

// The order of the members matters: ctx is built from t, run and view, so they have to be declared
// above it. Each test gets a new fixture, which means that rows marked or released in one test
// never reach the next.
struct FreeReferees : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    QDateTime now;

    // The current clock time is copied into now, and pool rows are dated back from that copy. A
    // test may therefore move the clock later without changing the age of its rows.
    FreeReferees() {
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(40);
        now = t.clock().current;
    }
    dbf::Table& pool() { return referees::schiris(ctx).table(); }
    // A pool row whose display line names the person as given.
    int row(int nr, const QString& name, const QString& vorname, const QString& verein, int minutesAgo,
            const QString& disziplin = QStringLiteral("Herren")) {
        // A larger minutesAgo makes an older row: 50 gives now minus 3000 seconds. The
        // newest-first expectations in the tests below are read off these numbers.
        const QDateTime at = now.addSecs(-60 * minutesAgo);
        const int r = t.poolRow(nr, at, 2, disziplin);
        // The time, number and person have to sit in this one display line because the window
        // sorts by name from it; the name order test depends on the text written here.
        pool().row(r).setStr("name",
                             referees::schiriZeile(at.time().toString("HH:mm"), nr, name, vorname, verein, " 2"));
        return r;
    }
    // Reducing the lines to record numbers while keeping their order lets one comparison check
    // both which rows are listed and how they are sorted.
    static std::vector<int> recnos(const std::vector<platform::RefereeLine>& lines) {
        std::vector<int> out;
        for (const auto& l : lines) out.push_back(l.recno);
        return out;
    }
    void logRow(int nrs, const QString& zeit, const QString& zeit2, const QString& spieler, const QString& disz,
                const QDate& datum) {
        dbf::Cursor& log = t.tables().use("schiri_log");
        dbf::Row r = log.table().row(log.table().appendBlank());
        r.setNum("nrs", nrs);
        // QString::arg replaces every %1, so number 9 gives "9-Name9 Vorname9".
        r.setStr("schiri", QStringLiteral("%1-Name%1 Vorname%1").arg(nrs));
        r.setStr("zeit", zeit);
        r.setStr("zeit2", zeit2);
        r.setStr("spieler", spieler);
        r.setStr("gegner", " 30-Name30");
        r.setStr("disziplin", disz);
        r.setDate("datum", datum);
    }
};

}  // namespace

TEST_F(FreeReferees, TheModesHeadingsAndTheFreeRowsNewestFirst) {
    const int older = row(3, "Becker", "Bernd", "TTC", 50);
    const int newest = row(4, "Adler", "Anna", "TSV", 5);
    const int busy = row(5, "Busy", "Bea", "SV", 1);
    // The busy, used and released rows are 1, 2 and 3 minutes old, all newer than the 5 minutes of
    // the newest free row. If one of them slipped through, it would stand at the top of the list.
    pool().row(busy).setLogic("spielt", true);
    const int used = row(6, "Used", "Ulf", "SV", 2);
    pool().row(used).setLogic("erl", true);
    const int released = row(7, "Zero", "Zora", "SV", 3);
    pool().row(released).setNum("nrs", 0);
    // a filter left on the pool does not hide rows from the window
    referees::schiris(ctx).setFilter([](const dbf::Row& r) { return r.integer("nrs") == 3; });

    struct Case {
        const char* modus;
        bool freigabe;
        const char* heading;
        bracket_pages::Rgb ground;
    };
    // Only FREIGABE switches the release on. The third case shows that another text, here "frei",
    // behaves like LIST and is not taken for a release mode.
    const Case cases[] = {{"LIST", false, "verfügbare Schiedsrichter:", {255, 255, 128}},
                          {"FREIGABE", true, "Schiedsrichter freigeben:", {255, 176, 138}},
                          {"frei", false, "verfügbare Schiedsrichter:", {255, 255, 128}}};
    for (const Case& c : cases) {
        SchiriFrei w(ctx, c.modus);
        EXPECT_EQ(w.freigabe(), c.freigabe) << c.modus;
        EXPECT_EQ(w.heading(), QString::fromUtf8(c.heading)) << c.modus;
        EXPECT_EQ(w.headingColour(), c.ground) << c.modus;
        EXPECT_EQ(w.sortLabel(), "Einträge sind nach Uhrzeit geordnet..");
        // busy, used and released rows never appear
        EXPECT_EQ(recnos(w.lines()), (std::vector<int>{newest, older})) << c.modus;
        for (referees::FreeOrder o :
             {referees::FreeOrder::Spieler, referees::FreeOrder::Disziplin, referees::FreeOrder::Uhrzeit}) {
            w.sort(o);
            for (const auto& l : w.lines()) EXPECT_TRUE(l.recno == newest || l.recno == older);
        }
        // Sorting by time again does not bring back the first label: "geordnet.." stands only
        // until the first sort, afterwards the text ends in "sortiert."
        EXPECT_EQ(w.sortLabel(), "Einträge sind nach Uhrzeit sortiert.");
    }
    // The windows of the loop are destroyed by now, yet the order they set is still there, because
    // it belongs to the shared pool cursor and not to the window.
    EXPECT_FALSE(referees::schiris(ctx).order().isEmpty());
}

TEST_F(FreeReferees, ReleasingMarkedRowsGivesThemUpForGood) {
    const int a = row(3, "Becker", "Bernd", "TTC", 50);
    const int b1 = row(4, "Adler", "Anna", "TSV", 40);
    const int b2 = row(4, "Adler", "Anna", "TSV", 30, "Damen");  // the same person lost twice
    const int c = row(5, "Cramer", "Carl", "SV", 20);
    const int d = row(6, "Dorn", "Dora", "SV", 10);
    // A filled ztx is needed here so that the check after the release can see it being emptied.
    pool().row(a).setStr("ztx", "10:00:00");

    SchiriFrei look(ctx, "LIST");
    look.release({a, d});
    EXPECT_EQ(look.lines().size(), 5u) << "looking only releases nothing";

    SchiriFrei w(ctx, "FREIGABE");
    // three marked rows and one outside the pool: the three go, the other is skipped
    w.release({a, b1, 99, d});
    // The rows left are 20 and 30 minutes old, so c comes before b2. Row b2 stays although b1 has
    // the same referee number: a release works on the marked record, not on the person.
    EXPECT_EQ(recnos(w.lines()), (std::vector<int>{c, b2}));
    for (int r : {a, b1, d}) {
        const dbf::Row row = pool().row(r);
        EXPECT_TRUE(row.logic("erl")) << r;
        EXPECT_EQ(row.integer("nrs"), 0) << r;
        EXPECT_TRUE(row.trimmed("ztx").isEmpty()) << r;
    }
    // Released rows keep their place in the table. They are only marked erl with number 0, so the
    // record numbers held by the test stay valid.
    EXPECT_EQ(pool().recordCount(), 5);
    // the referee dialog never offers them again
    EXPECT_EQ(recnos(referees::sql_schiriliste(ctx)), (std::vector<int>{c, b2}));
    w.release({});
    EXPECT_EQ(w.lines().size(), 2u);
}

TEST_F(FreeReferees, TheNameOrderUsesTheFirstFifteenCharactersAndStaysAfterARelease) {
    // the same first 15 characters: the record order decides, not the club behind them
    const int z1 = row(10, "Schmidtbauer", "Hans", "Zell", 10, "Jugend");
    // "Schmidtbauer Hans" cut to 15 characters is "Schmidtbauer Ha" for both rows. If the club
    // counted, Aach would come before Zell and turn z1 and z2 round.
    const int z2 = row(11, "Schmidtbauer", "Hans", "Aach", 20, "Damen");
    const int m = row(12, "Müller", "Max", "TSV", 30, "Herren");
    const int a = row(13, "Adler", "Anna", "SV", 40, "Senioren");
    // The sort field starts out empty; sorting by name is what fills it, as the checks after that
    // sort show.
    for (int r = 1; r <= pool().recordCount(); ++r) EXPECT_TRUE(pool().row(r).trimmed("spieler").isEmpty());

    SchiriFrei w(ctx, "FREIGABE");
    EXPECT_EQ(recnos(w.lines()), (std::vector<int>{z1, z2, m, a}));
    w.sort(referees::FreeOrder::Spieler);
    EXPECT_EQ(w.sortLabel(), "Einträge sind nach Namen sortiert.");
    EXPECT_EQ(pool().row(z1).str("spieler"), "Schmidtbauer Ha");
    EXPECT_EQ(pool().row(m).str("spieler"), "Müller Max,TSV ");
    EXPECT_EQ(recnos(w.lines()), (std::vector<int>{a, m, z1, z2}));

    w.release({m});
    EXPECT_EQ(recnos(w.lines()), (std::vector<int>{a, z1, z2}));

    // Damen, Jugend, Senioren gives z2, z1, a. The time order would give z1, z2, a, so the result
    // proves that the discipline decides.
    w.sort(referees::FreeOrder::Disziplin);
    EXPECT_EQ(w.sortLabel(), "Einträge sind nach Disziplin sortiert.");
    EXPECT_EQ(recnos(w.lines()), (std::vector<int>{z2, z1, a}));
}

TEST_F(FreeReferees, TheInfoListsTodaysDutiesOnly) {
    const QDate today = t.clock().today();
    const int earlier = row(7, "Name7", "Vorname7", "Verein2", 10);
    const int both = row(9, "Name9", "Vorname9", "Verein4", 20);
    logRow(7, "10:00", "10:30", " 20-Name20", "Herren", today.addDays(-1));
    logRow(9, "09:00", "09:40", " 21-Name21", "Damen", today.addDays(-2));
    // Of the two duties logged for 9, only this one carries today's date, so the 09:00 duty must
    // be missing from the text expected below.
    logRow(9, "12:00", "12:25", " 22-Name22", "Herren", today);
    // the last match as a player is searched over every day
    logRow(3, "08:00", "13:05", "  9-Name9 Vorname9", "Jugend", today.addDays(-1));
    // Only the time changes and the date stays, so today still fits. From the end of the last
    // match at 13:05 to 14:35 is the 1:30 in the message.
    t.clock().current.setTime(QTime(14, 35));

    SchiriFrei w(ctx, "LIST");
    w.info(earlier);
    w.info(both);
    // Record numbers run from 1 to recordCount, so 0 and recordCount + 1 lie just outside. Both
    // are ignored without a message, which is why only two messages are expected.
    w.info(0);
    w.info(pool().recordCount() + 1);
    const auto m = t.desk().messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "keine Schiri-Einsätze !!");
    EXPECT_EQ(m[0].timeoutMs, 600);
    EXPECT_EQ(m[1].title, "9-Name9 Vorname9");
    EXPECT_EQ(m[1].text,
              "Letztes Spiel beendet um:  13:05  (1:30)\n9-Name9 Vorname9-30-Name30  (Jugend)\n\n"
              "Schiri-Einsätze:\n\n12:00 - 12:25   Herren\n");
}

/*
 * Tests entering a winner and taking a match back from the list of playing tables. Both operations
 * start from the current row of spiele: its discipline name selects the bracket, its key then
 * finds the running node in zeit, the page is drawn, and only then does the winner form open or
 * the match go back. The tests put a match on table 1 in both tables, script the desk's answers
 * and compare what was shown and what was written. A row that fails at one of these steps must
 * leave the tables unchanged.
 */
#include "bracket/table_list_ops.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <set>

using namespace bracket;

namespace {

// Removes the padding of a fixed-width field but keeps leading spaces, which trimmed() would also
// drop.
QString rtrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

const QString kKey = QStringLiteral("10:00:00");

// One discipline "Herren" (E_A) of field n, full, with four tables and calling on; the pages
// draw into their models.
struct TableList {
    // Declaration order matters: t needs the folder, ctx needs t, run and view, and pages needs
    // ctx. Destruction runs the other way round.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    bracket_pages::BracketPages pages{ctx, {}, [](const dbf::Table&, const QString&) { return true; }};
    int anf = 0, n = 0;

    explicit TableList(int field) : n(field) {
        // The argument is the section size, not the page number. A section of 16 goes to page 4
        // and a larger one to page 3, which the window test checks through p_page.
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        t.settings().mit = true;
        t.participants(field);
        t.discipline("E_A", "Herren", field).discipline("E_B", "Damen", 16);
        anf = t.fullBlock("E_A", field, field);
        // E_B's block directly follows E_A's, so it starts after record anf + 16 when the field is
        // 16. The test with a foreign key relies on this.
        t.fullBlock("E_B", 16, 16);
        t.playingTables(4);
    }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Cursor& spiele() { return t.tables().cursor("spiele"); }
    // Returns the short code stored for a discipline, or an empty string if the code is unknown.
    QString kw(const QString& code) {
        dbf::Table& d = t.tables().cursor("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return d.row(r).str("kurzbez");
        return {};
    }
    // Table 1 holds the match with the key, named by discipline name and short code; it is the
    // current row.
    void row(const QString& feld, const QString& k, const QString& code = "E_A") {
        dbf::Row r = spiele().table().row(1);
        r.setStr("ztx", k);
        r.setStr("feld", feld);
        r.setStr("kw", kw(code));
        r.setStr("disz", code);
        r.setStr("zeit", k.left(5));
        spiele().go(1);
    }
    // Node k of the block after a runs at table 1 with the key: both player sides "r+".
    // Returns the two names.
    std::pair<QString, QString> running(int a, int k) {
        // f is the distance from the node to the two nodes that feed it, and 0 for a first-round
        // match. Node 3 has f = 0 and takes slots 3 and 4; node 6 has f = 1 and takes the winners
        // of nodes 5 and 7.
        const int s3 = a + k, f = f_berech(k);
        if (f == 0) {
            zeit(s3).setStr("farb1", "r+");
            zeit(s3 + 1).setStr("farb1", "r+");
        } else {
            for (int r : {s3 - f, s3 + f}) {
                // The record number makes each winner name unique, so finding both captions proves
                // that the right section is on the page. The feeding matches were never played, so
                // the winners have to be written here.
                zeit(r).setStr("gew", QStringLiteral("W%1").arg(r));
                zeit(r).setNum("g_nr1", r - a);
                zeit(r).setStr("farb2", "r+");
            }
        }
        // The key and the table number belong to the node itself, while the running states sit on
        // the sides that feed it.
        zeit(s3).setStr("ztx", kKey);
        zeit(s3).setStr("t_1", " 1");
        const char* name = f == 0 ? "spi" : "gew";
        return {rtrimmed(zeit(f == 0 ? s3 : s3 - f).str(name)), rtrimmed(zeit(f == 0 ? s3 + 1 : s3 + f).str(name))};
    }
    // Undoes running() so that the next node starts from an undecided bracket. The invented
    // winners must go too, or they would remain as decided matches beside the next one.
    // First-round names belong to the draw and stay.
    void reset(int a, int k) {
        const int s3 = a + k, f = f_berech(k);
        for (int r : f == 0 ? std::vector<int>{s3, s3 + 1} : std::vector<int>{s3 - f, s3 + f}) {
            zeit(r).setStr(f == 0 ? "farb1" : "farb2", "g+");
            if (f > 0) {
                zeit(r).blank("gew");
                zeit(r).blank("g_nr1");
            }
        }
        zeit(s3).blank("ztx");
        zeit(s3).blank("t_1");
    }
    // Collects the names on the page drawn last. The entries of F that hold names are counted from
    // 1.
    std::set<QString> captions() {
        const bracket_pages::PageModel& m = pages.model(view.p_page.value_or(3));
        std::set<QString> all;
        for (int i = 1; i <= m.nameCount(); ++i) all.insert(m.F[size_t(i)].caption);
        return all;
    }
    // Joins the raw records, so a change in any field shows up, also in one that no test names.
    QByteArray snapshot(dbf::Table& tab) {
        QByteArray all;
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
};

// The helper is kept apart from the gtest fixture because the window test builds one for each of
// several field sizes; this class fixes the size at 16.
struct TableList16 : ::testing::Test, TableList {
    TableList16() : TableList(16) {}
};

}  // namespace

// Whatever node runs at the table, the winner form shows its two players and the page drawn
// last shows both of them.
TEST(TableListWindow, EveryNodeEndsInViewWithBothPlayers) {
    for (int field : {16, 32, 64, 128, 256, 512}) {
        TableList f(field);
        // Runs through all nodes up to field - 1. The third place, which sits at node field, is
        // left out.
        for (int k = 1; k < field; ++k) {
            const auto [name1, name2] = f.running(f.anf, k);
            f.row("Herren", kKey);
            f.t.desk().shown.clear();
            // -1 closes the form without a winner. Nothing is decided, so reset() is enough to
            // clean up.
            f.t.desk().winnerChoices = {-1};
            tab_1a_gewinner(f.ctx, " 1");
            ASSERT_EQ(f.t.desk().count("gewinner"), 1) << field << " node " << k;
            EXPECT_EQ(f.t.desk().shown.back().items, (QStringList{" " + name1, " " + name2})) << field << " node " << k;
            const auto shownNames = f.captions();
            EXPECT_TRUE(shownNames.count(name1) && shownNames.count(name2)) << field << " node " << k;
            EXPECT_EQ(*f.view.p_page, field == 16 ? 4 : 3);
            // The node found is passed on in run.s3 as a record number, not as a position within
            // the block.
            EXPECT_EQ(f.run.s3, f.anf + k);
            f.reset(f.anf, k);
        }
    }
}

TEST_F(TableList16, RowsThatOpenNothing) {
    running(anf, 1);
    // Table number 0, with or without padding, and a row without a discipline count as an empty
    // place. Both operations return silently, without even a message.
    const struct {
        const char* tisch;
        const char* feld;
        bool withKw;
    } cases[] = {{"0", "Herren", true}, {" 0", "Herren", true}, {" 1", "", false}};
    for (const auto& c : cases) {
        row(c.feld, kKey);
        // Has to come after row(), which fills kw again.
        if (!c.withKw) spiele().table().row(1).blank("kw");
        t.desk().shown.clear();
        tab_1a_gewinner(ctx, c.tisch);
        tab_2a_spiel_zurueck(ctx, c.tisch);
        EXPECT_TRUE(t.desk().shown.empty()) << c.tisch << c.feld;
        EXPECT_TRUE(zeit(anf + 1).str("farb1").startsWith("r+"));
    }
}

TEST_F(TableList16, DisciplineLookupAndItsCaseRules) {
    running(anf, 1);
    // The winner entry ignores case in the discipline name, while the match back demands the exact
    // spelling: HERREN is found by the first and refused by the second. The match back appears
    // here with refused names only, so the match keeps running through all cases.
    const struct {
        const char* feld;
        bool winner;  // the winner entry, else the match back
        bool found;
    } cases[] = {{"Herren", true, true},   {"HERREN", true, true}, {"herren", true, true},
                 {"HERREN", false, false}, {"Herrn", true, false}, {"Senioren", false, false}};
    for (const auto& c : cases) {
        row(c.feld, kKey);
        t.desk().shown.clear();
        t.desk().winnerChoices = {-1};
        const QByteArray before = snapshot(t.zeit());
        if (c.winner)
            tab_1a_gewinner(ctx, " 1");
        else
            tab_2a_spiel_zurueck(ctx, " 1");
        const auto msgs = t.desk().messages();
        if (c.found) {
            EXPECT_TRUE(msgs.empty()) << c.feld;
            EXPECT_EQ(t.desk().count("gewinner"), 1) << c.feld;
        } else {
            ASSERT_EQ(msgs.size(), 1u) << c.feld;
            EXPECT_EQ(msgs[0].text, "Disziplin nicht gefunden !\n\nBitte Korrekturprogramm aufrufen !!");
            EXPECT_EQ(msgs[0].title, "Fehler:");
            EXPECT_EQ(msgs[0].icon, platform::Icon::Stop);
            EXPECT_EQ(t.desk().count("gewinner"), 0);
            // The refusal comes before anything is written, so the running match is still intact
            // for the Korrekturprogramm.
            EXPECT_EQ(snapshot(t.zeit()), before) << c.feld;
        }
    }
}

// A key left on a decided node (the winner entry keeps it) or standing in another discipline's
// block opens nothing: the info box, and no table changes.
TEST_F(TableList16, StaleOrForeignKeyGivesTheBoxAndChangesNothing) {
    running(anf, 1);
    t.decide(anf, 1);  // decided, the key stays on the node
    // Makes sure the case is real: if deciding had cleared the key, the test would merely repeat
    // the unknown key.
    ASSERT_EQ(zeit(anf + 1).str("ztx"), kKey);
    const int anfB = anf + 16;
    running(anfB, 3);
    // running() gives the same key to whatever it starts. A different one here keeps the foreign
    // key apart from the stale key in E_A.
    zeit(anfB + 3).setStr("ztx", "10:05:00");
    const struct {
        const char* key;
        bool winner;
    } cases[] = {{"10:00:00", true}, {"10:00:00", false}, {"10:05:00", true}, {"10:05:00", false}, {"11:11:11", true}};
    for (const auto& c : cases) {
        row("Herren", c.key);
        t.desk().shown.clear();
        const QByteArray z = snapshot(t.zeit()), s = snapshot(spiele().table());
        if (c.winner)
            tab_1a_gewinner(ctx, " 1");
        else
            tab_2a_spiel_zurueck(ctx, " 1");
        ASSERT_EQ(t.desk().count("info"), 1) << c.key;
        for (const auto& sh : t.desk().shown)
            if (sh.kind == "info") {
                EXPECT_EQ(sh.text, "'ZTX' in zeit.dbf nicht gefunden,Bitte Korrekturprogramm starten.");
                EXPECT_EQ(sh.timeoutMs, 1500);
            }
        EXPECT_EQ(t.desk().count("gewinner"), 0);
        EXPECT_EQ(snapshot(t.zeit()), z) << c.key;
        EXPECT_EQ(snapshot(spiele().table()), s) << c.key;
        // The discipline is selected before the key is searched, so a key that is not found does
        // not undo the selection.
        EXPECT_EQ(*view.m_disz, "E_A");  // the discipline stays selected
    }
}

TEST_F(TableList16, WinnerFromTheTableDecidesAndFreesTheTable) {
    const auto names = running(anf, 3);
    row("Herren", kKey);
    // Choices count from 0, so 1 is the lower player, who stands in slot 4 and becomes the winner
    // in g_nr1.
    t.desk().winnerChoices = {1};
    // Three sets won, 5, 9 and 8, against one lost, which is enough for a match to three winning
    // sets.
    t.desk().results = {"5,-7,9,8"};
    tab_1a_gewinner(ctx, " 1");
    EXPECT_EQ(t.desk().shown[0].items, (QStringList{" " + names.first, " " + names.second}));
    EXPECT_EQ(zeit(anf + 3).integer("g_nr1"), 4);
    EXPECT_EQ(zeit(anf + 3).trimmed("ergebnis"), "5,-7,9,8");
    EXPECT_TRUE(zeit(anf + 3).str("farb1").startsWith("w"));
    EXPECT_TRUE(zeit(anf + 4).str("farb1").startsWith("w"));
    EXPECT_TRUE(spiele().table().row(1).trimmed("ztx").isEmpty());
    // Freeing a table empties the match but keeps its number, so the row can take the next call.
    EXPECT_EQ(spiele().table().row(1).str("tisch"), " 1");
    // a second go with a row left over finds no running match
    row("Herren", kKey);
    t.desk().shown.clear();
    tab_1a_gewinner(ctx, " 1");
    EXPECT_EQ(t.desk().count("info"), 1);
    EXPECT_EQ(t.desk().count("gewinner"), 0);
}

TEST_F(TableList16, MatchBackFromTheTable) {
    // Node 6 is fed by nodes 5 and 7, so it is their winner sides in farb2 that must return to
    // ready, not the slots in farb1.
    running(anf, 6);
    row("Herren", kKey);
    tab_2a_spiel_zurueck(ctx, " 1");
    EXPECT_TRUE(zeit(anf + 5).str("farb2").startsWith("g+"));
    EXPECT_TRUE(zeit(anf + 7).str("farb2").startsWith("g+"));
    EXPECT_TRUE(zeit(anf + 6).trimmed("ztx").isEmpty());
    EXPECT_TRUE(zeit(anf + 6).trimmed("t_1").isEmpty());
    EXPECT_TRUE(spiele().table().row(1).trimmed("ztx").isEmpty());
    EXPECT_TRUE(t.desk().messages().empty());
}

// The table list page's grid lets go of spiele once the match is found and drawn: before the
// winner form opens and before the match back writes; a row that finds nothing keeps it.
TEST_F(TableList16, TheTableListIsDetachedBeforeTheWinnerFormAndTheMatchBack) {
    std::vector<size_t> detachedAt;  // how much the desk had shown by then
    ctx.hooks.detachTableList = [this, &detachedAt] { detachedAt.push_back(t.desk().shown.size()); };
    running(anf, 3);
    row("Herren", kKey);
    t.desk().winnerChoices = {-1};
    tab_1a_gewinner(ctx, " 1");
    ASSERT_EQ(detachedAt.size(), 1u);
    // The form is the first thing shown after the hook ran, so exactly one more entry than at that
    // moment proves the order.
    ASSERT_EQ(t.desk().shown.size(), detachedAt[0] + 1);
    EXPECT_EQ(t.desk().shown.back().kind, "gewinner");

    std::string rowAtDetach;
    ctx.hooks.detachTableList = [this, &rowAtDetach] {
        rowAtDetach = spiele().table().row(1).trimmed("ztx").toStdString();
    };
    // The cancelled form left the match running and the row in place, so the same match can now be
    // taken back without a new setup.
    tab_2a_spiel_zurueck(ctx, " 1");
    EXPECT_EQ(rowAtDetach, kKey.toStdString());  // still running when the grid let go
    EXPECT_TRUE(spiele().table().row(1).trimmed("ztx").isEmpty());

    int detached = 0;
    ctx.hooks.detachTableList = [&detached] { ++detached; };
    // Senioren fails at the discipline and Herren at the key, each with both operations. None of
    // these four calls may detach the grid, since the list stays in use.
    for (const char* feld : {"Senioren", "Herren"}) {  // discipline not found, key not found
        row(feld, "11:11:11");
        tab_1a_gewinner(ctx, " 1");
        tab_2a_spiel_zurueck(ctx, " 1");
    }
    EXPECT_EQ(detached, 0);
}

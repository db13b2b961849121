// ko_disz brought in line with the blocks in zeit (field size, bracket-exists flag, a name for
// every block) and the champions of decided finals.
#include "store/consistency.h"
#include "dbf/table.h"
#include "store/creators.h"
#include "store/tables.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of consecutive zeit records of one discipline code.
struct Stretch {
    // The value written to disz in each record of the run; the tests match it against the disz
    // code of a ko_disz record.
    const char* code;
    int length;
};

// A working folder with zeit made of runs and the 27 built-in disciplines.
class Blocks : public ::testing::Test {
protected:
    testing_support::TempFolder dir;
    store::Tables tables{dir.path(), dir.file("shared")};

    // Appends the runs one behind the other, so a block starts right after the lengths before it:
    // with {E_A, 16} and {D_C, 32}, D_C fills records 17 to 48. lfd_nr starts again at 1 in each
    // run. The alias is closed at the end so that the code under test opens zeit itself.
    void writeZeit(const std::vector<Stretch>& runs) {
        dbf::Table& z = store::Create_Zeit(tables).table();
        for (const Stretch& run : runs)
            for (int k = 1; k <= run.length; ++k) {
                dbf::Row row = z.row(z.appendBlank());
                row.setStr("disz", QString::fromLatin1(run.code));
                row.setNum("lfd_nr", k);
                row.setStr("spi", QStringLiteral("%1 Platz %2").arg(QString::fromLatin1(run.code)).arg(k));
            }
        tables.close("zeit");
    }
    // Fills ko_disz with its built-in rows, in record order. The table stays open and the returned
    // reference belongs to it, so it must not be used after the table is closed.
    dbf::Table& writeKoDisz() {
        dbf::Cursor& c = store::Create_Disz(tables);
        for (int r = 1; r <= 27; ++r) store::writeDiszRow(c, c.table().appendBlank());
        return c.table();
    }
    // ko_disz as the file holds it once every alias is closed
    dbf::TablePtr readKoDisz() {
        // Closing comes first so that the checks read the file through a fresh table object and
        // not through a view that tables still holds.
        tables.closeAll();
        return dbf::Table::open(dir.file("ko_disz.dbf"), dbf::OpenMode::Shared);
    }
};

// ---------------------------------------------------------------------------------------------
// ko_disz_test

struct DiszState {
    // Doubles as the name of the discipline: an empty value is what makes ko_disz_test fill in the
    // code.
    const char* bemerkung;
    int feld;
    // sperre is cleared when a discipline gets its name or has no block, and kept when a named one
    // has a block. maeL and diff change just for an unnamed doubles discipline, to true and false.
    bool akt, sperre, maeL, diff;
};

struct DiszCase {
    const char* name;
    std::vector<Stretch> zeit;
    // Counted from 1 in the fixed order of the built-in rows: 1 to 15 are E_A to E_O and 16 to 27
    // are D_A to D_L, so 18 is D_C.
    int recno;  // the ko_disz record under test
    DiszState before, after;
};

void PrintTo(const DiszCase& c, std::ostream* os) { *os << c.name; }

class DiszTest : public Blocks, public ::testing::WithParamInterface<DiszCase> {};

// Starts from a ko_disz that is wrong on purpose, runs ko_disz_test once, and checks one record in
// full and the other 26 for flag and size. The expected flag and size come from the first run of a
// code in zeit, whatever ko_disz claimed before.
TEST_P(DiszTest, SizeFlagAndNameFollowTheFirstBlockOfEachCode) {
    const DiszCase& c = GetParam();
    writeZeit(c.zeit);
    {
        dbf::Table& d = writeKoDisz();
        for (int r = 1; r <= 27; ++r) {
            // every record claims a bracket and a champion
            d.row(r).setLogic("akt", true);
            d.row(r).setNum("feld", 16);
            d.row(r).setNum("g1_nr", 5);
            d.row(r).setStr("gew1_name", "Alt, Ada");
        }
        // Set after the loop, so that the case's own values replace the general claim of a bracket
        // of 16 in this one record.
        dbf::Row row = d.row(c.recno);
        row.setStr("bemerkung", QString::fromUtf8(c.before.bemerkung));
        row.setNum("feld", c.before.feld);
        row.setLogic("akt", c.before.akt);
        row.setLogic("sperre", c.before.sperre);
        row.setLogic(u"MÄ_L", c.before.maeL);
        row.setLogic("diff", c.before.diff);
    }
    store::ko_disz_test(tables);

    // both views stay open, on their first records
    ASSERT_TRUE(tables.isOpen("dDisz"));
    ASSERT_TRUE(tables.isOpen("ko_disz"));
    EXPECT_EQ(tables.cursor("dDisz").recno(), 1);
    EXPECT_EQ(tables.cursor("ko_disz").recno(), 1);

    // This closes the two views, so the checks on open aliases and their positions have to come
    // before it.
    dbf::TablePtr d = readKoDisz();
    dbf::Row row = d->row(c.recno);
    EXPECT_EQ(row.trimmed("bemerkung"), QString::fromUtf8(c.after.bemerkung));
    EXPECT_EQ(row.integer("feld"), c.after.feld);
    EXPECT_EQ(row.logic("akt"), c.after.akt);
    EXPECT_EQ(row.logic("sperre"), c.after.sperre);
    EXPECT_EQ(row.logic(u"MÄ_L"), c.after.maeL);
    EXPECT_EQ(row.logic("diff"), c.after.diff);
    // nothing else: the champion stays, a block named by its code gets no auswahl
    EXPECT_EQ(row.integer("g1_nr"), 5);
    EXPECT_EQ(row.trimmed("auswahl"), "");

    // every other discipline: a bracket exactly when zeit holds its code
    for (int r = 1; r <= 27; ++r) {
        if (r == c.recno) continue;
        const QString code = d->row(r).trimmed("disz");
        // Stays 0 when zeit has no run of this code, which then demands a cleared flag and a size
        // of 0 in place of the 16 written above.
        int len = 0;
        for (const Stretch& run : c.zeit)
            if (code == QLatin1String(run.code)) {
                len = run.length;
                // Stops at the first match, because a later run with the same code must not change
                // the size.
                break;
            }
        EXPECT_EQ(d->row(r).logic("akt"), len > 0) << code.toStdString();
        EXPECT_EQ(d->row(r).integer("feld"), len) << code.toStdString();
    }
}

// Each case isolates one rule. In OnlyTheFirstRunOfACodeCounts, E_A comes back with 32 records
// after E_B, yet feld becomes 16. In BlockBehindOthers, D_A starts at record 49 behind 16 and 32
// others, and its 64 records replace the 16 in feld. NamedBlockOf64WhileFeldSaid32 keeps its lock,
// where the unnamed cases lose theirs.
INSTANTIATE_TEST_SUITE_P(Cases, DiszTest,
                         ::testing::Values(DiszCase{"UnnamedDoublesGetsItsCodeAndIsMixed",
                                                    {{"E_A", 16}, {"D_C", 32}},
                                                    18,
                                                    {"", 0, false, true, false, true},
                                                    {"D_C", 32, true, false, true, false}},
                                           DiszCase{"UnnamedSinglesKeepsItsSexFlags",
                                                    {{"E_D", 16}},
                                                    4,
                                                    {"", 0, false, true, false, true},
                                                    {"E_D", 16, true, false, false, true}},
                                           DiszCase{"NamedWithoutBlockLosesFlagLockAndSize",
                                                    {{"E_A", 16}},
                                                    2,
                                                    {"Damen", 32, true, true, true, false},
                                                    {"Damen", 0, false, false, true, false}},
                                           DiszCase{"NamedBlockOf64WhileFeldSaid32",
                                                    {{"E_B", 64}},
                                                    2,
                                                    {"Damen", 32, false, true, false, false},
                                                    {"Damen", 64, true, true, false, false}},
                                           DiszCase{"OnlyTheFirstRunOfACodeCounts",
                                                    {{"E_A", 16}, {"E_B", 16}, {"E_A", 32}},
                                                    1,
                                                    {"Herren", 0, false, false, false, false},
                                                    {"Herren", 16, true, false, false, false}},
                                           DiszCase{"BlockBehindOthers",
                                                    {{"E_A", 16}, {"E_B", 32}, {"D_A", 64}},
                                                    16,
                                                    {"Doppel", 16, false, false, false, true},
                                                    {"Doppel", 64, true, false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Turnier_Sieger

struct ChampionCase {
    const char* name;
    std::vector<Stretch> zeit;
    int recno;  // the ko_disz record under test
    const char* bemerkung;
    // The bracket size that locates the final; it may differ from the length of the block in zeit.
    int feld;
    int winnerAt;  // the zeit record that holds a winner, 0 = none
    // wantNr is expected in g1_nr and comes from g_nr1 of the final's record; wantPnr is expected
    // in g1_pnr and comes from g_nr2.
    int wantNr, wantPnr;
    const char* wantName;
};

void PrintTo(const ChampionCase& c, std::ostream* os) { *os << c.name; }

class Champion : public Blocks, public ::testing::WithParamInterface<ChampionCase> {};

// Gives all 27 disciplines an old champion, runs Turnier_Sieger and expects a name just where the
// final's record holds a winner. This also shows that the old values are wiped and not merely left
// alone when no winner is found.
TEST_P(Champion, IsTheWinnerOfTheFinalNodeOrNobody) {
    const ChampionCase& c = GetParam();
    writeZeit(c.zeit);
    // The winner goes in before ko_disz is written, and zeit is closed again so that the change is
    // in the file when Turnier_Sieger reads it.
    if (c.winnerAt > 0) {
        dbf::Table& z = tables.open("zeit").table();
        dbf::Row w = z.row(c.winnerAt);
        w.setStr("gew", "Mustermann, Maximilian");
        w.setNum("g_nr1", 17);
        w.setNum("g_nr2", 23);
        tables.close("zeit");
    }
    {
        dbf::Table& d = writeKoDisz();
        for (int r = 1; r <= 27; ++r) {
            // an earlier champion everywhere, whose final is no longer decided
            d.row(r).setStr("bemerkung", QStringLiteral("Disziplin %1").arg(r));
            // A usable size and a name in every record, so that the other disciplines lose their
            // champion for want of a decided final and not because they were skipped as unnamed.
            d.row(r).setNum("feld", 32);
            d.row(r).setNum("g1_nr", 5);
            d.row(r).setNum("g1_pnr", 6);
            d.row(r).setStr("gew1_name", "Alt, Ada");
        }
        d.row(c.recno).setStr("bemerkung", QString::fromUtf8(c.bemerkung));
        d.row(c.recno).setNum("feld", c.feld);
        // Ends the use of d along with its table, which is why both sit in a block of their own.
        tables.closeAll();
    }
    // the caller's view of zeit stays open; the second views go
    tables.open("zeit", "dDisz");
    store::Turnier_Sieger(tables);
    EXPECT_TRUE(tables.isOpen("dDisz"));
    EXPECT_FALSE(tables.isOpen("zeit2"));
    EXPECT_FALSE(tables.isOpen("ko_disz2"));
    EXPECT_FALSE(tables.isTableOpen("ko_disz"));

    dbf::TablePtr d = readKoDisz();
    dbf::Row row = d->row(c.recno);
    EXPECT_EQ(row.integer("g1_nr"), c.wantNr);
    EXPECT_EQ(row.integer("g1_pnr"), c.wantPnr);
    EXPECT_EQ(row.trimmed("gew1_name"), QString::fromUtf8(c.wantName));
    // Covers disciplines with a block too: in SecondBlockDecided, E_A has its final at record 16,
    // which holds no winner, so its old champion must go.
    for (int r = 1; r <= 27; ++r) {
        if (r == c.recno) continue;
        EXPECT_EQ(d->row(r).integer("g1_nr"), 0) << "record " << r;
        EXPECT_EQ(d->row(r).trimmed("gew1_name"), "") << "record " << r;
    }
}

// The final is at the first record of the block plus feld / 2 - 1: 33 + 16 - 1 = 48 for the second
// block, and 1 + 16 - 1 = 16 for a first block with feld 32. It counts just when it lies before
// the last record of zeit: with 17 records node 16 gives a champion, with 16 records it does not,
// although a winner stands there. In FinalByFeld the length of 64 would point to record 32, but
// feld 32 leads to 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, Champion,
    ::testing::Values(
        // node 48 is the final of a 32 block in records 33 to 64; the name is cut to 17
        ChampionCase{"SecondBlockDecided", {{"E_A", 32}, {"E_B", 32}}, 2, "Damen", 32, 48, 17, 23, "Mustermann, Maxim"},
        ChampionCase{"SecondBlockUndecided", {{"E_A", 32}, {"E_B", 32}}, 2, "Damen", 32, 0, 0, 0, ""},
        ChampionCase{"WinnerOnAnotherNodeOnly", {{"E_A", 32}, {"E_B", 32}}, 2, "Damen", 32, 47, 0, 0, ""},
        // the final is found by feld, not by the block's length
        ChampionCase{"FinalByFeld", {{"E_A", 64}}, 1, "Herren", 32, 16, 17, 23, "Mustermann, Maxim"},
        // a block cut short: its final would be the last record of zeit or lie beyond it
        ChampionCase{"FinalIsTheLastRecord", {{"E_A", 16}}, 1, "Herren", 32, 16, 0, 0, ""},
        ChampionCase{"FinalBeyondZeit", {{"E_A", 10}}, 1, "Herren", 32, 10, 0, 0, ""},
        ChampionCase{"FinalOneBeforeTheEnd", {{"E_A", 17}}, 1, "Herren", 32, 16, 17, 23, "Mustermann, Maxim"},
        ChampionCase{"UnnamedDisciplineHasNone", {{"E_A", 32}}, 1, "", 32, 16, 0, 0, ""},
        ChampionCase{"DisciplineWithoutBlockLosesItsChampion", {{"E_B", 32}}, 1, "Herren", 32, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

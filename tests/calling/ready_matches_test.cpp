// The matches ready to be called: the walks over zeit, the round names, the counts, the
// third-place rows and the two work tables.
#include "calling/ready_matches.h"

#include "bracket/context.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using calling::PaarRow;

namespace {

struct Ready : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};

    // Enough participants for every field built with this fixture, including the explicit player
    // numbers 20 to 33 and the partner numbers 41 to 44 used below.
    Ready() { t.participants(600); }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    // Returns the rows in the order readyMatches produced them and also writes them to ko_paare,
    // so a test can compare the returned list with the stored table after one call.
    std::vector<PaarRow> build() {
        std::vector<PaarRow> rows = calling::readyMatches(ctx);
        calling::writeKoPaare(t.tables(), rows);
        return rows;
    }
    // The rows as the table holds them, in sort0 order.
    std::vector<PaarRow> sorted(const std::vector<PaarRow>& rows) {
        std::vector<PaarRow> out;
        // sortOrder yields positions in rows, not rows, so the copy is made index by index and the
        // argument keeps its original order.
        for (size_t i : calling::sortOrder(rows)) out.push_back(rows[i]);
        return out;
    }
    // Every match of rounds 1 .. upTo of the block decided, the upper player winning.
    void playUpTo(int anf, int n, int upTo) {
        // Rounds run from the first upwards because each later round pairs the winners the round
        // before it has put into its nodes. With upTo 0 nothing is played.
        for (int round = 1; round <= upTo; ++round) t.playRound(anf, n, round);
    }
};

// A tournament of its own, for the cases of one table.
struct Fresh {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    // 512 participants fill the largest field built on this struct, the 512 place final.
    Fresh() { t.participants(512); }
};

}  // namespace

TEST_F(Ready, NothingReadyGivesAnEmptyTableWithoutCount) {
    t.discipline("E_A", "Herren", 16);
    const int anf = t.fullBlock("E_A", 16, 16);
    playUpTo(anf, 16, 4);  // decided to the end: only the champion's side is left
    // Four rounds take 16 players down to one (16, 8, 4, 2, 1). The champion stands in the final's
    // node without an opponent, and one ready side alone must not give a row.
    EXPECT_TRUE(build().empty());
    // build() has also written the empty list, so ko_paare must be open and hold no record rather
    // than be left out.
    EXPECT_EQ(t.tables().cursor("ko_paare").table().recordCount(), 0);
}

TEST_F(Ready, SixteenFieldFirstRoundWithSlipTableAndTimeFromTheOddSlots) {
    t.discipline("E_A", "Herren", 16);
    const int anf = t.fullBlock("E_A", 16, 16);
    // Slot 5 is the upper slot of the third pair, so the slip mark, table and time set here are
    // expected in rows[2] and in no other row.
    zeit(anf + 5).setStr("r1", "#");
    zeit(anf + 5).setStr("t_1", " 7");
    zeit(anf + 5).setStr("z_1", "1430");
    zeit(anf + 6).setStr("t_1", " 9");  // the even slot is no node: ignored
    const std::vector<PaarRow> rows = build();
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PaarRow& r = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.runde, "_1");
        EXPECT_EQ(r.ruBez.trimmed(), "1. Runde");
        EXPECT_EQ(r.sort0, "_1E_A");
        // Pair i takes slots 2i + 1 and 2i + 2: for i = 2 these are records anf + 5 and anf + 6.
        EXPECT_EQ(r.recno1, anf + 2 * int(i) + 1);
        EXPECT_EQ(r.recno2, anf + 2 * int(i) + 2);
        EXPECT_EQ(r.spNr1, 2 * int(i) + 1);
        // Only the first row of a round and discipline carries the number of its matches; the rows
        // after it carry 0, so adding up the column counts each match once.
        EXPECT_EQ(r.paCount, i == 0 ? 8 : 0);
        EXPECT_EQ(r.schizetl, i == 2);
        EXPECT_EQ(r.tisch, i == 2 ? " 7" : "  ");
        EXPECT_EQ(r.zeit.trimmed(), i == 2 ? "1430" : "");
        EXPECT_EQ(r.spieler1, zeit(r.recno1).str("spi").left(16));
        EXPECT_EQ(r.disziplin.trimmed(), "Herren");
        EXPECT_EQ(r.feld, 16);
    }
    // the table holds them with their counts; a single row counts 1
    dbf::Table& paare = t.tables().cursor("ko_paare").table();
    // Records count from 1 and the vector from 0, so record 3 below is rows[2], the pair with the
    // slip. The assertion stops the test before it reads records that do not exist.
    ASSERT_EQ(paare.recordCount(), 8);
    EXPECT_EQ(paare.row(1).integer("paCount"), 8);
    EXPECT_EQ(paare.row(2).integer("paCount"), 0);
    EXPECT_TRUE(paare.row(3).logic("schizetl"));
    EXPECT_EQ(paare.row(3).str("Zeit"), "1430");
    // The cursor is left in sort0 order after writing, so whoever opens ko_paare next walks it
    // sorted.
    EXPECT_EQ(t.tables().cursor("ko_paare").order(), "sort0");
}

TEST(ReadyCases, SidesThatAreNotReadyKeepTheirMatchOffTheList) {
    // the second pair of the first round (slots 3 and 4) is spoiled, the other seven stay
    struct Case {
        const char* what;
        // Runs after the block is complete and before the walk, and gets anf so that it can reach
        // slots 3 and 4 as anf + 3 and anf + 4.
        std::function<void(dbf::Table&, int anf)> spoil;
    };
    const Case cases[] = {
        {"a bye", [](dbf::Table& z, int anf) { z.row(anf + 4).setStr("spi", ""); }},
        {"on a table",
         [](dbf::Table& z, int anf) {
             // A running match colours the records of both players, so both slots are set.
             z.row(anf + 3).setStr("farb1", "r+");
             z.row(anf + 4).setStr("farb1", "r+");
         }},
        {"decided",
         [](dbf::Table& z, int anf) {
             z.row(anf + 3).setStr("farb1", "w");
             z.row(anf + 4).setStr("farb1", "w");
         }},
        {"upper side busy elsewhere", [](dbf::Table& z, int anf) { z.row(anf + 3).setLogic("ss", true); }},
        {"lower side busy elsewhere", [](dbf::Table& z, int anf) { z.row(anf + 4).setLogic("ss", true); }},
    };
    for (const Case& c : cases) {
        Fresh f;
        f.t.discipline("E_A", "Herren", 16);
        const int anf = f.t.fullBlock("E_A", 16, 16);
        c.spoil(f.t.zeit(), anf);
        const std::vector<PaarRow> rows = calling::readyMatches(f.ctx);
        ASSERT_EQ(rows.size(), 7u) << c.what;
        // The count of seven does not tell which pair is missing; this makes sure it is the
        // spoiled one, known by its upper record.
        for (const PaarRow& r : rows) EXPECT_NE(r.recno1, anf + 3) << c.what;
    }
}

TEST_F(Ready, LaterRoundsPairTheWinnersOfNeighbouringNodes) {
    t.discipline("E_A", "Herren", 32);
    const int anf = t.fullBlock("E_A", 32, 32);
    // Round 1 leaves 16 winners, which stand in the odd nodes 1, 3, 5 up to 31 and give eight
    // pairs for round 2.
    playUpTo(anf, 32, 1);
    // The match of nodes 5 and 7 has its own record between them, node 6. Mark, table and time are
    // read there, so they belong to rows[1].
    zeit(anf + 6).setStr("r1", "#");  // the node of the second pair of round 2
    zeit(anf + 6).setStr("t_1", "11");
    zeit(anf + 6).setStr("z_1", "0915");
    const std::vector<PaarRow> rows = build();
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PaarRow& r = rows[i];
        EXPECT_EQ(r.runde, "_2");
        EXPECT_EQ(r.ruBez.trimmed(), "2. Runde");
        EXPECT_EQ(r.recno1, anf + 4 * int(i) + 1);  // nodes 1 and 3, 5 and 7, ...
        EXPECT_EQ(r.recno2, anf + 4 * int(i) + 3);
        // From round 2 on, number and name come from the winner fields of the two feeding nodes,
        // not from the player entered in the slot.
        EXPECT_EQ(r.spNr1, int(zeit(r.recno1).integer("g_nr1")));
        EXPECT_EQ(r.spieler2, zeit(r.recno2).str("gew").left(16));
        EXPECT_EQ(r.schizetl, i == 1);
        EXPECT_EQ(r.tisch, i == 1 ? "11" : "  ");
        EXPECT_EQ(r.zeit.trimmed(), i == 1 ? "0915" : "");
    }
}

TEST(ReadyCases, FinalsHaveTheLastRoundCodeAndTheirName) {
    const struct {
        int n;
        const char* runde;
    } cases[] = {{16, "_4"}, {512, "_9"}};
    for (const auto& c : cases) {
        Fresh f;
        f.t.discipline("E_A", "Herren", c.n);
        const int anf = f.t.fullBlock("E_A", c.n, c.n);
        // Stops one round before the final: for 16 the values 4, 8 and 16 pass and 32 does not, so
        // three of four rounds are played; for 512 it is eight of nine.
        for (int round = 1; (2 << round) <= c.n; ++round) f.t.playRound(anf, c.n, round);  // up to the semifinals
        const std::vector<PaarRow> rows = calling::readyMatches(f.ctx);
        ASSERT_EQ(rows.size(), 1u) << c.n;
        EXPECT_EQ(rows[0].runde, c.runde);
        EXPECT_EQ(rows[0].ruBez.trimmed(), "Finale");
        // The final's node lies midway between the semifinals: for 16 these are nodes 4 and 12,
        // and their mean is node 8, half the field.
        EXPECT_EQ((rows[0].recno1 + rows[0].recno2) / 2, anf + c.n / 2) << "the node is the final";
    }
}

TEST_F(Ready, DoublesSortAfterEverySinglesOfTheirRoundAndTakeTheirOwnNames) {
    t.discipline("E_A", "Herren", 16).discipline("D_B", "Mixed", 16, true).discipline("E_C", "Damen", 16);
    t.discipline("E_D", "Jugend", 16);
    const int a = t.fullBlock("E_A", 16, 4);
    // This block is written between those of E_A and E_C, so record order alone would put the
    // doubles in the middle of the singles.
    const int d = t.block("D_B", 16, {20, 21, 22, 23});
    // The partners get 41 to 44 for slots 1 to 4, so the first doubles pair must show 41 and 42.
    for (int k = 1; k <= 4; ++k) zeit(d + k).setNum("p_nr", 40 + k);
    t.block("E_C", 16, {30, 31, 32, 33});
    const int j = t.fullBlock("E_D", 16, 16);
    // Sixteen players leave eight winners, so this discipline adds four matches under a higher
    // round code.
    playUpTo(j, 16, 1);  // Jugend in round 2
    const std::vector<PaarRow> rows = sorted(build());
    QStringList order;
    // The key is the round code followed by the discipline code, with X in place of the D of a
    // doubles code. D_B would sort before E_A, while X_B sorts behind every E code of the same
    // round.
    for (const PaarRow& r : rows) order << r.sort0;
    // the doubles after every singles of round 1 (E_C's block stands after D_B's), before round 2
    EXPECT_EQ(order,
              (QStringList{"_1E_A", "_1E_A", "_1E_C", "_1E_C", "_1X_B", "_1X_B", "_2E_D", "_2E_D", "_2E_D", "_2E_D"}));
    EXPECT_EQ(rows[0].recno1, a + 1);
    EXPECT_EQ(rows[4].disz, "D_B");
    EXPECT_EQ(rows[4].disziplin.trimmed(), "Mixed");
    EXPECT_EQ(rows[4].ruBez.trimmed(), "1. Runde");
    EXPECT_EQ(rows[4].pNr1, 41);
    EXPECT_EQ(rows[4].pNr2, 42);
    // Each pair is a row index and its expected count. The count starts anew with each round and
    // discipline, so rows 0, 2, 4 and 6 hold 2, 2, 2 and 4, and the rows after them 0.
    for (const auto& [i, count] : std::vector<std::pair<size_t, int>>{{0, 2}, {1, 0}, {2, 2}, {4, 2}, {6, 4}, {7, 0}})
        EXPECT_EQ(rows[i].paCount, count) << i;
}

TEST(ReadyCases, ThirdPlaceOfASixteenFieldWhenBothSemifinalsAreDecided) {
    struct Case {
        const char* what;
        // Takes the whole Fresh because one case switches a setting, while the others change
        // records of zeit.
        std::function<void(Fresh&, int anf)> change;
        bool listed;
    };
    const Case cases[] = {
        {"ready", [](Fresh&, int) {}, true},
        {"third place not played", [](Fresh& f, int) { f.t.settings().platz_3_spiel = false; }, false},
        {"on a table", [](Fresh& f, int anf) { f.t.zeit().row(anf + 16).setStr("farb2", "r+"); }, false},
        {"decided", [](Fresh& f, int anf) { f.t.zeit().row(anf + 16).setStr("gew", "  3-Name3 Vorname3"); }, false},
        {"a loser busy elsewhere", [](Fresh& f, int anf) { f.t.zeit().row(anf + 14).setLogic("sg", true); }, false},
        {"a semifinal open", [](Fresh& f, int anf) { f.t.zeit().row(anf + 12).setStr("gew", ""); }, false},
    };
    for (const Case& c : cases) {
        Fresh f;
        f.t.settings().platz_3_spiel = true;
        f.t.discipline("E_A", "Herren", 16);
        const int anf = f.t.fullBlock("E_A", 16, 16);
        // With both semifinals decided the final is ready as well, so the list also holds its row,
        // and only the rows with round code _Z are picked out below.
        for (int round = 1; round <= 3; ++round) f.t.playRound(anf, 16, round);  // semifinals 4 and 12 decided
        c.change(f, anf);
        const std::vector<PaarRow> rows = calling::readyMatches(f.ctx);
        std::vector<PaarRow> third;
        for (const PaarRow& r : rows)
            if (r.runde == "_Z") third.push_back(r);
        ASSERT_EQ(third.size(), c.listed ? 1u : 0u) << c.what;
        if (!c.listed) continue;
        const PaarRow& r = third[0];
        EXPECT_EQ(r.ruBez, "3.Platz");
        EXPECT_EQ(r.paCount, 1);
        EXPECT_EQ(r.recno1, anf + 16);
        // Both players are found from the single third-place record, the last one of the block, so
        // there is no second record to name.
        EXPECT_EQ(r.recno2, 0);
        // Z sorts behind the digits, so this key follows those of all numbered rounds.
        EXPECT_EQ(r.sort0, "_ZE_A");
        // the upper player won every match: the semifinals' losers are the winners of nodes 6 and 14
        EXPECT_EQ(r.spNr1, int(f.t.zeit().row(anf + 6).integer("g_nr1")));
        EXPECT_EQ(r.spNr2, int(f.t.zeit().row(anf + 14).integer("g_nr1")));
        EXPECT_EQ(r.spieler1, f.t.zeit().row(anf + 6).str("gew").left(16));
        // These rows have not been sorted, so the walk itself already puts the third place last.
        EXPECT_EQ(rows.back().runde, "_Z");  // after every other round
    }
}

TEST_F(Ready, FieldSizesWithoutNamesListTheirMatchesWithABlankRoundName) {
    t.discipline("E_A", "Offen", 48);
    t.fullBlock("E_A", 48, 48);
    const std::vector<PaarRow> rows = build();
    // 48 is not among the field sizes that have a row of round names, yet the 24 first-round
    // matches must still be listed.
    ASSERT_EQ(rows.size(), 24u);
    for (const PaarRow& r : rows) EXPECT_TRUE(r.ruBez.trimmed().isEmpty());
}

TEST_F(Ready, AnOddRunOfALevelDoesNotShiftTheNextDisciplinesPairs) {
    // Herren 16 decided to its champion: its final node is the only record of level 4 and its
    // side stays ready; Damen 32 has both semifinals (level 4) decided
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 32);
    const int a = t.fullBlock("E_A", 16, 16);
    playUpTo(a, 16, 4);
    const int b = t.fullBlock("E_B", 32, 32);
    playUpTo(b, 32, 4);
    // The ready sides of level 4 are a + 8, b + 8 and b + 24. Counting them off in twos across
    // disciplines would join a + 8 with b + 8 and leave b + 24 over; the one right pair is b + 8
    // with b + 24.
    const std::vector<PaarRow> rows = build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].disz, "E_B");
    EXPECT_EQ(rows[0].runde, "_5");
    EXPECT_EQ(rows[0].recno1, b + 8);
    EXPECT_EQ(rows[0].recno2, b + 24);
    EXPECT_EQ(rows[0].ruBez.trimmed(), "Finale");
}

TEST_F(Ready, LockedDisciplinesAreListedAndUnnamedOnesAreNot) {
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16);
    // Two players in a field of 16 give exactly one ready match per block.
    t.fullBlock("E_A", 16, 2);
    t.fullBlock("E_B", 16, 2);
    t.fullBlock("E_C", 16, 2);  // a block without a discipline record that has a bracket
    dbf::Table& disz = t.tables().use("ko_disz").table();
    // Record 2 is E_B. The lock does not keep its match off the list but is passed on in the row.
    disz.row(2).setLogic("sperre", true);
    // an order left on zeit does not change the walks
    t.tables().use("zeit", "dDisz").setOrder("n1");
    const std::vector<PaarRow> rows = build();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].sperre);
    EXPECT_TRUE(rows[1].sperre);
    EXPECT_EQ(rows[1].disz, "E_B");
}

TEST_F(Ready, WorkTablesAreMadeAnewWhenTheyDoNotFit) {
    const QString fbez = t.tables().pathOf("ko_fbez"), paare = t.tables().pathOf("ko_paare");
    t.discipline("E_A", "Herren", 16);
    t.fullBlock("E_A", 16, 2);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool roundNameKept;  // the hand-changed name survives: the table was kept
    };
    // Puts a well-formed table with other fields at the path and closes it at once, so the next
    // use has to open the file and judge its structure.
    auto writeOther = [&](const QString& path, const dbf::Structure& s) { dbf::Table::create(path, s)->close(); };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(fbez); }, false},
        {"fits", [] {}, true},
        {"another header size", [&] { writeOther(fbez, store::def::schizetl()); }, false},
        {"same size, other fields",
         [&] {
             dbf::Structure s = store::def::ko_fbez();
             // Only the name of the first round column differs. Number and widths of the fields
             // stay equal, so the header size alone cannot reveal this table.
             s[1].name = "runde1";
             writeOther(fbez, s);
         },
         false},
        {"damaged",
         [&] {
             QFile f(fbez);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray b = f.readAll();
             // Bytes 4 to 7 of a dbf header hold the record count in little-endian order; the file
             // has six records, not 1000.
             qToLittleEndian<quint32>(1000, b.data() + 4);  // records past the end
             f.seek(0);
             f.write(b);
         },
         false},
    };
    for (const Case& c : cases) {
        // a fitting table with one name changed by hand
        t.tables().closeTable("ko_fbez");
        t.tables().closeTable("ko_paare");
        // Record 1 is the row for fields of 16. The changed name shows what happened: "Runde 1" in
        // the result means the table was kept, "1. Runde" that it was written again.
        calling::prepareFbez(t.tables()).table().row(1).setStr("_1", "Runde 1");
        // The table must be closed before prepare() removes or overwrites its file, otherwise the
        // open cursor would go on with the old contents.
        t.tables().closeTable("ko_fbez");
        c.prepare();
        const std::vector<PaarRow> rows = build();
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].ruBez.trimmed(), c.roundNameKept ? "Runde 1" : "1. Runde") << c.what;
        EXPECT_EQ(dbf::Table::readHeader(fbez).headerLength, 616) << c.what;
        EXPECT_EQ(t.tables().cursor("ko_fbez").table().recordCount(), 6) << c.what;
        // Without this the changed name left by the case that keeps the table would still be there
        // in the next pass.
        QFile::remove(fbez);
    }
    // ko_paare the same way: a foreign one is replaced, its rows are always the new ones
    t.tables().closeAll();
    writeOther(paare, store::def::schiris());
    EXPECT_EQ(build().size(), 1u);
    EXPECT_EQ(dbf::Table::readHeader(paare).headerLength, 968);
    EXPECT_EQ(t.tables().cursor("ko_paare").table().recordCount(), 1);
    // A second run on a table that fits must replace the row of the first run, not add one, so the
    // record count stays at 1.
    EXPECT_EQ(build().size(), 1u);
    EXPECT_EQ(t.tables().cursor("ko_paare").table().recordCount(), 1);
}

TEST(RoundNames, SixRowsInTheirOrderWithTheLastNamedRoundBeingTheFinal) {
    const auto& rows = store::def::koFbezRows();
    ASSERT_EQ(rows.size(), 6u);
    const int sizes[] = {16, 32, 64, 128, 256, 512};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].feld, sizes[i]);
        // For 16 the final is round 4, so its name is at index 3. Column 0 holds the field size,
        // which is why name c is compared with the width of column c + 1.
        const int final = bracket::finalRound(rows[i].feld);
        ASSERT_GE(int(rows[i].names.size()), final);
        EXPECT_EQ(rows[i].names[size_t(final - 1)], "Finale") << rows[i].feld;
        // the widths of the columns hold every name
        for (size_t c = 0; c < rows[i].names.size(); ++c)
            EXPECT_LE(rows[i].names[c].size(), store::def::ko_fbez()[c + 1].width) << rows[i].feld << " " << c;
    }
    // The header lengths follow from the number of fields, so adding or dropping a field in either
    // definition changes these values.
    EXPECT_EQ(dbf::headerLengthFor(int(store::def::ko_fbez().size())), 616);
    EXPECT_EQ(dbf::headerLengthFor(int(store::def::ko_paare().size())), 968);
}

// Collecting the played matches into ko_Export: the rounds' nodes, sides and labels per field
// size, byes and undecided matches, the third place, the row order and match numbers, the click-TT
// ids of singles and pairs, the old Spieler_ttr without type0, and the messages.
#include "federation/export_matches.h"

#include "bracket/block.h"
#include "bracket/model.h"
#include "federation/export_ids.h"
#include "store/definitions.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace federation;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The folder is declared before the tournament because the tournament's initializer reads its path
// and members are built in declaration order. For the same reason the folder is destroyed last.
struct ExportRun {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};

    dbf::TablePtr run() {
        // The setup works through t.tables(), so those tables are closed before the export starts.
        // The result is then opened by its path, which shows what the export left on disk.
        t.closeAll();
        ko_export_ctt(t.tables(), t.desk());
        return table("ko_Export");
    }
    dbf::TablePtr table(const char* name) {
        return dbf::Table::open(t.tables().pathOf(QString::fromLatin1(name)), dbf::OpenMode::Shared);
    }
    // Keeps the message boxes in the order shown and skips other kinds, such as a file dialog. The
    // cast is needed because the desk is reached through a non-const accessor.
    QStringList messages() const {
        QStringList m;
        for (const auto& s : const_cast<ExportRun*>(this)->t.desk().shown)
            if (s.kind == "message") m << s.text;
        return m;
    }
    // The third place decided: the semifinals' losers play, the upper one wins.
    void decideThirdPlace(int anf, int n, const QString& result) {
        // ASSERT_TRUE ends just this helper, so when a semifinal loser is missing the node stays
        // unwritten and the caller goes on in a failed test.
        const bracket::ThirdPlacePair p = bracket::thirdPlacePair(t.zeit(), anf, n);
        ASSERT_TRUE(p.first && p.second);
        // The third-place node is the record at anf + n, so anf + 16 for a field of 16. It lies
        // beyond the nodes 1 to n - 1 that the rounds use.
        dbf::Row node = t.zeit().row(anf + n);
        node.setNum("g_nr1", p.first->nr);
        node.setNum("g_nr2", p.first->pnr);
        node.setStr("gew", p.first->name);
        node.setStr("ergebnis", result);
        node.setStr("farb2", "w");
    }
    // A participant's click-TT data: federation number and the id under an age group.
    void clickTt(int nr, const QString& internalnr, int column = 0, const QString& ageGroup = {},
                 const QByteArray& id = {}) {
        // Searches by lfd_nr instead of taking nr as a record number. With column 0 just the
        // federation number is written; column 2, for example, also fills agegroup2 and player2.
        // An unknown nr changes nothing.
        dbf::Table& teiln = t.tables().use("ko_teiln").table();
        for (int r = 1; r <= teiln.recordCount(); ++r) {
            if (teiln.integer(r, teiln.requireField(u"lfd_nr")) != nr) continue;
            teiln.row(r).setStr("internalnr", internalnr);
            if (column == 0) return;
            teiln.row(r).setStr(QStringLiteral("agegroup%1").arg(column), ageGroup);
            teiln.row(r).setBytes(QStringLiteral("player%1").arg(column), id);
        }
    }
    void ageGroup(const QString& code, const QString& group, bool diff = true) {
        // The code is compared with the untrimmed field, so it must match to the last blank. In
        // the pair tests diff tells doubles (true) from mixed (false).
        dbf::Table& d = t.tables().use("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.str(r, d.requireField(u"disz")) == code) {
                d.row(r).setStr("age_group", group);
                d.row(r).setLogic("diff", diff);
            }
    }
    // A block of pairs: (first, partner) per slot, 0 = empty.
    int pairBlock(const QString& code, int n, const std::vector<std::pair<int, int>>& pairs) {
        // A partner of 0 still makes an entrant, as {8, 0} does for a pair with one partner
        // missing. The value returned is the block's start, which decide() takes as anf.
        std::vector<bracket::Entrant> e;
        for (auto [a, b] : pairs)
            e.push_back(a == 0 ? bracket::Entrant{}
                               : bracket::Entrant{a, b,
                                                  bracket::pairText(QStringLiteral("Name%1").arg(a),
                                                                    QStringLiteral("Name%1").arg(b))});
        return bracket::appendBlock(t.zeit(), code, n, e, false);
    }
};

// One row of Spieler_ttr. Four values such as {"D12", "NU1", "Herren", "Doppel"} fill the fields
// up to type0 and leave type at "double". The two rows of a pair carry the same player id, which
// is what joins them.
struct Person {
    QByteArray player;
    QString internalnr, ageGroup, type0;
    QString type = QStringLiteral("double");
};
// With no persons this still creates an empty table, which is enough to keep the export from
// reporting that the click-TT data is missing. Passing another structure builds the older layout
// without type0.
void writeSpielerTtr(const QString& folder, const std::vector<Person>& persons,
                     const dbf::Structure& s = store::def::spieler_ttr()) {
    dbf::TablePtr t = dbf::Table::create(QDir(folder).filePath("Spieler_ttr.dbf"), s);
    for (const Person& p : persons) {
        const dbf::Row r = t->row(t->appendBlank());
        r.setBytes("player", p.player);
        r.setStr("internalnr", p.internalnr);
        r.setStr("age_group", p.ageGroup);
        r.setStr("type", p.type);
        if (t->hasField(u"type0")) r.setStr("type0", p.type0);
        r.setStr("name", "Person " + p.internalnr);
    }
    t->close();
}

// The part of an exported row that identifies a match. The default comparison lets whole lists be
// compared at once, so a wrong order fails as well as a wrong row.
struct Got {
    QString gruppe;
    int runde, nr_a, nr_b, g_nr;
    bool operator==(const Got&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Got& g) {
    return o << g.gruppe.toStdString() << " r" << g.runde << " " << g.nr_a << "-" << g.nr_b << " w" << g.g_nr;
}
std::vector<Got> rowsOf(const dbf::Table& e) {
    std::vector<Got> g;
    for (int r = 1; r <= e.recordCount(); ++r) {
        const dbf::Row row = const_cast<dbf::Table&>(e).row(r);
        g.push_back({row.trimmed("gruppe"), int(row.integer("runde")), int(row.integer("nr_a")),
                     int(row.integer("nr_b")), int(row.integer("g_nr"))});
    }
    return g;
}

TEST(ExportRounds, LabelsAndNodesFollowTheFieldSize) {
    struct Case {
        int n;
        QStringList labels;
    };
    const Case cases[] = {
        {16, {"Runde 1", "1/4 Finale", "1/2 Finale", "Finale"}},
        {32, {"Runde 1", "Runde 2", "1/4 Finale", "1/2 Finale", "Finale"}},
        {64, {"Runde 1", "Runde 2", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
        {128, {"Runde 1", "Runde 2", "Runde 3", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
        {256, {"Runde 1", "Runde 2", "Runde 3", "Runde 4", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}},
        {512,
         {"Runde 1", "Runde 2", "Runde 3", "Runde 4", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale",
          "Finale"}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        // Runs one round past the nine of a 512 field, so a label given beyond the final would
        // lengthen the list and fail the comparison.
        for (int m = 1; m <= 10; ++m)
            if (!roundLabel(c.n, m).isEmpty()) labels << roundLabel(c.n, m);
        EXPECT_EQ(labels, c.labels) << c.n;
        for (int m = 1; m <= int(c.labels.size()); ++m) {
            // The nodes of round m start at 2^(m-1) and lie 2^m apart, n / 2^m of them. For n = 16
            // and m = 2 that is 2, 6, 10 and 14.
            const std::vector<int> k = roundNodes(c.n, m);
            ASSERT_EQ(int(k.size()), c.n >> m) << c.n << " round " << m;
            EXPECT_EQ(k.front(), 1 << (m - 1));
            for (size_t j = 1; j < k.size(); ++j) EXPECT_EQ(k[j] - k[j - 1], 2 << (m - 1));
        }
    }
    EXPECT_EQ(roundNodes(16, 4), std::vector<int>{8});
    EXPECT_TRUE(roundLabel(48, 1).isEmpty());
}

TEST(ExportRows, EveryDecidedMatchOfEverySizeInRoundAndNodeOrder) {
    for (int n : {16, 32, 64, 128, 256, 512}) {
        ExportRun x;
        x.t.participants(n).discipline("E_A", "Herren", n);
        const int anf = x.t.fullBlock("E_A", n, n);
        const int rounds = bracket::finalRound(n);
        for (int m = 1; m <= rounds; ++m) x.t.playRound(anf, n, m);
        const dbf::TablePtr e = x.run();
        std::vector<Got> want;
        for (int m = 1; m <= rounds; ++m)
            for (int k : roundNodes(n, m)) {
                // the upper side wins everywhere: a node's winner is the first slot under it, so
                // side A is the first slot of the node's span and side B the slot after the node
                const int a = k - (1 << (m - 1)) + 1;
                // With n = 16, m = 2 and k = 6 the sides are 5 and 7: 5 has beaten 6, 7 has beaten
                // 8, and 5 wins again. Participant numbers equal slot numbers because the block is
                // full.
                want.push_back({roundLabel(n, m), m, a, k + 1, a});
            }
        EXPECT_EQ(rowsOf(*e), want) << n;
    }
}

TEST(ExportRows, ByesOpenAndUndecidedMatchesGiveNoRowADecisionWithoutResultGivesOne) {
    ExportRun x;
    x.t.participants(8).discipline("E_A", "Herren", 16);
    // 1-2 decided, 3-4 decided without a result, 5-6 open, 7 against a bye
    const int anf = x.t.block("E_A", 16, {1, 2, 3, 4, 5, 6, 7, 0});
    // The third argument says whether the upper side wins, and the result is given from the
    // winner's view: at node 1 the lower side, 2, wins with 5,-8,9,7. Node 7 is decided too, but
    // against a bye, so no row may come of it.
    x.t.decide(anf, 1, false, "5,-8,9,7").decide(anf, 3, true, "").decide(anf, 7);
    x.t.decide(anf, 2, true, "3,-0,11,4");  // 2 beats 3
    // Needed for the check at the end that no message appears; without the table the pair passes
    // would complain.
    writeSpielerTtr(x.dir.path(), {});
    const dbf::TablePtr e = x.run();
    EXPECT_EQ(rowsOf(*e),
              (std::vector<Got>{{"Runde 1", 1, 1, 2, 2}, {"Runde 1", 1, 3, 4, 3}, {"1/4 Finale", 2, 2, 3, 2}}));
    const dbf::Row won = e->row(1), empty = e->row(2), second = e->row(3);
    // Results are exported from side A's view. Side A lost here, so every sign is turned.
    EXPECT_EQ(won.trimmed("ergebnis"), "-5,8,-9,-7");
    // The sets of both sides in one number, A's as the tens: one set to three gives 13.
    EXPECT_EQ(won.integer(u"SÄTZE"), 13);
    EXPECT_EQ(won.trimmed("name_a"), "Name1 Vorname1");
    EXPECT_EQ(won.trimmed("verein_b"), "Verein2");
    EXPECT_EQ(won.str("gewinner"), "  2-Name2 ");  // the node's text, cut to 10
    EXPECT_TRUE(empty.trimmed("ergebnis").isEmpty());
    EXPECT_EQ(empty.integer(u"SÄTZE"), 0);
    // A set entered as 11 was won 13:11, since a lead of two is needed, and is written without a
    // separator.
    EXPECT_EQ(second.trimmed("satz_3"), "1311");
    EXPECT_EQ(second.integer("spiel"), 3);
    EXPECT_EQ(x.messages(), QStringList{});
}

TEST(ExportRows, TheThirdPlaceRowStandsAfterTheFinalWhateverTheSetting) {
    for (bool played : {false, true}) {
        ExportRun x;
        x.t.settings().platz_3_spiel = played;
        x.t.participants(16).discipline("E_A", "Herren", 16);
        const int anf = x.t.fullBlock("E_A", 16, 16);
        for (int m = 1; m <= 4; ++m) x.t.playRound(anf, 16, m);
        // The four rounds give 8 + 4 + 2 + 1 = 15 rows. The second export below must give 16,
        // which also shows that a run replaces the earlier rows instead of adding to them.
        EXPECT_EQ(x.run()->recordCount(), 15) << "without a third-place winner there is no such row";
        x.decideThirdPlace(anf, 16, "4,5,6");
        const dbf::TablePtr e = x.run();
        ASSERT_EQ(e->recordCount(), 16);
        // the semifinal losers: 5 (lost node 4 to 1) and 13 (lost node 12 to 9)
        EXPECT_EQ(rowsOf(*e).back(), (Got{"Platz 3", 4, 5, 13, 5})) << played;
        // Index 14 is row 15, the final; the third-place match follows as row 16 and shares the
        // round number 4.
        EXPECT_EQ(rowsOf(*e)[14].gruppe, "Finale");
        EXPECT_EQ(e->row(16).integer(u"SÄTZE"), 30);
    }
}

TEST(ExportRows, DisciplinesInOrderSinglesBeforeDoublesWithMatchNumbersPerDiscipline) {
    ExportRun x;
    // The disciplines, and the blocks after them, are added in an order that differs from the
    // expected one, so following the order of creation would fail.
    x.t.participants(8)
        .discipline("E_B", "Damen", 16)
        .discipline("E_A", "Herren", 16)
        .discipline("D_A", "Dopp.Herren", 16, true);
    x.ageGroup("D_A", "Herren");
    const int dopp = x.pairBlock("D_A", 16, {{1, 2}, {3, 4}});
    const int damen = x.t.block("E_B", 16, {5, 6, 7, 8});
    const int herren = x.t.block("E_A", 16, {1, 2, 3, 4});
    // For Herren node 3 alone is decided, yet its match gets number 1: spiel counts the rows
    // exported in a discipline and is not derived from the node.
    x.t.decide(dopp, 1).decide(damen, 1).decide(damen, 3).decide(herren, 3);
    // a discipline whose size is no bracket's is left out
    x.t.discipline("E_C", "Jugend", 48);
    writeSpielerTtr(x.dir.path(), {});
    const dbf::TablePtr e = x.run();
    QStringList got;
    for (int r = 1; r <= e->recordCount(); ++r)
        got << e->row(r).trimmed("bemerkung") + "/" + e->row(r).trimmed("type0") + "/" +
                   e->row(r).str("spiel").trimmed();
    // The doubles row carries the age group Herren as its bemerkung, although the discipline is
    // called Dopp.Herren.
    EXPECT_EQ(got, (QStringList{"Herren/Einzel/1", "Damen/Einzel/1", "Damen/Einzel/2", "Herren/Doppel/1"}));
    const dbf::Row pair = e->row(4);
    EXPECT_EQ(pair.integer("pnr_a2"), 2);
    EXPECT_EQ(pair.integer("pnr_b2"), 4);
    EXPECT_EQ(pair.trimmed("name_a"), bracket::pairText("Name1", "Name2").left(20).trimmed());
    EXPECT_TRUE(pair.trimmed("verein_a").isEmpty());
}

TEST(ExportRows, AnEmptyTournamentLeavesAnEmptyExportAndSaysSo) {
    ExportRun x;
    x.t.participants(4);
    const dbf::TablePtr e = x.run();
    EXPECT_EQ(e->recordCount(), 0);
    EXPECT_EQ(e->fields().size(), store::def::gnd_ko_exp().size());
    ASSERT_FALSE(x.messages().isEmpty());
    EXPECT_EQ(x.messages().front(), "Keine Spiele vorhanden !");
    // without Spieler_ttr each pair pass says so
    EXPECT_EQ(x.messages().count(u8("Kein Click-TT Turnier !\n\noder die Click-tt Aktualisierung wurde vergessen !")),
              2);
}

TEST(ExportRows, AMissingParticipantIsNamedOnceAndItsRowsStay) {
    ExportRun x;
    x.t.participants(3).discipline("E_A", "Herren", 16);
    const int anf = x.t.block("E_A", 16, {1, 9, 2, 3});
    // 9 wins at node 1 and meets 2, the winner of node 3, at node 2. It therefore stands on side B
    // of row 1 and on side A of row 3.
    x.t.decide(anf, 1, false).decide(anf, 3).decide(anf, 2);  // 9 plays twice
    writeSpielerTtr(x.dir.path(), {});
    const dbf::TablePtr e = x.run();
    ASSERT_EQ(e->recordCount(), 3);
    EXPECT_EQ(x.messages(), QStringList{"  9  fehlt in Teilnehmer-File"});
    EXPECT_TRUE(e->row(1).trimmed("name_b").isEmpty());
    EXPECT_TRUE(e->row(3).trimmed("name_a").isEmpty());
    EXPECT_EQ(e->row(3).integer("nr_a"), 9);
}

TEST(ExportIds, SinglesIdsComeFromTheAgeGroupColumnsWithTheSeniorinnenNameReadInFull) {
    ExportRun x;
    // The discipline's name is cut to 17 characters, so the lookup must restore the full name or
    // the participants' age groups would not match. The ids sit in columns 2 and 5, which a search
    // of the first column alone would miss.
    x.t.participants(4).discipline("E_A", "Seniorinnen/Senio", 16).discipline("E_B", "Herren A", 16);
    x.clickTt(1, "NU1", 2, "Seniorinnen/Senioren", "S-1");
    x.clickTt(2, "NU2", 5, "Seniorinnen/Senioren", "S-2");
    x.clickTt(3, "NU3", 1, "Herren", "H-3");  // "Herren" is not "Herren A"
    x.clickTt(4, "NU4", 1, "Herren A", "H-4");
    x.t.decide(x.t.block("E_A", 16, {1, 2}), 1);
    x.t.decide(x.t.block("E_B", 16, {3, 4}), 1);
    writeSpielerTtr(x.dir.path(), {});
    const dbf::TablePtr e = x.run();
    ASSERT_EQ(e->recordCount(), 2);
    const dbf::Row sen = e->row(1), her = e->row(2);
    EXPECT_EQ(sen.trimmed("player_a"), "S-1");
    EXPECT_EQ(sen.trimmed("player_b"), "S-2");
    EXPECT_EQ(sen.trimmed("ak_group_a"), "Seniorinnen/Senioren");
    EXPECT_EQ(sen.trimmed("internr_b"), "NU2");
    // ok is 3 when both sides have their id. The Herren A match has one for side B alone and gets
    // 0, not a partial value.
    EXPECT_EQ(sen.integer("ok"), 3);
    EXPECT_TRUE(her.trimmed("player_a").isEmpty());
    EXPECT_TRUE(her.trimmed("ak_group_a").isEmpty());
    EXPECT_EQ(her.trimmed("internr_a"), "NU3");
    EXPECT_EQ(her.trimmed("ak_group_b"), "Herren A");
    EXPECT_EQ(her.integer("ok"), 0);
}

TEST(ExportIds, PairIdsNeedBothPartnersUnderOneIdElsePartnerMissing) {
    ExportRun x;
    x.t.participants(8).discipline("D_A", "Dopp.Herren", 16, true).discipline("D_B", "Mix.Herren", 16, true);
    x.ageGroup("D_A", "Herren");
    // diff false makes D_B a mixed, so its pairs are looked up among the rows of type0 Mixed.
    x.ageGroup("D_B", "Herren", false);
    for (int i = 1; i <= 8; ++i) x.clickTt(i, QStringLiteral("NU%1").arg(i));
    // 4 has an id too, D99, but shares none with 3. Pair 3/4 must therefore be marked although
    // each of them is registered.
    writeSpielerTtr(x.dir.path(), {{"D12", "NU1", "Herren", "Doppel"},
                                   {"D12", "NU2", "Herren", "Doppel"},
                                   // 3 is registered with 5, not with his bracket partner 4
                                   {"D35", "NU3", "Herren", "Doppel"},
                                   {"D35", "NU5", "Herren", "Doppel"},
                                   {"X67", "NU6", "Herren", "Mixed"},
                                   {"X67", "NU7", "Herren", "Mixed"},
                                   {"D99", "NU4", "Herren", "Doppel"}});
    // pairs 1/2 against 3/4, and 6/7 against 8/0 (no partner) in the mixed
    x.t.decide(x.pairBlock("D_A", 16, {{1, 2}, {3, 4}}), 1);
    x.t.decide(x.pairBlock("D_B", 16, {{6, 7}, {8, 0}}), 1);
    const dbf::TablePtr e = x.run();
    ASSERT_EQ(e->recordCount(), 2);
    const dbf::Row d = e->row(1), m = e->row(2);
    EXPECT_EQ(d.trimmed("player_a"), "D12");
    EXPECT_EQ(d.trimmed("ak_group_a"), "Herren");
    EXPECT_EQ(d.trimmed("player_b"), "Partn.fehl");  // the mark cut to the field
    EXPECT_TRUE(d.trimmed("ak_group_b").isEmpty());
    EXPECT_EQ(d.trimmed("internr_b2"), "NU4");
    EXPECT_EQ(d.integer("ok"), 0);
    EXPECT_EQ(m.trimmed("type0"), "Mixed");
    EXPECT_EQ(m.trimmed("player_a"), "X67");
    // With no partner number the id stays blank; the mark is for two known partners who do not
    // belong together.
    EXPECT_TRUE(m.trimmed("player_b").isEmpty());
    EXPECT_EQ(m.integer("ok"), 0);
}

TEST(ExportIds, ADoublesDisciplineWithoutAgeGroupTakesEveryPersonOfItsType) {
    ExportRun x;
    x.t.participants(4).discipline("D_A", "Dopp.frei", 16, true);
    // With a blank age group, persons from Herren and from Jugend 18 must both be found; type0
    // still limits the search.
    x.ageGroup("D_A", "");
    for (int i = 1; i <= 4; ++i) x.clickTt(i, QStringLiteral("NU%1").arg(i));
    writeSpielerTtr(x.dir.path(), {{"D12", "NU1", "Herren", "Doppel"},
                                   {"D12", "NU2", "Herren", "Doppel"},
                                   {"D34", "NU3", "Jugend 18", "Doppel"},
                                   {"D34", "NU4", "Jugend 18", "Doppel"}});
    x.t.decide(x.pairBlock("D_A", 16, {{1, 2}, {3, 4}}), 1);
    const dbf::TablePtr e = x.run();
    ASSERT_EQ(e->recordCount(), 1);
    EXPECT_TRUE(e->row(1).trimmed("bemerkung").isEmpty());
    EXPECT_EQ(e->row(1).trimmed("player_a"), "D12");
    EXPECT_EQ(e->row(1).trimmed("player_b"), "D34");
    EXPECT_EQ(e->row(1).integer("ok"), 3);
}

TEST(ExportIds, AnOldSpielerTtrGetsType0ByTheEntrysKindAndItsCompetition) {
    ExportRun x;
    x.t.participants(4).discipline("D_A", "Dopp.Jugend", 16, true);
    x.ageGroup("D_A", "Jugend");
    for (int i = 1; i <= 4; ++i) x.clickTt(i, QStringLiteral("NU%1").arg(i));
    // the competitions of the download: Herren has a doubles and a mixed, Jugend a doubles only
    dbf::Table& tour = x.t.tables().use("Tournament").table();
    // These rows settle what a "double" entry is. Jugend has just a doubles, so its entries become
    // Doppel; in Herren the entry could be either kind, so its type0 stays blank.
    for (auto [type, ag] :
         {std::pair{"Einzel", "Herren"}, {"Doppel", "Herren"}, {"Mixed", "Herren"}, {"Doppel", "Jugend"}}) {
        const dbf::Row r = tour.row(tour.appendBlank());
        r.setStr("type", type);
        r.setStr("age_group", ag);
    }
    dbf::Structure old = store::def::spieler_ttr();
    // Index 22 is type0, so ttr_2 moves up into its place. The export has to insert the field
    // there, not append it, for the checks on fields 22 and 23 to hold.
    old.erase(old.begin() + 22);  // no type0
    writeSpielerTtr(x.dir.path(),
                    {{"E1", "NU9", "Herren", {}, "single"},
                     {"X1", "NU8", "Herren", {}, "double"},
                     {"J12", "NU1", "Jugend", {}, "double"},
                     {"J12", "NU2", "Jugend", {}, "double"},
                     {"J34", "NU3", "Jugend", {}, "double"},
                     {"J34", "NU4", "Jugend", {}, "double"}},
                    old);
    x.t.decide(x.pairBlock("D_A", 16, {{1, 2}, {3, 4}}), 1);
    const dbf::TablePtr e = x.run();
    EXPECT_EQ(e->row(1).integer("ok"), 3);
    const dbf::TablePtr sp = x.table("Spieler_ttr");
    ASSERT_EQ(sp->fieldCount(), int(old.size()) + 1);
    EXPECT_EQ(sp->field(22).name.toLower(), "type0");
    EXPECT_EQ(sp->field(23).name.toLower(), "ttr_2");
    QStringList types;
    for (int r = 1; r <= sp->recordCount(); ++r) types << sp->row(r).trimmed("type0");
    EXPECT_EQ(types, (QStringList{"Einzel", "", "Doppel", "Doppel", "Doppel", "Doppel"}));
    // The last row still holds its own person, so inserting the field kept the records in order.
    EXPECT_EQ(sp->row(6).trimmed("internalnr"), "NU4");
}

}  // namespace

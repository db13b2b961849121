#include "doubles_fixture.h"

#include "platform/desk.h"

using testing_support::DoublesDesk;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

// A men's doubles "Herren-Doppel" (D_A) and a mixed "Mixed" (D_C); participants 1..6 men,
// 7..8 women; field 1 holds the men's doubles.
struct MensDoubles {
    DoublesDesk s;
    explicit MensDoubles(const std::function<void(DoublesDesk&)>& before = {}) {
        s.participants(8);
        s.person(7, "", "1990");
        s.person(8, "", "1990");
        s.discipline("D_A", "Herren-Doppel", true, true);
        s.discipline("D_C", "Mixed", false, false);
        if (before) before(s);
        s.state.combo_dop[0] = "Herren-Doppel         |D_A";
        s.state.combo_dop[1] = "Mixed                 |D_C";
        s.enter();
    }
};

TEST(DoublesPairs, TwoDoubleClicksFormAPair) {
    MensDoubles md;
    DoublesDesk& s = md.s;
    ASSERT_EQ(s.shown(), std::vector<int>({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(s.m().mldgAnz, 0);

    s.dblclick(3, 1);  // the "Name" cell
    EXPECT_NE(s.state.dop_mldg_recno, 0) << "a pair waits";
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 4, 5, 6}));
    EXPECT_EQ(s.pairsShown(), (Pairs{{3, 0}})) << "a new last row, its first line filled";
    EXPECT_EQ(s.m().mldgAnz, 1);
    EXPECT_EQ(s.gemeldet(3), 1);
    EXPECT_TRUE(*s.state.s_speichern);
    const dbf::Row pair = s.work().row();
    EXPECT_EQ(pair.str("disz"), "D_A");
    EXPECT_EQ(pair.trimmed("bemerkung"), "Herren-Doppel");
    EXPECT_TRUE(pair.logic(u"_MÄ_L"));
    EXPECT_TRUE(pair.logic("_diff"));
    EXPECT_EQ(pair.trimmed("_name1"), "Name3");
    EXPECT_EQ(pair.trimmed("_vorname1"), "Vorname3");
    EXPECT_EQ(pair.trimmed("_verein1"), "Verein3");
    EXPECT_EQ(pair.str("_geb_jahr1"), "1990");
    EXPECT_EQ(pair.str(u"_MÄNL1"), "J");
    EXPECT_EQ(pair.str("_ttr1"), "1003");

    s.dblclick(5, 2);  // the "Vorname" cell completes it
    EXPECT_EQ(s.state.dop_mldg_recno, 0);
    EXPECT_EQ(s.pairsShown(), (Pairs{{3, 5}}));
    EXPECT_EQ(s.m().mldgAnz, 1) << "unchanged by the partner";
    EXPECT_EQ(s.work().row().str("_ttrg"), "2008");
    EXPECT_EQ(s.work().row().trimmed("_name2"), "Name5");
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 4, 6}));
    EXPECT_EQ(s.gemeldet(5), 1);

    // other cells form nothing
    for (int column : {0, 3, 4, 5, 6, 7, 8}) s.dblclick(1, column);
    EXPECT_EQ(s.pairsShown().size(), 1u);
    EXPECT_EQ(s.state.dop_mldg_recno, 0);
}

TEST(DoublesPairs, ADoubleClickWithoutACurrentDisciplineIsIgnored) {
    DoublesDesk s;
    s.participants(4);
    s.discipline("D_A", "Herren-Doppel", true, true);
    s.enter();
    s.d.in_grid1_dblclick(1, 1);
    EXPECT_EQ(s.state.dop_mldg_recno, 0);
    EXPECT_EQ(s.work().table().recordCount(), 0);
    EXPECT_FALSE(s.state.s_speichern.value_or(false));
}

TEST(DoublesPairs, TheRatingSumCountsABlankRatingAsNought) {
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
    };
    for (const Case& c :
         {Case{"1500", "", "1500"}, Case{"", "", "   0"}, Case{" 950", "1200", "2150"}, Case{"", "  80", "  80"}})
        EXPECT_EQ(doubles::ratingSum(c.a, c.b), c.sum) << c.a << "+" << c.b;
    MensDoubles md([](DoublesDesk& s) {
        s.person(1, "J", "1990", "1500");
        s.person(2, "J", "1990", "");
    });
    md.s.dblclick(1);
    md.s.dblclick(2);
    EXPECT_EQ(md.s.work().row().str("_ttrg"), "1500");
}

TEST(DoublesPairs, InAMixedDisciplineTwoMenCanBeAPair) {
    MensDoubles md;
    DoublesDesk& s = md.s;
    s.d.shapeCbo_click(2);
    ASSERT_EQ(*s.state.s_disz, "D_C");
    EXPECT_EQ(s.shown().size(), 8u);
    s.dblclick(1);
    s.dblclick(2);
    EXPECT_EQ(s.pairsShown(), (Pairs{{1, 2}}));
}

TEST(DoublesPairs, DraggingTheHalfFilledRowBackFreesItsPlayer) {
    MensDoubles md;
    DoublesDesk& s = md.s;
    s.dblclick(4);
    ASSERT_EQ(s.m().mldgAnz, 1);
    s.dragBack(4);
    EXPECT_EQ(s.state.dop_mldg_recno, 0);
    EXPECT_EQ(s.m().mldgAnz, 0);
    EXPECT_TRUE(s.pairsShown().empty());
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.gemeldet(4), 0);
    EXPECT_EQ(s.current(), 4) << "the list stands on the freed player";
    // the next double click starts a new pair
    s.dblclick(6);
    EXPECT_EQ(s.pairsShown(), (Pairs{{6, 0}}));
}

TEST(DoublesPairs, DissolvingAPairFreesBothPlayers) {
    MensDoubles md([](DoublesDesk& s) {
        s.storedPair("D_A", 1, 2);
        s.storedPair("D_A", 3, 4);
    });
    DoublesDesk& s = md.s;
    ASSERT_EQ(s.pairsShown(), (Pairs{{3, 4}, {1, 2}})) << "by rating sum, highest first";
    ASSERT_EQ(s.shown(), std::vector<int>({5, 6}));
    s.dragBack(3);
    EXPECT_EQ(s.pairsShown(), (Pairs{{1, 2}}));
    EXPECT_EQ(s.shown(), std::vector<int>({3, 4, 5, 6}));
    EXPECT_EQ(s.m().mldgAnz, 1);
    EXPECT_TRUE(*s.state.s_speichern);
    // without a current pair a drop does nothing
    s.work().goEof();
    s.d.in_grid1_dragdrop();
    EXPECT_EQ(s.pairsShown().size(), 1u);
}

TEST(DoublesPairs, LockingLooksPlayersUpAmongTheListedOnly) {
    MensDoubles md([](DoublesDesk& s) {
        // in the work copy's order (rating sum, highest first) 3/1 comes before 1/2: participant
        // 1 is locked for 3/1 and reported for 1/2
        s.storedPair("D_A", 1, 2);
        s.storedPair("D_A", 3, 1);
        s.storedPair("D_A", 0, 4);  // no first player: passed over whole
        // a pair whose numbers have changed since: found by name, club and birth year
        s.storedPair("D_A", 5, 6);
        dbf::Table& st = s.tables().use("Doppel_Mldg").table();
        st.row(4).setNum("lfdnr1", 7);   // 7 is a woman now: not listed in the men's doubles
        st.row(4).setNum("lfdnr2", 40);  // nobody
        // its partner has a federation number that nobody has
        st.row(4).setStr("internenr2", "NU9999");
    });
    DoublesDesk& s = md.s;
    const QStringList msgs = s.messages();
    ASSERT_EQ(msgs.size(), 2) << msgs.join("|").toStdString();
    // the first pair in order is the changed one (its sum is the highest)
    EXPECT_TRUE(msgs[0].startsWith("Name6,Vorname6  ->  SpielerNr:  40 nicht gefunden !\n"));
    EXPECT_EQ(msgs[1],
              "Name1,Vorname1  ->  SpielerNr:   1 nicht gefunden !\n"
              "vermutlich falsche Zuordnung männlich/weiblich\n\n"
              "oder Disziplin vergessen worden als Mixed zu kenneichnen. (Einstellungen)");
    EXPECT_EQ(s.desk().messages()[0].title, "INFO:");
    // 1, 2, 3 locked; 4 passed over; 5 found by his data under number 7, his number corrected
    EXPECT_EQ(s.shown(), std::vector<int>({4, 6}));
    bool corrected = false;
    for (int r = 1; r <= s.work().table().recordCount(); ++r)
        if (s.work().table().row(r).trimmed("_name1") == "Name5")
            corrected = s.work().table().row(r).integer("lfdnr1") == 5;
    EXPECT_TRUE(corrected);
    EXPECT_FALSE(s.state.s_speichern.value_or(false)) << "the corrections are no change of the operator's";
    EXPECT_EQ(s.m().mldgAnz, 4);
}

TEST(DoublesPairs, AFederationNumberFindsThePlayerAndTheYearFilterIsNamed) {
    MensDoubles md([](DoublesDesk& s) {
        s.person(2, "J", "1950");
        s.teiln(2).setStr("internalnr", "NU1002");
        s.teiln(3).setStr("internalnr", "NU1003");
        s.storedPair("D_A", 2, 3);
        dbf::Table& st = s.tables().use("Doppel_Mldg").table();
        st.row(1).setNum("lfdnr1", 30);  // the old number; the federation number decides
        st.row(1).setStr("_name1", "Anders");
        // the partner's federation number points to a woman's record now
        st.row(1).setStr("internenr2", "NU1007");
        s.teiln(7).setStr("internalnr", "NU1007");
        st.row(1).setNum("lfdnr2", 70);
        // with the discipline's youth filter on, the message names it
        dbf::Table& d = s.tables().use("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == "D_A") {
                d.row(r).setLogic("filter_akt", true);
                d.row(r).setStr("jahrfilter", "1960");
            }
    });
    DoublesDesk& s = md.s;
    EXPECT_EQ(s.work().row().integer("lfdnr1"), 2);
    const QStringList msgs = s.messages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].startsWith("Name3,Vorname3  ->  SpielerNr:  70 nicht gefunden !\n"));
    EXPECT_TRUE(msgs[0].endsWith("(Einstellungen)\n\noder eingestelltes Jahrgangs-Filter falsch."));
}

// A father and his son of the same name, first name and club: the pair of the father, whose
// number has changed since, finds him by his birth year and never takes the son for him.
TEST(DoublesPairs, ANamesakeOfAnotherBirthYearIsNotThePairsPlayer) {
    const struct {
        const char* what;
        bool fatherListed;
        std::vector<int> shown;
        long long number;  // the pair's first number afterwards
        int messages;
    } cases[] = {
        {"the father is listed: he is found, the son stays free", true, {2, 3, 4, 5}, 6, 0},
        {"the father is gone: nobody is found, the son stays free", false, {2, 3, 4, 5, 6}, 40, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MensDoubles md([&c](DoublesDesk& s) {
            for (int nr : {5, 6}) {
                s.teiln(nr).setStr("name", "Kraus");
                s.teiln(nr).setStr("vorname", "Peter");
                s.teiln(nr).setStr("verein", "TTC Nord");
            }
            s.person(5, "J", "1995");  // the son, first in record order
            s.person(6, "J", "1965");
            s.storedPair("D_A", 6, 1);
            s.tables().use("Doppel_Mldg").table().row(1).setNum("lfdnr1", 40);  // his number before
            if (!c.fatherListed) s.teiln(6).setStr("name", "Anders");
        });
        DoublesDesk& s = md.s;
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(s.work().table().row(1).integer("lfdnr1"), c.number);
        const QStringList msgs = s.messages();
        ASSERT_EQ(msgs.size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(msgs[0].startsWith("Kraus,Peter  ->  SpielerNr:  40 nicht gefunden !\n"));
        }
    }
}

}  // namespace

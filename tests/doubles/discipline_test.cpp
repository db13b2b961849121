/*
 * Drives the doubles page through the fixture and checks which discipline becomes current, whom
 * the participant list then offers and how registrations are counted. Each test first writes
 * participants, disciplines and stored pairs, then calls enter(), which makes the pairs' work copy
 * and the participant list from those tables and opens the page. Remembered field values go into
 * the run's state before that call, because the page takes them up on opening. Later choices go
 * through the combo fields or through the faces beside them, and the two behave differently once a
 * discipline is current.
 */
#include "doubles_fixture.h"

#include "platform/desk.h"

using testing_support::DoublesDesk;

namespace {

// Three doubles disciplines: men's "Herren-Doppel" (D_A), women's "Damen-Doppel" (D_B) and
// "Mixed" (D_C); ten participants, 1..6 men, 7..10 women.
void threeDisciplines(DoublesDesk& s) {
    s.participants(10);
    // participants() makes everyone male and born 1990, so the women have to be changed
    // afterwards; a blank sex stands for female.
    for (int nr = 7; nr <= 10; ++nr) s.person(nr, QString(), QStringLiteral("1990"));
    s.discipline("D_A", "Herren-Doppel", true, true);
    s.discipline("D_B", "Damen-Doppel", true, false);
    s.discipline("D_C", "Mixed", false, false);
}

TEST(DoublesFields, FirstOpeningShowsTheHintAndOnlyFieldOneOpensAtOnce) {
    DoublesDesk s;
    threeDisciplines(s);
    s.enter();
    EXPECT_EQ(s.toPage, 1);
    EXPECT_EQ(s.m().aDop,
              QStringList({"Herren-Doppel         |D_A", "Damen-Doppel          |D_B", "Mixed                 |D_C"}));
    // The name is padded to 22 characters, then come the bar and the three characters of the code:
    // 22 + 1 + 3 = 26.
    EXPECT_EQ(s.m().aDop[0].size(), 26);
    EXPECT_TRUE(s.m().contInfo3) << "all nine remembered values are blank";
    EXPECT_FALSE(s.d.disciplineCurrent());
    EXPECT_FALSE(s.m().inGrid1Bound);
    EXPECT_TRUE(s.shown().empty());
    EXPECT_TRUE(s.d.pairRows().empty());

    s.d.comboPressed();
    EXPECT_FALSE(s.m().contInfo3);
    EXPECT_TRUE(s.desk().messages().empty()) << "disciplines are named";

    // field 5 only remembers its choice
    s.choose(5, 1);
    EXPECT_EQ(s.state.combo_dop[4], "Damen-Doppel          |D_B");
    EXPECT_EQ(s.m().combo[4], "Damen-Doppel          |D_B");
    EXPECT_FALSE(s.d.disciplineCurrent());
    // field 1 makes its discipline current at once
    s.choose(1, 0);
    ASSERT_TRUE(s.d.disciplineCurrent());
    EXPECT_EQ(*s.state.s_disz, "D_A");
    EXPECT_EQ(s.m().lblDisziplin, "Herren-Doppel    ");
    EXPECT_EQ(s.m().comboColour[0], doubles::kChosenField);
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 3, 4, 5, 6})) << "the men";
    // another choice in field 1 only remembers while a discipline is current
    s.choose(1, 2);
    EXPECT_EQ(*s.state.s_disz, "D_A");

    // the face of field 5 makes its discipline current
    s.d.shapeCbo_click(5);
    EXPECT_EQ(*s.state.s_disz, "D_B");
    EXPECT_EQ(s.shown(), std::vector<int>({7, 8, 9, 10}));
    // Going through all nine fields shows that field 1 lost its colour when field 5 took over, so
    // one field at a time is marked as chosen.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(s.m().comboColour[size_t(k)], k == 4 ? doubles::kChosenField : doubles::kWhite);
    // a face whose field shows nothing does nothing
    s.d.shapeCbo_click(7);
    EXPECT_EQ(*s.state.s_disz, "D_B");

    // opening again later in the run: field 1's remembered discipline (now Mixed) at once
    s.d.sBeenden_click();
    s.enter();
    EXPECT_FALSE(s.m().contInfo3);
    ASSERT_TRUE(s.d.disciplineCurrent());
    EXPECT_EQ(*s.state.s_disz, "D_C");
    EXPECT_EQ(s.shown().size(), 10u) << "both sexes";
    EXPECT_EQ(s.m().combo[4], "Damen-Doppel          |D_B");
}

TEST(DoublesFields, WithoutNamedDoublesDisciplinesNothingCanBeChosen) {
    DoublesDesk s;
    s.participants(4);
    s.t.discipline("E_A", "Herren", 0);
    // The code D_A is not a named doubles discipline in this tournament, so the remembered entry
    // must not be shown.
    s.state.combo_dop[0] = "Herren-Doppel         |D_A";  // from a tournament of earlier today
    s.enter();
    EXPECT_TRUE(s.m().aDop.isEmpty());
    EXPECT_EQ(s.m().combo[0], "") << "the fields are left empty";
    EXPECT_FALSE(s.d.disciplineCurrent());
    s.d.comboPressed();
    ASSERT_EQ(s.desk().messages().size(), 1u);
    const testing_support::Shown box = s.desk().messages()[0];
    EXPECT_EQ(box.text, "Es wurden noch keine Doppel-Diszipline im Menü: 'Einstellungen' festgelegt !");
    EXPECT_EQ(box.title, "INFO:");
    EXPECT_EQ(box.icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.timeoutMs, 3000);
    // Field 1 was emptied on opening, so its face has no discipline to make current.
    s.d.shapeCbo_click(1);
    EXPECT_FALSE(s.d.disciplineCurrent());
}

TEST(DoublesFields, ARememberedValueNoLongerListedShowsNothingAndOpensNothing) {
    DoublesDesk s;
    threeDisciplines(s);
    // The code still exists, but the whole entry including the name is compared with the list, so
    // the old name finds no match.
    s.state.combo_dop[0] = "Alte Doppel           |D_A";  // the discipline was renamed since
    s.state.combo_dop[1] = "Damen-Doppel          |D_B";
    s.enter();
    EXPECT_EQ(s.m().combo[0], "");
    EXPECT_EQ(s.m().combo[1], "Damen-Doppel          |D_B");
    EXPECT_FALSE(s.d.disciplineCurrent());
    EXPECT_FALSE(s.m().contInfo3) << "a field holds a remembered value";
}

TEST(DoublesDiscipline, TheDisciplinesOwnBirthYearFilter) {
    // the year stored 21 years before the clock's year is youth, 22 years before seniors; men
    // 1..5 born Y-1, Y, Y+1, blank and Y+2, women 6 and 7 born Y and Y-1
    struct Case {
        const char* what;
        int yearsBack;
        bool mixed;
        std::vector<int> listed;
        int option;
    };
    const Case cases[] = {
        {"T-21 youth: born then or later", 21, false, {2, 3, 5}, 1},
        {"T-22 seniors: born then or earlier, a blank year too", 22, false, {1, 2, 4}, 2},
        {"mixed youth: both sexes", 21, true, {2, 3, 5, 6}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoublesDesk s;
        s.participants(7);
        // With the clock in 2026 and 21 years back, y is 2005: the men are born 2004, 2005, 2006,
        // blank and 2007, and youth lists 2, 3 and 5. With 22 years back, y is 2004 and seniors
        // are those born 2004 or earlier plus the blank one, which gives 1, 2 and 4.
        const int y = s.thisYear() - c.yearsBack;
        auto year = [y](int d) { return QString::number(y + d); };
        s.person(1, "J", year(-1));
        s.person(2, "J", year(0));
        s.person(3, "J", year(1));
        s.person(4, "J", "");
        s.person(5, "J", year(2));
        s.person(6, "", year(0));
        s.person(7, "", year(-1));
        s.discipline("D_A", "Doppel", !c.mixed, true, true, year(0));
        // Field 1 remembers the discipline, so enter() makes it current and applies its filter
        // without a further choice.
        s.state.combo_dop[0] = "Doppel                |D_A";
        s.enter();
        EXPECT_EQ(s.shown(), c.listed);
        EXPECT_TRUE(s.m().contJFilter);
        EXPECT_EQ(s.m().optionsgroup1, c.option);
        EXPECT_EQ(s.m().txtJahr, y);
        EXPECT_TRUE(s.m().checkJFilter);
        EXPECT_EQ(s.m().checkJFilterCaption, "AUS");
        EXPECT_EQ(s.m().checkJFilterColour, doubles::kFilterOnColour);
        EXPECT_EQ(s.m().gridBackground, doubles::kYearFilterBackground);
        // The condition is kept as text, the comparison followed by the stored year, for example
        // ">=2005".
        EXPECT_EQ(s.state.dopp_filter_autom, (c.option == 1 ? ">=" : "<=") + year(0));
    }
}

TEST(DoublesDiscipline, WithoutItsFilterTheYearPanelIsOffAndTheGridWhite) {
    DoublesDesk s;
    s.participants(3);
    s.discipline("D_A", "Doppel", true, true, true, "2005");
    s.discipline("D_B", "Doppel B", true, true);
    s.state.combo_dop[0] = "Doppel                |D_A";
    s.state.combo_dop[1] = "Doppel B              |D_B";
    s.enter();
    ASSERT_TRUE(s.m().contJFilter);
    s.d.shapeCbo_click(2);
    EXPECT_FALSE(s.m().contJFilter);
    EXPECT_FALSE(s.m().checkJFilter);
    EXPECT_EQ(s.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(s.m().gridBackground, doubles::kWhite);
    EXPECT_EQ(s.state.dopp_filter_autom, "");
    // A condition of ">=2005" left over from D_A would hide all three participants, who are born
    // 1990.
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 3})) << "no year condition carries over";
}

// Participant 1 stands in ten pairs, one in each of ten disciplines; 2..11 are his partners,
// participant 12 in one pair of D_B.
struct TenDisciplines {
    DoublesDesk s;
    TenDisciplines() {
        s.participants(14);
        const char* codes[] = {"D_A", "D_B", "D_C", "D_D", "D_E", "D_F", "D_G", "D_H", "D_I", "D_J"};
        // Participant 1 plays with 2 in D_A, with 3 in D_B and so on up to 11 in D_J. Together
        // with the pair 12/13 below, participant 14 is the one left without any registration.
        for (int i = 0; i < 10; ++i) {
            s.discipline(codes[i], QStringLiteral("Doppel %1").arg(i + 1), false, false);
            s.storedPair(codes[i], 1, 2 + i);
        }
        s.storedPair("D_B", 12, 13);
        s.discipline("D_K", "Doppel 11", false, false);
        // The page opens on D_K, which has no pairs, so every stored registration belongs to
        // another discipline and nobody is locked at first.
        s.state.combo_dop[0] = "Doppel 11             |D_K";
        s.state.combo_dop[1] = "Doppel 1              |D_A";
        s.enter();
    }
};

TEST(DoublesDiscipline, RegistrationsAreCountedOverAllDisciplinesAtMostNine) {
    TenDisciplines ten;
    DoublesDesk& s = ten.s;
    EXPECT_EQ(s.gemeldet(1), 9) << "ten registrations show 9";
    EXPECT_EQ(s.gemeldet(2), 1);
    EXPECT_EQ(s.gemeldet(12), 1);
    EXPECT_EQ(s.gemeldet(14), 0);
    EXPECT_EQ(s.m().mldgAnz, 0) << "no pair in Doppel 11";
    // at 1 everyone in a pair of another discipline is magenta, at 9 only participant 1
    s.d.sp_max_mldg_changed(1);
    // Participant 14 is missing because his count of 0 lies below the limit of 1.
    EXPECT_EQ(s.marked(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    s.d.sp_max_mldg_changed(9);
    EXPECT_EQ(s.marked(), std::vector<int>({1}));
    s.d.sp_max_mldg_changed(12);
    EXPECT_EQ(s.m().spMaxMldg, 9) << "the spinner stays within 1..9";

    // in Doppel 1 the pair 1/2 is registered: both locked, the count read from the work copy
    s.d.shapeCbo_click(2);
    EXPECT_EQ(s.m().mldgAnz, 1);
    EXPECT_EQ(s.state.setz_anz0, 1);
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(s.listed(1).logic("sperre"));
    const std::vector<int> listed = s.shown();
    // listed() reads the row of a locked participant directly from the table, while the list on
    // the page leaves him out.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 1), 0);
    // dissolving one of the ten shows 8 until a discipline is chosen again
    s.dragBack(1);
    EXPECT_EQ(s.gemeldet(1), 8);
    EXPECT_EQ(s.gemeldet(2), 0);
    EXPECT_EQ(s.m().mldgAnz, 0);
    s.d.shapeCbo_click(2);
    // Dragging the pair back lowered the displayed number from the capped 9 to 8. Choosing a
    // discipline counts the registrations anew, and ten less one are nine.
    EXPECT_EQ(s.gemeldet(1), 9) << "nine registrations are left";
}

TEST(DoublesDiscipline, RecordsWithoutAPartnerGoInEveryDiscipline) {
    DoublesDesk s;
    s.participants(8);
    s.discipline("D_A", "Doppel A", false, false);
    s.discipline("D_B", "Doppel B", false, false);
    s.storedPair("D_A", 1, 2);
    s.storedPair("D_A", 3, 0);
    s.storedPair("D_B", 4, 0);
    s.storedPair("D_B", 5, 6);
    s.state.combo_dop[0] = "Doppel A              |D_A";
    s.enter();
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}}));
    // Deleting only marks a record, so the work copy still has four of them; the loop below counts
    // those without the mark.
    EXPECT_EQ(s.work().table().recordCount(), 4);
    int left = 0;
    for (int r = 1; r <= 4; ++r) left += s.work().table().isDeleted(r) ? 0 : 1;
    EXPECT_EQ(left, 2) << "the one-player records of both disciplines are deleted";
    EXPECT_EQ(s.gemeldet(3), 0);
    EXPECT_EQ(s.gemeldet(4), 0);
    EXPECT_EQ(s.gemeldet(5), 1);
}

TEST(DoublesDiscipline, TheParticipantGridsStepFollowsItsHeight) {
    DoublesDesk s;
    s.participants(2);
    s.d.in_grid1_resize(27);
    EXPECT_EQ(s.state.mskip_setz, 27);
    // Both captions carry the step with its sign, so they have to change together with mskip_setz.
    EXPECT_EQ(s.m().vsCmdMinus, "-27");
    EXPECT_EQ(s.m().vsCmdPlus, "+27");
}

TEST(DoublesDiscipline, WithdrawnParticipantsAreNeverListed) {
    DoublesDesk s;
    s.participants(5);
    s.discipline("D_A", "Doppel", false, false);
    // withdrawn in the participants form (its deletion mark), which shows deleted records
    dbf::setHideDeleted(false);
    dbf::Table& teiln = s.tables().use("ko_teiln").table();
    // setDeleted takes the record number, not the participant's number, so the record has to be
    // looked up first.
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (teiln.row(r).integer("lfd_nr") == 3) teiln.setDeleted(r, true);
    s.enter();
    EXPECT_EQ(s.recnoOf(3), 0) << "not even in the page's list";
    s.choose(1, 0);
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 4, 5}));
    // Making the same discipline current again through its face must not bring the withdrawn
    // participant back.
    s.d.shapeCbo_click(1);
    EXPECT_EQ(s.shown(), std::vector<int>({1, 2, 4, 5}));
}

}  // namespace

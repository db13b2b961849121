/*
 * Checks how the doubles page writes its pairs to the stored list and what happens to them when
 * the page is left. Double clicks and drags change a work copy, and the flag s_speichern says that
 * it differs from Doppel_Mldg.dbf. sStore_click writes the copy and clears the flag;
 * sBeenden_click asks first if the flag is set and leaves once the changes are saved or given up.
 * The failure tests hold the file from outside and expect file, pairs and flag to stay as they
 * were.
 */
#include "doubles_fixture.h"

#include "platform/desk.h"
#include "seeding/work_copy.h"
#include "support/held_table.h"

using testing_support::DoublesDesk;
using Stored = std::vector<std::tuple<QString, int, int>>;

namespace {

// Two mixed doubles, D_A with the stored pair 1/2 and D_B with 3/4; field 1 holds D_A.
struct TwoDisciplines {
    DoublesDesk s;
    TwoDisciplines() {
        s.participants(8);
        s.discipline("D_A", "Mixed A", false, false);
        s.discipline("D_B", "Mixed B", false, false);
        // The pairs are stored before enter(), because the page builds its work copy from the
        // stored list.
        s.storedPair("D_A", 1, 2);
        s.storedPair("D_B", 3, 4);
        // The caption is padded with blanks, and the discipline's code follows the bar. The array
        // counts from 0 but shapeCbo_click from 1, so entry 1 is reached with shapeCbo_click(2).
        s.state.combo_dop[0] = "Mixed A               |D_A";
        s.state.combo_dop[1] = "Mixed B               |D_B";
        s.enter();
    }
};

TEST(DoublesSave, WritesEveryDisciplineButNoRecordWithoutAPartner) {
    TwoDisciplines two;
    DoublesDesk& s = two.s;
    s.dblclick(5);
    s.dblclick(6);
    s.dblclick(7);  // waits for a partner
    s.d.shapeCbo_click(2);
    // Participant 1 is already paired with 2 in D_A and can still be paired with 8 here: a player
    // is taken per discipline.
    s.dblclick(1);
    s.dblclick(8);
    s.dragBack(3);
    s.d.shapeCbo_click(1);
    // The 7 left waiting before the change of discipline does not become 3's partner, as no pair
    // 7/3 is stored below. Both stay alone, and neither is written.
    s.dblclick(3);  // waits
    ASSERT_TRUE(*s.state.s_speichern);
    EXPECT_TRUE(s.d.sStore_click());
    EXPECT_EQ(s.stored(), (Stored{{"D_A", 1, 2}, {"D_A", 5, 6}, {"D_B", 1, 8}}));
    EXPECT_FALSE(*s.state.s_speichern);
    ASSERT_EQ(s.desk().messages().size(), 1u);
    const testing_support::Shown box = s.desk().messages()[0];
    EXPECT_EQ(box.text, "gespeichert !");
    EXPECT_EQ(box.title, "INFO:");
    EXPECT_EQ(box.icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.timeoutMs, 1500);
    // the pair list keeps its discipline and stands on its first pair
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 6}}));
    EXPECT_EQ(s.work().integer("lfdnr1"), 1);
    EXPECT_FALSE(s.tables().isOpen("Doppel_Mldg"));
}

// The page remembers the waiting record by its number. If that number outlived the save, the
// double click on 6 would go to a record that no longer exists, so it has to return to 0.
TEST(DoublesSave, AfterASaveRemovedTheWaitingPairADoubleClickStartsANewOne) {
    TwoDisciplines two;
    DoublesDesk& s = two.s;
    s.dblclick(5);
    // The stored pair 1/2 and the waiting 5 make two; the save brings this back to one.
    ASSERT_EQ(s.m().mldgAnz, 2);
    ASSERT_TRUE(s.d.sStore_click());
    EXPECT_EQ(s.state.dop_mldg_recno, 0) << "the waiting record went with the save";
    EXPECT_EQ(s.m().mldgAnz, 1);
    EXPECT_EQ(s.gemeldet(5), 0);
    const std::vector<int> listed = s.shown();
    EXPECT_NE(std::count(listed.begin(), listed.end(), 5), 0) << "no pair holds participant 5";
    s.dblclick(6);
    s.dblclick(5);
    // The participant clicked first becomes player 1, hence 6/5 and not 5/6.
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}, {6, 5}}));
}

TEST(DoublesSave, AFileHeldElsewhereLeavesTheStoredListAsItWas) {
    TwoDisciplines two;
    DoublesDesk& s = two.s;
    s.dblclick(5);
    s.dblclick(6);
    // Read after the pair 5/6 was formed, so a difference at the end could come only from the
    // failed save.
    const QByteArray before = s.dir.read("Doppel_Mldg.dbf");
    testing_support::HeldElsewhere other(s.dir.file("Doppel_Mldg.dbf"), dbf::OpenMode::Exclusive);
    // Without the hold the save would succeed, and the expectations below would say nothing about
    // a failure.
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(s.d.sStore_click());
    const QStringList msgs = s.messages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].startsWith("'Doppel_Mldg.dbf' konnte nicht gespeichert werden !!")) << msgs[0];
    EXPECT_TRUE(msgs[0].contains("anderes Programm"));
    EXPECT_FALSE(msgs.contains("gespeichert !"));
    // The flag has to survive the failure, or leaving the page would drop the pair 5/6 without a
    // question.
    EXPECT_TRUE(*s.state.s_speichern);
    EXPECT_EQ(s.dir.read("Doppel_Mldg.dbf"), before);
    EXPECT_EQ(s.pairsShown().size(), 2u) << "the pairs stay on the page";
}

TEST(DoublesLeave, NoLeavesTheStoredListYesSavesANeverChangedPageAsksNothing) {
    struct Case {
        const char* what;
        bool change;
        platform::Answer answer;
        Stored stored;
    };
    const Case cases[] = {
        {"No", true, platform::Answer::No, {{"D_A", 1, 2}, {"D_B", 3, 4}}},
        // in the work copy's order: by rating sum as it was built, then the new pair
        {"Yes", true, platform::Answer::Yes, {{"D_B", 3, 4}, {"D_A", 1, 2}, {"D_A", 5, 6}}},
        {"nothing changed", false, platform::Answer::Yes, {{"D_A", 1, 2}, {"D_B", 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case leaves the page, so each needs a desk of its own.
        TwoDisciplines two;
        DoublesDesk& s = two.s;
        const QByteArray before = s.dir.read("Doppel_Mldg.dbf");
        seeding::closeWorkCopy(s.tables());
        if (c.change) {
            s.dblclick(5);
            s.dblclick(6);
        }
        // Set before the click, since the question is put and answered inside it. The unchanged
        // case gets an answer too, which no box should use.
        s.desk().answers = {c.answer};
        s.d.sBeenden_click();
        const std::vector<testing_support::Shown> boxes = s.desk().messages();
        if (c.change) {
            // At least one, because after Yes the save may show its own box behind the question.
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
            EXPECT_EQ(boxes[0].title, "ACHTUNG:");
            EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
            EXPECT_EQ(boxes[0].icon, platform::Icon::Question);
            // Counted from 0, so 1 is the second button of YesNo.
            EXPECT_EQ(boxes[0].defaultButton, 1) << "No";
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(s.stored(), c.stored);
        if (c.answer == platform::Answer::No) {
            // Stricter than comparing the pairs: after No the file must be the same byte for byte.
            EXPECT_EQ(s.dir.read("Doppel_Mldg.dbf"), before);
        }
        EXPECT_EQ(s.startPage, 1);
        // Cleared after No as well, since the changes are given up together with the page.
        EXPECT_FALSE(*s.state.s_speichern);
        EXPECT_FALSE(s.tables().isOpen("dsAuswahl"));
        EXPECT_FALSE(s.tables().isOpen("Dopp_Mldg"));
        EXPECT_FALSE(s.m().inGrid1Bound);
        EXPECT_FALSE(s.m().grid3Bound);
    }
}

// Yes leads into the save, and its failure stops the leaving: the start page is not called, and
// the work copy stays open with both pairs, so the operator can try again.
TEST(DoublesLeave, ASaveThatFailsOnTheWayOutKeepsThePage) {
    TwoDisciplines two;
    DoublesDesk& s = two.s;
    s.dblclick(5);
    s.dblclick(6);
    testing_support::HeldElsewhere other(s.dir.file("Doppel_Mldg.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(other.holding());
    s.desk().answers = {platform::Answer::Yes};
    s.d.sBeenden_click();
    EXPECT_EQ(s.startPage, 0);
    EXPECT_TRUE(s.tables().isOpen("Dopp_Mldg"));
    EXPECT_TRUE(*s.state.s_speichern);
    EXPECT_EQ(s.pairsShown().size(), 2u);
}

TEST(DoublesLeave, LeavingResetsTheFiltersOfThePage) {
    DoublesDesk s;
    s.participants(3);
    s.discipline("D_A", "Jugend", false, false, true, "2008");
    s.state.combo_dop[0] = "Jugend                |D_A";
    s.enter();
    // Makes sure that entering switched the filter panel on; otherwise the false expected after
    // leaving would hold without any reset.
    ASSERT_TRUE(s.m().contJFilter);
    s.d.sBeenden_click();
    EXPECT_FALSE(s.m().contJFilter);
    EXPECT_FALSE(s.m().checkJFilter);
    EXPECT_EQ(s.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(s.m().checkJFilterColour, doubles::kFilterOffColour);
    EXPECT_FALSE(s.m().checkFMenu);
}

}  // namespace

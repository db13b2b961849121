// The doubles page's side functions: the page cover's click as each panel's close, the help
// notes, emptying every discipline's registrations, the moves through the participant list,
// and the print of the current discipline's pairs as the page holds them.
#include "doubles_fixture.h"

#include "platform/desk.h"
#include "support/held_table.h"

#include <gtest/gtest.h>

using testing_support::DoublesDesk;

namespace {

using Stored = std::vector<std::tuple<QString, int, int>>;

// Participants 1..12, all men; "Herren" (D_A) with stored pairs 1/2 and 3/4, "Senioren" (D_B)
// with 5/6; the page entered with field 1 on D_A.
struct Side : DoublesDesk {
    Side() {
        participants(12);
        discipline(QStringLiteral("D_A"), QStringLiteral("Herren"), true, true);
        discipline(QStringLiteral("D_B"), QStringLiteral("Senioren"), true, true);
        storedPair(QStringLiteral("D_A"), 1, 2);
        storedPair(QStringLiteral("D_A"), 3, 4);
        storedPair(QStringLiteral("D_B"), 5, 6);
        enter();
        choose(1, 0);
        desk().shown.clear();
    }
};

TEST(DoublesCover, AClickIsTheCloseOfThePanelItsTagNames) {
    Side s;
    // the definition panel: cancelled
    s.d.cmd_filter_def_click();
    ASSERT_EQ(s.m().coverTag, "FILTER");
    s.d.shape_vollabdeck_click();
    EXPECT_FALSE(s.m().contGJFilter);
    EXPECT_FALSE(s.m().cover);

    // the merge panel: closed as "Beenden" does, with its question after a merge
    s.d.cmd_disz_vereinen_click();
    ASSERT_EQ(s.m().coverTag, "ZUSAMMENLEGEN");
    s.d.dopp_vereinen(2, 1);
    s.desk().shown.clear();
    s.desk().answers = {platform::Answer::No};
    s.d.shape_vollabdeck_click();
    EXPECT_FALSE(s.m().contVereinen);
    EXPECT_FALSE(s.m().cover);
    EXPECT_EQ(s.messages(), QStringList{"Übernahme wurde nicht gespeichert !!\n\n   Jetzt speichern ?"});
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{3, 4}, {1, 2}}));

    // the load panel's tag: its close, which hides the cover
    s.d.showCover(QStringLiteral("DOPPEL_MLDG_LADEN"));
    s.d.shape_vollabdeck_click();
    EXPECT_FALSE(s.m().cover);
    EXPECT_EQ(s.m().coverTag, "");
    // a hidden cover takes no click
    s.desk().shown.clear();
    s.d.shape_vollabdeck_click();
    EXPECT_TRUE(s.desk().shown.empty());
}

TEST(DoublesHelpNotes, InfoShowsAllFiveAndHidesThemOnASecondClickOrWhenItLosesTheFocus) {
    Side s;
    auto all = [&s](bool on) {
        const doubles::PageModel& m = s.m();
        return m.contInfo1 == on && m.contInfo2 == on && m.contInfo3 == on && m.contInfo4 == on && m.contInfo5 == on;
    };
    s.d.cmd_info_maus_click();
    EXPECT_TRUE(all(true));
    s.d.cmd_info_maus_click();
    EXPECT_TRUE(all(false));
    s.d.cmd_info_maus_click();
    s.d.cmd_info_maus_lostFocus();
    EXPECT_TRUE(all(false));
}

TEST(DoublesEmptying, NoLeavesEveryPairYesEmptiesTheStoredListAtOnce) {
    Side s;
    s.dblclick(7);  // a pair waits
    s.desk().answers = {platform::Answer::No};
    s.d.cmd_loeschen_click();
    ASSERT_EQ(s.desk().messages().size(), 1u);
    const testing_support::Shown& q = s.desk().messages().front();
    EXPECT_EQ(q.text, "Wirklich alle Doppel-Diszipline in der Meldeliste löschen ?");
    EXPECT_EQ(q.title, "ACHTUNG: Alle Doppelmeldungen werden gelöscht !");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{3, 4}, {1, 2}, {7, 0}}));
    EXPECT_EQ(s.stored().size(), 3u);

    s.desk().shown.clear();
    s.desk().answers = {platform::Answer::Yes};
    s.d.cmd_loeschen_click();
    EXPECT_TRUE(s.stored().empty());
    EXPECT_TRUE(s.pairsShown().empty());
    EXPECT_EQ(s.shown().size(), 12u) << "every participant is free again";
    EXPECT_EQ(s.m().mldgAnz, 0);
    EXPECT_EQ(s.state.dop_mldg_recno, 0);
    const std::vector<testing_support::Shown> boxes = s.desk().messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Meldeliste leer !");
    EXPECT_EQ(boxes[1].title, "INFO:");
    EXPECT_EQ(boxes[1].icon, platform::Icon::Information);
    EXPECT_EQ(boxes[1].timeoutMs, 2000);

    // leaving without a save keeps the stored list empty
    s.desk().shown.clear();
    s.d.sBeenden_click();
    EXPECT_TRUE(s.desk().messages().empty()) << "nothing is left unsaved";
    EXPECT_TRUE(s.stored().empty());
}

TEST(DoublesEmptying, AHeldStoredListStaysAsItWasAndThePageKeepsItsPairs) {
    Side s;
    const QByteArray before = s.dir.read("Doppel_Mldg.dbf");
    testing_support::HeldElsewhere other(s.dir.file("Doppel_Mldg.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(other.holding());
    s.desk().answers = {platform::Answer::Yes};
    s.d.cmd_loeschen_click();
    const QStringList msgs = s.messages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[1].startsWith("'Doppel_Mldg.dbf' konnte nicht geleert werden !!")) << msgs[1];
    EXPECT_EQ(s.dir.read("Doppel_Mldg.dbf"), before);
    EXPECT_EQ(s.pairsShown().size(), 2u);
}

TEST(DoublesNavigation, MovesStopAtBothEndsAndDoNothingOnAnEmptyList) {
    Side s;  // the list shows 5..12 (1..4 are in pairs of D_A)
    s.state.mskip_setz = 3;
    struct Step {
        doubles::Move move;
        int lands;
    };
    const Step steps[] = {
        {doubles::Move::Prior, 5},    {doubles::Move::PageBack, 5}, {doubles::Move::Next, 6},
        {doubles::Move::PageOn, 9},   {doubles::Move::PageOn, 12},  {doubles::Move::Next, 12},
        {doubles::Move::PageOn, 12},  {doubles::Move::PageBack, 9}, {doubles::Move::Top, 5},
        {doubles::Move::Bottom, 12},  {doubles::Move::PageBack, 9}, {doubles::Move::PageBack, 6},
        {doubles::Move::PageBack, 5},
    };
    for (const Step& st : steps) {
        s.focused.clear();
        s.d.navigate(st.move);
        EXPECT_EQ(s.current(), st.lands) << int(st.move);
        EXPECT_EQ(s.focused, std::vector<doubles::Focus>{doubles::Focus::ParticipantList});
    }
    // under the order: by TTR the highest rating comes first
    s.d.sortieren(6);
    s.d.navigate(doubles::Move::Top);
    EXPECT_EQ(s.current(), 12);

    // every participant locked away: no row, no error
    s.m().checkFMenu = true;
    s.d.check_fmenu_interactiveChange();
    for (int nr = 5; nr <= 12; ++nr) s.dblclick(nr);
    ASSERT_TRUE(s.shown().empty());
    for (doubles::Move m : {doubles::Move::Top, doubles::Move::Prior, doubles::Move::Next, doubles::Move::Bottom,
                            doubles::Move::PageBack, doubles::Move::PageOn}) {
        s.d.navigate(m);
        EXPECT_EQ(s.current(), 0);
    }
}

TEST(DoublesPrint, BeforeADisciplineOnlyTheInfoBox) {
    DoublesDesk s;
    s.participants(4);
    s.discipline(QStringLiteral("D_A"), QStringLiteral("Herren"), true, true);
    s.storedPair(QStringLiteral("D_A"), 1, 2);
    s.enter();  // field 1 empty: no discipline
    s.d.cmd_drucken_click();
    ASSERT_EQ(s.desk().shown.size(), 1u);
    EXPECT_EQ(s.desk().shown[0].kind, "info");
    EXPECT_EQ(s.desk().shown[0].text, "Zuerst Doppel-Disziplin wählen !");
    EXPECT_EQ(s.desk().shown[0].timeoutMs, 700);
    EXPECT_TRUE(s.printed.empty());
}

TEST(DoublesPrint, TheCurrentDisciplinesPairsAsThePageHoldsThem) {
    Side s;
    s.dragBack(1);  // dissolved, not saved
    s.dblclick(8);  // formed, not saved
    s.dblclick(9);
    s.dblclick(10);  // waits for a partner
    s.d.cmd_filter_def_click();
    s.d.cmd_drucken_click();
    EXPECT_FALSE(s.m().contGJFilter) << "the open panel closes first";
    ASSERT_EQ(s.printed.size(), 1u);
    EXPECT_EQ(s.printed[0], (Stored{{"D_A", 3, 4}, {"D_A", 8, 9}, {"D_A", 10, 0}}));
    // the pair list is as it was
    EXPECT_EQ(s.pairsShown(), (std::vector<std::pair<int, int>>{{3, 4}, {8, 9}, {10, 0}}));
}

}  // namespace

// Merging two doubles disciplines: the panel with the stored counts, a name dropped on another
// moving the pairs that share no player with the target (with the target's code, name and sex
// settings), the boxes, the counts afterwards, the save and the close with and without a save.
#include "doubles_fixture.h"

#include "platform/desk.h"

#include <gtest/gtest.h>

using testing_support::DoublesDesk;

namespace {

using Stored = std::vector<std::tuple<QString, int, int>>;

// Participants 1..30; "Damen A" (D_A) with 3 pairs 17/18, 19/20, 21/22 and "Damen B" (D_B) with
// 5 pairs 1/2, 3/4, 5/6, 7/17, 9/10 (participant 17 plays in both); D_C is not named. Field 1 on
// D_A.
struct Merge : DoublesDesk {
    Merge() {
        // The records must exist before person() changes them. The empty sex in the loop makes all
        // thirty women, matching the two women's disciplines.
        participants(30);
        for (int i = 1; i <= 30; ++i) person(i, QString(), QStringLiteral("1990"));
        discipline(QStringLiteral("D_A"), QStringLiteral("Damen A"), true, false);
        discipline(QStringLiteral("D_B"), QStringLiteral("Damen B"), true, false);
        for (auto [a, b] : {std::pair{17, 18}, std::pair{19, 20}, std::pair{21, 22}})
            storedPair(QStringLiteral("D_A"), a, b);
        for (auto [a, b] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{5, 6}, std::pair{7, 17}, std::pair{9, 10}})
            storedPair(QStringLiteral("D_B"), a, b);
        // Needs the disciplines and the stored pairs in place, since it copies from one to the
        // other, and has to come before enter(), which fills the work copy from the stored pairs.
        names();
        enter();
        choose(1, 0);
        // Drops whatever boxes the setup raised, so that the tests count only those of the merge.
        desk().shown.clear();
    }
    // The stored pairs carry their discipline's name, as the page writes them.
    void names() {
        dbf::Table& s = tables().use(QStringLiteral("Doppel_Mldg")).table();
        dbf::Table& d = tables().use(QStringLiteral("ko_disz")).table();
        // For each stored pair, looks for its code among records 16 to 27 of the definitions, the
        // twelve places for doubles disciplines, and copies the name found there. A code without a
        // definition leaves the pair's name as it was.
        for (int r = 1; r <= s.recordCount(); ++r)
            for (int k = 16; k <= 27; ++k)
                if (d.row(k).str("disz") == s.row(r).str("disz"))
                    s.row(r).setStr("bemerkung", d.row(k).str("bemerkung"));
    }
    // Rows count from 1, as in dopp_vereinen, while the array starts at 0. Row 0 would wrap round
    // to a huge index.
    QString count(int row) { return m().mergeCounts[size_t(row - 1)]; }
    // The work copy's records of a code: (lfdnr1, lfdnr2, bemerkung, _MÄ_L, _diff).
    std::vector<std::tuple<int, int, QString, bool, bool>> workOf(const QString& code) {
        std::vector<std::tuple<int, int, QString, bool, bool>> out;
        dbf::Table& w = work().table();
        for (int r = 1; r <= w.recordCount(); ++r) {
            const dbf::Row p = w.row(r);
            if (!w.isHidden(r) && p.str("disz") == code)
                out.emplace_back(int(p.integer("lfdnr1")), int(p.integer("lfdnr2")), p.trimmed("bemerkung"),
                                 p.logic(u"_MÄ_L"), p.logic("_diff"));
        }
        return out;
    }
};

// Pair 7/17 stays behind because 17 already plays in 17/18 of the target. The other four move, so
// the counts go from 3 and 5 to 7 and 1.
TEST(DoublesMerge, FivePairsIntoThreeWithASharedPlayerMoveFour) {
    Merge f;
    f.d.cmd_disz_vereinen_click();
    EXPECT_TRUE(f.m().contVereinen);
    EXPECT_EQ(f.m().coverTag, "ZUSAMMENLEGEN");
    EXPECT_FALSE(f.m().inGrid1Bound);
    EXPECT_FALSE(f.m().grid3Bound);
    EXPECT_EQ(f.m().mergeNames[0], "Damen A");
    EXPECT_EQ(f.m().mergeNames[2], "");
    // Counts are texts, right-aligned to three characters; a row without a named discipline shows
    // an empty text, not a zero.
    EXPECT_EQ(f.count(1), "  3");
    EXPECT_EQ(f.count(2), "  5");
    EXPECT_EQ(f.count(3), "");
    EXPECT_TRUE(f.desk().shown.empty()) << "nothing unsaved: no question";

    // The source row comes first, then the target: "Damen B" is dropped on "Damen A".
    f.d.dopp_vereinen(2, 1);
    const std::vector<testing_support::Shown> boxes = f.desk().messages();
    // Stops the test here if a box is missing, since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "  4 * Damen B  nach  Damen A  übertragen !");
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    EXPECT_EQ(boxes[1].text, "Nicht übernommen , weil in beiden gemeldet:\n 17 Name17, ");
    EXPECT_EQ(f.count(1), "  7");
    EXPECT_EQ(f.count(2), "  1");
    EXPECT_TRUE(*f.state.s_speichern);
    const auto left = f.workOf(QStringLiteral("D_B"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(std::get<0>(left[0]), 7);
    for (const auto& p : f.workOf(QStringLiteral("D_A"))) EXPECT_EQ(std::get<2>(p), "Damen A");
    // The merge changes only the work copy; the store still holds the original 3 + 5 pairs.
    EXPECT_EQ(f.stored().size(), 8u) << "nothing stored before a save";
}

TEST(DoublesMerge, AnIdenticalPairIsListedWithBothPlayersAndStays) {
    Merge f;
    f.storedPair(QStringLiteral("D_C"), 19, 20);
    f.discipline(QStringLiteral("D_C"), QStringLiteral("Damen C"), true, false);
    f.names();
    // The constructor has already opened the page, so it is entered again to take in the added
    // discipline and pair, and the field is chosen anew.
    f.enter();
    f.choose(1, 0);
    f.desk().shown.clear();
    f.d.cmd_disz_vereinen_click();
    f.d.dopp_vereinen(3, 1);
    // Nothing moved, so the box about transferred pairs is left out and this is the only one.
    EXPECT_EQ(f.messages(), QStringList{"Nicht übernommen , weil in beiden gemeldet:\n 19 Name19,  20 Name20, "});
    EXPECT_EQ(f.workOf(QStringLiteral("D_C")).size(), 1u);
    EXPECT_EQ(f.count(3), "  1");
}

TEST(DoublesMerge, DropsThatDoNothing) {
    struct Case {
        const char* what;
        int source, target;
    };
    // The panel has twelve rows, so 0 and 13 lie just outside it at either end; row 3 exists but
    // has no name.
    const Case cases[] = {{"on itself", 1, 1},
                          {"onto an unnamed discipline", 2, 3},
                          {"an unnamed one dragged", 3, 1},
                          {"outside the rows", 0, 1},
                          {"past the rows", 2, 13}};
    for (const Case& c : cases) {
        Merge f;
        f.d.cmd_disz_vereinen_click();
        f.d.dopp_vereinen(c.source, c.target);
        EXPECT_TRUE(f.desk().shown.empty()) << c.what;
        // The flag is optional and may still be unset at this point, which counts as nothing to
        // save.
        EXPECT_FALSE(f.state.s_speichern.value_or(false)) << c.what;
        EXPECT_EQ(f.count(1), "  3") << c.what;
        EXPECT_EQ(f.count(2), "  5") << c.what;
    }
}

// Even a merge that moves no pair marks the page as unsaved, which is why closing the panel asks.
TEST(DoublesMerge, ASourceWithoutPairsGivesNoBoxButTheCloseAsks) {
    Merge f;
    f.discipline(QStringLiteral("D_C"), QStringLiteral("Damen C"), true, false);
    f.d.cmd_disz_vereinen_click();
    f.d.dopp_vereinen(3, 1);
    EXPECT_TRUE(f.desk().shown.empty());
    // Answers are laid ready before the call that asks, because the question is answered while
    // that call runs.
    f.desk().answers = {platform::Answer::No};
    f.d.cont_vereinen_abbrechen();
    ASSERT_EQ(f.desk().messages().size(), 1u);
    const testing_support::Shown& q = f.desk().messages().front();
    EXPECT_EQ(q.text, "Übernahme wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    EXPECT_EQ(q.title, "ACHTUNG:");
    EXPECT_EQ(q.defaultButton, 1);
    // Answering Nein clears the mark, so the page does not count as changed afterwards.
    EXPECT_FALSE(*f.state.s_speichern);
}

TEST(DoublesMerge, SpeichernStoresTheMovedPairsUnderTheTargetAndCloses) {
    Merge f;
    f.d.cmd_disz_vereinen_click();
    f.d.dopp_vereinen(2, 1);
    f.desk().shown.clear();
    // The panel's own save button: it stores without a question and closes the panel in the same
    // step.
    f.d.command1_click();
    EXPECT_EQ(f.messages(), QStringList{"gespeichert !"});
    EXPECT_FALSE(f.m().contVereinen);
    EXPECT_FALSE(f.m().cover);
    EXPECT_FALSE(*f.state.s_speichern);
    int inA = 0, inB = 0;
    // Any code other than D_A counts as B; the setup stores only these two.
    for (const auto& [code, a, b] : f.stored()) (code == "D_A" ? inA : inB) += 1;
    EXPECT_EQ(inA, 7);
    EXPECT_EQ(inB, 1);
    // the page shows the target's pairs again, by rating sum
    EXPECT_TRUE(f.m().grid3Bound);
    EXPECT_EQ(f.pairsShown().size(), 7u);
    EXPECT_EQ(f.m().mldgAnz, 7);
}

TEST(DoublesMerge, ClosingWithNeinShowsTheListAsStoredBeforeThePanelOpened) {
    Merge f;
    // Two double clicks form pair 25/26, which exists only in the work copy.
    f.dblclick(25);
    f.dblclick(26);  // an unsaved pair of D_A: the panel asks first, Nein
    f.desk().answers = {platform::Answer::No};
    f.d.cmd_disz_vereinen_click();
    EXPECT_EQ(f.messages(), QStringList{"'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?"});
    EXPECT_FALSE(*f.state.s_speichern);
    // The unsaved pair 25/26 was dropped with the Nein, otherwise this would be 4.
    EXPECT_EQ(f.count(1), "  3") << "the stored counts";
    f.d.dopp_vereinen(2, 1);
    f.desk().answers = {platform::Answer::No};
    // A click on the cover closes the panel too and puts the same question as the cancel call.
    f.d.shape_vollabdeck_click();
    EXPECT_EQ(f.stored().size(), 8u);
    // All three stored pairs are back in order of rating sum, with neither 25/26 nor the moved
    // pairs among them.
    EXPECT_EQ(f.pairsShown(), (std::vector<std::pair<int, int>>{{21, 22}, {19, 20}, {17, 18}}));
    EXPECT_EQ(f.m().mldgAnz, 3);
    EXPECT_FALSE(*f.state.s_speichern);
}

TEST(DoublesMerge, ClosingWithJaSavesOnceAndTheOpeningsJaSavesThePageFirst) {
    Merge f;
    f.dblclick(25);
    f.dblclick(26);
    f.desk().answers = {platform::Answer::Yes};
    f.d.cmd_disz_vereinen_click();
    // The 8 stored pairs plus 25/26, saved before the panel counts, so D_A already shows 4 below.
    EXPECT_EQ(f.stored().size(), 9u);
    EXPECT_EQ(f.count(1), "  4");
    f.d.dopp_vereinen(2, 1);
    f.desk().shown.clear();
    f.desk().answers = {platform::Answer::Yes};
    f.d.cont_vereinen_abbrechen();
    EXPECT_EQ(f.messages(),
              (QStringList{"Übernahme wurde nicht gespeichert !!\n\n   Jetzt speichern ?", "gespeichert !"}));
    // Moving gives a pair another code but adds none, so the total stays 9: 4 + 4 = 8 in D_A and
    // 7/17 left in D_B.
    EXPECT_EQ(f.stored().size(), 9u);
    EXPECT_EQ(f.pairsShown().size(), 8u);
}

TEST(DoublesMerge, MovedPairsTakeTheTargetsSexSettings) {
    Merge f;
    f.discipline(QStringLiteral("D_C"), QStringLiteral("Mixed"), false, false);
    f.storedPair(QStringLiteral("D_C"), 23, 24);
    f.names();
    // the stored mixed pair carries the mixed settings, the women's pairs the women's
    dbf::Table& s = f.tables().use(QStringLiteral("Doppel_Mldg")).table();
    // Sets the flags on the stored records directly, so that the women's pairs start with a value
    // the merge has to change; without this the checks on the target could pass for the wrong
    // reason.
    for (int r = 1; r <= s.recordCount(); ++r) {
        s.row(r).setLogic("_diff", s.row(r).str("disz") != "D_C");
        s.row(r).setLogic(u"_MÄ_L", false);
    }
    f.tables().closeAll();
    f.enter();
    f.choose(1, 0);
    f.d.cmd_disz_vereinen_click();
    f.d.dopp_vereinen(2, 3);  // women's into mixed
    const auto target = f.workOf(QStringLiteral("D_C"));
    // The one mixed pair 23/24 plus all five of D_B. No player is in both, so this time 7/17 moves
    // as well.
    ASSERT_EQ(target.size(), 6u);
    for (const auto& p : target) {
        EXPECT_EQ(std::get<2>(p), "Mixed");
        EXPECT_FALSE(std::get<3>(p)) << std::get<0>(p);
        EXPECT_FALSE(std::get<4>(p)) << "mixed: not same-sex, pair " << std::get<0>(p);
    }
    // every pair moved; the discipline definitions stay as they are
    EXPECT_TRUE(f.workOf(QStringLiteral("D_B")).empty());
    // Record 16 holds the first discipline, D_A, so 17 is D_B. Its name and its same-sex flag must
    // outlast the loss of all its pairs.
    const dbf::Row b = f.tables().use(QStringLiteral("ko_disz")).table().row(17);
    EXPECT_EQ(b.trimmed("bemerkung"), "Damen B");
    EXPECT_TRUE(b.logic("diff"));
}

}  // namespace

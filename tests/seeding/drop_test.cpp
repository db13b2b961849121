// Placing by drag and drop on the seeding page: the dispatcher's table of drops, placing a
// singles participant, moving and swapping slots with their clubs, taking an entrant off, the
// second page of a large field, and a doubles field filled player by player.
#include "seeding_fixture.h"

#include "store/index_tags.h"

using seeding::DropAction;
using seeding::DropEnd;
using testing_support::SeedingDesk;

namespace {

// Herren A, a field of 16: slots 1-4 hold participants 1-4 (the match of slots 1 and 2 is
// decided), slot 7 participant 5 with a bye (slot 8 empty), slots 9 and 10 participants 6 and
// 8 at a table. Participants 1..10 are registered, 11 and 12 not.
struct Singles : SeedingDesk {
    // Offset of the field's block in zeit: slot k is record anf + k, so slot 1 is record anf + 1
    // and not anf itself.
    int anf = 0;
    // The order matters: the block, the decided matches and the marks of the table must stand in
    // zeit before choose(0), because the page and its work copy are made from zeit there. A change
    // made to zeit afterwards would not reach a page already drawn.
    explicit Singles(int feld = 16) {
        t.participants(12).discipline("E_A", "Herren A", feld);
        registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        // Position k in the list is slot k and 0 leaves a slot free. The ten values fill slots 1
        // to 10, so slots 11 to 16 are empty and can serve as free targets.
        anf = t.block("E_A", feld, {1, 2, 3, 4, 0, 0, 5, 0, 6, 8});
        t.decide(anf, 1).decide(anf, 7);
        for (int k : {9, 10}) zeit().row(anf + k).setStr("farb1", "r+");
        enter();
        choose(0);
        // Whatever entering and choosing showed is dropped, so the tests can count the messages of
        // the drop alone.
        desk().shown.clear();
    }
    // The work copy begins with slot 1, so slot k is record k here, without the offset that zeit
    // needs. On the second page of a large field this would no longer match the labels.
    dbf::Row slot(int k) { return work().row(k); }
};

// Everything a drop may change: the work copy, the placed marks, the labels, the count and the
// unsaved mark.
struct Snapshot {
    // Whole raw records, so a change in a field no test names still makes two snapshots differ.
    QByteArrayList work;
    std::set<int> marks;
    QStringList labels;
    QString tlnAnz;
    bool unsaved = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(SeedingDesk& d) {
    Snapshot s;
    for (int r = 1; r <= d.work().recordCount(); ++r) s.work << d.work().rawRecord(r);
    s.marks = d.placedMarks();
    // The slots are the odd labels 2k-1, up to label 127 for slot 64, the last of a page. Captions
    // and tags are indexed by label but tips by slot, so label 21 goes with tip (21 + 1) / 2 = 11.
    // Labels beyond a field of 16 are read too, which would reveal a stray write there.
    for (int n = 1; n < 128; n += 2)
        s.labels << d.m().F[size_t(n)].caption + '|' + d.m().F[size_t(n)].tag + '|' +
                        d.m().snr[size_t((n + 1) / 2)].tip;
    s.tlnAnz = d.m().tlnAnz;
    // An unsaved mark that was not yet set counts as false, so going from unset to false is no
    // change.
    s.unsaved = d.state.s_speichern.value_or(false);
    return s;
}

// One end of a drop in the table below: a slot label, a list, or the cell of participant nr.
struct End {
    DropEnd::Kind kind;
    // Its meaning depends on the kind: a label number for a slot, a participant's number for a
    // cell of the pick list. For the lists and the pair cell it carries nothing the drop depends
    // on.
    int n;
};
constexpr End slotF(int label) { return {DropEnd::Kind::Slot, label}; }
constexpr End cellOf(int nr) { return {DropEnd::Kind::PickCell, nr}; }
constexpr End pairCell() { return {DropEnd::Kind::PairCell, 1}; }
constexpr End pickList() { return {DropEnd::Kind::PickList, 0}; }
constexpr End pairList() { return {DropEnd::Kind::PairList, 0}; }

// The table of drops is built before any desk exists, so it can name a participant only by number.
// The record number a pick cell needs is looked up here, once the desk of the case has its list.
// The pair cell is the same fixed cell in each case.
DropEnd resolve(SeedingDesk& d, End e) {
    if (e.kind == DropEnd::Kind::PickCell) return DropEnd::pickCell(1, d.recnoOf(e.n));
    if (e.kind == DropEnd::Kind::PairCell) return DropEnd::pairCell(1, 1);
    return {e.kind, e.n, 0};
}

struct DropCase {
    const char* name;
    End source, target;
    DropAction action;
    // Whether the page or the work copy differs after the drop. This is kept apart from the
    // action, since an action may be chosen and then refuse: a participant on an occupied slot
    // gives Place and changes nothing.
    bool changes;
    // The text of the one short info expected. Null means that the drop must show nothing at all,
    // so a refusal without a text has to be silent.
    const char* info = nullptr;
};

// Slot k is label F(2k-1): slot 1 F1 (decided), 3 F5, 4 F7, 7 F13 (bye), 8 F15 (the bye's
// empty side), 9 F17 (at a table), 11 F21 and 12 F23 (empty).
const DropCase kDrops[] = {
    {"a participant onto an empty slot", cellOf(7), slotF(21), DropAction::Place, true},
    {"a slot onto the pick list", slotF(5), pickList(), DropAction::TakeOff, true},
    {"a slot onto an empty slot", slotF(5), slotF(21), DropAction::Move, true},
    {"a slot onto an occupied slot", slotF(5), slotF(7), DropAction::Swap, true},
    {"a label onto itself", slotF(5), slotF(5), DropAction::None, false},
    {"an empty slot onto the pick list", slotF(21), pickList(), DropAction::None, false},
    {"an empty slot onto another", slotF(21), slotF(23), DropAction::None, false},
    {"a list cell onto the pick list", cellOf(7), pickList(), DropAction::None, false},
    {"a participant onto an occupied slot", cellOf(7), slotF(5), DropAction::Place, false},
    {"a participant onto a match at a table", cellOf(7), slotF(17), DropAction::Place, false},
    {"a participant onto the empty side of a bye", cellOf(7), slotF(15), DropAction::FreilosInfo, false,
     "zuerst Freilos zurücknehmen."},
    {"a participant onto the bye's player", cellOf(7), slotF(13), DropAction::FreilosInfo, false,
     "zuerst Freilos zurücknehmen."},
    {"a participant onto a decided match", cellOf(7), slotF(1), DropAction::FreilosInfo, false,
     "zuerst Freilos zurücknehmen."},
    {"a pair onto the empty side of a bye", pairCell(), slotF(15), DropAction::FreilosInfo, false,
     "zuerst Freilos zurücknehmen."},
    {"a decided slot onto an empty one", slotF(1), slotF(21), DropAction::None, false},
    {"a slot onto a decided one", slotF(5), slotF(1), DropAction::None, false},
    {"a slot at a table onto an empty one", slotF(17), slotF(21), DropAction::None, false},
    {"a slot at a table onto the pick list", slotF(17), pickList(), DropAction::TakeOff, false},
    {"the bye's player onto the pick list", slotF(13), pickList(), DropAction::TakeOff, false},
    {"a slot onto the pair list outside pair mode", slotF(5), pairList(), DropAction::TakeOffPair, false},
    {"a pair onto an empty slot outside pair mode", pairCell(), slotF(21), DropAction::PlacePair, false},
};

class Dispatcher : public ::testing::TestWithParam<DropCase> {};

}  // namespace

// Two stages are checked on the same two ends: which action the dispatcher picks, then what
// carrying out the drop does. Each case builds its own field, because a successful drop would
// change the starting position of the next one.
TEST_P(Dispatcher, DecidesEachDropAndRefusesQuietly) {
    const DropCase& c = GetParam();
    Singles d;
    const DropEnd source = resolve(d, c.source), target = resolve(d, c.target);
    EXPECT_EQ(seeding::dropAction(source, target, d.m()), c.action);
    const Snapshot before = snapshot(d);
    d.drop(source, target);
    // This works in both directions: a drop that should change something fails when the snapshots
    // are equal, and a refused one fails when they differ.
    EXPECT_EQ(snapshot(d) == before, !c.changes);
    if (c.info) {
        // An assertion and not an expectation, because the lines below read the first element,
        // which must exist.
        ASSERT_EQ(d.desk().shown.size(), 1u);
        EXPECT_EQ(d.desk().shown[0].kind, "info");
        EXPECT_EQ(d.desk().shown[0].text, c.info);
        EXPECT_EQ(d.desk().shown[0].timeoutMs, 1000);
    } else {
        // The text after the check is evaluated only when the check fails, and then there is a
        // first element to read.
        EXPECT_TRUE(d.desk().shown.empty()) << d.desk().shown[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, Dispatcher, ::testing::ValuesIn(kDrops), [](const auto& info) {
    std::string s = info.param.name;
    // Test names may hold only letters, digits and underscores, so blanks and apostrophes are
    // replaced: "the bye's player" becomes "the_bye_s_player". Two case names must still differ
    // after that. The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
});

TEST(SeedingDrop, WithoutAFieldNothingIsPlaced) {
    SeedingDesk d;
    d.t.participants(3).discipline("E_A", "Herren A", 0);
    d.registered("E_A", {1, 2, 3});
    d.enter();
    d.choose(0);  // the size choice: no work copy
    d.desk().shown.clear();
    // There is no slot record to write to, so the drop has to give up quietly, without marking
    // participant 1 as placed.
    d.place(1, 1);
    EXPECT_EQ(d.placedMarks(), std::set<int>{});
    EXPECT_TRUE(d.desk().shown.empty());
}

TEST(SeedingDrop, APlacedParticipantStandsOnTheSlotAndLeavesTheList) {
    Singles d;
    // An old club is put on the free slot first, otherwise the check that placing clears it would
    // pass on a field that was empty anyway.
    d.slot(11).setStr("verein1", "TTC Alt");
    // Registered are 1 to 10, and 1 to 6 and 8 stand on slots, which leaves these three.
    ASSERT_EQ(d.listed(), (std::vector<int>{7, 9, 10}));
    ASSERT_EQ(d.m().tlnAnz, "   3");
    d.place(7, 21);

    const seeding::SlotLabel& l = d.m().F[21];
    EXPECT_EQ(l.caption, "  7-Name7 Vorname7  ") << "the first name as stored";
    EXPECT_EQ(l.tag, "007");
    EXPECT_EQ(d.slot(11).integer("lfd_nr"), 7);
    EXPECT_EQ(d.slot(11).integer("p_nr"), 0);
    // The number takes three places, then a hyphen and the name, filled with blanks to 22
    // characters: 4 + 5 + 1 + 8 = 18, so four blanks follow. The caption of the label ends in two
    // blanks instead.
    EXPECT_EQ(d.slot(11).str("spi"), "  7-Name7 Vorname7    ");
    EXPECT_TRUE(d.slot(11).trimmed("verein1").isEmpty()) << "the automatic seeding fills the club anew";
    EXPECT_EQ(d.slot(11).str("farb1").trimmed(), "g+");
    EXPECT_EQ(d.m().snr[11].tip, "7 Name7 Vorname7,Verein2");
    EXPECT_EQ(d.listed(), (std::vector<int>{9, 10}));
    EXPECT_EQ(d.m().tlnAnz, "         2 ") << "a drop counts in ten places and a blank";
    EXPECT_EQ(d.state.setz_anz1, 10) << "drops change only the label";
    EXPECT_TRUE(*d.state.s_speichern);
    EXPECT_EQ(d.focused.back(), seeding::Focus::Dummy);
    EXPECT_EQ(d.current(), 9) << "the list on its first row";
}

TEST(SeedingDrop, ALongNameIsStoredInTwentyTwoCharacters) {
    Singles d;
    dbf::Cursor& s = d.tables().cursor("sAuswahl");
    // Writing through a cursor changes the record it stands on, so it must first go to participant
    // 9.
    s.go(d.recnoOf(9));
    s.setStr("name", "Schmidt-Lange");
    s.setStr("vorname", "Maximilian");
    d.place(9, 21);
    EXPECT_EQ(d.m().F[21].caption, "  9-Schmidt-Lange Maximilian");
    // "  9-" takes 4 characters, "Schmidt-Lange" 13 and the blank 1, which leaves 4 of the 22 for
    // the first name. Only the stored text is cut, the caption above keeps the whole name.
    EXPECT_EQ(d.slot(11).str("spi"), "  9-Schmidt-Lange Maxi");
}

TEST(SeedingDrop, AMovedEntrantTakesHisClubsAlongAndStaysPlaced) {
    Singles d;
    d.slot(3).setStr("verein1", "TTC Drei");
    d.slot(4).setStr("verein1", "TTC Vier");
    // Copies from before the first drop, so they can be compared after the entrants have changed
    // places twice.
    const QString tip3 = d.m().snr[3].tip, tip4 = d.m().snr[4].tip;
    const QString mark2 = d.m().mark[2], mark6 = d.m().mark[6];
    // With an empty tip the later comparisons could pass without any tip having moved.
    ASSERT_FALSE(tip3.isEmpty());

    d.drop(DropEnd::slot(5), DropEnd::slot(21));  // slot 3 onto the empty slot 11
    EXPECT_EQ(d.m().F[5].caption, " ");
    EXPECT_EQ(d.m().F[5].tag, "");
    EXPECT_EQ(d.m().F[21].caption.trimmed(), "3-Name3 Vorname3");
    EXPECT_EQ(d.m().F[21].tag, "003");
    EXPECT_EQ(d.slot(3).integer("lfd_nr"), 0);
    EXPECT_EQ(d.slot(3).integer("p_nr"), 0);
    EXPECT_TRUE(d.slot(3).trimmed("spi").isEmpty());
    EXPECT_TRUE(d.slot(3).trimmed("verein1").isEmpty());
    EXPECT_EQ(d.slot(11).integer("lfd_nr"), 3);
    EXPECT_EQ(d.slot(11).trimmed("spi"), "3-Name3 Vorname3");
    EXPECT_EQ(d.slot(11).trimmed("verein1"), "TTC Drei");
    EXPECT_EQ(d.m().snr[11].tip, tip3);
    EXPECT_EQ(d.m().snr[3].tip, "");
    EXPECT_TRUE(d.placedMarks().count(3)) << "a moved entrant stays placed";
    EXPECT_TRUE(*d.state.s_speichern);

    // Participant 3 has gone from slot 3 to 11 and now goes on to 4, while participant 4 comes to
    // 11. Number, text, club and tip must change sides together, and slot 3 stays empty.
    d.drop(DropEnd::slot(21), DropEnd::slot(7));  // slot 11 swapped with slot 4
    EXPECT_EQ(d.m().F[7].tag, "003");
    EXPECT_EQ(d.m().F[21].tag, "004");
    EXPECT_EQ(d.slot(4).integer("lfd_nr"), 3);
    EXPECT_EQ(d.slot(11).integer("lfd_nr"), 4);
    EXPECT_EQ(d.slot(11).trimmed("spi"), "4-Name4 Vorname4");
    EXPECT_EQ(d.slot(4).trimmed("verein1"), "TTC Drei");
    EXPECT_EQ(d.slot(11).trimmed("verein1"), "TTC Vier");
    EXPECT_EQ(d.m().snr[4].tip, tip3);
    EXPECT_EQ(d.m().snr[11].tip, tip4);
    // the states and the winner marks stay with the slots
    EXPECT_EQ(d.slot(4).str("farb1").trimmed(), "g+");
    EXPECT_EQ(d.slot(11).str("farb1").trimmed(), "g+");
    EXPECT_EQ(d.m().F[7].comment, d.slot(4).str("farb1"));
    EXPECT_EQ(d.m().mark[2], mark2);
    EXPECT_EQ(d.m().mark[6], mark6);
    // The same set as at the start: moving and swapping neither release a participant nor mark a
    // new one.
    EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2, 3, 4, 5, 6, 8}));
}

TEST(SeedingDrop, TakingOffBringsTheParticipantBack) {
    Singles d;
    d.slot(3).setStr("verein1", "TTC Drei");
    d.drop(DropEnd::slot(5), DropEnd::pickList());
    // He returns to his place by number, ahead of 7, and not at the end of the list.
    EXPECT_EQ(d.listed(), (std::vector<int>{3, 7, 9, 10}));
    EXPECT_EQ(d.current(), 3) << "the list stands on him";
    EXPECT_EQ(d.m().tlnAnz, "         4 ");
    EXPECT_EQ(d.m().F[5].caption, " ");
    EXPECT_EQ(d.slot(3).integer("lfd_nr"), 0);
    EXPECT_TRUE(d.slot(3).trimmed("spi").isEmpty());
    EXPECT_TRUE(d.slot(3).trimmed("verein1").isEmpty());
    EXPECT_EQ(d.m().snr[3].tip, "");
    EXPECT_TRUE(*d.state.s_speichern);
    // and he can be placed again
    d.place(3, 21);
    EXPECT_EQ(d.slot(11).integer("lfd_nr"), 3);
    EXPECT_EQ(d.m().tlnAnz, "         3 ");
}

TEST(SeedingDrop, ASlotWhoseParticipantIsMissingFromTheListIsEmptiedWithTheMessage) {
    Singles d;
    dbf::Table& s = d.tables().cursor("sAuswahl").table();
    // The list row is renumbered after the page was drawn, so slot 4 still carries number 4 while
    // the search in the list no longer finds it.
    s.row(d.recnoOf(4)).setNum("lfd_nr", 44);
    d.drop(DropEnd::slot(7), DropEnd::pickList());
    EXPECT_EQ(d.messages(), QStringList{"Spieler nicht gefunden !\n\nIndex der Datei wird deshalb neu erstellt !"});
    EXPECT_EQ(d.desk().messages()[0].title, "FEHLER:");
    // The slot is emptied although the search failed, so a number without a list row cannot block
    // it.
    EXPECT_EQ(d.slot(4).integer("lfd_nr"), 0);
    // The label still has the short form from choosing the discipline. The form with ten places
    // would show that a drop had counted.
    EXPECT_EQ(d.m().tlnAnz, "   3") << "nobody came back";
    EXPECT_EQ(d.current(), 7) << "the list from its first row";
}

TEST(SeedingDrop, AParticipantWhoseRegistrationWasGivenBackReturnsWhenTakenOff) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 16);
    d.registered("E_A", {1, 2, 3});
    d.t.fullBlock("E_A", 16, 4);  // participant 4 is placed but not registered
    d.enter();
    d.choose(0);
    // The marks follow the slots and not the registrations, so 4 is marked although only 1 to 3
    // are registered. As all four are placed, the list below holds just the one taken off.
    ASSERT_EQ(d.placedMarks(), (std::set<int>{1, 2, 3, 4}));
    d.drop(DropEnd::slot(7), DropEnd::pickList());
    EXPECT_EQ(d.listed(), std::vector<int>{4});
    EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2, 3}));
}

TEST(SeedingDrop, TheSecondPageOfALargeFieldWritesItsOwnRecords) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 128);
    d.registered("E_A", {1, 2, 3, 4});
    d.t.fullBlock("E_A", 128, 0);
    d.enter();
    d.choose(0);
    d.s.fTief();
    // Pages count from 0, so 1 is the second page. There label n stands for record 64 + (n + 1) /
    // 2: label 1 is record 65 and label 127 record 128.
    ASSERT_EQ(d.state.s_64er_seite, 1);
    d.place(1, 1);
    EXPECT_EQ(d.work().row(65).integer("lfd_nr"), 1);
    // Record 1 is what label 1 means on the first page, so it would be hit if the page were left
    // out of the sum.
    EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 0);
    d.drop(DropEnd::slot(1), DropEnd::slot(127));
    EXPECT_EQ(d.work().row(128).integer("lfd_nr"), 1);
    EXPECT_EQ(d.work().row(65).integer("lfd_nr"), 0);
}

// --- doubles, player by player -----------------------------------------------------------------

namespace {

// Doppel, a mixed doubles field of 16, empty; participants 1..12.
struct Doubles : SeedingDesk {
    // Unlike in the singles field nobody is registered and each slot is free, so the pairs come
    // about only through the drops of the tests.
    Doubles() {
        t.participants(12).discipline("D_A", "Doppel", 16, true);
        t.fullBlock("D_A", 16, 0);
        enter();
        choose(0);
        desk().shown.clear();
    }
};

}  // namespace

TEST(SeedingDrop, APairIsPlacedPlayerByPlayer) {
    Doubles d;
    // No number stands here yet. The drops count from 0 downwards, one for each player placed, so
    // the label goes to -1 and -2 and comes back to 0 when the pair is taken off.
    ASSERT_EQ(d.m().tlnAnz, " - ");
    d.place(1, 1);
    EXPECT_EQ(d.m().F[1].caption, "Name1 /");
    EXPECT_EQ(d.m().F[1].tag, "001");
    EXPECT_EQ(d.m().snr[1].tip, "1 Name1 Vorname1,Verein1  /");
    EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 0) << "the record waits for the partner";
    EXPECT_EQ(d.m().tlnAnz, "        -1 ");
    EXPECT_TRUE(*d.state.s_speichern);

    d.place(2, 1);
    EXPECT_EQ(d.m().F[1].caption, "Name1 / Name2");
    EXPECT_EQ(d.m().F[1].tag, "001/002");
    EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 1);
    EXPECT_EQ(d.work().row(1).integer("p_nr"), 2);
    EXPECT_EQ(d.work().row(1).trimmed("spi"), "Name1 / Name2");
    EXPECT_EQ(d.m().snr[1].tip, "1 Name1 Vorname1,Verein1  /  2 Name2 Vorname2,Verein2");
    EXPECT_EQ(d.m().tlnAnz, "        -2 ");

    // a third player onto the complete pair stays in the list
    d.state.s_speichern = false;
    // The unsaved mark was reset just before, so finding it set again below shows that this drop
    // set it, although the pair stayed as it was.
    d.place(3, 1);
    EXPECT_EQ(d.m().F[1].caption, "Name1 / Name2");
    EXPECT_EQ(d.work().row(1).integer("p_nr"), 2);
    EXPECT_FALSE(d.placedMarks().count(3));
    EXPECT_EQ(d.m().tlnAnz, "        -2 ");
    EXPECT_TRUE(*d.state.s_speichern) << "the drop got past its conditions";

    // taking the pair back unmarks both
    d.drop(DropEnd::slot(1), DropEnd::pickList());
    EXPECT_EQ(d.placedMarks(), std::set<int>{});
    EXPECT_EQ(d.m().tlnAnz, "         0 ");
    EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 0);
    EXPECT_EQ(d.work().row(1).integer("p_nr"), 0);
    // a half-filled slot unmarks its one player
    d.place(4, 3);
    // The record of a slot filled with one player still holds 0, so the number to unmark cannot
    // come from there and must be taken from the page.
    d.drop(DropEnd::slot(3), DropEnd::pickList());
    EXPECT_EQ(d.placedMarks(), std::set<int>{});
    EXPECT_EQ(d.m().tlnAnz, "         0 ");
}

TEST(SeedingDrop, TheFirstPlayersNameStandsInTenPlacesBeforeTheSlash) {
    // The captions follow from the name and one blank, cut to ten characters, and then the slash.
    // Ten letters therefore lose the blank, and a shorter name is not padded: "Name1" gives "Name1
    // /".
    const std::pair<const char*, const char*> cases[] = {
        {"Neunbuchs", "Neunbuchs /"},     // 9 characters and a blank
        {"Zehnbuchst", "Zehnbuchst/"},    // exactly 10
        {"Zwoelfbuchst", "Zwoelfbuch/"},  // cut to 10
    };
    for (const auto& [name, caption] : cases) {
        Doubles d;
        d.tables().cursor("sAuswahl").table().row(d.recnoOf(1)).setStr("name", name);
        d.place(1, 1);
        EXPECT_EQ(d.m().F[1].caption, caption) << name;
    }
}

TEST(SeedingDrop, AFirstPlayerMovedOntoHisOwnRecordStillTakesAPartner) {
    Doubles d;
    d.place(1, 1);
    d.drop(DropEnd::slot(1), DropEnd::slot(5));  // the half-filled slot moved: now in slot 3's record
    // Moving writes the single player into the record, whereas placing him left it at 0. A slot
    // with a number but no partner is thus possible in the work copy.
    EXPECT_EQ(d.work().row(3).integer("lfd_nr"), 1);
    EXPECT_EQ(d.work().row(3).integer("p_nr"), 0);
    // saved and drawn again, the slot shows its stored text and both numbers
    d.s.sStore_click();
    d.choose(0);
    // Drawn from the record, the tag has both numbers, while a freshly placed first player shows
    // only "001". A partner of 000 must count as a free place, or the next drop would take the
    // slot for a complete pair.
    ASSERT_EQ(d.m().F[5].tag, "001/000");
    d.place(2, 5);
    EXPECT_EQ(d.m().F[5].tag, "001/002");
    EXPECT_EQ(d.work().row(3).integer("lfd_nr"), 1);
    EXPECT_EQ(d.work().row(3).integer("p_nr"), 2);
}

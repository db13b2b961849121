// Choosing a discipline on the seeding page: its existing field opened into the work copy, a
// new field of each size, the sizes repaired or refused, the placed entrants locked in the pick
// list (a lost registration given back), and the unsaved-work question.
#include "seeding_fixture.h"

#include "bracket/model.h"
#include "store/index_tags.h"

using testing_support::SeedingDesk;

namespace {

// sAuswahl's placed marks, by participant number (the records appended by a re-registration
// count as the participant's).
std::set<int> placed(SeedingDesk& d) {
    // Rows are visited by record number, 1 to recordCount inclusive, without moving the cursor.
    // The set merges several marked records of one participant into a single number, so callers
    // compare who is placed, not how many records carry the mark.
    std::set<int> out;
    dbf::Table& s = d.tables().cursor("sAuswahl").table();
    for (int r = 1; r <= s.recordCount(); ++r)
        if (s.row(r).logic("sperre")) out.insert(int(s.row(r).integer("lfd_nr")));
    return out;
}

}  // namespace

// The two exceptions in the data drive the numbers below: participant 10 stands in the field
// without a registration, and 11 is registered without a slot. Registered are 1 to 9 and 11, ten
// in all; placed are 1 to 10.
TEST(SeedingOpening, AnExistingFieldIsCopiedLockedAndDrawn) {
    SeedingDesk d;
    d.t.participants(12).discipline("E_A", "Herren A", 64);
    // 10 entrants, participant 10 no longer registered; participant 11 registered, not placed
    d.registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11});
    // The block has to exist before a match in it can be decided, and the value fullBlock returns
    // is what decide takes to find it. Both must be done before enter and choose, because the page
    // is checked as the opening left it.
    const int anf = d.t.fullBlock("E_A", 64, 10);
    d.t.decide(anf, 1);
    d.enter();
    d.choose(0);

    ASSERT_TRUE(seeding::workCopyOpen(d.tables()));
    ASSERT_EQ(d.work().recordCount(), 64);
    for (int r = 1; r <= 64; ++r) {
        EXPECT_EQ(d.work().row(r).integer("setz_nr"), r);
        EXPECT_TRUE(d.work().row(r).trimmed("verein1").isEmpty());
    }
    // Participant 10 is in the set although the registration list above leaves it out: the opening
    // registers it again and locks it as well.
    EXPECT_EQ(placed(d), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // the counters: registered before the opening, less the nine locked
    EXPECT_EQ(d.m().tlnGes, "/  10 ");
    // Ten registrations less the locked 1 to 9 leave one, participant 11. If the restored
    // participant 10 were subtracted as well, the counter would show 0.
    EXPECT_EQ(d.m().tlnAnz, "   1");
    EXPECT_EQ(d.state.setz_anz0, 10);
    // the lost registration is given back, with its age group, and said once
    EXPECT_EQ(d.messages(), QStringList{"Spieler: '10-Name10 Vorname10'\nTeiln. Einzelmeldung war gelöscht.\n"
                                        "Einzel-Meldung wieder nachgetragen !"});
    // The seek works on the order that is active, so lfd_nr has to be set before the key for
    // participant 10 is looked up.
    dbf::Cursor& t = d.tables().use("ko_teiln");
    t.setOrder("lfd_nr");
    ASSERT_TRUE(t.seek(store::teilnNrKey(10), dbf::Match::Exact));
    EXPECT_EQ(t.str("e_a"), "J");
    EXPECT_EQ(t.trimmed("agegroup1"), "Herren A");
    // the page: head, counters and the first 64 slots with their data
    EXPECT_EQ(d.m().label2, "Herren A");
    EXPECT_EQ(d.m().label3, "  64-er Feld");
    EXPECT_FALSE(d.m().cmdGroup1);
    EXPECT_TRUE(d.m().container1 && d.m().container2);
    EXPECT_TRUE(d.m().cmdAutom);
    // The flag is optional. With value_or(true) an unset flag fails as well, so the opening has to
    // have set it to false explicitly.
    EXPECT_FALSE(d.state.s_speichern.value_or(true));
    // Slot n is shown on label F[2n-1]: slot 1 on F[1], slot 3 on F[5], slot 11 on F[21]. The even
    // numbers between them carry the marks, so mark[2] belongs to the match of slots 1 and 2, and
    // mark[6] to that of slots 3 and 4.
    EXPECT_EQ(d.m().F[1].caption, "  1-Name1 Vorname1    ");
    EXPECT_EQ(d.m().F[1].tag, "001");
    EXPECT_EQ(d.m().F[1].colour, seeding::kDecided) << "a decided match is grey";
    EXPECT_EQ(d.m().mark[2], "+");
    EXPECT_EQ(d.m().mark[6], " ");
    EXPECT_EQ(d.m().F[5].colour, seeding::kReady);
    EXPECT_EQ(d.m().F[21].caption.trimmed(), "") << "slot 11 is empty";
    EXPECT_EQ(d.m().F[21].tag, "000");
    EXPECT_EQ(d.m().snr[11].tip, "");
    EXPECT_EQ(d.m().snr[64].caption, " 64");
    // the pick list: only the registered participant not placed
    std::vector<seeding::PickRow> rows = d.s.pickRows();
    // This has to stop the test on a wrong count, since rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], "11");
}

TEST(SeedingOpening, TooltipsNameTheEntrants) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 16).discipline("D_A", "Doppel", 16, true);
    dbf::Table& t = d.tables().use("ko_teiln").table();
    // Only participant 2 gets an association, so the bracketed suffix can be checked on slot 2 and
    // its absence on slot 1.
    t.row(2).setStr("verband", "BzN");
    d.registered("E_A", {1, 2});
    d.t.block("E_A", 16, {1, 2});
    // The second, default-made entrant leaves slot 2 of the doubles block without players. Its
    // label F[3] must then carry a tag with two zero numbers, 000/000, where an empty singles slot
    // has just 000.
    std::vector<bracket::Entrant> pair{{3, 4, bracket::pairText("Name3", "Name4")}, {}};
    bracket::appendBlock(d.zeit(), "D_A", 16, pair, false);
    d.enter();
    d.choose(0);
    EXPECT_EQ(d.m().snr[1].tip, "1 Name1 Vorname1 ,Verein1");
    EXPECT_EQ(d.m().snr[2].tip, "2 Name2 Vorname2 ,Verein2  (BzN)");
    EXPECT_TRUE(d.m().left16);
    EXPECT_FALSE(d.m().container2);
    // The same desk goes on to the doubles discipline, so the checks that follow also show that
    // the singles tooltips and tags are replaced.
    d.choose(1);
    EXPECT_EQ(d.m().snr[1].tip, "3 Name3 Vorname3,Verein3  /    4 Name4 Vorname4,Verein4");
    EXPECT_EQ(d.m().F[1].tag, "003/004");
    EXPECT_EQ(d.m().F[3].tag, "000/000");
    // A freshly opened doubles field shows a dash instead of a player count and has automatic
    // seeding switched off, while the choice between player and pair mode becomes available.
    EXPECT_EQ(d.m().tlnAnz, " - ");
    EXPECT_TRUE(d.m().optionG_DoppM);
    EXPECT_FALSE(d.m().cmdAutom);
}

struct NewSize {
    // Value put into the page's feldOption. The size doubles with each step, 8 shifted left by the
    // option: option 1 gives 16 and option 6 gives 512.
    int option;
    int size;
};

class SeedingNewField : public ::testing::TestWithParam<NewSize> {};

// Choosing a discipline without a field only offers the size box, and no work copy exists yet. The
// click on the new-field button then builds it, while zeit and ko_disz have to stay as they were.
TEST_P(SeedingNewField, IsMadeInTheWorkCopyOnly) {
    const NewSize c = GetParam();
    SeedingDesk d;
    // E_B is set up first, yet choose(0) opens E_A: the index follows the order of the menu, not
    // the order of these calls.
    d.t.participants(3).discipline("E_B", "Damen", 16).discipline("E_A", "Herren A", 0);
    d.diszRow("E_A").setLogic("akt", false);
    // A foreign block in zeit gives the later check something to find: the list of blocks must
    // still hold exactly this one after E_A's field was made.
    d.t.fullBlock("E_B", 16, 3);
    d.enter();
    d.choose(0);
    EXPECT_TRUE(d.m().feldGroup1 && d.m().feldNeu && d.m().linie16_512);
    EXPECT_FALSE(d.m().container1 || d.m().container2);
    EXPECT_EQ(d.m().label3, "NEU");
    EXPECT_FALSE(seeding::workCopyOpen(d.tables()));

    d.m().feldOption = c.option;
    d.s.feld_neu_click();
    ASSERT_TRUE(seeding::workCopyOpen(d.tables()));
    dbf::Table& w = d.work();
    ASSERT_EQ(w.recordCount(), c.size);
    for (int r = 1; r <= c.size; ++r) {
        const dbf::Row row = w.row(r);
        // ASSERT ends the test at the first wrong record; with EXPECT a systematic mistake in a
        // field of 512 would print hundreds of failures.
        ASSERT_EQ(row.str("disz"), "E_A");
        ASSERT_EQ(row.integer("setz_nr"), r);
        ASSERT_EQ(row.integer("mal"), bracket::malOf(r));
        ASSERT_EQ(row.str("farb1"), "g+ ");
        ASSERT_EQ(row.str("farb2"), "g+ ");
        ASSERT_EQ(row.integer("lfd_nr"), 0);
    }
    EXPECT_EQ(*d.state.s_feld, c.size);
    // A new field counts as unsaved work from the start, even before an entrant is placed. This is
    // what triggers the question when another discipline is chosen.
    EXPECT_TRUE(*d.state.s_speichern);
    EXPECT_EQ(d.m().label3, QString::number(c.size) + "er-Feld");
    EXPECT_FALSE(d.m().feldGroup1 || d.m().feldNeu);
    // The two limits differ at exactly 64: such a field needs the second container but no group
    // buttons, whereas 128 needs both, because the page shows 64 slots at a time.
    EXPECT_EQ(d.m().cmdGroup1, c.size > 64);
    EXPECT_EQ(d.m().container2, c.size >= 64);
    EXPECT_EQ(d.s.anf, 1);
    EXPECT_EQ(d.s.ende, c.size);
    // nothing reaches zeit or ko_disz before the save
    EXPECT_EQ(d.blocks(), (std::vector<std::pair<QString, int>>{{"E_B", 16}}));
    EXPECT_EQ(d.diszRow("E_A").integer("feld"), 0);
    EXPECT_FALSE(d.diszRow("E_A").logic("akt"));
    if (c.size == 512) {
        // The loop compares with malOf itself and so could not notice a mistake inside that
        // function. These two literals are independent of it: the last record of 512 has 0, and
        // record 256 has 9.
        EXPECT_EQ(w.row(512).integer("mal"), 0);
        EXPECT_EQ(w.row(256).integer("mal"), 9);
    }
}

// The size becomes the suffix of the test name. GoogleTest requires these suffixes to be unique,
// so a second entry with the same size would need another naming.
INSTANTIATE_TEST_SUITE_P(Sizes, SeedingNewField,
                         ::testing::Values(NewSize{1, 16}, NewSize{2, 32}, NewSize{3, 64}, NewSize{4, 128},
                                           NewSize{5, 256}, NewSize{6, 512}),
                         [](const auto& info) { return std::to_string(info.param.size); });

// A block whose length differs from the recorded size: a field size is taken over, any other
// length is refused with the size box; the flag stays set so that the deletion page offers it.
struct SizeCase {
    // Used as the suffix of the test name, so it must be unique and consist of letters and digits,
    // without blanks or hyphens.
    const char* name;
    int recorded;   // feld in ko_disz
    int length;     // records of the block in zeit (0 = none)
    int newOption;  // 0 = open the existing field, else Feld_neu with this option
    int opened;     // size of the work copy, 0 = none
    const char* message;
    int feldAfter;
    bool aktAfter;
};

class SeedingSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SeedingSize, IsTakenOverOrRefused) {
    const SizeCase c = GetParam();
    SeedingDesk d;
    d.t.participants(20).discipline("E_A", "Herren A", c.recorded);
    d.registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // The flag starts cleared so that an expected true in aktAfter proves that the opening set it,
    // and an expected false that it was left alone.
    d.diszRow("E_A").setLogic("akt", false);
    if (c.length) d.t.fullBlock("E_A", c.length, 5);
    // Taken after the block is written and before the page is entered, so the comparison at the
    // end covers both the opening and the new-field click.
    const QByteArray zeitBefore = d.dir.read("zeit.dbf");
    d.enter();
    d.choose(0);
    if (c.newOption) {
        // The option is only a wish when zeit already holds a block. In FoundBlockAdopted option 1
        // asks for 16, but the 64 records found decide and a field of 64 is opened.
        d.m().feldOption = c.newOption;
        d.s.feld_neu_click();
    }
    EXPECT_EQ(seeding::workCopyOpen(d.tables()), c.opened > 0);
    if (c.opened) {
        EXPECT_EQ(d.work().recordCount(), c.opened);
        EXPECT_EQ(*d.state.s_feld, c.opened);
    }
    // Joining the texts compares number and order of the boxes in one step: a second box would
    // appear after a bar. The expected texts contain umlauts, hence the conversion from UTF-8.
    EXPECT_EQ(d.messages().join("|"), QString::fromUtf8(c.message));
    EXPECT_EQ(d.diszRow("E_A").integer("feld"), c.feldAfter);
    EXPECT_EQ(d.diszRow("E_A").logic("akt"), c.aktAfter);
    // The tables are closed first, so that the bytes compared are those of the file after the
    // page's work on it has ended.
    d.t.closeAll();
    EXPECT_EQ(d.dir.read("zeit.dbf"), zeitBefore) << "zeit is never changed by opening";
}

// Agreement of the two lengths is not enough: 48 recorded and 48 found is still refused, because
// 48 is no field size. A recorded 32 with 16 records found is corrected to 16, and a recorded 64
// without a block is set back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeedingSize,
    ::testing::Values(SizeCase{"SmallerBlockTakenOver", 32, 16, 0, 16, "", 16, true},
                      SizeCase{"FoundBlockAdopted", 0, 64, 1, 64,
                               "Feld war schon vorhanden !\nFeld wird jetzt sichtbar geschaltet !", 64, true},
                      SizeCase{"BadLengthRefused", 64, 40, 0, 0,
                               "Fehler in Feldgröße !!\nReparatur nicht möglich.\nFeld löschen und neu erstellen.", 64,
                               true},
                      SizeCase{"NoFieldSizeEvenWhenRecorded", 48, 48, 0, 0,
                               "Fehler in Feldgröße !!\nReparatur nicht möglich.\nFeld löschen und neu erstellen.", 48,
                               true},
                      SizeCase{"BadLengthFoundRefused", 0, 40, 2, 0,
                               "Fehler in Feldgröße !!\nFeld löschen und neu erstellen.", 0, true},
                      SizeCase{"RecordedWithoutBlockCleared", 64, 0, 0, 0, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Adopting a block through the new-field button must do the same locking and counting as opening a
// recorded field: eight registered less five placed leaves three. Unlike there, the work counts as
// unsaved afterwards.
TEST(SeedingOpening, FoundBlockIsLockedAndCounted) {
    SeedingDesk d;
    d.t.participants(8).discipline("E_A", "Herren A", 0);
    d.registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8});
    d.t.fullBlock("E_A", 64, 5);
    d.enter();
    d.choose(0);
    d.m().feldOption = 1;
    d.s.feld_neu_click();
    EXPECT_EQ(placed(d), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(d.m().tlnAnz, "   3");
    EXPECT_EQ(d.m().F[9].caption.trimmed(), "5-Name5 Vorname5");
    EXPECT_TRUE(*d.state.s_speichern);
}

TEST(SeedingOpening, DoubleEntriesAndStrangersAreReportedOnce) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 16).discipline("D_B", "Damen Doppel", 16, true);
    d.registered("E_A", {1, 2});
    d.diszRow("D_B").setLogic("diff", true);  // women only
    dbf::Table& t = d.tables().use("ko_teiln").table();
    // Only participant 3 carries this mark in the women's doubles, so the message has to name
    // number 3 and not the partner 4.
    t.row(3).setStr(u"MÄ_L", "J");
    // participant 1 twice, 9 unknown
    std::vector<bracket::Entrant> e{{1, 0, bracket::singlesText(1, "Name1", "Vorname1")},
                                    {1, 0, bracket::singlesText(1, "Name1", "Vorname1")},
                                    {9, 0, bracket::singlesText(9, "Name9", "Vorname9")}};
    bracket::appendBlock(d.zeit(), "E_A", 16, e, false);
    std::vector<bracket::Entrant> pairs{{3, 4, bracket::pairText("Name3", "Name4")}};
    bracket::appendBlock(d.zeit(), "D_B", 16, pairs, false);
    d.enter();
    d.choose(0);
    // Only the unknown number 9 brings a box. The second slot of participant 1 adds none, and the
    // full list comparison would show it if it did.
    EXPECT_EQ(d.messages(), QStringList{"Spieler: '9-Name9 Vorname9'\nnicht in der Teilnehmer Datei gefunden !\n"
                                        "KO-Feld Ausdrucke eingeschränkt !"});
    // Without this the box of the first discipline would still be in the list compared after the
    // second choice.
    d.desk().shown.clear();
    d.choose(1);
    EXPECT_EQ(d.messages(),
              QStringList{"Name3 / Name4  -> Info SpielerNr:   3  eventuell falsche Zuordnung männlich/weiblich"});
    // The marks are those of the new discipline alone: 1 and 2 of the singles field are gone.
    // Player 3, reported above, is not locked, while the partner 4 is.
    EXPECT_EQ(placed(d), (std::set<int>{4}));
}

TEST(SeedingOpening, ChoosingAnotherDisciplineAsksForTheUnsavedWork) {
    // Each answer gets its own desk, since a save in one pass would change the blocks the other
    // one compares.
    for (const platform::Answer answer : {platform::Answer::Yes, platform::Answer::No}) {
        SCOPED_TRACE(answer == platform::Answer::Yes ? "Yes" : "No");
        SeedingDesk d;
        d.t.participants(4).discipline("E_A", "Herren A", 0).discipline("E_B", "Damen", 16);
        d.diszRow("E_A").setLogic("akt", false);
        d.t.fullBlock("E_B", 16, 2);
        d.enter();
        d.choose(0);
        // No option is set here, so the page's default applies; the block of 16 expected after Yes
        // shows which size that is.
        d.s.feld_neu_click();
        // The answer has to be waiting before the choice, because the question is asked while
        // choose(1) is running.
        d.desk().answers = {answer};
        d.choose(1);
        const auto q = d.desk().messages();
        ASSERT_FALSE(q.empty());
        EXPECT_EQ(q[0].text, "Herren A  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
        EXPECT_EQ(q[0].title, "ACHTUNG:");
        EXPECT_EQ(q[0].defaultButton, 1) << "No is preselected";
        // the chosen discipline is open either way; only Yes saved the new field
        EXPECT_EQ(*d.state.s_disz, "E_B");
        EXPECT_EQ(d.work().recordCount(), 16);
        EXPECT_EQ(d.work().row(1).str("disz"), "E_B");
        // Saving appends the new block behind the existing one, so E_B stays first in zeit
        // although E_A comes first in the menu.
        if (answer == platform::Answer::Yes)
            EXPECT_EQ(d.blocks(), (std::vector<std::pair<QString, int>>{{"E_B", 16}, {"E_A", 16}}));
        else
            EXPECT_EQ(d.blocks(), (std::vector<std::pair<QString, int>>{{"E_B", 16}}));
        // Cleared after both answers: the flag now speaks for the freshly opened E_B, in which
        // nothing has been changed.
        EXPECT_FALSE(*d.state.s_speichern);
    }
}

TEST(SeedingOpening, WithoutNamedDisciplinesTheMenuIsNotShown) {
    SeedingDesk d;
    d.enter();
    d.s.sAuswahl_click();
    ASSERT_EQ(d.desk().count("menu"), 0);
    // The list of things shown also records menus, so a size of one means that the message was the
    // sole thing to appear.
    ASSERT_EQ(d.desk().shown.size(), 1u);
    EXPECT_EQ(d.desk().shown[0].text, "Zuerst bei 'Einstellungen / Deff. Einzel+Doppel'\ndie Diszipline festlegen !");
    EXPECT_EQ(d.desk().shown[0].timeoutMs, 2000);
}

TEST(SeedingOpening, TheMenuListsNamedDisciplinesWithTheirBracketMarked) {
    SeedingDesk d;
    d.t.discipline("E_A", "Herren A", 16).discipline("D_C", "Mixed", 0, true);
    d.diszRow("D_C").setLogic("akt", false);
    d.enter();
    // No answer was prepared for the menu, and a cancelled menu must leave the chosen discipline
    // unset rather than fall back to the first entry.
    d.s.sAuswahl_click();  // cancelled: nothing chosen
    ASSERT_EQ(d.desk().count("menu"), 1);
    const auto& menu = d.desk().shown.back();
    EXPECT_EQ(menu.items, (QStringList{"Herren A", "Mixed"}));
    EXPECT_EQ(menu.checked, (std::vector<bool>{true, false}));
    EXPECT_FALSE(d.state.s_disz.has_value());
    EXPECT_FALSE(d.m().cmdAutom);
}

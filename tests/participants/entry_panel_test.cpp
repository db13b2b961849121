// The entry panel: opening, loading a participant, the save with its refusals and field widths,
// the registrations with their age groups, a save in change mode after a failed search, the
// take-over boxes, and the federation button's steps around a stand-in for the choice.
#include "panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using participants::EntryFields;
using participants::SaveOutcome;
using testing_support::PanelFixture;

// Hiding of marked records is switched on before opening, so that the check afterwards proves
// open() turns it off. Records 1 and 2 hold the numbers 7 and 3, record 3 the marked number 5. The
// lowest number wins, so record 2 is loaded. The marked participant still counts in in_anzahl, and
// the three clubs include its own.
TEST(EntryPanel, OpensInChangeModeOnTheFirstParticipantByNumberWithMarkedOnesVisible) {
    PanelFixture f;
    f.add({7, 3});
    f.teiln().setDeleted(f.add(5), true);
    f.teiln().row(2).setStr("internalnr", "NU1234");
    f.name("E_A", "Herren A");
    f.name("E_O", "Seniorinnen/Senio");
    dbf::setHideDeleted(true);
    participants::EntryPanel& p = f.open();
    EXPECT_FALSE(dbf::hideDeleted());
    EXPECT_FALSE(p.isNew());
    EXPECT_EQ(p.fields.lfdnr, "3");
    EXPECT_EQ(p.fields.name, "Name3");
    EXPECT_EQ(p.loadedRecno(), 2);
    EXPECT_EQ(p.recno_akt, "   2");
    EXPECT_EQ(p.in_anzahl, "   3");
    EXPECT_EQ(p.text1Tip, "Click-tt Nr:   NU1234");
    // The caption index is the letter's place in the alphabet counted from 0, so E_A is 0 and E_O
    // is 14. fields.disz uses the same index.
    EXPECT_EQ(p.captions[0], "Herren A");
    EXPECT_EQ(p.captions[14], "Seniorinnen/Senio");
    EXPECT_FALSE(p.noSinglesNamed);
    // positionOf() answers 0 for a number that is not on offer. Number 5 is held by the marked
    // record, so it must not be given out again.
    EXPECT_EQ(p.numbers.positionOf(5), 0) << "a marked participant keeps its number";
    EXPECT_EQ(p.clubs, QStringList({"Verein0", "Verein2", "Verein3"}));
}

// With no participant to load, open() goes straight into new-entry mode. Saving appends and stays
// in that mode with the next number, so the number field moves from 1 to 2 without another
// checkNeu().
TEST(EntryPanel, OpensAnEmptyTableReadyForParticipantOne) {
    PanelFixture f;
    participants::EntryPanel& p = f.open();
    EXPECT_TRUE(p.isNew());
    EXPECT_EQ(p.fields.lfdnr, "1");
    EXPECT_EQ(p.in_anzahl, "   0");
    EXPECT_TRUE(p.noSinglesNamed);
    p.fields.name = "Erster";
    EXPECT_EQ(p.cmd_ok(), SaveOutcome::Appended);
    EXPECT_EQ(p.fields.lfdnr, "2");
    EXPECT_EQ(p.in_anzahl, "   1");
}

TEST(EntryPanel, LoadsEveryFieldAndTheRegistrationBoxes) {
    PanelFixture f;
    const int r = f.add(4);
    dbf::Row row = f.teiln().row(r);
    row.setStr("verband", "BZ N");
    row.setStr("geb_jahr", "1980");
    row.setStr("MÄ_L", " ");
    row.setStr("ttr", "1450");
    row.setStr("e_b", "J");
    row.setStr("e_o", "x");  // any mark counts as ticked
    participants::EntryPanel& p = f.open();
    EntryFields want;
    want.lfdnr = "4";
    want.name = "Name4";
    want.vorname = "Vorname4";
    want.verein = "Verein4";
    want.verband = "BZ N";
    want.geb_jahr = "1980";
    want.maennl = false;
    want.ttr = "1450";
    want.disz[1] = want.disz[14] = true;
    EXPECT_EQ(p.fields, want);
    EXPECT_TRUE(p.text1Tip.isEmpty());
}

TEST(EntryPanel, SaveRefusalsWriteNothing) {
    struct Case {
        const char* name;
        bool newEntry;
        const char* lfdnr;
        const char* typedName;
        SaveOutcome outcome;
        const char* message;  // "" = none
    };
    // A name of blanks counts as empty, and an empty number field counts as 0. The name refusals
    // come without a box, the number refusals with one. The two number cases carry a valid name so
    // that the name check cannot answer first.
    const Case cases[] = {
        {"empty name, new", true, "2", "", SaveOutcome::NoName, ""},
        {"blank name, change", false, "1", "   ", SaveOutcome::NoName, ""},
        {"number 0, change", false, "0", "Anders", SaveOutcome::ZeroNumber,
         "Fehler wegen Lfdnr = 0.\n\nSpeichern abgebrochen !"},
        {"number field empty, new", true, "", "Anders", SaveOutcome::ZeroNumber,
         "Fehler wegen Lfdnr = 0.\n\nSpeichern abgebrochen !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.add(1);
        const QByteArray before = f.teiln().rawRecord(1);
        participants::EntryPanel& p = f.open();
        // checkNeu() fills the form itself, so it has to run before the case's values are typed
        // in. unsaved is set by hand so that the check after cmd_ok() shows that a refused save
        // clears it as well.
        if (c.newEntry) p.checkNeu(true);
        p.fields.lfdnr = c.lfdnr;
        p.fields.name = c.typedName;
        p.unsaved = true;
        EXPECT_EQ(p.cmd_ok(), c.outcome);
        EXPECT_FALSE(p.unsaved);
        EXPECT_EQ(f.teiln().recordCount(), 1);
        EXPECT_EQ(f.teiln().rawRecord(1), before);
        EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
        if (*c.message) {
            ASSERT_EQ(f.t.desk().messages().size(), 1u);
            EXPECT_EQ(f.t.desk().messages()[0].text, c.message);
            EXPECT_EQ(f.t.desk().messages()[0].buttons, platform::Buttons::Ok);
        } else {
            EXPECT_TRUE(f.t.desk().shown.empty());
        }
    }
}

// Texts are trimmed first and cut afterwards: "  Schmidt-Lüdenscheid " loses its outer blanks,
// then the first 14 of the remaining 19 characters are stored. Cutting first would spend two
// places on the leading blanks. The vorname goes from 11 characters to 10 in the same way.
TEST(EntryPanel, SaveStoresTextsCutToTheirFieldsWithRegistrationsAndAgeGroups) {
    PanelFixture f;
    f.name("E_A", "Seniorinnen/Senio");
    f.name("E_B", "Herren");
    const int r = f.add(1);
    dbf::Row row = f.teiln().row(r);
    row.setStr("e_c", "J");
    row.setStr("agegroup3", "Damen");
    row.setStr("internalnr", "NU77");
    row.setStr("player1", "P1");
    participants::EntryPanel& p = f.open();
    p.fields.name = "  Schmidt-Lüdenscheid ";  // 19 characters
    p.fields.vorname = "Maximiliane";          // 11 characters
    p.fields.verein = " TTC Rot-Weiß ";
    p.fields.verband = "Bz 3 ";
    p.fields.geb_jahr = "1970";
    p.fields.maennl = false;
    p.fields.ttr = " 999";
    p.fields.disz = {};
    p.fields.disz[0] = p.fields.disz[1] = true;
    EXPECT_EQ(p.cmd_ok(), SaveOutcome::Changed);
    EXPECT_EQ(row.str("name"), "Schmidt-Lüdens");
    EXPECT_EQ(row.str("vorname"), "Maximilian");
    EXPECT_EQ(row.trimmed("verein"), "TTC Rot-Weiß");
    EXPECT_EQ(row.str("verband"), "Bz 3 ");
    EXPECT_EQ(row.str("geb_jahr"), "1970");
    EXPECT_EQ(row.str("MÄ_L"), " ");
    EXPECT_EQ(row.str("ttr"), "999 ");
    EXPECT_EQ(row.str("e_a"), "J");
    // agegroupN belongs to the discipline with index N - 1. The caption "Seniorinnen/Senio" has 17
    // characters and is stored as the full group name, while "Herren" passes through as it is.
    EXPECT_EQ(row.trimmed("agegroup1"), "Seniorinnen/Senioren");
    EXPECT_EQ(row.str("e_b"), "J");
    EXPECT_EQ(row.trimmed("agegroup2"), "Herren");
    // Unticking a discipline must blank its age group too, otherwise agegroup3 would still say
    // Damen for a participant who is no longer registered there.
    EXPECT_EQ(row.str("e_c"), " ");
    EXPECT_EQ(row.trimmed("agegroup3"), "");
    EXPECT_EQ(row.trimmed("internalnr"), "NU77") << "fields the panel does not show stay";
    EXPECT_EQ(row.trimmed("player1"), "P1");
    EXPECT_TRUE(f.run.changes.marked(store::Changed::KoTeiln));
    // the saved participant is loaded again, as stored
    EXPECT_EQ(p.fields.name, "Schmidt-Lüdens");
    EXPECT_EQ(p.clubs, QStringList({"TTC Rot-Weiß"}));
}

// The box lists each replaced letter once, at its first appearance in name, vorname and verein, in
// that order. For the first case that is Ł and ę from the name, ł from the vorname, then ź from
// the club; the second Ł is not repeated. Letters such as ó, ü and Ú are kept.
TEST(EntryPanel, LettersTheTablesLackAreStoredAsTheirNearestLatinLetterAndToldOnce) {
    const struct {
        const char *name, *vorname, *verein;
        const char *storedName, *storedVorname, *storedVerein;
        const char* told;  // empty: no box
    } cases[] = {
        {"Łabęcki", "Paweł", "KS Łódź", "Labecki", "Pawel", "KS Lódz", "Ł → L, ę → e, ł → l, ź → z"},
        {"Dvořan", "Jiří", "TJ Ústí", "Dvoran", "Jirí", "TJ Ústí", "ř → r"},
        {"Yılmaz", "Şükrü", "Ankara ☺ SK", "Yilmaz", "Sükrü", "Ankara  SK", "ı → i, Ş → S, ☺ → entfernt"},
        {"Müller", "Zoë", "TTC Grün-Weiß", "Müller", "Zoë", "TTC Grün-Weiß", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        const int r = f.add(1);
        participants::EntryPanel& p = f.open();
        p.fields.name = QString::fromUtf8(c.name);
        p.fields.vorname = QString::fromUtf8(c.vorname);
        p.fields.verein = QString::fromUtf8(c.verein);
        EXPECT_EQ(p.cmd_ok(), SaveOutcome::Changed);
        const dbf::Row row = f.teiln().row(r);
        EXPECT_EQ(row.trimmed("name"), QString::fromUtf8(c.storedName));
        EXPECT_EQ(row.trimmed("vorname"), QString::fromUtf8(c.storedVorname));
        EXPECT_EQ(row.trimmed("verein"), QString::fromUtf8(c.storedVerein));
        // the form shows what was stored
        EXPECT_EQ(p.fields.name.trimmed(), QString::fromUtf8(c.storedName));
        const auto boxes = f.t.desk().messages();
        if (!*c.told) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // Just the end of the text is compared, so the words before the list are left open here. A
        // removed sign leaves both its neighbouring blanks, as in "Ankara  SK".
        EXPECT_TRUE(boxes[0].text.endsWith(QString::fromUtf8(c.told))) << boxes[0].text.toStdString();
    }
}

TEST(EntryPanel, ChangeAfterAFailedSearchWritesOntoTheParticipantLoaded) {
    // two participants without a number: the record number, not the number, tells them apart
    PanelFixture f;
    // Records 2 and 3 both carry -1. A save that looked its target up by number could hit record
    // 2, so record 3 is loaded and record 2 is compared byte for byte afterwards.
    f.add({1, -1, -1});
    participants::EntryPanel& p = f.open();
    f.cursor().go(3);
    p.griddat_in_input();
    ASSERT_EQ(p.fields.name, "Name-1");
    // a search that finds nothing leaves no current record; the list loads "nothing"
    f.cursor().goEof();
    p.griddat_in_input();
    EXPECT_EQ(p.fields.name, "Name-1") << "the fields keep what they showed";
    const QByteArray other = f.teiln().rawRecord(2);
    p.fields.name = "Umbenannt";
    EXPECT_EQ(p.cmd_ok(), SaveOutcome::Changed);
    EXPECT_EQ(f.teiln().row(3).trimmed("name"), "Umbenannt");
    EXPECT_EQ(f.teiln().row(3).integer("lfd_nr"), -1);
    EXPECT_EQ(f.teiln().rawRecord(2), other);
    EXPECT_EQ(f.teiln().row(1).trimmed("name"), "Name1");
}

// Loading "nothing" ends new-entry mode, and the new entry had already let go of the participant
// that open() loaded. The save therefore neither appends the half-typed entry nor writes it onto
// record 1 or 2.
TEST(EntryPanel, AFailedSearchDuringANewEntryHasNoParticipantToWriteOnto) {
    PanelFixture f;
    f.add({1, 2});
    participants::EntryPanel& p = f.open();
    p.checkNeu(true);
    p.fields.name = "Halb eingegeben";
    f.cursor().goEof();
    p.griddat_in_input();
    EXPECT_FALSE(p.isNew());
    EXPECT_EQ(p.cmd_ok(), SaveOutcome::NoParticipant);
    EXPECT_EQ(f.teiln().recordCount(), 2);
    EXPECT_EQ(f.teiln().row(1).trimmed("name"), "Name1");
    EXPECT_EQ(f.teiln().row(2).trimmed("name"), "Name2");
    EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
}

TEST(EntryPanel, NewEntriesFollowOneAnotherWithTheTakeOverBoxes) {
    PanelFixture f;
    const int r = f.add(1);
    f.teiln().row(r).setStr("verband", "SÜD");
    participants::EntryPanel& p = f.open();
    p.checkNeu(true);
    EXPECT_TRUE(p.isNew());
    EXPECT_EQ(p.fields.lfdnr, "2");
    EXPECT_TRUE(p.fields.maennl);
    p.setTakeOverClub(true);
    EXPECT_EQ(p.fields.verein, "Verein1") << "ticking takes the current record's club at once";
    p.setTakeOverSingles(true);
    p.fields.name = "Zweiter";
    p.fields.verein = "TTV Neu";
    p.fields.verband = "NORD";
    // disz[3] is e_d. This tick and the club typed over Verein1 are what must be carried on: after
    // a save the take-over uses the last entry, not the record that was current when the box was
    // ticked.
    p.fields.disz[3] = true;
    EXPECT_EQ(p.cmd_ok(), SaveOutcome::Appended);
    EXPECT_EQ(f.teiln().recordCount(), 2);
    EXPECT_EQ(f.teiln().row(2).integer("lfd_nr"), 2);
    EXPECT_EQ(f.teiln().row(2).str("e_d"), "J");
    // ready for the next one: the last entry's club and ticks carried over, the district not
    EXPECT_TRUE(p.isNew());
    EXPECT_EQ(p.fields.lfdnr, "3");
    EXPECT_TRUE(p.fields.name.isEmpty());
    EXPECT_EQ(p.fields.verein, "TTV Neu");
    EXPECT_TRUE(p.fields.verband.isEmpty());
    EXPECT_TRUE(p.fields.disz[3]);
    EXPECT_EQ(p.in_anzahl, "   2");
    EXPECT_EQ(p.recno_akt, "   2");
    // releasing "Neu" loads the list's current participant: the one just saved
    p.checkNeu(false);
    EXPECT_FALSE(p.isNew());
    EXPECT_EQ(p.fields.name, "Zweiter");
}

TEST(EntryPanel, PressingNewSwitchesTheListsSinglesFilterOffFirst) {
    PanelFixture f;
    f.add(1);
    int offs = 0;
    bool singlesOn = true;
    // filterOff also clears the flag this hook reports, so the second press finds no filter and
    // must not call filterOff again. Releasing the button in between does not call it either, and
    // the count stays at 1.
    f.hooks.singlesFilterOn = [&] { return singlesOn; };
    f.hooks.filterOff = [&] { ++offs, singlesOn = false; };
    participants::EntryPanel& p = f.open();
    p.checkNeu(true);
    EXPECT_EQ(offs, 1);
    p.checkNeu(false);
    p.checkNeu(true);
    EXPECT_EQ(offs, 1);
}

// A stand-in for the age-class choice: appends the players with the number 0 and, when saved,
// names the singles disciplines.
struct ChoiceStandIn {
    PanelFixture& f;
    int players;
    bool save;
    int calls = 0;
    participants::AgeClassChoice operator()() {
        ++calls;
        participants::AgeClassChoice c;
        // A cancelled choice returns the default result and writes nothing, whatever players says.
        if (!save) return c;
        for (int i = 0; i < players; ++i) {
            // The number is left blank and reads as 0, which marks a participant the panel still
            // has to number.
            const int r = f.teiln().appendBlank();
            f.teiln().row(r).setStr("name", QStringLiteral("Ctt%1").arg(i));
            f.teiln().row(r).setStr("verein", "Ctt-Verein");
        }
        f.run.changes.mark(store::Changed::KoTeiln);
        c.saved = true;
        c.singles[0] = "Jungen 13";
        c.singles[1] = "Mädchen 13";
        return c;
    }
};

TEST(EntryPanel, FederationChoiceNumbersTheNewParticipantsAfterTheHighestAndUnfiltersTheList) {
    PanelFixture f;
    f.add({1, 12, 5});
    int filterOffs = 0;
    f.hooks.filterOff = [&] { ++filterOffs; };
    participants::EntryPanel& p = f.open();
    // a club filter in the list: the numbering looks past it
    f.cursor().setFilter([](const dbf::Row& r) { return r.trimmed("verein") == "Verein0"; });
    p.checkNeu(true);
    ChoiceStandIn choice{f, 3, true};
    // std::ref hands over this very object; a copy would do the counting and leave choice.calls at
    // 0.
    p.cmd_ctt_tln(std::ref(choice));
    EXPECT_EQ(choice.calls, 1);
    EXPECT_FALSE(p.isNew()) << "the list took the focus first";
    // The highest number is 12, so records 4 to 6 get 13, 14 and 15: for r = 4 the formula gives
    // 12 + 4 - 3 = 13. The gaps below 12 are not filled.
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(f.teiln().row(r).integer("lfd_nr"), 12 + r - 3);
    EXPECT_EQ(p.numbers.in_lfdnr_alt, 15);
    EXPECT_EQ(p.numbers.in_combo_item, 0);
    EXPECT_EQ(p.numbers.positionOf(13), 0);
    EXPECT_EQ(p.captions[0], "Jungen 13");
    EXPECT_EQ(p.captions[1], "Mädchen 13");
    EXPECT_FALSE(f.cursor().hasFilter());
    EXPECT_EQ(filterOffs, 1);
    EXPECT_TRUE(f.cursor().order().isEmpty()) << "record order";
    EXPECT_EQ(f.cursor().recno(), 1);
    EXPECT_EQ(p.fields.name, "Name1");
    EXPECT_TRUE(p.clubs.contains("Ctt-Verein"));
    EXPECT_TRUE(f.t.desk().shown.empty());
    // the next new participant comes after them
    p.checkNeu(true);
    EXPECT_EQ(p.fields.lfdnr, "16");
}

TEST(EntryPanel, FederationNumberingStopsAt999AndTheRestGetMinusOneOnLeaving) {
    PanelFixture f;
    // Numbers 1 to 997 leave two places. Of the four added records, 998 and 999 get numbers equal
    // to their record numbers, and 1000 and 1001 are still 0 when the button returns.
    for (int nr = 1; nr <= 997; ++nr) f.add(nr);
    participants::EntryPanel& p = f.open();
    ChoiceStandIn choice{f, 4, true};
    p.cmd_ctt_tln(std::ref(choice));
    EXPECT_EQ(f.teiln().row(998).integer("lfd_nr"), 998);
    EXPECT_EQ(f.teiln().row(999).integer("lfd_nr"), 999);
    EXPECT_EQ(f.teiln().row(1000).integer("lfd_nr"), 0);
    EXPECT_EQ(f.teiln().row(1001).integer("lfd_nr"), 0);
    ASSERT_EQ(f.t.desk().messages().size(), 1u);
    EXPECT_EQ(f.t.desk().messages()[0].text, "LfdNr 999 = Max  ist erreicht !");
    EXPECT_TRUE(f.t.desk().messages()[0].title.isEmpty());
    EXPECT_EQ(p.numbers.in_lfdnr_alt, 999);
    EXPECT_TRUE(p.numbers.empty());
}

TEST(EntryPanel, CancelledFederationChoiceKeepsTheCaptions) {
    PanelFixture f;
    // Record 2 has the number 0 before the button is pressed. Numbering runs after a cancelled
    // choice too and gives it the highest number plus one, 2 + 1 = 3.
    f.add({2, 0});
    f.name("E_A", "Herren");
    participants::EntryPanel& p = f.open();
    ChoiceStandIn choice{f, 0, false};
    p.cmd_ctt_tln(std::ref(choice));
    EXPECT_EQ(p.captions[0], "Herren");
    // a participant left at 0 before is numbered all the same
    EXPECT_EQ(f.teiln().row(2).integer("lfd_nr"), 3);
    EXPECT_EQ(p.numbers.in_lfdnr_alt, 3);
}

}  // namespace

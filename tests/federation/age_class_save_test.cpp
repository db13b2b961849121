// The save of the choice by age class: ko_teiln, the singles records of ko_disz, Spieler_ttr
// and koconfig compared whole afterwards, one row of the table per case.
#include "federation/age_class_picker.h"

#include "store/definitions.h"
#include "support/age_class_fixture.h"
#include "support/held_table.h"

#include <QFile>

#include <gtest/gtest.h>

using federation::AgeClassPicker;
using testing_support::PickerDesk;

namespace {

// "lfd|name|vorname|verein|geb_jahr|ttr|internalnr|sex/MÄ_L|registrations", every record.
QStringList teilnDump(dbf::Table& t) {
    QStringList out;
    // Records count from 1, and their order is part of the comparison: new participants are
    // expected behind the old ones, in the order they were saved.
    for (int r = 1; r <= t.recordCount(); ++r) {
        const dbf::Row row = t.row(r);
        QStringList regs;
        // Number and letter run together: 1 reads e_a and agegroup1 and prints A, 15 reads e_o and
        // agegroup15 and prints O. A registration in discipline 3 for Jugend comes out as
        // "C=Jugend".
        for (int n = 1; n <= 15; ++n)
            if (row.trimmed(QStringLiteral("e_") + QChar(u'a' + n - 1)) == "J")
                regs << QString(QChar(u'A' + n - 1)) + "=" + row.trimmed(QStringLiteral("agegroup%1").arg(n));
        // Empty fields keep their place between the bars, so a missing birth year shows as "||"
        // and the columns stay aligned.
        out << QStringList{QString::number(row.integer("lfd_nr")),
                           row.trimmed("name"),
                           row.trimmed("vorname"),
                           row.trimmed("verein"),
                           row.trimmed("geb_jahr"),
                           row.trimmed("ttr"),
                           row.trimmed("internalnr"),
                           row.trimmed("sex") + "/" + row.trimmed("MÄ_L"),
                           regs.join(' ')}
                   .join('|');
    }
    return out;
}

// "code|bemerkung|age_group|auswahl" of the singles records in use.
QStringList diszDump(dbf::Table& d) {
    QStringList out;
    // The singles disciplines are records 1 to 15; the doubles after them are left out.
    for (int n = 1; n <= 15; ++n) {
        const dbf::Row r = d.row(n);
        // A record is skipped when both name and age group are empty. One with a name alone is
        // printed, since it is taken and cannot receive a new class.
        if (r.trimmed("bemerkung").isEmpty() && r.trimmed("age_group").isEmpty()) continue;
        out << QStringList{r.trimmed("disz"), r.trimmed("bemerkung"), r.trimmed("age_group"), r.trimmed("auswahl")}
                   .join('|');
    }
    return out;
}

// "internalnr|name|nachname|vorname|verein|bezirk|ak|age_group|geb_jahr|ttr|sex|type|type0".
QStringList spielerDump(PickerDesk& d) {
    // Keeps a missing file apart from an empty table: a refused save must not create the file,
    // while a save of players without numbers leaves a table with no rows.
    if (!d.tables().exists("Spieler_ttr")) return {"(keine Datei)"};
    dbf::Table& s = d.tables().use("Spieler_ttr").table();
    EXPECT_EQ(s.fields().size(), store::def::spieler_ttr().size()) << "the store's one structure";
    QStringList out;
    for (int r = 1; r <= s.recordCount(); ++r) {
        QStringList v;
        for (const char* f : {"internalnr", "name", "nachname", "vorname", "verein", "bezirk", "ak", "age_group",
                              "geb_jahr", "ttr", "sex", "type", "type0"})
            v << s.row(r).trimmed(f);
        out << v.join('|');
    }
    // The dump opened the table through use() and closes it again.
    d.tables().close("Spieler_ttr");
    return out;
}

// A participant entered before the picker opens. An empty nr makes the save compare names, club
// and birth year instead of the number.
struct Person {
    int lfd;
    QString name, vorname, verein, geb, nr, ttr;
};
// A singles discipline present before the save; an empty ageGroup leaves it with its name alone.
struct Disc {
    int n;
    QString name, ageGroup;
};

// The four tables are given as whole dumps, so an unwanted extra row fails a case as surely as a
// missing one. For a refused save teiln is ignored, and the dump taken before opening is compared
// instead.
struct SaveCase {
    const char* name;
    std::vector<Disc> disciplines;
    std::vector<Person> before;
    QStringList steps;
    bool saved;
    QStringList teiln;
    QStringList disz;
    QStringList spieler;
    // The last two have defaults because few rows need them: boxes shown by the save itself, and
    // numbers already in Spieler_ttr.
    QStringList boxes = {};
    QStringList spielerBefore = {};  // federation numbers Spieler_ttr holds already
};

// The row carries the values of the ranking list, even in the case where the participant found by
// number has another first name, year and rating.
const QString kMeierRow =
    "NR1001|Meier Hans|Meier|Hans|TSV Altdorf|Oberbayern-Nord|Herren|Herren|2008|1500|1|single|Einzel";

// Takes all 15 records but gives an age group to 14 of them. The count against the limit is then
// 14, so a new class can still be chosen, and the lack of a free record comes to light at the
// save.
std::vector<Disc> fourteenAndANameOnly() {
    static const char* g[] = {"Jungen 19",  "Jungen 18",  "Jungen 17",  "Jungen 16", "Jungen 15",
                              "Jungen 14",  "Jungen 13",  "Jungen 12",  "Jungen 11", "Jungen 10",
                              "Mädchen 19", "Mädchen 18", "Mädchen 17", "Mädchen 16"};
    std::vector<Disc> d;
    for (int i = 0; i < 14; ++i) d.push_back({i + 1, g[i], g[i]});
    d.push_back({15, "Eigene Klasse", ""});
    return d;
}

// New participants get lfd 0, and their club is cut at 14 characters: "SC Oberdorf Ti". A new
// class takes the lowest free record when its first player is processed, so Jugend gets A before
// Damen if Meier comes first, though Damen was chosen earlier. Sorting grid two by name changes
// that order: Berger leads and Damen gets A. A person in two classes is one participant with two
// registrations and one row in Spieler_ttr, which takes the first class. Players without a number
// are not added there.
const SaveCase kSaveCases[] = {
    {"AnExistingNumberIsOnlyRegistered",
     {{1, "Herren", "Herren"}},
     {{1, "Meier", "Johann", "Alter Verein", "2007", "NR1001", "1400"}},
     {"choose Herren", "take Meier"},
     true,
     {"1|Meier|Johann|Alter Verein|2007|1400|NR1001|/|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {kMeierRow}},
    {"TwoClassesForOnePerson",
     {{1, "Herren", "Herren"}, {2, "Jugend", "Jugend"}},
     {},
     {"choose Herren", "take Meier", "choose Jugend", "take Meier"},
     true,
     {"0|Meier|Hans|TSV Altdorf|2008|1500|NR1001|J/J|A=Herren B=Jugend"},
     {"E_A|Herren|Herren|A Herren", "E_B|Jugend|Jugend|B Jugend"},
     {kMeierRow}},
    {"ThreePlayersOfANewClassTakeTheLowestLetter",
     {{2, "Herren", "Herren"}},
     {},
     {"alle", "choose Se'in/Sen", "take Müller", "take Berger", "take Vogel"},
     true,
     {"0|Müller|Eva|TSV Altdorf|2010|1300|NR1002|/|A=Seniorinnen/Senioren",
      "0|Berger|Ida|SC Oberdorf Ti|1975|1200|NR1004|/|A=Seniorinnen/Senioren",
      "0|Vogel|Lisa|FC Unterberg||1000|NR1006|/|A=Seniorinnen/Senioren"},
     {"E_A|Seniorinnen/Senio|Seniorinnen/Senioren|A Seniorinnen/Senio", "E_B|Herren|Herren|B Herren"},
     {"NR1002|Müller Eva|Müller|Eva|TSV "
      "Altdorf|Oberbayern-Nord|Se'in/Sen|Seniorinnen/Senioren|2010|1300||single|Einzel",
      "NR1004|Berger Ida|Berger|Ida|SC Oberdorf "
      "Tischtennis|Oberbayern-Süd|Se'in/Sen|Seniorinnen/Senioren|1975|1200||single|"
      "Einzel",
      "NR1006|Vogel Lisa|Vogel|Lisa|FC Unterberg|Oberbayern|Se'in/Sen|Seniorinnen/Senioren||1000||single|Einzel"}},
    // the class chosen first has its first player later
    {"TwoNewClassesInProcessingOrder",
     {},
     {},
     {"choose Damen", "choose Jugend", "take Meier", "choose Damen", "take Müller"},
     true,
     {"0|Meier|Hans|TSV Altdorf|2008|1500|NR1001|J/J|A=Jugend", "0|Müller|Eva|TSV Altdorf|2010|1300|NR1002|/|B=Damen"},
     {"E_A|Jugend|Jugend|A Jugend", "E_B|Damen|Damen|B Damen"},
     {"NR1001|Meier Hans|Meier|Hans|TSV Altdorf|Oberbayern-Nord|Jugend|Jugend|2008|1500|1|single|Einzel",
      "NR1002|Müller Eva|Müller|Eva|TSV Altdorf|Oberbayern-Nord|Damen|Damen|2010|1300||single|Einzel"}},
    {"GridTwoSortedByNameGivesTheNameOrder",
     {},
     {},
     {"choose Herren", "take Zeller", "take Huber", "choose Damen", "take Müller", "take Berger", "sort2 Name"},
     true,
     {"0|Berger|Ida|SC Oberdorf Ti|1975|1200|NR1004|/|A=Damen",
      "0|Huber|Max|SC Oberdorf Ti|1970|1700|NR1003|J/J|B=Herren", "0|Müller|Eva|TSV Altdorf|2010|1300|NR1002|/|A=Damen",
      "0|Zeller|Uwe|DJK Niederfeld|1965|1600|NR1005|J/J|B=Herren"},
     {"E_A|Damen|Damen|A Damen", "E_B|Herren|Herren|B Herren"},
     {"NR1004|Berger Ida|Berger|Ida|SC Oberdorf Tischtennis|Oberbayern-Süd|Damen|Damen|1975|1200||single|Einzel",
      "NR1003|Huber Max|Huber|Max|SC Oberdorf Tischtennis|Oberbayern-Süd|Herren|Herren|1970|1700|1|single|Einzel",
      "NR1002|Müller Eva|Müller|Eva|TSV Altdorf|Oberbayern-Nord|Damen|Damen|2010|1300||single|Einzel",
      "NR1005|Zeller Uwe|Zeller|Uwe|DJK Niederfeld|Niederbayern|Herren|Herren|1965|1600|1|single|Einzel"}},
    {"WithoutNumberTheClubMatchesOver14Characters",
     {{1, "Herren", "Herren"}},
     {{5, "Kraus", "Ben", "TTC Grossstadt", "2001", "", "1111"}},
     {"choose Herren", "take Kraus"},
     true,
     {"5|Kraus|Ben|TTC Grossstadt|2001|1111||/|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {}},
    // another case in the surname or another birth year is someone else; "m" is not male
    {"ADifferentCaseOrYearMakesANewParticipant",
     {{1, "Herren", "Herren"}},
     {{5, "KRAUS", "Ben", "TTC Grossstadt", "2001", "", ""}, {6, "Schmidt", "Paul", "FC Unterberg", "1990", "", ""}},
     {"choose Herren", "take Kraus", "take Schmidt"},
     true,
     {"5|KRAUS|Ben|TTC Grossstadt|2001|||/|", "6|Schmidt|Paul|FC Unterberg|1990|||/|",
      "0|Kraus|Ben|TTC Grossstadt|2001|1250||J/J|A=Herren", "0|Schmidt|Paul|FC Unterberg|-|1100||/|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {}},
    // two players whose numbers are "-" are two people, saved without a number
    {"DashNumbersAreNoNumbers",
     {{1, "Herren", "Herren"}},
     {{7, "Nummer", "Strich", "FC Unterberg", "2009", "-", ""}},
     {"choose Herren", "take Schmidt", "take Adler"},
     true,
     {"7|Nummer|Strich|FC Unterberg|2009||-|/|", "0|Schmidt|Paul|FC Unterberg|-|1100||/|A=Herren",
      "0|Adler|Tom|FC Unterberg|2009|||J/J|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {}},
    {"NoFreeRecordWritesNothing",
     fourteenAndANameOnly(),
     {},
     {"alle", "choose Herren", "take Meier", "take Huber"},
     false,
     {},
     {"E_A|Jungen 19|Jungen 19|A Jungen 19", "E_B|Jungen 18|Jungen 18|B Jungen 18",
      "E_C|Jungen 17|Jungen 17|C Jungen 17", "E_D|Jungen 16|Jungen 16|D Jungen 16",
      "E_E|Jungen 15|Jungen 15|E Jungen 15", "E_F|Jungen 14|Jungen 14|F Jungen 14",
      "E_G|Jungen 13|Jungen 13|G Jungen 13", "E_H|Jungen 12|Jungen 12|H Jungen 12",
      "E_I|Jungen 11|Jungen 11|I Jungen 11", "E_J|Jungen 10|Jungen 10|J Jungen 10",
      "E_K|Mädchen 19|Mädchen 19|K Mädchen 19", "E_L|Mädchen 18|Mädchen 18|L Mädchen 18",
      "E_M|Mädchen 17|Mädchen 17|M Mädchen 17", "E_N|Mädchen 16|Mädchen 16|N Mädchen 16",
      "E_O|Eigene Klasse||O Eigene Klasse"},
     {"(keine Datei)"},
     {"ERROR:: Fehler: Zu viele Diszipline !"}},
    {"ANumberSpielerTtrHoldsIsNotAddedAgain",
     {{1, "Herren", "Herren"}},
     {},
     {"choose Herren", "take Meier", "take Zeller"},
     true,
     {"0|Meier|Hans|TSV Altdorf|2008|1500|NR1001|J/J|A=Herren",
      "0|Zeller|Uwe|DJK Niederfeld|1965|1600|NR1005|J/J|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {"NR1001||||||||||||",
      "NR1005|Zeller Uwe|Zeller|Uwe|DJK Niederfeld|Niederbayern|Herren|Herren|1965|1600|1|single|Einzel"},
     {},
     {"NR1001"}},
    // the second "Jugend" row of ak_code has no discipline under "alle", but its age group has one
    {"AClassOfAnAgeGroupInUseRegistersThere",
     {{3, "Jugend", "Jugend"}},
     {},
     {"alle", "choose Jugend#2", "take Meier"},
     true,
     {"0|Meier|Hans|TSV Altdorf|2008|1500|NR1001|J/J|C=Jugend"},
     {"E_C|Jugend|Jugend|C Jugend"},
     {"NR1001|Meier Hans|Meier|Hans|TSV Altdorf|Oberbayern-Nord|Jugend|Jugend|2008|1500|1|single|Einzel"}},
    {"GivenBackPlayersTakeNoPart",
     {},
     {},
     {"choose Herren", "take Meier", "take Huber", "back Meier", "choose Damen", "take Müller", "back Müller"},
     true,
     {"0|Huber|Max|SC Oberdorf Ti|1970|1700|NR1003|J/J|A=Herren"},
     {"E_A|Herren|Herren|A Herren"},
     {"NR1003|Huber Max|Huber|Max|SC Oberdorf Tischtennis|Oberbayern-Süd|Herren|Herren|1970|1700|1|single|Einzel"}},
};

class SaveCases : public testing::TestWithParam<SaveCase> {};

// Everything a case presupposes is written before open(), since opening reads and repairs the
// tables. The save is then judged by the state of the tables and not by its return value alone.
TEST_P(SaveCases, TheTablesAfterTheSave) {
    const SaveCase& c = GetParam();
    PickerDesk d;
    for (const Disc& x : c.disciplines) d.singles(x.n, x.name, x.ageGroup);
    for (const Person& x : c.before) d.participant(x.lfd, x.name, x.vorname, x.verein, x.geb, x.nr, x.ttr);
    if (!c.spielerBefore.isEmpty()) {
        dbf::Table& s = d.tables().create("Spieler_ttr", store::def::spieler_ttr()).table();
        // Sets just the number, so the row stays otherwise blank. If the save filled it in or
        // added the number again, the dump would no longer read "NR1001" followed by empty
        // columns.
        for (const QString& nr : c.spielerBefore) s.row(s.appendBlank()).setStr("internalnr", nr);
        d.tables().close("Spieler_ttr");
    }
    // Taken before opening, so for a refused case equality covers the opening, the steps and the
    // save together.
    const QStringList teilnBefore = teilnDump(d.teiln());
    AgeClassPicker& p = d.open();
    d.steps(c.steps);
    // Drops the boxes of the steps, so that the check below sees those of the save alone.
    d.boxes();
    // The result is empty when the save is refused; otherwise it carries the discipline names for
    // the participants form.
    const std::optional<participants::AgeClassChoice> r = p.speichern();
    EXPECT_EQ(r.has_value(), c.saved);
    EXPECT_EQ(d.boxes(), c.boxes);
    EXPECT_EQ(teilnDump(d.teiln()), c.saved ? c.teiln : teilnBefore);
    EXPECT_EQ(diszDump(d.disz()), c.disz);
    EXPECT_EQ(spielerDump(d), c.spieler);
    EXPECT_EQ(d.run.changes.marked(store::Changed::KoTeiln), c.saved);
    // A completed save closes the work table. After a refusal it stays open, so the user can give
    // players back and try again.
    EXPECT_EQ(d.tables().isOpen("tmp_Tln"), !c.saved) << "refused, the choice stays open";
    // Ends a refused case here, because r must not be dereferenced when it is empty.
    if (!r) return;
    EXPECT_TRUE(r->saved);
    // The result counts from 0 and the records from 1, so singles[0] belongs to E_A. Unused
    // records must match as well, as empty names.
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(r->singles[size_t(n - 1)], d.disz().row(n).trimmed("bemerkung")) << n;
}

// Each row becomes a test of its own with its own desk, so no case sees the tables of another.
INSTANTIATE_TEST_SUITE_P(AgeClasses, SaveCases, testing::ValuesIn(kSaveCases),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });

TEST(AgeClassSave, RefusedForLackOfRecordsNamesTheClassesAndLetsThePlayersBeGivenBack) {
    // The thirteen names match no class and so get no age group. They still occupy their records,
    // which leaves 14 and 15, and the whole class list is on offer.
    PickerDesk d;
    // two free records for three new classes
    for (int n = 1; n <= 13; ++n) d.singles(n, QStringLiteral("Gruppe %1").arg(n));
    AgeClassPicker& p = d.open();
    // Herren takes record 14 and Damen 15, in the order of their first players; Jugend finds none.
    d.steps({"choose Herren", "take Meier", "choose Damen", "take Müller", "choose Jugend", "take Adler"});
    d.boxes();
    EXPECT_FALSE(p.speichern());
    ASSERT_EQ(d.desk().shown.size(), 1u) << "one box for all";
    EXPECT_EQ(d.desk().shown[0].title, "ERROR:");
    // Only the class left without a record is named, not the two that would have found one.
    EXPECT_EQ(d.desk().shown[0].text,
              "Fehler: Zu viele Diszipline !\n\nKeine freie Einzel-Disziplin mehr für:\nJugend");
    d.boxes();
    // Adler was the only player of Jugend, so without him the class needs no record and the
    // remaining two fit.
    d.step("back Adler");
    const auto r = p.speichern();
    ASSERT_TRUE(r);
    EXPECT_EQ(d.boxes(), QStringList());
    EXPECT_EQ(r->singles[13], "Herren");
    EXPECT_EQ(r->singles[14], "Damen");
    // Two and not more: the refused attempt has left no participants behind.
    EXPECT_EQ(d.teiln().recordCount(), 2);
}

// The save compares the remembered district and club with koconfig and leaves the file alone when
// both are the same.
TEST(AgeClassSave, KoconfigIsWrittenOnlyWhenTheDistrictOrClubChanged) {
    struct Case {
        QStringList steps;
        QString after;  // "bezfilter|verfilter"
        bool written;
    };
    // Clearing the district and choosing the same one again is no change. In the third case the
    // filter is cleared at the end, yet Niederbayern is written, because clearing keeps the last
    // district chosen.
    const Case cases[] = {
        {{"choose Herren", "take Meier"}, "Oberbayern-Nord|", false},
        {{"bezirk ", "bezirk Oberbayern-Nord"}, "Oberbayern-Nord|", false},
        {{"bezirk Niederbayern", "verein DJK Niederfeld", "bezirk "}, "Niederbayern|DJK Niederfeld", true},
        {{"verein TSV Altdorf"}, "Oberbayern-Nord|TSV Altdorf", true},
    };
    for (const Case& c : cases) {
        PickerDesk d;
        d.tables().use("koconfig").table().row(1).setStr("bezfilter", "Oberbayern-Nord");
        // Closing puts the prepared value on disk before the first reading; otherwise that write
        // could be mistaken for one by the save.
        d.tables().closeAll();
        const QString file = d.tables().pathOf("koconfig");
        // Reads the raw file, so a change anywhere in it is noticed and not just in the two fields
        // compared below.
        auto bytes = [&] {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        };
        const QByteArray before = bytes();
        d.open();
        d.steps(c.steps);
        ASSERT_TRUE(d.p->speichern());
        // Closed once more so that the bytes read next include whatever the save has written.
        d.tables().closeAll();
        EXPECT_EQ(bytes() != before, c.written) << c.steps.join(", ").toStdString();
        const dbf::Row cfg = d.tables().use("koconfig").table().row(1);
        EXPECT_EQ(cfg.trimmed("bezfilter") + "|" + cfg.trimmed("verfilter"), c.after);
    }
}

// Spieler_ttr is one of several tables the save writes. If it cannot be opened, the participants
// and disciplines must be unchanged too, or a second attempt would start from a half-finished
// save.
TEST(AgeClassSave, ASpielerTtrHeldByAnotherProgramWritesNothing) {
    PickerDesk d;
    // Creates the file and closes it, since there must be something for the other holder to lock.
    d.tables().create("Spieler_ttr", store::def::spieler_ttr());
    d.tables().close("Spieler_ttr");
    // The lock lasts as long as this object, so it has to stay in scope until after speichern().
    testing_support::HeldElsewhere held(d.tables().pathOf("Spieler_ttr"), dbf::OpenMode::Exclusive);
    // Without a lock really in place the save would go through and the checks below would say
    // nothing about a refusal.
    ASSERT_TRUE(held.holding());
    d.open();
    d.steps({"choose Herren", "take Meier"});
    d.boxes();
    EXPECT_FALSE(d.p->speichern());
    ASSERT_EQ(d.desk().shown.size(), 1u);
    EXPECT_TRUE(d.desk().shown[0].text.contains("Spieler_ttr")) << d.desk().shown[0].text.toStdString();
    // No participant and no discipline has been written, although Herren would have needed a new
    // record.
    EXPECT_EQ(d.teiln().recordCount(), 0);
    EXPECT_EQ(diszDump(d.disz()), QStringList());
    EXPECT_TRUE(d.tables().isOpen("tmp_Tln")) << "the choice stays open";
    EXPECT_FALSE(d.run.changes.marked(store::Changed::KoTeiln));
}

// Creating a discipline must also bring ko_disz_vyk up to date, a second file with the same
// records.
TEST(AgeClassSave, ANewDisciplineRewritesTheCopyForVyk) {
    PickerDesk d;
    d.open();
    d.steps({"choose Herren", "take Meier"});
    ASSERT_TRUE(d.p->speichern());
    // Opened straight from the folder and not through the desk's tables, so the test sees what is
    // in the file itself. Herren is the first class, so it stands in record 1.
    dbf::TablePtr vyk = dbf::Table::open(d.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(vyk->row(1).trimmed("bemerkung"), "Herren");
    EXPECT_EQ(vyk->row(1).trimmed("age_group"), "Herren");
}

}  // namespace

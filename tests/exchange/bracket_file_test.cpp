// The bracket exchange file: its name from the discipline, the version signs a reader takes
// from its field names, and the player fields its writer fills from the participants.
#include "exchange/bracket_file.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using exchange::bracketFileName;
using exchange::bracketFileNamePart;

// The texts are UTF-8 and go through QString::fromUtf8 in the test, or the umlauts and "ß" would
// be misread.
struct NameCase {
    const char* code;
    const char* name;
    const char* file;
};

}  // namespace

// The name is code, two underscores, the converted discipline name and ".DBF". Each replaced
// character gives its own underscore and runs are not merged: in "Herren: A?*" the colon and the
// blank give two, "?" and "*" two more, so the result is HERREN__A__. Capitals made from the whole
// string would turn "ß" into "SS" and lead to another file name.
TEST(BracketFileName, IsCodeAndNameInCapitalsWithBlanksAndSlashesAsUnderscores) {
    const NameCase cases[] = {
        {"E_C", "Jungen U15", "E_C__JUNGEN_U15.DBF"},
        {"E_A", "Herren A/B", "E_A__HERREN_A_B.DBF"},
        {"E_A", "Damen/Herren A", "E_A__DAMEN_HERREN_A.DBF"},
        {"D_B", "  Mixed  ", "D_B__MIXED.DBF"},                // surrounding blanks go
        {"E_B", "Schüler Straße", "E_B__SCHÜLER_STRAßE.DBF"},  // letters one by one, "ß" as it is
        {"E_D", "Herren A.", "E_D__HERREN_A..DBF"},            // an ordinary name stays as the rule gives it
        // characters that cannot stand in a file name become "_" as "/" does
        {"E_E", "Herren: A?*", "E_E__HERREN__A__.DBF"},
        {"E_F", "A\\B<C>D|E\"F", "E_F__A_B_C_D_E_F.DBF"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(bracketFileName(QString::fromUtf8(c.code), QString::fromUtf8(c.name)), QString::fromUtf8(c.file))
            << c.name;
    EXPECT_EQ(bracketFileNamePart("Herren A/B"), "HERREN_A_B");
    // The older form has the code alone, without the discipline's name; the blank behind the code
    // is dropped.
    EXPECT_EQ(exchange::olderBracketFileName("E_C "), "E_C.DBF");
}

// Own files carry TTR1 but no surname field, and the extended foreign structure carries both.
// Ratings and surname are thus separate signs, and one must not be concluded from the other.
TEST(BracketFileSigns, AreReadFromTheFieldNamesWithoutRegardToCase) {
    using dbf::C;
    const dbf::Structure& own = exchange::extKoFeldStructure();
    // The first 22 fields are the slot fields, which the exchange file shares with the work copy.
    dbf::Structure oldVyk(store::def::zeit().begin(), store::def::zeit().begin() + 22);
    for (const char* f : {"Name", "Vorname", "Verein", "Verband", "InternalNr", "Age_Group"})
        oldVyk.push_back(C(QString::fromLatin1(f), f == std::string("Name") ? 20 : 14));
    dbf::Structure newVyk = oldVyk;
    // Written in small letters on purpose, while the own structure has TTR1: a reader that minds
    // the case would miss both signs.
    newVyk.push_back(C("nachname", 30));
    newVyk.push_back(C("ttr1", 4));

    const struct {
        const dbf::Structure* fields;
        bool ratings, partners, surname;
    } cases[] = {{&own, true, true, false}, {&oldVyk, false, false, false}, {&newVyk, true, false, true}};
    for (const auto& c : cases) {
        // The temporary table lives until the end of this statement, so the signs have to be plain
        // values that do not refer to it.
        const exchange::VersionSigns v = exchange::versionSigns(*dbf::Table::createTemp(*c.fields));
        EXPECT_EQ(v.ratings, c.ratings);
        EXPECT_EQ(v.partners, c.partners);
        EXPECT_EQ(v.surname, c.surname);
    }
    // An assertion that stops the test, because the lines below index into the list. Counted from
    // 0, entry 21 is the last of the 22 slot fields, and the players' fields follow it.
    ASSERT_EQ(own.size(), 40u);
    EXPECT_EQ(own[21].name, "Satz_5");
    EXPECT_EQ(own[26].name, "Mä_l");
}

TEST(BracketFileRows, CarryThePlayersDataBesideEverySlotAsTheParticipantsHoldIt) {
    dbf::TablePtr teiln = dbf::Table::createTemp(store::def::ko_teiln());
    // Everything but number, surname, association and mark is the same for each person, so the
    // expected first name, sex, year and rating can be fixed values below.
    auto person = [&](int nr, const char* name, const char* verband, bool marked = false) {
        const int r = teiln->appendBlank();
        const dbf::Row p = teiln->row(r);
        p.setNum("lfd_nr", nr);
        p.setStr("name", QString::fromUtf8(name));
        p.setStr("vorname", "Hans");
        p.setStr("verein", "TTC Nord");
        p.setStr("verband", QString::fromUtf8(verband));
        p.setStr(u"MÄ_L", "J");
        p.setStr("ttr", "1712");
        p.setStr("geb_jahr", "1961");
        p.setStr("internalnr", QStringLiteral("NU%1").arg(nr));
        teiln->setDeleted(r, marked);
    };
    person(7, "Meier", "BzNor");    // an association of five characters
    person(8, "", "BzN");           // no surname
    person(9, "Schulz", "", true);  // marked, still his number

    dbf::TablePtr work = dbf::Table::createTemp(store::def::zeit());
    // Five entries for 16 slots: the fourth is empty on purpose, and slots 6 to 16 get no entry.
    // Nobody has the number 321, so that slot has nothing but its text.
    bracket::appendBlock(*work, "E_F", 16,
                         {{7, 0, bracket::singlesText(7, "Meier", "Hans")},
                          {8, 0, QStringLiteral("  8-Ohne Namen")},
                          {321, 0, QStringLiteral("321-Fremder Spieler vom Nachbarn")},
                          {},
                          {9, 0, bracket::singlesText(9, "Schulz", "Hans")}},
                         true);
    // The age group goes in cut off after 17 characters and is expected in the file as the full
    // "Seniorinnen/Senioren".
    const dbf::TablePtr out = exchange::buildBracketFile(*work, *teiln, "Seniorinnen/Senio");

    ASSERT_EQ(out->recordCount(), 16);
    // the slot fields as the work copy holds them
    for (int r = 1; r <= 16; ++r)
        for (int f = 0; f < 22; ++f) EXPECT_EQ(out->str(r, f), work->str(r, f)) << r << " " << f;
    // What each slot must show. "BzNor" is cut to the four characters of its field. Slot 2 has a
    // participant without a surname, so the slot's text stands in for the name while his other
    // data are filled in.
    const struct {
        int slot;
        const char* name;
        const char* verband;
        const char* internalnr;
        const char* ageGroup;
        const char* ttr;
    } rows[] = {
        {1, "Meier", "BzNo", "NU7", "Seniorinnen/Senioren", "1712"},
        {2, "  8-Ohne Namen", "BzN", "NU8", "Seniorinnen/Senioren", "1712"},
        {3, "321-Fremder Sp", "", "", "", ""},  // nobody here: the text, cut to 14, and nothing else
        {4, "", "", "", "", ""},
        {5, "Schulz", "", "NU9", "Seniorinnen/Senioren", "1712"},
    };
    for (const auto& e : rows) {
        const dbf::Row r = out->row(e.slot);
        // The expected text is trimmed too, because slot 2's begins with two blanks.
        EXPECT_EQ(r.trimmed("Name"), QString::fromUtf8(e.name).trimmed()) << e.slot;
        EXPECT_EQ(r.trimmed("Verband"), e.verband) << e.slot;
        EXPECT_EQ(r.trimmed("InternalNr"), e.internalnr) << e.slot;
        EXPECT_EQ(r.trimmed("Age_Group"), e.ageGroup) << e.slot;
        EXPECT_EQ(r.trimmed("TTR1"), e.ttr) << e.slot;
        // A rating is expected just where the participant was found, so its first character tells
        // the two kinds of slot apart: false for 3 and 4, true for 1, 2 and 5.
        const bool found = *e.ttr != 0;
        EXPECT_EQ(r.trimmed("Vorname"), found ? "Hans" : "") << e.slot;
        EXPECT_EQ(r.trimmed(u"Mä_l"), found ? "J" : "") << e.slot;
        EXPECT_EQ(r.trimmed("Geb_Jahr1"), found ? "1961" : "") << e.slot;
        // The block holds singles, so the partner's fields stay empty even where the player was
        // found.
        for (const char* f :
             {"PName", "PVorname", "PVerein", "PVerband", "PMä_l", "InterneNr2", "TTR2", "Geb_Jahr2", "Player"})
            EXPECT_TRUE(r.isEmpty(QString::fromUtf8(f))) << e.slot << f;
    }
    // Read untrimmed: the two leading blanks belong to the text, which fills the 14 characters
    // exactly.
    EXPECT_EQ(out->row(2).str("Name"), "  8-Ohne Namen");  // the text as it stands
}

/*
 * Tests how bracket data becomes printable text, using dbf tables in a temporary tournament, and
 * checks the rules that lay out the round columns. prepareTeiln hands out a cursor over the
 * participants, and NameTexts turns participant numbers into names through it or falls back to the
 * text stored in the bracket record. A bracket is addressed as anf + position: positions 1 to N -
 * 1 carry the matches, and position N carries the third-place match. BracketBlock finds the
 * semifinal losers by position, from a record offset or through a filtered alias. The column tests
 * build no tournament and call functions of field size, position and round directly.
 */
#include "output/bracket_reader.h"
#include "output/round_columns.h"

#include "bracket/model.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using output::BracketBlock;
using output::NameTexts;
using output::Wording;

namespace {

struct Person {
    int nr;
    QString name, vorname, verein, verband;
};

// Writes raw rows, so a test can set numbers with gaps, out of order or zero. appendBlank yields
// the record number that row() then needs to reach the new row.
void addPeople(testing_support::Tournament& t, const std::vector<Person>& people) {
    dbf::Cursor& c = t.tables().use("ko_teiln");
    for (const Person& p : people) {
        dbf::Row r = c.table().row(c.table().appendBlank());
        r.setNum("lfd_nr", p.nr);
        r.setStr("name", p.name);
        r.setStr("vorname", p.vorname);
        r.setStr("verein", p.verein);
        r.setStr("verband", p.verband);
    }
}

// Two leading blanks, 18 characters of text and two trailing blanks remain after the cut to 22.
// Because blanks stand at both ends, a fallback that trims or pads differently fails the
// comparison.
const QString kStored = QStringLiteral("  9-Gespeichert Text   ").left(22);

}  // namespace

TEST(NameTexts, SinglesAndPairsInBothForms) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    addPeople(t, {
                     {5, "Meier", "", "", ""},
                     {7, "Müller", "Anna", "TTC Au", "OBB"},
                     {12, "Schmidt", "Jo", "", "BV"},
                     {101, "Abcdefghijklmn", "", "", ""},
                     {8, "Opqrstuv", "", "", ""},
                     {9, "Opqrstu", "", "", ""},
                     {20, "Abcdefghijk", "", "", ""},
                     {21, "Lmnopqrst", "", "", ""},
                     {22, "Lmnopqrs", "", "", ""},
                     {0, "Ohne Nummer", "", "", ""},
                 });
    const output::PreparedTeiln prepared = output::prepareTeiln(t.tables());
    NameTexts names(*prepared.cursor);

    struct Single {
        int nr;
        QString kurz, lang;
    };
    // The long form adds club and association, each with its own punctuation only when it is
    // filled: number 12 has no club, so its brackets follow the name without a comma. Number 0
    // does exist in the table, yet the lookup must not return "Ohne Nummer" for it.
    const Single singles[] = {
        {5, "(005) Meier", "(005) Meier"},  // nothing after the name: no blank, comma or brackets
        {7, "(007) Müller Anna", "(007) Müller Anna,TTC Au (OBB)"},
        {12, "(012) Schmidt Jo", "(012) Schmidt Jo (BV)"},
        {44, kStored, kStored},  // not in the table: the side's stored 22 characters
        {0, kStored, kStored},   // a participant not numbered yet is no one's name
    };
    for (const Single& s : singles) {
        EXPECT_EQ(names.Such_Einz(s.nr, false, kStored), s.kurz) << s.nr;
        EXPECT_EQ(names.Such_Einz(s.nr, true, kStored), s.lang) << s.nr;
    }

    struct Pair {
        int nr1, nr2;
        QString kurz, lang;
    };
    // The short form holds only the two surnames, while the long one adds unpadded numbers. For
    // 101 and 9 the long text has 20 + 4 + 11 = 35 characters and stays whole; partner 8 has one
    // letter more, so 36 is reached and the first half is cut to 17. The limits are separate: 20
    // and 21 overflow the short form with 11 + 1 + 9 = 21 but fit the long one with 34.
    const Pair pairs[] = {
        {7, 12, "Müller/Schmidt", "(7) Müller  / (12) Schmidt"},
        // joined to 36 characters: 17 + "/ " + 17; 35 stay whole
        {101, 8, kStored, "(101) Abcdefghijk/ (8) Opqrstuv"},
        {101, 9, kStored, "(101) Abcdefghijklmn  / (9) Opqrstu"},
        // the surnames with "/": 21 characters give the stored text, 20 stay
        {20, 21, kStored, "(20) Abcdefghijk  / (21) Lmnopqrst"},
        {20, 22, "Abcdefghijk/Lmnopqrs", "(20) Abcdefghijk  / (22) Lmnopqrs"},
        {7, 44, kStored, kStored},  // partner not found
        {44, 7, kStored, kStored},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(names.Such_Dopp(p.nr1, p.nr2, false, kStored), p.kurz) << p.nr1 << "/" << p.nr2;
        EXPECT_EQ(names.Such_Dopp(p.nr1, p.nr2, true, kStored), p.lang) << p.nr1 << "/" << p.nr2;
    }
}

TEST(NameTexts, SideTextsTakeTheirSidesNumbersAndPlaceholders) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(20);
    // Record anf + k serves two purposes: it holds the player of slot k and the winner of match k.
    // Slot 3 gets number 0, which makes it an empty slot.
    const int anf = t.block("E_A", 16, {3, 4, 0, 6});
    dbf::Table& z = t.zeit();
    z.row(anf + 2).setNum("p_nr", 14);    // a pair in the second slot
    t.decide(anf, 1, false);              // 4 wins: the winner side differs from the slot side
    z.row(anf + 4).setNum("lfd_nr", 77);  // a number missing from the participants
    z.row(anf + 4).setStr("spi", "Alt gespeichert");
    const output::PreparedTeiln prepared = output::prepareTeiln(t.tables());
    NameTexts names(*prepared.cursor);

    // The slot side is shown in the long form and the winner side in the short one, so only the
    // first text carries the club. Both come from the same record but use different numbers, 3 and
    // 4.
    EXPECT_EQ(names.Spi_Daten(z.row(anf + 1), false, "&nbsp;"), "(003) Name3 Vorname3,Verein3");
    EXPECT_EQ(names.Gew_Daten(z.row(anf + 1), false, "&nbsp;"), "(004) Name4 Vorname4");
    EXPECT_EQ(names.Spi_Daten(z.row(anf + 2), true, " "), "(4) Name4  / (14) Name14");
    EXPECT_EQ(names.Gew_Daten(z.row(anf + 2), false, " "), " ");            // blank winner side
    EXPECT_EQ(names.Spi_Daten(z.row(anf + 3), false, "&nbsp;"), "&nbsp;");  // empty slot
    // The unknown number 77 leads back to the stored slot text, returned at its full field width
    // of 22. The placeholder is for a side without a number, not for a number that is not found.
    EXPECT_EQ(names.Spi_Daten(z.row(anf + 4), false, " "), QString("Alt gespeichert").leftJustified(22));
}

TEST(NameTexts, PreparingTheParticipantsDropsTheirFilterAndKeepsItDropped) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(5);
    // With the tables closed, the first prepareTeiln has to open ko_teiln itself, which is what
    // openedHere records.
    t.closeAll();
    output::PreparedTeiln first = output::prepareTeiln(t.tables());
    EXPECT_TRUE(first.openedHere);
    // The filter and the name order are set on the cursor that the second call will meet, so that
    // call has to undo both and go back to the first record.
    first.cursor->setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") == 3; });
    first.cursor->setOrder("name");
    const output::PreparedTeiln again = output::prepareTeiln(t.tables());
    EXPECT_FALSE(again.openedHere);
    EXPECT_FALSE(again.cursor->hasFilter());
    EXPECT_EQ(again.cursor->order(), "lfd_nr");
    EXPECT_EQ(again.cursor->recno(), 1);
    output::releaseTeiln(t.tables(), again);  // not opened here: stays open
    EXPECT_TRUE(t.tables().isOpen("ko_teiln"));
    // Only the holder whose call opened the table closes it. The release of the second holder
    // before this one must leave the table open for the first.
    output::releaseTeiln(t.tables(), first);
    EXPECT_FALSE(t.tables().isOpen("ko_teiln"));
}

namespace {

// A 16 field after an 8 field of another discipline, decided up to the quarterfinals (the upper
// player wins), with the semifinals decided as a case says.
struct Semis {
    const char* what;
    // A semifinal's loser is the winner of the quarterfinal that did not win it. In a 16 field the
    // upper semifinal is position 4, fed by 2 (left) and 6 (right); the lower one is 12, fed by 10
    // and 14. With upper = 1 the winner of 2 goes through, so the loser stands at 6. An open
    // semifinal yields its own position, 4 or 12.
    int upper;  // 0 open, 1 the left quarterfinal's winner wins, 2 the right one's
    int lower;
    int expectUpper, expectLower;  // position of the record found
};

}  // namespace

TEST(ThirdPlaceFinder, FindsTheSemifinalLosersFromEitherQuarterfinal) {
    const Semis cases[] = {
        {"upper open, lower from the left", 0, 1, 4, 14},
        {"upper from the right, lower open", 2, 0, 2, 12},
        {"both from the left", 1, 1, 6, 14},
        {"both from the right", 2, 2, 2, 10},
    };
    for (const Semis& c : cases) {
        testing_support::TempFolder dir;
        testing_support::Tournament t(dir.path());
        t.participants(30);
        // The 8 field in front shifts the 16 field, so positions and record numbers differ; the
        // field behind it gives a search that runs past position 16 something wrong to find.
        t.fullBlock("E_B", 8, 8);
        const int anf = t.fullBlock("E_A", 16, 16);
        t.fullBlock("E_C", 16, 16);
        // Rounds go in ascending order, because the quarterfinals take their players from the
        // first round and the semifinals from the quarterfinals.
        t.playRound(anf, 16, 1).playRound(anf, 16, 2);
        if (c.upper) t.decide(anf, 4, c.upper == 1, "1,2,3");
        if (c.lower) t.decide(anf, 12, c.lower == 1, "4,5,6");
        dbf::Table& z = t.zeit();
        z.row(anf + 16).setStr("gew", "Dritter");
        z.row(anf + 16).setStr("ergebnis", "  9,9,9 ");

        dbf::Cursor& byRecord = t.tables().open("zeit", "ko_feld");
        BracketBlock block = BracketBlock::fromRecord(byRecord, anf, 16);
        // The search moves the cursor it was given, so a caller that still needs its old record
        // has to remember it.
        EXPECT_EQ(block.spi1_3Platz(16), anf + c.expectUpper) << c.what;
        EXPECT_EQ(byRecord.recno(), anf + c.expectUpper) << c.what;  // the block stands there
        EXPECT_EQ(block.spi2_3platz(16), anf + c.expectLower) << c.what;

        // the writers' filtered alias counts from its own top and ends at position N
        dbf::Cursor& alias = t.tables().open("zeit", "html");
        // Only the filter bounds this block: size() is 16 because that many records carry the
        // discipline, whereas fromRecord is told its offset and size.
        alias.setFilter([](const dbf::Row& r) { return r.str("disz") == "E_A"; });
        BracketBlock filtered = BracketBlock::fromAlias(alias);
        EXPECT_EQ(filtered.size(), 16);
        EXPECT_EQ(filtered.recno(16), anf + 16);
        EXPECT_EQ(filtered.spi1_3Platz(16), anf + c.expectUpper) << c.what;
        EXPECT_EQ(filtered.spi2_3platz(16), anf + c.expectLower) << c.what;

        // The names come back exactly as stored, padding included, but the result is trimmed: "
        // 9,9,9 " becomes "9,9,9".
        const output::Platz3Texts pl3 = block.Platz3_Berechnung(16);
        EXPECT_EQ(pl3.oben, z.row(anf + c.expectUpper).str("gew")) << c.what;  // stored, 22 characters
        EXPECT_EQ(pl3.unten, z.row(anf + c.expectLower).str("gew")) << c.what;
        EXPECT_EQ(pl3.sieger, QString("Dritter").leftJustified(22));
        EXPECT_EQ(pl3.ergebnis, "9,9,9");
        if (!c.upper) {
            // An open semifinal leads to its own record, whose winner field is still blank, so the
            // text is blank as well.
            EXPECT_TRUE(pl3.oben.trimmed().isEmpty());
        }
    }
}

TEST(RoundColumns, CaptionsAndEmphasisedNumbersOfEverySize) {
    struct Case {
        int n;
        int imax;
        QStringList html, sheet;
        // Numbers are emphasised at both ends of equal sections: 8 slots long for N = 16, 16 for
        // 32 and 64, 32 for 128. For 256 and 512 the first section fills the 64 numbers looked at
        // here.
        std::vector<int> emphasisedUpTo64;
    };
    const QString hFin = "&nbsp;&nbsp;&nbsp;Finale&nbsp;&nbsp;&nbsp;", sFin = "  Finale   ";
    const Case cases[] = {
        {16, 3, {"1/4 Finale", "1/2 Finale", hFin}, {"1/4 Finale", "1/2 Finale", sFin}, {1, 8, 9, 16}},
        {32,
         4,
         {"2.Runde", "1/4 Finale", "1/2 Finale", hFin},
         {"  2.Runde  ", "1/4 Finale", "1/2 Finale", sFin},
         {1, 16, 17, 32}},
        {64,
         5,
         {"2.Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", hFin},
         {"  2.Runde  ", "1/8 Finale", "1/4 Finale", "1/2 Finale", sFin},
         {1, 16, 17, 32, 33, 48, 49, 64}},
        {128,
         6,
         {"2.Runde", "3.Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", hFin},
         {"  2.Runde  ", "  3.Runde  ", "1/8 Finale", "1/4 Finale", "1/2 Finale", sFin},
         {1, 32, 33, 64}},
        {256,
         7,
         {"2.Runde", "3.Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", hFin},
         {"  2.Runde  ", "  3.Runde  ", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", sFin},
         {1, 64}},
        {512,
         8,
         {"2.Runde", "3.Runde", "4.Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", hFin},
         {"  2.Runde  ", "  3.Runde  ", "  4.Runde  ", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", sFin},
         {1, 64}},
    };
    for (const Case& c : cases) {
        // imax is the number of round columns with a caption from roundCaption, one less than the
        // binary logarithm of N: 16 gives 3 and 512 gives 8. The champion's column comes after
        // them and takes its heading from lastColumnCaption, so roundCaption is empty there.
        EXPECT_EQ(output::imax(c.n), c.imax) << c.n;
        QStringList html, sheet;
        for (int i = 1; i <= output::imax(c.n); ++i) {
            html << output::roundCaption(c.n, i, Wording::Html);
            sheet << output::roundCaption(c.n, i, Wording::Spreadsheet);
        }
        EXPECT_EQ(html, c.html) << c.n;
        EXPECT_EQ(sheet, c.sheet) << c.n;
        EXPECT_EQ(output::roundCaption(c.n, c.imax + 1, Wording::Html), "") << c.n;
        std::vector<int> emph;
        for (int k = 1; k <= std::min(c.n, 64); ++k)
            if (output::emphasised(k, c.n)) emph.push_back(k);
        EXPECT_EQ(emph, c.emphasisedUpTo64) << c.n;
    }
    EXPECT_EQ(output::imax(8), 2);  // too small to write
    EXPECT_EQ(output::firstRoundCaption(Wording::Html), "&nbsp;1.Runde&nbsp;");
    EXPECT_EQ(output::firstRoundCaption(Wording::Spreadsheet), "       1.Runde       ");
    EXPECT_EQ(output::lastColumnCaption(Wording::Html), "Gewinner");
    EXPECT_EQ(output::lastColumnCaption(Wording::Spreadsheet), " Gewinner ");
}

// Every node of a round column has its result in the row below, and of each two nodes that feed
// one node exactly the upper one opens the join, which reaches down to its partner of the same
// round.
TEST(RoundColumns, ResultRowsAndJoinsFitTheSlotModel) {
    for (int n = 16; n <= 512; n *= 2) {
        const int last = output::imax(n) + 1;
        for (int k = 1; k < n; ++k) {
            // malOf gives the round whose column holds position k. For N = 16, position 1 is in
            // round 1, 2 in round 2, 4 in round 3 and 8, the final, in round 4, which equals last.
            const int i = bracket::malOf(k);
            ASSERT_TRUE(i >= 1 && i <= last) << n << " " << k;
            EXPECT_TRUE(output::resultRow(k + 1, i)) << n << " " << k;
            EXPECT_FALSE(output::resultRow(k, i)) << n << " " << k;  // a result never covers a winner
            if (i > output::imax(n)) continue;                       // the champion joins nothing
            // The parent lies midway between its two feeders, so mirroring k at it gives the
            // partner. Position 2 has parent 4 and therefore partner 4 * 2 - 2 = 6, which is also
            // 2 + (1 << 2).
            const int sibling = bracket::parentOf(k, n) * 2 - k;
            EXPECT_EQ(bracket::malOf(sibling), i) << n << " " << k;
            EXPECT_NE(output::upperFeeder(k, i), output::upperFeeder(sibling, i)) << n << " " << k;
            if (output::upperFeeder(k, i)) {
                EXPECT_EQ(sibling, k + (1 << i)) << n << " " << k;
            }
        }
    }
}

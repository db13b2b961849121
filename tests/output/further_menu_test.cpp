/*
 * Checks the popup of further tournament functions, from its texts to what a choice sets off.
 * Control runs through output functions in a chain: sonstigesMenu builds the bars, choiceCode
 * turns a picked position into a number, and sonstigesAction turns that number into a target.
 * These three are called with plain values and need no tables. The two table helpers,
 * exportHasRows and reopenBracketTables, run against a tournament built in a temporary folder,
 * with its tables closed beforehand so that the helper itself has to open them.
 */
#include "output/further_menu.h"

#include "dbf/table.h"
#include "store/definitions.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using output::MenuAction;
using platform::MenuChoice;
using platform::MenuItem;
using testing_support::TempFolder;

namespace {

// What decides whether a line is enabled: Discipline follows the first argument of sonstigesMenu,
// Referees the second, and Always holds for both values of either. Separators count as Always, so
// they are expected enabled too.
enum Needs { Always, Discipline, Referees };

// One line of the popup as the operator sees it: the prompt, what it needs to be usable and
// its status text; a sub-popup's entries follow their bar, marked by sub.
struct Line {
    // True for an entry of a sub-popup. Such lines must stand directly behind their bar, since the
    // test flattens the menu in that order and compares by position.
    bool sub;
    const char* text;
    Needs needs;
    // Compared exactly, so an empty string demands that the item has no status text.
    const char* status;
};

// clang-format off
const Line kLines[] = {
    {false, "KO-Felder sperren ",                Always,     ""},
    {false, "Freilos autom. für 1.Runde",        Discipline, ""},
    {false, "-",                                 Always,     ""},
    {false, "Schiedsrichter ",                   Referees,   "z.Z. verfügbare Schiedsrichter, Schiedsrichter freigeben."},
    {true,  "z.Z. verfügbare Schiedsrichter",    Referees,   ""},
    {true,  "-",                                 Always,     ""},
    {true,  "Schiedsrichter freigeben.",         Referees,   ""},
    {false, "-",                                 Always,     ""},
    {false, "KO-Ausdrucke ",                     Discipline, ""},
    {true,  "Ausdruck nur mit Spielern",         Discipline, ""},
    {true,  "   ''    + Ergebnis",               Discipline, ""},
    {true,  "   ''    + Ergebnis + Tisch/Uhrzeit", Discipline, ""},
    {true,  "Ausdruck aller Daten für Analyse",  Discipline, ""},
    {false, "Nach EXCEL übertragen",             Discipline, ""},
    {false, "Als HTML-Datei abspeichern",        Discipline, ""},
    {false, "Turnier-Sieger Plätze 1-3",         Always,     ""},
    {true,  "Ausduck der Turnier-Sieger",        Always,     ""},
    {true,  "Übernahme Daten ins Excel",         Always,     ""},
    {false, "-",                                 Always,     ""},
    {false, "Zoom KO-Feld (Spieler Info)",       Discipline, ""},
    {false, "Spieler Info (Wo im Turnier)",      Always,     ""},
    {false, "Zeitplan Änderungen",               Discipline, ""},
    {false, "-",                                 Always,     ""},
    {false, "-",                                 Always,     ""},
    {false, "Korrektur-Progr. (n. Absturz)",     Always,     "Aufruf nach Rechner-Absturz, oder sonstigen Ungereimtheiten !"},
    {false, "-",                                 Always,     ""},
    {false, "Click-TT Datei erstellen.(nur KO)", Always,     ""},
    {true,  "XML-Datei erstellen",               Always,     ""},
    {true,  "-",                                 Always,     ""},
    {true,  "übernommene Spiele",                Always,     ""},
    {true,  "nicht übernommene Spiele",          Always,     ""},
    {true,  "Teiln. ohne Click-TT Daten",        Always,     ""},
    {true,  "verschiedene Altersklassen",        Always,     ""},
    {true,  "Altersklasse nicht im Click-tt",    Always,
     "Vermutlich fehlende Aktualisierung mit Click-TT oder bei Einstellung fehlende Zuordnung der Doppel zu Click-tt"},
    {true,  "Doppel-Meldefehler Click-tt",       Always,     ""},
};
// clang-format on

}  // namespace

TEST(FurtherMenu, EveryBarAndEntryInItsPlaceEnabledByDisciplineAndReferees) {
    for (const bool shown : {false, true}) {
        for (const bool iri : {false, true}) {
            // Has to outlive flat, which holds pointers into this vector and into the sub vectors
            // of its bars.
            const std::vector<MenuItem> menu = output::sonstigesMenu(shown, iri);
            // flatten the popup in the order of the lines
            std::vector<std::pair<bool, const MenuItem*>> flat;
            // Taken by reference: a copy of the bar would be gone after each pass and leave its
            // pointers dangling.
            for (const MenuItem& bar : menu) {
                flat.push_back({false, &bar});
                for (const MenuItem& e : bar.sub) flat.push_back({true, &e});
            }
            // An ASSERT, because the loop below uses k as index into both lists; with unequal
            // lengths it would read past the end of kLines.
            ASSERT_EQ(flat.size(), std::size(kLines));
            for (size_t k = 0; k < flat.size(); ++k) {
                const Line& l = kLines[k];
                const MenuItem& m = *flat[k].second;
                // With shown false and iri true, for instance, "Freilos autom. für 1.Runde" must
                // be disabled while "Schiedsrichter " and its two entries are enabled.
                const bool enabled = l.needs == Discipline ? shown : l.needs == Referees ? iri : true;
                SCOPED_TRACE(QString("%1 shown=%2 iri=%3").arg(QString::fromUtf8(l.text)).arg(shown).arg(iri));
                EXPECT_EQ(flat[k].first, l.sub);
                EXPECT_EQ(m.text, QString::fromUtf8(l.text));
                EXPECT_EQ(m.status, QString::fromUtf8(l.status));
                EXPECT_EQ(m.enabled, enabled);
            }
        }
    }
}

// Positions count from 0 and include separators, and a sub of -1 means the bar itself. The codes
// are no simple sum of the position: in bar 3 the separator uses up a number (entries 0 and 2 give
// 21 and 23), in bar 17 it does not (entries 0 and 2 give 200 and 201).
TEST(FurtherMenu, OnlyABarOrEntryWithoutSubPopupSetsAChoice) {
    const struct {
        MenuChoice choice;
        int code;
    } cases[] = {
        {{}, 0},        // Escape or a click outside
        {{2, -1}, 0},   // a separator
        {{5, -1}, 0},   // a bar that only opens its sub-popup
        {{17, 1}, 0},   // the separator of a sub-popup
        {{17, 8}, 0},   // beyond a sub-popup
        {{18, -1}, 0},  // beyond the popup
        {{0, 3}, 0},    // a plain bar has no entries
        {{0, -1}, 40}, {{1, -1}, 65}, {{3, 0}, 21},   {{3, 2}, 23},   {{5, 0}, 31},   {{5, 3}, 34},   {{6, -1}, 100},
        {{8, 0}, 91},  {{8, 1}, 92},  {{11, -1}, 50}, {{15, -1}, 60}, {{17, 0}, 200}, {{17, 2}, 201}, {{17, 7}, 206},
    };
    // The printed item and sub identify the failing row, and EXPECT lets the remaining rows run.
    for (const auto& c : cases) EXPECT_EQ(output::choiceCode(c.choice), c.code) << c.choice.item << "/" << c.choice.sub;
}

// Codes such as 31 to 34, 65 and 100 belong to lines that kLines marks as Discipline. The action
// is asked for them directly, with no discipline shown, so the rule holds even when the disabled
// menu line did not stop the choice.
TEST(FurtherMenu, ChoicesOnTheShownDisciplineWithoutOneOnlyShowTheInfoAndResume) {
    for (const int code : {31, 32, 33, 34, 10, 45, 65, 80, 100}) {
        const MenuAction a = output::sonstigesAction(code, false, 3);
        EXPECT_EQ(a.target, MenuAction::Target::NeedDiscipline) << code;
        EXPECT_TRUE(a.resume) << code;
        EXPECT_FALSE(a.clearDiszFilter) << code;
    }
    // these work on every discipline or none
    for (const int code : {0, 21, 23, 40, 50, 60, 91, 92, 200, 201, 206})
        EXPECT_NE(output::sonstigesAction(code, false, 3).target, MenuAction::Target::NeedDiscipline) << code;
}

TEST(FurtherMenu, AnExportTableCountsOnlyWhenItCanBeReadAndHoldsARow) {
    const struct {
        const char* name;
        int rows;  // -1: no file
        bool damaged;
        bool deletedOnly;  // one row, marked deleted, while deleted rows are hidden
        bool expected;
    } cases[] = {
        {"missing", -1, false, false, false},    {"empty", 0, false, false, false},
        {"one row", 1, false, false, true},      {"several rows", 3, false, false, true},
        {"damaged file", 0, true, false, false}, {"only a deleted row", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that an export table of the case before cannot turn
        // "missing" into a readable one.
        TempFolder dir;
        testing_support::Tournament t(dir.path());
        store::Tables& tables = t.tables();
        // With 0 rows the table is still created, which keeps "empty" distinct from "missing".
        if (c.rows >= 0) {
            dbf::Cursor& e = tables.create("ko_Export", store::def::gnd_ko_exp());
            for (int k = 0; k < c.rows; ++k) {
                e.appendBlank();
                e.setNum("spiel", k + 1);
            }
            // Acts on the current record, which is the one just appended.
            if (c.deletedOnly) e.deleteRecord();
            // Closes the table before the check, so exportHasRows starts from the file alone, and
            // before the damaged case overwrites that file.
            tables.closeAll();
        }
        if (c.damaged) dir.write("ko_Export.dbf", QByteArray("not a table at all"));
        // The setting is not tied to this tournament, so its earlier value is kept and put back
        // below. The check in between is an EXPECT, which does not leave the test and so cannot
        // skip the restoring.
        const bool hide = dbf::hideDeleted();
        dbf::setHideDeleted(c.deletedOnly);
        EXPECT_EQ(output::exportHasRows(tables), c.expected);
        dbf::setHideDeleted(hide);
        // the check leaves nothing open that it opened
        EXPECT_FALSE(tables.isOpen("ko_Export"));
    }
}

TEST(FurtherMenu, TheBracketTablesComeBackInTheirOrderAndFilters) {
    TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(5).discipline("E_A", "Herren", 16).fullBlock("E_A", 16, 5);
    t.playingTables(4);
    store::Tables& tables = t.tables();
    // Everything is closed first; otherwise a table left open by the setup would pass the checks
    // without having been reopened.
    tables.closeAll();
    output::reopenBracketTables(tables);
    for (const char* alias : {"ko_disz", "schiris", "spiele", "ko_teiln", "dDisz"})
        EXPECT_TRUE(tables.isOpen(alias)) << alias;
    // The alias "zeit" stays closed; the variable of that name further down is the cursor of the
    // alias "dDisz".
    EXPECT_FALSE(tables.isOpen("zeit"));
    EXPECT_EQ(tables.cursor("spiele").recno(), 1);
    dbf::Cursor& teiln = tables.cursor("ko_teiln");
    // Order, missing filter and position belong together: in the order of lfd_nr with nothing
    // hidden, the first participant is number 1, and the cursor must stand there.
    EXPECT_EQ(teiln.order(), "lfd_nr");
    EXPECT_FALSE(teiln.hasFilter());
    EXPECT_EQ(teiln.integer("lfd_nr"), 1);
    dbf::Cursor& zeit = tables.cursor("dDisz");
    // No order at all means the records come as they are stored, so the top is record 1.
    EXPECT_TRUE(zeit.order().isEmpty());
    EXPECT_FALSE(zeit.hasFilter());
    EXPECT_EQ(zeit.recno(), 1);
}

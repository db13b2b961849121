// The participant list into a spreadsheet: the field and selection lists, and the workbook as
// the export writes it, read back from its XML: headings, values, order, lines, widths and page
// set-up, with the participants the list's filter lets through.
#include "output/participant_sheet.h"
#include "output/xlsx_file.h"

#include "dbf/table.h"
#include "platform/open_file.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "support/xlsx_read.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using output::FieldSelection;
using output::SheetOptions;
using output::SheetOrder;
using testing_support::XlsxSheet;

// Tests the export of the participant list by building a small tournament, choosing fields from
// it, letting the export write a workbook and reading that workbook back. The fixture holds five
// participants and offers the steps in the order the tests need them: selection() picks fields by
// name, exportSheet() writes and reads the sheet, and column() takes the values under a heading.
// The deleted-record switch and the open hook live outside the object, so the constructor sets
// them and the destructor puts them back. The tests of FieldSelection alone work on a made-up
// field list and need no tables.
struct SheetFixture {
    // Must stay above t: members are initialised in the order they are declared, and t is built
    // from this folder's path.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    QStringList opened;
    // Read before the constructor's body turns the switch off, so it holds the earlier state and
    // not the fixture's own.
    bool hiddenBefore = dbf::hideDeleted();

    SheetFixture() {
        dbf::setHideDeleted(false);  // as the participants form shows them
        platform::testing::setOpenHook([this](const QString& p) {
            opened << p;
            return true;
        });
        // The numbers follow neither the records nor the names: record 1 is number 4 and record 5
        // is number 7. A sheet in the wrong order therefore shows.
        add(4, "Zorn", "Uwe", "TTC Altdorf", "B3", "1500");
        add(2, "Adler", "Eva", "SV Blau", "A1", "");
        add(9, "Müller", "Jörg", "TTC Altdorf", "A2", "1320");
        add(1, "Ober", "Max", "", "C1", " 980");
        add(7, "Adler", "Ben", "SV Blau", "A1", "1100");
        // 5 is the record, not the participant's number: it marks Ben Adler, number 7.
        teiln().setDeleted(5, true);  // marked: still exported, as the form lists it
    }
    ~SheetFixture() {
        // The hook captured this, so it has to go before the fixture does; a later call would
        // reach a dead object.
        platform::testing::setOpenHook({});
        dbf::setHideDeleted(hiddenBefore);
    }
    dbf::Cursor& cursor() { return t.tables().use("ko_teiln"); }
    dbf::Table& teiln() { return cursor().table(); }
    void add(int nr, const QString& name, const QString& vorname, const QString& verein, const QString& verband,
             const QString& ttr) {
        const dbf::Row r = teiln().row(teiln().appendBlank());
        r.setNum("lfd_nr", nr);
        r.setStr("name", name);
        r.setStr("vorname", vorname);
        r.setStr("verein", verein);
        r.setStr("verband", verband);
        r.setStr("ttr", ttr);
        // Odd numbers get "J" and even ones a blank, so 1, 7 and 9 are marked and 2 and 4 are not.
        r.setStr("MÄ_L", nr % 2 ? "J" : "");
    }
    FieldSelection selection(const QStringList& names) {
        FieldSelection s(output::participantFields(teiln()));
        // One add() per name keeps the order of names. A single add() with all indexes would give
        // them in field-list order. A name that matches no field is passed over without a word.
        for (const QString& n : names)
            for (size_t i = 0; i < s.fields().size(); ++i)
                if (s.fields()[i].name.compare(n, Qt::CaseInsensitive) == 0) s.add({int(i)});
        return s;
    }
    XlsxSheet exportSheet(const QStringList& names, SheetOptions options) {
        const QString path = output::excel_spez1(t.tables(), t.desk(), t.clock(), selection(names), options);
        // Not an ASSERT, because gtest allows those only in functions that return nothing. An
        // empty path is reported and the reading still goes on.
        EXPECT_FALSE(path.isEmpty());
        return testing_support::readXlsx(path);
    }
    // The numbers in column A from row 2 on.
    static QStringList column(const XlsxSheet& x, const QString& col, int rows) {
        QStringList out;
        // Row 1 holds the headings, so three rows of column C are C2, C3 and C4.
        for (int r = 2; r < 2 + rows; ++r) out << x.text(col + QString::number(r));
        return out;
    }
};

TEST(ParticipantFields, EveryFieldButTheFiveAfterTheFirstThirteenRegistrations) {
    SheetFixture f;
    const std::vector<output::FieldEntry> fields = output::participantFields(f.teiln());
    ASSERT_EQ(fields.size(), 55u);
    EXPECT_EQ(fields[0].name.toLower(), "lfd_nr");
    EXPECT_EQ(fields[0].type, u'N');
    EXPECT_EQ(fields[0].width, 3);
    // Neighbouring indexes show that no field is listed between e_m and ausgesch.
    EXPECT_EQ(fields[20].name.toLower(), "e_m");
    EXPECT_EQ(fields[21].name.toLower(), "ausgesch");
    for (const auto& e : fields)
        for (const char* gone : {"e_n", "e_o", "GEÄN", "sperre", "gemeldet"})
            EXPECT_NE(e.name.compare(QString::fromUtf8(gone), Qt::CaseInsensitive), 0) << gone;
    EXPECT_TRUE(fields[1].text().contains("C"));
    EXPECT_TRUE(fields[1].text().endsWith("  14"));
}

TEST(FieldSelection, TheButtonsNeverChooseAFieldTwiceAndKeepTheChosenOrder) {
    const std::vector<output::FieldEntry> fields{{"a", u'C', 1}, {"b", u'C', 1}, {"c", u'C', 1}, {"d", u'N', 3}};
    const struct {
        const char* what;
        std::function<void(FieldSelection&)> steps;
        QStringList selected;
    } cases[] = {
        {"> in field-list order",
         [](FieldSelection& s) {
             // The indexes go in as 2, 0 and the names come out as a, c: one add() takes its
             // entries in field-list order, not in the order given.
             s.add({2, 0});
         },
         {"a", "c"}},
        {"> twice",
         [](FieldSelection& s) {
             s.add({1});
             // Field 1 is already chosen, so this adds 3 alone.
             s.add({1, 3});
         },
         {"b", "d"}},
        {">> after >",
         [](FieldSelection& s) {
             s.add({2});
             // c keeps the first place it got from add(); the missing a, b and d follow behind it.
             s.addAll();
         },
         {"c", "a", "b", "d"}},
        {"< with adjacent entries",
         [](FieldSelection& s) {
             s.addAll();
             // Both indexes mean the list as it stood before the call, so b and c go. Taking out 1
             // and then 2 from the shortened list would remove b and d.
             s.remove({1, 2});
         },
         {"a", "d"}},
        {"<<",
         [](FieldSelection& s) {
             s.addAll();
             s.clear();
         },
         {}},
        {"a mover bar down and up",
         [](FieldSelection& s) {
             s.addAll();
             // The second number is the entry's final place: a b c d becomes b c a d, and the next
             // move brings d from 3 to 0, giving d b c a.
             s.move(0, 2);
             s.move(3, 0);
         },
         {"d", "b", "c", "a"}},
        {"rows that are not there",
         [](FieldSelection& s) {
             // The valid indexes here are 0 to 3, so both are ignored. The next two calls then
             // work on an empty selection and must leave it empty.
             s.add({-1, 4});
             s.remove({0});
             s.move(5, 0);
         },
         {}},
    };
    for (const auto& c : cases) {
        FieldSelection s(fields);
        c.steps(s);
        EXPECT_EQ(s.selected(), c.selected) << c.what;
    }
}

TEST(ParticipantSheet, TheListsParticipantsInTheChosenOrderWithHeadingsLinesAndWidths) {
    SheetFixture f;
    dbf::Cursor& c = f.cursor();
    c.setOrder("name");
    // Leaves the numbers 1, 2 and 7 in the list.
    c.setFilter([](const dbf::Row& r) { return r.trimmed("verein") != "TTC Altdorf"; });  // as the club filter does
    c.first();
    // Moves off the first record, so that an export which merely went back to the top would be
    // noticed at the end.
    c.next();
    const int recno = c.recno();

    FieldSelection sel = f.selection({"name", "lfd_nr", "MÄ_L", "ttr", "vorname"});
    // Gives name, vorname, lfd_nr, MÄ_L, ttr as columns A to E. The checks below rely on it: the
    // number stands in C and the rating in E.
    sel.move(4, 1);  // vorname second
    const QString path =
        output::excel_spez1(f.t.tables(), f.t.desk(), f.t.clock(), sel, SheetOptions{SheetOrder::LfdNr, false, false});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(f.opened, QStringList({path}));
    EXPECT_EQ(QFileInfo(path).absolutePath(), output::workbookFolder(f.dir.path()));
    const XlsxSheet x = testing_support::readXlsx(path);
    ASSERT_TRUE(x.ok);

    // The field names with the first letter large and the rest small, umlauts included: MÄ_L
    // becomes Mä_l.
    const QStringList headings{"Name", "Vorname", "Lfd_nr", "Mä_l", "Ttr"};
    for (int i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(headings[i]);
        const testing_support::XlsxCell* h = x.at(output::cellAddress(1, i + 1));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->value, headings[i]);
        EXPECT_TRUE(h->bold);
        EXPECT_EQ(h->size, 9);
        EXPECT_EQ(h->bottom, "medium");
        EXPECT_EQ(h->right, "hair");
    }
    EXPECT_EQ(x.at("F1"), nullptr);
    // numbers order, whatever the list shows; the marked one included; texts padded as stored
    EXPECT_EQ(SheetFixture::column(x, "C", 3), QStringList({"1", "2", "7"}));
    EXPECT_TRUE(x.at("C2")->isNumber);
    EXPECT_EQ(x.text("A2"), "Ober          ");
    EXPECT_EQ(x.text("B4"), "Ben       ");
    EXPECT_FALSE(x.at("A2")->isNumber);
    EXPECT_EQ(x.text("D2"), "J");
    EXPECT_EQ(x.text("E2"), " 980");
    EXPECT_EQ(x.text("E3"), "    ") << "an empty rating as stored";
    // the lines run down to the row after the last participant, and no further
    for (int col = 1; col <= 5; ++col) {
        // Three participants fill rows 2 to 4, so row 5 still has the line and row 6 has no cells.
        EXPECT_EQ(x.at(output::cellAddress(5, col))->right, "hair") << col;
        EXPECT_EQ(x.at(output::cellAddress(6, col)), nullptr) << col;
    }
    // widths from the contents: the padded names are wider than the one-letter sex column
    for (int col = 1; col <= 5; ++col) EXPECT_GT(x.characters(col), 0) << col;
    EXPECT_GT(x.characters(1), x.characters(4));
    // Measured with the trailing blanks, since they count towards the width as well.
    EXPECT_NEAR(x.characters(1),
                output::widthForPixels(output::textPixels("Ober          ", output::kStandardFont, 11, false)),
                1.0 / 7 + 1e-6);
    EXPECT_EQ(x.orientation, "portrait");
    // A fixed date can be expected because the export takes it from the tournament's clock and not
    // from the computer's.
    EXPECT_EQ(x.oddHeader, "&R27.12.26");
    EXPECT_EQ(x.oddFooter, "&R&P of &N");
    EXPECT_FALSE(x.gridLinesPrinted);
    EXPECT_FALSE(x.horizontalCentered);
    EXPECT_TRUE(x.printTitles.isEmpty());

    // the list's alias is only read
    EXPECT_EQ(c.order(), "name");
    EXPECT_TRUE(c.hasFilter());
    EXPECT_EQ(c.recno(), recno);
    EXPECT_EQ(f.t.desk().shown.size(), 0u);
}

TEST(ParticipantSheet, EachSortOrderAndTheTwoPrintOptions) {
    const struct {
        SheetOrder order;
        QStringList numbers;
    } cases[] = {
        {SheetOrder::LfdNr, {"1", "2", "4", "7", "9"}},
        {SheetOrder::Name, {"7", "2", "9", "1", "4"}},  // Adler Ben, Adler Eva, Müller, Ober, Zorn
        // no club, SV Blau (the two Adler in the list's order), TTC Altdorf (Müller, Zorn)
        {SheetOrder::Verein, {"1", "7", "2", "9", "4"}},
        {SheetOrder::Verband, {"7", "2", "9", "4", "1"}},     // A1 A1 A2 B3 C1
        {SheetOrder::Unsortiert, {"9", "7", "4", "2", "1"}},  // the list's own order (descending number)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.order));
        SheetFixture f;
        // Shows how ties fall: 7 and 2 share club and association, and this order puts 7 first.
        // Ascending numbers or the order of the records would put 2 first.
        f.cursor().setOrder("desc_lfdnr");
        // Both options are on for one order and off for the other four, so each state is checked.
        const bool options = c.order == SheetOrder::Name;
        const XlsxSheet x = f.exportSheet({"lfd_nr"}, SheetOptions{c.order, options, options});
        EXPECT_EQ(SheetFixture::column(x, "A", 5), c.numbers);
        EXPECT_EQ(x.gridLinesPrinted, options);
        EXPECT_EQ(x.horizontalCentered, options);
    }
}

TEST(ParticipantSheet, AnEmptyFilterGivesTheHeadingsWithLinesToRowTwo) {
    SheetFixture f;
    f.cursor().setFilter([](const dbf::Row&) { return false; });
    const XlsxSheet x = f.exportSheet({"lfd_nr", "name"}, {});
    EXPECT_EQ(x.text("A1"), "Lfd_nr");
    EXPECT_EQ(x.text("B1"), "Name");
    // With no participants the row after the last one is row 2, so its cells exist with a line but
    // without a value.
    EXPECT_EQ(x.at("A2")->right, "hair");
    EXPECT_EQ(x.at("B2")->right, "hair");
    EXPECT_EQ(x.at("A2")->value, "");
    EXPECT_EQ(x.at("A3"), nullptr);
}

TEST(ParticipantSheet, AllFieldsRunToColumnBCAndOnlyTheFirst38AreFitted) {
    SheetFixture f;
    FieldSelection sel(output::participantFields(f.teiln()));
    sel.addAll();
    const QString path = output::excel_spez1(f.t.tables(), f.t.desk(), f.t.clock(), sel, {});
    const XlsxSheet x = testing_support::readXlsx(path);
    // BC is column 2 * 26 + 3 = 55, one for each entry of the field list.
    EXPECT_EQ(x.text("BC1"), "J");
    EXPECT_EQ(x.text("BB1"), "Agegroup15");
    EXPECT_EQ(x.at("BD1"), nullptr);
    for (int col = 1; col <= 38; ++col) EXPECT_GT(x.characters(col), 0) << col;
    // -1 is what the reader gives for a column whose width was not set.
    for (int col = 39; col <= 55; ++col) EXPECT_EQ(x.characters(col), -1) << col;
}

TEST(ParticipantSheet, NothingChosenNothingWritten) {
    SheetFixture f;
    FieldSelection none(output::participantFields(f.teiln()));
    EXPECT_TRUE(output::excel_spez1(f.t.tables(), f.t.desk(), f.t.clock(), none, {}).isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
    // The export has to stop before it makes the folder, not just before it writes the file.
    EXPECT_FALSE(QDir(output::workbookFolder(f.dir.path())).exists());
    EXPECT_EQ(f.t.desk().shown.size(), 0u);

    // a chosen name the table does not have: the message, and no column for it
    const std::vector<output::PrintField> columns = output::spez_vorber({"name", "gibtsnicht "}, f.teiln(), f.t.desk());
    // An unknown name does not end the preparation: the column for name is still there.
    ASSERT_EQ(columns.size(), 1u);
    ASSERT_EQ(f.t.desk().messages().size(), 1u);
    // The name was passed with a trailing blank and is quoted without it.
    EXPECT_EQ(f.t.desk().messages()[0].text, "Fehler: 'gibtsnicht' in Struktur nicht gefunden !");
}

}  // namespace

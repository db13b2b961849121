/*
 * Exercises the raw table editor, mostly on a zeit table of two 16-record blocks opened under the
 * alias dDisz. Edits go through the editor or its grid model and are then read back from the table
 * itself, which shows that they reach the records and not just the view. The grid shows a subset
 * when a discipline is chosen, so a row number and a record number can differ; recnoAt and rowOf
 * translate between them.
 */
#include "ui/maintenance/raw_editor.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// zeit with an E_A block of 16 and a D_A block of 16; E_B named without a field size.
struct Tables {
    // The folder comes before tables because members are built in this order and tables takes its
    // path from it.
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Settings settings;
    store::Tables tables{dir.path(), dir.file("shared")};
    Tables() {
        // This must run first: the rows of ko_disz below are set by number and not appended, so
        // their records have to exist.
        EXPECT_TRUE(store::struc_test(tables, settings, desk, clock));
        dbf::Table& d = tables.open("ko_disz").table();
        d.row(1).setStr("bemerkung", "Herren");
        d.row(1).setNum("feld", 16);
        d.row(2).setStr("bemerkung", "Damen");
        d.row(16).setStr("bemerkung", "Doppel");
        d.row(16).setNum("feld", 16);
        dbf::Table& z = tables.open("zeit", "dDisz").table();
        for (const char* code : {"E_A", "D_A"})
            for (int i = 1; i <= 16; ++i) {
                dbf::Row r = z.row(z.appendBlank());
                r.setStr("disz", code);
                // The number restarts in each block, so record 17 holds 1 again. Within a block it
                // tells which record has moved where.
                r.setNum("lfd_nr", i);
            }
        // dDisz stays open, since the editor is built on that alias.
        tables.close("ko_disz");
    }
    int lfd(int rec) { return int(tables.cursor("dDisz").table().row(rec).integer("lfd_nr")); }
};

}  // namespace

TEST(RawEditor, ZeitOffersNamedFieldsWithASeparatorBeforeTheDoubles) {
    Tables t;
    ui::RawEditor ed(t.tables, "dDisz");
    EXPECT_EQ(ed.windowTitle(), "Form1");
    EXPECT_FALSE(ed.disciplineBox()->isHidden());
    QComboBox* c = ed.combo();
    QStringList codes;
    for (int i = 0; i < c->count(); ++i) codes << c->itemData(i).toString();
    // E_B has a name but no feld, so it is missing here.
    EXPECT_EQ(codes, (QStringList{"", "E_A", "", "D_A"}));  // the third entry is the separator
    EXPECT_EQ(ed.model()->rowCount(), 32);
    // The separator counts as an entry, so D_A has index 3. Its first row is record 17, after the
    // 16 of E_A.
    ed.chooseDiscipline(3);
    EXPECT_EQ(ed.model()->rowCount(), 16);
    EXPECT_EQ(ed.model()->recnoAt(0), 17);
    EXPECT_EQ(ui::cFilter, "D_A");
    ed.chooseDiscipline(0);
    EXPECT_EQ(ed.model()->rowCount(), 32);
    ed.show();
    QTest::qWait(50);
    ed.grab().save("/tmp/raw_editor.png");
}

TEST(RawEditor, InsertAndPackShiftTheLaterRecordsByOne) {
    Tables t;
    ui::RawEditor ed(t.tables, "dDisz");
    // The blank goes in behind the current record: with 3 current it becomes 4, and the old 4
    // moves to 5.
    ed.goRecord(3);
    ed.insertBlank();
    dbf::Table& z = t.tables.cursor("dDisz").table();
    ASSERT_EQ(z.recordCount(), 33);
    EXPECT_TRUE(z.row(4).isEmpty("disz"));
    EXPECT_EQ(t.lfd(5), 4);                   // the old record 4
    EXPECT_EQ(z.row(18).str("disz"), "D_A");  // the doubles block begins one later
    // mark the blank record through the grid's mark column, then pack
    ui::RawTableModel* m = ed.model();
    // Column 0 is the mark. Setting it only flags the record, which keeps its place until pack
    // removes it and moves the later ones up.
    ASSERT_TRUE(m->setData(m->index(m->rowOf(4), 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(z.isDeleted(4));
    ed.pack();
    EXPECT_EQ(z.recordCount(), 32);
    EXPECT_EQ(t.lfd(4), 4);
    EXPECT_EQ(z.row(17).str("disz"), "D_A");
    EXPECT_EQ(t.tables.cursor("dDisz").recno(), 1);
    // pack with nothing marked leaves the table as it is
    ed.pack();
    EXPECT_EQ(z.recordCount(), 32);
}

TEST(RawEditor, FieldsAreEditableByTheirType) {
    Tables t;
    ui::RawEditor ed(t.tables, "dDisz");
    ui::RawTableModel* m = ed.model();
    dbf::Table& z = t.tables.cursor("dDisz").table();
    // The mark takes column 0, so each field sits one column right of its table index.
    auto col = [&](const char* f) { return z.fieldIndex(QString::fromLatin1(f)) + 1; };
    EXPECT_TRUE(m->setData(m->index(0, col("gew")), "Sieger", Qt::EditRole));
    EXPECT_EQ(z.row(1).trimmed("gew"), "Sieger");
    EXPECT_TRUE(m->setData(m->index(0, col("lfd_nr")), "42", Qt::EditRole));
    EXPECT_EQ(z.row(1).integer("lfd_nr"), 42);
    EXPECT_FALSE(m->setData(m->index(0, col("lfd_nr")), "12345", Qt::EditRole));  // too wide: refused
    EXPECT_FALSE(m->setData(m->index(0, col("lfd_nr")), "abc", Qt::EditRole));
    EXPECT_EQ(z.row(1).integer("lfd_nr"), 42);
    EXPECT_TRUE(m->setData(m->index(0, col("satz_5")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(z.row(1).logic("satz_5"));
    ed.appendBlank();
    EXPECT_EQ(z.recordCount(), 33);
    EXPECT_EQ(t.tables.cursor("dDisz").recno(), 33);
}

TEST(RawEditor, OtherTablesHaveNoDisciplineChoice) {
    Tables t;
    t.tables.open("spiele");
    ui::RawEditor ed(t.tables, "spiele");
    EXPECT_TRUE(ed.disciplineBox()->isHidden());
    EXPECT_EQ(ed.findChild<QLabel*>("Label1")->text(), "spiele");
}

TEST(RawEditor, ATypedTextKeepsOnlyLettersTheTableHoldsAndSaysWhatItReplaced) {
    // Letters the table can hold stay as they are: in the second case ó is stored unchanged and
    // only Ł and ź are reported.
    const struct {
        const char *typed, *stored, *told;  // told empty: nothing said
    } cases[] = {
        {"Dvořan ☺", "Dvoran", "ř → r, ☺ → entfernt"},
        {"KS Łódź", "KS Lódz", "Ł → L, ź → z"},
        {"Müller, Zoë", "Müller, Zoë", ""},
    };
    Tables t;
    ui::RawEditor ed(t.tables, "dDisz");
    QStringList told;
    QObject::connect(ed.model(), &ui::RawTableModel::lettersReplaced, [&](const QString& s) { told << s; });
    dbf::Table& zeit = t.tables.cursor("dDisz").table();
    const int spi = zeit.fieldIndex(u"spi");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        told.clear();
        ASSERT_TRUE(ed.model()->setData(ed.model()->index(0, spi + 1), QString::fromUtf8(c.typed), Qt::EditRole));
        // Gives a notice that waits in the event loop time to arrive before told is compared.
        QApplication::processEvents();
        EXPECT_EQ(zeit.row(ed.model()->recnoAt(0)).trimmed("spi"), QString::fromUtf8(c.stored));
        EXPECT_EQ(told, *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
    }
}

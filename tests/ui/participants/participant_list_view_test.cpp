// The participants list in the participants form as the operator works it with the mouse and
// the keyboard: every column readable with the deletion marks, header releases that sort and
// filter with their colours, the club combo with switch, lamp and count, double and right
// clicks that change the record at once, the search boxes with their focus stops, and paging.
#include "ui/participants/participants_form_fixture.h"

#include "ui/participants/participant_list_view.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace participants;
using testing_support::find;
using Desk = testing_support::FormDesk;

// A shown participants form on its own desk, with shortcuts for the mouse and for reading the
// list. The order of the members matters: f is declared after d and so is destroyed first, while
// the desk it works on still exists. v belongs to the form and is not deleted here.
struct Form {
    Desk d;
    std::unique_ptr<ui::ParticipantsForm> f;
    ui::ParticipantListView* v = nullptr;

    // The callback runs with the tables open but before the form is built, so the form starts out
    // with the changed records.
    explicit Form(const std::function<void(Desk&)>& before = {}) {
        d.openForForm();
        if (before) before(d);
        f = d.form();
        f->show();
        // Lets the show and layout events run, so that the section and cell positions used for
        // clicks are settled.
        QTest::qWait(20);
        v = f->listView();
        // Cleared last, so a test counts the messages and menus of its own actions from zero.
        d.desk.shown.clear();
    }
    template <class W>
    W* get(const char* name) {
        return find<W>(*f, name);
    }
    const ui::ParticipantListModel& model() const { return *v->listModel(); }
    int rows() const { return model().rowCount(); }
    // Goes from list row to record number through the model, so it follows the sort and filter in
    // force. The same row can therefore mean another record after a header click.
    dbf::Row rowRecord(int row) { return d.teiln().row(model().recnoAt(row)); }
    // Gives -1 when the list has no current row, as after a search that finds nothing.
    int currentRow() const { return v->currentIndex().isValid() ? v->currentIndex().row() : -1; }
    // If the model gives no background, the empty variant turns into an invalid colour, which
    // tells an uncoloured header from a grey one.
    QColor headerColour(int column) const {
        return model().headerData(column, Qt::Horizontal, Qt::BackgroundRole).value<QColor>();
    }
    void releaseHeader(int column, Qt::MouseButton button = Qt::LeftButton) {
        QHeaderView* h = v->horizontalHeader();
        // Aims at the middle of the section, away from the edges where a header takes a press as
        // resizing. A section at 40 with a width of 100 is hit at 90.
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), button, {}, at);
    }
    QPoint cell(int row, int column) const { return v->visualRect(model().index(row, column)).center(); }
    // As the mouse does it: the first click, then the second one reported as a double click.
    void doubleClick(int row, int column) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(row, column));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell(row, column));
    }
    QString checkedSort() {
        // The name prefix keeps other radio buttons of the form out of the search; with no sort
        // option checked the result is empty.
        for (auto* b : f->findChildren<QRadioButton*>())
            if (b->objectName().startsWith("Option") && b->isChecked()) return b->text();
        return {};
    }
};

// Cyan marks the header of the sort in force, grey one that could sort but does not at the moment.
const QColor kCyan(128, 255, 255), kGrey(192, 192, 192);

TEST(ParticipantListView, ShowsEveryColumnReadableAndMarksTheMarkedRows) {
    Form w([](Desk& d) {
        d.teiln().setDeleted(3, true);
        // the widest texts the fields hold
        dbf::Row r = d.teiln().row(5);
        r.setStr("name", "Hohenzollern-M");
        r.setStr("vorname", "Maximilian");
        r.setStr("verein", "DJK Sankt Geor");
        r.setStr("verband", "BZ Nd");
        r.setNum("lfd_nr", 999);
    });
    const QStringList headers = {"LfdNr", "Name", "Vorname", "Verein", "Bezirk/Bem.", "Ge.J.", "mä", "TTR",
                                 "A",     "B",    "C",       "D",      "E",           "F",     "G",  "H",
                                 "I",     "J",    "K",       "L",      "M",           "N",     "O"};
    // Eight fixed columns and the fifteen letters A to O make 23. It is an assertion because the
    // loop below indexes headers by column.
    ASSERT_EQ(w.model().columnCount(), 23);
    EXPECT_EQ(w.rows(), w.d.teiln().recordCount()) << "marked ones included";
    QHeaderView* h = w.v->horizontalHeader();
    const QFontMetrics fm(w.v->font());
    int width = 0;
    for (int c = 0; c < 23; ++c) {
        EXPECT_EQ(w.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
        // The header text needs 2 pixels to spare, the cell texts below need 4.
        EXPECT_LE(fm.horizontalAdvance(headers[c]) + 2, h->sectionSize(c)) << headers[c].toStdString();
        width += h->sectionSize(c);
        for (int r = 0; r < w.rows(); ++r) {
            const QString text = w.model().data(w.model().index(r, c), Qt::DisplayRole).toString();
            EXPECT_LE(fm.horizontalAdvance(text) + 4, h->sectionSize(c)) << text.toStdString();
        }
    }
    // The horizontal scroll bar is switched off, so a column beyond the right edge could not be
    // reached.
    EXPECT_LE(width, w.v->viewport()->width()) << "no horizontal scrolling";
    EXPECT_EQ(w.v->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.v->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(w.v->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Compares by record number and not by list row, and checks every row, so a mark on a wrong
    // row fails as well as a missing one.
    for (int r = 0; r < w.rows(); ++r)
        EXPECT_EQ(w.model().headerData(r, Qt::Vertical, ui::ParticipantListModel::kDeletedRole).toBool(),
                  w.model().recnoAt(r) == 3);
    EXPECT_EQ(w.model().data(w.model().index(0, ColLfdNr), Qt::ToolTipRole).toString(),
              "Sortieren: Click auf  Überschrift.");
}

TEST(ParticipantListView, HeadersSortOnAnyButtonAndFilterBySinglesDiscipline) {
    Form w;
    EXPECT_EQ(w.checkedSort(), "LfdNr");
    EXPECT_EQ(w.headerColour(ColLfdNr), kCyan);
    EXPECT_EQ(w.headerColour(ColName), kGrey);
    EXPECT_FALSE(w.headerColour(ColVorname).isValid()) << "a header that never sorts keeps its colour";

    w.releaseHeader(ColName);
    EXPECT_EQ(w.checkedSort(), "Name");
    EXPECT_EQ(w.headerColour(ColName), kCyan);
    EXPECT_EQ(w.headerColour(ColLfdNr), kGrey);
    // Capitals on both sides make the comparison ignore case, and equal names in the first two
    // rows are allowed.
    EXPECT_LE(w.rowRecord(0).trimmed("name").toUpper(), w.rowRecord(1).trimmed("name").toUpper());
    // From here on the sort is TTR, so a header that wrongly sorted would show in the two checks
    // that follow.
    w.releaseHeader(ColTtr, Qt::RightButton);
    EXPECT_EQ(w.checkedSort(), "TTR");
    EXPECT_EQ(w.headerColour(ColTtr), kCyan);
    w.releaseHeader(ColVorname);
    EXPECT_EQ(w.checkedSort(), "TTR") << "the header \"Vorname\" does nothing";
    w.releaseHeader(ColMaennl, Qt::MiddleButton);
    EXPECT_EQ(w.checkedSort(), "TTR");

    auto* filterAus = w.get<QPushButton>("Filter_Aus");
    auto* clubBox = w.get<QFrame>("Cont2");
    EXPECT_FALSE(filterAus->isVisible());
    // The letter columns lie side by side from ColA, so 3 further is D, whose field is e_d. These
    // headers filter, and the off button takes the place of the club box meanwhile.
    w.releaseHeader(ColA + 3);  // D
    EXPECT_TRUE(filterAus->isVisible());
    EXPECT_FALSE(clubBox->isVisible());
    // On an empty list the loop below would prove nothing and row 0 could not be read.
    ASSERT_GT(w.rows(), 0);
    for (int r = 0; r < w.rows(); ++r) EXPECT_EQ(w.rowRecord(r).str("e_d"), "J");
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(w.get<QLineEdit>("in_Name")->text(), w.rowRecord(0).trimmed("name"));
    w.f->grab().save("/tmp/i22_einzelfilter.png");
    filterAus->click();
    EXPECT_FALSE(filterAus->isVisible());
    EXPECT_TRUE(clubBox->isVisible());
    EXPECT_EQ(w.rows(), w.d.teiln().recordCount());

    // A filter without a hit is not left on: one message comes, the list stays complete and the
    // off button stays hidden.
    w.releaseHeader(ColA + 4);  // E: nobody registered
    ASSERT_EQ(w.d.desk.messages().size(), 1u);
    EXPECT_EQ(w.d.desk.messages()[0].text, "Für diese Einzel-Disziplin sind\n\nkeine Meldungen vorhanden.");
    EXPECT_EQ(w.rows(), w.d.teiln().recordCount());
    EXPECT_FALSE(filterAus->isVisible());

    w.get<QRadioButton>("Option5_unsort")->click();
    // Without a sort no header may be cyan, and TTR, the last one in force, has to fall back to
    // grey.
    for (int c = 0; c < 23; ++c) EXPECT_NE(w.headerColour(c), kCyan);
    EXPECT_EQ(w.headerColour(ColTtr), kGrey);
}

TEST(ParticipantListView, ClubComboFiltersWithItsSwitchLampAndCount) {
    Form w;
    auto* combo = w.get<QComboBox>("Cbo_Verein");
    auto* sw = w.get<QPushButton>("Check_Filter_ein");
    auto* lamp = w.get<QLabel>("Image_lampe");
    auto* count = w.get<QLabel>("Lbl_Filter_Anz");
    EXPECT_FALSE(sw->isEnabled());
    // This first caption has no quotation marks; once the filter has been used, the captions carry
    // them.
    EXPECT_EQ(sw->text(), "Filter EIN");
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_EQ(count->text(), QString("(%1)").arg(w.d.teiln().recordCount()));
    // neither the combo nor the switch is reached by the Tab key
    QWidget* w0 = w.get<QLineEdit>("SuchVerband");
    // Goes once round the focus chain until it is back at the start. The chain also holds widgets
    // that Tab would skip, so focus policy, visibility and enabled state are checked for each. The
    // parent test catches the combo's inner widgets.
    for (QWidget* at = w0->nextInFocusChain(); at != w0; at = at->nextInFocusChain()) {
        const bool tab = (at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(w.f.get()) && at->isEnabled();
        if (at == combo || at->parentWidget() == combo || at == sw) {
            EXPECT_FALSE(tab) << at->metaObject()->className();
        }
    }

    // findText gives -1 for an unknown club, which would make the model index below invalid.
    const int row = combo->findText("TSV Oberau");
    ASSERT_GE(row, 0);
    // Column 1 of the combo's model holds the number of members as padded text. Text that is no
    // number would become 0 and fail the next line.
    const int members = combo->model()->index(row, 1).data().toString().trimmed().toInt();
    ASSERT_GT(members, 0);
    // Sent by hand, as no popup is opened. The signal alone does not move the combo's current row,
    // so showing the club is the handler's work.
    emit combo->activated(row);
    EXPECT_EQ(w.rows(), members);
    for (int r = 0; r < w.rows(); ++r) EXPECT_EQ(w.rowRecord(r).trimmed("verein"), "TSV Oberau");
    EXPECT_EQ(count->text(), QString("(%1)").arg(members));
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(lamp->toolTip(), "ACHTUNG:  Filter ist eingeschaltet !!");
    EXPECT_TRUE(sw->isEnabled());
    // Checked means the filter is on, while the caption names what the next click does: "AUS" when
    // on, "EIN" when off.
    EXPECT_TRUE(sw->isChecked());
    EXPECT_EQ(sw->text(), "Filter \"AUS\"");
    EXPECT_EQ(combo->currentText(), "TSV Oberau");
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(w.get<QLineEdit>("in_Name")->text(), w.rowRecord(0).trimmed("name"));
    w.f->grab().save("/tmp/i22_vereinsfilter.png");

    sw->click();
    EXPECT_EQ(w.rows(), w.d.teiln().recordCount());
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_EQ(sw->text(), "Filter \"EIN\"");
    EXPECT_EQ(combo->currentText(), "TSV Oberau") << "switching on again applies the same club";
}

TEST(ParticipantListView, DoubleAndRightClicksChangeTheRecordAtOnce) {
    Form w;
    const int c = ColA + 2;  // C
    // Read before the double click, which writes to the record at once.
    const QString before = w.rowRecord(1).str("e_c");
    w.doubleClick(1, c);
    EXPECT_NE(w.rowRecord(1).str("e_c"), before);
    // C is the third letter, so its age group is agegroup3. Switching the entry on puts "Jugend"
    // there, switching it off empties the field: a "J" before means an empty group afterwards.
    EXPECT_EQ(w.rowRecord(1).trimmed("agegroup3"), before == "J" ? "" : "Jugend");
    EXPECT_EQ(w.currentRow(), 2) << "on to the next row";
    EXPECT_EQ(w.get<QLineEdit>("in_Name")->text(), w.rowRecord(2).trimmed("name"));
    // The edit does not set the change mark for KoTeiln.
    EXPECT_FALSE(w.d.run.changes.marked(store::Changed::KoTeiln));

    w.doubleClick(4, ColName);
    EXPECT_TRUE(w.d.desk.shown.empty()) << "a double click outside A to O does nothing";

    // Blanked first, so the "J" found below can come from nothing but the menu choice.
    w.rowRecord(4).setStr("MÄ_L", " ");
    // Choices count from 0, so 1 picks "männlich".
    w.d.desk.menuChoices = {1};
    // The press alone opens the menu; no release is sent.
    QTest::mousePress(w.v->viewport(), Qt::RightButton, {}, w.cell(4, ColGebJahr));
    ASSERT_EQ(w.d.desk.count("menu"), 1);
    EXPECT_EQ(w.d.desk.shown.back().items, QStringList({"weiblich", "männlich"}));
    EXPECT_EQ(w.rowRecord(4).str("MÄ_L"), "J");
    EXPECT_EQ(w.currentRow(), 5);
    QTest::mousePress(w.v->viewport(), Qt::RightButton, {}, w.cell(6, ColName));
    EXPECT_EQ(w.d.desk.count("menu"), 1) << "only the \"Ge.J.\" column has the popup";
}

TEST(ParticipantListView, SearchBoxesShowCapitalsAndLeaveIntoTheirFocusStops) {
    Form w;
    auto* name = w.get<QLineEdit>("SuchName");
    auto* nr = w.get<QLineEdit>("SuchLfdnr");
    // Sort and number box are set to something else first, so that the focus on SuchName has a
    // visible effect on both.
    w.get<QRadioButton>("Option6_TTR")->click();
    nr->setText("12");
    name->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(nr->text().isEmpty()) << "all four boxes are emptied";
    EXPECT_EQ(w.checkedSort(), "Name");
    QTest::keyClicks(name, "kr");
    // The umlaut travels as the text of an event with an unknown key, so the box must capitalise
    // the text and not the key.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("ü"), Qt::NoModifier);
    EXPECT_EQ(name->text(), "KRÜ");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(w.v->hasFocus());
    EXPECT_EQ(w.v->currentIndex().column(), ColName);
    EXPECT_EQ(w.get<QLineEdit>("in_Name")->text(), "Krüger");

    // Taking the focus empties the box again, so "xyz" is not added to "KRÜ".
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, "xyz");
    // A search without a hit leaves the list with no current row and puts the focus on the button
    // SuNameFolge.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(w.get<QPushButton>("SuNameFolge")->hasFocus()) << "never into the next search box";
    EXPECT_EQ(w.currentRow(), -1);
    EXPECT_EQ(w.get<QLineEdit>("in_Name")->text(), "Krüger") << "the entry panel keeps what it showed";
    w.get<QPushButton>("vs_cmdNext")->click();
    EXPECT_EQ(w.currentRow(), w.rows() - 1) << "after a failed search, the last row";

    nr->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nr, "9x12");
    EXPECT_EQ(nr->text(), "912") << "digits only";
    // Without this the next 9 would be added to 912.
    nr->clear();
    QTest::keyClicks(nr, "9");
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(w.get<QLineEdit>("in_lfdnr")->text(), "9");
    EXPECT_EQ(w.v->currentIndex().column(), ColLfdNr);

    auto* verein = w.get<QLineEdit>("SuchVerein");
    verein->setFocus(Qt::TabFocusReason);
    // Tab has to end at the stop just as a failed Return does.
    QTest::keyClick(verein, Qt::Key_Tab);
    EXPECT_TRUE(w.get<QPushButton>("SuVereinFolge")->hasFocus());
    const QRect stop = w.get<QPushButton>("SuVereinFolge")->geometry();
    EXPECT_FALSE(stop.intersects(w.f->rect())) << "outside the visible area";
}

TEST(ParticipantListView, PagingButtonsStepByTheRowsTheListShows) {
    Form w;
    auto* plus = w.get<QPushButton>("vs_CmdPlus");
    auto* minus = w.get<QPushButton>("vs_CmdMinus");
    const int n = w.v->visibleRows();
    // Guards against a list too small for the steps below to mean anything.
    ASSERT_GT(n, 5);
    EXPECT_EQ(plus->text(), QString("+%1").arg(n));
    EXPECT_EQ(minus->text(), QString("-%1").arg(n));
    EXPECT_EQ(plus->toolTip(), "7 weiter");
    EXPECT_EQ(minus->toolTip(), "7 zurück");
    plus->click();
    EXPECT_EQ(w.currentRow(), n);
    EXPECT_EQ(w.get<QLineEdit>("in_lfdnr")->text(), QString::number(w.rowRecord(n).integer("lfd_nr")));
    // The first step leads from n back to 0; the second would lead to -n and has to stop at row 0.
    minus->click();
    minus->click();
    EXPECT_EQ(w.currentRow(), 0);
    w.get<QPushButton>("vs_cmdBottom")->click();
    EXPECT_EQ(w.currentRow(), w.rows() - 1);
    w.get<QPushButton>("vs_cmdPrior")->click();
    EXPECT_EQ(w.currentRow(), w.rows() - 2);
    w.get<QPushButton>("vs_cmdTop")->click();
    EXPECT_EQ(w.currentRow(), 0);
    // The paging buttons hand the focus back to the list.
    EXPECT_TRUE(w.v->hasFocus());

    // 180 pixels less leave room for fewer rows, and the step width and the caption must follow
    // the new number. The wait lets the resize take effect.
    w.f->resize(w.f->width(), w.f->height() - 180);
    QTest::qWait(10);
    EXPECT_EQ(w.f->list().mskip(), w.v->visibleRows());
    EXPECT_LT(w.f->list().mskip(), n);
    EXPECT_EQ(plus->text(), QString("+%1").arg(w.f->list().mskip()));
}

}  // namespace

// The participants form's row below the list as the operator uses it: the prints reaching the
// preview from the Start page's form, the deletion mark and the purge through their buttons, the
// spreadsheet button's click and its Ctrl+Alt right click, and the window fld_list_1excel.
#include "ui/participants/participants_form_fixture.h"

#include "dbf/table.h"
#include "output/xlsx_file.h"
#include "shell/formset.h"
#include "shell/report.h"
#include "store/tables.h"
#include "support/open_recorder.h"
#include "support/xlsx_read.h"
#include "ui/participants/participant_list_view.h"
#include "ui/participants/participant_sheet_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::find;
using Desk = testing_support::FormDesk;

// Gives null both for an unknown name and for a control of another type. The failure is reported
// with the name, but the test runs on with the null pointer.
template <class W>
W* in(const ui::ParticipantSheetWindow& w, const char* name) {
    W* c = qobject_cast<W*>(w.control(QString::fromUtf8(name)));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Collects what each print hands to the preview. The hook keeps a pointer to this object, so the
// recorder must neither be copied nor moved while installed, and must be alive whenever a print
// runs.
struct PreviewRecorder {
    struct Seen {
        QString layout, turnier, untertitel;
        int rows = 0;
    };
    std::vector<Seen> seen;
    PreviewRecorder() {
        shell::setPreviewHook([this](shell::PreviewKind kind, const QString& layout, const shell::ReportData& d) {
            EXPECT_EQ(kind, shell::PreviewKind::PreviewForm);
            // Copies the texts at once, because the report data is merely lent for the call. A
            // missing value becomes an empty text.
            Seen s{layout, d.values.value("turnier").toString(), d.values.value("untertitel").toString(), 0};
            // Runs through the report's cursor to count its records; a report without a cursor
            // keeps 0.
            if (d.cursor) d.cursor->forEach([&](const dbf::Row&) { ++s.rows; });
            seen.push_back(s);
        });
    }
    // An empty function takes the hook out before the object it points to is gone.
    ~PreviewRecorder() { shell::setPreviewHook({}); }
};

using testing_support::OpenRecorder;

// Runs steps on the modal window that opens next, then closes it with its Esc key.
template <class W>
void onModal(const std::function<void(W&)>& steps) {
    // Call this before the window is opened: the opening call blocks, and the timer fires inside
    // the window's own event loop. The steps are copied because onModal has long returned by then,
    // so whatever they refer to must live until the window is closed.
    QTimer::singleShot(0, [steps] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        // Leaves just this lambda when no such window is open, so no Esc is sent either.
        ASSERT_NE(w, nullptr);
        steps(*w);
        // Ends the modal loop, which lets the call that opened the window return to the test.
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST(ParticipantsFormActions, ThePrintsOfTheStartPagesFormReachThePreview) {
    Desk d;
    // Set before the form opens, as the prints are expected to carry this name.
    d.fs->p.turnier_name = "Stadtmeisterschaft";
    PreviewRecorder previews;
    d.desk.menuChoices = {1};        // "Name sortiert"
    d.desk.treeChoices = {{0, -1}};  // the first singles discipline
    QString heading, caption;
    bool headingEnabled = true;
    onModal<ui::ParticipantsForm>([&](ui::ParticipantsForm& f) {
        auto* group = find<QWidget>(f, "CmdGroupDruck");
        auto* h = qobject_cast<QPushButton*>(group->findChild<QPushButton*>("Cmd1_Druck"));
        ASSERT_NE(h, nullptr);
        // Copied out here because the form is looked at only while it is open; the checks come
        // after start_teilnehmer() has returned.
        heading = h->text();
        headingEnabled = h->isEnabled();
        caption = find<QPushButton>(f, "Cmd2_Druck")->text();
        // The order of these clicks is the order of previews.seen: the whole list with the menu
        // answer, one discipline with the tree answer, then liste_einz.
        find<QPushButton>(f, "Cmd2_Druck")->click();
        find<QPushButton>(f, "Cmd3_Druck")->click();
        find<QPushButton>(f, "Command4")->click();
    });
    // Blocks until the steps above have run and Esc has closed the form.
    d.fs->start_teilnehmer();
    EXPECT_EQ(heading, "AUSDRUCKE");
    EXPECT_FALSE(headingEnabled);
    EXPECT_EQ(caption, "  Teilnehmer gesamt  ->");
    // The entries 0 to 2 are read next, so a missing preview has to stop the test.
    ASSERT_EQ(previews.seen.size(), 3u);
    EXPECT_EQ(previews.seen[0].layout, "Tln_allgem");
    EXPECT_EQ(previews.seen[0].turnier, "Stadtmeisterschaft");
    EXPECT_EQ(previews.seen[0].untertitel, "(nach Namen sortiert)");
    EXPECT_EQ(previews.seen[0].rows, 120) << "the demo tournament's participants";
    EXPECT_EQ(previews.seen[1].layout, "Tln_allgem");
    EXPECT_EQ(previews.seen[1].untertitel, "(Herren)");
    EXPECT_GT(previews.seen[1].rows, 0);
    EXPECT_EQ(previews.seen[2].layout, "liste_einz");
    EXPECT_EQ(previews.seen[2].rows, 15);
    // Tln_verein is not printed in this test, but its layout has to be registered like the other
    // two.
    for (const char* layout : {"Tln_allgem", "Tln_verein", "liste_einz"})
        EXPECT_NE(shell::LayoutRegistry::instance().find(QString::fromLatin1(layout)), nullptr) << layout;
}

TEST(ParticipantsFormActions, MarkAndPurgeThroughTheirButtons) {
    Desk d;
    auto f = d.form();
    f->show();
    QTest::qWait(20);
    auto* mark = find<QPushButton>(*f, "Cmd_markieren");
    auto* purge = find<QPushButton>(*f, "Löschen_Pack");
    EXPECT_EQ(mark->text(), "&Lösch-Markierung Ein/Aus");
    EXPECT_EQ(mark->toolTip(), "Markierte Teilnehmer können mit dem Button  \" löschen \" entgültig entfernt werden.");
    EXPECT_EQ(purge->toolTip(), "Tln. mit Löschmarkierung entfernen.");

    // participant 120 is in no bracket of the demo tournament: mark the last row and purge it
    f->list().vs_cmdBottom();
    // The record number and the count are taken before the purge, which may remove that very
    // record.
    const int recno = f->list().currentRecno();
    const int before = d.teiln().recordCount();
    mark->click();
    EXPECT_TRUE(d.teiln().isDeleted(recno));
    EXPECT_EQ(f->listView()->model()->headerData(f->listView()->model()->rowCount() - 1, Qt::Vertical,
                                                 ui::ParticipantListModel::kDeletedRole),
              QVariant(true));
    f->grab().save("/tmp/i29_inp_form_markiert.png");
    // Looks for the participant's number in zeit, both as lfd_nr and as p_nr. A participant found
    // there must survive the purge: with 120 records, 120 stay if held and 119 if free.
    const bool held = d.tables.use("zeit", "dDisz").count([&](const dbf::Row& r) {
        return r.integer("lfd_nr") == d.teiln().row(recno).integer("lfd_nr") ||
               r.integer("p_nr") == d.teiln().row(recno).integer("lfd_nr");
    }) > 0;
    // The yes to the question the purge asks.
    d.desk.answers = {platform::Answer::Yes};
    purge->click();
    EXPECT_EQ(d.teiln().recordCount(), held ? before : before - 1);
    EXPECT_EQ(f->listView()->model()->rowCount(), d.teiln().recordCount());
    // Whether or not a record was removed, the list ends on record 1 with the entry panel showing
    // it.
    EXPECT_EQ(f->list().currentRecno(), 1);
    EXPECT_EQ(find<QLineEdit>(*f, "in_lfdnr")->text(), QString::number(d.teiln().row(1).integer("lfd_nr")));
    EXPECT_TRUE(f->listPlace()->hasFocus());
}

TEST(ParticipantsFormActions, TheSpreadsheetButtonsClickAndItsCtrlAltRightClick) {
    Desk d;
    auto f = d.form();
    f->show();
    QTest::qWait(20);
    auto* excel = find<QPushButton>(*f, "Cmd_Excel");
    EXPECT_EQ(excel->text(), "Übernahme  nach EXCEL");
    EXPECT_EQ(excel->toolTip(),
              "Übernahme Daten nach Excel    (Filter 'VEREIN'  oder Filter  'Einzel-Disziplin'  "
              "werden berücksichtigt !)");
    f->grab().save("/tmp/i29_inp_form.png");

    // a right press without both keys does nothing; with Ctrl and Alt it asks for the names
    auto rightPress = [excel](Qt::KeyboardModifiers mods) {
        // The press carries its modifiers itself, so the button sees the keys as held without any
        // key event.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), excel->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                          Qt::RightButton, mods);
        QApplication::sendEvent(excel, &press);
    };
    // No key, Ctrl alone and Alt alone, each of which must leave the desk without a message.
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)})
        rightPress(mods);
    EXPECT_TRUE(d.desk.shown.empty());
    d.teiln().row(1).setStr("internalnr", "NU1000001");
    // Answering no ends it with this one question, so the message count stays at 1.
    d.desk.answers = {platform::Answer::No};
    rightPress(Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(d.desk.messages().size(), 1u);
    EXPECT_TRUE(d.desk.messages()[0].text.startsWith("Übertragen der Namen aus 'Spieler_ttr.dbf' nach Excel"))
        << d.desk.messages()[0].text;

    // the click opens fld_list_1excel over the form
    QString opened;
    // The name is read while the window is open, since Esc closes it right after this step.
    onModal<ui::ParticipantSheetWindow>([&](ui::ParticipantSheetWindow& w) { opened = w.objectName(); });
    excel->click();
    EXPECT_EQ(opened, "fld_list_1excel");
}

TEST(ParticipantSheetWindow, ChoosesFieldsExportsAndStaysOpen) {
    Desk d;
    // Collects the paths of the sheets the export opens, so that they can be read back below.
    OpenRecorder open;
    d.openForForm();
    // the participants form's club filter
    d.tables.cursor("ko_teiln").setFilter([](const dbf::Row& r) { return r.trimmed("verein") == "TuS Hainfeld"; });
    ui::ParticipantSheetWindow w({d.tables, d.settings, d.run, d.view, d.desk, d.clock});
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(w.windowTitle(), "Daten nach EXCEL übernehmen.");
    // Without a close button in the title bar, the window is left through Cmd_Beenden or Esc.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(w.fieldList()->count(), 55);
    EXPECT_EQ(w.selectionList()->count(), 0);
    auto* order = in<QComboBox>(w, "Combo_Sort");
    EXPECT_EQ(order->currentText(), "Name");

    // a double click does what ">" does; ">" never chooses twice; "<" and "<<"
    auto pick = [&](QListWidget* l, std::initializer_list<int> rows) {
        // Clears first, so exactly the given rows are selected and nothing remains of an earlier
        // pick.
        l->clearSelection();
        for (int r : rows) l->item(r)->setSelected(true);
    };
    pick(w.fieldList(), {1});
    emit w.fieldList()->itemDoubleClicked(w.fieldList()->item(1));
    // Rows 0, 1 and 3 are LFD_NR, NAME and VEREIN. NAME is already chosen by the double click, so
    // it keeps its first place and just the other two are added behind it.
    pick(w.fieldList(), {0, 1, 3});
    in<QPushButton>(w, "Cmd_rechts")->click();
    EXPECT_EQ(w.selection().selected().join(','), "NAME,LFD_NR,VEREIN");
    w.moveEntry(1, 0);  // a mover bar: the number first
    EXPECT_EQ(w.selection().selected().join(','), "LFD_NR,NAME,VEREIN");
    EXPECT_TRUE(w.selectionList()->item(0)->text().startsWith("LFD_NR"));
    // Adds the fields still missing to the three chosen ones, again without doubles, giving 55.
    in<QPushButton>(w, "Cmd_alle")->click();
    EXPECT_EQ(w.selection().selected().size(), 55);
    // Three of the 55 entries go, which leaves 52.
    pick(w.selectionList(), {3, 4, 5});
    in<QPushButton>(w, "Cmd_links")->click();
    EXPECT_EQ(w.selection().selected().size(), 52);
    in<QPushButton>(w, "Cmd_keine")->click();
    EXPECT_TRUE(w.selection().selected().isEmpty());
    pick(w.fieldList(), {0, 1, 2, 3});
    in<QPushButton>(w, "Cmd_rechts")->click();
    // The four fields were taken in list order, so entry 2 is the one between NAME and VEREIN; its
    // double click removes it.
    pick(w.selectionList(), {2});
    emit w.selectionList()->itemDoubleClicked(w.selectionList()->item(2));
    EXPECT_EQ(w.selection().selected().join(','), "LFD_NR,NAME,VEREIN");

    // the options' tips follow the operator's clicks
    auto* centred = in<QCheckBox>(w, "Check_zentriert");
    auto* grid = in<QCheckBox>(w, "Check_Gitter");
    EXPECT_EQ(centred->toolTip(), "Drucker-Ausdruck zentriert");
    EXPECT_EQ(grid->toolTip(), "Drucker-Ausdruck mit Gitterlinien");
    // The first tip stands until a click. After that the text tells the state, so the grid
    // switched on and off again ends with a third text and not with the first one.
    centred->click();
    grid->click();
    EXPECT_EQ(centred->toolTip(), "Drucker-Ausdruck zentriert !");
    EXPECT_EQ(grid->toolTip(), "Gitter mit ausdrucken !");
    grid->click();
    EXPECT_EQ(grid->toolTip(), "kein Gitter ausdrucken !");
    order->setCurrentIndex(0);
    w.grab().save("/tmp/i29_fld_list_1excel.png");

    in<QPushButton>(w, "Cmd_Excel")->click();
    // Has to hold before opened[0] is read.
    ASSERT_EQ(open.opened.size(), 1);
    const testing_support::XlsxSheet x = testing_support::readXlsx(open.opened[0]);
    // Row 1 holds the headings in the chosen order, so VEREIN as the third field lands in column
    // C.
    EXPECT_EQ(x.text("A1"), "Lfd_nr");
    EXPECT_EQ(x.text("C1"), "Verein");
    // Follows the last clicks above: centring was left on, the grid was switched off again.
    EXPECT_TRUE(x.horizontalCentered);
    EXPECT_FALSE(x.gridLinesPrinted);
    // Counts under the club filter. Row 1 is the heading, so the members fill rows 2 to club + 1:
    // five members would take rows 2 to 6, and row 7 is the one with the line.
    const int club = d.tables.cursor("ko_teiln").count();
    ASSERT_GT(club, 1);
    for (int r = 2; r <= club + 1; ++r) EXPECT_EQ(x.text(QString("C%1").arg(r)).trimmed(), "TuS Hainfeld") << r;
    EXPECT_EQ(x.at(QString("C%1").arg(club + 2))->value, "") << "the row after the last one carries only the line";
    EXPECT_TRUE(w.isVisible()) << "the window stays open for further exports";
    // A second export needs a path of its own, so that it does not overwrite the sheet opened
    // first.
    in<QPushButton>(w, "Cmd_Excel")->click();
    EXPECT_EQ(open.opened.size(), 2);
    EXPECT_NE(open.opened[0], open.opened[1]);
    in<QPushButton>(w, "Cmd_Beenden")->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

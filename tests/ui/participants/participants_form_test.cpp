// The participants form as the operator meets it: opened from the Start page, its two modes,
// the entry fields with their limits and bells, the save button's colour, the federation button,
// the hint when no singles discipline is named, and the three ways of leaving it.
#include "ui/participants/participants_form_fixture.h"

#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/start_page.h"
#include "store/tables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::find;
using Desk = testing_support::FormDesk;

// Apart from the screen fitting, which calls static functions with plain numbers, the tests build
// a Desk and let its form() close the tables, reopen ko_teiln at its first record in lfd_nr order
// together with ko_disz, and then construct the form. They drive the controls by object name
// through find and afterwards read the controls and the ko_teiln records, so form and test look at
// the same table. The steps within a test depend on one another: switch the mode, type, save,
// look. The KoTeiln mark in d.run.changes joins two tests, since saving sets it and leaving the
// form turns it into a copy of the table.
QString colourOf(const QWidget* w) { return w->styleSheet(); }

// Every visible caption fits its control: nothing is cut off.
void expectNothingCutOff(const ui::ParticipantsForm& f) {
    for (QWidget* w : f.findChildren<QWidget*>()) {
        // Hidden controls are passed over, so one call covers just the mode now on screen; a test
        // that switches modes has to call this again.
        if (!w->isVisible()) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " \""
                << w->property("text").toString().toStdString() << "\"";
        }
        // The size hint of a line edit does not depend on its text, so the text is measured in the
        // field's own font, with 6 pixels added for the frame and margins.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 6) << e->objectName().toStdString();
        }
    }
}

TEST(ParticipantsForm, OpensInChangeModeAndSwitchesToNewEntry) {
    Desk d;
    auto f = d.form();
    f->show();
    // Focus arrives with the window's activation, which the event loop delivers; without the wait
    // the focus check below could run too early.
    QTest::qWait(20);
    EXPECT_EQ(f->windowTitle(), "Eingabe der Teilnehmer");
    EXPECT_EQ(f->width(), ui::ParticipantsForm::kWidth);
    EXPECT_EQ(f->turnierName(), "Testturnier");
    EXPECT_EQ(find<QLabel>(*f, "Modus_txt")->text(), "Modus: ->Ändern");
    EXPECT_EQ(find<QLineEdit>(*f, "in_lfdnr")->text(), "1");
    EXPECT_FALSE(find<QLineEdit>(*f, "in_Name")->text().isEmpty());
    EXPECT_FALSE(find<QComboBox>(*f, "combo_nr")->isVisible());
    EXPECT_FALSE(find<QCheckBox>(*f, "Check_Verein")->isVisible());
    EXPECT_EQ(find<QLabel>(*f, "in_Anzahl")->text(), dbf::rightAligned(d.teiln().recordCount(), 4));
    EXPECT_TRUE(f->listPlace()->hasFocus());
    expectNothingCutOff(*f);
    f->grab().save("/tmp/inp_form_aendern.png");

    find<QPushButton>(*f, "Check_Neu")->click();
    QTest::qWait(20);
    EXPECT_EQ(find<QLabel>(*f, "Modus_txt")->text(), "Modus: ->Neueingabe");
    EXPECT_TRUE(find<QComboBox>(*f, "combo_nr")->isVisible());
    EXPECT_TRUE(find<QCheckBox>(*f, "Check_Verein")->isVisible());
    EXPECT_TRUE(find<QCheckBox>(*f, "Check_Einzel")->isVisible());
    EXPECT_TRUE(find<QLineEdit>(*f, "in_Name")->hasFocus());
    EXPECT_TRUE(find<QLineEdit>(*f, "in_Name")->text().isEmpty());
    // Real key events pass through the form's handling of typed text, such as the forced capital;
    // setText would not emit textEdited and could miss it.
    QTest::keyClicks(find<QLineEdit>(*f, "in_Name"), "Neumann");
    QTest::keyClicks(find<QLineEdit>(*f, "in_verein"), "ttc Altdorf");
    QTest::mouseClick(find<QCheckBox>(*f, "disz_b"), Qt::LeftButton);
    expectNothingCutOff(*f);
    f->grab().save("/tmp/inp_form_neu.png");
    EXPECT_EQ(find<QLineEdit>(*f, "in_verein")->text(), "Ttc Altdorf") << "first letter forced to upper case";
    EXPECT_TRUE(colourOf(find<QPushButton>(*f, "Cmd_ok")).contains("rgb(255,0,0)")) << "unsaved input";
    EXPECT_EQ(find<QCheckBox>(*f, "disz_b")->palette().color(QPalette::Window), QColor(255, 0, 0)) << "ticked";
    EXPECT_EQ(find<QCheckBox>(*f, "disz_a")->palette().color(QPalette::Window), QColor(0, 0, 0));

    // Read before the save, because the form stays in new-entry mode afterwards and the field may
    // then hold the number for the next participant.
    const QString proposed = find<QLineEdit>(*f, "in_lfdnr")->text();
    const int before = d.teiln().recordCount();
    find<QPushButton>(*f, "Cmd_ok")->click();
    EXPECT_EQ(d.teiln().recordCount(), before + 1);
    // Rows count from 1 and a new record goes to the end, so with 40 records before the save the
    // new one is row 41.
    EXPECT_EQ(d.teiln().row(before + 1).trimmed("name"), "Neumann");
    EXPECT_EQ(QString::number(d.teiln().row(before + 1).integer("lfd_nr")), proposed);
    EXPECT_TRUE(colourOf(find<QPushButton>(*f, "Cmd_ok")).contains("rgb(0,0,255)"));
    EXPECT_EQ(find<QLabel>(*f, "Modus_txt")->text(), "Modus: ->Neueingabe") << "ready for the next one";
    EXPECT_TRUE(find<QLineEdit>(*f, "in_Name")->hasFocus());
    // The same mark decides in the leaving test below whether the table is copied.
    EXPECT_TRUE(d.run.changes.marked(store::Changed::KoTeiln));
}

TEST(ParticipantsForm, FieldsTakeTheirLengthsRingTheBellAndTheNumberCannotBeTyped) {
    Desk d;
    auto f = d.form();
    f->show();
    find<QPushButton>(*f, "Check_Neu")->click();
    auto* nr = find<QLineEdit>(*f, "in_lfdnr");
    const QString proposed = nr->text();
    EXPECT_TRUE(nr->isReadOnly());
    EXPECT_EQ(nr->focusPolicy(), Qt::NoFocus);
    // keyClicks sends the keys straight to the widget, focus or not, so it is the read-only state
    // that is tried here.
    QTest::keyClicks(nr, "77");
    EXPECT_EQ(nr->text(), proposed);

    struct Case {
        const char* field;
        QString typed;
        QString shown;
        int bells;
    };
    // A bell counts once per entry, not once per lost character: "tsv Unterhaching-Ost" has 20
    // characters, keeps 14 and rings once. The year drops the letters of "19a8x0" silently and
    // ends with its four digits, while the fifth digit of "15000" is refused with a bell.
    const Case cases[] = {
        {"in_Name", QString(32, u'x'), QString(30, u'x'), 1},  // the bell at 14, typing on to 30
        {"in_Vorname", "Anna-Lena Sophie", "Anna-Lena Sophie", 1},
        {"in_verein", "tsv Unterhaching-Ost", "Tsv Unterhachi", 1},
        {"in_verband", "nordost", "Nordo", 1},
        {"in_Geb_Jahr", "19a8x0", "1980", 0},
        {"in_TTR", "15000", "1500", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* e = find<QLineEdit>(*f, c.field);
        e->clear();
        // bells() is a running total for the whole form, so the count before typing is subtracted
        // to get this field's share.
        const int bells = f->bells();
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(e->text(), c.shown);
        EXPECT_EQ(f->bells() - bells, c.bells);
    }
    // the pick lists and the number choice are skipped by the Tab key
    for (const char* name : {"combo_nr", "in_verein_cb", "in_verband_cb"})
        EXPECT_EQ(find<QComboBox>(*f, name)->focusPolicy(), Qt::ClickFocus) << name;
}

TEST(ParticipantsForm, ChoosingANumberByHandAndFromThePickLists) {
    Desk d;
    auto f = d.form();
    f->show();
    QTest::qWait(20);
    find<QPushButton>(*f, "Check_Neu")->click();
    auto* numbers = find<QComboBox>(*f, "combo_nr");
    ASSERT_GT(numbers->count(), 3);
    const QString third = numbers->itemText(2);
    // activated belongs to a choice made by the user and is not emitted by setCurrentIndex, so the
    // test emits it itself. The box's current index does not move, which means the form must work
    // from the index it is handed.
    emit numbers->activated(2);
    EXPECT_EQ(find<QLineEdit>(*f, "in_lfdnr")->text(), third.trimmed());
    EXPECT_TRUE(find<QLineEdit>(*f, "in_Name")->hasFocus());
    auto* clubs = find<QComboBox>(*f, "in_verein_cb");
    ASSERT_GT(clubs->count(), 0);
    emit clubs->activated(0);
    EXPECT_EQ(find<QLineEdit>(*f, "in_verein")->text(), clubs->itemText(0));
    EXPECT_TRUE(find<QLineEdit>(*f, "in_verein")->hasFocus());
}

TEST(ParticipantsForm, FederationButtonNeedsTheRankingTableAndNumbersWhatTheChoiceAdded) {
    Desk d;
    {
        auto f = d.form();
        auto* b = find<QPushButton>(*f, "Cmd_ctt_Tln");
        EXPECT_EQ(b->text(), "Click-tt  QTTR Teiln.");
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->toolTip(), "Nur aktiv wenn Click-tt File: 'ttr_tabelle.dbf' vorhanden.");
    }
    // Created before the second form is built, which then finds it. The file is empty: its
    // presence is enough to enable the button. The temporary QFile closes at the end of the
    // statement.
    QFile(d.dir.file("TTR_Tabelle.dbf")).open(QIODevice::WriteOnly);
    int calls = 0;
    // Takes the place of the age-class dialog: it appends a participant with a name but no lfd_nr,
    // as an import would, and returns a saved choice, so that the test can see what the form does
    // after the chooser returns.
    auto f = d.form([&] {
        ++calls;
        const int r = d.teiln().appendBlank();
        d.teiln().row(r).setStr("name", "Vom Verband");
        participants::AgeClassChoice c;
        c.saved = true;
        // The index counts from 0, so 2 is the third singles discipline, the checkbox disz_c
        // checked at the end.
        c.singles[2] = "Jungen 15";
        return c;
    });
    auto* b = find<QPushButton>(*f, "Cmd_ctt_Tln");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->toolTip(), "Teiln. aus Click-tt  (vom Verband), 3-monatige Aktualisierung nötig.");
    // The highest number is taken before the click by going through all the rows, since the last
    // row need not hold it. If it is 40, the record the chooser appends must come out as 41.
    const int high = [&] {
        long long h = 0;
        for (int r = 1; r <= d.teiln().recordCount(); ++r) h = std::max(h, d.teiln().row(r).integer("lfd_nr"));
        return int(h);
    }();
    b->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.teiln().row(d.teiln().recordCount()).integer("lfd_nr"), high + 1);
    EXPECT_EQ(find<QCheckBox>(*f, "disz_c")->text(), "Jungen 15");
}

TEST(ParticipantsForm, HintWhenNoSinglesDisciplineIsNamedGoesAwayOnAClick) {
    // Without the demo data no singles discipline has a name, which is what brings up the hint.
    Desk d(false);
    auto f = d.form();
    f->show();
    QTest::qWait(20);
    auto* hint = find<QFrame>(*f, "Hinweis_Cont1");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(find<QLabel>(*f, "Modus_txt")->text(), "Modus: ->Neueingabe") << "an empty table opens for participant 1";
    EXPECT_EQ(find<QLineEdit>(*f, "in_lfdnr")->text(), "1");
    f->grab().save("/tmp/inp_form_leer.png");
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    // The 15 singles checkboxes run from disz_a to disz_o, 'a' + 14 being 'o'; each must exist, as
    // find reports a missing one, and carry no caption.
    for (int k = 0; k < 15; ++k)
        EXPECT_TRUE(find<QCheckBox>(*f, QString("disz_%1").arg(QChar('a' + k)).toUtf8())->text().isEmpty());
}

TEST(ParticipantsForm, EveryWayOfLeavingNumbersZeroAsMinusOneAndCopiesOnlyAfterASave) {
    enum Way { BackButton, Escape, CloseBox };
    for (const Way way : {BackButton, Escape, CloseBox}) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(testing::Message() << "way " << way << (saved ? ", saved" : ", not saved"));
            // A fresh desk for each of the six combinations, because leaving changes the table and
            // clears the mark.
            Desk d;
            const QString copy = QDir(d.tables.sharedFolder()).filePath("_Ext_ko_Teiln.dbf");
            // Any leftover copy is removed first, so that finding the file later proves this very
            // exit wrote it.
            QFile::remove(copy);
            // The tables must be open before teiln() can reach row 2. form() then closes and
            // reopens them, so the 0 has to be in the table by that time.
            d.openForForm();
            d.teiln().row(2).setNum("lfd_nr", 0);
            auto f = d.form();
            f->show();
            QTest::qWait(10);
            // Setting the mark by hand stands for a save through the form and has to happen before
            // leaving, when the mark is looked at and cleared.
            if (saved) d.run.changes.mark(store::Changed::KoTeiln);
            if (way == BackButton) find<QPushButton>(*f, "Cmd_Beenden")->click();
            if (way == Escape) QTest::keyClick(f.get(), Qt::Key_Escape);
            if (way == CloseBox) f->close();
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(d.teiln().row(2).integer("lfd_nr"), -1);
            EXPECT_EQ(QFileInfo::exists(copy), saved);
            EXPECT_FALSE(d.run.changes.marked(store::Changed::KoTeiln));
            EXPECT_TRUE(d.desk.messages().empty());
        }
    }
}

TEST(ParticipantsForm, StartPageButtonOpensItModallyAndClosesTheTablesAfterwards) {
    Desk d;
    d.fs->p.turnier_name = "Stadtmeisterschaft";
    QString title, name;
    bool modal = false;
    // Queued before the call below, because start_teilnehmer does not return while the modal form
    // is open; the timer fires inside the form's own event loop. The values are copied out while
    // the form exists, and Escape then lets the call return.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<ui::ParticipantsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        modal = f->isModal();
        title = f->windowTitle();
        name = f->turnierName();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    d.fs->start_teilnehmer();
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Eingabe der Teilnehmer");
    EXPECT_EQ(name, "Stadtmeisterschaft");
    EXPECT_FALSE(d.tables.isOpen("ko_teiln"));
    EXPECT_FALSE(dbf::hideDeleted()) << "marked records stay visible after the form";
}

TEST(ParticipantsForm, FitsItsLeftEdgeAndHeightToTheScreen) {
    struct Case {
        int w, h, formHeight;
        std::optional<int> left, height, greatest;
    };
    // An empty optional means that no value is given for that measure. The heights that are given
    // lie 15 below the screen's, as in 1040 - 15 = 1025, and appear for the screens higher than
    // the form's 700. A left edge is expected at widths 950 and 1920 but not at 890, a greatest
    // height at 600 and above but not at 460.
    const Case cases[] = {
        {1920, 1040, 700, 200, 1025, 1038},
        {950, 740, 700, 100, 725, 739},
        {890, 800, 700, std::nullopt, 785, 798},
        {890, 600, 700, std::nullopt, std::nullopt, 599},
        {800, 460, 700, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const auto fit = ui::ParticipantsForm::fitToScreen(c.w, c.h, c.formHeight);
        EXPECT_EQ(fit.left, c.left);
        EXPECT_EQ(fit.height, c.height);
        EXPECT_EQ(ui::ParticipantsForm::greatestHeight(c.h), c.greatest);
    }
}

}  // namespace

/*
 * Drives the result entry form by mouse and keyboard and checks the text in its box, the lamp, the
 * messages and the value handed back by ok(). The helper Form builds and shows a fresh form with
 * its own scripted desk, so each case starts without earlier messages. Input goes in through
 * keypad presses, typed keys or setText, and is judged either at once, through lamp and message,
 * or when Enter is given. The flag aktiv is true while the form is open and false after it has
 * closed.
 */
#include "ui/bracket_pages/result_form.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::ScriptedDesk;

namespace {

// desk and aktiv stand before form because form is built with references to them; the order also
// makes form the first to be destroyed.
struct Form {
    ScriptedDesk desk;
    bool aktiv = false;
    ui::ResultForm form;
    explicit Form(bool vier = false, const QString& previous = {}, const QString& heading = " 12-Name12 Vorname12")
        : form(desk, previous, vier, heading, &aktiv) {
        form.show();
    }
    // Sends the press without a release, so a digit must count as soon as the button goes down.
    // The right button enters the set as a lost one, with a minus sign.
    void press(int digit, bool right = false) {
        QTest::mousePress(form.button(QStringLiteral("Cmd%1").arg(digit)), right ? Qt::RightButton : Qt::LeftButton);
    }
    void click(const char* name) { QTest::mouseClick(form.button(QString::fromLatin1(name)), Qt::LeftButton); }
};

}  // namespace

TEST(ResultForm, OpensWithThePreviousResultHeadingAndFlagFindableByName) {
    Form f(true, "  5,6,7  ");
    EXPECT_EQ(f.form.objectName(), "Form_Ergebnis");
    EXPECT_EQ(f.form.windowTitle(), "Eingabe Ergebnis für:");
    EXPECT_EQ(f.form.box()->text(), "5,6,7");
    EXPECT_EQ(f.form.heading()->text(), " 12-Name12 Vorname12");
    // vier = true gives four winning sets, yet the three sets "5,6,7" are accepted by CmdEnter
    // below: an unfinished match is no reason to refuse.
    EXPECT_EQ(f.form.gewinnSaetze(), 4);
    EXPECT_FALSE(f.form.lamp()->isVisible());
    EXPECT_TRUE(f.aktiv);
    bool found = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        found = found || (w->objectName() == "Form_Ergebnis" && w->isVisible());
    EXPECT_TRUE(found);
    f.click("CmdEnter");
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_FALSE(f.aktiv);
    EXPECT_EQ(f.form.ok(), "5,6,7");
}

// The window manager draws "Eingabe Ergebnis für:" whole: the form is wide enough for it, with
// its keypad and buttons in the middle.
TEST(ResultForm, IsAsWideAsItsTitleWithItsContentInTheMiddle) {
    Form f;
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(f.form.width(), QFontMetrics(bold).horizontalAdvance(f.form.windowTitle()) + 100);
    EXPECT_EQ(f.form.minimumWidth(), f.form.maximumWidth()) << "still of fixed size";
    // QRect::right() is left + width - 1, hence the extra - 1 below: in a form 300 wide, a block
    // from 100 with width 100 has right() = 199 and leaves 300 - 199 - 1 = 100 on the right.
    const QRect block = f.form.findChild<QWidget*>("Cmd10erBlock")->geometry();
    EXPECT_TRUE(f.form.rect().contains(block));
    EXPECT_NEAR(block.left(), f.form.width() - block.right() - 1, 2) << "in the middle";
    f.form.grab().save("/work/shots/clicktt/result_form.png");
}

TEST(ResultForm, LeftAndRightMouseButtonsBuildTheResult) {
    Form f;
    // Each press starts a new set after a comma, except the 0 after the 1, which joins it to make
    // 10. The score is then two sets each, so the lamp stays off.
    for (const auto& [d, right] : {std::pair{8, false}, {6, true}, {9, true}, {1, false}, {0, false}})
        f.press(d, right);
    EXPECT_EQ(f.form.box()->text(), "8,-6,-9,10");
    EXPECT_FALSE(f.form.lamp()->isVisible());
    // The 7 is the third won set, which decides the match and lights the yellow lamp.
    f.press(7);
    EXPECT_EQ(f.form.box()->text(), "8,-6,-9,10,7");
    EXPECT_TRUE(f.form.lamp()->isVisible());
    EXPECT_EQ(f.form.lampColour(), "gelb");
    f.click("CmdEnter");
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_EQ(f.form.ok(), "8,-6,-9,10,7");
    EXPECT_TRUE(f.desk.shown.empty());
}

TEST(ResultForm, ALostLastSetIsWarnedAndTooManySetsAreRefused) {
    Form f;
    // The third lost set would end the match with a negative last set, which brings the warning
    // and the red lamp.
    for (int d : {5, 6, 7}) f.press(d, true);
    EXPECT_EQ(f.form.box()->text(), "-5,-6,-7");  // the text stays
    ASSERT_EQ(f.desk.count("message"), 1);
    EXPECT_EQ(f.desk.shown[0].text, "Letzter Satz muß immer Positiv sein !");
    EXPECT_EQ(f.desk.shown[0].title, "Eingabe-Fehler:");
    EXPECT_EQ(f.desk.shown[0].icon, platform::Icon::Stop);
    EXPECT_EQ(f.form.lampColour(), "rot");
    EXPECT_TRUE(f.form.lamp()->isVisible());

    f.click("Cmd_Clear");
    EXPECT_TRUE(f.form.box()->text().isEmpty());
    EXPECT_FALSE(f.form.lamp()->isVisible());
    // Four won sets where three are enough. setText gets round the keypad, so the excess is found
    // only when Enter is clicked.
    f.form.box()->setText("8,6,7,9");
    f.click("CmdEnter");
    // The record was not emptied, so this count includes the warning from the first half.
    ASSERT_EQ(f.desk.count("message"), 2);
    EXPECT_EQ(f.desk.shown.back().text, "3-Satz Gewinneinstellung überschritten !!");
    EXPECT_EQ(f.desk.shown.back().title, "INFO:");
    EXPECT_EQ(f.desk.shown.back().timeoutMs, 1500);
    EXPECT_TRUE(f.form.isVisible());
    EXPECT_EQ(f.form.box()->text(), "8,6,7,9");
    EXPECT_TRUE(f.aktiv);
}

TEST(ResultForm, KeyboardTypingEnterEscAndCancel) {
    {
        Form f;
        f.form.box()->setFocus();
        QTest::keyClicks(f.form.box(), "8-6.-9;-7:");
        EXPECT_EQ(f.form.box()->text(), "8-6-9-7");  // ".", ";" and ":" are swallowed
        QTest::keyClick(f.form.box(), Qt::Key_Return);
        // On Return each minus sign that follows a digit gets a comma before it, so "8-6-9-7"
        // comes back as four separate sets.
        EXPECT_EQ(f.form.ok(), "8,-6,-9,-7");
    }
    {
        Form f(false, "5,5,5");
        QTest::keyClick(f.form.box(), Qt::Key_Escape);
        EXPECT_FALSE(f.form.isVisible());
        // ok() gives "ESC" and not the earlier result, so a caller can tell a cancelled entry from
        // an unchanged one.
        EXPECT_EQ(f.form.ok(), "ESC");
        EXPECT_FALSE(f.aktiv);
    }
    {
        Form f(false, "5,5,5");
        f.click("Cmd_Abbruch");
        EXPECT_EQ(f.form.ok(), "ESC");
        EXPECT_EQ(f.form.result(), QDialog::Rejected);
    }
    {
        // the keyboard stops at 24 characters, the keypad does not
        Form f;
        QTest::keyClicks(f.form.box(), QString(30, QLatin1Char('5')));
        EXPECT_EQ(f.form.box()->text().size(), 24);
        // Starts at 12 characters, so the eight presses have to add at least 13 to pass the
        // keyboard's limit of 24.
        f.form.box()->setText("5,5,-5,-5,-5");
        for (int i = 0; i < 8; ++i) f.press(9);
        EXPECT_GT(f.form.box()->text().size(), 24);
        f.form.box()->setText(f.form.box()->text());
        f.click("CmdEnter");
    }
}

TEST(ResultForm, WhileScanningASlipCodeTypedIntoTheBoxIsNeverTakenAsTheResult) {
    // a slip scanned while the result is typed: its code and Return land in the box
    for (bool scanning : {false, true}) {
        Form f(false, "5,7");
        f.form.setScanning(scanning);
        f.form.box()->setFocus();
        // Moves the cursor behind the text without selecting it, so the following keys are
        // appended and do not replace "5,7".
        f.form.box()->end(false);  // the operator has typed "5,7" and goes on
        QTest::keyClicks(f.form.box(), ",9AJJK-BCZ");
        QTest::keyClick(f.form.box(), Qt::Key_Return);
        // The same text and Return close the form when scanning is off and leave it open when it
        // is on.
        EXPECT_EQ(f.form.isVisible(), scanning) << scanning;
        if (scanning) {
            ASSERT_EQ(f.desk.messages().size(), 1u);
            EXPECT_EQ(f.desk.messages()[0].title, "INFO:");
            EXPECT_EQ(f.form.box()->text(), "5,7,9AJJK-BCZ");  // kept for the operator to mend
            f.click("Cmd_Clear");
            QTest::keyClicks(f.form.box(), "5,7,9");
            QTest::keyClick(f.form.box(), Qt::Key_Return);
            EXPECT_EQ(f.form.ok(), "5,7,9");
            // Scanning mode must hold back only the unfit text; Esc still closes the form.
            Form esc;
            esc.form.setScanning(true);
            QTest::keyClick(esc.form.box(), Qt::Key_Escape);
            EXPECT_EQ(esc.form.ok(), "ESC");
        } else {
            EXPECT_EQ(f.form.ok(), "5,7,9AJJK-BCZ");  // typed text may hold other characters
        }
    }
}

TEST(ResultForm, TheHelpIconShowsItsLinesUntilAKey) {
    Form f;
    QTest::mouseClick(f.form.findChild<QLabel*>("Image1"), Qt::LeftButton);
    ASSERT_EQ(f.desk.count("notice"), 1);
    EXPECT_EQ(f.desk.shown[0].timeoutMs, 0);
    EXPECT_TRUE(f.desk.shown[0].text.startsWith("Linke  Mousetaste   ergibt  'positiven Satz' (ohne Vorzeichen)\n"));
    EXPECT_TRUE(f.desk.shown[0].text.endsWith("\n\nSpätere Ergebniskorrektur = DblClick auf Ergebnis im KO_Feld."));
}

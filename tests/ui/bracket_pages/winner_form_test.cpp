/*
 * Checks the form that asks which of two players has won. A click on a name closes the form as
 * accepted and chosen() gives its index, 0 or 1; every other way out tested here leaves chosen()
 * at -1. The tests also cover the colour of the name under the mouse, the position and the keys
 * that must have no effect.
 */
#include "ui/bracket_pages/winner_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(WinnerForm, ShowsBothNamesAndReportsTheOneClicked) {
    for (int pick : {0, 1}) {
        ui::WinnerForm f(" 12-Name12 Vorname12", " 40-Name40 Vorname40", false);
        f.show();
        EXPECT_EQ(f.objectName(), "Form_Gewinner");
        EXPECT_EQ(f.nameLabel(0)->text(), " 12-Name12 Vorname12");
        EXPECT_EQ(f.nameLabel(1)->text(), " 40-Name40 Vorname40");
        QTest::mouseClick(f.nameLabel(pick), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.chosen(), pick);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    ui::WinnerForm f(" A", " B", false);
    f.show();
    QTest::mouseClick(f.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(f.chosen(), -1);
    EXPECT_FALSE(f.isVisible());
}

TEST(WinnerForm, TheNameUnderTheMouseIsLightCyanAndThe32PageShiftsItDown) {
    ui::WinnerForm f(" A", " B", false);
    f.show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.nameLabel(1), &enter);
    EXPECT_TRUE(f.nameLabel(1)->styleSheet().contains("rgb(128, 255, 255)"));
    EXPECT_TRUE(f.nameLabel(0)->styleSheet().contains("rgb(255, 255, 255)"));
    // No Leave event was sent to label 1, so entering label 0 must itself set the other name back
    // to white.
    QApplication::sendEvent(f.nameLabel(0), &enter);
    EXPECT_TRUE(f.nameLabel(0)->styleSheet().contains("rgb(128, 255, 255)"));
    EXPECT_TRUE(f.nameLabel(1)->styleSheet().contains("rgb(255, 255, 255)"));

    ui::WinnerForm lower(" A", " B", true);
    lower.show();
    EXPECT_EQ(lower.pos().y() - f.pos().y(), 50);
}

// Only a click on a name chooses: Return and Enter (a scanner's end key) do nothing, also on
// the focused "Abbrechen"; Esc still cancels.
TEST(WinnerForm, ReturnAndEnterDoNothingAndEscCancels) {
    ui::WinnerForm f(" A", " B", false);
    f.show();
    EXPECT_FALSE(f.cancelButton()->autoDefault());
    EXPECT_FALSE(f.cancelButton()->isDefault());
    // Focus on the button is the hardest case: a QPushButton with autoDefault would take Return as
    // a click.
    f.cancelButton()->setFocus();
    // Keys go once to the button and once to the form itself, since either may receive a scanner's
    // input.
    for (QWidget* target : {static_cast<QWidget*>(f.cancelButton()), static_cast<QWidget*>(&f)}) {
        QTest::keyClicks(target, "AAABAAC-B");
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.chosen(), -1);
    }
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(f.chosen(), -1);
}

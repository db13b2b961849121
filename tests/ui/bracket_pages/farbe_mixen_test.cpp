// The paper-colour dialog: opened on the given colour, mixed with spinners and sliders or picked
// from a swatch, "OK" returning the mix and "Abbrechen" or Esc the colour given.
#include "ui/bracket_pages/farbe_mixen.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Index 0 is red, 1 green and 2 blue for spinners and sliders alike, so both helpers can be held
// against one expected triple.
std::array<int, 3> spinners(const ui::FarbeMixen& d) {
    return {d.spinner(0)->value(), d.spinner(1)->value(), d.spinner(2)->value()};
}
std::array<int, 3> sliders(const ui::FarbeMixen& d) {
    return {d.slider(0)->value(), d.slider(1)->value(), d.slider(2)->value()};
}

}  // namespace

TEST(FarbeMixen, OpensOnTheColourGiven) {
    // White is 255 + 255 * 256 + 255 * 65536 = 16777215, the largest number that three channels of
    // 0 to 255 can give.
    ui::FarbeMixen white(16777215, "Shape_farb", "Setzen");
    EXPECT_EQ(white.windowTitle(), "Papierfarbe für diese Disziplin:");
    EXPECT_EQ(spinners(white), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(sliders(white), (std::array<int, 3>{255, 255, 255}));
    ui::FarbeMixen black(0, "Shape_farb", "Setzen");
    EXPECT_EQ(spinners(black), (std::array<int, 3>{0, 0, 0}));
    ui::FarbeMixen mixed(197121, "Shape1", "E_Cfg");  // 1 + 2 * 256 + 3 * 65536
    EXPECT_EQ(spinners(mixed), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(mixed.preview()->palette().color(QPalette::Window), QColor(1, 2, 3));
    // OK without a change gives the colour back
    mixed.okButton()->click();
    EXPECT_EQ(mixed.farbReturn(), 197121);
}

TEST(FarbeMixen, SpinnersAndSlidersMixTheNumber) {
    ui::FarbeMixen d(16777215, "Shape_farb", "16er");
    // One channel is set through its spinner and another through its slider, so the coupling is
    // checked in both directions; green is left alone and must keep its 255.
    d.spinner(0)->setValue(10);  // red typed
    EXPECT_EQ(d.slider(0)->value(), 10);
    d.slider(2)->setValue(3);  // blue by the slider
    EXPECT_EQ(d.spinner(2)->value(), 3);
    EXPECT_EQ(d.farbNeu(), 10 + 255 * 256 + 3 * 65536);
    EXPECT_EQ(d.preview()->palette().color(QPalette::Window), QColor(10, 255, 3));
    d.okButton()->click();
    EXPECT_EQ(d.farbReturn(), 10 + 255 * 256 + 3 * 65536);
}

TEST(FarbeMixen, ASwatchThenASpinnerReturnsTheMix) {
    ui::FarbeMixen d(16777215, "Shape_farb", "32er");
    QFrame* orange = d.swatch("Shape_orange");
    // A null swatch has to stop the test here, since the click below needs a widget.
    ASSERT_NE(orange, nullptr);
    QTest::mouseClick(orange, Qt::LeftButton);
    EXPECT_EQ(spinners(d), (std::array<int, 3>{249, 124, 0}));
    EXPECT_EQ(sliders(d), (std::array<int, 3>{249, 124, 0}));
    EXPECT_EQ(d.farbNeu(), 249 + 124 * 256);
    // Green alone changes after the pick: 249 + 124 * 256 = 31993 becomes 249 + 100 * 256 = 25849,
    // so the swatch's red and blue must survive a later spinner change.
    d.spinner(1)->setValue(100);
    d.okButton()->click();
    EXPECT_EQ(d.farbReturn(), 249 + 100 * 256);
}

TEST(FarbeMixen, CancelAndEscReturnTheColourGiven) {
    {
        // 8421631 splits into 255, 128 and 128. The mix is moved away from it before either way
        // out, or getting the start colour back would prove nothing.
        ui::FarbeMixen d(8421631, "Shape_farb", "Setzen");
        QTest::mouseClick(d.swatch("Shape_blau"), Qt::LeftButton);
        d.cancelButton()->click();
        EXPECT_EQ(d.farbReturn(), 8421631);
    }
    ui::FarbeMixen d(8421631, "Shape_farb", "Setzen");
    // Shown first, as a dialog that was never opened would pass the visibility check below without
    // Esc doing its work.
    d.show();
    d.spinner(0)->setValue(1);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.farbReturn(), 8421631);
}

TEST(FarbeMixen, OpensWhereItsCallerWantsIt) {
    const QRect screen(0, 0, 1000, 800);
    ui::FarbeMixen centred(0, "Shape_farb", "Setzen"), lower(0, "Shape_farb", "32er"), left(0, "Shape16", "D_Cfg");
    const QPoint c = centred.placeOn(screen);
    EXPECT_EQ(c, QPoint((1000 - centred.width()) / 2, (800 - centred.height()) / 2));
    // The third constructor argument is all that differs between these two dialogs: "32er" opens
    // 30 below the centred position.
    EXPECT_EQ(lower.placeOn(screen), c + QPoint(0, 30));
    EXPECT_EQ(left.placeOn(screen), QPoint(5, c.y()));
    // the look, saved for the eye
    ui::FarbeMixen shown(11206655, "Shape_farb", "Setzen");
    shown.show();
    QApplication::processEvents();
    shown.grab().save("/tmp/farbe_mixen.png");
}

// The main window's close box and the short-lived info box.
#include "shell/info_box.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The main window

TEST(MainWindowClose, TheCloseBoxDoesNothing) {
    shell::MainWindow w;
    int exits = 0;
    // The counter tells a refused close from one that runs the exit callback: a refusal must leave
    // it at 0.
    w.setOnExit([&] { ++exits; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // a close request of the window system, as the close box sends it
    QCloseEvent e;
    // A QCloseEvent starts out accepted, so finding it not accepted afterwards proves that the
    // window itself turned it down.
    QApplication::sendEvent(&w, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(exits, 0);
}

TEST(MainWindowClose, TheProgramsOwnExitClosesItOnce) {
    shell::MainWindow w;
    int exits = 0;
    w.setOnExit([&] { ++exits; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The program's own way out must get past the refusal tested above, hide the window and run
    // the callback a single time.
    w.exitProgram();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST(MainWindowIcon, IsTheProgramsPictureInEverySize) {
    shell::MainWindow w;
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 32, 48}) {
        SCOPED_TRACE(side);
        const QImage img = icon.pixmap(side, side).toImage();
        // The loops below read pixels up to side - 1, so a smaller picture has to stop the test
        // here.
        ASSERT_EQ(img.size(), QSize(side, side));
        // a dark blue ground with the white bracket and the orange ball on it
        int white = 0, orange = 0, blue = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor c = img.pixelColor(x, y);
                // Skips transparent and half-transparent pixels, whose colour says little. The
                // three colour ranges do not overlap, and a pixel outside all of them is not
                // counted.
                if (c.alpha() < 200) continue;
                if (c.red() > 190 && c.green() > 190 && c.blue() > 190)
                    ++white;
                else if (c.red() > 200 && c.green() > 90 && c.green() < 200 && c.blue() < 120)
                    ++orange;
                else if (c.blue() > 90 && c.red() < 80)
                    ++blue;
            }
        // The limits grow with the size, except for the ball. At 16 pixels a side, more than 85 of
        // the 256 pixels must be blue and more than 8 white; at 48 it is more than 768 and more
        // than 24.
        EXPECT_GT(blue, side * side / 3);
        EXPECT_GT(white, side / 2);
        EXPECT_GT(orange, 2);
    }
    icon.pixmap(48, 48).save(QStringLiteral("/tmp/ko_start_icon48.png"));
    icon.pixmap(256, 256).save(QStringLiteral("/tmp/ko_start_icon256.png"));
}

// ---------------------------------------------------------------------------------------------
// The info box

TEST(InfoBox, LooksAsCallersExpect) {
    shell::InfoBox box;
    EXPECT_EQ(box.objectName(), "Info_Formular");
    EXPECT_EQ(box.windowTitle(), "Info:");
    EXPECT_FALSE(box.isModal());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* label = box.findChild<QLabel*>(QStringLiteral("Lbl_InfoText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, box.label());
    // Until a caller sets a text, the label shows this placeholder.
    EXPECT_EQ(label->text(), "Texteinblendung vom Aufrufenden Programm !");
    EXPECT_TRUE(label->wordWrap());
    box.setText(QStringLiteral("Zuerst Disziplin auswählen !"));
    EXPECT_EQ(label->text(), "Zuerst Disziplin auswählen !");
}

TEST(InfoBox, ClosesAfterTheWait) {
    shell::InfoBox box;
    box.setText(QStringLiteral("Programm ausgeführt !"));
    bool shownDuring = false;
    // showFor() does not return until the box has closed, so the look at the open box has to be
    // scheduled beforehand and runs while it waits.
    QTimer::singleShot(100, &box, [&] { shownDuring = box.isVisible(); });
    QElapsedTimer t;
    t.start();
    box.showFor(400);
    EXPECT_TRUE(shownDuring);
    // Allows 20 ms less than the 400 asked for, as timers may fire slightly early, and leaves
    // generous room upwards for a slow machine.
    EXPECT_GE(t.elapsed(), 380);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(box.isVisible());
}

// Any key closes the box at once, whichever widget of it has the focus.
struct KeyCase {
    Qt::Key key;
    const char* name;
};

// GoogleTest finds this function by the argument type and prints the key's name in its messages
// instead of the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class InfoBoxKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(InfoBoxKey, ClosesTheBoxAtOnce) {
    shell::InfoBox box;
    QWidget* focused = nullptr;
    // The key is sent from a timer because showFor() blocks. If nothing had the focus, no key
    // would be sent, the box would stay for the full 5000 ms and the time limit below would fail.
    QTimer::singleShot(50, &box, [&] {
        focused = box.focusWidget();
        // the keyboard types into the focused widget
        if (focused) QTest::keyClick(focused, GetParam().key);
    });
    QElapsedTimer t;
    t.start();
    box.showFor(5000);
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_FALSE(box.isVisible());
    // the focus sits on the button that is out of sight
    auto* button = qobject_cast<QPushButton*>(focused);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "als Fovus");
    // A right edge below 0 puts the whole button to the left of the box's visible area, where it
    // can hold the focus without being seen.
    EXPECT_LT(button->geometry().right(), 0);
}

// Space, Return, Enter and Tab matter most here, since Qt gives them a meaning of their own on
// buttons and in moving the focus. The names become part of the test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, InfoBoxKey,
                         ::testing::Values(KeyCase{Qt::Key_A, "A"}, KeyCase{Qt::Key_Space, "Space"},
                                           KeyCase{Qt::Key_Return, "Return"}, KeyCase{Qt::Key_Enter, "Enter"},
                                           KeyCase{Qt::Key_Escape, "Escape"}, KeyCase{Qt::Key_F5, "F5"},
                                           KeyCase{Qt::Key_Tab, "Tab"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InfoEinlesen, StandsBelowTheControlAndIsReleasedAfterAKey) {
    QWidget page;
    page.resize(600, 400);
    auto* button = new QPushButton(QStringLiteral("Speichern"), &page);
    button->move(220, 140);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QPoint control = button->mapToGlobal(QPoint(0, 0));

    // Filled while the box is open, because nothing is left of it to ask once the call has
    // returned.
    struct Seen {
        bool found = false;
        QString text;
        QPoint pos;
    };
    for (int shift : {30, 150}) {
        SCOPED_TRACE(shift);
        Seen seen;
        QTimer::singleShot(100, &page, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // The call hands out no pointer to its box, so it is searched for among the
                // top-level windows by its object name.
                if (w->objectName() != QLatin1String("Info_Formular") || !w->isVisible()) continue;
                seen.found = true;
                seen.pos = w->pos();
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("Lbl_InfoText"))) seen.text = l->text();
                if (shift == 30) w->grab().save(QStringLiteral("/tmp/info_box.png"));
                QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_X);
            }
        });
        QElapsedTimer t;
        t.start();
        // A wait of 3000 ms against a limit of 1500 shows that the key ended it.
        shell::Info_Einlesen(QStringLiteral("Zuerst Disziplin auswählen !"), 3000, button, shift);
        EXPECT_LT(t.elapsed(), 1500);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.text, "Zuerst Disziplin auswählen !");
        // The box stands 50 pixels below the control's top edge and shift pixels to its left. For
        // a control at (500, 300), a shift of 30 gives (470, 350) and 150 gives (350, 350).
        EXPECT_EQ(seen.pos, control + QPoint(-shift, 50));
        // Looks for hidden boxes too, so one that was closed but not deleted would be found.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_NE(w->objectName(), "Info_Formular") << "the box was not released";
    }
}

}  // namespace

// The scan's feedback popup: its form with every message whole (screenshots under /tmp), its
// times on the clock, a key press and "Abbr." ending it early.
#include "ui/calling/barcode_mldg.h"
#include "platform/clock.h"
#include "shell/qt_desk.h"
#include "support/scripted_desk.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <numeric>

namespace {

const char* const kMessages[] = {"Falsch:    VYK - Schiri-Zettel !", "Falscher  Code  !",
                                 "Fehler:   fehlende Disziplin !",   "Fehler-Code:   1.Spieler !",
                                 "Fehler-Code:   2.Spieler !",       "Spiel gesperrt !"};

int total(const std::vector<int>& waits) { return std::accumulate(waits.begin(), waits.end(), 0); }

}  // namespace

TEST(BarcodeMldg, EveryMessageStandsWholeInTheSmallPopup) {
    testing_support::FakeClock clock;
    int i = 0;
    for (const char* m : kMessages) {
        SCOPED_TRACE(m);
        ui::BarcodeMldg f(QString::fromUtf8(m), 25, clock);
        EXPECT_EQ(f.objectName(), "Form_BarCode_Mldg");
        EXPECT_EQ(f.windowTitle(), "Info");
        EXPECT_EQ(f.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_LE(f.width(), 291);
        EXPECT_LE(f.height(), 35);
        EXPECT_DOUBLE_EQ(f.waitTime(), 2.5);
        QLabel* l = f.infoLabel();
        EXPECT_EQ(l->objectName(), "Lbl_Info1");
        EXPECT_EQ(l->text(), QString::fromUtf8(m));
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
        EXPECT_EQ(f.closeButton()->text(), "Abbr.");
        EXPECT_EQ(f.closeButton()->toolTip(), "Beenden !");
        EXPECT_FALSE(l->geometry().intersects(f.closeButton()->geometry()));
        f.show();
        f.grab().save(QStringLiteral("/tmp/scan_mldg_%1.png").arg(++i));
    }
}

// 150 ms of Timer1, then the time given, all on the clock: a test clock closes it at once.
// A key press or "Abbr." during Timer1 ends it before the wait.
TEST(BarcodeMldg, ShowsItsTimeOnTheClockAndAKeyOrAbbrEndsItEarly) {
    {
        testing_support::FakeClock clock;
        ui::BarcodeMldg f("Spiel gesperrt !", 15, clock);
        f.run();
        EXPECT_FALSE(f.isVisible());
        ASSERT_FALSE(clock.waits.empty());
        EXPECT_EQ(clock.waits.front(), 150);
        EXPECT_EQ(total(clock.waits), 150 + 1500);
    }
    {
        testing_support::FakeClock clock;
        ui::BarcodeMldg f("Spiel gesperrt !", 25, clock);
        QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "A"));
        f.run();
        EXPECT_EQ(clock.waits, std::vector<int>{150});
        EXPECT_FALSE(f.isVisible());
    }
    {
        testing_support::FakeClock clock;
        ui::BarcodeMldg f("Spiel gesperrt !", 25, clock);
        QMetaObject::invokeMethod(f.closeButton(), &QPushButton::click, Qt::QueuedConnection);
        f.run();
        EXPECT_EQ(clock.waits, std::vector<int>{150});
    }
    // the real desk's popup: the caller waits while it is open
    testing_support::FakeClock clock;
    shell::QtDesk desk;
    desk.barcode_mldg("Falscher  Code  !", 15, clock);
    EXPECT_EQ(total(clock.waits), 150 + 1500);
}

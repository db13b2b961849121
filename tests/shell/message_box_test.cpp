// The desk's message boxes keep each line of their text on one line of the box where the screen
// has room for it; Qt alone wraps a line past half the screen.
#include "seeding/seeding.h"
#include "shell/qt_desk.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MessageBox, EveryLineOfTheTextStaysOneLineOfTheBox) {
    const QString texts[] = {
        seeding::setzenHilfe(),  // its third line ends with "(Einzelauswahl)"
        QStringLiteral("Kurz."),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        shell::QtDesk desk;
        int lines = 0, expected = int(text.split(QLatin1Char('\n')).size());
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines = label->height() / label->fontMetrics().lineSpacing();
            box->grab().save(QStringLiteral("/tmp/message_box_%1.png").arg(expected));
            box->accept();
        });
        desk.message(
            {text, QStringLiteral("INFO:"), platform::Buttons::Ok, platform::Icon::Exclamation, 0, std::nullopt});
        EXPECT_EQ(lines, expected);
    }
}

// The real desk's boxes and input box as the window manager shows them: a box given no title
// carries the program's display name, and every box is at least as wide as its title bar needs.
#include "shell/qt_desk.h"

#include "platform/desk.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// What a title bar needs at the least: the title in bold with room for an icon and a button.
int titleRoom(const QString& title) {
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + 100;
}

struct Seen {
    QString title;
    int width = 0;
};

// Runs the desk's call and reads the modal window it opens, then closes that window.
template <class Window>
Seen seen(const std::function<void()>& call) {
    Seen s;
    QTimer::singleShot(50, [&] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w) return;
        s.title = w->windowTitle();
        s.width = w->width();
        w->reject();
    });
    call();
    return s;
}

const char* const kCaption = "KO - Tuniersystem  16er - 512er Felder";

}  // namespace

TEST(QtDeskBoxes, ShowTheirTitleWholeAndTheProgramsNameWhenTheyHaveNone) {
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"", kCaption},
        {"XML-Datei-IMPORT aus Click-tt abgeschlossen !", "XML-Datei-IMPORT aus Click-tt abgeschlossen !"},
        {"ACHTUNG:  NAME NICHT IDENTISCH !", "ACHTUNG:  NAME NICHT IDENTISCH !"},
        {"INFO:", "INFO:"},
    };
    shell::QtDesk desk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (platform::Buttons buttons : {platform::Buttons::Ok, platform::Buttons::YesNo}) {
            const Seen s = seen<QMessageBox>([&] {
                desk.message({u8("Ja ?"), u8(c.title), buttons, platform::Icon::Question, 0, std::nullopt});
            });
            EXPECT_EQ(s.title, u8(c.shown));
            EXPECT_GE(s.width, titleRoom(u8(c.shown)));
        }
    }
}

TEST(QtDeskBoxes, TheInputBoxShowsItsTitleWholeAndTheProgramsNameWhenItHasNone) {
    shell::QtDesk desk;
    for (const char* title : {"", "Spieler-Nummer des neuen Schiedsrichters eingeben:"}) {
        SCOPED_TRACE(title);
        const Seen s = seen<QInputDialog>([&] { desk.input(u8("Nr.:"), u8(title), {}); });
        const QString shown = *title ? u8(title) : u8(kCaption);
        EXPECT_EQ(s.title, shown);
        EXPECT_GE(s.width, titleRoom(shown));
    }
}

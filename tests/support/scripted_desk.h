// A Desk for the tests: answers from a script and records everything shown, with its texts.
#pragma once

#include "platform/clock.h"
#include "platform/desk.h"

#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

struct Shown {
    QString kind;  // "message", "notice", "info", "menu", "input", "file", "folder"
    QString text;  // of a file choice: its filter
    QString title;
    platform::Buttons buttons = platform::Buttons::Ok;
    platform::Icon icon = platform::Icon::None;
    int timeoutMs = 0;
    QStringList items;
    std::vector<bool> checked;
    int defaultButton = 0;    // of a message box
    platform::Place place{};  // of a popup, menu or notice
    QStringList statuses{};   // of a menu tree's items
    bool clickOnly = false;   // a popup from which Return and Enter choose nothing (clickMenu)
};

class ScriptedDesk : public platform::Desk {
public:
    // Answers used in order by message(); when none is left the first button's answer is used.
    std::deque<platform::Answer> answers;
    std::deque<int> menuChoices;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::deque<QString> folders;
    std::deque<QString> saveFiles;                  // answers of chooseSaveFile (none left: cancelled)
    std::vector<platform::SaveChoice> saveChoices;  // every save dialog, whole
    std::vector<Shown> shown;

    platform::Answer message(const platform::Message& m) override;
    void waitNotice(const QString& text, int timeoutMs, const platform::Place& place = {}) override;
    void info(const QString& text, int timeoutMs) override;
    int popupMenu(const QStringList& items, const QString& title = {}, const std::vector<bool>& checked = {},
                  const platform::Place& place = {}) override;
    // Shown as "menu" with clickOnly; the choices come from menuChoices as for popupMenu.
    int clickMenu(const QStringList& items, const QString& title, const platform::Place& place) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) override;
    QString chooseFile(const QString& title, const QString& folder, const QString& filter) override;
    // Shown as "file" like chooseFile; every open dialog kept whole.
    std::vector<platform::OpenChoice> openChoices;
    QString chooseOpenFile(const platform::OpenChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    // Shown as "savefile" with the proposed name as text and the types as items.
    QString chooseSaveFile(const platform::SaveChoice& choice) override;

    // The name menu and other menus with submenus: chosen items in order (none left: nothing
    // chosen); every menu shown, whole. Shown as "menutree" with the title, the place, the
    // items' texts, enabled states and status texts.
    std::deque<platform::MenuChoice> treeChoices;
    std::vector<std::vector<platform::MenuItem>> menuTrees;
    platform::MenuChoice menuTree(const std::vector<platform::MenuItem>& items, const QString& title = {},
                                  const platform::Place& place = {}) override;

    // The referee dialog: the operator's steps, used in order until one closes the dialog
    // (none left: the close box). line is the index of the marked list line, -1 = none marked.
    struct RefereeStep {
        enum Kind { Choose, NoReferee, Release, Info, Close } kind = Close;
        int line = -1;
    };
    std::deque<RefereeStep> refereeSteps;
    std::vector<std::vector<platform::RefereeLine>> refereeLists;  // every list the dialog showed
    QString schiedsrichter(platform::RefereeChooser& chooser) override;

    // The result form: answers in order (none left: "ESC"); shown as "ergebnis" with the
    // previous result as text, the heading as title and the four-sets flag in checked.
    std::deque<QString> results;
    QString ergebnis(const QString& previous, bool vierGewinnsaetze, const QString& heading) override;
    // The winner form: the name chosen, 0 or 1, -1 = "Abbrechen" (none left: "Abbrechen");
    // shown as "gewinner" with the two names as items and the lower placing in checked.
    std::deque<int> winnerChoices;
    int gewinner(const QString& first, const QString& second, bool lower) override;
    // The colour dialog: the colours returned in order (none left: the colour given, as after
    // "Abbrechen"); shown as "farbe" with the caller's mode as text, the shape as title and the
    // colour given as the only item.
    std::deque<int> colours;
    int farbe_mixen(int colour, const QString& shape, const QString& caller) override;

    // The choice of a watched player: the index of the candidate taken with "Übernehmen ", -1 =
    // "ABBRUCH" (none left: "ABBRUCH"); shown as "beob_wahl" with "Anzahl = n" as text and the
    // candidates' lines as items; every list shown, whole.
    std::deque<int> watchChoices;
    std::vector<std::vector<platform::WatchCandidate>> watchLists;
    QString beob_wahl(const std::vector<platform::WatchCandidate>& candidates) override;
    // The screen the windows are laid out on.
    platform::ScreenMetrics screenMetrics{};
    platform::ScreenMetrics screen() const override { return screenMetrics; }
    // The scan's feedback popup: shown as "mldg" with the text and the display time in ms; it
    // closes at once. whileMldg runs while it is open (to look at the program's state then).
    std::function<void(const QString& text)> whileMldg;
    // Runs while a message box is open (to look at what the windows showed then).
    std::function<void(const platform::Message& m)> whileMessage;
    void barcode_mldg(const QString& text, int zehntel, platform::Clock& clock) override;

    int count(const QString& kind) const;
    std::vector<Shown> messages() const;  // only the message boxes
};

// A clock the test sets; wait() moves it on and records the pause.
class FakeClock : public platform::Clock {
public:
    QDateTime current{QDate(2026, 12, 27), QTime(14, 35, 0)};
    std::vector<int> waits;
    QDateTime now() const override { return current; }
    void wait(int ms) override {
        waits.push_back(ms);
        current = current.addMSecs(ms);
    }
};

}  // namespace testing_support

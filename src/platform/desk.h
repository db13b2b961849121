// Every interaction of the rules with the operator goes through Desk: message boxes (some close
// by themselves), questions, short notices, popup menus, input and file choice. QtDesk shows real
// windows; the tests answer from a script and read back what was shown.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

enum class Icon { None, Information, Exclamation, Stop, Question };

enum class Buttons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore,
    CancelTryContinue,
};

enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, TryAgain, Continue, TimedOut };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;          // index into the buttons, 0 = first
    std::optional<int> timeoutMs;  // closes by itself after this time
};

// An item of a shortcut menu with a hot letter, a disabled state and a submenu. A text "-" is a
// separator line.
struct MenuItem {
    QString text;
    QChar hot;  // the underlined letter that chooses the item from the keyboard
    bool enabled = true;
    std::vector<MenuItem> sub;
};
// The chosen item (index into the items) and, for an item with a submenu, the chosen sub-item.
struct MenuChoice {
    int item = -1;
    int sub = -1;
};

// One line of the referee choice: a free row of the referee pool.
struct RefereeLine {
    QString zeit;       // time of entry hh:mm
    QString ed;         // still-in-tournament letters
    QString name;       // number and name text
    QString tisch;      // table of the lost match
    QString disziplin;  // where the person lost
    int recno = 0;      // the pool row
};

// What the referee dialog asks of the referee pool: its list and the effect of its buttons.
class RefereeChooser {
public:
    virtual ~RefereeChooser() = default;
    virtual std::vector<RefereeLine> lines() = 0;
    // "OK" or a double click with the marked pool row (0 = no line marked). True: the choice is
    // accepted and the dialog closes; false: it stays open with a new list.
    virtual bool choose(int recno) = 0;
    virtual void noReferee() = 0;          // "kein Schiedsrichter"
    virtual void release(int recno) = 0;   // "aus Liste entfernen"; 0 = none marked
    virtual void info(int recno) = 0;      // "Schiri- Info"; 0 = none marked
    virtual QString result() const = 0;    // the chosen display line, empty = no referee
};

class Desk {
public:
    virtual ~Desk() = default;

    virtual Answer message(const Message& m) = 0;
    // A short text at the mouse pointer that closes after the given time or on a key press;
    // a time of 0 waits for a key press or a mouse click.
    virtual void waitNotice(const QString& text, int timeoutMs) = 0;
    // The small info box: shows the text, waits at most timeoutMs or until a key is pressed.
    virtual void info(const QString& text, int timeoutMs) = 0;
    // A popup menu at the mouse, with an optional title and check marks; returns the chosen
    // item's index, or -1 when nothing was chosen. An item "-" is a separator line.
    virtual int popupMenu(const QStringList& items, const QString& title = {},
                          const std::vector<bool>& checked = {}) = 0;
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& preset) = 0;
    // File and folder choice; empty when cancelled.
    virtual QString chooseFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;

    // A shortcut menu at the mouse with hot letters, disabled items and submenus.
    virtual MenuChoice menuTree(const std::vector<MenuItem>& items) {
        (void)items;
        return {};
    }
    // The modal referee dialog "Schiedsrichter"; returns the chooser's result.
    virtual QString schiedsrichter(RefereeChooser& chooser) {
        (void)chooser;
        return {};
    }
    // The result form "ergebnis": the previous result text, whether four sets must be won, and
    // the heading (the winner's name); returns the result text, or "ESC" when cancelled.
    virtual QString ergebnis(const QString& previous, bool vierGewinnsaetze, const QString& heading) {
        (void)previous;
        (void)vierGewinnsaetze;
        (void)heading;
        return QStringLiteral("ESC");
    }
    // The winner form "Form_Gewinner" with the two names, the upper player first: 0 or 1 for
    // the name clicked, -1 for "Abbrechen". lower: shown 50 pixels lower (the 32-place page).
    virtual int gewinner(const QString& first, const QString& second, bool lower) {
        (void)first;
        (void)second;
        (void)lower;
        return -1;
    }

    // Shorthand for the common box with one OK button.
    Answer ok(const QString& text, const QString& title = {}, Icon icon = Icon::None) {
        return message({text, title, Buttons::Ok, icon, 0, std::nullopt});
    }
};

}  // namespace platform

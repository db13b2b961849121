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

class Desk {
public:
    virtual ~Desk() = default;

    virtual Answer message(const Message& m) = 0;
    // A short text at the mouse pointer that closes after the given time or on a key press.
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

    // Shorthand for the common box with one OK button.
    Answer ok(const QString& text, const QString& title = {}, Icon icon = Icon::None) {
        return message({text, title, Buttons::Ok, icon, 0, std::nullopt});
    }
};

}  // namespace platform

// Every interaction of the rules with the operator goes through Desk: message boxes (some close
// by themselves), questions, short notices, popup menus, input and file choice. QtDesk shows real
// windows; the tests answer from a script and read back what was shown.
#pragma once

#include "platform/screen.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

class Clock;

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
    int defaultButton = 0;         // index into the buttons, 0 = first
    std::optional<int> timeoutMs;  // closes by itself after this time

    // The boxes most operations show, named by their icon: one OK button (closing by itself
    // when given a time), or "Ja" and "Nein" with the preset answer's button chosen.
    static Message stop(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return {text, title, Buttons::Ok, Icon::Stop, 0, timeoutMs};
    }
    static Message warning(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return {text, title, Buttons::Ok, Icon::Exclamation, 0, timeoutMs};
    }
    static Message information(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return {text, title, Buttons::Ok, Icon::Information, 0, timeoutMs};
    }
    static Message question(const QString& text, const QString& title, Answer preset = Answer::Yes,
                            Icon icon = Icon::Question) {
        return {text, title, Buttons::YesNo, icon, preset == Answer::No ? 1 : 0, std::nullopt};
    }
};

// Where a popup, menu or notice opens. At the mouse pointer unless told otherwise; rows and
// columns are text rows and character columns of the main window's font, and the window is
// kept on the screen.
struct Place {
    enum class Origin { Mouse, MainWindow, Screen };
    Origin origin = Origin::Mouse;
    int row = 0;     // Mouse: rows below the pointer; otherwise rows from the top edge
    int column = 0;  // Mouse: columns right of the pointer; otherwise columns from the left edge
    // MainWindow and Screen only: the column is the pointer's column plus column, at most
    // maxColumn (0 = no limit).
    bool fromMouseColumn = false;
    int maxColumn = 0;

    static Place mouse(int rowsBelow = 0) { return {Origin::Mouse, rowsBelow, 0, false, 0}; }
    static Place mainWindow(int row, int column) { return {Origin::MainWindow, row, column, false, 0}; }
    static Place screen(int row, int column) { return {Origin::Screen, row, column, false, 0}; }
    bool operator==(const Place&) const = default;
};

// An item of a shortcut menu with a hot letter, a disabled state and a submenu. A text "-" is a
// separator line. The status text is shown while the item is highlighted (as its tip).
struct MenuItem {
    QString text;
    QChar hot;  // the underlined letter that chooses the item from the keyboard
    bool enabled = true;
    std::vector<MenuItem> sub;
    QString status{};
    // The item's font family ("Courier New" for items whose counts must stand in one column);
    // empty: the menu's font. A fixed-pitch family falls back to any fixed-pitch font.
    QString font{};
};

// A file name to save under: the dialog's title and prompt, the folder and the name it proposes,
// the file types offered ("html", "htm"; the first one is the default suffix of a name typed
// without one).
struct SaveChoice {
    QString title;
    QString prompt;
    QString folder;
    QString proposedName;
    QStringList types;
};
// A file to open: the dialog's title, the folder it opens in, the file types ("XML-Datei
// (*.xml)"), and the texts beside the file name and on the open button (empty: the dialog's own).
struct OpenChoice {
    QString title;
    QString folder;
    QString filter;
    QString fileLabel;
    QString acceptLabel;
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
    virtual void noReferee() = 0;         // "kein Schiedsrichter"
    virtual void release(int recno) = 0;  // "aus Liste entfernen"; 0 = none marked
    virtual void info(int recno) = 0;     // "Schiri- Info"; 0 = none marked
    virtual QString result() const = 0;   // the chosen display line, empty = no referee
    // Whether Return and Enter take the marked line as "OK" does. False while a scanner may type
    // into the dialog: the keys of the next slip must not choose a referee.
    virtual bool returnChooses() const { return true; }
};

// A participant who still stands in the brackets, as the choice of a watched player lists him:
// number, name, first name and club as stored (full field widths), the number of his open
// positions, and the line the choice returns for him.
struct WatchCandidate {
    int lfd_nr = 0;
    QString name;
    QString vorname;
    QString verein;
    int anz_disz = 0;
    QString line;
};

class Desk {
public:
    virtual ~Desk() = default;

    virtual Answer message(const Message& m) = 0;
    // A short text at the mouse pointer (or the place given) that closes after the given time or
    // on a key press; a time of 0 waits for a key press or a mouse click.
    virtual void waitNotice(const QString& text, int timeoutMs, const Place& place = {}) = 0;
    // The small info box: shows the text, waits at most timeoutMs or until a key is pressed.
    virtual void info(const QString& text, int timeoutMs) = 0;
    // A popup menu at the mouse (or the place given), with an optional title and check marks;
    // returns the chosen item's index, or -1 when nothing was chosen. An item "-" is a separator.
    virtual int popupMenu(const QStringList& items, const QString& title = {}, const std::vector<bool>& checked = {},
                          const Place& place = {}) = 0;
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) = 0;
    // File and folder choice; empty when cancelled.
    virtual QString chooseFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    // The file to open, with the dialog's labels; empty when cancelled.
    virtual QString chooseOpenFile(const OpenChoice& choice) {
        return chooseFile(choice.title, choice.folder, choice.filter);
    }
    // The file to save under; empty when cancelled.
    virtual QString chooseSaveFile(const SaveChoice& choice) {
        (void)choice;
        return {};
    }

    // A popup menu like popupMenu from which only a click chooses: Return and Enter choose
    // nothing (a scanner may type the next slip into it). -1 when nothing was chosen.
    virtual int clickMenu(const QStringList& items, const QString& title, const Place& place) {
        return popupMenu(items, title, {}, place);
    }

    // A shortcut menu at the mouse (or the place given) with an optional title, hot letters,
    // disabled items, status texts and submenus.
    virtual MenuChoice menuTree(const std::vector<MenuItem>& items, const QString& title = {},
                                const Place& place = {}) {
        (void)items;
        (void)title;
        (void)place;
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

    // The paper-colour dialog "Papierfarbe für diese Disziplin:" with the current colour (red +
    // green * 256 + blue * 65536), the calling shape's name and the caller's mode ("32er", "16er",
    // "Setzen", "E_Cfg", "D_Cfg"): the new colour after "OK", the colour given after "Abbrechen".
    virtual int farbe_mixen(int colour, const QString& shape, const QString& caller) {
        (void)shape;
        (void)caller;
        return colour;
    }
    // The modal choice of a watched player "beob_wahl" over the candidates in their order; returns
    // the chosen one's line, "" when cancelled.
    virtual QString beob_wahl(const std::vector<WatchCandidate>& candidates) {
        (void)candidates;
        return {};
    }
    // The primary screen and its work area.
    virtual ScreenMetrics screen() const { return {}; }

    // The scan's feedback popup "Info" (Form_BarCode_Mldg), modal: the message, then after a
    // start of 150 ms a wait of the given tenths of a second that a key press ends early;
    // "Abbr." closes it at once. Both times are the clock's. Returns when it has closed.
    virtual void barcode_mldg(const QString& text, int zehntel, Clock& clock) {
        (void)text;
        (void)zehntel;
        (void)clock;
    }

    // Shorthand for the common box with one OK button (closing by itself when given a time).
    Answer ok(const QString& text, const QString& title = {}, Icon icon = Icon::None,
              std::optional<int> timeoutMs = std::nullopt) {
        return message({text, title, Buttons::Ok, icon, 0, timeoutMs});
    }
    // The named boxes of Message, shown.
    Answer stop(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return message(Message::stop(text, title, timeoutMs));
    }
    Answer warning(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return message(Message::warning(text, title, timeoutMs));
    }
    Answer information(const QString& text, const QString& title, std::optional<int> timeoutMs = std::nullopt) {
        return message(Message::information(text, title, timeoutMs));
    }
    Answer question(const QString& text, const QString& title, Answer preset = Answer::Yes,
                    Icon icon = Icon::Question) {
        return message(Message::question(text, title, preset, icon));
    }
};

}  // namespace platform

/*
 * Plays the operator at the dialogs: a call appends a Shown record to the list shown, then takes
 * its answer from the front of the deque a test filled for that dialog. Because all kinds share
 * that one list, its order is the order in which the dialogs appeared. An empty deque gives a
 * fixed fallback, so a test scripts only the answers it cares about. Richer arguments, such as
 * whole menus or save choices, are also kept in lists of their own.
 */
#include "support/scripted_desk.h"

namespace testing_support {

using platform::Answer;
using platform::Buttons;

// The fallback follows the button set alone. The box's default button plays no part: a YesNo box
// whose default is the second button still gets Yes.
static Answer firstAnswer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::CancelTryContinue: return Answer::Cancel;
    }
    return Answer::Ok;
}

// The record is pushed before whileMessage runs, so the hook finds its own box at the end of
// shown. The script is read only afterwards, so a hook can still queue the answer to the box that
// is open.
Answer ScriptedDesk::message(const platform::Message& m) {
    // A box without a timeout is recorded with 0, so the record does not tell it from an explicit
    // timeout of 0.
    shown.push_back({"message", m.text, m.title, m.buttons, m.icon, m.timeoutMs.value_or(0), {}, {}, m.defaultButton});
    if (whileMessage) whileMessage(m);
    if (answers.empty()) return firstAnswer(m.buttons);
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedDesk::waitNotice(const QString& text, int timeoutMs, const platform::Place& place) {
    Shown s{"notice", text, {}, Buttons::Ok, platform::Icon::None, timeoutMs, {}, {}};
    s.place = place;
    shown.push_back(s);
}

void ScriptedDesk::info(const QString& text, int timeoutMs) {
    shown.push_back({"info", text, {}, Buttons::Ok, platform::Icon::None, timeoutMs, {}, {}});
}

// The scripted index is returned unchecked: with three items a choice of 7 still reaches the
// caller as 7.
int ScriptedDesk::popupMenu(const QStringList& items, const QString& title, const std::vector<bool>& checked,
                            const platform::Place& place) {
    Shown s{"menu", {}, title, Buttons::Ok, platform::Icon::None, 0, items, checked};
    s.place = place;
    shown.push_back(s);
    if (menuChoices.empty()) return -1;
    int c = menuChoices.front();
    menuChoices.pop_front();
    return c;
}

int ScriptedDesk::clickMenu(const QStringList& items, const QString& title, const platform::Place& place) {
    const int c = popupMenu(items, title, {}, place);
    // popupMenu has just pushed its record as the last one, so back() is this menu. Pushing
    // anything between the two calls would flag the wrong record.
    shown.back().clickOnly = true;
    return c;
}

void ScriptedDesk::barcode_mldg(const QString& text, int zehntel, platform::Clock&) {
    // zehntel counts tenths of a second, so 15 is recorded as 1500 ms. The clock is not moved on.
    shown.push_back({"mldg", text, QStringLiteral("Info"), Buttons::Ok, platform::Icon::None, zehntel * 100, {}, {}});
    if (whileMldg) whileMldg(text);
}

// Two cases return nullopt: an empty script and a scripted nullopt, which is also used up. A
// scripted empty string is different: it comes back as entered text. The preset is never returned.
std::optional<QString> ScriptedDesk::input(const QString& prompt, const QString& title, const QString&) {
    shown.push_back({"input", prompt, title, Buttons::Ok, platform::Icon::None, 0, {}, {}});
    if (inputs.empty()) return std::nullopt;
    const bool given = inputs.front().has_value();
    const QString text = given ? *inputs.front() : QString();
    inputs.pop_front();
    if (!given) return std::nullopt;
    return text;
}

QString ScriptedDesk::chooseFile(const QString& title, const QString&, const QString& filter) {
    shown.push_back({"file", filter, title, Buttons::Ok, platform::Icon::None, 0, {}, {}});
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

// The dialog draws on the same files deque as chooseFile, so mixed calls take their answers in
// call order. The whole choice is kept because the "file" record drops the folder.
QString ScriptedDesk::chooseOpenFile(const platform::OpenChoice& choice) {
    openChoices.push_back(choice);
    return chooseFile(choice.title, choice.folder, choice.filter);
}

QString ScriptedDesk::chooseFolder(const QString& title, const QString&) {
    shown.push_back({"folder", {}, title, Buttons::Ok, platform::Icon::None, 0, {}, {}});
    if (folders.empty()) return {};
    QString f = folders.front();
    folders.pop_front();
    return f;
}

QString ScriptedDesk::chooseSaveFile(const platform::SaveChoice& choice) {
    shown.push_back(
        {"savefile", choice.proposedName, choice.title, Buttons::Ok, platform::Icon::None, 0, choice.types, {}});
    saveChoices.push_back(choice);
    if (saveFiles.empty()) return {};
    QString f = saveFiles.front();
    saveFiles.pop_front();
    return f;
}

platform::MenuChoice ScriptedDesk::menuTree(const std::vector<platform::MenuItem>& items, const QString& title,
                                            const platform::Place& place) {
    QStringList texts;
    QStringList statuses;
    std::vector<bool> enabled;
    for (const platform::MenuItem& i : items) {
        texts << i.text;
        statuses << i.status;
        enabled.push_back(i.enabled);
    }
    Shown s{"menutree", {}, title, Buttons::Ok, platform::Icon::None, 0, texts, enabled};
    s.place = place;
    s.statuses = statuses;
    shown.push_back(s);
    menuTrees.push_back(items);
    if (treeChoices.empty()) return {};
    platform::MenuChoice c = treeChoices.front();
    treeChoices.pop_front();
    // a disabled item, or a disabled entry of a submenu, cannot be chosen
    if (c.item >= 0 && c.item < int(items.size())) {
        // Only an index inside the list is checked, and the same holds for sub. With three items,
        // item 3 skips the check and is returned as scripted.
        const platform::MenuItem& i = items[size_t(c.item)];
        // The choice has already been popped, so a refused one is used up and the next menu gets
        // the next entry.
        if (!i.enabled) return {};
        if (c.sub >= 0 && c.sub < int(i.sub.size()) && !i.sub[size_t(c.sub)].enabled) return {};
    }
    return c;
}

// The list is fetched again on each round, since a step may change it; a step's line therefore
// refers to the list of its own round. The steps Release, Close leave two entries in refereeLists.
QString ScriptedDesk::schiedsrichter(platform::RefereeChooser& chooser) {
    shown.push_back({"referee", {}, QStringLiteral("Schiedsrichter"), Buttons::Ok, platform::Icon::None, 0, {}, {}});
    while (true) {
        const std::vector<platform::RefereeLine> lines = chooser.lines();
        refereeLists.push_back(lines);
        if (refereeSteps.empty()) return chooser.result();
        const RefereeStep step = refereeSteps.front();
        refereeSteps.pop_front();
        // No marked line, or one past the end, becomes record number 0: with five lines both -1
        // and 5 give 0.
        const int recno = step.line >= 0 && step.line < int(lines.size()) ? lines[size_t(step.line)].recno : 0;
        switch (step.kind) {
        case RefereeStep::Choose:
            // When choose() returns false the dialog stays open and the next step is played.
            if (chooser.choose(recno)) return chooser.result();
            break;
        case RefereeStep::NoReferee: chooser.noReferee(); return chooser.result();
        case RefereeStep::Release: chooser.release(recno); break;
        case RefereeStep::Info: chooser.info(recno); break;
        case RefereeStep::Close: return chooser.result();
        }
    }
}

QString ScriptedDesk::beob_wahl(const std::vector<platform::WatchCandidate>& candidates) {
    QStringList lines;
    for (const platform::WatchCandidate& c : candidates) lines << c.line;
    shown.push_back({"beob_wahl",
                     QStringLiteral("Anzahl = %1").arg(candidates.size()),
                     QStringLiteral("Spieler die in meheren Dieziplinen noch Aktiv sind."),
                     Buttons::Ok,
                     platform::Icon::None,
                     0,
                     lines,
                     {}});
    watchLists.push_back(candidates);
    if (watchChoices.empty()) return {};
    const int i = watchChoices.front();
    watchChoices.pop_front();
    // A negative index gives an empty string, which keeps cancelling distinct from the "0" of an
    // index past the end.
    if (i < 0) return {};
    // with nobody in play "Übernehmen " gives a line whose number is 0
    return i < int(candidates.size()) ? candidates[size_t(i)].line : QStringLiteral("0");
}

QString ScriptedDesk::ergebnis(const QString& previous, bool vierGewinnsaetze, const QString& heading) {
    shown.push_back({"ergebnis", previous, heading, Buttons::Ok, platform::Icon::None, 0, {}, {vierGewinnsaetze}});
    if (results.empty()) return QStringLiteral("ESC");
    QString r = results.front();
    results.pop_front();
    return r;
}

int ScriptedDesk::farbe_mixen(int colour, const QString& shape, const QString& caller) {
    shown.push_back({"farbe", caller, shape, Buttons::Ok, platform::Icon::None, 0, {QString::number(colour)}, {}});
    if (colours.empty()) return colour;
    const int c = colours.front();
    colours.pop_front();
    return c;
}

int ScriptedDesk::gewinner(const QString& first, const QString& second, bool lower) {
    shown.push_back({"gewinner", {}, {}, Buttons::Ok, platform::Icon::None, 0, {first, second}, {lower}});
    if (winnerChoices.empty()) return -1;
    const int c = winnerChoices.front();
    winnerChoices.pop_front();
    return c;
}

// The kind must match exactly: "menu" includes the menus of clickMenu but not those recorded as
// "menutree".
int ScriptedDesk::count(const QString& kind) const {
    int n = 0;
    for (const Shown& s : shown) n += s.kind == kind;
    return n;
}

std::vector<Shown> ScriptedDesk::messages() const {
    std::vector<Shown> out;
    for (const Shown& s : shown)
        if (s.kind == "message") out.push_back(s);
    return out;
}

}  // namespace testing_support

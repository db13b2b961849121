#include "shell/qt_desk.h"

#include "shell/formset.h"
#include "shell/info_box.h"
#include "store/run_state.h"
#include "ui/bracket_pages/farbe_mixen.h"
#include "ui/bracket_pages/result_form.h"
#include "ui/bracket_pages/winner_form.h"
#include "ui/calling/barcode_mldg.h"
#include "ui/calling/referee_dialog.h"
#include "ui/controls/plain_text.h"
#include "ui/controls/window_title.h"
#include "ui/views/watch_choice.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace shell {

using platform::Answer;
using platform::Buttons;

namespace {

struct ButtonSpec {
    QString text;
    QMessageBox::ButtonRole role;
    Answer answer;
};

std::vector<ButtonSpec> buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {{QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok},
                {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QStringLiteral("Ja"), QMessageBox::YesRole, Answer::Yes},
                {QStringLiteral("Nein"), QMessageBox::NoRole, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QStringLiteral("Ja"), QMessageBox::YesRole, Answer::Yes},
                {QStringLiteral("Nein"), QMessageBox::NoRole, Answer::No},
                {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel}};
    case Buttons::RetryCancel:
        return {{QStringLiteral("Wiederholen"), QMessageBox::AcceptRole, Answer::Retry},
                {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Abort},
                {QStringLiteral("Wiederholen"), QMessageBox::AcceptRole, Answer::Retry},
                {QStringLiteral("Ignorieren"), QMessageBox::AcceptRole, Answer::Ignore}};
    case Buttons::CancelTryContinue:
        return {{QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel},
                {QStringLiteral("Wiederholen"), QMessageBox::AcceptRole, Answer::TryAgain},
                {QStringLiteral("Weiter"), QMessageBox::AcceptRole, Answer::Continue}};
    }
    return {};
}

QMessageBox::Icon iconOf(platform::Icon i) {
    switch (i) {
    case platform::Icon::None: return QMessageBox::NoIcon;
    case platform::Icon::Information: return QMessageBox::Information;
    case platform::Icon::Exclamation: return QMessageBox::Warning;
    case platform::Icon::Stop: return QMessageBox::Critical;
    case platform::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A text at the mouse pointer that closes by itself or at a key press.
class Notice : public QDialog {
public:
    explicit Notice(const QString& text) : QDialog(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
        auto* l = new QVBoxLayout(this);
        auto* label = ui::plainLabel(text, this);
        label->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #555; padding: 6px; }"));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(label);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { done(0); }
    void mousePressEvent(QMouseEvent*) override { done(0); }
};

}  // namespace

namespace {

// The width a box needs for its text's longest line beside its icon, with the box's margins.
int linesWidth(const QString& text, const QFont& font) {
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest + 110;
}

}  // namespace

Answer QtDesk::message(const platform::Message& m) {
    QMessageBox box(iconOf(m.icon), ui::titleOrProgram(m.title), m.text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);  // the names a box holds are shown as typed
    // as wide as its title bar and its longest line need: Qt wraps a line past half the screen,
    // which put the "(Einzelauswahl)" of the seeding page's help on a line of its own
    ui::fitWidth(box, std::max(ui::titleBarWidth(box.windowTitle()), linesWidth(m.text, box.font())));
    std::vector<std::pair<QAbstractButton*, Answer>> map;
    const auto specs = buttonsOf(m.buttons);
    for (size_t i = 0; i < specs.size(); ++i) {
        QPushButton* b = box.addButton(specs[i].text, specs[i].role);
        map.emplace_back(b, specs[i].answer);
        if (int(i) == m.defaultButton) box.setDefaultButton(b);
    }
    bool timedOut = false;
    if (m.timeoutMs) {
        QTimer::singleShot(*m.timeoutMs, &box, [&] {
            timedOut = true;
            box.done(-1);
        });
    }
    box.exec();
    if (timedOut) return Answer::TimedOut;
    for (auto& [b, a] : map)
        if (box.clickedButton() == b) return a;
    return specs.size() == 1 ? specs.front().answer : Answer::Cancel;
}

namespace {

// Moves a top-level widget to pos, kept inside the available area of the screen there.
void keepOnScreen(QWidget& w, QPoint pos) {
    const QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() - w.width())));
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() - w.height())));
    }
    w.move(pos);
}

}  // namespace

QPoint QtDesk::placeOnScreen(const platform::Place& place, const QWidget* window, QPoint mouse) {
    const QFontMetrics fm(window ? window->font() : QApplication::font());
    const int rowH = fm.height();
    const int colW = std::max(1, fm.averageCharWidth());
    using O = platform::Place::Origin;
    if (place.origin == O::Mouse) return mouse + QPoint(place.column * colW, place.row * rowH);
    QPoint origin;
    if (place.origin == O::MainWindow && window) {
        origin = window->window()->geometry().topLeft();
    } else {
        const QScreen* screen = QGuiApplication::screenAt(mouse);
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) origin = screen->geometry().topLeft();
    }
    int column = place.column;
    if (place.fromMouseColumn) {
        column += (mouse.x() - origin.x()) / colW;
        if (place.maxColumn > 0) column = std::min(column, place.maxColumn);
    }
    return origin + QPoint(column * colW, place.row * rowH);
}

void QtDesk::waitNotice(const QString& text, int timeoutMs, const platform::Place& place) {
    Notice n(text);
    n.adjustSize();
    const QPoint at = placeOnScreen(place, m_parent, QCursor::pos());
    keepOnScreen(n, place.origin == platform::Place::Origin::Mouse && place.row == 0 && place.column == 0
                        ? at + QPoint(12, 12)
                        : at);
    // 0: until a key is pressed or the mouse clicked
    if (timeoutMs > 0) QTimer::singleShot(timeoutMs, &n, [&n] { n.done(0); });
    n.exec();
}

void QtDesk::info(const QString& text, int timeoutMs) { Info_Einlesen(text, timeoutMs); }

namespace {

// Drops Return and Enter: Qt's menu would mark its first item on the first and choose it on
// the second, which the next scanned slip would type. An empty popup (every table taken) is
// closed by them instead, as by Esc, so that the desk does not wait on nothing to choose.
class ReturnKeys : public QObject {
public:
    explicit ReturnKeys(bool closes) : m_closes(closes) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto* w = qobject_cast<QWidget*>(watched); w && m_closes) w->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_closes;
};

}  // namespace

int QtDesk::popupMenu(const QStringList& items, const QString& title, const std::vector<bool>& checked,
                      const platform::Place& place) {
    return menu(items, title, checked, place, true);
}

int QtDesk::clickMenu(const QStringList& items, const QString& title, const platform::Place& place) {
    return menu(items, title, {}, place, false);
}

int QtDesk::menu(const QStringList& items, const QString& title, const std::vector<bool>& checked,
                 const platform::Place& place, bool keysChoose) {
    QMenu menu(m_parent);
    ReturnKeys returnKeys(items.isEmpty());
    // nothing to choose: the title alone still shows where the popup stands
    if (items.isEmpty()) menu.setSeparatorsCollapsible(false);
    if (items.isEmpty() || !keysChoose) menu.installEventFilter(&returnKeys);
    if (!title.isEmpty()) menu.addSection(title);
    std::vector<QAction*> actions;
    for (int k = 0; k < items.size(); ++k) {
        const QString& i = items[k];
        if (i == QLatin1String("-")) {
            actions.push_back(menu.addSeparator());
            continue;
        }
        QAction* a = menu.addAction(ui::literalCaption(i));
        // only a marked item shows the mark: an unchecked checkable item would show an empty box
        if (size_t(k) < checked.size() && checked[size_t(k)]) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        actions.push_back(a);
    }
    // QMenu::exec keeps the menu on the screen
    QAction* chosen = menu.exec(placeOnScreen(place, m_parent, QCursor::pos()));
    for (size_t k = 0; k < actions.size(); ++k)
        if (actions[k] == chosen) return int(k);
    return -1;
}

std::optional<QString> QtDesk::input(const QString& prompt, const QString& title, const QString& preset) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(ui::titleOrProgram(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    for (QLabel* l : dialog.findChildren<QLabel*>()) ui::showPlain(l);
    dialog.adjustSize();  // makes its layout
    ui::fitTitle(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtDesk::chooseFile(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString QtDesk::chooseOpenFile(const platform::OpenChoice& choice) {
    QFileDialog dialog(m_parent, choice.title, choice.folder, choice.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!choice.fileLabel.isEmpty()) dialog.setLabelText(QFileDialog::FileName, choice.fileLabel);
    if (!choice.acceptLabel.isEmpty()) dialog.setLabelText(QFileDialog::Accept, choice.acceptLabel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

QString QtDesk::chooseFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(m_parent, title, folder);
}

QString QtDesk::chooseSaveFile(const platform::SaveChoice& choice) {
    QFileDialog dialog(m_parent, choice.title, choice.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    if (!choice.prompt.isEmpty()) dialog.setLabelText(QFileDialog::FileName, choice.prompt);
    QStringList filters;
    for (const QString& t : choice.types) filters << QStringLiteral("*.%1 (*.%1)").arg(t);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(choice.types.front());
    }
    if (!choice.proposedName.isEmpty()) dialog.selectFile(choice.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

namespace {

// The text with its hot letter marked for the menu: "&" before the letter's first occurrence.
QString withHotLetter(const platform::MenuItem& item) {
    QString t = ui::literalCaption(item.text);
    if (!item.hot.isNull()) {
        const int i = t.indexOf(item.hot);
        if (i >= 0) t.insert(i, QLatin1Char('&'));
    }
    return t;
}

}  // namespace

platform::MenuChoice QtDesk::menuTree(const std::vector<platform::MenuItem>& items, const QString& title,
                                      const platform::Place& place) {
    QMenu menu(m_parent);
    menu.setToolTipsVisible(true);
    // every separator of the list is a line of its own
    menu.setSeparatorsCollapsible(false);
    if (!title.isEmpty()) menu.addSection(title);
    std::map<QAction*, platform::MenuChoice> map;
    for (int k = 0; k < int(items.size()); ++k) {
        const platform::MenuItem& i = items[size_t(k)];
        if (i.text == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        if (!i.sub.empty()) {
            QMenu* sub = menu.addMenu(withHotLetter(i));
            sub->setEnabled(i.enabled);
            sub->setToolTipsVisible(true);
            sub->setSeparatorsCollapsible(false);
            if (!i.status.isEmpty()) {
                sub->menuAction()->setStatusTip(i.status);
                sub->menuAction()->setToolTip(i.status);
            }
            for (int j = 0; j < int(i.sub.size()); ++j) {
                const platform::MenuItem& s = i.sub[size_t(j)];
                if (s.text == QLatin1String("-")) {
                    sub->addSeparator();
                    continue;
                }
                QAction* a = sub->addAction(withHotLetter(s));
                a->setEnabled(s.enabled);
                if (!s.status.isEmpty()) {
                    a->setStatusTip(s.status);
                    a->setToolTip(s.status);
                }
                map[a] = {k, j};
            }
            continue;
        }
        QAction* a = menu.addAction(withHotLetter(i));
        a->setEnabled(i.enabled);
        if (!i.status.isEmpty()) {
            a->setStatusTip(i.status);
            a->setToolTip(i.status);
        }
        if (!i.font.isEmpty()) {
            QFont f = menu.font();
            f.setFamily(i.font);
            f.setStyleHint(QFont::TypeWriter);
            f.setFixedPitch(true);
            a->setFont(f);
        }
        map[a] = {k, -1};
    }
    QAction* chosen = menu.exec(placeOnScreen(place, m_parent, QCursor::pos()));
    const auto it = map.find(chosen);
    return it == map.end() ? platform::MenuChoice{} : it->second;
}

QString QtDesk::schiedsrichter(platform::RefereeChooser& chooser) {
    ui::RefereeDialog dialog(chooser, m_parent);
    dialog.exec();
    return chooser.result();
}

QString QtDesk::ergebnis(const QString& previous, bool vierGewinnsaetze, const QString& heading) {
    // the flag keeps the scanner's focus timer away while the result is typed
    bool* aktiv = oFSet ? &oFSet->run().ergebnis_eingabe_aktiv : nullptr;
    ui::ResultForm form(*this, previous, vierGewinnsaetze, heading, aktiv, m_parent);
    form.setScanning(oFSet && oFSet->p.bar_code_aktiv);
    form.exec();
    return form.ok();
}

QString QtDesk::beob_wahl(const std::vector<platform::WatchCandidate>& candidates) {
    ui::WatchChoice choice(candidates, m_parent);
    choice.exec();
    return choice.result();
}

platform::ScreenMetrics QtDesk::screen() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QRect all = s->geometry(), work = s->availableGeometry();
    return {all.width(), all.height(), work.width(), work.height()};
}

int QtDesk::gewinner(const QString& first, const QString& second, bool lower) {
    ui::WinnerForm form(first, second, lower, m_parent);
    form.exec();
    return form.chosen();
}

void QtDesk::barcode_mldg(const QString& text, int zehntel, platform::Clock& clock) {
    ui::BarcodeMldg popup(text, zehntel, clock, m_parent);
    popup.run();
}

int QtDesk::farbe_mixen(int colour, const QString& shape, const QString& caller) {
    ui::FarbeMixen dialog(colour, shape, caller, m_parent);
    dialog.exec();
    return dialog.farbReturn();
}

}  // namespace shell

/*
 * Supplies the referee list, a help panel that closes itself, and the dialog that picks one
 * referee. The list keeps each line's pool row number in its item, and the buttons hand that
 * number to the chooser, which makes the decisions. The dialog closes only when the chooser
 * accepts the choice, when no referee is wanted or when it is cancelled; otherwise it reads the
 * lines again and stays open. In the list's interface the row number 0 means that nothing is
 * marked.
 */
#include "ui/calling/referee_dialog.h"

#include "ui/controls/controls.h"
#include "ui/controls/plain_text.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

QLabel* label(QWidget* parent, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setGeometry(g);
    return l;
}

}  // namespace

// --- the list ------------------------------------------------------------------------------

RefereeList::RefereeList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("List1"));
    setRootIsDecorated(false);
    setColumnCount(6);
    setHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("ED"), QStringLiteral("Spieler"), QStringLiteral("Tisch"),
                     QStringLiteral("ausgeschieden im"), QStringLiteral("Nr")});
    // The columns add up to 572, which fits the 624 pixels both windows give the list.
    const int widths[] = {48, 32, 250, 42, 160, 40};
    for (int c = 0; c < 6; ++c) setColumnWidth(c, widths[c]);
    setFont(QFont(QStringLiteral("Courier New"), 9));
}

void RefereeList::fill(const std::vector<platform::RefereeLine>& lines) {
    // Deletes the old items together with their marks, so callers read the marked rows before they
    // refill.
    clear();
    for (const platform::RefereeLine& l : lines) {
        auto* item = new QTreeWidgetItem(this, {l.zeit, l.ed, l.name, l.tisch, l.disziplin, QString::number(l.recno)});
        // Kept as a number besides the text of the last column, so reading the marks does not
        // depend on what a column displays.
        item->setData(0, Qt::UserRole, l.recno);
    }
}

std::vector<int> RefereeList::markedRecnos() const {
    // The order of selectedItems() is not guaranteed to be the list's order, hence the position as
    // sort key. Rows 17 at position 4 and 52 at position 1 give (4, 17) and (1, 52), and after
    // sorting 52, 17.
    std::vector<std::pair<int, int>> marked;  // list position, pool row
    for (QTreeWidgetItem* item : selectedItems())
        marked.push_back({indexOfTopLevelItem(item), item->data(0, Qt::UserRole).toInt()});
    std::sort(marked.begin(), marked.end());
    std::vector<int> out;
    for (const auto& m : marked) out.push_back(m.second);
    return out;
}

int RefereeList::firstMarked() const {
    const std::vector<int> m = markedRecnos();
    // Callers test for 0, so a pool row numbered 0 could not be told from an empty selection.
    return m.empty() ? 0 : m.front();
}

// --- the help panel ------------------------------------------------------------------------

RefereeHelp::RefereeHelp(QWidget* parent, const QRect& g) : QFrame(parent) {
    setObjectName(QStringLiteral("Container1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    setGeometry(g);
    label(this, QStringLiteral("Spiel verloren: Uhrzeit und Tisch"), {8, 8, 260, 18});
    auto* sample =
        label(this, QStringLiteral("14:20  ED   12 Muster Max,TTC Beispiel      7  Herren A"), {8, 40, 600, 18});
    sample->setFont(QFont(QStringLiteral("Courier New"), 10));
    label(this, QStringLiteral("Spiel verloren: Uhrzeit und Tisch"), {330, 70, 260, 18});
    label(this, QStringLiteral("leer = Spieler überall ausgeschieden."), {8, 100, 300, 18});
    auto* ed = label(this, QStringLiteral("(E = aktiv m Einzel    D = im Doppel)"), {8, 124, 300, 18});
    ed->setToolTip(
        QStringLiteral("Spieler mit einem Eintrag sind noch in einer Disziplin vertreten. Bei Aufruf als Schiri "
                       "könnten sie das Turnier "
                       "blockieren. Deshalb vorrangig Spieler ohne Eintrag einsetzen !"));
    label(this, QStringLiteral("ausgeschieden im:"), {440, 100, 170, 18});
    m_focus = new QPushButton(QStringLiteral("Cmd_Focus"), this);
    m_focus->setObjectName(QStringLiteral("Cmd_Focus"));
    // The button exists to hold the focus: while it has it the panel stays open, and losing it
    // closes the panel.
    m_focus->setGeometry(-200, -200, 40, 20);  // outside the visible area
    m_focus->installEventFilter(this);
    hide();
}

void RefereeHelp::showHelp() {
    show();
    raise();
    // The order counts: a hidden widget cannot take the focus at once, so the panel is shown
    // first. Raising it matters because it lies over the list.
    m_focus->setFocus();
}

bool RefereeHelp::eventFilter(QObject* watched, QEvent* event) {
    // Whatever takes the focus away closes the panel: a click into the list, Tab or a change of
    // window. The event still goes on to the base class.
    if (watched == m_focus && event->type() == QEvent::FocusOut) hide();
    return QFrame::eventFilter(watched, event);
}

QWidget* refereeHelpButton(QWidget* parent, RefereeHelp* help, const QRect& g) {
    auto* image = new QToolButton(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setText(QStringLiteral("?"));
    image->setToolTip(QStringLiteral("Klicken für kurze Erklärungen."));
    image->setGeometry(g);
    // With the panel as context object the connection ends when the panel is destroyed, so the
    // lambda cannot use a dead pointer.
    QObject::connect(image, &QToolButton::clicked, help, [help] { help->showHelp(); });
    return image;
}

// --- the referee choice --------------------------------------------------------------------

RefereeDialog::RefereeDialog(platform::RefereeChooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_chooser(chooser) {
    setObjectName(QStringLiteral("schiedsrichter"));
    setWindowTitle(QStringLiteral("Schiedsrichter"));
    setModal(true);
    setFixedSize(640, 430);

    m_list = new RefereeList(this);
    m_list->setGeometry(8, 8, 624, 340);
    m_list->setToolTip(QStringLiteral("DblClick für  OK"));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The line is made current and marked first because ok() looks at the marks, not at the
        // clicked item. The list is in single selection here, so firstMarked() returns exactly
        // this line.
        m_list->setCurrentItem(item);
        item->setSelected(true);
        ok();
    });

    namedButton(this, "Command2", QStringLiteral("OK"),
                QStringLiteral("markierter als Schiri einsetzen. (oder DblClick auf Auswahl)"), {8, 356, 110, 30});
    namedButton(this, "Command1", QStringLiteral("kein Schiedsrichter"),
                QStringLiteral("Kein Schiedsrichter benötigt !"), {124, 356, 150, 30});
    namedButton(this, "Cmd_Freigeben", QStringLiteral("aus Liste entfernen"),
                QStringLiteral("markierten Schiedrichter direkt freigeben.  (Aus Schiriliste entfernen !)"),
                {280, 356, 150, 30});
    namedButton(this, "Cmd_Schiri_Info", QStringLiteral("Schiri- Info"),
                QStringLiteral("Anzeige:   Wann war der Spieler  schon Schiedsrichter. "), {436, 356, 120, 30});

    // The buttons are looked up by object name, so they must exist by now, and a renamed one would
    // no longer be found.
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] { ok(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, [this] {
        // The chooser is told before the dialog closes, and unlike in ok() its answer cannot keep
        // the dialog open.
        m_chooser.noReferee();
        accept();
    });
    connect(findChild<QPushButton*>(QStringLiteral("Cmd_Freigeben")), &QPushButton::clicked, this, [this] {
        // The number is taken before fill() removes the marks. After the release the dialog stays
        // open for a choice among the remaining lines.
        const int r = m_list->firstMarked();
        if (r == 0) return;
        m_chooser.release(r);
        fill();
    });
    connect(findChild<QPushButton*>(QStringLiteral("Cmd_Schiri_Info")), &QPushButton::clicked, this, [this] {
        if (const int r = m_list->firstMarked()) m_chooser.info(r);
    });

    m_help = new RefereeHelp(this, {8, 150, 624, 196});
    refereeHelpButton(this, m_help, {590, 356, 40, 30});

    if (!m_chooser.returnChooses()) {
        // no button takes Return for itself; keyPressEvent drops the key
        for (QPushButton* b : findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
    fill();
}

void RefereeDialog::keyPressEvent(QKeyEvent* e) {
    // The chooser is asked at each key press. If Return may choose, the key goes to QDialog, which
    // presses the default button; Esc goes there in either case and cancels.
    if (!m_chooser.returnChooses() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RefereeDialog::fill() { m_list->fill(m_chooser.lines()); }

void RefereeDialog::ok() {
    // With nothing marked the chooser gets 0 and decides what that means. If it refuses, the lines
    // are read anew, so the operator chooses again from the current state.
    if (m_chooser.choose(m_list->firstMarked()))
        accept();
    else
        fill();
}

}  // namespace ui

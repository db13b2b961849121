/*
 * Shows the lines of the referee chooser in a list and passes the user's choice back to it as a
 * record number. Each button reads the marked line through markedRecno(), calls the chooser and
 * then closes the window or fills the list anew. The window keeps no copy of the data: fill() asks
 * for the lines each time, and the record number travels inside the list item. A help panel lies
 * over the list and stays open as long as a hidden button has the focus.
 */
#include "ui/referee_dialog.h"

#include "platform/desk.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace ui {

namespace {

// Places the button by fixed coordinates, as the window has no layout and a fixed size. The object
// name is also the key by which the constructor finds the button again.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip, const QRect& g) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setGeometry(g);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& g) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(g);
    return l;
}

}  // namespace

// With CustomizeWindowHint the title bar has just what is listed, the title and the close button.
// The chooser is held by reference and must outlive the dialog.
RefereeDialog::RefereeDialog(platform::RefereeChooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_chooser(chooser) {
    setObjectName(QStringLiteral("schiedsrichter"));
    setWindowTitle(QStringLiteral("Schiedsrichter"));
    setModal(true);
    setFixedSize(640, 430);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(8, 8, 624, 340);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(6);
    m_list->setHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("ED"), QStringLiteral("Spieler"),
                             QStringLiteral("Tisch"), QStringLiteral("ausgeschieden im"), QStringLiteral("Nr")});
    m_list->setToolTip(QStringLiteral("DblClick für  OK"));
    const int widths[] = {48, 32, 250, 42, 160, 40};
    for (int c = 0; c < 6; ++c) m_list->setColumnWidth(c, widths[c]);
    m_list->setFont(QFont(QStringLiteral("Courier New"), 9));
    // ok() works on the selection, so the double-clicked line is made current and selected first.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
        ok();
    });

    button(this, "Command2", QStringLiteral("OK"), QStringLiteral("markierter als Schiri einsetzen. (oder DblClick auf Auswahl)"),
           {8, 356, 110, 30});
    button(this, "Command1", QStringLiteral("kein Schiedsrichter"), QStringLiteral("Kein Schiedsrichter benötigt !"),
           {124, 356, 150, 30});
    button(this, "Cmd_Freigeben", QStringLiteral("aus Liste entfernen"),
           QStringLiteral("markierten Schiedrichter direkt freigeben.  (Aus Schiriliste entfernen !)"), {280, 356, 150, 30});
    button(this, "Cmd_Schiri_Info", QStringLiteral("Schiri- Info"),
           QStringLiteral("Anzeige:   Wann war der Spieler  schon Schiedsrichter. "), {436, 356, 120, 30});
    auto* image = new QToolButton(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setText(QStringLiteral("?"));
    image->setToolTip(QStringLiteral("Klicken für kurze Erklärungen."));
    image->setGeometry(590, 356, 40, 30);

    // The buttons are looked up by object name. The strings must match those above exactly, or
    // findChild() returns null and the button does nothing.
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] { ok(); });
    // Needs no marked line: the chooser is told that there is no referee, and the dialog ends as
    // accepted.
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, [this] {
        m_chooser.noReferee();
        accept();
    });
    // Without a marked line nothing happens. After a release the list is read again and the dialog
    // stays open for further choices.
    connect(findChild<QPushButton*>(QStringLiteral("Cmd_Freigeben")), &QPushButton::clicked, this, [this] {
        const int r = markedRecno();
        if (r == 0) return;
        m_chooser.release(r);
        fill();
    });
    connect(findChild<QPushButton*>(QStringLiteral("Cmd_Schiri_Info")), &QPushButton::clicked, this, [this] {
        if (const int r = markedRecno()) m_chooser.info(r);
    });

    // the help panel: a sample line with its legends; it hides when its focus button loses focus
    m_help = new QFrame(this);
    m_help->setObjectName(QStringLiteral("Container1"));
    // m_help is declared as a QWidget, while setFrameShape() belongs to QFrame; the cast holds
    // because the object was just created as one.
    static_cast<QFrame*>(m_help)->setFrameShape(QFrame::Box);
    m_help->setAutoFillBackground(true);
    QPalette pal = m_help->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    m_help->setPalette(pal);
    m_help->setGeometry(8, 150, 624, 196);
    label(m_help, QStringLiteral("Spiel verloren: Uhrzeit und Tisch"), {8, 8, 260, 18});
    auto* sample = label(m_help, QStringLiteral("14:20  ED   12 Muster Max,TTC Beispiel      7  Herren A"), {8, 40, 600, 18});
    sample->setFont(QFont(QStringLiteral("Courier New"), 10));
    label(m_help, QStringLiteral("Spiel verloren: Uhrzeit und Tisch"), {330, 70, 260, 18});
    label(m_help, QStringLiteral("leer = Spieler überall ausgeschieden."), {8, 100, 300, 18});
    auto* ed = label(m_help, QStringLiteral("(E = aktiv m Einzel    D = im Doppel)"), {8, 124, 300, 18});
    ed->setToolTip(QStringLiteral(
        "Spieler mit einem Eintrag sind noch in einer Disziplin vertreten. Bei Aufruf als Schiri könnten sie das Turnier "
        "blockieren. Deshalb vorrangig Spieler ohne Eintrag einsetzen !"));
    label(m_help, QStringLiteral("ausgeschieden im:"), {440, 100, 170, 18});
    // The button exists only to hold the focus: once it loses it, eventFilter hides the panel.
    // That way a click on a control that takes the focus closes the help.
    m_focus = new QPushButton(QStringLiteral("Cmd_Focus"), m_help);
    m_focus->setObjectName(QStringLiteral("Cmd_Focus"));
    m_focus->setGeometry(-200, -200, 40, 20);  // outside the visible area
    m_focus->installEventFilter(this);
    m_help->hide();
    // The order matters: a button in a hidden panel cannot take the focus at once, so the panel is
    // shown first. It covers the list from y = 150 to 346 and is raised above it.
    connect(image, &QToolButton::clicked, this, [this] {
        m_help->show();
        m_help->raise();
        m_focus->setFocus();
    });

    fill();
}

// The focus also goes out when another window becomes active, so the panel closes then too. The
// event is passed on in any case.
bool RefereeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_focus && event->type() == QEvent::FocusOut) m_help->hide();
    return QDialog::eventFilter(watched, event);
}

void RefereeDialog::fill() {
    m_list->clear();
    for (const platform::RefereeLine& l : m_chooser.lines()) {
        auto* item = new QTreeWidgetItem(m_list, {l.zeit, l.ed, l.name, l.tisch, l.disziplin, QString::number(l.recno)});
        // The record number is stored as item data, so markedRecno() does not depend on the text
        // of the column "Nr".
        item->setData(0, Qt::UserRole, l.recno);
    }
}

// The tree widget's default is single selection, so the first selected item is the only one.
// Filling the list clears the selection, after which this gives 0.
int RefereeDialog::markedRecno() const {
    const QList<QTreeWidgetItem*> sel = m_list->selectedItems();
    return sel.isEmpty() ? 0 : sel.front()->data(0, Qt::UserRole).toInt();
}

// With no line marked the chooser gets 0 and decides on it. If it refuses, the list is read again,
// so the user chooses from the current lines.
void RefereeDialog::ok() {
    if (m_chooser.choose(markedRecno()))
        accept();
    else
        fill();
}

}  // namespace ui

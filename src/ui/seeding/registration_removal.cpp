/*
 * Shows the two row lists of a registration removal object and turns clicks, double clicks and
 * drags into calls on it. Each operation follows the same path: the selected row numbers go to the
 * object, which changes its lists, and refresh() then fills both widgets anew from it. The widgets
 * thus hold only a picture, and row numbers are valid just until the next refresh. Dragging is
 * done by hand in eventFilter(), and closing is barred until m_closing is set.
 */
#include "ui/seeding/registration_removal.h"

#include "seeding/registration_removal.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace ui {

// The removal object is held by reference and must outlive the dialog. Its heading is read once
// here, its rows at each refresh.
RegistrationRemovalDialog::RegistrationRemovalDialog(seeding::RegistrationRemoval& removal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_removal(removal) {
    setObjectName(QStringLiteral("e_mld_loe"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(820, 470);
    setFont(arialFont(12));

    m_heading = plainLabel(m_removal.heading(), this);
    m_heading->setObjectName(QStringLiteral("Lab_ueberschr"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_heading->setFont(bold);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setGeometry(10, 10, 800, 24);

    auto title = [this](const char* name, const QString& text, int x) {
        auto* l = plainLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        QFont b = font();
        b.setBold(true);
        l->setFont(b);
        l->setGeometry(x, 42, 340, 18);
    };
    title("Label2", QStringLiteral("Auswahl"), 14);
    title("Label3", QStringLiteral("Gewählt"), 466);

    auto makeList = [this](const char* name, int x) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(fixedPitchFont(12));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // a press on a selected row keeps the others selected, so that they can be dragged
        l->setDragEnabled(true);
        l->setGeometry(x, 62, 340, 350);
        // Mouse events of an item view arrive at its viewport and not at the list itself, so the
        // filter has to sit there.
        l->viewport()->installEventFilter(this);
        return l;
    };
    m_list1 = makeList("List1", 14);
    m_list2 = makeList("List2", 466);
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_list1); });
    connect(m_list2, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_list2); });

    auto makeButton = [this](const char* name, const QString& text, const QRect& g) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(g);
        // Keeps Return from pressing a button that merely happens to be auto-default.
        b->setAutoDefault(false);
        return b;
    };
    // The row numbers are taken before the call, while the widget still matches the object's left
    // list. The refresh after it names the list the rows came from.
    connect(makeButton("cmdAdd", QStringLiteral(">"), QRect(374, 120, 72, 30)), &QPushButton::clicked, this, [this] {
        m_removal.cmdAdd(selectedRows(m_list1));
        refresh(m_list1);
    });
    connect(makeButton("cmdAddall", QStringLiteral(">>"), QRect(374, 160, 72, 30)), &QPushButton::clicked, this,
            [this] {
                m_removal.cmdAddall();
                refresh(m_list1);
            });
    connect(makeButton("cmdRemove", QStringLiteral("<"), QRect(374, 220, 72, 30)), &QPushButton::clicked, this, [this] {
        m_removal.cmdRemove(selectedRows(m_list2));
        refresh(m_list2);
    });
    connect(makeButton("cmdRemoveall", QStringLiteral("<<"), QRect(374, 260, 72, 30)), &QPushButton::clicked, this,
            [this] {
                m_removal.cmdRemoveall();
                refresh(m_list2);
            });
    m_action =
        makeButton("Cmd_EMld_loe", QStringLiteral("Markierung für Einzelmeldung entfernen "), QRect(466, 424, 340, 34));
    // No rows move between the lists here, so the refresh gets no source list and scrolls neither
    // of them.
    connect(m_action, &QPushButton::clicked, this, [this] {
        m_removal.cmdEMldLoe();
        refresh(nullptr);
    });
    connect(makeButton("Cmd_Abbr", QStringLiteral("Abbruch"), QRect(14, 424, 140, 34)), &QPushButton::clicked, this,
            [this] {
                // Must be set before accept(), because closeEvent ignores a close as long as it is
                // false.
                m_closing = true;
                accept();
            });
    refresh(nullptr);
}

// Gives null when no button has this name.
QPushButton* RegistrationRemovalDialog::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

// Fills both lists in the object's order, so item i is row i there; selectedRows relies on this.
// Clearing drops the selection. The argument is the list the rows came from, or null when none
// were moved.
void RegistrationRemovalDialog::refresh(const QListWidget* from) {
    auto fill = [](QListWidget* w, const std::vector<seeding::RemovalRow>& rows) {
        w->clear();
        for (const seeding::RemovalRow& r : rows) w->addItem(r.text());
    };
    fill(m_list1, m_removal.left());
    fill(m_list2, m_removal.right());
    m_action->setEnabled(m_removal.actionEnabled());
    // the list rows were moved to: its new rows in view
    if (from == m_list1 && m_list2->count()) m_list2->scrollToBottom();
    if (from == m_list2 && m_list1->count()) m_list1->scrollToBottom();
}

// Gives the row numbers counted from 0 in ascending order, whatever the order of the clicks:
// selecting the fifth row and then the second gives 1, 4.
std::vector<int> RegistrationRemovalDialog::selectedRows(const QListWidget* list) const {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// Shared by double click and drag. The source list decides the direction: from List1 rows are
// added, from List2 they are removed.
void RegistrationRemovalDialog::moveSelected(const QListWidget* from) {
    if (from == m_list1)
        m_removal.cmdAdd(selectedRows(m_list1));
    else
        m_removal.cmdRemove(selectedRows(m_list2));
    refresh(from);
}

void RegistrationRemovalDialog::keyPressEvent(QKeyEvent* e) {
    // Esc does not close it: only "Abbruch" does
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Catches the ways to close that need no title bar, such as a window manager's key.
void RegistrationRemovalDialog::closeEvent(QCloseEvent* e) {
    if (m_closing)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void RegistrationRemovalDialog::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // the border of a window without a title bar
    QPainter p(this);
    p.setPen(QPen(QColor(60, 70, 90), 2));
    // The pen is 2 pixels wide and runs centred on the line. One pixel further in, it fills
    // exactly the outer two pixels; on the edge itself half of it would be cut off.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

bool RegistrationRemovalDialog::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = watched == m_list1->viewport() ? m_list1 : watched == m_list2->viewport() ? m_list2 : nullptr;
    if (!list) return QDialog::eventFilter(watched, event);
    // The cast is valid only for mouse events. The pointer may be used in the mouse cases below
    // and nowhere else.
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Remembers where a left press began; a press with another button ends the tracking. The
        // event still goes to the list, which does the selecting.
        m_pressedIn = me->button() == Qt::LeftButton ? list : nullptr;
        m_pressAt = me->globalPosition().toPoint();
        m_dragging = false;
        break;
    case QEvent::MouseMove: {
        if (m_pressedIn != list || !(me->buttons() & Qt::LeftButton)) break;
        // A drag starts only when the pointer has moved far enough and something is selected. It
        // then stays a drag, even if the pointer comes back to its start.
        if (!m_dragging && dragsFrom(m_pressAt, me->globalPosition().toPoint()) && !selectedRows(list).empty())
            m_dragging = true;
        // the list's own drag is not used: the rows move between the two lists only
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The second press of a double click comes as another event type, so its release finds
        // m_pressedIn empty and goes to the list as usual.
        if (m_pressedIn != list || me->button() != Qt::LeftButton) break;
        // The state is reset before anything else, so every way out leaves no drag behind. A plain
        // click then goes on to the list.
        const bool dragged = m_dragging;
        m_pressedIn = nullptr;
        m_dragging = false;
        if (!dragged) break;
        QListWidget* other = list == m_list1 ? m_list2 : m_list1;
        // The release arrives at the list that was pressed, even with the pointer over the other
        // one, so the target is looked up by position. childAt() gives the innermost widget, often
        // the viewport, hence the ancestor test; outside the dialog it gives null.
        QWidget* under = childAt(mapFromGlobal(me->globalPosition().toPoint()));
        if (under && (under == other || other->isAncestorOf(under))) moveSelected(list);
        // The end of a drag is kept from the list even when nothing was moved, so that it does not
        // treat the release as a click and change the selection.
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui

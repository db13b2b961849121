/*
 * Shows two clickable labels and reports which one was pressed as an index. Labels have no click
 * signal, so the constructor makes the form their event filter, and eventFilter both moves the
 * highlight and takes the choice. m_chosen carries the result out: it starts at -1, and only a
 * left press on a name makes it 0 or 1. The form moves itself on each show, so a parent window
 * that has moved in the meantime is followed.
 */
#include "ui/bracket_pages/winner_form.h"

#include "ui/controls/plain_text.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace ui {

namespace {

// Both styles have the same padding, so changing between them recolours the label without shifting
// its text.
const QString kPointed = QStringLiteral("QLabel { background: rgb(128, 255, 255); padding-left: 2px; }");
const QString kPlain = QStringLiteral("QLabel { background: rgb(255, 255, 255); padding-left: 2px; }");

}  // namespace

WinnerForm::WinnerForm(const QString& first, const QString& second, bool lower, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint), m_lower(lower) {
    // CustomizeWindowHint without a title hint leaves the window without a title bar; the bold
    // "Gewinner:" inside the panel serves as heading.
    setObjectName(QStringLiteral("Form_Gewinner"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(300, 150);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Container1"));
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(6, 6, 288, 138);

    auto* title = plainLabel(QStringLiteral("Gewinner:"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(10, 6, 200, 18);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    const QString texts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto* l = plainLabel(texts[i], panel);
        l->setObjectName(i == 0 ? QStringLiteral("Lbl_Spieler1") : QStringLiteral("Lbl_Spieler2"));
        l->setGeometry(10, i == 0 ? 30 : 70, 268, 26);
        l->setFont(bold);
        l->setStyleSheet(kPlain);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        m_names[i] = l;
    }
    auto* line = new QFrame(panel);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, 60, 268, 6);

    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), panel);
    m_cancel->setObjectName(QStringLiteral("Cmd_Abbrechen"));
    m_cancel->setGeometry(188, 104, 90, 26);
    // not the default: a scan's Return would drop the winner entry it opened
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_chosen = -1;
        reject();
    });
}

QPoint WinnerForm::designedPosition() const {
    // inside the main window, over the middle of the bracket
    const QWidget* p = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent the sum is (800 - 300) / 2 = 250, so the form lands at (250, 120). A parent
    // at x = 100 with a width of 1000 gives 100 + 350 = 450.
    const QPoint origin = p ? p->geometry().topLeft() : QPoint(0, 0);
    const int w = p ? p->width() : 800;
    return origin + QPoint((w - width()) / 2, 120);
}

void WinnerForm::showEvent(QShowEvent* e) {
    move(designedPosition() + QPoint(0, m_lower ? 50 : 0));
    QDialog::showEvent(e);
}

void WinnerForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepted here, the key reaches neither QDialog's default-button handling nor the parent.
        // The other keys, Esc among them, go on to QDialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void WinnerForm::point(int i) {
    // Both labels are restyled each time, so at most one is highlighted; an index of -1 matches
    // neither and clears both.
    for (int k = 0; k < 2; ++k) m_names[k]->setStyleSheet(k == i ? kPointed : kPlain);
}

bool WinnerForm::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != m_names[i]) continue;
        switch (event->type()) {
        case QEvent::Enter: point(i); break;
        case QEvent::MouseButtonPress:
            // the first click decides; a double click adds nothing
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isVisible()) {
                // The choice is stored before accept() ends the dialog, so the caller finds it on
                // return. Hiding first makes the isVisible() test fail for a further press.
                m_chosen = i;
                hide();
                accept();
            }
            // A press with another mouse button is swallowed too and chooses nothing.
            return true;
        case QEvent::MouseButtonDblClick: return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui

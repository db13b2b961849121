#include "shell/info_box.h"

#include "ui/controls/plain_text.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

InfoBox::InfoBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Info_Formular"));
    setWindowTitle(QStringLiteral("Info:"));
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    m_label = ui::plainLabel(QStringLiteral("Texteinblendung vom Aufrufenden Programm !"), this);
    m_label->setObjectName(QStringLiteral("Lbl_InfoText"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    m_label->setFont(f);
    lay->addWidget(m_label);
    m_focus = new QPushButton(QStringLiteral("als Fovus"), this);
    m_focus->move(-200, 0);  // out of sight, but it has the focus
    // the button would take Space, Return and Enter for itself: every key closes the box
    m_focus->setAutoDefault(false);
    m_focus->installEventFilter(this);
    setMinimumSize(320, 90);
}

void InfoBox::setText(const QString& text) { m_label->setText(text); }

void InfoBox::showFor(int timeoutMs) {
    m_keyPressed = false;
    show();
    raise();
    activateWindow();  // the keys must reach the box, not the window that opened it
    m_focus->setFocus();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!m_keyPressed) loop.exec();
    hide();
}

void InfoBox::closeByKey() {
    m_keyPressed = true;
    done(0);
}

void InfoBox::keyPressEvent(QKeyEvent* e) {
    e->accept();
    closeByKey();
}

bool InfoBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_focus && e->type() == QEvent::KeyPress) {
        closeByKey();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void InfoBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect().adjusted(2, 2, -2, -2), 12, 12);
    p.fillPath(path, QColor(255, 255, 225));
    p.setPen(QPen(QColor(80, 80, 80), 2));
    p.drawPath(path);
}

void Info_Einlesen(const QString& text, int timeoutMs, QWidget* near, int leftShift) {
    InfoBox box(near ? near->window() : nullptr);
    box.setText(text);
    if (near) {
        const QPoint at = near->mapToGlobal(QPoint(0, 0));
        box.move(at.x() - leftShift, at.y() + 50);
    }
    box.showFor(timeoutMs);
}

}  // namespace shell

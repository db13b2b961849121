/*
 * Shows a one-line message for a limited time in a blocking call, without exec(). run() drives its
 * own loop: it alternates short waits on the clock with processEvents(), which lets a key or click
 * reach finish(). finish() only sets m_closed and hides the window; the loop sees the flag on its
 * next turn and returns.
 */
#include "ui/calling/barcode_mldg.h"

#include "platform/clock.h"
#include "ui/controls/colours.h"
#include "ui/controls/plain_text.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

constexpr int kTimer1 = 150;
constexpr int kSlice = 25;  // how often the wait looks at keys and clicks

}  // namespace

// The division by 10.0 keeps the fraction: 25 tenths become 2.5 seconds, which run() turns into
// 2500 ms.
BarcodeMldg::BarcodeMldg(const QString& text, int zehntel, platform::Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_clock(clock),
      m_waitTime(zehntel / 10.0) {
    setObjectName(QStringLiteral("Form_BarCode_Mldg"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(291, 35);

    auto* cont = new QFrame(this);
    cont->setObjectName(QStringLiteral("Cont_Info"));
    cont->setFrameShape(QFrame::Box);
    cont->setGeometry(1, 1, 289, 33);
    setFill(cont, QColor(255, 255, 225));

    m_info = plainLabel(text, cont);
    m_info->setObjectName(QStringLiteral("Lbl_Info1"));
    m_info->setGeometry(4, 2, 236, 29);
    m_info->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont f = m_info->font();
    f.setBold(true);
    m_info->setFont(f);

    m_close = new QPushButton(QStringLiteral("Abbr."), cont);
    m_close->setObjectName(QStringLiteral("Cmd_beenden"));
    m_close->setToolTip(QStringLiteral("Beenden !"));
    m_close->setGeometry(243, 4, 42, 25);
    // the keys end the wait in keyPressEvent; the button is for the mouse
    m_close->setAutoDefault(false);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, [this] { finish(); });
}

void BarcodeMldg::finish() {
    m_closed = true;
    hide();
}

void BarcodeMldg::keyPressEvent(QKeyEvent* e) {
    // Each key counts, Esc included; accepting it here keeps it from QDialog's own handling.
    e->accept();
    finish();
}

void BarcodeMldg::run() {
    // Cleared first, so that the same object can be shown again.
    m_closed = false;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Timer1, then the wait; keys and clicks are looked at between the clock's short pauses
    m_clock.wait(kTimer1);
    QCoreApplication::processEvents();
    // The end is a point in time, so the time spent handling events counts as well. If a key
    // already closed the popup in the first phase, the loop is not entered.
    const QDateTime end = m_clock.now().addMSecs(qint64(m_waitTime * 1000));
    while (!m_closed) {
        const qint64 left = m_clock.now().msecsTo(end);
        if (left <= 0) break;
        // The last slice is cut to the rest: with 10 ms left it waits 10, not 25.
        m_clock.wait(int(std::min<qint64>(left, kSlice)));
        QCoreApplication::processEvents();
    }
    // After a timeout this closes the popup; after a key or click it merely repeats what is
    // already done.
    finish();
}

}  // namespace ui

#include "ui/output/html_code_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ui {

namespace {
// Lines are put into the window in bunches, a few times a second: a page of 512 places has some
// 8,000 lines, and one repaint per line would make the writing many times slower.
constexpr int kShowEveryMs = 40;
// The window keeps the last lines only; the file holds them all.
constexpr int kKeptLines = 2000;
}  // namespace

HtmlCodeWindow::HtmlCodeWindow(const QRect& geometry, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("HTML_CODE"));
    setWindowTitle(QStringLiteral("HTML CODE"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setMaximumBlockCount(kKeptLines);
    m_text->setFocusPolicy(Qt::NoFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_text);
    setGeometry(geometry);
    show();
}

HtmlCodeWindow::~HtmlCodeWindow() = default;

void HtmlCodeWindow::line(const QString& text) {
    m_pending.append(text);
    // the first line at once, then a bunch whenever the window has stood still long enough
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEveryMs) flush();
}

void HtmlCodeWindow::flush() {
    if (m_pending.isEmpty()) return;
    // only the lines the window keeps
    if (m_pending.size() > kKeptLines) m_pending = m_pending.mid(m_pending.size() - kKeptLines);
    m_text->appendPlainText(m_pending.join(QLatin1Char('\n')));
    m_pending.clear();
    m_text->repaint();
    m_sinceShown.restart();
}

}  // namespace ui

/*
 * Shows the lines that a lister callback returns for one participant number in a small read-only
 * tool window, and finds such windows again among the application's top-level widgets. Each window
 * takes the next value of a shared counter when it is built, and openWindows() sorts by it.
 */
#include "ui/views/mini_disziplin_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {
quint64 g_opened = 0;
}  // namespace

MiniDisziplinWindow::MiniDisziplinWindow(int nr, const QString& name, int top, int left, Lister lister, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_nr(nr),
      m_lister(std::move(lister)),
      m_opened(++g_opened) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("MiniDiszipline"));
    setWindowTitle(name);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setReadOnly(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(m_edit);
    resize(180, 110);
    move(left, top);
    list_anzeige();
}

std::vector<MiniDisziplinWindow*> MiniDisziplinWindow::openWindows() {
    std::vector<MiniDisziplinWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().toUpper() == QLatin1String("MINIDISZIPLINE"))
            if (auto* m = qobject_cast<MiniDisziplinWindow*>(w)) out.push_back(m);
    // topLevelWidgets() promises no order, so the counter value decides: windows 3, 1 and 2 come
    // out as 1, 2, 3, with the newest at back().
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->m_opened < b->m_opened; });
    return out;
}

void MiniDisziplinWindow::list_anzeige() {
    m_edit->setPlainText(m_lister ? m_lister(m_nr).join(QLatin1Char('\n')) : QString());
}

void MiniDisziplinWindow::closeEvent(QCloseEvent* e) {
    // Deletion on close is deferred to the event loop; without its name, openWindows() skips this
    // window until then.
    setObjectName(QString());
    QWidget::closeEvent(e);
}

}  // namespace ui

#include "shell/main_window.h"

#include "graphic/pictures.h"
#include "ui/controls/window_title.h"

#include <QCloseEvent>
#include <QStackedWidget>

namespace shell {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ui::programCaption());
    setWindowIcon(graphic::programIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(793, 580);
    setMinimumHeight(500);
    setMaximumSize(793, 872);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pageframe1"));
    static const char* captions[] = {"Start",       "Spiele", "32er Feld", "16er Feld", "Extern laden",
                                     "mögl.Spiele", "Setzen", "Löschen",   "Config",    "Page10"};
    for (int i = 0; i < 10; ++i) {
        auto* p = new QWidget(m_pages);
        p->setObjectName(QStringLiteral("Page%1").arg(i + 1));
        p->setWindowTitle(QString::fromUtf8(captions[i]));
        m_pages->addWidget(p);
    }
    setCentralWidget(m_pages);
    showPage(1);
}

QWidget* MainWindow::page(int n) const { return m_pages->widget(n - 1); }

void MainWindow::showPage(int n) { m_pages->setCurrentIndex(n - 1); }

void MainWindow::exitProgram() {
    if (m_onExit) m_onExit();
    m_closing = true;
    close();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    // never higher than 872; the page frame always takes the window's height
    if (height() > 872) resize(width(), 872);
    QMainWindow::resizeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // many window managers ignore a "no close button" hint: refuse every other close
    if (m_closing)
        e->accept();
    else
        e->ignore();
}

}  // namespace shell

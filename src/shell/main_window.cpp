#include "shell/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shell {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KO - Tuniersystem  16er - 512er Felder"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(793, 580);
    setMinimumHeight(500);
    setMaximumSize(1013, 872);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pageframe1"));
    static const char* captions[] = {"Start", "Spiele", "32er Feld", "16er Feld", "Extern laden",
                                     "mögl.Spiele", "Setzen", "Löschen", "Config", "Page10"};
    for (int i = 0; i < 10; ++i) {
        auto* p = new QWidget(m_pages);
        p->setObjectName(QStringLiteral("Page%1").arg(i + 1));
        p->setWindowTitle(QString::fromUtf8(captions[i]));
        m_pages->addWidget(p);
    }
    // The Start page; its full set of buttons comes with the Start page itself.
    auto* start = page(1);
    auto* lay = new QVBoxLayout(start);
    auto* title = new QLabel(QStringLiteral("KO - Turniersystem"), start);
    QFont f = title->font();
    f.setPointSize(20);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    lay->addStretch();
    lay->addWidget(title);
    lay->addStretch();
    auto* exit = new QPushButton(QStringLiteral("Programm beenden."), start);
    exit->setObjectName(QStringLiteral("Start_Cmd6"));
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitProgram);
    lay->addWidget(exit, 0, Qt::AlignHCenter);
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

void MainWindow::closeEvent(QCloseEvent* e) {
    // many window managers ignore a "no close button" hint: refuse every other close
    if (m_closing)
        e->accept();
    else
        e->ignore();
}

}  // namespace shell

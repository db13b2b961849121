// The main window Form1 with its page frame of ten pages without tabs. Its close box does
// nothing: the program ends only through the Start page's exit button or a quit from outside.
#pragma once

#include <QMainWindow>

#include <functional>

class QStackedWidget;

namespace shell {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QStackedWidget* pageFrame() const { return m_pages; }  // Pageframe1
    QWidget* page(int n) const;                            // Page1..Page10
    void showPage(int n);

    // Called by the exit button before the window goes.
    void setOnExit(std::function<void()> f) { m_onExit = std::move(f); }
    // The program's own exit: the only close the window accepts.
    void exitProgram();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QStackedWidget* m_pages;
    bool m_closing = false;
    std::function<void()> m_onExit;
};

}  // namespace shell

// The referee choice "Schiedsrichter": the free rows of the referee pool, newest first, with
// the buttons OK, "kein Schiedsrichter", "aus Liste entfernen", "Schiri- Info" and a help panel.
// What the buttons do is the pool's (platform::RefereeChooser); the window only shows it.
// The list of free rows and the help panel are one piece each, shared with the window of free
// referees (schiri_frei). When the chooser says so (scanning on), Return and Enter choose
// nothing; only a click does.
#pragma once

#include "platform/desk.h"

#include <QDialog>
#include <QFrame>
#include <QTreeWidget>

#include <vector>

class QWidget;
class QPushButton;

namespace ui {

// List1: one line per free pool row in six columns (time of entry, letters, number and name,
// table of the lost match, discipline, pool row). The pool row is the line's identity.
class RefereeList : public QTreeWidget {
    Q_OBJECT
public:
    explicit RefereeList(QWidget* parent);
    void fill(const std::vector<platform::RefereeLine>& lines);
    // The pool rows of the marked lines in list order; empty when none is marked.
    std::vector<int> markedRecnos() const;
    int firstMarked() const;  // 0 = no line marked
};

// Container1: a sample line with its legends. It shows on a click of the help picture and hides
// as soon as its off-screen focus button loses the focus (a click anywhere else).
class RefereeHelp : public QFrame {
    Q_OBJECT
public:
    RefereeHelp(QWidget* parent, const QRect& geometry);
    void showHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_focus = nullptr;
};

class RefereeDialog : public QDialog {
    Q_OBJECT
public:
    RefereeDialog(platform::RefereeChooser& chooser, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QWidget* helpPanel() const { return m_help; }
    void fill();  // sql_schiriliste

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ok();

    platform::RefereeChooser& m_chooser;
    RefereeList* m_list = nullptr;
    RefereeHelp* m_help = nullptr;
};

// The help picture Image1 beside the buttons; a click shows the panel.
QWidget* refereeHelpButton(QWidget* parent, RefereeHelp* help, const QRect& geometry);

}  // namespace ui

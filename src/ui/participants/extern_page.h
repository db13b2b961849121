// Page5 of the main window, "Extern laden": the list of disciplines to take a bracket file for,
// its filter toggle, the four sources of the file, the labels that tell how a taking-in went,
// and the way back to the Start page. It shows what the page's rules say and hands every click
// to them; it touches no table.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace participants {
class ExternPage;
struct ExternPageModel;
}  // namespace participants

namespace ui {

class ExternPage : public QWidget {
    Q_OBJECT
public:
    // The page widget of the page frame is the parent.
    ExternPage(participants::ExternPage& rules, QWidget* page);

    void render(const participants::ExternPageModel& m);

    // Check_EIN, Cmd_Disk, Cmd2_Festplatte, Cmd_USB, Cmd1_Festplatte, Cmd_Zurueck
    QPushButton* button(const QString& objectName) const;
    QTableWidget* list() const { return m_list; }  // List1
    // Label_ok, Label_Abbr, Label_Fehler, Lbl_Disz, Lbl_Fehler_Mdg (in Cont_Fehler_Mdg)
    QLabel* label(const QString& objectName) const;
    QFrame* container(const QString& objectName) const;  // Container1, Con2, Cont_Fehler_Mdg

private:
    participants::ExternPage& m_rules;
    QTableWidget* m_list;
    QPushButton* m_check;
    QFrame* m_container1;
    QFrame* m_con2;
    QFrame* m_fehlerMdg;
    QLabel* m_lblDisz;
    QLabel* m_fehlerText;
    QLabel* m_ok;
    QLabel* m_abbr;
    QLabel* m_fehler;
    bool m_rendering = false;
};

}  // namespace ui

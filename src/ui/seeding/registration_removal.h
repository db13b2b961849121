// The dialog e_mld_loe of the seeding page: the candidates (List1, "Auswahl") and the chosen
// participants (List2, "Gewählt") with the buttons that move rows between them, and the action
// that takes back the chosen participants' singles registration. It shows the rule's lists and
// runs its operations; rows are dragged between the lists inside the dialog (a press on a
// selected row, a move of more than 4 pixels, the release over the other list). It has no
// title, no control box and cannot be moved; only "Abbruch" closes it.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace seeding {
class RegistrationRemoval;
}  // namespace seeding

namespace ui {

class RegistrationRemovalDialog : public QDialog {
    Q_OBJECT
public:
    RegistrationRemovalDialog(seeding::RegistrationRemoval& removal, QWidget* parent = nullptr);

    QListWidget* list(int n) const { return n == 1 ? m_list1 : m_list2; }  // List1, List2
    QPushButton* button(const QString& objectName) const;                  // cmdAdd .. Cmd_Abbr
    QLabel* heading() const { return m_heading; }                          // Lab_ueberschr

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void refresh(const QListWidget* from);  // the rule's lists onto the widgets
    std::vector<int> selectedRows(const QListWidget* list) const;
    void moveSelected(const QListWidget* from);

    seeding::RegistrationRemoval& m_removal;
    QLabel* m_heading = nullptr;
    QListWidget* m_list1 = nullptr;
    QListWidget* m_list2 = nullptr;
    QPushButton* m_action = nullptr;
    bool m_closing = false;
    // a drag of selected rows
    QListWidget* m_pressedIn = nullptr;
    QPoint m_pressAt;
    bool m_dragging = false;
};

}  // namespace ui

// The winner form "Form_Gewinner": which of the two players of a match has won. Two clickable
// names (the upper player first) and "Abbrechen"; the name under the mouse is light cyan. It
// only reports the choice: the bracket engine enters the winner. Only a click on a name chooses:
// Return and Enter do nothing (a scanner may type the next slip into the form), Esc cancels.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {

class WinnerForm : public QDialog {
    Q_OBJECT
public:
    // Each label shows its name as given. lower: 50 pixels below the designed place (the
    // 32-place page is in front).
    WinnerForm(const QString& first, const QString& second, bool lower, QWidget* parent = nullptr);

    int chosen() const { return m_chosen; }  // 0, 1, or -1 for "Abbrechen"
    QLabel* nameLabel(int i) const { return i == 0 ? m_names[0] : m_names[1]; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPoint designedPosition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void point(int i);  // the label under the mouse, -1 = none

    QLabel* m_names[2] = {nullptr, nullptr};
    QPushButton* m_cancel = nullptr;
    int m_chosen = -1;
    bool m_lower;
};

}  // namespace ui

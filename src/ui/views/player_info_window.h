// The player information window spi_info ("Spieler Info: "): the operator chooses a participant
// by number (Combo1), by name (Combo2) or by typing his number (SuchLfdnr, Enter), and List1
// shows every place he holds in the brackets, the open ones highlighted. The window binds to
// views::PlayerInfo and only shows what it lists; it has no close box, "Beenden u. Zurück"
// (or Esc) hands the tables back as the caller expects them.
#pragma once

#include "views/player_info.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class PlayerInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlayerInfoWindow(views::PlayerInfo& info, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QComboBox* numberCombo() const { return m_combo1; }  // Combo1
    QComboBox* nameCombo() const { return m_combo2; }    // Combo2
    QWidget* nameShape() const { return m_shape; }       // over Combo2's text part
    QLineEdit* searchField() const { return m_such; }    // SuchLfdnr
    QListWidget* list() const { return m_list; }         // List1
    QPushButton* endButton() const { return m_end; }

    void reject() override;  // Esc ends the window the button's way

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadNumbers();
    void loadNames();
    void showList(const views::InfoList& l);
    void finish();

    views::PlayerInfo& m_info;
    QLabel* m_heading = nullptr;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QWidget* m_shape = nullptr;
    QLineEdit* m_such = nullptr;
    QLineEdit* m_focusField = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_end = nullptr;
};

}  // namespace ui

// The window "Austausch der Teilnehmer die nicht von Click-TT importiert wurden  !"
// (ko_tausch_hand_input, opened modally as Form_Clicktt_Abgleich inside the main window): the
// participants nothing recognised on the left, the download's unclaimed singles rows on the
// right, a box under each for the choice, the transfer and "BEENDEN". The rules are
// federation::HandMatching; the window shows its lists and passes on the clicks. Whichever way it
// closes, every table is closed.
#pragma once

#include "federation/hand_matching.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace store {
class Tables;
}  // namespace store
namespace platform {
class Desk;
}  // namespace platform

namespace ui {

class HandMatchingWindow : public QDialog {
    Q_OBJECT
public:
    HandMatchingWindow(store::Tables& tables, platform::Desk& desk, QWidget* parent = nullptr);
    ~HandMatchingWindow() override;

    QTreeWidget* participantList() const { return m_alle; }    // Lst_tt_Alle
    QTreeWidget* downloadList() const { return m_ttr; }        // Lst_Spi_TTR
    QLineEdit* participantBox() const { return m_datenAlle; }  // Daten_tt_Alle
    QLineEdit* downloadBox() const { return m_datenTtr; }      // Daten_TTR
    QPushButton* transferButton() const { return m_tausch; }   // Cmd_TTR_Tausch
    QPushButton* closeButton() const { return m_beenden; }     // Cmd_Beenden

    void tausch();   // Cmd_TTR_Tausch
    void beenden();  // Cmd_Beenden

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void fill();
    static void highlight(QTreeWidget* list, int row);

    federation::HandMatching m_model;
    QTreeWidget* m_alle = nullptr;
    QTreeWidget* m_ttr = nullptr;
    QLineEdit* m_datenAlle = nullptr;
    QLineEdit* m_datenTtr = nullptr;
    QPushButton* m_tausch = nullptr;
    QPushButton* m_beenden = nullptr;
};

}  // namespace ui

// The click-TT controls on the right of the deletion page Page8, under the caption "Click-tt
// Turnier": the ranking-list conversion cmd_Convert_csv, the help picture Image_Info_Click_tt
// that opens the exchange information window, the new tournament Cmd_Click_tt and the refresh
// Cmd_Click_aktualisieren. What the controls do is the main window object's, handed in.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace ui {

struct FederationHooks {
    std::function<void()> cmd_convert_csv;          // the ranking list into ttr_Tabelle
    std::function<void()> info_form_ctt;            // the exchange information window
    std::function<void()> cmd_click_tt;             // a new tournament from the participant download
    std::function<void()> cmd_click_aktualisieren;  // the participants refreshed from a newer download
};

class FederationControls : public QWidget {
    Q_OBJECT
public:
    // Placed on the page's right side, from y 145 to 440.
    FederationControls(FederationHooks hooks, QWidget* page);

    QPushButton* button(const QString& name) const;  // cmd_Convert_csv, Cmd_Click_tt, Cmd_Click_aktualisieren
    QLabel* image() const { return m_image; }        // Image_Info_Click_tt

private:
    QLabel* m_image;
};

}  // namespace ui

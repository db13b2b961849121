// Page8 of the main window: deleting ticked brackets and the two steps of a new tournament.
// The rules live in maintenance/deletion; this page keeps its boxes in step with them.
#pragma once

#include "ui/maintenance/maintenance_env.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace dbf {
class Table;
}  // namespace dbf

namespace ui {

class DeletePage : public QWidget {
    Q_OBJECT
public:
    DeletePage(MaintenanceEnv env, QWidget* page);

    // Opening from the Start page: captions and enabled states from ko_disz; ticks stay.
    void open();
    // The box of a discipline code ("E_C" -> disz_Container.disz_c, "D_C" -> Dopp_Container.disz_c).
    QCheckBox* box(const QString& code) const;
    QPushButton* button(const QString& name) const;

    void cmd_feld_loeschen();
    void cmd_listen_loeschen();
    void cmd_teiln_loeschen();
    void cmd_zurueck();
    // After alles_loeschen: every box without caption and unticked.
    void clearBoxes();
    // After the click-TT import and refresh: captions and enabled states as ko_disz now holds
    // them, ticks kept; ko_disz is left as it was found (open or closed). Throws dbf::Error.
    void reloadDisciplines();

private:
    void showDisciplines(const dbf::Table& disz);

    QGroupBox* m_single;
    QGroupBox* m_double;
    MaintenanceEnv m_env;
};

}  // namespace ui

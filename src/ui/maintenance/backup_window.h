// The window "backup" (BACKUP / RESTORE): a folder's tables, a new subfolder, the folder
// choice, and the backup and restore of maintenance/backup.
#pragma once

#include "ui/maintenance/maintenance_env.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(MaintenanceEnv env, QWidget* parent = nullptr);

    QString shownFolder() const { return m_shown; }
    void showFolder(const QString& folder);
    QListWidget* fileList() const { return m_list; }
    QLabel* fileLabel() const { return m_label; }
    QLineEdit* newFolderInput() const { return m_input; }
    QPushButton* button(const QString& name) const;

    void openNewFolder();     // the vertical label's click
    void newFolderEntered();  // the input box losing the focus
    void chooseDrive();       // "LW"
    void doBackup();
    void doRestore();
    void entryChosen(int row);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A new folder in the shown one as the boxes name it.
    QString newFolderText(const QString& name) const;

    MaintenanceEnv m_env;
    QString m_shown;
    QListWidget* m_list;
    QLabel* m_label;
    QLineEdit* m_pathBox;
    QLineEdit* m_input;
    QPushButton* m_ok;
    QLabel* m_newLabel;
    bool m_handling = false;
};

}  // namespace ui

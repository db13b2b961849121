// The referee choice "Schiedsrichter": the free rows of the referee pool, newest first, with
// the buttons OK, "kein Schiedsrichter", "aus Liste entfernen", "Schiri- Info" and a help panel.
// What the buttons do is the pool's (platform::RefereeChooser); the window only shows it.
#pragma once

#include <QDialog>

class QTreeWidget;
class QWidget;
class QPushButton;

namespace platform { class RefereeChooser; }

namespace ui {

class RefereeDialog : public QDialog {
    Q_OBJECT
public:
    RefereeDialog(platform::RefereeChooser& chooser, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QWidget* helpPanel() const { return m_help; }
    void fill();  // sql_schiriliste

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int markedRecno() const;  // 0 = no line marked
    void ok();

    platform::RefereeChooser& m_chooser;
    QTreeWidget* m_list = nullptr;
    QWidget* m_help = nullptr;
    QPushButton* m_focus = nullptr;
};

}  // namespace ui

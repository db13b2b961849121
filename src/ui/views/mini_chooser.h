// The mini bracket chooser "Miniatur Felder" (vko_wahl): the disciplines with a bracket, each
// clicked on or off, "Hinzu" / "Neu", "markierte  Anzeigen", and the watch list with its
// buttons. What the controls do is views::MiniChooser's; the window shows it, and opens the
// disciplines window of a watched player beside itself on a right-click of the watch list.
#pragma once

#include "platform/screen.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QRadioButton;
class QTreeWidget;

namespace platform {
class Desk;
}  // namespace platform
namespace views {
class MiniChooser;
}  // namespace views

namespace ui {

class MiniChooserDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the disciplines window of participant nr with the name as caption at (top, left).
    using InfoOpener = std::function<QWidget*(int nr, const QString& name, int top, int left)>;
    MiniChooserDialog(views::MiniChooser& chooser, platform::Desk& desk, platform::ScreenMetrics screen,
                      InfoOpener openInfo, QWidget* parent = nullptr);

    QTreeWidget* list1() const { return m_list1; }
    QTreeWidget* list2() const { return m_list2; }
    QRadioButton* hinzu() const { return m_hinzu; }
    QRadioButton* neu() const { return m_neu; }
    // info_disziplin: the disciplines window this chooser opened and must close.
    QWidget* infoWindow() const { return m_info; }

    // The list lines' clicks and the watch list's right click, as the mouse gives them.
    void clickDiscipline(int row);
    void clickWatch(int line);
    void rightClickWatch(int line);

private:
    void fillList1();
    void fillList2();
    void info_beenden();
    template <class F>
    void guarded(F&& f);

    views::MiniChooser& m_chooser;
    platform::Desk& m_desk;
    platform::ScreenMetrics m_screen;
    InfoOpener m_openInfo;
    QTreeWidget* m_list1 = nullptr;
    QTreeWidget* m_list2 = nullptr;
    QRadioButton* m_hinzu = nullptr;
    QRadioButton* m_neu = nullptr;
    QPointer<QWidget> m_info;
};

}  // namespace ui

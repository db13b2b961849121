// The window of free referees "Schiedsrichter:" (schiri_frei): the free rows of the referee
// pool in the referee choice's six columns, several lines markable, three sort buttons, the
// release of the marked lines (release mode only), "Schiri- Info" and the help panel. The pool's
// side is calling::SchiriFrei; the caller resumes the scanner's focus timer when exec returns,
// however the window was closed.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace calling {
class SchiriFrei;
}  // namespace calling

namespace ui {

class RefereeHelp;
class RefereeList;

class FreeRefereesWindow : public QDialog {
    Q_OBJECT
public:
    FreeRefereesWindow(calling::SchiriFrei& pool, QWidget* parent = nullptr);

    RefereeList* list() const { return m_list; }
    QLabel* heading() const { return m_top; }     // Label_Top
    QLabel* sortLabel() const { return m_sort; }  // Lab_Sort_Txt
    QPushButton* button(const QString& objectName) const;
    QWidget* helpPanel() const;

private:
    void fill();

    calling::SchiriFrei& m_pool;
    RefereeList* m_list = nullptr;
    RefereeHelp* m_help = nullptr;
    QLabel* m_top = nullptr;
    QLabel* m_sort = nullptr;
};

}  // namespace ui

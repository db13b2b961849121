// The doubles page Page10: the nine discipline fields Combo1..Combo9 (a click on a field's face
// ShapeCbo<k> makes its discipline current, the arrow opens its list), the current discipline's
// name and registration count, the spinner of the registration maximum, the save and leave
// buttons, the hint bubble, the searches of both lists, the sort options, the birth-year panel,
// the participant list in_Grid1 and the pair list Grid3. It shows what the doubles model says;
// the operations behind its controls are connected by the main window object. A pair is dragged
// inside the page (no system drag): a press on a number, name or club box of a pair row, a move
// of more than 4 pixels, and the release over the participant list dissolves it. The side
// buttons (help notes, print, emptying the list, merging, the year filters and their
// definitions, the sex toggle "M"), the navigation row under the participant list, and the page
// cover with the two panels that lie over it; a discipline's name in the merge panel is dragged
// onto another's the same way as a pair.
#pragma once

#include "doubles/doubles.h"
#include "doubles/page_model.h"
#include "ui/controls/list_controls.h"
#include "ui/doubles/doubles_panels.h"

#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ui {

class PairGrid;

class DoublesPage : public QWidget {
    Q_OBJECT
public:
    // The page widget of the page frame is the parent.
    explicit DoublesPage(QWidget* page);

    void render(const doubles::PageModel& m);
    // The lists: their rows and the record of the current row (-1 = none).
    void setParticipantRows(const std::vector<doubles::ParticipantRow>& rows, int currentRecno);
    void setPairRows(const std::vector<seeding::PairRow>& rows, int currentRecno);
    // Where the keyboard focus goes after an operation of the lists.
    void focusOn(doubles::Focus f);

    QComboBox* field(int k) const;  // Combo1..Combo9
    QWidget* face(int k) const;     // ShapeCbo1..ShapeCbo9
    // SStore, SBeenden, Check_J_Filter, Check_FMenu, Cmd_Geb_J, Cmd_Filter_def, Cmd_Drucken,
    // Cmd_Löschen, Cmd_Disz_vereinen, cmdTop, cmdPrior, cmdNext, cmdBottom, vs_CmdMinus, vs_CmdPlus
    QPushButton* button(const QString& objectName) const;
    // The buttons the main window object connects one operation each to, named as their objects.
    struct Commands {
        QPushButton* SStore = nullptr;
        QPushButton* SBeenden = nullptr;
        QPushButton* Cmd_Geb_J = nullptr;
        QPushButton* Cmd_Drucken = nullptr;
        QPushButton* Cmd_Loeschen = nullptr;
        QPushButton* Cmd_Disz_vereinen = nullptr;
        QPushButton* Cmd_Filter_def = nullptr;
    };
    const Commands& commands() const { return m_commands; }
    // The page's Info button Cmd_Info_Maus (the definition panel has its own of that name).
    QPushButton* infoButton() const { return m_infoButton; }
    PageCover* cover() const { return m_cover; }
    const YearDefinitionPanel& yearDefinition() const { return m_yearDef; }
    const MergePanel& mergePanel() const { return m_merge; }
    // A panel that lies over the page cover while both are shown (the load panel of the second
    // laptop's registrations registers itself here).
    void addPanelOverCover(QWidget* panel) { m_overCover.push_back(panel); }
    QTableWidget* participantList() const { return m_grid1; }  // in_Grid1
    PairGrid* pairList() const { return m_grid3; }             // Grid3
    QLineEdit* searchBox(const QString& objectName) const;     // SuchLfdnr, SuchName, SuDoNr, SuDoName
    QSpinBox* spinner() const { return m_spinner; }            // Sp_max_Mldg
    QWidget* control(const QString& objectName) const;         // any control by its name
    // The record of the participant list's row r, 0 when none.
    int participantRecno(int row) const;

signals:
    // The fields: an entry chosen from field k's list (its index), a mouse press on a field,
    // a click on field k's face.
    void fieldChosen(int k, int index);
    void fieldPressed();
    void faceClicked(int k);
    void spinnerChanged(int value);
    // The participant list: a row made current, a cell double clicked, a header released, the
    // whole rows that fit.
    void participantChosen(int recno);
    void participantDoubleClicked(int recno, int column);
    void headerClicked(int column);
    void participantListResized(int wholeRows);
    // The pair list: a row made current; its pair dragged onto the participant list.
    void pairChosen(int recno);
    void pairDroppedOnParticipants();
    void sortChosen(int option);
    // The searches: the box got the focus, Enter pressed.
    void searchFocused(const QString& box);
    void searchEntered(const QString& box, const QString& text);
    // The birth-year panel: the age group, the year (a new value; a key typed), the toggle with
    // its new value; the sex toggle "M" with its new value.
    void yearOptionChosen(int option);
    void yearChanged(int year);
    void yearKeyed();
    void yearFilterClicked(bool on);
    void sexToggled(bool pressed);
    // The page's Info button clicked, or its focus lost; the page cover clicked.
    void infoClicked();
    void infoLostFocus();
    void coverClicked();
    // The navigation row: doubles::Move as a number.
    void navigated(int move);
    // The definition panel: year box n (1..12) left with its text, mark n changed.
    void yearDefinitionLeft(int n, const QString& text);
    void yearDefinitionChecked(int n, bool akt);
    // The merge panel: the name of row source (1..12) dropped on the name of row target.
    void mergeDropped(int source, int target);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead();
    void buildLists();
    void relayout();
    bool pairDrag(QEvent* event);
    bool mergeDrag(QObject* watched, QEvent* event);
    void buildSide();

    std::array<QComboBox*, doubles::kFields> m_combo{};
    std::array<QWidget*, doubles::kFields> m_face{};
    QLabel* m_lblDisziplin = nullptr;
    QLabel* m_mldgAnz = nullptr;
    QSpinBox* m_spinner = nullptr;
    QLabel* m_info3 = nullptr;
    QLineEdit* m_suchLfdnr = nullptr;
    QLineEdit* m_suchName = nullptr;
    QLineEdit* m_suDoNr = nullptr;
    QLineEdit* m_suDoName = nullptr;
    QWidget* m_sortGroup = nullptr;
    QButtonGroup* m_sortButtons = nullptr;
    YearPanel m_yearPanel;
    QWidget* m_contFilterEin = nullptr;
    QTableWidget* m_grid1 = nullptr;
    PairGrid* m_grid3 = nullptr;
    QStringList m_items;        // the fields' list as last shown
    std::vector<int> m_recnos;  // the record of each participant row
    bool m_filling = false;     // rows or values are being written: no signals of the operator
    int m_wholeRows = -1;
    int m_gridBackground = doubles::kWhite;
    int m_birthYearColour = doubles::kBirthYearColumn;
    QString m_shown[4];  // the search texts the model gave last

    // dragging a pair inside the page
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;

    // the side buttons, the help notes, the navigation row, the cover and its panels
    QPushButton* m_infoButton = nullptr;
    QPushButton* m_sexToggle = nullptr;
    Commands m_commands;
    std::array<QWidget*, 5> m_notes{};  // Cont_Info1 .. Cont_Info5 (3 is m_info3)
    std::array<QPushButton*, 6> m_nav{};
    PageCover* m_cover = nullptr;
    YearDefinitionPanel m_yearDef;
    MergePanel m_merge;
    std::vector<QWidget*> m_overCover;
    bool m_checkingYear = false;  // a year box of the definition panel is being checked
    int m_mergeFrom = 0;          // the merge panel's row whose name is pressed, 0 none
    bool m_mergeDragging = false;
};

}  // namespace ui

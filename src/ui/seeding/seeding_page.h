// The seeding page Page7 "Setzen": two containers of 32 slot labels each (the first round of the
// field being drawn, 64 slots at a time) with their draw numbers and winner marks, the head with
// the discipline's name, size and paper colour, the size choice of a new field, the paging,
// doubling, saving and leaving buttons, and beside them the pick list. It shows what the
// seeding model says; the operations behind its controls are connected by the main window
// object. Placing reads the numbers and states each slot label carries as its properties
// "Tag" and "Comment". Entrants are dragged inside the page (no system drag): a press on a slot
// label or on a number or name cell of the pick list, a move of more than 4 pixels, and the
// release over a slot label or a list hand both ends to the main window's drop dispatcher.
// In pair mode the pair list Grid3 takes the pick list's place: a row of 32 pixels per pair,
// each player on a line of its own, whose number, name and club boxes start dragging the pair.
// The side buttons open the prints, the doubles form sheet, the time plan, the help box and the
// doubles page.
#pragma once

#include "seeding/drop.h"
#include "seeding/page_model.h"
#include "ui/controls/list_controls.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ui {
class PairGrid;
}  // namespace ui

namespace seeding {
struct PairRow;
struct PickRow;
enum class Focus;
}  // namespace seeding

namespace ui {

class SeedingPage : public QWidget {
    Q_OBJECT
public:
    // The page widget of the page frame is the parent. The export button's tip names the shared
    // folder.
    SeedingPage(QWidget* page, const QString& sharedFolder);

    void render(const seeding::PageModel& m);
    // The pick list in_Grid1: its rows and the row of the current record (-1 = none).
    void setPickRows(const std::vector<seeding::PickRow>& rows, int currentRecno);
    // The pair list Grid3: its rows and the row of the current pair (-1 = none).
    void setPairRows(const std::vector<seeding::PairRow>& rows, int currentRecno);

    // Where the keyboard focus goes after an operation of the lists.
    void focusOn(seeding::Focus f);

    // SAuswahl, Feld_neu, FHoch, FTief, Command4, SStore, SBeenden, Cmd_Autom, Check_FMenu,
    // Check_EFilter, Cmd_Tln_Mld_aus, Cmd_Geb_J, Check_J_Filter, cmdTop, cmdPrior, cmdNext,
    // cmdBottom, vs_CmdMinus, vs_CmdPlus, Cmd_Ext_Speichern; Command5, Command2, Command3, Image1,
    // Cmd_Dop_Aufn
    QPushButton* button(const QString& objectName) const;
    // The buttons the main window object connects one operation each to, named as their objects.
    struct Commands {
        QPushButton* SAuswahl = nullptr;
        QPushButton* Feld_neu = nullptr;
        QPushButton* FHoch = nullptr;
        QPushButton* FTief = nullptr;
        QPushButton* Command4 = nullptr;
        QPushButton* SStore = nullptr;
        QPushButton* SBeenden = nullptr;
        QPushButton* Cmd_Ext_Speichern = nullptr;
        QPushButton* Cmd_Autom = nullptr;
        QPushButton* cmdTop = nullptr;
        QPushButton* cmdPrior = nullptr;
        QPushButton* cmdNext = nullptr;
        QPushButton* cmdBottom = nullptr;
        QPushButton* vs_CmdMinus = nullptr;
        QPushButton* vs_CmdPlus = nullptr;
        QPushButton* Cmd_Geb_J = nullptr;
        QPushButton* Cmd_Tln_Mld_aus = nullptr;
        QPushButton* Command5 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QPushButton* Image1 = nullptr;
        QPushButton* Cmd_Dop_Aufn = nullptr;
    };
    const Commands& commands() const { return m_commands; }
    QLabel* slotLabel(int n) const;                                                        // F1, F3, .., F127
    QLabel* winnerMark(int n) const;                                                       // F2, F6, .., F126
    QLabel* drawNumber(int p) const;                                                       // SNr1..SNr64
    QWidget* container(int i) const;                                                       // Container1, Container2
    QFrame* paperShape() const { return m_shapeFarb; }                                     // Shape_farb
    QTableWidget* pickList() const { return m_grid1; }                                     // in_Grid1
    QTableWidget* pairList() const;                                                        // Grid3
    QWidget* feldGroup() const { return m_feldGroup; }                                     // FeldGroup1
    QWidget* pairModeGroup() const { return m_doppM; }                                     // OptionG_DoppM
    QLineEdit* focusSink() const { return m_dummy; }                                       // Dummy
    QLineEdit* searchBox(bool byName) const { return byName ? m_suchName : m_suchLfdnr; }  // SuchName, SuchLfdnr
    QSpinBox* yearBox() const { return m_yearPanel.year; }                                 // Txt_Jahr
    QCheckBox* checkTln() const { return m_checkTln; }                                     // Check_Tln
    QWidget* control(const QString& objectName) const;                                     // any control by its name
    // The record of the pick list's row r, 0 when none.
    int pickRecno(int row) const;
    // The record of the pair list's row r, 0 when none; where the box b (seeding::PairBox) of a
    // pair row stands within the row; the box with the focus after a pair search (-1 none).
    int pairRecno(int row) const;
    QRect pairBoxRect(int box) const;
    int pairFocusBox() const;
    // The size option chosen in FeldGroup1, 1 (16) .. 6 (512).
    int feldOption() const;
    void setFeldOption(int option);

signals:
    // A double click on the paper-colour shape.
    void paperColourRequested();
    // The size option chosen by the operator.
    void feldOptionChosen(int option);
    // A drag released over a slot label or a list.
    void dropRequested(const seeding::DropEnd& source, const seeding::DropEnd& target);
    // The pick list: a row made current, a header released, the whole rows that fit.
    void pickRowChosen(int recno);
    void pairRowChosen(int recno);
    void headerClicked(int column);
    void pickListResized(int wholeRows);
    // The sort option (1..7), the list mode (1 players, 2 pairs) and the year filter's option
    // (1 "Jugend", 2 "Senioren") chosen.
    void sortChosen(int option);
    void listModeChosen(int option);
    void yearOptionChosen(int option);
    // The search boxes: the focus got, Enter pressed.
    void searchFocused(bool byName);
    void searchEntered(bool byName, const QString& text);
    // The switches clicked to a state: "M", "F", "Nicht gemeldete Teilnehmer"; "FILTER EIN/AUS".
    void fMenuClicked(bool on);
    void eFilterClicked(bool on);
    void tlnClicked(bool on);
    void yearFilterClicked();
    // The year box changed by the operator (typed or by the arrows).
    void yearChanged(int year);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QString& tip, const QRect& g);
    void buildContainers();
    void buildHead();
    void buildSizeChoice();
    void buildSide(const QString& sharedFolder);
    void buildFilters();
    void buildSortAndNavigation();
    void buildPairList();
    void buildSideButtons();
    void relayout();
    bool dragEvent(QObject* watched, QEvent* event);
    std::optional<seeding::DropEnd> dropEndAt(const QPoint& global) const;

    std::array<QLabel*, 128> m_F{};  // slot labels (odd) and winner marks (F(4k-2))
    std::array<QLabel*, 65> m_snr{};
    QWidget* m_container[2] = {nullptr, nullptr};
    QFrame* m_shape[2] = {nullptr, nullptr};  // ShapeLinks, ShapeRechts
    QLabel* m_heading[2] = {nullptr, nullptr};
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QFrame* m_shapeFarb = nullptr;
    QWidget* m_cmdGroup1 = nullptr;
    QWidget* m_feldGroup = nullptr;
    QButtonGroup* m_feldButtons = nullptr;
    QFrame* m_linie = nullptr;
    QWidget* m_doppM = nullptr;
    QButtonGroup* m_doppButtons = nullptr;
    QFrame* m_abdeckSort = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_tlnAnz = nullptr;
    QLabel* m_tlnGes = nullptr;
    QLineEdit* m_suchLfdnr = nullptr;
    QLineEdit* m_suchName = nullptr;
    QPushButton* m_checkFMenu = nullptr;
    QFrame* m_shapeCkFMenu = nullptr;
    QWidget* m_contFMenu = nullptr;
    QPushButton* m_checkEFilter = nullptr;
    QPushButton* m_cmdTlnMldAus = nullptr;
    QWidget* m_contFilterEin = nullptr;
    QLabel* m_lblAusgeschaltet = nullptr;
    QCheckBox* m_checkTln = nullptr;
    QLabel* m_lblAufnehmen = nullptr;
    QPushButton* m_cmdGebJ = nullptr;
    Commands m_commands;
    YearPanel m_yearPanel;  // Cont_J_Filter
    QWidget* m_sortGroup = nullptr;
    QButtonGroup* m_sortButtons = nullptr;
    QWidget* m_navigation = nullptr;
    QTableWidget* m_grid1 = nullptr;
    PairGrid* m_grid3 = nullptr;
    QLineEdit* m_dummy = nullptr;
    bool m_left16 = false;
    std::vector<int> m_pickRecnos;  // the record of each pick-list row
    bool m_filling = false;         // the rows are being written: no current-row signal
    int m_wholeRows = -1;
    QString m_shownSuchName, m_shownSuchLfdnr;  // the search texts the model gave last

    // dragging an entrant inside the page
    std::optional<seeding::DropEnd> m_pressed;
    QPoint m_pressAt;
    bool m_dragging = false;
    int m_gridBackground = seeding::kWhite;
    int m_birthYearColour = seeding::kBirthYearColumn;
    int m_ratingColour = seeding::kRatingColumn;
};

}  // namespace ui

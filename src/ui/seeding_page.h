// The seeding page Page7 "Setzen": two containers of 32 slot labels each (the first round of the
// field being drawn, 64 slots at a time) with their draw numbers and winner marks, the head with
// the discipline's name, size and paper colour, the size choice of a new field, the paging,
// doubling, saving and leaving buttons, and beside them the pick list. It shows what the
// seeding model says; the operations behind its controls are connected by the main window
// object. Placing reads the numbers and states each slot label carries as its properties
// "Tag" and "Comment".
#pragma once

#include "seeding/page_model.h"

#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace seeding { struct PickRow; }

namespace ui {

class SeedingPage : public QWidget {
    Q_OBJECT
public:
    // The page widget of the page frame is the parent.
    explicit SeedingPage(QWidget* page);

    void render(const seeding::PageModel& m);
    // The pick list in_Grid1: its rows and the row of the current record (-1 = none).
    void setPickRows(const std::vector<seeding::PickRow>& rows, int currentRecno);

    // SAuswahl, Feld_neu, FHoch, FTief, Command4, SStore, SBeenden, Cmd_Autom
    QPushButton* button(const QString& objectName) const;
    QLabel* slotLabel(int n) const;    // F1, F3, .., F127
    QLabel* winnerMark(int n) const;   // F2, F6, .., F126
    QLabel* drawNumber(int p) const;   // SNr1..SNr64
    QWidget* container(int i) const;   // Container1, Container2
    QFrame* paperShape() const { return m_shapeFarb; }  // Shape_farb
    QTableWidget* pickList() const { return m_grid1; }  // in_Grid1
    QTableWidget* pairList() const { return m_grid3; }  // Grid3
    QWidget* feldGroup() const { return m_feldGroup; }  // FeldGroup1
    QWidget* pairModeGroup() const { return m_doppM; }  // OptionG_DoppM
    QLineEdit* focusSink() const { return m_dummy; }    // Dummy
    // The size option chosen in FeldGroup1, 1 (16) .. 6 (512).
    int feldOption() const;
    void setFeldOption(int option);

signals:
    // A double click on the paper-colour shape.
    void paperColourRequested();
    // The size option chosen by the operator.
    void feldOptionChosen(int option);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                           const QRect& g);
    void buildContainers();
    void buildHead();
    void buildSizeChoice();
    void buildSide();
    void relayout();

    std::array<QLabel*, 128> m_F{};     // slot labels (odd) and winner marks (F(4k-2))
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
    QWidget* m_contFMenu = nullptr;
    QWidget* m_contJFilter = nullptr;
    QPushButton* m_checkJFilter = nullptr;
    QTableWidget* m_grid1 = nullptr;
    QTableWidget* m_grid3 = nullptr;
    QLineEdit* m_dummy = nullptr;
    bool m_left16 = false;
    int m_gridBackground = seeding::kWhite;
    int m_birthYearColour = seeding::kBirthYearColumn;
    int m_ratingColour = seeding::kRatingColumn;
};

}  // namespace ui

// The controls the participant lists of the seeding page and the doubles page share: the plain
// cell painter of their grids, the sort options SortGroup, the search box that takes capitals,
// and the birth-year panel Cont_J_Filter with its year box Txt_Jahr.
#pragma once

#include "seeding/pick_columns.h"

#include <QRect>
#include <QSpinBox>
#include <QString>
#include <QStyledItemDelegate>

class QButtonGroup;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ui {

// A grid's cells drawn plainly: the background, the selection and the text (in the item's own
// colour when it has one) clipped to the cell. The style's item drawing lays every text out
// anew, which made a page of a list cost several milliseconds to paint; a drop repaints it.
class PlainCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A participant list's grid: the columns' headings with their widths, not resizable by the
// operator (a column that gives way to the scroll bar stretches), rows of that height without a
// row header, read-only, whole rows selected, a vertical scroll bar only, no shortcut menu (a
// right click does nothing), the cells drawn plainly.
void setUpListGrid(QTableWidget* grid, std::span<const seeding::PickColumn> columns, int rowHeight);
// A new cell of the column, aligned as the column says.
QTableWidgetItem* newListCell(const seeding::PickColumn& column);
// The headings in the order's colours: the highlighted column's, the other sortable ones', and
// the system's colour for the headings that do not sort.
void showSortHeadings(QTableWidget* grid, std::span<const seeding::PickColumn> columns, int highlighted);
// The page step of such a grid of that height: the whole rows below its header (20 pixels), at
// least one.
int wholeRows(int gridHeight, int rowHeight);
// Row r made current and selected, its column kept; -1 leaves no current row (a search that
// found nothing).
void showCurrentRow(QTableWidget* grid, int row);

// The year box Txt_Jahr: a four-digit year typed between 1900 and 2100, stepped by the arrows
// between 1900 and 2080; it starts at 0, shown below the smallest year.
class YearBox : public QSpinBox {
public:
    explicit YearBox(QWidget* parent);
    static int yearOf(int value) { return value == kUnset ? 0 : value; }
    static int valueOf(int year) { return year < 1900 || year > 2100 ? kUnset : year; }
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    static constexpr int kUnset = 1899;
};

// What is typed into the box is shown and taken in capitals.
void typedInCapitals(QLineEdit* box);

// The seven sort options into the frame SortGroup (Option1_lfdnr .. Option7_Geb_Jahr, ids 1..7,
// the first chosen), each with its caption and tip.
QButtonGroup* buildSortGroup(QWidget* frame);

// The birth-year panel Cont_J_Filter (hidden): Optionsgroup1 with "Jugend" (1) and "Senioren"
// (2), the caption "geb.Jahr", the year box and the toggle Check_J_Filter.
struct YearPanel {
    QFrame* frame = nullptr;
    QButtonGroup* options = nullptr;
    YearBox* year = nullptr;
    QPushButton* toggle = nullptr;
};
YearPanel buildYearPanel(QWidget* parent, const QRect& g);
// The panel as the page's model has it; the year box is set without its change signal.
void showYearPanel(const YearPanel& panel, bool visible, int option, int year, bool on, const QString& caption,
                   int colour);

}  // namespace ui

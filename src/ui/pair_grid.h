// The pair list Grid3 of the doubles page: one column under a header in Courier New, one row
// of 32 pixels per pair, each row the panel Cont_Dopp with a box per field: the first player on
// the upper line, the partner on the lower, each box under its column of the header, and the
// pair's rating sum to the right of both. The current row is outlined 2 pixels wide. The grid
// only shows; a press on a box tells which row and box it hit, so that the page can start
// dragging the pair from its number, name and club boxes.
#pragma once

#include "doubles/doubles.h"

#include <QTableWidget>

#include <vector>

namespace ui {

class PairGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit PairGrid(QWidget* parent);

    // The rows and the row of the current pair (-1 = none).
    void setRows(const std::vector<doubles::PairRow>& rows, int currentRecno);
    // The record of row r, 0 when none.
    int recnoAt(int row) const;
    // Where box b (doubles::PairBox) of row r stands in the viewport, and the box at a point of
    // the viewport (-1 none).
    QRect boxRect(int row, int box) const;
    int boxAt(const QPoint& viewportPos) const;
    // The box that has the focus, marked by a frame (-1 none); set by the searches.
    void setFocusBox(int box);
    int focusBox() const { return m_focusBox; }

    static const QString& header();

private:
    std::vector<int> m_recnos;
    int m_focusBox = -1;
};

}  // namespace ui

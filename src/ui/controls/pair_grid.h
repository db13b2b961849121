// The pair list Grid3 of the seeding page and of the doubles page: one column under a header in
// a fixed-pitch font, one row of 32 pixels per pair, each row the panel Cont_Dopp with a box
// per field: the first player on the upper line, the partner on the lower, each box under its
// column of the header, and the pair's rating sum to the right of both. The current pair is
// outlined 2 pixels wide. The grid only shows; its pages tell from a press which row and box
// it hit, and start dragging a pair from its number, name and club boxes.
#pragma once

#include "seeding/pair_rows.h"

#include <QTableWidget>

#include <vector>

namespace ui {

class PairGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit PairGrid(QWidget* parent);

    // The rows and the row of the current pair (-1 = none); no box keeps the focus.
    void setRows(const std::vector<seeding::PairRow>& rows, int currentRecno);
    // The record of row r, 0 when none.
    int recnoAt(int row) const;
    // Where box b (seeding::PairBox) stands within a row, from the row's top left; where it
    // stands in row r of the viewport; the box at a point of the viewport (-1 none).
    static QRect boxInRow(int box);
    QRect boxRect(int row, int box) const;
    int boxAt(const QPoint& viewportPos) const;
    // The box of the current pair marked as having the focus (-1 none); set after a search.
    void setFocusBox(int box);
    int focusBox() const { return m_focusBox; }

    static const QString& header();

private:
    std::vector<int> m_recnos;
    int m_focusBox = -1;
};

}  // namespace ui

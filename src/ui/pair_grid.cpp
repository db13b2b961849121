/*
 * Draws each pair as one table cell holding a panel of small boxes, and translates between boxes
 * and points of the viewport. setRows() stores the box texts in the item's user role and the
 * record numbers in m_recnos; the delegate PairCells reads the texts when it paints. Painting and
 * hit testing both take their geometry from boxInRow(), so a press finds the box that is seen
 * there. The box with the focus is a single number for the whole grid and is drawn on the current
 * row only.
 */
#include "ui/pair_grid.h"

#include "ui/list_controls.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Holds two lines of boxes 15 pixels apart; the lower one ends at 30, which leaves room for the
// outline.
constexpr int kRowHeight = 32;
constexpr int kX0 = 4;  // the header's text margin

// Positions are counted in characters of the header text, so a change to header() needs the same
// change in kColumns.
struct BoxColumn {
    int start;   // the header's character column
    int width;   // in characters
    bool right;  // right-aligned (numbers)
};
// the seven boxes of a player's line under "LfdNr   Name   Vorname   Verein   geb.J. mä   TTR",
// then the rating sum
constexpr BoxColumn kColumns[] = {{0, 5, true},  {8, 13, false}, {21, 12, false}, {33, 12, false},
                                  {45, 6, true}, {52, 3, false}, {58, 5, true},   {64, 5, true}};

// The header item and charWidth() must use this same font, or the boxes drift away from their
// headings.
QFont headerFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(11);
    return f;
}

// Measured once, at the first call, which must come after the application object exists because
// font metrics need it.
qreal charWidth() {
    static const qreal w = QFontMetricsF(headerFont()).horizontalAdvance(QLatin1Char('0'));
    return w;
}

// Box b of a pair row, relative to the row's top left.
QRect boxInRow(int box) {
    const qreal cw = charWidth();
    const bool sum = box == doubles::Tx_TTRg;
    // Both players share the first seven columns: box 8 takes column 8 % 7 = 1, starting at
    // character 8.
    const BoxColumn& c = kColumns[sum ? 7 : box % 7];
    // Two pixels less than the column leave a gap to the next box. With characters 7 pixels wide,
    // column 1 gives x = 4 + 56 = 60 and w = 91 - 2 = 89.
    const int x = kX0 + qRound(c.start * cw), w = qRound(c.width * cw) - 2;
    // The sum spans 8 to 23, halfway between the upper line at 1 and the lower at 16.
    if (sum) return {x, 8, w, 15};
    const int line = box < doubles::Tx_LNr2 ? 0 : 1;
    return {x, 1 + line * 15, w, 14};
}

class PairCells : public QStyledItemDelegate {
public:
    // Keeps a pointer to the grid's focus number, not a copy, so a new focus shows at the next
    // paint.
    PairCells(QObject* parent, const int* focusBox) : QStyledItemDelegate(parent), m_focusBox(focusBox) {
        m_font = QFont(QStringLiteral("Arial"));
        m_font.setPixelSize(11);
        m_sum = m_font;
        m_sum.setBold(true);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool current = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, current ? QColor(255, 250, 205) : QColor(236, 240, 248));
        const QStringList boxes = index.data(Qt::UserRole).toStringList();
        // Stops at the shorter of the two counts, so an item without texts gets just its
        // background.
        for (int b = 0; b < doubles::kPairBoxes && b < boxes.size(); ++b) {
            const QRect r = boxInRow(b).translated(option.rect.topLeft());
            p->fillRect(r, Qt::white);
            const bool focused = current && *m_focusBox == b;
            p->setPen(focused ? QPen(QColor(0, 0, 160), 2) : QPen(QColor(170, 178, 196)));
            p->drawRect(r.adjusted(0, 0, -1, -1));
            p->setPen(Qt::black);
            p->setFont(b == doubles::Tx_TTRg ? m_sum : m_font);
            const bool right = b == doubles::Tx_TTRg || kColumns[b % 7].right;
            p->drawText(r.adjusted(2, 0, -2, 0), (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        boxes.at(b));
        }
        if (current) {
            // the current pair outlined
            p->setPen(QPen(QColor(0, 0, 0), 2));
            // Drawn last, over the boxes, and moved in by one pixel because a 2-pixel pen reaches
            // to both sides of its line.
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
    }

private:
    const int* m_focusBox;
    QFont m_font, m_sum;
};

}  // namespace

const QString& PairGrid::header() {
    static const QString h = QStringLiteral("LfdNr   Name         Vorname     Verein      geb.J. mä    TTR");
    return h;
}

PairGrid::PairGrid(QWidget* parent) : QTableWidget(0, 1, parent) {
    setObjectName(QStringLiteral("Grid3"));
    auto* h = new QTableWidgetItem(header());
    h->setFont(headerFont());
    h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(0, h);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    // The view does not own its delegate; the parent given here deletes it.
    setItemDelegate(new PairCells(this, &m_focusBox));
}

void PairGrid::setRows(const std::vector<doubles::PairRow>& rows, int currentRecno) {
    // Mutes the grid's own signals while rows are replaced, so listeners do not take the refill
    // for a choice by the user.
    const QSignalBlocker quiet(this);
    setUpdatesEnabled(false);
    setRowCount(int(rows.size()));
    m_recnos.resize(rows.size());
    int current = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        // Items of earlier rows are used again; only rows added by setRowCount() have none yet.
        QTableWidgetItem* it = item(r, 0);
        if (!it) {
            it = new QTableWidgetItem;
            setItem(r, 0, it);
        }
        QStringList boxes;
        for (const QString& b : rows[size_t(r)].boxes) boxes << b;
        it->setData(Qt::UserRole, boxes);
        m_recnos[size_t(r)] = rows[size_t(r)].recno;
        // Stays -1 when the record is not among the rows; the focus mark is then dropped below, as
        // it has no row to stand on.
        if (rows[size_t(r)].recno == currentRecno) current = r;
    }
    showCurrentRow(this, current);
    if (current < 0) m_focusBox = -1;
    setUpdatesEnabled(true);
    viewport()->update();
}

int PairGrid::recnoAt(int row) const { return row >= 0 && row < int(m_recnos.size()) ? m_recnos[size_t(row)] : 0; }

QRect PairGrid::boxRect(int row, int box) const {
    const QRect cell = visualRect(model()->index(row, 0));
    return boxInRow(box).translated(cell.topLeft());
}

// Gives -1 below the last row and also in the gaps between boxes.
int PairGrid::boxAt(const QPoint& pos) const {
    const QModelIndex at = indexAt(pos);
    if (!at.isValid()) return -1;
    for (int b = 0; b < doubles::kPairBoxes; ++b)
        if (boxRect(at.row(), b).contains(pos)) return b;
    return -1;
}

void PairGrid::setFocusBox(int box) {
    m_focusBox = box;
    viewport()->update();
}

}  // namespace ui

/*
 * Shows pairs as rows of small boxes in a one-column table and tells which box lies at a point.
 * setRows stores a row's texts in its single cell and its record number in a parallel vector; the
 * delegate reads those texts back and paints them. Painting and hit testing both take their
 * rectangles from boxInRow, so what is seen and what is hit agree. The focus box is shared with
 * the delegate by pointer, and setRows clears it, so it has to be set after the rows.
 */
#include "ui/controls/pair_grid.h"

#include "ui/controls/list_controls.h"
#include "ui/controls/page_controls.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {

namespace {

constexpr int kRowHeight = 32;
constexpr int kX0 = 4;  // the header's text margin

struct BoxColumn {
    int start;   // the header's character column
    int width;   // in characters
    bool right;  // right-aligned (numbers)
};
// the seven boxes of a player's line under "LfdNr   Name   Vorname   Verein   geb.J. mä   TTR",
// each as wide as its column, then the rating sum
constexpr BoxColumn kColumns[] = {{0, 5, true},  {8, 13, false}, {21, 12, false}, {33, 12, false},
                                  {45, 6, true}, {52, 3, false}, {58, 5, true},   {64, 5, true}};

QFont headerFont() { return fixedPitchFont(10); }

// Measured once, at the first call, and kept; boxes and header then share the same character grid.
// Font metrics need the application object, so no call may come before it exists.
qreal charWidth() {
    static const qreal w = QFontMetricsF(headerFont()).horizontalAdvance(QLatin1Char('0'));
    return w;
}

// The boxes drawn plainly, their texts placed by hand: the formatting path of
// drawText(rect, flags) costs several times more, and a page of pairs is painted after every
// drop.
class PairCells : public QStyledItemDelegate {
public:
    PairCells(QObject* parent, const int* focusBox)
        : QStyledItemDelegate(parent),
          m_focusBox(focusBox),
          m_font(boxFont(false)),
          m_sumFont(boxFont(true)),
          m_metrics(m_font),
          m_sumMetrics(m_sumFont) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kRowHeight}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect row = option.rect;
        const bool current = option.state & QStyle::State_Selected;
        p->fillRect(row, QColor(222, 230, 242));
        const QStringList boxes = index.data(Qt::UserRole).toStringList();
        for (int b = 0; b < seeding::kPairBoxes && b < boxes.size(); ++b) {
            // The rectangle comes from the same function as the hit test in boxAt.
            const QRect r = PairGrid::boxInRow(b).translated(row.topLeft());
            p->fillRect(r, Qt::white);
            const bool focused = current && *m_focusBox == b;
            p->setPen(focused ? QPen(QColor(0, 90, 200), 2) : QPen(QColor(150, 160, 175)));
            p->drawRect(r.adjusted(0, 0, -1, -1));
            const QString& text = boxes[b];
            if (text.isEmpty()) continue;
            const bool sum = b == seeding::Tx_TTRg;
            const QFontMetrics& fm = sum ? m_sumMetrics : m_metrics;
            p->setPen(Qt::black);
            p->setFont(sum ? m_sumFont : m_font);
            const QRect inner = r.adjusted(2, 0, -2, 0);
            const int w = fm.horizontalAdvance(text);
            // QRect::right() is the last pixel inside, hence the + 1: an inner box from 10 to 29
            // with a text 12 wide starts the text at 18.
            const int x = kColumns[sum ? 7 : b % 7].right ? inner.right() + 1 - w : inner.left();
            // This y is the baseline, not the top: with a height of 14, an ascent of 9 and a
            // descent of 2 it lies 10 pixels below the top edge.
            const int y = inner.top() + (inner.height() + fm.ascent() - fm.descent()) / 2;
            // Clipping is set up just for a text too wide for its box. A right-aligned one then
            // keeps its end, a left-aligned one its beginning.
            if (w > inner.width()) {
                p->save();
                p->setClipRect(inner);
                p->drawText(QPoint(x, y), text);
                p->restore();
            } else {
                p->drawText(QPoint(x, y), text);
            }
        }
        if (current) {
            // the current pair outlined
            p->setPen(QPen(QColor(20, 40, 90), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRect(row.adjusted(1, 1, -1, -1));
        }
    }

private:
    static QFont boxFont(bool bold) {
        QFont f = arialFont(10);
        f.setBold(bold);
        return f;
    }
    const int* m_focusBox;
    // The fonts must stay declared before the metrics, since members are initialised in this order
    // and the metrics are built from the fonts.
    QFont m_font, m_sumFont;
    QFontMetrics m_metrics, m_sumMetrics;
};

}  // namespace

const QString& PairGrid::header() {
    // Each heading begins at the start given in kColumns: Name at character 8, Vorname at 21,
    // Verein at 33. A blank more or less here moves the headings off their boxes.
    static const QString h = QStringLiteral("LfdNr   Name         Vorname     Verein      geb.J. mä    TTR");
    return h;
}

// The remainder by 7 gives both players the same columns. With characters 6 pixels wide, box 8
// uses column 1: x = 4 + 8 * 6 = 52 and width = 13 * 6 - 2 = 76. The upper line covers y 1 to 14,
// the lower 16 to 29, and the sum stands between them at 8 to 22. A number outside the range gives
// an empty rectangle.
QRect PairGrid::boxInRow(int box) {
    if (box < 0 || box >= seeding::kPairBoxes) return {};
    const qreal cw = charWidth();
    const bool sum = box == seeding::Tx_TTRg;
    const BoxColumn& c = kColumns[sum ? 7 : box % 7];
    const int x = kX0 + qRound(c.start * cw), w = qRound(c.width * cw) - 2;
    if (sum) return {x, 8, w, 15};
    const int line = box < seeding::Tx_LNr2 ? 0 : 1;
    return {x, 1 + line * 15, w, 14};
}

PairGrid::PairGrid(QWidget* parent) : QTableWidget(0, 1, parent) {
    setObjectName(QStringLiteral("Grid3"));
    auto* h = new QTableWidgetItem(header());
    h->setFont(headerFont());
    h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(0, h);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setShowGrid(false);
    setItemDelegate(new PairCells(this, &m_focusBox));
}

void PairGrid::setRows(const std::vector<seeding::PairRow>& rows, int currentRecno) {
    // Filling the rows and moving the current row must not reach listeners as a choice by the
    // operator.
    const QSignalBlocker quiet(this);
    setUpdatesEnabled(false);
    setRowCount(int(rows.size()));
    m_recnos.resize(rows.size());
    int current = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        QTableWidgetItem* it = item(r, 0);
        if (!it) {
            it = new QTableWidgetItem;
            setItem(r, 0, it);
        }
        QStringList boxes;
        boxes.reserve(seeding::kPairBoxes);
        for (const QString& b : rows[size_t(r)].boxes) boxes << b;
        it->setData(Qt::UserRole, boxes);
        m_recnos[size_t(r)] = rows[size_t(r)].recno;
        // The current row is found by its record number; when no row carries it, current stays -1.
        if (rows[size_t(r)].recno == currentRecno) current = r;
    }
    showCurrentRow(this, current);
    m_focusBox = -1;
    setUpdatesEnabled(true);
}

int PairGrid::recnoAt(int row) const { return row >= 0 && row < int(m_recnos.size()) ? m_recnos[size_t(row)] : 0; }

QRect PairGrid::boxRect(int row, int box) const {
    return boxInRow(box).translated(visualRect(model()->index(row, 0)).topLeft());
}

int PairGrid::boxAt(const QPoint& pos) const {
    const QModelIndex at = indexAt(pos);
    if (!at.isValid()) return -1;
    const QPoint inRow = pos - visualRect(at).topLeft();
    for (int b = 0; b < seeding::kPairBoxes; ++b)
        if (boxInRow(b).contains(inRow)) return b;
    // The point lies in a gap between boxes or beside them.
    return -1;
}

void PairGrid::setFocusBox(int box) {
    m_focusBox = box;
    viewport()->update();
}

}  // namespace ui

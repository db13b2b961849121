/*
 * Feeds a Qt table view from a database table without copying its cells: the model keeps a table
 * pointer, a list of record numbers and the header colours, and reads a cell when Qt asks for it.
 * showRows() is the way in; it hands the rows to the model and then sets the current row, with
 * m_showing raised so that rowChosen is sent for the operator's moves and not for the program's
 * own. Both headers are of one class, which paints its sections from the model's headerData().
 */
#include "ui/participants/participant_list_view.h"

#include "dbf/table.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

using namespace participants;

constexpr int kRowHeight = 18;
constexpr int kHeaderHeight = 20;
constexpr int kMarkWidth = 12;

QColor colour(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// Chooses the mildest notice to the view that fits the change. The table is held by pointer and
// not owned, so it has to live as long as the model shows it.
void ParticipantListModel::show(const dbf::Table* table, std::vector<int> rows,
                                const std::array<int, kListColumns>& colours) {
    // Record numbers are compared, not contents. While they stay the same no reset is made, and
    // the current cell, the selection and the scroll position survive a change inside the records.
    const bool sameRows = table == m_table && rows == m_rows;
    if (!sameRows) {
        beginResetModel();
        m_table = table;
        m_rows = std::move(rows);
        m_colours = colours;
        endResetModel();
        return;
    }
    if (colours != m_colours) {
        m_colours = colours;
        emit headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
    }
    // the same participants: only their contents may have changed
    if (!m_rows.empty()) {
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, kListColumns - 1));
        emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
    }
}

int ParticipantListModel::rowOf(int recno) const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), recno);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

int ParticipantListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ParticipantListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant ParticipantListModel::data(const QModelIndex& index, int role) const {
    // The row test comes before recnoAt(), whose at() throws for a row outside the list.
    if (!m_table || !index.isValid() || index.row() >= rowCount()) return {};
    const int rec = recnoAt(index.row());
    // Records count from 1. A number past the end of the table, as after the table has shrunk,
    // gives an empty cell.
    if (rec < 1 || rec > m_table->recordCount()) return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const int f = m_table->fieldIndex(listColumn(column).field);
        if (f < 0) return {};
        if (listColumn(column).number) return QString::number(m_table->integer(rec, f));
        return dbf::rtrim(m_table->str(rec, f));
    }
    case Qt::TextAlignmentRole: return int(listColumn(column).align);
    case Qt::ToolTipRole:
        if (!listColumn(column).tip.isEmpty()) return listColumn(column).tip;
        return {};
    default: return {};
    }
}

QVariant ParticipantListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Vertical) {
        // The rows' header answers the deletion role alone, so no row numbers appear.
        if (role == ParticipantListModel::kDeletedRole && m_table && section >= 0 && section < rowCount()) {
            const int rec = recnoAt(section);
            return rec >= 1 && rec <= m_table->recordCount() && m_table->isDeleted(rec);
        }
        return {};
    }
    if (section < 0 || section >= kListColumns) return {};
    if (role == Qt::DisplayRole) return listColumn(section).heading;
    if (role == Qt::BackgroundRole && m_colours[size_t(section)] != kHeaderPlain)
        return colour(m_colours[size_t(section)]);
    return {};
}

ListHeader::ListHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void ListHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    p->save();
    const QVariant back = model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole) : QVariant();
    p->fillRect(rect, back.isValid() ? back.value<QColor>() : palette().color(QPalette::Button));
    p->setPen(palette().color(QPalette::Mid));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (orientation() == Qt::Horizontal) {
        p->setPen(palette().color(QPalette::ButtonText));
        p->drawText(
            rect.adjusted(1, 0, -1, 0), Qt::AlignCenter,
            model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString());
    } else if (model() &&
               model()->headerData(logicalIndex, Qt::Vertical, ParticipantListModel::kDeletedRole).toBool()) {
        // the deletion mark
        p->fillRect(rect.adjusted(2, 3, -3, -4), Qt::black);
    }
    p->restore();
}

// The place of the release decides, not that of the press. logicalIndexAt() gives -1 beyond the
// last section, and then nothing is sent.
void ListHeader::mouseReleaseEvent(QMouseEvent* e) {
    QHeaderView::mouseReleaseEvent(e);
    const int section = logicalIndexAt(e->position().toPoint());
    if (section >= 0) emit released(section);
}

ParticipantListView::ParticipantListView(QWidget* parent) : QTableView(parent) {
    m_model = new ParticipantListModel(this);
    m_header = new ListHeader(Qt::Horizontal, this);
    setHorizontalHeader(m_header);
    setVerticalHeader(new ListHeader(Qt::Vertical, this));
    // The headers are in place first, so setModel() gives them the model too. The widths and the
    // connection below have to follow it: before it there are no sections to size and no selection
    // model to join.
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    QHeaderView* rowsHeader = verticalHeader();
    rowsHeader->setMinimumSectionSize(kRowHeight);
    rowsHeader->setDefaultSectionSize(kRowHeight);
    rowsHeader->setFixedWidth(kMarkWidth);
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setMinimumSectionSize(10);
    const QFontMetrics fm(font());
    for (int c = 0; c < kListColumns; ++c) {
        // room for the column's characters, or its heading where that is wider
        const participants::Column& col = listColumn(c);
        // An average character is taken as three quarters of an M: 4 characters at 12 pixels each
        // make 48 * 3 / 4 = 36.
        const int text =
            std::max(fm.horizontalAdvance(QString(col.chars, u'M')) * 3 / 4, fm.horizontalAdvance(col.heading));
        m_header->resizeSection(c, text + (col.position > 0 ? 6 : 8));
    }
    m_least = m_header->sectionSize(ColA);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Fires on a change of row, not of column alone. An invalid index, as after clear(), is no
    // choice.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (!m_showing && now.isValid()) emit rowChosen(m_model->recnoAt(now.row()));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit cellDoubleClicked(i.column());
    });
}

// Whole rows only: 187 pixels give 10 rows, and a height below one row still gives 1.
int ParticipantListView::visibleRows() const { return std::max(1, viewport()->height() / kRowHeight); }

void ParticipantListView::showRows(const dbf::Table* table, std::vector<int> rows, int currentRecno,
                                   const std::array<int, kListColumns>& colours) {
    // Raised for the whole change, since both a new current row and clear() fire
    // currentRowChanged.
    m_showing = true;
    m_model->show(table, std::move(rows), colours);
    const int row = currentRecno > 0 ? m_model->rowOf(currentRecno) : -1;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // After a model reset no index is current, so the column falls back to ColLfdNr; otherwise
        // the focus column is kept.
        const int column = currentIndex().isValid() ? currentIndex().column() : ColLfdNr;
        const QModelIndex i = m_model->index(row, column);
        if (currentIndex() != i) setCurrentIndex(i);
        // The row can be current without being selected, and setCurrentIndex() is skipped when the
        // index is unchanged, so the selection is checked by itself.
        if (!selectionModel()->isRowSelected(row, {}))
            selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    }
    m_showing = false;
}

void ParticipantListView::setFocusColumn(int column) {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || cur.column() == column) return;
    m_showing = true;
    setCurrentIndex(m_model->index(cur.row(), column));
    m_showing = false;
}

void ParticipantListView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // the registration columns share what the others leave of the width
    int used = 0;
    for (int c = 0; c < ColA; ++c) used += m_header->sectionSize(c);
    // Whole-number division; a few left-over pixels stay free at the right. A share below m_least
    // leaves the widths as they are.
    const int each = (viewport()->width() - used) / kSingles;
    if (each >= m_least)
        for (int c = ColA; c < kListColumns; ++c) m_header->resizeSection(c, each);
    emit heightChanged();
}

void ParticipantListView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid()) emit cellRightClicked(m_model->recnoAt(i.row()), i.column());
        // The base class does not see a right press, so the current row and the selection stay
        // until the receiver acts.
        return;
    }
    QTableView::mousePressEvent(e);
}

}  // namespace ui

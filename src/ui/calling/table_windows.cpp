/*
 * Shows which match stands at which table, in two kinds of tool window that leave the keyboard to
 * the main window. TischBelegung sits on a live model that reads the records on demand and is told
 * of changes by store::Tables. Tisch2erBelegung puts two lists side by side, filled from a
 * snapshot function, and changes only through xy_spiele_refresh. Both models answer through the
 * same field function, so one delegate paints either. A right click leaves the list as the text of
 * the table, and the window passes it on.
 */
#include "ui/calling/table_windows.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include "store/tables.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString kCaption = QStringLiteral("Tischbelegung KO-System");
const QColor kEvenRow(255, 255, 240);
const QColor kOddRow(255, 255, 255);
const QColor kRule(200, 200, 200);
const QColor kOccupied(160, 0, 0);  // the number of a table with a match
const QColor kFree(150, 150, 150);
const QColor kReferee(0, 0, 140);

constexpr int kNumberWidth = 28;
// Height of one text line. Two lines need a row of 30 pixels, three with the referee 45; a lower
// row makes the texts run into its neighbours.
constexpr int kLine = 15;

// The common answer of both models. The four own roles give the texts as the row holds them, so
// paint does the trimming.
QVariant field(const calling::TableWindowRow& r, int role) {
    switch (role) {
    case TischRole: return r.tisch;
    case Na1Role: return r.na_1;
    case Na2Role: return r.na_2;
    case SchiriRole: return r.schiri;
    case Qt::ToolTipRole: {
        // the whole texts of a row whose lines the window cuts to its width
        QStringList lines;
        for (const QString& s : {r.na_1, r.na_2, r.schiri})
            if (!s.trimmed().isEmpty()) lines << s.trimmed();
        // A row with no names and no referee gives an invalid value and therefore no tip.
        return lines.isEmpty() ? QVariant() : QVariant(ui::plainTip(lines.join(QLatin1Char('\n'))));
    }
    case Qt::DisplayRole:
        // The whole row as one text, which the delegate does not draw. Table " 7" with sides "A"
        // and "B" and no referee gives " 7 A / B /".
        return dbf::rtrim(r.tisch + QLatin1Char(' ') + dbf::rtrim(r.na_1) + QStringLiteral(" / ") + dbf::rtrim(r.na_2) +
                          QStringLiteral(" / ") + dbf::rtrim(r.schiri));
    default: return {};
    }
}

// One row: the number at the left, the two sides beneath each other, the referee below them
// when referees are assigned.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(int rowHeight, bool iri, QObject* parent)
        : QStyledItemDelegate(parent), m_rowHeight(rowHeight), m_iri(iri) {}

    // The height comes from the window geometry and not from the font. The uniform item sizes and
    // the fixed list height of Tisch2erBelegung both rest on that.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), m_rowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const QString tisch = index.data(TischRole).toString();
        const QString na1 = dbf::rtrim(index.data(Na1Role).toString());
        const QString na2 = dbf::rtrim(index.data(Na2Role).toString());
        const QString schiri = dbf::rtrim(index.data(SchiriRole).toString());
        // One side is enough to count as occupied; a referee alone is not.
        const bool occupied = !na1.trimmed().isEmpty() || !na2.trimmed().isEmpty();
        // The view uses one painter for all rows, so font and pen set here must not reach the next
        // one.
        p->save();
        // The shade follows the table number, not the position in the list. A text that is no
        // number converts to 0 and counts as even.
        p->fillRect(r, tisch.trimmed().toInt() % 2 == 0 ? kEvenRow : kOddRow);
        p->setPen(kRule);
        p->drawLine(r.bottomLeft(), r.bottomRight());

        QFont number = option.font;
        number.setPixelSize(15);
        number.setBold(true);
        p->setFont(number);
        p->setPen(occupied ? kOccupied : kFree);
        p->drawText(QRect(r.left() + 2, r.top(), kNumberWidth - 4, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                    tisch.trimmed());

        QFont text = option.font;
        text.setPixelSize(11);
        p->setFont(text);
        const QFontMetrics fm(text);
        const int x = r.left() + kNumberWidth + 4;
        // In a row 200 wide starting at 0, the text begins at 32 and right() is 199, so 165 pixels
        // remain for it.
        const int w = r.right() - x - 2;
        // Centres the block of lines: a row of 36 without referee leaves 6 pixels, so the first
        // line starts 3 below the top.
        const int top = r.top() + (r.height() - (m_iri ? 3 : 2) * kLine) / 2;
        auto line = [&](int i, const QString& s) {
            // The metrics belong to the font set just above; measuring with another would cut the
            // text at the wrong place.
            p->drawText(QRect(x, top + i * kLine, w, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(s, Qt::ElideRight, w));
        };
        p->setPen(option.palette.color(QPalette::Text));
        line(0, na1);
        line(1, na2);
        if (m_iri) {
            p->setPen(kReferee);
            line(2, schiri);
        }
        p->restore();
    }

private:
    int m_rowHeight;
    bool m_iri;
};

void windowFrame(QWidget* w, const char* name, const calling::TableWindowGeometry& g) {
    // The window deletes itself on closing, so a plain pointer kept to it is dangling afterwards.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // opened beside the bracket page, it leaves the focus where it is (the scanner field)
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setObjectName(QString::fromUtf8(name));
    w->setWindowTitle(kCaption);
    w->setFont(arialFont(11));
    // Set before the resize, so a stored width above the maximum is cut down to it.
    w->setMaximumWidth(g.maxWidth);
    w->move(g.left, g.top);
    w->resize(g.width, g.height);
}

// Never the active window: the keyboard stays with the main window, so a slip scanned after a
// click into the table window still reaches the scanner field.
constexpr Qt::WindowFlags kFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace

// --- models ------------------------------------------------------------------------------------

LiveTablesModel::LiveTablesModel(store::Tables& tables, QObject* parent)
    : QAbstractListModel(parent), m_tables(tables), m_spiele(tables.tableOf(QStringLiteral("spiele"))) {
    // The table may be open already, which the constructor has looked up, or open later, which
    // this watch reports. The callback holds this, so the destructor must end the watch, and the
    // tables object has to outlive the model.
    m_watch = m_tables.watch(QStringLiteral("spiele"), [this](const store::TableNotice& n) { heard(n); });
}

LiveTablesModel::~LiveTablesModel() { m_tables.unwatch(m_watch); }

// The model holds the table only weakly and so does not keep it alive. Null stands for a table
// that is gone as well as for one that is closed; a caller keeps the returned pointer so that the
// table lasts until its call ends.
dbf::TablePtr LiveTablesModel::table() const {
    dbf::TablePtr t = m_spiele.lock();
    return t && t->isOpen() ? t : nullptr;
}

bool LiveTablesModel::bound() const { return bool(table()); }

void LiveTablesModel::heard(const store::TableNotice& n) {
    using Kind = store::TableNotice::Kind;
    // One changed record repaints one row: recno 5 is row 4. Other kinds of notice, or a record
    // number outside the rows, lead to the full reset below.
    if (n.kind == Kind::Record && n.recno >= 1 && n.recno <= rowCount()) {
        const QModelIndex i = index(n.recno - 1);
        emit dataChanged(i, i);
        return;
    }
    beginResetModel();
    // The pointer is exchanged within the reset, so the view counts the rows of the new table only
    // after it has dropped the old ones.
    if (n.kind == Kind::Opened) m_spiele = n.table;
    if (n.kind == Kind::Closed) m_spiele.reset();
    endResetModel();
}

int LiveTablesModel::rowCount(const QModelIndex& parent) const {
    const dbf::TablePtr t = table();
    return parent.isValid() || !t ? 0 : t->recordCount();
}

QVariant LiveTablesModel::data(const QModelIndex& index, int role) const {
    const dbf::TablePtr t = table();
    // The count is checked again at each query, since the table can shrink or close while the view
    // still holds old indexes.
    if (!t || !index.isValid() || index.row() >= t->recordCount()) return {};
    // The row is built anew for each role, so painting one line builds it four times;
    // tableWindowRow should stay cheap.
    return field(calling::tableWindowRow(t->row(index.row() + 1)), role);
}

void SnapshotModel::setRows(std::vector<calling::TableWindowRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SnapshotModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SnapshotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    return field(m_rows[size_t(index.row())], role);
}

// --- the list ------------------------------------------------------------------------------------

TableWindowList::TableWindowList(int rowHeight, bool iri, QWidget* parent) : QListView(parent), m_rowHeight(rowHeight) {
    setItemDelegate(new RowDelegate(rowHeight, iri, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list never takes the focus, so a click into it does not draw key input to it.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QString tisch = tischAt(pos);
        if (!tisch.isEmpty()) emit tableMenuRequested(tisch);
    });
}

// Empty means that no row lies there. Otherwise it is the table text untrimmed, and the receiver
// has to allow for blanks.
QString TableWindowList::tischAt(const QPoint& pos) const {
    const QModelIndex i = indexAt(pos);
    return i.isValid() ? i.data(TischRole).toString() : QString();
}

// --- the windows ---------------------------------------------------------------------------------

TischBelegung::TischBelegung(store::Tables& tables, const calling::TableWindowGeometry& g, bool iri, QWidget* parent)
    : QWidget(parent, kFlags) {
    windowFrame(this, "Tischbelegung", g);
    m_model = new LiveTablesModel(tables, this);
    m_grid = new TableWindowList(g.rowHeight, iri, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(m_model);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grid);
    // Signal to signal: the window adds nothing, and its owner need not know the list.
    connect(m_grid, &TableWindowList::tableMenuRequested, this, &TischBelegung::tableMenuRequested);
}

void TischBelegung::closeEvent(QCloseEvent* e) {
    // the searches by name pass a closing window by, also before it is deleted
    setObjectName(QString());
    QWidget::closeEvent(e);
}

Tisch2erBelegung::Tisch2erBelegung(Snapshots snapshots, const calling::TableWindowGeometry& g, bool iri,
                                   QWidget* parent)
    : QWidget(parent, kFlags), m_snapshots(std::move(snapshots)), m_k(g.rows) {
    windowFrame(this, "_2er_Tischbelegung", g);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area.
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_x = new SnapshotModel(this);
    m_y = new SnapshotModel(this);
    m_grid1 = new TableWindowList(g.rowHeight, iri, inner);
    m_grid2 = new TableWindowList(g.rowHeight, iri, inner);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid2->setObjectName(QStringLiteral("Grid2"));
    // The first snapshot goes to the left list, the second to the right; the order of the pairs
    // decides the order in the layout.
    for (auto [grid, model] : {std::pair{m_grid1, m_x}, std::pair{m_grid2, m_y}}) {
        grid->setModel(model);
        // the window scrolls, not the lists
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Each list is as tall as all its rows, 20 rows of 36 pixels giving 720. Rows beyond m_k
        // would not fit, so the snapshot function should return at most that many a side.
        grid->setFixedHeight(m_k * g.rowHeight);
        row->addWidget(grid, 0, Qt::AlignTop);
        connect(grid, &TableWindowList::tableMenuRequested, this, &Tisch2erBelegung::tableMenuRequested);
    }
    inner->setMinimumHeight(m_k * g.rowHeight);
    // Comes after the layout has been put on inner, as QScrollArea requires for the widget to show
    // at its proper size.
    m_scroll->setWidget(inner);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_scroll);
    // Needs both models in place, and calls the snapshot function already during construction, so
    // that function must be ready by then.
    xy_spiele_refresh();
}

void Tisch2erBelegung::xy_spiele_refresh() {
    // Both lists are emptied before the function runs, so rows of the last snapshot do not linger
    // beside new ones.
    m_x->setRows({});
    m_y->setRows({});
    // m_k tells the function how many rows one list holds. The pair is a local value, so its
    // vectors can be moved into the models without a copy.
    auto [x, y] = m_snapshots(m_k);
    m_x->setRows(std::move(x));
    m_y->setRows(std::move(y));
    update();
}

void Tisch2erBelegung::closeEvent(QCloseEvent* e) {
    // Deletion on close waits for the event loop, and until then a search by the old name would
    // still find this window.
    setObjectName(QString());
    QWidget::closeEvent(e);
}

}  // namespace ui

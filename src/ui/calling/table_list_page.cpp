/*
 * Shows the records of a bound table in a read-only grid, with labels and command buttons beneath
 * it. The model caches nothing, so bind, unbind and refresh only wrap a model reset, after which
 * the view asks for everything again. The current cell drives the page: a change of it either
 * jumps on to column 0 or goes out as cellFocused. A reset drops the current cell without that
 * signal, so whoever wants a focused row afterwards calls focusRow. What the buttons do and what
 * the labels say is left to the owner of the page.
 */
#include "ui/calling/table_list_page.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include "calling/table_list.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

namespace {

const QColor kEvenRow(255, 255, 240);
const QColor kOddRow(255, 255, 255);
// The table number in column 0 gets the stronger tone, the other cells the paler one; both replace
// the row colour.
const QColor kFocusTable(255, 150, 255);
const QColor kFocusCell(255, 220, 255);

// Pixels per column, in the order of calling::kTableListFields. They add up to 762 of the grid's
// 781, which leaves 19 for frame and scroll bar. The last column stretches, so its 56 is no fixed
// width.
constexpr int kColumnWidths[] = {40, 50, 158, 158, 104, 196, 56};

// The cell with the focus carries its own background; nothing else is drawn as selected.
class FocusDelegate : public QStyledItemDelegate {
public:
    // The view is also the parent, so the delegate goes with the view whose current index it
    // reads.
    explicit FocusDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call has to come first: it puts the model's BackgroundRole into the brush, and
        // would otherwise overwrite the focus colour set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // Without these two states the style draws neither selection colour nor focus frame over
        // the brush.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (index == m_view->currentIndex()) option->backgroundBrush = index.column() == 0 ? kFocusTable : kFocusCell;
    }

private:
    QTableView* m_view;
};

// The object name is the key by which label() and setLabels find the label again, so it must match
// there to the letter, including the case: Label_paar1 but Label_Paar2.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(g);
    return l;
}

}  // namespace

// --- the model ---------------------------------------------------------------------------------

void TableListModel::bind(dbf::TablePtr spiele) {
    // The pointer changes only between begin and end, so no view combines indexes of the old table
    // with the row count of the new one.
    beginResetModel();
    m_spiele = std::move(spiele);
    endResetModel();
}

// Gives up the model's hold on the table. rowCount is 0 from then on, while columns and headers
// stay.
void TableListModel::unbind() {
    beginResetModel();
    m_spiele.reset();
    endResetModel();
}

void TableListModel::refresh() {
    beginResetModel();
    endResetModel();
}

// A table that was closed while still bound counts as empty too. data() relies on this: its row
// check against rowCount also keeps it from touching a null or closed table.
int TableListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_spiele || !m_spiele->isOpen() ? 0 : m_spiele->recordCount();
}

int TableListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(calling::kTableListFields.size());
}

QVariant TableListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // Model rows count from 0, records from 1: row 0 is record 1.
    const int rec = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const QString s = m_spiele->row(rec).str(calling::kTableListFields[size_t(index.column())]);
        // The right-aligned table number keeps its trailing blanks; the other columns lose theirs.
        return index.column() == 0 ? s : dbf::rtrim(s);
    }
    // The shade follows the record number: record 1 is white, record 2 ivory.
    case Qt::BackgroundRole: return rec % 2 == 0 ? kEvenRow : kOddRow;
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        const int column = index.column() + 1;
        // Columns 3, 4 and 6 counted from 1, which are model columns 2, 3 and 5. The callback gets
        // the number counted from 1 as well.
        if (!m_tip || (column != 3 && column != 4 && column != 6)) return {};
        const QString tip = m_tip(m_spiele->row(rec), column);
        // A blank tip becomes an invalid value, so no empty box pops up.
        return tip.trimmed().isEmpty() ? QVariant() : QVariant(tip);
    }
    default: return {};
    }
}

QVariant TableListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    const QStringList headers = calling::tableListHeaders();
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

// A cell must be enabled to become current, and focusRow depends on that. The editable flag is
// left out.
Qt::ItemFlags TableListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- the page ----------------------------------------------------------------------------------

TableListPage::TableListPage(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("TableListPage"));
    fillPlace(page, this);
    setFont(arialFont(12));

    m_model = new TableListModel(this);
    m_grid = new TableListGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new FocusDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Even without selection the current index still moves, and the page works with that index
    // alone.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the grid instead of walking through its cells, and so ends in the FocusOut branch
    // of eventFilter.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();  // no record or delete mark
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setGeometry(6, 6, 781, 334);
    for (int c = 0; c < int(std::size(kColumnWidths)); ++c) m_grid->setColumnWidth(c, kColumnWidths[c]);
    m_grid->installEventFilter(this);
    // A scroll area reports this position in viewport coordinates, just what indexAt expects.
    // Clicks beside the first column or below the last row are ignored.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = m_grid->indexAt(pos);
        if (i.isValid() && i.column() == 0) emit tableMenuRequested(i.row());
    });
    // setModel gives the view a new selection model, so this connection has to be made after it
    // and again after any later setModel.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!current.isValid()) return;
                // a cell of columns 2 to 7 that loses the focus hands it to the table number
                if (previous.isValid() && previous.column() > 0 && current.column() > 0 && current != previous) {
                    // This call re-enters the handler. Going from row 2, column 3 to row 5, column
                    // 4 (from 0), the inner run sees row 5, column 0 and emits cellFocused(5, 1);
                    // the outer run then returns, so the cell passed over is not reported.
                    m_grid->setCurrentIndex(m_model->index(current.row(), 0));
                    return;
                }
                // The delegate colours by the current index, so the cell that lost it has to be
                // painted again as well as the new one.
                m_grid->viewport()->update();
                emit cellFocused(current.row(), current.column() + 1);
            });

    makeLabel(this, "Label2", QStringLiteral("^  Menü mit   \"rechter Mouse-Taste\""), {8, 344, 260, 18});
    QLabel* info = m_info =
        makeLabel(this, "Label_Info1", QStringLiteral("Neue Einträge erfolgen nur bei normalem Turnier mit Aufruf !!"),
                  {290, 344, 497, 18});
    QPalette ip = info->palette();
    ip.setColor(QPalette::WindowText, QColor(200, 0, 0));
    info->setPalette(ip);
    QFont bold = font();
    bold.setBold(true);
    info->setFont(bold);

    // the focused row
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Cont_Tisch"));
    box->setFrameShape(QFrame::StyledPanel);
    box->setGeometry(6, 370, 430, 120);
    QLabel* tisch = m_tisch = makeLabel(box, "Label_Tisch", QString(), {10, 8, 120, 24});
    QFont big = font();
    big.setPixelSize(18);
    big.setBold(true);
    tisch->setFont(big);
    makeLabel(box, "Label_disz", QString(), {140, 10, 280, 20})->setFont(bold);
    QFont fixed(QStringLiteral("Courier New"));
    // If the font is missing, the hint asks for another of fixed width, which keeps the characters
    // of the two pair lines beneath each other.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(13);
    makeLabel(box, "Label_paar1", QString(), {10, 46, 410, 22})->setFont(fixed);
    makeLabel(box, "Label_Paar2", QString(), {10, 78, 410, 22})->setFont(fixed);

    m_cmdgroup2 = new QWidget(this);
    m_cmdgroup2->setObjectName(QStringLiteral("Cmdgroup2"));
    m_cmdgroup2->setGeometry(448, 370, 180, 128);
    Commands& c = m_commands;
    c.Command1 = addButton(m_cmdgroup2, "Command1", QStringLiteral("Gewinner eintragen."), {0, 0, 180, 29});
    c.Command2 = addButton(m_cmdgroup2, "Command2", QStringLiteral("Spiel geht zurück."), {0, 33, 180, 29});
    c.Command3 = addButton(m_cmdgroup2, "Command3", QStringLiteral("Tisch wechsel"), {0, 66, 180, 29});
    c.Command4 = addButton(m_cmdgroup2, "Command4", QStringLiteral("Schieri - wechsel"), {0, 99, 180, 29},
                           QStringLiteral("Nur wenn Verlierer zählen müssen aktiv."));
    // Command1 to Command4 stay dead until the owner enables the group. The back button and
    // "Tische extern" lie outside it and are usable at once.
    m_cmdgroup2->setEnabled(false);

    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("Cmdgroup_Z"));
    back->setGeometry(652, 370, 135, 40);
    QPushButton* zurueck = c.Cmd_Zurueck =
        addButton(back, "Cmd_Zurück", QStringLiteral("Zurück"), {0, 0, 135, 40}, QStringLiteral("Zurück zum KO-Feld."));
    c.Cmd_Tische_extern = addButton(this, "Cmd_Tische_extern", QStringLiteral("Tische extern"), {652, 414, 135, 30});
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    // Escape goes through click(), so it does whatever the button is connected to, and nothing
    // while the button is disabled.
    connect(esc, &QShortcut::activated, zurueck, &QPushButton::click);
}

QPushButton* TableListPage::addButton(QWidget* parent, const char* name, const QString& text, const QRect& g,
                                      const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(g);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

// The search goes through nested children too, which is how labels inside Cont_Tisch are found; an
// unknown name gives null.
QLabel* TableListPage::label(const QString& objectName) const { return findChild<QLabel*>(objectName); }
// Takes the object name, so the back button is "Cmd_Zurück" here and Cmd_Zurueck only as a field
// of Commands.
QPushButton* TableListPage::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

void TableListPage::setLabels(const calling::TischLabels& l) {
    label(QStringLiteral("Label_Tisch"))->setText(l.tisch);
    label(QStringLiteral("Label_disz"))->setText(l.disz);
    label(QStringLiteral("Label_paar1"))->setText(l.paar1);
    label(QStringLiteral("Label_Paar2"))->setText(l.paar2);
}

void TableListPage::clearLabels() { setLabels({}); }

void TableListPage::focusRow(int row) {
    // With no table bound the row count is 0, so each row is refused here.
    if (row < 0 || row >= m_model->rowCount()) return;
    m_grid->setFocus(Qt::OtherFocusReason);
    const QModelIndex i = m_model->index(row, 0);
    if (m_grid->currentIndex() == i)
        emit cellFocused(row, 1);  // the same cell again: its row may have changed
    else
        m_grid->setCurrentIndex(i);
    m_grid->scrollTo(i);
}

bool TableListPage::eventFilter(QObject* watched, QEvent* e) {
    // the focus leaving the grid from columns 2 to 7 goes back to the table number
    if (watched == m_grid && e->type() == QEvent::FocusOut) {
        const QModelIndex i = m_grid->currentIndex();
        // The move runs through the currentChanged handler, so the owner hears cellFocused for the
        // same row again, now with column 1.
        if (i.isValid() && i.column() > 0) m_grid->setCurrentIndex(m_model->index(i.row(), 0));
    }
    // The event is only observed; the grid still handles its own loss of focus.
    return QWidget::eventFilter(watched, e);
}

}  // namespace ui

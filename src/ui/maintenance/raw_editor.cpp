/*
 * Edits the records of one open table directly in a grid. RawTableModel keeps a list of record
 * numbers taken from the cursor in its order and filter, and each row reads and writes its record
 * through that list. The list is a snapshot: after a new filter, a pack, an append or an insert,
 * RawEditor must call reload() and then goRecord() to restore the selection. In the other
 * direction, syncCursor() moves the cursor to the row the operator selects.
 */
#include "ui/maintenance/raw_editor.h"

#include "dbf/table.h"
#include "graphic/pictures.h"
#include "store/tables.h"
#include "store/typed_letters.h"
#include "ui/controls/plain_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

// Holds the last discipline code chosen and outlives the window. The empty choice does not reset
// it, and the filter in force works on its own copy.
QString cFilter;

namespace {

bool isNumeric(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y'; }
bool isBlob(char t) { return t == 'W' || t == 'M' || t == 'G'; }
// Must agree with the cases in setData(): a type listed here but missing there opens an editor
// whose input is refused. F, I, B, Y, M and G are shown but not editable.
bool isWritable(char t) { return t == 'C' || t == 'N' || t == 'L' || t == 'D' || t == 'T' || t == 'W'; }

}  // namespace

RawTableModel::RawTableModel(dbf::Cursor& cursor, QObject* parent) : QAbstractTableModel(parent), m_cursor(cursor) {
    reload();
}

// Rebuilds the row list. If the cursor delivers records 2, 5 and 9, row 1 stands for record 5. The
// model reset makes views drop their current cell, hence the goRecord() calls that follow in the
// editor.
void RawTableModel::reload() {
    beginResetModel();
    m_recnos.clear();
    // walk the cursor's own order and filter; its position is put back afterwards
    const int keep = m_cursor.recno();
    for (bool ok = m_cursor.first(); ok && !m_cursor.eof(); ok = m_cursor.next()) m_recnos.push_back(m_cursor.recno());
    // The old position can lie outside the table, for instance after a pack has shortened it; the
    // first record is used then.
    if (keep >= 1 && keep <= m_cursor.table().recordCount())
        m_cursor.go(keep);
    else
        m_cursor.first();
    endResetModel();
}

// A plain search, because the list follows the cursor's order and need not rise by record number.
// Returns -1 for a record that the list does not contain.
int RawTableModel::rowOf(int recno) const {
    for (size_t i = 0; i < m_recnos.size(); ++i)
        if (m_recnos[i] == recno) return int(i);
    return -1;
}

int RawTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_recnos.size()); }

int RawTableModel::columnCount(const QModelIndex& parent) const {
    // Column 0 is the deletion mark, so field f sits in column f + 1 and every access below
    // subtracts one.
    return parent.isValid() ? 0 : m_cursor.table().fieldCount() + 1;
}

QVariant RawTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The row header shows the record number, not the row's position, so gaps under a filter are
    // visible.
    if (o == Qt::Vertical) return section < rowCount() ? QVariant(recnoAt(section)) : QVariant();
    if (section == 0) return QStringLiteral("Del");
    return m_cursor.table().field(section - 1).name;
}

// The deletion mark and L fields are ticked in place and therefore get no editor. Other fields are
// editable only if the table is writable and isWritable() accepts the type.
Qt::ItemFlags RawTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid()) return f;
    if (index.column() == 0) return f | Qt::ItemIsUserCheckable;
    const dbf::Table& t = m_cursor.table();
    if (t.isReadOnly()) return f;
    const char type = t.field(index.column() - 1).type;
    if (type == 'L') return f | Qt::ItemIsUserCheckable;
    if (isWritable(type)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RawTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const dbf::Table& t = m_cursor.table();
    const int rec = recnoAt(index.row());
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole) return t.isDeleted(rec) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const int f = index.column() - 1;
    const dbf::FieldDef& fd = t.field(f);
    if (fd.type == 'L') {
        if (role == Qt::CheckStateRole) return t.logic(rec, f) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // An empty number, date or blob appears as an empty cell instead of a zero or an invalid
    // value. An N field gives the editor an empty text.
    if (t.isEmpty(rec, f) && fd.type != 'C')
        return role == Qt::EditRole && fd.type == 'N' ? QVariant(QString()) : QVariant();
    switch (fd.type) {
    case 'D':
        // The editor receives a real date, for which Qt offers a date editor, while the cell shows
        // text such as 05.03.2024. T fields work the same way.
        return role == Qt::EditRole ? QVariant(t.date(rec, f))
                                    : QVariant(t.date(rec, f).toString(QStringLiteral("dd.MM.yyyy")));
    case 'T':
        return role == Qt::EditRole ? QVariant(t.dateTime(rec, f))
                                    : QVariant(t.dateTime(rec, f).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    default: break;
    }
    // Numbers are handed out as text, so the cell opens a line editor and a German decimal comma
    // can be typed; setData() does the parsing.
    if (isNumeric(fd.type)) return t.str(rec, f).trimmed();
    if (isBlob(fd.type)) return QString::fromUtf8(t.blob(rec, f));
    // texts as stored, without the padding
    QString s = t.str(rec, f);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// Writes one cell straight to the table. False means that the edit was refused, including when the
// engine throws dbf::Error; views are told only after a successful write.
bool RawTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount()) return false;
    dbf::Table& t = m_cursor.table();
    const int rec = recnoAt(index.row());
    try {
        if (index.column() == 0) {
            if (role != Qt::CheckStateRole) return false;
            // Only sets or removes the mark. The row stays in the grid because m_recnos is not
            // rebuilt here; removing records is the task of pack().
            t.setDeleted(rec, value.toInt() == Qt::Checked);
        } else {
            const int f = index.column() - 1;
            const char type = t.field(f).type;
            if (type == 'L') {
                if (role != Qt::CheckStateRole) return false;
                t.setLogic(rec, f, value.toInt() == Qt::Checked);
            } else {
                if (role != Qt::EditRole) return false;
                switch (type) {
                case 'C': {
                    store::TypedLetters letters;
                    // What is stored is the text that fit() returns, which can differ from the
                    // typed one. The list of replacements is copied into the queued call because
                    // letters no longer exists when it runs.
                    t.setStr(rec, f, letters.fit(value.toString()));
                    // told after the edit has ended, not from inside the cell's commit
                    if (letters.anyChanged())
                        QMetaObject::invokeMethod(
                            this, [this, told = letters.told()] { emit lettersReplaced(told); }, Qt::QueuedConnection);
                    break;
                }
                case 'N': {
                    const QString s = value.toString().trimmed();
                    // Clearing the cell makes the field blank, which is different from storing 0.
                    if (s.isEmpty()) {
                        t.blank(rec, f);
                        break;
                    }
                    bool ok = false;
                    // German notation is tried first: "1,5" is 1.5, and "1.234" is 1234 because
                    // the point separates thousands. "1.5" is no valid German grouping, so the
                    // second attempt reads it as 1.5.
                    double v = QLocale(QLocale::German).toDouble(s, &ok);
                    if (!ok) v = s.toDouble(&ok);
                    if (!ok) return false;
                    // the engine empties a field for a number too wide: the old value comes back
                    const bool wasEmpty = t.isEmpty(rec, f);
                    const double old = t.number(rec, f);
                    if (!t.setNum(rec, f, v)) {
                        // A field that was blank must be blanked again; writing the old number
                        // back would turn it into a filled one.
                        if (wasEmpty)
                            t.blank(rec, f);
                        else
                            t.setNum(rec, f, old);
                        return false;
                    }
                    break;
                }
                case 'D': t.setDate(rec, f, value.toDate()); break;
                case 'T': t.setDateTime(rec, f, value.toDateTime()); break;
                case 'W': t.setBlob(rec, f, value.toString().toUtf8()); break;
                // These types get no editor from flags(), but a direct call is refused here as
                // well.
                default: return false;
                }
            }
        }
    } catch (const dbf::Error&) {
        return false;
    }
    // The whole row is announced. The explicit this-> is needed because the parameter hides the
    // method index().
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// --- the window ------------------------------------------------------------------------------

namespace {

class Background : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(rect(), graphic::picture(QStringLiteral("bg_h07"), size()));
    }
};

}  // namespace

// The alias must already be open in tables, since its cursor is fetched in the initializer list.
// Grid and model work on this cursor, so a filter set on it shows at the next reload().
RawEditor::RawEditor(store::Tables& tables, const QString& alias, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_tables(tables),
      m_cursor(tables.cursor(alias)) {
    setObjectName(QStringLiteral("korr_hand"));
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    resize(900, 560);

    // 1. the given alias, unfiltered, on its first record
    m_cursor.clearFilter();
    // Done before the model is created, because its constructor reads the rows at once.
    m_cursor.first();

    auto* bg = new Background(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(bg);
    auto* lay = new QVBoxLayout(bg);
    auto* top = new QHBoxLayout;
    m_label = plainLabel(alias, bg);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont lf = m_label->font();
    lf.setPointSize(13);
    lf.setBold(true);
    m_label->setFont(lf);
    top->addWidget(m_label);
    top->addSpacing(20);

    m_container = new QWidget(bg);
    m_container->setObjectName(QStringLiteral("Container1"));
    auto* cl = new QHBoxLayout(m_container);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(plainLabel(QStringLiteral("Disziplin:"), m_container));
    m_combo = new QComboBox(m_container);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setMinimumWidth(260);
    // only its entries: typed text naming none of them cannot change the filter
    m_combo->setEditable(false);
    cl->addWidget(m_combo);
    top->addWidget(m_container);
    top->addStretch();
    lay->addLayout(top);

    m_grid = new QTableView(bg);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_model = new RawTableModel(m_cursor, this);
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->resizeColumnsToContents();
    lay->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> specs[] = {
        {"cmd_Pack", "Pack"}, {"Cmd_Append", "Append Blank"}, {"Cmd_insert", "Insert Blank"}, {"Command1", "Beenden"}};
    for (auto [name, text] : specs) {
        auto* b = new QPushButton(QString::fromLatin1(text), bg);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(110);
        // The stretch before the last button pushes it to the right edge, away from the editing
        // buttons.
        if (QLatin1String(name) == QLatin1String("Command1")) buttons->addStretch();
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);

    connect(button(QStringLiteral("cmd_Pack")), &QPushButton::clicked, this, &RawEditor::pack);
    connect(button(QStringLiteral("Cmd_Append")), &QPushButton::clicked, this, &RawEditor::appendBlank);
    connect(button(QStringLiteral("Cmd_insert")), &QPushButton::clicked, this, &RawEditor::insertBlank);
    connect(button(QStringLiteral("Command1")), &QPushButton::clicked, this, &QDialog::accept);
    // The connection belongs to the grid's present selection model. A new setModel() brings a new
    // one, which is why pack() connects again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncCursor(); });

    // 2. the discipline choice for zeit only
    if (alias.compare(QLatin1String("dDisz"), Qt::CaseInsensitive) == 0) {
        // The choice exists only for the alias dDisz, compared without regard to case; for other
        // aliases the container is hidden.
        fillCombo();
        connect(m_combo, qOverload<int>(&QComboBox::activated), this, &RawEditor::chooseDiscipline);
    } else {
        m_container->hide();
    }
    goRecord(m_cursor.recno());
}

QPushButton* RawEditor::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Offers the disciplines that have a name and a nonzero feld. The filter set here stays on the
// ko_disz cursor, and DeletePage::open() clears it before using that cursor.
void RawEditor::fillCombo() {
    dbf::Cursor& disz = m_tables.isOpen(QStringLiteral("ko_disz")) ? m_tables.cursor(QStringLiteral("ko_disz"))
                                                                   : m_tables.open(QStringLiteral("ko_disz"));
    const int bem = disz.table().requireField(u"bemerkung");
    const int feld = disz.table().requireField(u"feld");
    // The field numbers are captured by value because the filter is called after this function has
    // returned.
    disz.setFilter([bem, feld](const dbf::Row& r) {
        return !r.table().str(r.recno(), bem).trimmed().isEmpty() && r.table().integer(r.recno(), feld) != 0;
    });
    m_combo->addItem(QString(), QString());  // the empty choice shows all records
    for (bool ok = disz.first(); ok && !disz.eof(); ok = disz.next()) {
        const QString code = disz.str("disz");
        // Puts a line before D_A, the first of the double disciplines.
        if (code.trimmed() == QLatin1String("D_A")) m_combo->insertSeparator(m_combo->count());
        // The item's data keeps the code untrimmed, as chooseDiscipline() compares it with the
        // field's full text, padding included. Only the visible text is trimmed.
        m_combo->addItem(disz.str("bemerkung") + QStringLiteral("   ") + code.trimmed(), code);
    }
    disz.first();
}

void RawEditor::syncCursor() {
    const QModelIndex cur = m_grid->currentIndex();
    // Without a current cell, as just after a reset, the cursor keeps its position.
    if (cur.isValid()) m_cursor.go(m_model->recnoAt(cur.row()));
}

// A number outside the table leaves the cursor alone and selects the row it already stands on.
// Column 1 is the first field, so the focus does not land on the deletion mark. If the record is
// not among the rows, the selection is left as it is.
void RawEditor::goRecord(int recno) {
    if (recno >= 1 && recno <= m_cursor.table().recordCount()) m_cursor.go(recno);
    const int row = m_model->rowOf(m_cursor.recno());
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 1));
        m_grid->scrollTo(m_model->index(row, 1));
    }
}

// Limits the rows to one discipline, or shows all for the empty first entry.
void RawEditor::chooseDiscipline(int index) {
    const QString code = m_combo->itemData(index).toString();
    if (code.isEmpty()) {
        m_cursor.clearFilter();
    } else {
        m_cursor.clearFilter();
        m_cursor.first();
        cFilter = code;
        const int f = m_cursor.table().requireField(u"disz");
        // The filter gets its own copy, so a later change of cFilter cannot alter a filter already
        // set.
        const QString want = cFilter;
        m_cursor.setFilter([f, want](const dbf::Row& r) { return r.table().str(r.recno(), f) == want; });
    }
    // Must come before reload(), which returns to the position it finds. Left on a record the new
    // filter hides, the cursor would have no row for goRecord() to select.
    m_cursor.first();
    m_model->reload();
    goRecord(m_cursor.recno());
}

// Removes records for good and renumbers the rest, so the grid is detached first: the row list
// holds the old numbers until reload().
void RawEditor::pack() {
    m_grid->setModel(nullptr);
    try {
        m_cursor.table().pack();
    } catch (const dbf::Error&) {
        // the table stays as it was; the grid shows it again
    }
    m_cursor.first();
    m_grid->setModel(m_model);
    // Detaching the model discarded the selection model's role, so without this line the cursor
    // would no longer follow the selected row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncCursor(); });
    m_model->reload();
    goRecord(m_cursor.recno());
}

// Adds an empty record at the end and selects it. If a discipline filter hides the blank record,
// the cursor still goes to it but no row is selected.
void RawEditor::appendBlank() {
    int rec = 0;
    try {
        rec = m_cursor.table().appendBlank();
    } catch (const dbf::Error&) {
        return;
    }
    m_model->reload();
    goRecord(rec);
}

void RawEditor::insertBlank() {
    // Makes sure the insertion refers to the row selected in the grid.
    syncCursor();
    // 0 stands for no current record, as in an empty table; goRecord() then aims at record 1.
    const int cur = m_cursor.eof() || m_cursor.bof() ? 0 : m_cursor.recno();
    try {
        // directly after the current record, also in tables with tags
        m_cursor.table().insertBlank(cur);
    } catch (const dbf::Error&) {
        return;
    }
    // Later records have moved up by one, so the old row list no longer fits. Inserting after
    // record 4 makes the blank record 5 and the former 5 becomes 6.
    m_model->reload();
    goRecord(cur + 1);
}

}  // namespace ui

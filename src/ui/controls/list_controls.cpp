/*
 * Builds and refreshes the controls around a sortable participant list: its grid, the sort
 * options, the search box and the birth-year filter. A grid is set up once from its column table;
 * the headings are then recoloured from the same table, so both calls need the same columns in the
 * same order. The year panel is built hidden and later brought in line with the values passed to
 * it. The builders hand out raw pointers, while the Qt parents own the widgets.
 */
#include "ui/controls/list_controls.h"

#include "seeding/page_model.h"
#include "ui/controls/colours.h"
#include "ui/controls/plain_text.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace ui {

// The selection overrides the item's own background and text colour. A cell with neither selection
// nor background is not filled, so what the view painted beneath it stays visible.
void PlainCells::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant back = index.data(Qt::BackgroundRole);
    if (selected)
        p->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (back.canConvert<QBrush>())
        p->fillRect(option.rect, back.value<QBrush>());
    const QVariant fore = index.data(Qt::ForegroundRole);
    if (!selected && fore.canConvert<QBrush>())
        p->setPen(fore.value<QBrush>().color());
    else
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QVariant align = index.data(Qt::TextAlignmentRole);
    const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    // The text keeps 3 pixels free at either side; drawText clips it to that rectangle, and
    // TextSingleLine turns line breaks into spaces.
    p->drawText(option.rect.adjusted(3, 0, -3, 0), flags | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
}

// The column count has to come first, because labels are only given to columns that exist. Setting
// the labels also creates the header items that showSortHeadings colours later.
void setUpListGrid(QTableWidget* grid, std::span<const seeding::PickColumn> columns, int rowHeight) {
    grid->setColumnCount(int(columns.size()));
    QStringList headings;
    for (const seeding::PickColumn& c : columns) headings << QString::fromUtf16(c.heading);
    grid->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < int(columns.size()); ++i) grid->setColumnWidth(i, columns[size_t(i)].width);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // This has to follow the call above, which sets the mode of the whole header and would undo a
    // single column's stretch.
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].stretch) grid->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setContextMenuPolicy(Qt::PreventContextMenu);
    // The grid does not take ownership of a delegate; having the grid as its parent is what gets
    // it deleted.
    grid->setItemDelegate(new PlainCells(grid));
}

// The cell belongs to the caller until it is put into a grid.
QTableWidgetItem* newListCell(const seeding::PickColumn& column) {
    auto* it = new QTableWidgetItem;
    // the left-aligned cells keep the item's own alignment, which the plain painter reads as left
    if (column.align != seeding::kPickLeft) it->setTextAlignment(column.align);
    return it;
}

void showSortHeadings(QTableWidget* grid, std::span<const seeding::PickColumn> columns, int highlighted) {
    for (int c = 0; c < int(columns.size()); ++c) {
        QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        if (!h) continue;
        // An empty value removes a colour set earlier, so the heading falls back to the system's
        // look.
        if (!columns[size_t(c)].sort)
            h->setData(Qt::BackgroundRole, QVariant());
        else
            h->setBackground(colourOf(c == highlighted ? seeding::kSortHeader : seeding::kOtherHeader));
    }
}

// A height of 320 with rows of 22 gives 300 / 22 = 13; a grid lower than one row still gives 1, so
// paging keeps moving. The row height must not be 0.
int wholeRows(int gridHeight, int rowHeight) { return std::max(1, (gridHeight - 20) / rowHeight); }

void showCurrentRow(QTableWidget* grid, int row) {
    if (row >= 0) {
        // With no current cell the column is -1, which is raised to 0 so that the row can become
        // current.
        grid->setCurrentCell(row, std::max(0, grid->currentColumn()));
        grid->selectRow(row);
    } else {
        grid->setCurrentIndex(QModelIndex());
        grid->clearSelection();
    }
}

// The unset value 1899 is the range's minimum, and a spin box shows its special text exactly
// there, so the operator sees 0. With keyboard tracking off, the value change is signalled once
// the entry is finished, not after each digit.
YearBox::YearBox(QWidget* parent) : QSpinBox(parent) {
    setRange(kUnset, 2100);
    setSpecialValueText(QStringLiteral("0"));
    setKeyboardTracking(false);
    setValue(kUnset);
}

// An unset box counts from 0, so the first step in either direction lands on 1900. The clamp also
// keeps the arrows from returning to unset, and a typed 2095 steps to 2080.
void YearBox::stepBy(int steps) {
    const int from = value() == kUnset ? 0 : value();
    setValue(std::clamp(from + steps, 1900, 2080));
}

void typedInCapitals(QLineEdit* box) {
    // textEdited is emitted for the operator's edits only, so the setText below does not call this
    // handler again. Since setText moves the cursor to the end, its place is saved first;
    // otherwise typing in the middle of a text would jump.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const int at = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(at);
    });
}

QButtonGroup* buildSortGroup(QWidget* frame) {
    auto* group = new QButtonGroup(frame);
    struct Option {
        const char* name;
        const char* caption;
        const char* tip;
        int width;
    };
    static const Option options[] = {
        {"Option1_lfdnr", "LfdNr", "sortieren nach LfdNr", 56},
        {"Option2_Name", "Name", "sortieren nach Name", 56},
        {"Option3_Verein", "Verein", "sortieren nach Verein", 60},
        {"Option4_Verband", "Bez./Bem", "sortieren nach Bezirk / Bemerkung", 72},
        {"Option5_unsort", "unsortiert", nullptr, 74},
        {"Option6_TTR", "TTR", "sortieren nach Click-tt  TTR Zahl", 48},
        {"Option7_Geb_Jahr", "geb.Jahr", "sortieren nach Geburts-Jahr", 72},
    };
    QFont small = frame->font();
    small.setPixelSize(11);
    int x = 2;
    // Each button starts where the one before ends: x runs 2, 58, 114, 174 and so on, ending at
    // 440. The id is the table index plus one, so the order of the table fixes the ids.
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(options[i].caption), frame);
        r->setObjectName(QString::fromLatin1(options[i].name));
        if (options[i].tip) r->setToolTip(QString::fromUtf8(options[i].tip));
        r->setFont(small);
        r->setGeometry(x, 3, options[i].width, 20);
        x += options[i].width;
        group->addButton(r, i + 1);
    }
    group->button(1)->setChecked(true);
    return group;
}

YearPanel buildYearPanel(QWidget* parent, const QRect& g) {
    YearPanel p;
    p.frame = new QFrame(parent);
    p.frame->setObjectName(QStringLiteral("Cont_J_Filter"));
    p.frame->setFrameShape(QFrame::Box);
    p.frame->setGeometry(g);
    auto* years = new QWidget(p.frame);
    years->setObjectName(QStringLiteral("Optionsgroup1"));
    years->setGeometry(4, 2, 180, 30);
    // The group makes the two options exclusive and gives them the ids that showYearPanel looks
    // up.
    p.options = new QButtonGroup(p.frame);
    auto* jugend = new QRadioButton(QStringLiteral("Jugend"), years);
    jugend->setObjectName(QStringLiteral("Option_Jugend"));
    jugend->setToolTip(QStringLiteral("Geburts-Jahr und jünger"));
    jugend->setGeometry(4, 5, 76, 20);
    auto* senioren = new QRadioButton(QStringLiteral("Senioren"), years);
    senioren->setObjectName(QStringLiteral("Option_Senioren"));
    senioren->setToolTip(QStringLiteral("Geburts-Jahr und älter"));
    senioren->setGeometry(84, 5, 90, 20);
    p.options->addButton(jugend, 1);
    p.options->addButton(senioren, 2);
    jugend->setChecked(true);
    auto* gebJahr = plainLabel(QStringLiteral("geb.Jahr"), p.frame);
    gebJahr->setObjectName(QStringLiteral("Lbl_GebJahr"));
    gebJahr->setGeometry(192, 8, 56, 18);
    gebJahr->setToolTip(QStringLiteral("Jahr ab dem das Filter wirken soll (einschließlich)"));
    p.year = new YearBox(p.frame);
    p.year->setObjectName(QStringLiteral("Txt_Jahr"));
    p.year->setGeometry(250, 4, 76, 26);
    p.toggle = new QPushButton(QStringLiteral("FILTER EIN"), p.frame);
    p.toggle->setObjectName(QStringLiteral("Check_J_Filter"));
    p.toggle->setToolTip(QStringLiteral("Jahrgangs-Filter  EIN/AUS schalten."));
    p.toggle->setGeometry(340, 3, 98, 28);
    // A mouse click on the toggle does not take the keyboard focus, so it does not by itself end
    // an entry in the year box.
    p.toggle->setFocusPolicy(Qt::TabFocus);
    p.toggle->setCheckable(true);
    p.frame->hide();
    return p;
}

void showYearPanel(const YearPanel& p, bool visible, int option, int year, bool on, const QString& caption,
                   int colour) {
    p.frame->setVisible(visible);
    // Any option other than 2 selects button 1.
    if (QAbstractButton* b = p.options->button(option == 2 ? 2 : 1)) b->setChecked(true);
    // a year being typed stays in the box until it is taken (the box's value is the year before)
    if (YearBox::yearOf(p.year->value()) != year) {
        // The blocker lasts to the end of this block, so a year set here is not reported as if the
        // operator had entered it. The toggle below is not blocked: setChecked emits toggled on a
        // change, though not clicked.
        const QSignalBlocker quiet(p.year);
        p.year->setValue(YearBox::valueOf(year));
    }
    p.toggle->setChecked(on);
    p.toggle->setText(caption);
    // This sets only the WindowText role. A push button draws its caption in ButtonText, so that
    // role is set as well, on a palette fetched after this call.
    setTextColour(p.toggle, colourOf(colour));
    QPalette bp = p.toggle->palette();
    bp.setColor(QPalette::ButtonText, colourOf(colour));
    p.toggle->setPalette(bp);
}

}  // namespace ui

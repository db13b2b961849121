/*
 * Builds and runs a modal dialog in which players are moved between a table to pick from and a
 * table of those picked, with a class list and filters beside them. Control goes round one loop: a
 * widget's signal calls a method of m_picker, which holds the state, and render() then copies that
 * state back into the widgets. PickerGridModel stores only a table pointer and record numbers and
 * reads a cell when the view asks for it, so both models must be emptied before their tables go
 * away. m_closing marks that moment: from then on cell clicks are ignored and abbruch() is not
 * called by reject().
 */
#include "ui/federation/age_class_window.h"

#include "dbf/table.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

using federation::Grid;
using federation::SortKey;

namespace {

// The field list in show(), the headings and the widths in build() each hold one entry per column
// and have to change together with this number; data() indexes the field list by column without a
// check.
constexpr int kColumns = 9;
const QString kSortTip = QStringLiteral("DblClick auf Überschrift zum sortieren !");

QPixmap markerPicture() {
    QPixmap p(8, 8);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.fillRect(0, 0, 8, 8, QColor(255, 0, 0));
    return p;
}

// The object name set here is what control() searches for, so a renamed label is no longer found
// by its old name. font() hands out the label's font to be copied, hence the changed copy is set
// again.
QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold = false) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

// --- the grids ---

PickerGridModel::PickerGridModel(Grid grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

// Resets the model only if the table pointer or the list of record numbers differs; new contents
// in the same records do not count as a change. A reset makes the view drop its current cell,
// which is why an unneeded one is avoided and why the caller learns from the result whether to
// scroll. A null table with no rows detaches the model.
bool PickerGridModel::show(const dbf::Table* table, const std::vector<int>& rows) {
    if (table == m_table && rows == m_rows) return false;
    beginResetModel();
    if (table != m_table) {
        m_table = table;
        m_fields.clear();
        if (table) {
            // The field numbers are looked up once per table, in column order. The two tables
            // differ in the first and last column only: m_P and leer for the ranking, m_M and Name
            // for the chosen players.
            const bool one = m_grid == Grid::Ranking;
            for (const char16_t* f : {one ? u"m_P" : u"m_M", u"Name_", u"Verein", u"Bezirk", u"Sex", u"Geb_Jahr",
                                      u"ttr", u"InternalNr", one ? u"leer" : u"Name"})
                m_fields.push_back(table->requireField(f));
        }
    }
    // The rows may change only between beginResetModel() and endResetModel(), or the views would
    // go on using indexes into the old list.
    m_rows = rows;
    endResetModel();
    return true;
}

// Announces a change of the headers alone, without a reset, so the scroll position and the current
// cell stay as they are.
void PickerGridModel::setMarker(int column) {
    if (column == m_marker) return;
    m_marker = column;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

// A valid parent means a cell, and cells have no children in a flat table, so both counts are 0
// there.
int PickerGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int PickerGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant PickerGridModel::data(const QModelIndex& index, int role) const {
    // After show(nullptr, {}) a view may still ask for a cell it is painting; the null check
    // answers with an empty value instead of reading a table.
    if (!m_table || !index.isValid() || index.row() >= int(m_rows.size())) return {};
    if (role == Qt::DisplayRole)
        return dbf::rtrim(m_table->str(m_rows[size_t(index.row())], m_fields[size_t(index.column())]));
    if (role == Qt::ToolTipRole && index.column() == 0 && m_grid == Grid::Chosen)
        return QStringLiteral("Sortieren: Click auf  Überschrift.");
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 4)) return int(Qt::AlignCenter);
    return {};
}

QVariant PickerGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    static const QString kHeads[kColumns] = {{},
                                             QStringLiteral("Name"),
                                             QStringLiteral("Verein"),
                                             QStringLiteral("Bezirk"),
                                             QStringLiteral("m/w"),
                                             QStringLiteral("Geb.J"),
                                             QStringLiteral("TTR"),
                                             QStringLiteral("Click-tt  Int.Nr."),
                                             {}};
    switch (role) {
    case Qt::DisplayRole: return kHeads[section];
    case Qt::DecorationRole: {
        // A QPixmap needs the running application object, so the picture is made at the first
        // request and kept, not built as a constant at program start.
        static const QPixmap marker = markerPicture();
        return section == m_marker ? QVariant(marker) : QVariant();
    }
    // Columns 5, 6 and 7 have tips of their own. The sorting tip is left for 1, 2 and 3: column 0
    // sorts too but is excluded by the section test, and 4 and 8 have no key.
    case Qt::ToolTipRole:
        if (section == 5) return QStringLiteral("Geburtsjahr aus  click-tt  importiert.");
        if (section == 6) return QStringLiteral("TTR-Wert aus  click-tt  importiert.");
        if (section == 7) return QStringLiteral("wegen älterer Programmversionen.");
        return keyOf(section) && section > 0 ? QVariant(kSortTip) : QVariant();
    default: return {};
    }
}

// Column 4 (m/w) and the last column do not sort in either grid, and column 7 sorts in the ranking
// only. headerDoubleClicked() ignores a column that yields nullopt.
std::optional<SortKey> PickerGridModel::keyOf(int column) const {
    switch (column) {
    case 0: return SortKey::Record;
    case 1: return SortKey::Name;
    case 2: return SortKey::Verein;
    case 3: return SortKey::Bezirk;
    case 5: return SortKey::GebJahr;
    case 6: return SortKey::Ttr;
    case 7: return m_grid == Grid::Ranking ? std::optional(SortKey::InternalNr) : std::nullopt;
    default: return std::nullopt;
    }
}

// The way back from keyOf(), except for Record: a double click on column 0 gives that key, but it
// maps to -1, so no header carries the marker while the records' own order is shown. The return
// after the switch covers a value outside the enumeration.
int PickerGridModel::columnOf(SortKey key) {
    switch (key) {
    case SortKey::Record: return -1;
    case SortKey::Name: return 1;
    case SortKey::Verein: return 2;
    case SortKey::Bezirk: return 3;
    case SortKey::GebJahr: return 5;
    case SortKey::Ttr: return 6;
    case SortKey::InternalNr: return 7;
    }
    return -1;
}

// --- the window ---

AgeClassWindow::AgeClassWindow(federation::AgeClassPicker& picker, const platform::ScreenMetrics& screen,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_picker(picker) {
    setObjectName(QStringLiteral("ctt_tln_wahl_ko"));
    setWindowTitle(QStringLiteral("Click-tt  Auswahl"));
    setModal(true);
    // build() has to come before render(), which uses the widgets' pointers without testing them.
    build();
    // The height leaves 100 pixels of the screen free but does not go below 507: a screen of 768
    // gives 668, one of 600 gives 507 and not 500.
    resize(850, std::max(507, screen.height - 100));
    render();
}

// Creates the widgets first, then connects the choices, and sets the opening values last. The
// layouts and the parents passed in own what is created here, so nothing is deleted by hand.
void AgeClassWindow::build() {
    const QFont mono = fixedPitchFont(13);
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    // the class list and the filters side by side
    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    QLabel* heads = label(this, "Label_Ak", QStringLiteral("Disziplin            Neu  Bestand"), true);
    heads->setFont(mono);
    left->addWidget(heads);
    m_classes = new QTableWidget(0, 3, this);
    m_classes->setObjectName(QStringLiteral("Ak_Wahl"));
    m_classes->setToolTip(QStringLiteral("Auswahl durch DblClick"));
    m_classes->horizontalHeader()->hide();
    m_classes->verticalHeader()->hide();
    m_classes->verticalHeader()->setDefaultSectionSize(18);
    m_classes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_classes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_classes->setFont(mono);
    // the columns stand under the heading's words
    const int cw = QFontMetrics(mono).horizontalAdvance(u'0');
    m_classes->setColumnWidth(0, 20 * cw);
    m_classes->setColumnWidth(1, 4 * cw);
    m_classes->setColumnWidth(2, 9 * cw);
    // The three columns take 20 + 4 + 9 = 33 digit widths, the length of the heading above in the
    // same fixed-pitch font. The scroll bar's width is added so that it does not cover the last
    // column when it appears.
    m_classes->setFixedWidth(33 * cw + m_classes->verticalScrollBar()->sizeHint().width() + 4);
    m_classes->setFixedHeight(170);
    left->addWidget(m_classes);
    m_alle = new QCheckBox(QStringLiteral("alle zur Auswahl"), this);
    m_alle->setObjectName(QStringLiteral("Check_Auswahl"));
    m_alle->setToolTip(QStringLiteral("Auswahl nur die im KO definierten, oder alle."));
    left->addWidget(m_alle);
    auto* def = new QHBoxLayout;
    const QString defTip = QStringLiteral("max=15 (nicht benötigte in den Einstellungen löschen !)");
    QLabel* defText = label(this, "Lbl_Def_Text", QStringLiteral("Def. Einzel-Dizipline: "));
    defText->setToolTip(defTip);
    m_defAnz = label(this, "Lbl_Def_Anz", {}, true);
    m_defAnz->setFont(mono);
    m_defAnz->setToolTip(defTip);
    def->addWidget(defText);
    def->addWidget(m_defAnz);
    def->addStretch();
    left->addLayout(def);
    upper->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(label(this, "Label_Filter",
                           QStringLiteral("Filter Bezirk                                Filter Verein"), true));
    auto* combos = new QHBoxLayout;
    // Takes the box by reference because it fills in the member pointer itself; m_bezirk and
    // m_verein are null until this has run for them.
    auto frameFor = [&](QComboBox*& box, const char* name, const char* frameName, const QString& tip, int width) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(frameName));
        f->setFrameShape(QFrame::Box);
        f->setToolTip(tip);
        auto* l = new QHBoxLayout(f);
        l->setContentsMargins(2, 2, 2, 2);
        box = new QComboBox(f);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(mono);
        box->setMinimumWidth(width);
        l->addWidget(box);
        combos->addWidget(f);
    };
    frameFor(m_bezirk, "Cb_Bezirk", "Shape_Bezirk", QStringLiteral("Filter Bezirk"), 230);
    frameFor(m_verein, "Cb_Verein", "Shape_Verein", QStringLiteral("Filter Verein"), 270);
    m_verein->setMaxVisibleItems(26);
    combos->addStretch();
    right->addLayout(combos);

    auto* cont = new QFrame(this);
    cont->setObjectName(QStringLiteral("Cont"));
    cont->setFrameShape(QFrame::Box);
    auto* cl = new QHBoxLayout(cont);
    cl->addWidget(label(cont, "Label_Jahr", QStringLiteral("Filter  Geb.Jahr "), true));
    m_jahr = new QSpinBox(cont);
    m_jahr->setObjectName(QStringLiteral("Sp_Jahr"));
    m_jahr->setRange(1900, 2099);
    cl->addWidget(m_jahr);
    m_einAus = new QToolButton(cont);
    m_einAus->setObjectName(QStringLiteral("Check_Ein_Aus"));
    m_einAus->setText(QStringLiteral("E"));
    m_einAus->setCheckable(true);
    m_einAus->setToolTip(QStringLiteral("Filter  Ein/Aus"));
    cl->addWidget(m_einAus);
    auto* options = new QFrame(cont);
    options->setObjectName(QStringLiteral("OpGr_Jahr"));
    // Radio buttons with the same parent exclude each other, so the pair sits in a frame of its
    // own; another radio button added to this frame would join the group.
    auto* ol = new QHBoxLayout(options);
    ol->setContentsMargins(0, 0, 0, 0);
    m_jugend = new QRadioButton(QStringLiteral("Jugend =>"), options);
    m_jugend->setObjectName(QStringLiteral("Option1"));
    m_jugend->setToolTip(QStringLiteral("Jugend =>"));
    m_senioren = new QRadioButton(QStringLiteral("Senioren <="), options);
    m_senioren->setObjectName(QStringLiteral("Option2"));
    m_senioren->setToolTip(QStringLiteral("Senioren <="));
    ol->addWidget(m_jugend);
    ol->addWidget(m_senioren);
    cl->addWidget(options);
    cl->addStretch();
    right->addWidget(cont);

    right->addStretch();
    right->addWidget(label(this, "Label_Sort", QStringLiteral("(DblClick auf Überschrift zum sortieren)")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(QStringLiteral("Speichern und Benden"), this);
    save->setObjectName(QStringLiteral("Cmd_Speichern"));
    save->setMinimumHeight(32);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("Cmd_Abrechen"));
    cancel->setMinimumHeight(32);
    // Push buttons in a QDialog are auto-default, and Enter in a field such as the year would
    // press one of them. Switching this off leaves saving and cancelling to a deliberate press.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    upper->addLayout(right, 1);
    top->addLayout(upper);

    // the two grids
    auto makeGrid = [&](Grid g, const char* name) {
        auto* v = new QTableView(this);
        v->setObjectName(QString::fromLatin1(name));
        // The view is the model's parent, so the model is deleted along with it.
        auto* m = new PickerGridModel(g, v);
        v->setModel(m);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(18);
        v->horizontalHeader()->setSectionsClickable(true);
        v->horizontalHeader()->setHighlightSections(false);
        const int widths[kColumns] = {18, 185, 170, 120, 34, 44, 40, 110, 16};
        for (int c = 0; c < kColumns; ++c) v->setColumnWidth(c, widths[c]);
        v->horizontalHeader()->setStretchLastSection(true);
        // The grid is captured by value because the slot runs long after makeGrid has returned and
        // its parameter is gone.
        connect(v, &QTableView::clicked, this, [this, g](const QModelIndex& i) { cellClicked(g, i); });
        connect(v->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, g](int s) { headerDoubleClicked(g, s); });
        return std::pair{v, m};
    };
    auto* h1 = new QHBoxLayout;
    h1->addWidget(label(this, "Label_Grid1", QStringLiteral("Spieler Auswahl Verband:"), true));
    h1->addSpacing(20);
    h1->addWidget(label(this, "Label_Hint1", QStringLiteral("Click zum Spieler auswählen.")));
    h1->addStretch();
    top->addLayout(h1);
    std::tie(m_grid1, m_model1) = makeGrid(Grid::Ranking, "Grid1");
    top->addWidget(m_grid1, 3);

    auto* h2 = new QHBoxLayout;
    h2->addWidget(label(this, "Label_Grid2", QStringLiteral("Ausgewählte Spieler für Disziplin: "), true));
    m_contDisziplin = new QFrame(this);
    m_contDisziplin->setObjectName(QStringLiteral("Cont_Disziplin"));
    m_contDisziplin->setFrameShape(QFrame::Box);
    // Without this the frame would not paint the background colour that render() sets in its
    // palette.
    m_contDisziplin->setAutoFillBackground(true);
    auto* dl = new QHBoxLayout(m_contDisziplin);
    dl->setContentsMargins(6, 1, 6, 1);
    m_lblDisziplin = label(m_contDisziplin, "Lbl_Disziplin", {}, true);
    m_lblDisziplin->setMinimumWidth(150);
    dl->addWidget(m_lblDisziplin);
    dl->addWidget(label(m_contDisziplin, "Lbl_Text_Ak", QStringLiteral("Altersklasse")));
    h2->addWidget(m_contDisziplin);
    h2->addSpacing(20);
    h2->addWidget(label(this, "Label_Hint2", QStringLiteral("Click zum Spieler entfernen.")));
    h2->addStretch();
    top->addLayout(h2);
    std::tie(m_grid2, m_model2) = makeGrid(Grid::Chosen, "Grid2");
    top->addWidget(m_grid2, 2);

    // the choices
    connect(m_classes, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        m_picker.ak_wahl_dblclick(row);
        render();
    });
    // clicked comes from the operator only, whereas toggled would also answer the setChecked() in
    // render().
    connect(m_alle, &QCheckBox::clicked, this, [this](bool ticked) {
        m_picker.check_auswahl(ticked);
        render();
    });
    connect(m_bezirk, &QComboBox::activated, this, [this](int i) {
        // Item 0 is "-OHNE" and stands for no filter, passed as an empty text. The other items lie
        // one behind the picker's rows, so item 3 is districtRows()[2].
        m_picker.cb_bezirk(i <= 0 ? QString() : m_picker.districtRows()[size_t(i - 1)].text);
        if (i <= 0) m_bezirk->setCurrentIndex(0);
        render();
        m_grid1->setFocus();
    });
    connect(m_verein, &QComboBox::activated, this, [this](int i) {
        // Looks the item up in m_clubsShown, the copy the box was filled from, so the index fits
        // what the operator sees. The render() that follows may replace that copy and refill the
        // box.
        m_picker.cb_verein(i <= 0 ? QString() : m_clubsShown[size_t(i - 1)].text);
        render();
        m_grid1->setFocus();
    });
    connect(m_jahr, &QSpinBox::valueChanged, this, [this] { yearChanged(); });
    connect(m_einAus, &QToolButton::toggled, this, [this] { yearChanged(); });
    // Changing from one option to the other toggles both buttons. Acting only on the one switched
    // on makes the filter run once per change.
    connect(m_jugend, &QRadioButton::toggled, this, [this](bool on) {
        if (on) yearChanged();
    });
    connect(m_senioren, &QRadioButton::toggled, this, [this](bool on) {
        if (on) yearChanged();
    });
    // A single click on the Name heading of the ranking is reported separately from the double
    // click that sorts; no render() follows it.
    connect(m_grid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s == 1) m_picker.nameHeaderClicked();
    });
    connect(save, &QPushButton::clicked, this, [this] { speichern(); });
    connect(cancel, &QPushButton::clicked, this, [this] { abbrechen(); });

    // the opening's values, without calling the filter
    const QSignalBlocker b1(m_jahr), b2(m_einAus), b3(m_jugend);
    m_jahr->setValue(m_picker.spinnerYear());
    m_einAus->setChecked(false);
    m_jugend->setChecked(true);
    // The district box is filled only here; render() refills the club box alone.
    fillCombo(m_bezirk, m_picker.districtRows(), 17, 5,
              m_picker.mFilter1().isEmpty() ? QString() : m_picker.mBez_Filter());
}

// Puts "-OHNE" first, so rows[i] becomes item i + 1. Each name is padded or cut to width
// characters and the count follows right-aligned, which lines up in the fixed-pitch font: with 17
// and 5 the count's field starts after character 17. The first row whose trimmed text equals
// current is selected; an empty or unmatched current selects "-OHNE".
void AgeClassWindow::fillCombo(QComboBox* box, const std::vector<federation::ComboRow>& rows, int width, int countWidth,
                               const QString& current) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QStringLiteral("-OHNE"));
    int chosen = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        box->addItem(rows[i].text.leftJustified(width, u' ', true) + dbf::rightAligned(rows[i].count, countWidth));
        if (!current.isEmpty() && chosen == 0 && rows[i].text.trimmed() == current) chosen = int(i) + 1;
    }
    box->setCurrentIndex(chosen);
}

// Hands over the whole year filter at once, whichever of its controls changed: on or off, 1 for
// Jugend or 2 for Senioren, and the year. The picker is therefore also told of a new year while
// the filter is off.
void AgeClassWindow::yearChanged() {
    m_picker.cont_jahr(m_einAus->isChecked(), m_senioren->isChecked() ? 2 : 1, m_jahr->value());
    render();
    m_grid1->setFocus();
}

void AgeClassWindow::renderClasses() {
    const auto& rows = m_picker.classes();
    // Silences the signals of the table widget itself; its model still informs the view, so the
    // new texts and the selection are painted.
    const QSignalBlocker block(m_classes);
    m_classes->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const federation::AgeClassRow& c = rows[size_t(r)];
        const QString texts[3] = {c.ak, m_picker.anzText(c), m_picker.bestandText(c)};
        for (int col = 0; col < 3; ++col) {
            QTableWidgetItem* it = m_classes->item(r, col);
            // Rows that setRowCount() has just added have no items yet. Existing items are reused,
            // and setItem() gives a new one to the table, which deletes it when the row goes.
            if (!it) {
                it = new QTableWidgetItem;
                m_classes->setItem(r, col, it);
            }
            it->setText(texts[col]);
            it->setTextAlignment(col == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
        }
    }
    // A negative row means that no class is chosen; the selection is then cleared so that an
    // earlier highlight does not remain.
    const int chosen = m_picker.chosenRow();
    if (chosen >= 0)
        m_classes->selectRow(chosen);
    else
        m_classes->clearSelection();
}

// Can be called after any action, since it reads the state afresh from the picker. The club box
// and the grids are rebuilt only when their data differ, which keeps the operator's place in them.
void AgeClassWindow::render() {
    renderClasses();
    {
        const QSignalBlocker block(m_alle);
        m_alle->setChecked(m_picker.alleZurAuswahl());
        m_alle->setEnabled(!m_picker.mDef_Leer());
    }
    m_defAnz->setText(dbf::rightAligned(m_picker.mDef_Anz(), 2));
    // The box takes its selection from the picker only when it is refilled; while the list stays
    // equal, the operator's own pick stands.
    if (m_picker.clubRows() != m_clubsShown) {
        m_clubsShown = m_picker.clubRows();
        fillCombo(m_verein, m_clubsShown, 22, 4, m_picker.mFilter2().isEmpty() ? QString() : m_picker.mVer_Filter());
    }
    // New rows start at the top; with the same rows the scroll position is kept.
    if (m_model1->show(&m_picker.cttWahl(), m_picker.grid1Rows())) m_grid1->scrollToTop();
    if (m_model2->show(&m_picker.tmpTln(), m_picker.grid2Rows())) m_grid2->scrollToTop();
    // Set apart from the rows, because a different order can leave the list of rows equal and the
    // marker must still move.
    m_model1->setMarker(PickerGridModel::columnOf(m_picker.sortOf(Grid::Ranking)));
    m_model2->setMarker(PickerGridModel::columnOf(m_picker.sortOf(Grid::Chosen)));
    QPalette pal = m_contDisziplin->palette();
    // Yellow while a class is chosen, otherwise the dialog's own window colour, so the highlight
    // goes away again.
    pal.setColor(QPalette::Window, m_picker.classChosen() ? QColor(255, 255, 0) : palette().color(QPalette::Window));
    m_contDisziplin->setPalette(pal);
    m_lblDisziplin->setText(m_picker.chosenAgeGroup());
}

void AgeClassWindow::cellClicked(Grid g, const QModelIndex& index) {
    // Only the first column moves a player; clicks on the others just select. Once closing has
    // begun the models are empty and the picker must not be called for them.
    if (m_closing || !index.isValid() || index.column() != 0) return;
    PickerGridModel* m = gridModel(g);
    // The row number is copied because render() may reset the model, after which the index passed
    // in no longer holds.
    const int row = index.row();
    if (g == Grid::Ranking)
        m_picker.spi_uebernehmen(m->recnoAt(row));
    else
        m_picker.giveBack(m->recnoAt(row));
    render();
    // the next click on a first cell, of this row too, is a new arrival
    QTableView* v = grid(g);
    // The same row number now shows the player who moved up, and its last cell becomes the current
    // one. With 10 rows, a click on row 4 leaves 9 and row 4 is set again; a click on row 9 leaves
    // no such row, and nothing is set.
    if (row < m->rowCount()) v->setCurrentIndex(m->index(row, kColumns - 1));
    v->setFocus();
}

void AgeClassWindow::headerDoubleClicked(Grid g, int section) {
    const std::optional<SortKey> key = gridModel(g)->keyOf(section);
    if (!key) return;
    m_picker.sort_header(g, *key);
    render();
    // Scrolls up even if the row list came out equal, a case in which render() leaves the position
    // alone.
    grid(g)->scrollToTop();
}

void AgeClassWindow::speichern() {
    const std::optional<participants::AgeClassChoice> r = m_picker.speichern();
    // Without a value nothing is closed: the window stays open and shows the picker's present
    // state, and m_result is untouched.
    if (!r) {
        render();
        return;
    }
    m_result = *r;
    // Set before accept(), so that a later reject() does not call abbruch() after a completed
    // save.
    m_closing = true;
    // the work tables are closed: the grids no longer read them
    m_model1->show(nullptr, {});
    m_model2->show(nullptr, {});
    accept();
}

void AgeClassWindow::abbrechen() { reject(); }

// The single way out without saving: abbrechen() comes here, as do Escape and the close box
// through QDialog. The flag lets abbruch() run once at most and not after a save. The grids are
// detached before that call, so that they hold no table pointer while the picker winds up.
void AgeClassWindow::reject() {
    if (!m_closing) {
        m_closing = true;
        m_model1->show(nullptr, {});
        m_model2->show(nullptr, {});
        m_picker.abbruch();
    }
    QDialog::reject();
}

// Searches the children at all depths, so a control inside a frame is found too; an unknown name
// gives a null pointer.
QWidget* AgeClassWindow::control(const QString& name) const { return findChild<QWidget*>(name); }

}  // namespace ui

/*
 * Builds the seeding page's widgets once and then only moves, fills and shows or hides them. The
 * constructor creates the two slot containers, the head, the size choice and the side with the
 * lists; relayout then places the containers and lists by the page's height. After that render
 * copies a page model into the widgets, and setPickRows fills the pick list with the colours that
 * render stored, so render comes first when the colours change. Most buttons are kept under no
 * member and are found again by object name. The page itself reports only a chosen field size and
 * a double click on the paper colour; other controls are reached through its accessors.
 */
#include "ui/seeding_page.h"

#include "seeding/seeding.h"
#include "ui/colours.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

const QColor kBackground(24, 48, 88);
const QColor kCaption(205, 218, 240);
constexpr int kHeadHeight = 44;   // the head above the containers
constexpr int kFirstRow = 22;     // below the container's heading
// The second container ends at 6 + 212 + 206 = 424 and its frame at 426, which leaves 8 pixels
// before this side begins. Wider containers in relayout need a larger value here.
constexpr int kSideX = 434;       // the side with the lists

// The parent owns the label. An empty rectangle is passed for labels that relayout places later.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& g) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

}  // namespace

// The layout belongs to the parent page, so this widget fills it and follows its size. relayout
// has to stay last, because it uses the labels, containers and both lists without checking that
// they exist.
SeedingPage::SeedingPage(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("SeedingPage7"));
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(this);
    // Set before the build methods run: the children inherit this font, and buildHead derives its
    // bold title font from it.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    setFill(this, QColor(212, 220, 232));
    buildContainers();
    buildHead();
    buildSizeChoice();
    buildSide();
    relayout();
}

// The object name is the key by which button() finds the widget again, so it must be unique among
// the page's push buttons.
QPushButton* SeedingPage::addButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                                    const QRect& g) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setGeometry(g);
    // The button can be reached with Tab but does not take the focus on a click, so the list or
    // box in use keeps it.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Creates the labels without positions and enters them in m_F and m_snr under their own numbers.
// Position p (1..64) has the draw number SNr(p) and the slot label F(2p-1); each pair of positions
// shares one winner mark between its two slots. Index 0 of both arrays and every fourth index of
// m_F (4, 8, ..) stay null.
void SeedingPage::buildContainers() {
    QFont slotFont(QStringLiteral("Arial"));
    slotFont.setPixelSize(11);
    slotFont.setBold(true);
    for (int c = 0; c < 2; ++c) {
        // The frame is a sibling of the container, not its parent. It is created first and
        // therefore lies behind it, and it must be moved, shown and hidden together with it.
        auto* shape = new QFrame(this);
        shape->setObjectName(c == 0 ? QStringLiteral("ShapeLinks") : QStringLiteral("ShapeRechts"));
        shape->setFrameShape(QFrame::Box);
        setFill(shape, kBackground);
        m_shape[c] = shape;
        auto* box = new QWidget(this);
        box->setObjectName(c == 0 ? QStringLiteral("Container1") : QStringLiteral("Container2"));
        setTextColour(box, kCaption);
        m_container[c] = box;
        m_heading[c] = label(box, QStringLiteral("Label1"), QStringLiteral("1. Runde"), QRect(30, 2, 150, 18));
        m_heading[c]->setToolTip(QStringLiteral("Setzen durch \"DRAG and DROP\""));
        for (int q = 1; q <= 32; ++q) {
            // The second container continues the count: its first row is p = 33 with slot label
            // F65, its last is p = 64 with F127.
            const int p = 32 * c + q;
            QLabel* snr = label(box, QStringLiteral("SNr%1").arg(p), QString(), {});
            snr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_snr[size_t(p)] = snr;
            QLabel* slot = label(box, QStringLiteral("F%1").arg(2 * p - 1), QString(), {});
            slot->setFont(slotFont);
            // Names are shown as they are written; without this a text that looks like markup
            // would be rendered as rich text.
            slot->setTextFormat(Qt::PlainText);
            setTextColour(slot, colourOf(seeding::kReady));
            m_F[size_t(2 * p - 1)] = slot;
            if (q % 2 == 0) {
                // p is even here. Positions 1 and 2 (F1 and F3) get the mark F2, positions 3 and 4
                // (F5 and F7) get F6, and positions 63 and 64 get F126.
                const int n = 4 * (p / 2) - 2;
                QLabel* mark = label(box, QStringLiteral("F%1").arg(n), QString(), {});
                mark->setAlignment(Qt::AlignCenter);
                setTextColour(mark, QColor(255, 255, 100));
                mark->setFont(slotFont);
                m_F[size_t(n)] = mark;
            }
        }
    }
}

void SeedingPage::buildHead() {
    addButton(this, "SAuswahl", QStringLiteral("Disziplin"), QStringLiteral("Auswahl der Disziplin."),
              QRect(6, 6, 100, 30));
    m_label2 = label(this, QStringLiteral("Label2"), QString(), QRect(112, 4, 200, 18));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_label2->setFont(bold);
    m_label3 = label(this, QStringLiteral("Label3"), QString(), QRect(112, 22, 120, 16));
    m_shapeFarb = new QFrame(this);
    m_shapeFarb->setObjectName(QStringLiteral("Shape_farb"));
    m_shapeFarb->setFrameShape(QFrame::Box);
    m_shapeFarb->setGeometry(318, 8, 34, 26);
    m_shapeFarb->setToolTip(
        QStringLiteral("Wenn bei der Disziplin farbiges Druckerpapier zugeordnet wurde, dann Anzeige der Farbe."));
    setFill(m_shapeFarb, colourOf(seeding::kWhite));
    // A frame has no double-click signal of its own, so eventFilter watches it and emits
    // paperColourRequested.
    m_shapeFarb->installEventFilter(this);
    // Both paging buttons sit in one parent, so render shows or hides them with a single call.
    // Their rectangles are relative to this group.
    m_cmdGroup1 = new QWidget(this);
    m_cmdGroup1->setObjectName(QStringLiteral("CmdGroup1"));
    m_cmdGroup1->setGeometry(358, 6, 68, 30);
    addButton(m_cmdGroup1, "FHoch", QStringLiteral("▲"), QStringLiteral("Anzeige hoch"), QRect(0, 0, 32, 30));
    addButton(m_cmdGroup1, "FTief", QStringLiteral("▼"), QStringLiteral("runter"), QRect(36, 0, 32, 30));
}

// The six radio buttons are children of the group frame and vanish with it, while the line above
// and the create button belong to the page and are switched separately in render.
void SeedingPage::buildSizeChoice() {
    m_linie = new QFrame(this);
    m_linie->setObjectName(QStringLiteral("Linie_16_512"));
    m_linie->setFrameShape(QFrame::HLine);
    m_linie->setGeometry(6, 86, 420, 3);
    m_feldGroup = new QFrame(this);
    m_feldGroup->setObjectName(QStringLiteral("FeldGroup1"));
    static_cast<QFrame*>(m_feldGroup)->setFrameShape(QFrame::Box);
    m_feldGroup->setGeometry(60, 104, 160, 170);
    m_feldButtons = new QButtonGroup(this);
    static const char* const sizes[] = {" 16er-Feld", " 32er-Feld", " 64er-Feld", "128er-Feld", "256er-Feld", "512er-Feld"};
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(sizes[i]), m_feldGroup);
        r->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        r->setGeometry(14, 10 + i * 26, 130, 22);
        // The ids run from 1 to 6 and the field size is 16 doubled id - 1 times: id 3 gives 64, id
        // 6 gives 512. feldOption and setFeldOption rely on these ids.
        m_feldButtons->addButton(r, i + 1);
    }
    m_feldButtons->button(1)->setChecked(true);
    // idClicked fires on a click by the operator, not on setChecked. That is why render can set
    // the option through setFeldOption without sending feldOptionChosen.
    connect(m_feldButtons, &QButtonGroup::idClicked, this, &SeedingPage::feldOptionChosen);
    addButton(this, "Feld_neu", QStringLiteral("Feld erstellen"), QStringLiteral("Neues Feld."), QRect(60, 286, 160, 32));
}

// Creates everything from kSideX to the right. Both lists are made here without a position, since
// their height depends on the page and is set in relayout.
void SeedingPage::buildSide() {
    addButton(this, "Command4", QStringLiteral("Verdoppeln"),
              QStringLiteral("Feld-Größe verdoppeln. z.B.: 32er-Feld --> 64erFeld"), QRect(kSideX, 6, 100, 30));
    addButton(this, "SStore", QStringLiteral("Speichern"), QStringLiteral("Speichern der Eingaben."),
              QRect(kSideX + 106, 6, 100, 30));
    addButton(this, "SBeenden", QStringLiteral("&Beenden"), QStringLiteral("Zurück zum Startprogramm."),
              QRect(776, 6, 100, 30));
    addButton(this, "Cmd_Autom", QStringLiteral("Autom. setzen"), QString(), QRect(kSideX, 44, 110, 30));

    m_doppM = new QFrame(this);
    m_doppM->setObjectName(QStringLiteral("OptionG_DoppM"));
    static_cast<QFrame*>(m_doppM)->setFrameShape(QFrame::Box);
    m_doppM->setGeometry(kSideX + 116, 40, 326, 50);
    m_doppButtons = new QButtonGroup(this);
    auto* einzeln = new QRadioButton(QStringLiteral("Dopp.-Spieler getrennt setzen !"), m_doppM);
    einzeln->setObjectName(QStringLiteral("Option_getrennt"));
    einzeln->setGeometry(8, 4, 300, 20);
    auto* paare = new QRadioButton(QStringLiteral("aus der Doppelmelde-Liste !"), m_doppM);
    paare->setObjectName(QStringLiteral("Option_gemeinsam"));
    paare->setGeometry(8, 26, 300, 20);
    // The ids 1 (players separately) and 2 (from the pair list) are the values render compares
    // with optionG_DoppM_value.
    m_doppButtons->addButton(einzeln, 1);
    m_doppButtons->addButton(paare, 2);
    einzeln->setChecked(true);

    m_checkFMenu = addButton(this, "Check_FMenu", QStringLiteral("M"),
                             QStringLiteral("Menü für Meldefilter ausschalten. (bei Doppel m/w aus)"),
                             QRect(kSideX, 98, 28, 26));
    // A checkable button flips its own state on a click. render later sets it to what the model
    // says, so the model has the last word.
    m_checkFMenu->setCheckable(true);
    m_contFMenu = new QFrame(this);
    m_contFMenu->setObjectName(QStringLiteral("Cont_FMenu"));
    m_contFMenu->setGeometry(kSideX + 34, 96, 200, 30);
    m_contJFilter = new QFrame(this);
    m_contJFilter->setObjectName(QStringLiteral("Cont_J_Filter"));
    static_cast<QFrame*>(m_contJFilter)->setFrameShape(QFrame::Box);
    m_contJFilter->setGeometry(kSideX + 240, 94, 202, 34);
    m_checkJFilter = addButton(m_contJFilter, "Check_J_Filter", QStringLiteral("FILTER EIN"),
                               QStringLiteral("Jahrgangs-Filter  EIN/AUS schalten."), QRect(100, 3, 96, 28));
    m_checkJFilter->setCheckable(true);

    m_lblCaption = label(this, QStringLiteral("Lbl_Caption"), QStringLiteral("Teiln.:"), QRect(kSideX, 138, 50, 20));
    m_tlnAnz = label(this, QStringLiteral("TlnAnz"), QString(), QRect(kSideX + 50, 138, 40, 20));
    m_tlnGes = label(this, QStringLiteral("Tln_ges"), QString(), QRect(kSideX + 90, 138, 56, 20));
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(13);
    mono.setBold(true);
    for (QLabel* l : {m_tlnAnz, m_tlnGes}) l->setFont(mono);
    m_suchLfdnr = new QLineEdit(this);
    m_suchLfdnr->setObjectName(QStringLiteral("SuchLfdnr"));
    m_suchLfdnr->setToolTip(QStringLiteral("Suchfeld: LfdNr"));
    // The limit holds for texts set by the program too: a longer number from the model would be
    // cut to four characters.
    m_suchLfdnr->setMaxLength(4);
    m_suchLfdnr->setGeometry(kSideX + 160, 134, 60, 26);
    m_suchName = new QLineEdit(this);
    m_suchName->setObjectName(QStringLiteral("SuchName"));
    m_suchName->setToolTip(QStringLiteral("Suchfeld: Name"));
    m_suchName->setGeometry(kSideX + 226, 134, 140, 26);
    m_abdeckSort = new QFrame(this);
    m_abdeckSort->setObjectName(QStringLiteral("ShapeAbdeckSort"));
    m_abdeckSort->setToolTip(QStringLiteral("Nicht aktiv mit Doppelmelde-Liste (Paarweise)"));
    m_abdeckSort->setGeometry(kSideX, 166, 442, 26);
    setFill(m_abdeckSort, QColor(190, 190, 190));

    m_grid1 = new QTableWidget(0, 8, this);
    m_grid1->setObjectName(QStringLiteral("in_Grid1"));
    m_grid1->setHorizontalHeaderLabels({QStringLiteral("Lfdnr"), QStringLiteral("Name"), QStringLiteral("Vorname"),
                                        QStringLiteral("Verein"), QStringLiteral("Bez./Bem"), QStringLiteral("geb.J"),
                                        QStringLiteral("M"), QStringLiteral("TTR")});
    // The widths add up to 440 and the list is 442 wide. The operator cannot resize columns and
    // there is no horizontal scroll bar, so a column made wider has to take its pixels from
    // another.
    static const int widths[] = {36, 88, 76, 90, 58, 38, 18, 36};
    for (int i = 0; i < 8; ++i) m_grid1->setColumnWidth(i, widths[i]);
    m_grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid1->verticalHeader()->setVisible(false);
    m_grid1->verticalHeader()->setDefaultSectionSize(20);
    m_grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid3 = new QTableWidget(0, 1, this);
    m_grid3->setObjectName(QStringLiteral("Grid3"));
    // Both lists get the same rectangle in relayout, so this one starts hidden; render decides
    // which of them is seen.
    m_grid3->hide();

    m_dummy = new QLineEdit(this);
    m_dummy->setObjectName(QStringLiteral("Dummy"));
    // Placed outside the visible area instead of being hidden, because a hidden widget cannot take
    // the keyboard focus.
    m_dummy->setGeometry(-100, -100, 10, 10);
}

// Computes all positions that depend on the page's height and shows only the rows in use. It can
// be repeated at any time, as it reads nothing but the height and m_left16.
void SeedingPage::relayout() {
    // The 32 rows share what remains below the head and the heading. At a height of 600 this is
    // (600 - 44 - 22 - 8) / 32 = 16 pixels. From 842 on the rows stay at 24; below 458 they stay
    // at 12 and the containers reach past the lower edge.
    const int rowH = std::clamp((height() - kHeadHeight - kFirstRow - 8) / 32, 12, 24);
    const int boxH = kFirstRow + 32 * rowH + 4;
    for (int c = 0; c < 2; ++c) {
        // a 16 field: the left container shrunk to its first 16 positions, in the middle
        const bool shrink = c == 0 && m_left16;
        // With rows of 16 pixels a full container is 22 + 512 + 4 = 538 high and a shrunk one 282.
        // The shrunk one then starts 128 pixels lower, which puts it in the middle of the full
        // height.
        const int h = shrink ? kFirstRow + 16 * rowH + 4 : boxH;
        const QRect g(6 + c * 212, kHeadHeight + (boxH - h) / 2, 206, h);
        m_container[c]->setGeometry(g);
        m_shape[c]->setGeometry(g.adjusted(-2, -2, 2, 2));
        for (int q = 1; q <= 32; ++q) {
            const int p = 32 * c + q;
            const int y = kFirstRow + (q - 1) * rowH;
            const bool shown = !shrink || q <= 16;
            m_snr[size_t(p)]->setGeometry(2, y, 26, rowH);
            m_F[size_t(2 * p - 1)]->setGeometry(30, y, 154, rowH);
            m_snr[size_t(p)]->setVisible(shown);
            m_F[size_t(2 * p - 1)]->setVisible(shown);
            if (q % 2 == 0) {
                QLabel* mark = m_F[size_t(4 * (p / 2) - 2)];
                // Centred on the border between the two slots it belongs to. With rows of 16
                // pixels, position 2 starts at y = 38 and the mark covers 30 to 46.
                mark->setGeometry(184, y - rowH / 2, 18, rowH);
                mark->setVisible(shown);
            }
        }
    }
    const int gridTop = 196;
    // The list takes the rest of the page's height, 398 pixels at a height of 600, but never less
    // than 100.
    const QRect grid(kSideX, gridTop, 442, std::max(100, height() - gridTop - 6));
    m_grid1->setGeometry(grid);
    m_grid3->setGeometry(grid);
}

void SeedingPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

// Returning true ends the handling of the double click here; other events go on as usual.
bool SeedingPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_shapeFarb && event->type() == QEvent::MouseButtonDblClick) {
        emit paperColourRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Writes the model's state into the widgets and reads nothing back. The rows of the pick list are
// not part of it: they come through setPickRows.
void SeedingPage::render(const seeding::PageModel& m) {
    for (int n = 1; n < 128; n += 2) {
        QLabel* l = m_F[size_t(n)];
        const seeding::SlotLabel& s = m.F[size_t(n)];
        l->setText(s.caption);
        setTextColour(l, colourOf(s.colour));
        // Set together with the caption on every render, so that code reading these properties
        // finds the values belonging to the entrant shown.
        l->setProperty("Tag", s.tag);
        l->setProperty("Comment", s.comment);
    }
    // The step must be 4: the even indexes between the marks (4, 8, ..) hold null pointers.
    for (int n = 2; n < 128; n += 4) m_F[size_t(n)]->setText(m.mark[size_t(n)]);
    for (int p = 1; p <= 64; ++p) {
        m_snr[size_t(p)]->setText(m.snr[size_t(p)].caption);
        m_snr[size_t(p)]->setToolTip(m.snr[size_t(p)].tip);
    }
    m_label2->setText(m.label2);
    m_label3->setText(m.label3);
    setFill(m_shapeFarb, colourOf(m.shape_farb));

    m_feldGroup->setVisible(m.feldGroup1);
    setFeldOption(m.feldOption);
    // Looked up by object name, so a new name in buildSizeChoice has to be repeated here.
    button(QStringLiteral("Feld_neu"))->setVisible(m.feldNeu);
    m_linie->setVisible(m.linie16_512);
    m_cmdGroup1->setVisible(m.cmdGroup1);
    m_container[0]->setVisible(m.container1);
    m_shape[0]->setVisible(m.container1);
    m_container[1]->setVisible(m.container2);
    m_shape[1]->setVisible(m.container2);
    // Only a change between the shrunk and the full left container needs new positions; relayout
    // also shows or hides its rows 17 to 32.
    if (m_left16 != m.left16) {
        m_left16 = m.left16;
        relayout();
    }

    m_doppM->setVisible(m.optionG_DoppM);
    // Any value other than 2 selects the first option, so one of the two is checked after each
    // render.
    if (QAbstractButton* b = m_doppButtons->button(m.optionG_DoppM_value == 2 ? 2 : 1)) b->setChecked(true);
    button(QStringLiteral("Cmd_Autom"))->setEnabled(m.cmdAutom);
    m_abdeckSort->setVisible(m.shapeAbdeckSort);
    m_lblCaption->setText(m.lblCaption);
    m_tlnAnz->setText(m.tlnAnz);
    m_tlnGes->setText(m.tlnGes);
    m_suchName->setText(m.suchName);
    m_suchLfdnr->setText(m.suchLfdnr);
    m_grid1->setVisible(m.inGrid1Visible);
    m_grid3->setVisible(m.grid3Visible);
    // Only stored here. Rows already in the list keep their colours until setPickRows writes them
    // again.
    m_gridBackground = m.gridBackground;
    m_birthYearColour = m.birthYearColour;
    m_ratingColour = m.ratingColour;
    // Without a bound list the old rows are removed together with their cell items; setPickRows
    // creates new ones when they are needed.
    if (!m.inGrid1Bound) m_grid1->setRowCount(0);

    m_checkFMenu->setChecked(m.checkFMenu);
    m_contFMenu->setVisible(m.contFMenu);
    m_contJFilter->setVisible(m.contJFilter);
    m_checkJFilter->setChecked(m.checkJFilter);
    m_checkJFilter->setText(m.checkJFilterCaption);
    setTextColour(m_checkJFilter, colourOf(m.checkJFilterColour));
    // A push button draws its caption in the ButtonText role, so the colour is set there as well.
    // The palette is read after setTextColour in order to keep what that call changed.
    QPalette bp = m_checkJFilter->palette();
    bp.setColor(QPalette::ButtonText, colourOf(m.checkJFilterColour));
    m_checkJFilter->setPalette(bp);
}

// Rewrites the rows in place and selects the current one. currentRecno is compared with the rows'
// recno, so it is a record number and not a row index.
void SeedingPage::setPickRows(const std::vector<seeding::PickRow>& rows, int currentRecno) {
    // Painting is held back until all cells are written, and must be switched on again at the end,
    // or the list would stay frozen.
    m_grid1->setUpdatesEnabled(false);
    m_grid1->setRowCount(int(rows.size()));
    const QColor back = colourOf(m_gridBackground), year = colourOf(m_birthYearColour), rating = colourOf(m_ratingColour);
    int current = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 8; ++c) {
            // Cells left from the previous filling are reused. Rows just added by setRowCount have
            // no items yet, so they are created here and pass into the table's ownership.
            QTableWidgetItem* it = m_grid1->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                m_grid1->setItem(r, c, it);
            }
            it->setText(rows[size_t(r)].cells[size_t(c)]);
            // Column 5 (year of birth) and column 7 (rating) have colours of their own; the others
            // take the list's background.
            it->setBackground(c == 5 ? year : c == 7 ? rating : back);
            if (c == 0 || c == 5 || c == 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // If several rows carry the same record, the last one is selected.
        if (rows[size_t(r)].recno == currentRecno) current = r;
    }
    // Without a match no row is selected here, and the selection is left as it stands.
    if (current >= 0) m_grid1->selectRow(current);
    m_grid1->setUpdatesEnabled(true);
}

// The search goes through nested children too, so it also finds buttons inside groups, such as
// FHoch in CmdGroup1. An unknown name gives null.
QPushButton* SeedingPage::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }
// Even numbers and numbers outside 1..127 give null, so a winner mark is never handed out as a
// slot.
QLabel* SeedingPage::slotLabel(int n) const { return n >= 1 && n < 128 && n % 2 == 1 ? m_F[size_t(n)] : nullptr; }
QLabel* SeedingPage::winnerMark(int n) const { return n >= 2 && n < 128 && n % 4 == 2 ? m_F[size_t(n)] : nullptr; }
QLabel* SeedingPage::drawNumber(int p) const { return p >= 1 && p <= 64 ? m_snr[size_t(p)] : nullptr; }
// Counts from 1 like the object names, while the array counts from 0.
QWidget* SeedingPage::container(int i) const { return i == 1 ? m_container[0] : i == 2 ? m_container[1] : nullptr; }

// The button group reports -1 when nothing is checked; this is taken as option 1.
int SeedingPage::feldOption() const {
    const int id = m_feldButtons->checkedId();
    return id < 1 ? 1 : id;
}

// Values out of range go to the nearest option: 0 becomes 1 and 9 becomes 6.
void SeedingPage::setFeldOption(int option) {
    if (QAbstractButton* b = m_feldButtons->button(std::clamp(option, 1, 6))) b->setChecked(true);
}

}  // namespace ui

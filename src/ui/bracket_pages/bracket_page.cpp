/*
 * Builds one bracket page from absolutely placed Qt widgets, fills it from a page model and turns
 * clicks, drags, menus and scanner keys into signals; the operations themselves run in whoever is
 * connected. The constructor creates the widgets once, and render later changes texts, colours,
 * tags and visibility without moving anything. Tree labels are numbered in order: odd numbers are
 * the first column, and the root is 32 or 16. Labels, marker lines and painted lines take their
 * places from the same geometry functions, so they must change together. A name drag runs through
 * the event filter, from press over move to release.
 */
#include "ui/bracket_pages/bracket_page.h"

#include "bracket/lookup.h"
#include "bracket/name_menu.h"
#include "bracket_pages/page_model.h"
#include "graphic/pictures.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

const QColor kBackground(24, 48, 88);
const QColor kLine(150, 165, 190);
const QColor kCaption(205, 218, 240);
constexpr int kTreeTop = 56;

QColor toColor(const bracket_pages::Rgb& c) { return QColor(c.r, c.g, c.b); }

// A line is a thin filled frame rather than something painted, so it can be recoloured, shown and
// hidden on its own. The geometry is relative to the parent, which also owns the frame.
QFrame* lineFrame(QWidget* parent, const QString& name, const QRect& g, const QColor& c) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(g);
    setFill(f, c);
    return f;
}

// Keeps the lowest set bit alone: 12 (binary 1100) gives 4, and an odd number gives 1. The
// distance from a label to its feeders is half of this value.
int lowBit(int n) { return n & -n; }
// The column is the number of times the lowest bit can be halved down to 1: label 7 is in column
// 0, label 12 (lowest bit 4) in column 2, label 32 in column 5. n must be above 0.
int columnOf(int n) {
    int c = 0;
    for (int p = lowBit(n); p > 1; p >>= 1) ++c;
    return c;
}

}  // namespace

// A value other than 16 is taken as 32, so m_a has just two possible values and the geometry
// functions need no further case. The child widgets belong to this page through their Qt parents
// and are not deleted by hand.
BracketPage::BracketPage(int ausschnitt, QWidget* page) : QWidget(page), m_a(ausschnitt == 16 ? 16 : 32) {
    setObjectName(m_a == 16 ? QStringLiteral("BracketPage4") : QStringLiteral("BracketPage3"));
    fillPlace(page, this);
    setFocusPolicy(Qt::NoFocus);

    // Set before the children are made: buildTree and buildThirdPlace derive their bold and small
    // fonts from font().
    setFont(arialFont(m_a == 16 ? 13 : 11));
    setTextColour(this, kCaption);

    // the command bar
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Commandgroup1"));
    // The size has to be set before the buttons are added, because addButton takes their height
    // from the bar.
    bar->setGeometry(2, 2, 320, 30);
    const bool p3 = m_a == 32;
    QStyle* st = style();
    struct Command {
        const char* name;
        int x, width;
        const char* tip;  // Page3's, and Page4's too where tip16 is null
        const char* tip16;
        QStyle::StandardPixmap icon;
        QToolButton* Commands::*button;
    };
    // The member pointer in the last column tells the loop below which field of m_commands
    // receives the button. Positions are by hand with gaps of 2: Cmd_End is 62 wide, so the one
    // after it starts at 160 + 62 + 2 = 224.
    const Command commands[] = {
        {"Cmd_dWahl", 0, 30, "Auswahl Disziplin.", nullptr, QStyle::SP_FileDialogListView, &Commands::Cmd_dWahl},
        {"Cmd_Rückw", 32, 30, "Vorherige Disziplin", nullptr, QStyle::SP_ArrowBack, &Commands::Cmd_Rueckw},
        {"Cmd_SZetl", 64, 30, "Schiedsrichter-Zettel", nullptr, QStyle::SP_FileIcon, &Commands::Cmd_SZetl},
        {"Cmd_Druck", 96, 30, "Ausdruck  KO-Feld (ab angez. Runde)", "Ausdruck  KO-Feld", QStyle::SP_DialogSaveButton,
         &Commands::Cmd_Druck},
        {"Cmd_SListe", 128, 30, "Spiele-Liste (bei Turnier mit Aufruf)", nullptr, QStyle::SP_FileDialogDetailedView,
         &Commands::Cmd_SListe},
        // the one with a caption instead of a picture
        {"Cmd_End", 160, 62, "KO-Hauptprogramm beenden.", nullptr, QStyle::SP_CustomBase, &Commands::Cmd_End},
        {"Cmd_vorwärts", 224, 30, "Next Disziplin", nullptr, QStyle::SP_ArrowForward, &Commands::Cmd_vorwaerts},
        {"Cmd_mSpiele", 256, 30, "Zur Zeit mögliche Spiele.", "zur Zeit. mögliche Spiele.",
         QStyle::SP_FileDialogContentsView, &Commands::Cmd_mSpiele},
        {"Cmd_SMenu", 288, 30, "Menü Sonstiges", nullptr, QStyle::SP_MessageBoxQuestion, &Commands::Cmd_SMenu},
    };
    for (const Command& c : commands) {
        QToolButton* b = m_commands.*c.button =
                             addButton(bar, c.name, c.x, c.width, QString::fromUtf8(!p3 && c.tip16 ? c.tip16 : c.tip));
        // SP_CustomBase is no picture here but the mark for a button that shows text.
        if (c.icon == QStyle::SP_CustomBase)
            b->setText(QStringLiteral("Beenden"));
        else
            b->setIcon(st->standardIcon(c.icon));
    }
    m_disz = displayField(this, "disz_txt", QStringLiteral("Bitte Disziplin auswählen !"), {326, 4, 150, 26});
    m_feld = displayField(this, "Feld_gr", QStringLiteral("- - -"), {480, 4, 74, 26});
    m_tische = displayField(this, "Tische_belegt", QString(), {558, 4, 106, 26});
    m_shapeFarb = lineFrame(this, QStringLiteral("Shape_farb"), {668, 6, 22, 22}, Qt::white);
    m_shapeFarb->setFrameShape(QFrame::Box);
    m_shapeFarb->setToolTip(QStringLiteral("Papierfarbe"));

    m_barcode = new QToolButton(this);
    m_barcode->setObjectName(QStringLiteral("Cmd_Barcode"));
    m_barcode->setToolTip(
        QStringLiteral("EIN/AUS von Bar-Codes auf den Schiri-Zetteln. Zur schnelleren Ergebniseingabe mit einem "
                       "USB-Handscanner (Code 39 Full ASCII)."));
    m_barcode->setFocusPolicy(Qt::NoFocus);
    // the bars say what the switch is for; its caption "Ein" stands beside them while scanning is on
    m_barcode->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_scanner = new QLineEdit(this);
    m_scanner->setObjectName(QStringLiteral("Txt_BarCode"));
    m_scanner->setFocusPolicy(Qt::ClickFocus);  // not in the tab order
    m_dummy = new QToolButton(this);
    m_dummy->setObjectName(QStringLiteral("Cmd_Dummy"));
    m_dummy->setText(QStringLiteral("Dummy"));
    // Placed above the visible area instead of being hidden, since a hidden widget cannot take the
    // focus in Qt.
    m_dummy->setGeometry(0, -100, 40, 20);
    // takes the focus when scanning is switched off, so the scanner field is left for good
    m_dummy->setFocusPolicy(Qt::StrongFocus);
    if (p3) {
        m_barcode->setGeometry(742, 35, 48, 18);
        m_barcode->setIconSize(QSize(18, 12));
        m_barcode->setIcon(graphic::picture(QStringLiteral("barcode1"), m_barcode->iconSize()));
        // under the scanning switch, where the 16-place page has it beside the switch: a new
        // operator finds it there, and it stays clear of the first round's names
        m_scanner->setGeometry(742, 56, 48, 20);
        m_shapePfeile = lineFrame(this, QStringLiteral("Shape_Pfeile"), {694, 2, 98, 30}, kCaption);
        m_arrows = new QWidget(this);
        m_arrows->setObjectName(QStringLiteral("Container1"));
        m_arrows->setGeometry(695, 3, 96, 28);
        struct Arrow {
            const char* name;
            QStyle::StandardPixmap icon;
            const char* tip;
            QToolButton* Commands::*button;
        };
        // Filled on this branch alone, so on the 16-place page these four fields of m_commands
        // stay null and a caller has to test them.
        const Arrow arrows[] = {
            {"V_Hoch", QStyle::SP_ArrowUp, "Feld nach oben.", &Commands::V_Hoch},
            {"V_Tief", QStyle::SP_ArrowDown, "Feld nach unten.", &Commands::V_Tief},
            {"V_Links", QStyle::SP_ArrowLeft, "Feld zurück.", &Commands::V_Links},
            {"V_Rechts", QStyle::SP_ArrowRight, "Feld nach rechts verschieben.", &Commands::V_Rechts}};
        // Four arrows of 24 pixels fill the container's 96 exactly.
        int x = 0;
        for (const Arrow& a : arrows) {
            m_commands.*a.button = addButton(m_arrows, a.name, x, 24, QString::fromUtf8(a.tip));
            (m_commands.*a.button)->setIcon(st->standardIcon(a.icon));
            x += 24;
        }
    } else {
        m_barcode->setGeometry(696, 4, 44, 26);
        m_barcode->setIconSize(QSize(18, 16));
        m_barcode->setIcon(graphic::picture(QStringLiteral("barcode1"), m_barcode->iconSize()));
        m_scanner->setGeometry(744, 5, 46, 24);
    }

    // the scan-call display, hidden until a call by scan fills it
    m_callBox = new QFrame(this);
    m_callBox->setObjectName(QStringLiteral("Cont_BC_Aufruf_anz"));
    static_cast<QFrame*>(m_callBox)->setFrameShape(QFrame::Box);
    m_callBox->setGeometry(250, 200, 300, 80);
    setFill(m_callBox, QColor(255, 255, 200));
    // The lines stand at y 4, 28 and 52, and the last ends at 74 inside the height of 80. No
    // pointers are kept: scanCallLine finds the labels again by these object names, so a changed
    // name would leave the display without text.
    for (int i = 1; i <= 3; ++i) {
        auto* l = plainLabel(m_callBox);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        l->setGeometry(8, 4 + (i - 1) * 24, 284, 22);
        // The page's own text colour is pale and would hardly show on the light yellow box.
        setTextColour(l, Qt::black);
        // read from a step away while the table is chosen
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_callBox->hide();

    // The order matters. The two connect steps use the labels and results that buildTree and
    // buildThirdPlace create, numbers 65 to 67 included. The call box was made before the tree, so
    // it has to be raised at the end or the tree would cover it.
    buildTree();
    buildThirdPlace();
    buildFurniture();
    connectNameMenu();
    connectMouse();
    m_callBox->raise();
}

// Searches inside the call box, not the page, because the round captions and the third-place
// caption also use names such as Label1.
QLabel* BracketPage::scanCallLine(int i) const {
    return m_callBox->findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
}

void BracketPage::showScanCall(const QString& upper, const QString& lower, const QString& round) {
    const QString texts[3] = {upper, lower, round};
    for (int i = 1; i <= 3; ++i)
        if (QLabel* l = scanCallLine(i)) l->setText(texts[i - 1]);
    m_callBox->show();
    m_callBox->raise();
}

// Needs the scanner field and the paper-colour shape to exist already, as it installs the event
// filter on both.
void BracketPage::buildFurniture() {
    const bool p3 = m_a == 32;
    QStyle* st = style();
    // the transparent click area that lies under the scanner field
    m_shapeBarCode = new QFrame(this);
    m_shapeBarCode->setObjectName(QStringLiteral("Shape_BarCode"));
    m_shapeBarCode->setFrameShape(QFrame::NoFrame);
    // The area reaches at least 2 pixels beyond the scanner field on its left and top, so a click
    // just beside the field still counts as one on the area.
    m_shapeBarCode->setGeometry(p3 ? QRect(740, 54, 52, 24) : QRect(742, 2, 50, 30));
    m_shapeBarCode->setToolTip(
        QStringLiteral("Wenn ein USB-Handscanner angeschlossen ist (Code 39 Full ASCII), hier autom. Eingabe des "
                       "gelesenen Bar-Code vom Schiri-Zettel !"));
    m_shapeBarCode->installEventFilter(this);
    // The click area was created after the field and would lie over it, taking its clicks; raising
    // the field puts it back on top.
    m_scanner->raise();
    m_scanner->installEventFilter(this);
    m_shapeFarb->installEventFilter(this);

    const int x = p3 ? 670 : 640, y = p3 ? 500 : 64;
    m_image1 = new QToolButton(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAutoRaise(true);
    m_image1->setFocusPolicy(Qt::NoFocus);
    m_image1->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    m_image1->setIconSize(QSize(24, 24));
    m_image1->setGeometry(x, y, 30, 30);
    m_image1->setToolTip(p3 ? QStringLiteral("Klicken für Erklärungen zum KO-Feld: ")
                            : QStringLiteral("Klicken für Erklärungen zum KO-Feld"));
    auto* mini = m_commands.Cmd_Miniauswahl = new QToolButton(this);
    mini->setObjectName(QStringLiteral("Cmd_Miniauswahl"));
    mini->setFocusPolicy(Qt::NoFocus);
    mini->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    mini->setGeometry(x + 34, y, 30, 30);
    mini->setToolTip(QStringLiteral("Miniatur Anzeige der Felder"));
    auto* clear = m_commands.Cmd_Mini_Clear = new QToolButton(this);
    clear->setObjectName(QStringLiteral("Cmd_Mini_Clear"));
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setIcon(st->standardIcon(QStyle::SP_DialogDiscardButton));
    clear->setGeometry(x + 68, y, 30, 30);
    clear->setToolTip(QStringLiteral("Mini Felder ausschalten !"));
}

// A button made here never takes the focus when clicked, so using the command bar does not by
// itself pull the focus out of the scanner field. The name and tip may hold umlauts and are
// therefore passed as UTF-8.
QToolButton* BracketPage::addButton(QWidget* bar, const char* name, int x, int w, const QString& tip) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, 0, w, bar->height() > 0 ? bar->height() : 30);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(18, 18));
    return b;
}

// 16 rows of 32 and 32 rows of 16 both make 512 pixels, so the two trees have the same height. The
// value must stay even, as labelY steps by half a row.
int BracketPage::rowHeight() const { return m_a == 16 ? 32 : 16; }
int BracketPage::labelHeight() const { return m_a == 16 ? 18 : 15; }
int BracketPage::columns() const { return m_a == 16 ? 5 : 6; }

// Column 0 starts at 28 to leave room for the draw numbers, which end at 25. The later columns are
// 144 apart on the 16-place page (204, 348, 492, 636) and 124 apart on the other (170, 294, 418,
// 542, 666).
int BracketPage::columnX(int c) const {
    if (c <= 0) return 28;
    if (m_a == 16) return c == 4 ? 636 : 204 + (c - 1) * 144;
    return c == 5 ? 666 : 170 + (c - 1) * 124;
}

// Apart from the last column these widths stay below the column step, so a name is cut off before
// it runs into the next column.
int BracketPage::columnWidth(int c) const {
    if (m_a == 16) return c == 0 ? 170 : c == 4 ? 150 : 140;
    return c == 0 ? 138 : c == 5 ? 124 : 120;
}

// With 32 places label 1 gets 56 + 0 + 8 - 7 = 57 and label 3 gets 73; label 2, which they feed,
// gets 65.
int BracketPage::labelY(int n) const {
    // in-order numbering: label n lies halfway between its two feeders
    return kTreeTop + (n - 1) * rowHeight() / 2 + rowHeight() / 2 - labelHeight() / 2;
}

// Creates the labels of numbers 1 to 2 * m_a - 1, which is 63 or 31. Array slots above that stay
// null on the smaller page, apart from the third-place numbers that buildThirdPlace fills.
void BracketPage::buildTree() {
    const int lh = labelHeight();
    const int last = columns() - 1;
    QFont small = font();
    small.setPixelSize(m_a == 16 ? 11 : 9);

    // round captions over the columns; Page3's last column has "Gewinner:" of its own
    const int captionY = kTreeTop - 20;
    // Captions are stored from index 1, so column 0 goes to m_round[1] and slot 0 stays null.
    for (int c = 0; c < 5; ++c) {
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(c + 1));
        l->setGeometry(columnX(c) + (c == 0 ? 0 : 4), captionY, columnWidth(c) - 6, 18);
        QFont b = font();
        b.setBold(true);
        l->setFont(b);
        m_round[size_t(c + 1)] = l;
    }
    if (m_a == 32) {
        m_label6 = plainLabel(QStringLiteral("Gewinner:"), this);
        m_label6->setObjectName(QStringLiteral("Label6"));
        QFont b = font();
        b.setBold(true);
        m_label6->setFont(b);
        m_label6->setGeometry(columnX(5) + 4, captionY, 70, 18);
        m_linieOben = lineFrame(this, QStringLiteral("Linie_oben"), {2, kTreeTop - 2, columnX(1) - 6, 2}, Qt::yellow);
        m_linieUnten = lineFrame(this, QStringLiteral("Linie_unten"),
                                 {2, kTreeTop + 32 * rowHeight() + 2, columnX(1) - 6, 2}, Qt::yellow);
        m_linieOben->hide();
        m_linieUnten->hide();
    }

    // Parent of the tree's result labels, so that a right click between them can be told from one
    // on the page.
    m_ergebn = new QWidget(this);
    m_ergebn->setObjectName(QStringLiteral("Cont_Ergebn"));
    m_ergebn->setGeometry(0, kTreeTop, width() > 0 ? 793 : 793, m_a * rowHeight() + 4);

    for (int n = 1; n < 2 * m_a; ++n) {
        const int c = columnOf(n);
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("F%1").arg(n));
        l->setGeometry(columnX(c) + (c == 0 ? 0 : 4), labelY(n), columnWidth(c) - (c == 0 ? 0 : 6), lh);
        setTextColour(l, toColor(bracket_pages::kOther));
        m_F[size_t(n)] = l;
        if (n % 2 == 0) {
            auto* e = plainLabel(m_ergebn);
            e->setObjectName(QStringLiteral("E%1").arg(n));
            e->setFont(small);
            // The container begins at kTreeTop, so that offset is taken off the page coordinate
            // again. Its left edge is 0, and x needs no such correction.
            e->setGeometry(columnX(c) + 8, labelY(n) + lh + 1 - kTreeTop, columnWidth(c) - 12, small.pixelSize() + 3);
            setTextColour(e, QColor(255, 230, 160));
            m_E[size_t(n)] = e;
            // the marker line joins the two feeders' lines
            const int p = lowBit(n);
            // The feeders lie half the lowest bit above and below: label 12 has 10 and 14, label 2
            // has 1 and 3. The line runs from the bottom edge of the one to that of the other,
            // where paintEvent draws their lines.
            const int y1 = labelY(n - p / 2) + lh, y2 = labelY(n + p / 2) + lh;
            // Labels 2, 6, 10 and so on form column 1, whose marker line is 2 wide; the later
            // rounds get 3. Both are set around columnX(c) - 3, the x at which the feeders'
            // painted lines end.
            const int w = n % 4 == 2 ? 2 : 3;
            m_V[size_t(n)] =
                lineFrame(this, QStringLiteral("V%1").arg(n), {columnX(c) - 3 - w / 2, y1, w, y2 - y1 + 1}, Qt::white);
        }
        if (n % 2 == 1) {
            // Odd labels are the first column, so label 1 is place 1, label 3 place 2 and label 63
            // place 32.
            const int k = (n + 1) / 2;
            auto* s = plainLabel(QString::number(k), this);
            s->setObjectName(QStringLiteral("SNr%1").arg(k));
            s->setFont(small);
            s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            s->setGeometry(2, labelY(n), 23, lh);
            setTextColour(s, QColor(185, 195, 215));
            m_snr[size_t(k)] = s;
        }
    }
    (void)last;
    // Puts the container under its sibling widgets; otherwise it would cover controls made earlier
    // that reach into its area, such as the scanner field at y 56 on the 32-place page.
    m_ergebn->lower();
}

// Builds a small bracket of its own: 65 and 67 are the two players and 66 the winner. These
// numbers lie above both trees and share the label arrays with them, so render and the event
// filter can treat them alike. The box stays hidden until a model asks for it.
void BracketPage::buildThirdPlace() {
    const bool p3 = m_a == 32;
    m_platz3 = new QFrame(this);
    m_platz3->setObjectName(QStringLiteral("Cont_Platz3"));
    const QRect box =
        p3 ? QRect(664, kTreeTop + 20 * rowHeight(), 126, 100) : QRect(610, kTreeTop + 12 * rowHeight(), 180, 110);
    m_platz3->setGeometry(box);
    setFill(m_platz3, kBackground.lighter(130));
    const int lh = labelHeight();
    const int w = box.width() - 26;
    auto* cap = plainLabel(QStringLiteral("Platz 3"), m_platz3);
    cap->setObjectName(QStringLiteral("Label1"));
    QFont b = font();
    b.setBold(true);
    cap->setFont(b);
    cap->setGeometry(4, 1, 80, lh);
    // Coordinates are relative to the box, unlike those of the tree labels.
    auto name = [&](int n, int x, int y, int width) {
        auto* l = plainLabel(m_platz3);
        l->setObjectName(QStringLiteral("F%1").arg(n));
        l->setGeometry(x, y, width, lh);
        setTextColour(l, toColor(bracket_pages::kOther));
        m_F[size_t(n)] = l;
    };
    // The winner's name goes below both players, not between them as in the tree. With a label
    // height of 15 the three tops are 19, 44 and 65, and the result line at 81 still fits the box
    // height of 100.
    const int y65 = lh + 4, y67 = y65 + lh + 10, y66 = y67 + lh + 6;
    name(65, 4, y65, w);
    name(67, 4, y67, w);
    name(66, 4, y66, box.width() - 8);
    auto* h = lineFrame(m_platz3, QStringLiteral("Linie_Horizontal"), {4, y65 + lh, w + 4, 1}, kLine);
    auto* h2 = lineFrame(m_platz3, QStringLiteral("Linie_Vertikal"), {4, y67 + lh, w + 4, 1}, kLine);
    (void)h;
    (void)h2;
    // Starts at w + 8, where the two horizontal lines end, and joins them from the upper to the
    // lower one.
    m_V[66] = lineFrame(m_platz3, QStringLiteral("V66"), {w + 8, y65 + lh, 2, y67 - y65 + 1}, Qt::white);
    QFont small = font();
    small.setPixelSize(m_a == 16 ? 11 : 9);
    m_E[66] = plainLabel(m_platz3);
    m_E[66]->setObjectName(QStringLiteral("E66"));
    m_E[66]->setFont(small);
    m_E[66]->setGeometry(8, y66 + lh + 1, box.width() - 12, small.pixelSize() + 3);
    setTextColour(m_E[66], QColor(255, 230, 160));
    m_platz3->hide();
}

// Must run after both build steps, since it uses the name and result labels without creating them.
// The label's text is tested at the time of the click, so a name changed by render needs no new
// connection.
void BracketPage::connectNameMenu() {
    // the root, and an even label that shows a running table, open no menu
    for (int n = 1; n < 2 * m_a; ++n) {
        QLabel* l = m_F[size_t(n)];
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, [this, n, l] {
            if (!bracket::opensNameMenu(n, m_a, l->text())) return;
            const QVariant tag = l->property("Tag");
            // The tag set by render wins. Before the first render, or when it is empty, the tag is
            // worked out from the label number.
            const int t =
                tag.isValid() && !tag.toString().isEmpty() ? tag.toString().toInt() : bracket::labelTag(n, m_a);
            emit nameMenuRequested(n, t);
        });
        // PreventContextMenu keeps the right click at the result label; the default policy could
        // pass it on to the container and raise the results hint.
        if (n % 2 == 0) m_E[size_t(n)]->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    m_ergebn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ergebn, &QWidget::customContextMenuRequested, this, [this] { emit resultsHintRequested(); });
    // The winner label 66 is left out and does not raise this signal.
    for (int n : {65, 67}) {
        QLabel* l = m_F[size_t(n)];
        if (!l) continue;
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this, [this] { emit platz3MenuRequested(); });
    }
}

// Each name gets a line along its bottom edge. Label 1 on the 32-place page has its line at y 57 +
// 15 = 72, from x 28 to 167, and label 2 starts its own at 167, so the rounds join without a gap.
void BracketPage::paintEvent(QPaintEvent*) {
    // the bracket's lines under every name; the marker lines join them
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kLine);
    const int lh = labelHeight();
    const int last = columns() - 1;
    for (int n = 1; n < 2 * m_a; ++n) {
        const int c = columnOf(n);
        const int y = labelY(n) + lh;
        const int x1 = c == 0 ? columnX(0) : columnX(c) - 3;
        // The last column has no next one to reach, so its line ends near its own right edge.
        const int x2 = c == last ? columnX(c) + columnWidth(c) - 4 : columnX(c + 1) - 3;
        p.drawLine(x1, y, x2, y);
    }
}

// Copies the model into the widgets and may be called as often as wanted. Text and colour of the
// many tree labels are set when they differ from what is shown, which spares needless restyling
// and repainting on a refresh.
void BracketPage::render(const bracket_pages::PageModel& m) {
    m_disz->setText(m.disz_txt);
    m_feld->setText(m.feld_gr);
    m_tische->setText(m.tische_belegt);
    setFill(m_shapeFarb, toColor(bracket_pages::Rgb::fromValue(m.shape_farb)));
    auto name = [&](int n) {
        QLabel* l = m_F[size_t(n)];
        const bracket_pages::NameLabel& x = m.F[size_t(n)];
        if (l->text() != x.caption) l->setText(x.caption);
        const int c = x.colour.value();
        // The cache holds the colour value plus 1, so that 0 can mean "never set". Black with the
        // value 0 is stored as 1 and is therefore still applied on the first call.
        if (m_colour[size_t(n)] != c + 1) {
            setTextColour(l, toColor(x.colour));
            m_colour[size_t(n)] = c + 1;
        }
        // Kept as a dynamic property on the label; the name menu reads it back at the click.
        l->setProperty("Tag", x.tag);
        l->setProperty("Comment", x.comment);
    };
    auto marker = [&](int n) {
        const int c = m.V[size_t(n)].value();
        if (m_vColour[size_t(n)] != c + 1) {
            setFill(m_V[size_t(n)], toColor(m.V[size_t(n)]));
            m_vColour[size_t(n)] = c + 1;
        }
    };
    for (int n = 1; n < 2 * m_a; ++n) {
        name(n);
        if (n % 2 == 0) {
            if (m_E[size_t(n)]->text() != m.E[size_t(n)]) m_E[size_t(n)]->setText(m.E[size_t(n)]);
            marker(n);
        }
    }
    for (int k = 1; k <= m_a; ++k) {
        if (m_snr[size_t(k)]->text() != m.snr[size_t(k)]) m_snr[size_t(k)]->setText(m.snr[size_t(k)]);
        const QString tip = plainTip(m.snrTip[size_t(k)]);
        if (m_snr[size_t(k)]->toolTip() != tip) m_snr[size_t(k)]->setToolTip(tip);
    }
    // Filled even while the box is hidden, so it has the right content when it is shown.
    for (int n : {65, 66, 67}) name(n);
    m_E[66]->setText(m.E[66]);
    marker(66);
    m_platz3->setVisible(m.platz3);
    // The arrows, the yellow lines and the winner caption exist on the 32-place page alone; on the
    // other their pointers are null and must not be used.
    if (m_a == 32) {
        for (int c = 1; c <= 5; ++c) m_round[size_t(c)]->setText(m.roundCaption[size_t(c)]);
        m_arrows->setVisible(m.arrows);
        m_shapePfeile->setVisible(m.arrows);
        m_linieOben->setVisible(m.linieOben);
        m_linieUnten->setVisible(m.linieUnten);
        m_label6->setVisible(m.label6);
    } else {
        for (int c = 1; c <= 5; ++c) m_round[size_t(c)]->setText(m.roundCaption[size_t(c)]);
    }
}

// --- dragging a name and the double click on a result -----------------------------------------

void BracketPage::setMouseStore(int* x, int* y) {
    // The pointers are used, not the values, so each press writes straight into the caller's
    // variables. These must outlive the page or be taken back with null, which returns that
    // coordinate to the page's own store.
    m_mouseX = x ? x : &m_ownMouseX;
    m_mouseY = y ? y : &m_ownMouseY;
}

void BracketPage::connectMouse() {
    // the drag runs inside the page (no system drag), so it works alike on every platform
    for (int n = 1; n < 2 * m_a; ++n) m_F[size_t(n)]->installEventFilter(this);
    for (int n : {65, 66, 67}) m_F[size_t(n)]->installEventFilter(this);
    for (int n = 2; n < 2 * m_a; n += 2) m_E[size_t(n)]->installEventFilter(this);
    m_E[66]->installEventFilter(this);
}

// Sees the events of the watched widgets before they do. Except for Return and Enter in the
// scanner field it passes them on, so the widgets keep their normal behaviour. The special
// controls are dealt with first, then the results, then the names.
bool BracketPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_scanner) {
        if (type == QEvent::FocusIn) emit scannerFocusIn();
        if (type == QEvent::FocusOut) emit scannerFocusOut();
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is the key of the number pad. Returning true ends the event here, so the line
            // edit does not handle the key as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit scannerReturnPressed();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_shapeBarCode) {
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit barcodeShapeClicked();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_shapeFarb) {
        if (type == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit paperColourRequested();
        return QWidget::eventFilter(watched, event);
    }
    // From here on just mouse events matter, and this test is what makes the cast below valid.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    int nameNo = 0, resultNo = 0;
    // The label's number is found by comparing pointers. Empty slots do no harm, as the watched
    // object is never null, and 0 stands for no match in both searches.
    for (int n = 1; n <= 67 && !nameNo; ++n)
        if (m_F[size_t(n)] == watched) nameNo = n;
    for (int n = 2; n <= 66 && !nameNo && !resultNo; n += 2)
        if (m_E[size_t(n)] == watched) resultNo = n;

    if (resultNo) {
        if (type == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
            emit resultCorrectionRequested(resultNo, m_E[size_t(resultNo)]->text());
        return QWidget::eventFilter(watched, event);
    }
    if (!nameNo) return QWidget::eventFilter(watched, event);
    QLabel* label = m_F[size_t(nameNo)];
    const QPoint g = me->globalPosition().toPoint();
    switch (type) {
    // Notes the starting point in screen coordinates and drops an earlier drag. The second press
    // of a double click arrives as its own event type and is treated the same way.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        *m_mouseX = g.x();
        *m_mouseY = g.y();
        m_dragSource = 0;
        break;
    case QEvent::MouseMove: {
        // Does nothing once a drag is under way, when another button is held besides the left one,
        // or when the label is empty. The press alone starts no drag; dragsFrom first has to
        // accept the path from the stored point.
        if (m_dragSource || me->buttons() != Qt::LeftButton || label->text().isEmpty()) break;
        // the winner labels (and F66) never drag a running match's table note
        const bool evenForm = nameNo % 2 == 0 || nameNo == 66;
        if (evenForm && bracket_pages::showsTable(label->text())) break;
        if (dragsFrom(QPoint(*m_mouseX, *m_mouseY), g)) {
            m_dragSource = nameNo;
            label->setCursor(Qt::ClosedHandCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragSource || me->button() != Qt::LeftButton) break;
        const int source = m_dragSource;
        // Cleared before the signal goes out, so a slot that runs an event loop of its own finds
        // no drag still open.
        m_dragSource = 0;
        m_F[size_t(source)]->unsetCursor();
        // the pressed label holds the mouse: the drop target is the tree label under the pointer
        QWidget* under = childAt(mapFromGlobal(g));
        // Stays 0 when the pointer is over a result, a marker line, the third-place box or outside
        // the page, and the drop is then dropped silently.
        int target = 0;
        for (int n = 1; n < 2 * m_a && !target; ++n)
            if (m_F[size_t(n)] == under) target = n;
        // The labels 65 to 67 lie above the tree's range, so a drag begun in the third-place box
        // ends without a signal. A release over the source itself is reported with two equal
        // numbers.
        if (target && source < 2 * m_a) emit dropRequested(source, target);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void BracketPage::contextMenuEvent(QContextMenuEvent* e) {
    // reached only from the free page: the labels and the results container handle their own
    emit pageHintRequested();
    e->accept();
}

// Gives null for a name that no button has, such as an arrow on the 16-place page.
QToolButton* BracketPage::button(const QString& objectName) const { return findChild<QToolButton*>(objectName); }
// A number within the range can still give null: 64 is not used on either page, and 32 to 63 are
// empty on the 16-place page.
QLabel* BracketPage::nameLabel(int n) const { return n >= 1 && n <= 67 ? m_F[size_t(n)] : nullptr; }
// Results belong to even numbers, so an odd n gives null; the same holds for the marker lines
// below.
QLabel* BracketPage::resultLabel(int n) const { return n >= 1 && n <= 66 ? m_E[size_t(n)] : nullptr; }
QFrame* BracketPage::markerLine(int n) const { return n >= 1 && n <= 66 ? m_V[size_t(n)] : nullptr; }
// The limit is that of the larger page; on the 16-place page 17 to 32 give null.
QLabel* BracketPage::drawNumber(int k) const { return k >= 1 && k <= 32 ? m_snr[size_t(k)] : nullptr; }

}  // namespace ui

/*
 * Builds a fixed picture of a knockout bracket from ordinary labels and frames, with explaining
 * notes to its right. The labels are numbered 1 to 63 from top to bottom, so the number alone
 * yields a label's column, height, opponent and feeding labels. The constructor places all widgets
 * and fills in the sample players, winners and results; paintEvent() draws the lines under the
 * names from the same position helpers, so picture and labels stay aligned. Apart from the close
 * button, the only reaction is a short notice on a right click in the results area.
 */
#include "ui/bracket_pages/help_screen.h"

#include "platform/desk.h"
#include "ui/controls/colours.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

const QColor kBackground(24, 48, 88);
const QColor kLine(150, 165, 190);
const QColor kCaption(205, 218, 240);
const QColor kNote(255, 240, 170);
constexpr int kTreeTop = 56;
constexpr int kRow = 16;
constexpr int kLabelH = 15;

// Gives the lowest set bit of n, which is the size of the step between rounds: 1 for odd n, 4 for
// n = 12, 32 for the root. In two's complement, -n shares with n only that bit.
int lowBit(int n) { return n & -n; }
// The column is the exponent of the lowest bit, found by halving it down to 1. Odd numbers give 0,
// n = 12 gives 4, 2, 1 and so column 2, and n = 32 gives column 5, the winner's.
int columnOf(int n) {
    int c = 0;
    for (int p = lowBit(n); p > 1; p >>= 1) ++c;
    return c;
}

// Entry k - 1 belongs to place k, that is to label 2k - 1. An empty string marks a place without a
// player; F1, opposite the first such place, therefore moves on by a bye.
const char* const kSample[32] = {"Krämer, Jonas",
                                 "",
                                 "Vogt, Lena",
                                 "Brandt, Paul",
                                 "Seidel, Mia",
                                 "Lorenz, Finn",
                                 "Haas, Emma",
                                 "Busch, Noah",
                                 "Winter, Lea",
                                 "Roth, Elias",
                                 "Franke, Marie",
                                 "Schulze, Ben",
                                 "Kuhn, Sophie",
                                 "Berger, Luis",
                                 "Pohl, Hannah",
                                 "Arnold, Felix",
                                 "Sommer, Clara",
                                 "Graf, Leon",
                                 "Jung, Ida",
                                 "Frey, Anton",
                                 "Lang, Nora",
                                 "Ernst, Karl",
                                 "Wolf, Greta",
                                 "Otto, Max",
                                 "Peters, Ella",
                                 "Baum, Moritz",
                                 "Keller, Lina",
                                 "Horn, Theo",
                                 "Marx, Frieda",
                                 "Vogel, Jan",
                                 "",
                                 "Stein, Ole"};

}  // namespace

QString HelpScreen::sampleEntry(int n) {
    if (n < 1 || n > 63 || n % 2 == 0) return {};
    // Only odd labels are places of the first round. n = 19 gives k = 10, hence kSample[9] and the
    // made-up number 10 * 3 + 100 = 130, written "130-Roth, Elias". The cut at 20 characters
    // counts number and hyphen too.
    const int k = (n + 1) / 2;
    const QString name = QString::fromUtf8(kSample[k - 1]);
    if (name.isEmpty()) return {};
    // as slot texts are written: the number right-aligned in three characters, a hyphen, the name cut short
    return (QString::number(k * 3 + 100).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('-') + name).left(20);
}

QString HelpScreen::sampleTag(int n) {
    if (n < 1 || n > 63 || n == 32) return {};
    // Labels of one column lie 2p apart, and n / p is odd, so its remainder by 4 tells the upper
    // partner (1) from the lower (3). F18 has p = 2 and 9 % 4 = 1, so its opponent is 22; F22 has
    // 11 % 4 = 3 and points back to 18. The root has no partner and is sorted out above.
    const int p = lowBit(n);
    return QString::number((n / p) % 4 == 1 ? n + 2 * p : n - 2 * p);
}

// Columns 1 to 5 start 124 pixels apart, at 170, 294, 418, 542 and 666. paintEvent() ends each
// line at the start of the next column, so a change here moves lines and labels together.
int HelpScreen::columnX(int c) { return c <= 0 ? 28 : c == 5 ? 666 : 170 + (c - 1) * 124; }
int HelpScreen::columnWidth(int c) { return c == 0 ? 138 : c == 5 ? 124 : 120; }
// Each step in n is half a row, 8 pixels: F1 lies at y 57, F2 at 65 and F3 at 73. A later-round
// label thus falls midway between the two that feed it.
int HelpScreen::labelY(int n) { return kTreeTop + (n - 1) * kRow / 2 + kRow / 2 - kLabelH / 2; }

// The desk is kept by reference and used on a right click, so it must outlive the screen. onClose
// may be empty.
HelpScreen::HelpScreen(platform::Desk& desk, std::function<void()> onClose, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_desk(desk), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("hlp_kofeld"));
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    setFixedSize(1190, 640);
    const QFont f = arialFont(11);
    setFont(f);
    setTextColour(this, kCaption);
    QFont small = f;
    small.setPixelSize(9);
    QFont bold = f;
    bold.setBold(true);

    // head boxes with sample values
    auto head = [&](const QString& text, const QRect& g) {
        auto* e = new QLineEdit(text, this);
        e->setEnabled(false);
        e->setGeometry(g);
    };
    head(QStringLiteral("Test-Disziplin"), {326, 4, 150, 26});
    head(QStringLiteral("64er Feld"), {480, 4, 74, 26});
    head(QStringLiteral("13 Tische belegt."), {558, 4, 106, 26});
    auto* farb = new QFrame(this);
    farb->setObjectName(QStringLiteral("Shape_farb"));
    farb->setFrameShape(QFrame::Box);
    farb->setGeometry(668, 6, 22, 22);
    // A plain widget paints its palette's Window colour only with this switched on; otherwise the
    // sample colour would not show.
    farb->setAutoFillBackground(true);
    QPalette fp = farb->palette();
    fp.setColor(QPalette::Window, QColor(255, 255, 210));
    farb->setPalette(fp);

    // the arrows of the 32-slot window, as a picture
    auto* arrows = new QWidget(this);
    arrows->setObjectName(QStringLiteral("Container1"));
    arrows->setGeometry(695, 3, 96, 28);
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
        const char* tip;
    } arrowList[] = {{"V_Hoch", QStyle::SP_ArrowUp, "Feld nach oben."},
                     {"V_Tief", QStyle::SP_ArrowDown, "Feld nach unten."},
                     {"V_Links", QStyle::SP_ArrowLeft, "Feld zurück."},
                     {"V_Rechts", QStyle::SP_ArrowRight, "Feld nach rechts verschieben."}};
    int ax = 0;
    for (const auto& a : arrowList) {
        auto* b = new QToolButton(arrows);
        b->setObjectName(QString::fromUtf8(a.name));
        b->setIcon(style()->standardIcon(a.icon));
        b->setToolTip(QString::fromUtf8(a.tip));
        b->setGeometry(ax, 0, 24, 28);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);  // a picture: no click
        ax += 24;
    }

    const char* const rounds[] = {"1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale", "Finale", "Gewinner:"};
    for (int c = 0; c < 6; ++c) {
        auto* l = plainLabel(QString::fromUtf8(rounds[c]), this);
        l->setFont(bold);
        l->setGeometry(columnX(c) + (c == 0 ? 0 : 4), kTreeTop - 20, columnWidth(c) - 6, 18);
    }

    m_ergebn = new QWidget(this);
    m_ergebn->setObjectName(QStringLiteral("Cont_Ergebn"));
    m_ergebn->setGeometry(0, kTreeTop, 793, 32 * kRow + 4);
    // The signal connected below is sent only under this policy.
    m_ergebn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ergebn, &QWidget::customContextMenuRequested, this,
            [this] { m_desk.waitNotice(QStringLiteral(" Menü: --> auf Spieler klicken !"), 1500); });

    for (int n = 1; n < 64; ++n) {
        const int c = columnOf(n);
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("F%1").arg(n));
        // Labels of later rounds are set in by 4 pixels to clear the vertical bar at their
        // column's left edge; the first column has no bar.
        l->setGeometry(columnX(c) + (c == 0 ? 0 : 4), labelY(n), columnWidth(c) - (c == 0 ? 0 : 6), kLabelH);
        l->setProperty("Tag", sampleTag(n));
        l->setContextMenuPolicy(Qt::PreventContextMenu);  // the sample reacts to nothing
        setTextColour(l, QColor(120, 230, 120));
        // Even labels stay empty at first, as they hold winners; a few are filled after the loop.
        if (n % 2 == 1) l->setText(sampleEntry(n));
        m_F[n] = l;
        if (n % 2 == 0) {
            auto* e = plainLabel(m_ergebn);
            e->setObjectName(QStringLiteral("E%1").arg(n));
            e->setFont(small);
            // The result sits one pixel below the line under the winner's name. Its parent is the
            // container, which begins at kTreeTop, so that offset is taken off: for n = 18, 193 +
            // 15 + 1 - 56 = 153.
            e->setGeometry(columnX(c) + 8, labelY(n) + kLabelH + 1 - kTreeTop, columnWidth(c) - 12, 12);
            // With this policy Qt does not pass the request on to the parent, so a right click on
            // a result does not raise the container's notice.
            e->setContextMenuPolicy(Qt::PreventContextMenu);
            setTextColour(e, QColor(255, 230, 160));
            m_E[n] = e;
            const int p = lowBit(n);
            auto* v = new QFrame(this);
            v->setObjectName(QStringLiteral("V%1").arg(n));
            // The bar joins the lines under the two labels feeding n, which lie p / 2 away on
            // either side. For n = 20, p is 4 and the feeders are F18 and F22 at y 193 and 225, so
            // the bar runs from 208 to 240 and is 33 pixels high.
            const int y1 = labelY(n - p / 2) + kLabelH, y2 = labelY(n + p / 2) + kLabelH;
            v->setGeometry(columnX(c) - 4, y1, 2, y2 - y1 + 1);
            v->setAutoFillBackground(true);
            QPalette vp = v->palette();
            // The one red bar, for the match of F5 and F7, is the example for the note in Label10.
            vp.setColor(QPalette::Window, n == 6 ? Qt::red : Qt::white);
            v->setPalette(vp);
        } else {
            auto* s = plainLabel(QString::number((n + 1) / 2), this);
            s->setObjectName(QStringLiteral("SNr%1").arg((n + 1) / 2));
            s->setFont(small);
            s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            s->setGeometry(2, labelY(n), 23, kLabelH);
        }
    }
    // The container covers the whole bracket area, so it goes behind its siblings to leave the
    // name labels on top for drawing and for the mouse.
    m_ergebn->lower();
    // winners: F2 through a bye, F18, F22 and F42 by matches
    for (const auto& [w, from] : {std::pair{2, 1}, {18, 19}, {22, 21}, {42, 43}}) m_F[w]->setText(m_F[from]->text());
    m_E[18]->setText(QStringLiteral("5,-8,6,-12,9"));
    m_E[22]->setText(QStringLiteral("5,8,7"));
    // These colours illustrate Label14 against the green default: F9 is a player busy elsewhere,
    // while F25 and F27 are opponents whose match is running, hence both red.
    setTextColour(m_F[9], QColor(110, 160, 255));
    setTextColour(m_F[25], QColor(255, 90, 90));
    setTextColour(m_F[27], QColor(255, 90, 90));

    // the notes
    auto note = [&](const char* name, const QString& text, const QRect& g) {
        auto* l = plainLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        l->setWordWrap(true);
        l->setGeometry(g);
        setTextColour(l, kNote);
        return l;
    };
    const int nx = 800, nw = 380;
    // Starts at x 286, exactly where E18 ends (170 + 8 + 108), so that its arrow points at that
    // result. Moving column 1 or E18 means moving this note as well.
    note("Label7", QStringLiteral("  <-- Ergebniss ändern: DblClick"), {286, labelY(18) + 14, 160, 16});
    note("Label8",
         QStringLiteral("Rechte Maustaste = Menü, oder Name in das Gewinnerfeld ziehen "
                        "(zuerst anklicken, dann ziehen)."),
         {nx, 40, nw, 32});
    note("Label9", QStringLiteral("Rechte Maustaste = Menü, oder Freilos in das Feld ziehen."), {nx, 76, nw, 32});
    note("Label10", QStringLiteral("Rote Markierung: der Schiedsrichter-Zettel wurde gedruckt."), {nx, 112, nw, 32});
    note("Label11",
         QStringLiteral("Papierfarbe: Hinweis für die Ausdrucke, wenn jede Disziplin ihr eigenes "
                        "Papier hat. Doppelklick = Farbe ändern."),
         {nx, 148, nw, 44});
    note("Label12", QStringLiteral(" I"), {692, 30, 12, 16});
    note("Label13", QStringLiteral("Steuerung für Felder größer als 32 Plätze (höchstens 512)."), {nx, 196, nw, 32});
    note("Label14",
         QStringLiteral("Blaue Schrift: spielt in einer anderen Disziplin oder ist Schiedsrichter. "
                        "Grün = spielbereit, Rot = Spiel läuft."),
         {nx, 232, nw, 44});
    note("Label15", QStringLiteral("Die Erklärung gilt für ein normales Turnier mit Aufruf der Spiele."),
         {nx, 280, nw, 32});
    note("Label16",
         QStringLiteral("Bei einem Turnier mit Zeitplan sind alle Spieler grün, und in die Spiele-Liste "
                        "wird nichts eingetragen."),
         {nx, 316, nw, 44});
    note("Label17",
         QStringLiteral("Korrektur oder Rückzug eines Gewinners durch Ziehen und Ablegen "
                        "(zuerst den Namen anklicken, dann ziehen)."),
         {nx, 364, nw, 44});
    auto* c2 = new QFrame(this);
    c2->setObjectName(QStringLiteral("Container2"));
    c2->setFrameShape(QFrame::Box);
    c2->setGeometry(nx, 416, nw, 40);
    auto* c2l = plainLabel(QStringLiteral("Mauszeiger über SetzNr. = Detailanzeige Spieler"), c2);
    c2l->setGeometry(40, 10, nw - 50, 20);
    setTextColour(c2l, kNote);
    for (int i = 0; i < 3; ++i) {
        auto* line = new QFrame(c2);
        line->setGeometry(8, 12 + i * 6, 24, 1);
        line->setFrameShape(QFrame::HLine);
    }
    auto* img = plainLabel(this);
    img->setObjectName(QStringLiteral("Image_Miniaufruf"));
    img->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(24, 24));
    img->setGeometry(nx, 466, 28, 28);
    note("Label18", QStringLiteral("  <-- Aufruf der Miniatur KO-Felder"), {nx + 30, 472, nw - 30, 16});

    auto* close = new QPushButton(QStringLiteral("Hilfe Beenden und Zurück"), this);
    close->setObjectName(QStringLiteral("Beenden"));
    close->setGeometry(nx + 80, 590, 220, 34);
    // Push buttons in a QDialog are auto-default, so without this the Return key would press it
    // and close the screen.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test.
        if (m_onClose) m_onClose();
        accept();
    });
}

// Numbers outside the bracket give a null pointer instead of reading past the array. Slot 0 of m_F
// stays unused so that the index equals the label number.
QLabel* HelpScreen::nameLabel(int n) const { return n >= 1 && n <= 63 ? m_F[n] : nullptr; }
// Results exist only for even numbers, so odd ones give a null pointer as well; a caller must
// check before use.
QLabel* HelpScreen::resultLabel(int n) const { return n >= 2 && n <= 62 && n % 2 == 0 ? m_E[n] : nullptr; }

void HelpScreen::keyPressEvent(QKeyEvent* e) {
    // left only through its button: Esc does not close it
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void HelpScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background goes first because it covers everything drawn before it; the child widgets
    // are painted over the result.
    p.fillRect(rect(), kBackground);
    p.setPen(kLine);
    for (int n = 1; n < 64; ++n) {
        const int c = columnOf(n);
        const int y = labelY(n) + kLabelH;
        // A line runs along the lower edge of its label to the bar of the next column: in column 0
        // from x 28 to 167, as column 1 starts at 170. The root has no next column, so its line
        // ends at 666 + 124 - 4 = 786.
        const int x1 = c == 0 ? columnX(0) : columnX(c) - 3;
        const int x2 = c == 5 ? columnX(c) + columnWidth(c) - 4 : columnX(c + 1) - 3;
        p.drawLine(x1, y, x2, y);
    }
    // With a one-pixel pen drawRect() reaches one pixel beyond the width and height given, so the
    // frame is shrunk to keep its right and lower edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace ui

/*
 * Lays out a knock-out bracket of 31 name labels by arithmetic: a label's number alone gives its
 * column, its height and the two labels that feed it, so the constructor and paintEvent() agree
 * without a stored layout. The constructor makes the widgets once; render() then pours a model
 * into them and sets the flag that lets the labels react to the mouse. Typed tables and times stay
 * in the boxes until entries() reads them by position. Buttons, drags and right clicks are passed
 * on as signals. The dialog stays open until finish() sets m_finishing, which closeEvent() checks.
 */
#include "ui/calling/time_plan_window.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include "ui/controls/colours.h"
#include "ui/controls/controls.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace ui {

namespace {

const QColor kBackground(24, 48, 88);
const QColor kLine(150, 165, 190);
const QColor kCaption(205, 218, 240);

constexpr int kTop = 84;      // top of F1
// First-column labels have odd numbers and so lie two half rows, 28 pixels, apart; a label is 18
// high, which leaves 10 free between them.
constexpr int kHalfRow = 14;  // label n lies (n - 1) half rows below F1
constexpr int kLabelH = 18;
constexpr int kColumnW = 144;

// The lowest set bit, for example 4 for 12, 2 for 30 and 1 for odd numbers.
int lowBit(int n) { return n & -n; }
// Counts how often the lowest set bit can be halved. Odd labels give column 0, labels 2, 6, 10 to
// 30 give 1, label 12 gives 2, labels 8 and 24 give 3, and the root 16 gives 4.
int columnOf(int n) {
    int c = 0;
    for (int p = lowBit(n); p > 1; p >>= 1) ++c;
    return c;
}
// The step of 151 leaves 7 pixels between columns of 144. Column 4 runs from 638 to 782, just
// inside the window's width of 793.
int columnX(int c) { return 34 + c * 151; }
// A label lies exactly midway between its feeders: 8 is at 182, 24 at 406 and 16 at 294.
int labelY(int n) { return kTop + (n - 1) * kHalfRow; }

QColor toColor(const bracket_pages::Rgb& c) { return QColor(c.r, c.g, c.b); }

QFrame* lineFrame(QWidget* parent, const char* name, const QRect& g) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setGeometry(g);
    setFill(f, QColor(255, 255, 0));
    f->hide();
    return f;
}

}  // namespace

// Places the widgets at fixed coordinates without a layout, hence the fixed window size. The
// children are owned by their parents. Some object names are needed later: arrow() finds the
// arrows by name, and render() the caption of the exit button.
TimePlanWindow::TimePlanWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("zeitplan"));
    setWindowTitle(QStringLiteral("Zeitplan:"));
    setModal(true);
    setFixedSize(793, 568);
    setAutoFillBackground(true);
    setFill(this, kBackground);
    setFont(arialFont(12));
    setTextColour(this, kCaption);

    // the head: discipline, size, paper colour
    m_disz = displayField(this, "disz_txt", QStringLiteral("Bitte Disziplin auswählen !"), {34, 8, 250, 24});
    m_feld = displayField(this, "Feld_gr", QStringLiteral("- - -"), {290, 8, 110, 24});
    for (QLineEdit* e : {m_disz, m_feld}) {
        QFont b = e->font();
        b.setBold(true);
        b.setPixelSize(13);
        e->setFont(b);
        setTextColour(e, Qt::black);
    }
    m_shapeFarb = new QFrame(this);
    m_shapeFarb->setObjectName(QStringLiteral("Shape_farb"));
    m_shapeFarb->setFrameShape(QFrame::Box);
    m_shapeFarb->setGeometry(408, 8, 44, 24);
    m_shapeFarb->setAutoFillBackground(true);
    // A QFrame has no double-click signal, so eventFilter() picks the event up.
    m_shapeFarb->installEventFilter(this);

    // captions of the first four columns
    for (int c = 1; c <= 4; ++c) {
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(c));
        l->setGeometry(columnX(c - 1), 46, kColumnW, 18);
        QFont b = font();
        b.setBold(true);
        l->setFont(b);
        // Slot 0 stays null so that the index equals the number in the object name; the arrays for
        // names, draw numbers and boxes work the same way.
        m_caption[size_t(c)] = l;
    }
    m_caption[1]->setText(QStringLiteral("1. Runde"));
    m_caption[2]->setText(QStringLiteral("1/4 Finale"));
    m_caption[3]->setText(QStringLiteral("1/2 Finale"));
    m_caption[4]->setText(QStringLiteral("Finale"));
    m_linieOben = lineFrame(this, "Linie_oben", {columnX(0), kTop - 10, kColumnW, 3});
    m_linieUnten = lineFrame(this, "Linie_unten", {columnX(0), labelY(31) + kLabelH + 8, kColumnW, 3});

    // the tree of names, the draw numbers and the boxes beside the even labels
    QFont boxFont = font();
    boxFont.setPixelSize(12);
    for (int n = 1; n <= 31; ++n) {
        auto* l = plainLabel(this);
        l->setObjectName(QStringLiteral("F%1").arg(n));
        l->setGeometry(columnX(columnOf(n)) + 2, labelY(n), kColumnW - 2, kLabelH);
        // A tag of 0 is stored as an empty string, not as "0".
        l->setProperty("Tag", calling::zeitplanTag(n) ? QString::number(calling::zeitplanTag(n)) : QString());
        l->installEventFilter(this);
        m_F[size_t(n)] = l;
        // Odd labels are starting places and not winners of a match, so they get no boxes and
        // their slots in m_tisch and m_zeit stay null.
        if (n % 2 == 1 || n > 30) continue;
        // The boxes must fit between two labels of the same column. In the tightest one, label 2
        // ends at 116, its boxes take 118 to 139 and label 6 starts at 154.
        const int y = labelY(n) + kLabelH + 2;
        const int x = columnX(columnOf(n));
        auto* t = plainLabel(QStringLiteral("Tisch"), this);
        t->setObjectName(QStringLiteral("Lbl_Tisch%1").arg(n));
        t->setGeometry(x + 2, y + 2, 32, 18);
        QFont small = font();
        small.setPixelSize(11);
        t->setFont(small);
        auto* tisch = new QLineEdit(this);
        tisch->setObjectName(QStringLiteral("Tisch%1").arg(n));
        // '#' makes a character optional and the blank after ';' is the filler, so a half-filled
        // box is valid and what is typed keeps its place for entries().
        tisch->setInputMask(QStringLiteral("##; "));
        tisch->setGeometry(x + 34, y, 28, 21);
        tisch->setFont(boxFont);
        m_tisch[size_t(n)] = tisch;
        auto* zeit = new QLineEdit(this);
        zeit->setObjectName(QStringLiteral("Zeit%1").arg(n));
        zeit->setInputMask(QStringLiteral("##:##; "));
        zeit->setGeometry(x + 66, y, 48, 21);
        zeit->setFont(boxFont);
        m_zeit[size_t(n)] = zeit;
        for (QLineEdit* e : {tisch, zeit}) setTextColour(e, Qt::black);
    }
    for (int k = 1; k <= 16; ++k) {
        auto* s = plainLabel(this);
        s->setObjectName(QStringLiteral("SNr%1").arg(k));
        // Draw number k stands beside the odd label 2k - 1: 1 beside F1, 16 beside F31.
        s->setGeometry(2, labelY(2 * k - 1), 30, kLabelH);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont small = font();
        small.setPixelSize(11);
        s->setFont(small);
        setTextColour(s, QColor(185, 195, 215));
        m_snr[size_t(k)] = s;
    }

    // the arrows (Container1) beside the upper half of the last column
    auto* arrows = new QFrame(this);
    arrows->setObjectName(QStringLiteral("Container1"));
    arrows->setFrameShape(QFrame::StyledPanel);
    arrows->setGeometry(columnX(4) + 20, kTop, 104, 104);
    arrows->setAutoFillBackground(true);
    setFill(arrows, QColor(215, 222, 235));
    setTextColour(arrows, Qt::black);
    struct Arrow {
        const char* name;
        Qt::ArrowType type;
        QRect g;
        const char* tip;
    };
    const Arrow list[] = {{"V_Hoch", Qt::UpArrow, {36, 4, 32, 32}, "Feld nach oben."},
                          {"V_Tief", Qt::DownArrow, {36, 68, 32, 32}, "Feld nach unten."},
                          {"V_Rechts", Qt::RightArrow, {68, 36, 32, 32}, "Feld nach rechts verschieben."},
                          {"V_Links", Qt::LeftArrow, {4, 36, 32, 32}, "Feld zurück."}};
    for (const Arrow& a : list) {
        auto* b = new QToolButton(arrows);
        b->setObjectName(QString::fromUtf8(a.name));
        b->setArrowType(a.type);
        b->setGeometry(a.g);
        b->setToolTip(QString::fromUtf8(a.tip));
        // The handler outlives the local list, so it captures its own copy of the name.
        const QString name = QString::fromUtf8(a.name);
        connect(b, &QToolButton::clicked, this, [this, name] { emit moveRequested(name); });
    }

    // the print and the way out below the root
    m_print = new QPushButton(QStringLiteral("Drucken"), this);
    m_print->setObjectName(QStringLiteral("Command5"));
    m_print->setToolTip(QStringLiteral("Ausdruck dieses KO-Feldes mit Tisch und Uhrzeit."));
    m_print->setGeometry(columnX(4) + 4, 356, 136, 34);
    connect(m_print, &QPushButton::clicked, this, &TimePlanWindow::printRequested);
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Cmdgroup2"));
    group->setGeometry(columnX(4) + 4, 400, 136, 70);
    m_beenden = new QPushButton(group);
    m_beenden->setObjectName(QStringLiteral("Cmd_Beenden"));
    m_beenden->setGeometry(0, 0, 136, 70);
    // a push button does not wrap its caption: a label inside it does
    auto* caption = plainLabel(m_beenden);
    caption->setObjectName(QStringLiteral("Cmd_Beenden_Caption"));
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(4, 2, 128, 66);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColour(caption, Qt::black);
    connect(m_beenden, &QPushButton::clicked, this, &TimePlanWindow::beendenRequested);

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Overwrites the boxes as well as the labels: entries not fetched with entries() before this call
// are lost.
void TimePlanWindow::render(const calling::ZeitplanModel& m) {
    m_labelEvents = m.labelEvents;
    m_disz->setText(m.disz_txt);
    m_feld->setText(m.feld_gr);
    setFill(m_shapeFarb, colourOf(m.shape_farb));
    for (int c = 1; c <= 4; ++c) m_caption[size_t(c)]->setText(m.caption[size_t(c)]);
    m_linieOben->setVisible(m.linieOben);
    m_linieUnten->setVisible(m.linieUnten);
    for (int n = 1; n <= 31; ++n) {
        QLabel* l = m_F[size_t(n)];
        l->setText(m.F[size_t(n)].caption);
        setTextColour(l, toColor(m.F[size_t(n)].colour));
    }
    for (int k = 1; k <= 16; ++k) m_snr[size_t(k)]->setText(m.snr[size_t(k)]);
    for (int n = 2; n <= 30; n += 2) {
        const calling::ZeitplanBox& b = m.box[size_t(n)];
        m_tisch[size_t(n)]->setText(b.tisch);
        m_zeit[size_t(n)]->setText(b.zeit);
        // A match whose recno is not above 0 shows its boxes locked; entries() still reads them.
        m_tisch[size_t(n)]->setEnabled(b.recno > 0);
        m_zeit[size_t(n)]->setEnabled(b.recno > 0);
    }
    // The button itself has no text, so the caption goes to the inner label and, for assistive
    // tools, into the accessible name. The lookup is used unchecked: the name must match the
    // constructor's.
    m_beenden->findChild<QLabel*>(QStringLiteral("Cmd_Beenden_Caption"))->setText(m.beenden);
    m_beenden->setAccessibleName(m.beenden);
    update();
}

// A number outside 1 to 31 is ignored. The text lasts until the next render().
void TimePlanWindow::setNameLabel(int n, const QString& text) {
    if (QLabel* l = nameLabel(n)) l->setText(text);
}

calling::ZeitplanEntries TimePlanWindow::entries() const {
    calling::ZeitplanEntries e;
    for (int n = 2; n <= 30; n += 2) {
        // by position: the mask's blanks stay, the time's colon goes
        e.tisch[size_t(n)] = m_tisch[size_t(n)]->displayText();
        // displayText() keeps the blanks that text() would drop. A box showing "9 :30" gives "9 "
        // and "30", together "9 30"; an empty one gives four blanks.
        const QString z = m_zeit[size_t(n)]->displayText();
        e.zeit[size_t(n)] = z.left(2) + z.mid(3, 2);
    }
    return e;
}

void TimePlanWindow::finish() {
    // Must be set before done(), because closeEvent() refuses to close as long as it is false.
    m_finishing = true;
    done(QDialog::Accepted);
}

QLabel* TimePlanWindow::nameLabel(int n) const { return n >= 1 && n <= 31 ? m_F[size_t(n)] : nullptr; }
QLabel* TimePlanWindow::drawNumber(int k) const { return k >= 1 && k <= 16 ? m_snr[size_t(k)] : nullptr; }
// An odd n within the range also gives null, as its slot was not filled; callers have to expect
// that here and in zeitBox().
QLineEdit* TimePlanWindow::tischBox(int n) const { return n >= 2 && n <= 30 ? m_tisch[size_t(n)] : nullptr; }
QLineEdit* TimePlanWindow::zeitBox(int n) const { return n >= 2 && n <= 30 ? m_zeit[size_t(n)] : nullptr; }
QLabel* TimePlanWindow::caption(int c) const { return c >= 1 && c <= 4 ? m_caption[size_t(c)] : nullptr; }
QToolButton* TimePlanWindow::arrow(const QString& objectName) const { return findChild<QToolButton*>(objectName); }

// QDialog sends Esc here, and the base version would end the dialog.
void TimePlanWindow::reject() {}

void TimePlanWindow::closeEvent(QCloseEvent* e) {
    if (m_finishing)
        e->accept();
    else
        e->ignore();
}

void TimePlanWindow::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(kLine, 1));
    // each match: its two feeders' lines joined and led to the winner's label
    for (int n = 2; n <= 30; n += 2) {
        const int c = columnOf(n);
        // The feeders lie half the lowest bit away on both sides: 1 and 3 for label 2, 10 and 14
        // for label 12, 8 and 24 for label 16.
        const int h = lowBit(n) / 2;
        const int a = n - h, b = n + h;
        const int xJoin = columnX(c) - 4;
        const int ya = labelY(a) + kLabelH, yb = labelY(b) + kLabelH;
        p.drawLine(columnX(c - 1), ya, xJoin, ya);
        p.drawLine(columnX(c - 1), yb, xJoin, yb);
        p.drawLine(xJoin, ya, xJoin, yb);
        // Since n is midway between a and b, this line leaves the middle of the upright: for label
        // 2 the upright runs from 102 to 130 and the line lies at 116.
        p.drawLine(xJoin, labelY(n) + kLabelH, columnX(c) + kColumnW - 4, labelY(n) + kLabelH);
    }
}

// Gives 0 for null and for other widgets, which eventFilter() takes as "no label".
int TimePlanWindow::labelOf(QObject* o) const {
    for (int n = 1; n <= 31; ++n)
        if (m_F[size_t(n)] == o) return n;
    return 0;
}

bool TimePlanWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_shapeFarb) {
        if (type == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit paperColourRequested();
        return QDialog::eventFilter(watched, event);
    }
    const int n = labelOf(watched);
    // m_labelEvents is false until a render() sets it, so the labels ignore the mouse before that.
    if (!n || !m_labelEvents) return QDialog::eventFilter(watched, event);
    QLabel* label = m_F[size_t(n)];
    switch (type) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // the left button drags a named label at once
        if (me->button() == Qt::LeftButton && !label->text().isEmpty()) {
            // A source other than 0 means a drag is running. An empty label cannot start one but
            // can be its target.
            m_dragSource = n;
            label->setCursor(Qt::ClosedHandCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!m_dragSource || me->button() != Qt::LeftButton) break;
        const int source = m_dragSource;
        m_dragSource = 0;
        m_F[size_t(source)]->unsetCursor();
        // Qt delivers the release to the label that was pressed, wherever the pointer is by then.
        // The target therefore has to be looked up from the global position; beside the labels it
        // is 0 and nothing is dropped.
        const int target = labelOf(childAt(mapFromGlobal(me->globalPosition().toPoint())));
        if (target && target != source) emit dropRequested(source, target);
        break;
    }
    case QEvent::ContextMenu:
        // F16 is the root and has no opponent. The event is consumed for it too, so it does not
        // travel on to the dialog.
        if (n != 16) emit nameMenuRequested(n, calling::zeitplanTag(n));
        return true;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui

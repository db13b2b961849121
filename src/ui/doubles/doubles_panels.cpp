/*
 * Builds the floating pieces of the doubles page as plain widgets and hands them out hidden, so
 * showing, sizing the cover and filling in values is left to the caller. Both panel builders work
 * the same way: a hidden frame first, then the headings, then one loop that lays the rows out by y
 * position and stores their widgets in the returned struct, and last the buttons below the rows.
 * The structs hold plain pointers; the widgets belong to their Qt parents and die with them. No
 * signals are connected here except that the cover turns a mouse press into its own signal.
 */
#include "ui/doubles/doubles_panels.h"

#include "graphic/pictures.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

// Row pitch in pixels of both panels; frame heights, the vertical captions and the button rows are
// computed from it, so changing it moves them together.
constexpr int kRowH = 24;

// Creates the frame as a hidden child of the parent, with the rectangle in the parent's
// coordinates.
QFrame* panelFrame(QWidget* parent, const char* name, const QRect& g) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    f->setGeometry(g);
    setFill(f, QColor(236, 240, 250));
    f->hide();
    return f;
}

// Takes a row index counted from 0: 0 gives A, 11 gives L. The numbered object names use n + 1
// instead.
QString letter(int n) { return QString(QChar(QLatin1Char(char('A' + n)))); }

}  // namespace

// Starts hidden at one pixel, so it covers nothing until the caller gives it the page's size and
// shows it.
PageCover::PageCover(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Shape_Vollabdeck"));
    // Without a system background the page stays visible through the cover.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 1, 1);
    hide();
}

void PageCover::mousePressEvent(QMouseEvent* e) {
    // An accepted press ends here; an ignored one would travel on to the parent page. The button
    // is not examined, so a right press counts as a click too.
    e->accept();
    emit clicked();
}

// The picture is optional: with an empty name the text gets the full width of the box. The layout
// owns the placing, so the labels need no geometry of their own.
QWidget* helpNote(QWidget* parent, const char* name, const QString& text, const QRect& g, const QString& picture) {
    auto* note = new QFrame(parent);
    note->setObjectName(QString::fromLatin1(name));
    note->setGeometry(g);
    // The style is bound to the object name because QLabel is itself a QFrame: a bare QFrame rule
    // would draw the border and fill around the text and picture labels as well.
    note->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(255,255,215); border: 1px solid rgb(150,130,60); "
                                       "border-radius: 10px; }")
                            .arg(QString::fromLatin1(name)));
    auto* lay = new QHBoxLayout(note);
    lay->setContentsMargins(8, 4, 8, 4);
    if (!picture.isEmpty()) {
        auto* pic = plainLabel(note);
        pic->setPixmap(graphic::picture(picture, QSize(28, 28)));
        pic->setFixedSize(30, 30);
        lay->addWidget(pic);
    }
    auto* t = plainLabel(text, note);
    t->setWordWrap(true);
    lay->addWidget(t, 1);
    note->hide();
    return note;
}

// The position is the top left corner in the parent. The height is 56 above the rows, 12 * 24 =
// 288 for them and 52 for the buttons, 396 in total. Twelve is written out here while the loop
// runs to kDoublesDisciplines, so the two must agree.
YearDefinitionPanel buildYearDefinitionPanel(QWidget* parent, QPoint at) {
    YearDefinitionPanel p;
    constexpr int top = 56;
    p.frame = panelFrame(parent, "Cont_GJ_Filter", QRect(at, QSize(330, top + 12 * kRowH + 52)));
    QLabel* head = namedLabel(p.frame, QStringLiteral("Lbl_Eingabe"), QStringLiteral("Eingabe Filter Geburtsjahr:"),
                              QRect(12, 8, 300, 22));
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    head->setFont(bold);
    auto* side = new VerticalCaption(QStringLiteral("unter 'Einstellungen' definierte Doppel:"), p.frame);
    side->setObjectName(QStringLiteral("Lbl_Definiert"));
    side->setGeometry(6, top, 18, 12 * kRowH);
    QLabel* jahr =
        namedLabel(p.frame, QStringLiteral("Lbl_Jahr"), QStringLiteral("Jahr"), QRect(206, top - 20, 50, 18));
    jahr->setToolTip(QStringLiteral("Eingabe Geburtsjahr.  siehe Info !"));
    QLabel* akt = namedLabel(p.frame, QStringLiteral("Lbl_Akt"), QStringLiteral("akt"), QRect(266, top - 20, 30, 18));
    akt->setToolTip(QStringLiteral("Jahrgangsfilter aktivieren !"));
    // Array slots count from 0 and object names from 1: n = 2 is row C at y = 56 + 48 = 104, with
    // Text3 and Check3, stored in years[2] and checks[2].
    for (int n = 0; n < doubles::kDoublesDisciplines; ++n) {
        const int y = top + n * kRowH;
        namedLabel(p.frame, QStringLiteral("Lbl_Buchst%1").arg(n + 1), letter(n), QRect(30, y + 2, 14, 20));
        QLabel* name =
            namedLabel(p.frame, QStringLiteral("Lbl_Disz%1").arg(n + 1), QString(), QRect(48, y + 1, 150, 22));
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Sunken);
        setFill(name, Qt::white);
        p.names[size_t(n)] = name;
        auto* year = new QLineEdit(p.frame);
        year->setObjectName(QStringLiteral("Text%1").arg(n + 1));
        year->setMaxLength(4);
        // The pattern also accepts an empty box and fewer than four digits, so a year can be
        // cleared; whether the number makes sense as a year is not tested here. The validator is a
        // child of its box and is deleted with it.
        year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), year));
        year->setAlignment(Qt::AlignRight);
        year->setToolTip(QStringLiteral("Eingabe Geburtsjahr.  siehe Info !"));
        year->setGeometry(206, y + 1, 50, 22);
        p.years[size_t(n)] = year;
        auto* check = new QCheckBox(p.frame);
        check->setObjectName(QStringLiteral("Check%1").arg(n + 1));
        check->setToolTip(QStringLiteral("Jahrgangsfilter aktivieren !"));
        check->setGeometry(272, y + 2, 22, 20);
        p.checks[size_t(n)] = check;
    }
    // 56 + 288 + 12 = 356, so the 30 pixel high buttons end at 386, ten pixels above the lower
    // edge.
    const int by = top + 12 * kRowH + 12;
    p.store =
        namedButton(p.frame, "Cmd_Store", QStringLiteral("Eingabe speichern !"), QString(), QRect(30, by, 130, 30));
    // The merge panel has a button of this same object name, so a search by name from a common
    // parent is ambiguous; the returned pointers are not.
    p.cancel = namedButton(p.frame, "Cmd_Abbrechen", QStringLiteral("Abbrechen"), QString(), QRect(166, by, 84, 30));
    p.info =
        namedButton(p.frame, "Cmd_Info_Maus", QStringLiteral("Info"),
                    QStringLiteral("Click für Info über die Eingabe Geburtsjahr (U11-U18, oder Senioren AK40 - ..)"),
                    QRect(256, by, 64, 30));
    p.info->setIcon(graphic::picture(QStringLiteral("help0"), QSize(18, 18)));
    return p;
}

// Same scheme as the year panel, with a taller head of 76 pixels for two wrapped texts: 76 + 288 +
// 56 gives a height of 420.
MergePanel buildMergePanel(QWidget* parent, QPoint at) {
    MergePanel p;
    constexpr int top = 76;
    p.frame = panelFrame(parent, "Cont_vereinen", QRect(at, QSize(360, top + 12 * kRowH + 56)));
    QLabel* what = namedLabel(p.frame, QStringLiteral("Lbl_Zusammenlegen"),
                              QStringLiteral("Zusammenlegen von Doppel wenn Teiln.-Mindestgröße nicht erreicht."),
                              QRect(12, 6, 336, 36));
    what->setWordWrap(true);
    QFont bold = what->font();
    bold.setBold(true);
    what->setFont(bold);
    QLabel* how = namedLabel(p.frame, QStringLiteral("Lbl_DragDrop"),
                             QStringLiteral("Doppel-Disziplin einfach per Drag/Drop in die andere Disziplin ziehen."),
                             QRect(12, 42, 336, 30));
    how->setWordWrap(true);
    setTextColour(how, QColor(0, 0, 160));
    auto* side = new VerticalCaption(QStringLiteral("unter 'Einstellungen' definierte Doppel:"), p.frame);
    side->setObjectName(QStringLiteral("Lbl_Definiert"));
    side->setGeometry(6, top, 18, 12 * kRowH);
    for (int n = 0; n < doubles::kDoublesDisciplines; ++n) {
        const int y = top + n * kRowH;
        namedLabel(p.frame, QStringLiteral("Lbl_Buchst%1").arg(n + 1), letter(n), QRect(30, y + 2, 14, 20));
        // Names and counts are keyed by letter, not by number: n = 0 gives Label_A and Lbl_D_A.
        QLabel* name = namedLabel(p.frame, QStringLiteral("Label_") + letter(n), QString(), QRect(48, y + 1, 200, 22));
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Raised);
        setFill(name, QColor(255, 255, 235));
        // The hand cursor just hints at dragging; the labels get no drag handling in this builder.
        name->setCursor(Qt::OpenHandCursor);
        p.names[size_t(n)] = name;
        QLabel* count = namedLabel(p.frame, QStringLiteral("Lbl_D_") + letter(n), QString(), QRect(256, y + 1, 40, 22));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont mono(QStringLiteral("Courier New"));
        // If the named font is not installed, the hint asks for another fixed-width one, so the
        // digits of right-aligned counts stay in columns.
        mono.setStyleHint(QFont::TypeWriter);
        mono.setPixelSize(13);
        mono.setBold(true);
        count->setFont(mono);
        p.counts[size_t(n)] = count;
    }
    const int by = top + 12 * kRowH + 14;
    p.save = namedButton(p.frame, "Command1", QStringLiteral("Speichern"), QStringLiteral("Änderungen speichern !!"),
                         QRect(48, by, 110, 30));
    p.close = namedButton(p.frame, "Cmd_Abbrechen", QStringLiteral("Beenden"), QString(), QRect(186, by, 110, 30));
    return p;
}

}  // namespace ui

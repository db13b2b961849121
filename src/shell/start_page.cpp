/*
 * Builds the Start page as one widget of fixed pixel positions and turns its clicks into calls on
 * the formset. The constructor creates the controls with their object names; those names are the
 * keys by which button() finds a button and rawTrigger() recognises a pressed control. A button
 * click runs the member function listed for it, while presses on the pictures, the version caption
 * and the title block pass through eventFilter(), which asks controlOf() for the name and
 * rawTrigger() for the table. The formset is held by reference, so it has to outlive the page.
 */
#include "shell/start_page.h"

#include "graphic/pictures.h"
#include "shell/formset.h"
#include "store/update_address.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace shell {

namespace {

// A push button whose caption wraps onto more lines, as the long captions of the Start page
// need; the caption (with its hot key) stays exactly as given.
class WrapButton : public QPushButton {
public:
    WrapButton(const QString& text, const QString& picture, QWidget* parent) : QPushButton(text, parent) {
        // With an empty picture name m_icon stays null, and paintEvent() then leaves no room for a
        // picture.
        if (!picture.isEmpty()) m_icon = graphic::picture(picture, QSize(26, 26));
    }

protected:
    // The style paints the bare button from an option without text and icon, because it would set
    // the caption on one line. Picture and wrapped caption are then painted over it by hand;
    // text() itself keeps its ampersand, so the hot key goes on working.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_PushButton, opt);
        QRect r = rect().adjusted(10, 4, -10, -4);
        if (!m_icon.isNull()) {
            p.drawPixmap(r.left(), r.center().y() - m_icon.height() / 2, m_icon);
            // A picture 26 pixels wide moves the start of the text from 10 to 10 + 26 + 8 = 44
            // pixels.
            r.setLeft(r.left() + m_icon.width() + 8);
        }
        // Text painted by hand misses the style's greying, so the colour group is picked from the
        // enabled state here.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // TextShowMnemonic turns the ampersand into an underlined letter; without it the sign
        // itself would be printed.
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    }

private:
    QPixmap m_icon;
};

// The label belongs to parent, which deletes it. Font and palette are changed on copies of the
// label's own, so whatever is not set here stays as inherited.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geo, int pt, bool bold,
                  QColor color) {
    auto* l = ui::plainLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

}  // namespace

StartPage::StartPage(Formset1& fs, QWidget* page) : QWidget(page), m_fs(fs) {
    setObjectName(QStringLiteral("Page1_content"));
    setGeometry(0, 0, 793, 872);

    // the title block
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Container1"));
    box->setGeometry(15, 15, 340, 175);
    // The selector names Container1 so that the border stays on the box itself: the labels and
    // dots inside are QFrames too and would otherwise take it over. It has to match the object
    // name set above.
    box->setStyleSheet(
        QStringLiteral("QFrame#Container1 { border: 3px solid #1f3d7a; border-radius: 6px;"
                       " background: rgba(255,255,255,150); }"));
    m_container = box;
    // A radius of 9 on a square of 18 pixels makes each of these a round dot.
    for (QRect r : {QRect(10, 10, 18, 18), QRect(280, 10, 18, 18), QRect(10, 145, 18, 18), QRect(280, 145, 18, 18)}) {
        auto* s = new QFrame(box);
        s->setGeometry(r);
        s->setStyleSheet(QStringLiteral("background: #f0a020; border-radius: 9px;"));
    }
    // The same words twice make a shadow: this paler label lies 2 pixels further right and down,
    // and has to be created first so that Label_Titel1 is stacked above it.
    makeLabel(box, QStringLiteral("Label_Titel2"), QStringLiteral("KO - Turnier"), QRect(42, 28, 250, 50), 26, true,
              QColor(150, 160, 180));
    makeLabel(box, QStringLiteral("Label_Titel1"), QStringLiteral("KO - Turnier"), QRect(40, 26, 250, 50), 26, true,
              QColor(20, 45, 110));
    makeLabel(box, QStringLiteral("Label_Verwaltung"), QStringLiteral("Verwaltung "), QRect(70, 90, 220, 40), 18, false,
              QColor(20, 45, 110));
    auto* up = new ui::VerticalCaption(QStringLiteral("Click-TT  Version"), box);
    up->setObjectName(QStringLiteral("Label_ClickTT"));
    up->setGeometry(305, 10, 26, 155);

    // the pictures and the version caption
    const char* pics[] = {"paddle", "ball", "tt_final"};
    const QRect picGeo[] = {QRect(25, 205, 150, 140), QRect(195, 205, 150, 140), QRect(100, 350, 170, 130)};
    // The names run from Image1 to Image3, one higher than the index in m_images, and are the ones
    // rawTrigger() compares.
    for (int i = 0; i < 3; ++i) {
        m_images[i] = ui::plainLabel(this);
        m_images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_images[i]->setGeometry(picGeo[i]);
        m_images[i]->setPixmap(graphic::picture(QString::fromLatin1(pics[i]), picGeo[i].size()));
    }
    m_version = makeLabel(this, QStringLiteral("Label3"), QStringLiteral(" Qel  Version 5.32"), QRect(20, 488, 300, 22),
                          10, true, QColor(20, 45, 110));
    m_version->setToolTip(QStringLiteral("kostenloses Update unter ") + store::kUpdateAddress);

    // the program folder
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("Check_path"));
    m_check->setToolTip(QStringLiteral("Pfad Einblendung des KO-Programms."));
    m_check->setGeometry(20, 518, 22, 22);
    m_path =
        makeLabel(this, QStringLiteral("Lbl_Path"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                  QRect(46, 518, 720, 22), 9, false, QColor(40, 40, 40));
    m_path->setAttribute(Qt::WA_TranslucentBackground);
    // Hidden by hand to match the unticked box, since toggled() is sent only when the state
    // changes.
    m_path->hide();
    connect(m_check, &QCheckBox::toggled, m_path, &QWidget::setVisible);

    // the eight buttons
    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("Commandgroup1"));
    group->setGeometry(375, 15, 400, 500);
    struct Spec {
        const char* name;
        const char* caption;
        const char* picture;
        void (Formset1::*action)();
    };
    const Spec specs[] = {
        {"Start_Cmd1", "Eingabe der &Teilnehmer", "", &Formset1::start_teilnehmer},
        {"Start_Cmd2", "&Hauptprogramm  - Turnierablauf", "", &Formset1::start_hauptprogramm},
        {"Start_Cmd3", "&Setzprogramm", "", &Formset1::start_setzen},
        {"Start_Cmd4", "E&xtern erstellte Felder aufnehmen.", "save", &Formset1::start_extern},
        {"Start_Cmd5", "Einstellungen:   (&Def. Einzel + Doppel , BarCode , Tischbelegung und  3.Platz Ausspielung.)",
         "", &Formset1::start_config},
        {"Start_Cmd6", "Programm b&eenden.", "close", &Formset1::start_ende},
        {"Command7", "&Neues Turnier   -  Daten Löschen.", "waste", &Formset1::start_neu},
        {"Cmd_Backup", "Daten  &Backup  /  Restore ", "save_c", &Formset1::start_backup},
    };
    // Each button starts 12 pixels below the one before: the fifth at 4 * 62 = 248, the sixth at
    // 248 + 62 + 12 = 322, and the last ends at 496, just inside the group's 500. One more button
    // needs a taller group.
    int y = 0;
    for (const Spec& s : specs) {
        auto* b = new WrapButton(QString::fromUtf8(s.caption), QString::fromLatin1(s.picture), group);
        b->setObjectName(QString::fromLatin1(s.name));
        const bool longCaption = s.name == QLatin1String("Start_Cmd5");
        b->setGeometry(0, y, 400, longCaption ? 62 : 50);
        QFont f = b->font();
        f.setPointSize(longCaption ? 10 : 11);
        f.setBold(true);
        b->setFont(f);
        // The pointer is copied because s refers into the local specs array, which is gone by the
        // time of a click. With the formset as context object the connection also ends when the
        // formset is destroyed.
        auto action = s.action;
        connect(b, &QPushButton::clicked, &m_fs, [this, action] { (m_fs.*action)(); });
        y += b->height() + 12;
    }

    // the hidden accesses: the pictures, the version caption and the whole title block
    for (QObject* o :
         {static_cast<QObject*>(m_images[0]), static_cast<QObject*>(m_images[1]), static_cast<QObject*>(m_images[2]),
          static_cast<QObject*>(m_version), static_cast<QObject*>(m_container)})
        o->installEventFilter(this);
    // findChildren() goes through the whole depth but finds only widgets that exist now, so a
    // widget added to the title block later needs its own filter.
    for (QObject* child : m_container->findChildren<QWidget*>()) child->installEventFilter(this);
}

// Null when no push button on the page has this object name.
QPushButton* StartPage::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Counts from 1: image(1) is m_images[0], and n has to lie between 1 and 3.
QLabel* StartPage::image(int n) const { return m_images[n - 1]; }

std::pair<QString, QString> StartPage::rawTrigger(const QString& control, Qt::MouseButton button,
                                                  Qt::KeyboardModifiers mods) {
    // Other modifier bits, such as the keypad's, are masked out before the comparison; Shift is
    // kept in, so Ctrl, Alt and Shift together do not match.
    const auto held = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (held != (Qt::ControlModifier | Qt::AltModifier)) return {};
    if (button == Qt::RightButton) {
        if (control == QLatin1String("Image2")) return {QStringLiteral("ko_disz"), QStringLiteral("ko_disz")};
        // The one entry whose alias differs from its table.
        if (control == QLatin1String("Image1")) return {QStringLiteral("zeit"), QStringLiteral("dDisz")};
        if (control == QLatin1String("Image3")) return {QStringLiteral("spiele"), QStringLiteral("spiele")};
        if (control == QLatin1String("Label3")) return {QStringLiteral("schiri_log"), QStringLiteral("schiri_log")};
        if (control == QLatin1String("Container1")) return {QStringLiteral("ko_teiln"), QStringLiteral("ko_teiln")};
    } else if (button == Qt::MiddleButton && control == QLatin1String("Image3")) {
        return {QStringLiteral("schiri_log"), QStringLiteral("schiri_log")};
    }
    // The empty table name is what eventFilter() takes as no match.
    return {};
}

// Walks up from the pressed widget: Label_Titel1 meets m_container and yields Container1, while
// Image2 reaches the page first and keeps its own name.
QString StartPage::controlOf(QObject* o) const {
    // a press on a caption of the title block counts as a press on the block
    for (QObject* w = o; w; w = w->parent()) {
        if (w == m_container) return QStringLiteral("Container1");
        if (w == this) break;
    }
    return o->objectName();
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const auto [table, alias] = rawTrigger(controlOf(watched), me->button(), me->modifiers());
        if (!table.isEmpty()) {
            m_fs.rawEditorAccess(table, alias);
            // Ends the press here, so that neither the pressed widget nor its parents receive it
            // as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The background is painted before the child widgets, and shows through the title block, whose own
// background is partly transparent.
void StartPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), graphic::picture(QStringLiteral("bg_h07"), size()));
}

}  // namespace shell

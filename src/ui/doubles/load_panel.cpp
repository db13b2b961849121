/*
 * Shows the contents of an exchange file as a list of markable rows, and in a wider form a second
 * list of the page's own disciplines to assign a row to. The constructor builds the widgets once;
 * render() then writes a model into them and sets size, visibility and arrow. User actions leave
 * as signals and change no model here, so the caller has to answer them with a new render(). A
 * filling flag shared by render() and the signal handlers keeps written values from being reported
 * as user input. The save and load buttons are children of the page, and an event filter keeps
 * them at its lower right corner.
 */
#include "ui/doubles/load_panel.h"

#include "graphic/pictures.h"
#include "platform/folders.h"
#include "ui/controls/colours.h"
#include "ui/controls/controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"
#include "ui/doubles/doubles_panels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace ui {

namespace {

// The wide form adds 400 pixels on the right of the narrow one; the left part keeps its positions
// when the width changes.
constexpr int kNarrowW = 330, kWideW = 730, kPanelH = 470;
// Row r begins at kRowsY + r * kRowH in both lists and for the arrow, which keeps them level: r =
// 3 lies at 36 + 84 = 120.
constexpr int kRowsY = 36, kRowH = 28;
const QColor kMarked(255, 255, 160);
const QColor kChosen(190, 240, 190);
const QColor kPanel(236, 240, 250);

// Row index from 0 to letter, 0 gives A; the letter becomes part of the row widgets' object names.
QString letter(int n) { return QString(QChar(u'A' + n)); }

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

// The colour is chosen by object name: names beginning with "Check" turn yellow, others green.
// Renaming the check boxes would therefore change their colour. Switching off just stops the
// background from being filled.
void highlight(QWidget* w, bool on) {
    w->setAutoFillBackground(on);
    if (on) setFill(w, w->objectName().startsWith(QLatin1String("Check")) ? kMarked : kChosen);
}

}  // namespace

// The page must not be null, since it is parent of the buttons and its size places them. The
// shared folder is used for the tooltip of the save button.
LoadPanel::LoadPanel(QWidget* page, const QString& sharedFolder) : QFrame(page) {
    // the two buttons stand on the page itself
    m_save = namedButton(page, "Cmd_Ext_Speichern", QString(),
                         QStringLiteral("Speichern für externe Einbindung  z.B: Memory-Stick. ( Oder wenn Laptop über "
                                        "LAN/WLAN verbunden, in ein SUBDIR des feigeschalteten Verzeichnisses :  ") +
                             platform::shownFolder(QStringLiteral("C:\\EXTERNE_v_ERGEBNISANZEIGE\\"), sharedFolder) +
                             QStringLiteral(" ...\""),
                         QRect(0, 0, 36, 28));
    // This button has no caption, so the icon and the tooltip are what identify it.
    m_save->setIcon(graphic::picture(QStringLiteral("save_c"), QSize(22, 22)));
    m_save->setIconSize(QSize(22, 22));
    m_load =
        namedButton(page, "Cmd_DMldg_Laden", QStringLiteral("Ext. erstellte Dopp.Mldg laden."),
                    QStringLiteral("vom 2. Laptop erstellte Doppel-Meldungen laden.   zB: USB-Stick oder im LAN/WLAN "
                                   "Netzwerk direkt vom 2.Laptop von seinem Verzeichnis  "
                                   "C:\\Externe_v_Ergebnisanzeige\\DOPPEL_MELDUNGEN\\   (Verzeichnis muß lesend "
                                   "freigeschaltet sein !)  \"NET VIEW\" mit Strg-Alt-reMaus"),
                    QRect(0, 0, 190, 28));
    // A clicked signal comes from the left button, so the right press on the load button has to be
    // caught in the filter.
    m_load->installEventFilter(this);
    // both stand in the row under the pair list, which follows the page's height
    page->installEventFilter(this);
    // Places the buttons for the present size, as the filter acts on later resizes. Both buttons
    // must exist by now, because placeButtons() uses them unchecked.
    placeButtons(page);
    connect(m_save, &QPushButton::clicked, this, &LoadPanel::saveClicked);
    connect(m_load, &QPushButton::clicked, this, &LoadPanel::loadClicked);

    setObjectName(QStringLiteral("Cont_Laden"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setFill(this, kPanel);
    setGeometry(120, 60, kNarrowW, kPanelH);
    // The panel stays hidden until render() gets a model with shown set; the two page buttons are
    // not affected by this.
    hide();

    QLabel* head = label(this, QStringLiteral("Lbl_Inhalt"), QStringLiteral("Datei 'Doppel_Mldg.dbf'  beinhaltet:"),
                         QRect(10, 8, 310, 20));
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    for (int r = 0; r < doubles::kExchangeRows; ++r) {
        const int y = kRowsY + r * kRowH;
        label(this, QStringLiteral("Lbl_Buchst_") + letter(r), letter(r), QRect(10, y, 16, 24));
        auto* c = new QCheckBox(this);
        c->setObjectName(QStringLiteral("Check_D_") + letter(r));
        c->setGeometry(30, y, 230, 24);
        // toggled also fires when setChecked() changes the state from code, so without the flag
        // render() would report its own marks as user clicks. The row index is captured by value,
        // as the loop variable is gone when the signal comes.
        connect(c, &QCheckBox::toggled, this, [this, r](bool on) {
            if (!m_filling) emit rowChecked(r, on);
        });
        m_rows[size_t(r)] = c;
        QLabel* count = label(this, QStringLiteral("Lbl_D_") + letter(r), QString(), QRect(262, y, 36, 24));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_counts[size_t(r)] = count;
    }
    m_alle = new QCheckBox(QStringLiteral("  alle = "), this);
    m_alle->setObjectName(QStringLiteral("Check_alle"));
    m_alle->setToolTip(QStringLiteral("Alle Doppel-Diszipline markieren !"));
    m_alle->setGeometry(30, kRowsY + 12 * kRowH + 2, 120, 24);
    // Same guard as for the rows. Ticking this box marks no row by itself; the rows change when
    // the next model says so.
    connect(m_alle, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) emit alleChecked(on);
    });
    m_take = namedButton(
        this, "Cmd_Load", QStringLiteral("Markierte  Doppel  übernehmen !"),
        QStringLiteral("ACHTUNG:  Vorhandene Meldungen werden gelöscht, und durch diese Meldungen ersetzt !!"),
        QRect(10, kPanelH - 56, 206, 30));
    m_take->setFont(bold);
    m_close = namedButton(this, "Cmd_Abbrechen", QStringLiteral("BEENDEN"),
                          QStringLiteral("Externe Doppel-Meldungen Beenden oder Abbrechen."),
                          QRect(222, kPanelH - 56, 96, 30));
    connect(m_take, &QPushButton::clicked, this, &LoadPanel::takeClicked);
    connect(m_close, &QPushButton::clicked, this, &LoadPanel::closeClicked);
    // x = 300 lies just right of the counts, which end at 262 + 36 = 298. The y of 0 is a
    // placeholder that render() replaces with the row's position.
    m_arrow = label(this, QStringLiteral("Pfeil"), QStringLiteral("\u27A8"), QRect(300, 0, 30, 24));
    QFont big = m_arrow->font();
    big.setPixelSize(20);
    m_arrow->setFont(big);
    setTextColour(m_arrow, QColor(200, 0, 0));
    m_arrow->hide();

    // the wide form's part: the own disciplines
    m_assign = new QWidget(this);
    m_assign->setObjectName(QStringLiteral("Cont_Zuordnen"));
    // The right part starts where the narrow form ends; 730 - 330 - 4 = 396 wide and 466 high, it
    // leaves the panel's frame line uncovered at the right and bottom.
    m_assign->setGeometry(kNarrowW, 0, kWideW - kNarrowW - 4, kPanelH - 4);
    m_infoText = label(m_assign, QStringLiteral("Lbl_InfoText"), QStringLiteral("Wohin gehört diese Disziplin ?"),
                       QRect(10, 8, 370, 20));
    m_infoText->setFont(bold);
    setTextColour(m_infoText, QColor(200, 0, 0));
    m_infoText->setToolTip(
        QStringLiteral("Text der Doppel-Meldung und der in den Einstellungen schon def. Doppel stimmen "
                       "nicht überein ! Bitte Zuordnen oder Neuaufnahme."));
    auto* vertical = new VerticalCaption(QStringLiteral("unter 'Einstellungen' definierte Doppel:"), m_assign);
    vertical->setObjectName(QStringLiteral("Lbl_Definiert"));
    vertical->setGeometry(4, kRowsY, 22, 12 * kRowH);
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("OptionGr"));
    // An exclusive group refuses to uncheck its checked button, so render() could not clear the
    // selection. Membership in the group also switches off the radio buttons' own automatic
    // exclusivity; that at most one is marked is thus up to the model.
    group->setExclusive(false);
    for (int r = 0; r < doubles::kExchangeRows; ++r) {
        const int y = kRowsY + r * kRowH;
        label(m_assign, QStringLiteral("Lbl_Opt_") + letter(r), letter(r), QRect(32, y, 16, 24));
        auto* o = new QRadioButton(m_assign);
        o->setObjectName(QStringLiteral("Option_D_") + letter(r));
        o->setGeometry(50, y, 330, 24);
        // The row index is the button's id and comes back in idClicked, so optionChosen carries
        // the row directly.
        group->addButton(o, r);
        m_options[size_t(r)] = o;
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int r) {
        if (!m_filling) emit optionChosen(r);
    });
    m_zuordnen =
        namedButton(m_assign, "Cmd_Zuordnen", QStringLiteral("in gewählte Disziplin übernehmen"),
                    QStringLiteral("Doppel Bezeichnung existiert schon (wenn auch mit etwas anderer Bezeichnung)  "
                                   "deshalb in markierte Disziplin übernehmen."),
                    QRect(50, kRowsY + 12 * kRowH + 2, 240, 28));
    m_neu = namedButton(m_assign, "Cmd_Neuaufnahme", QStringLiteral("oder Neuaufnahme"),
                        QStringLiteral("Doppel -Bezeichnung war noch nicht festgelegt = Neuaufnahme !"),
                        QRect(50, kRowsY + 12 * kRowH + 34, 240, 28));
    connect(m_zuordnen, &QPushButton::clicked, this, &LoadPanel::assignClicked);
    connect(m_neu, &QPushButton::clicked, this, &LoadPanel::newClicked);
    m_assign->hide();
}

// The save and load buttons are children of the page, so a search below this panel would miss them
// and they are compared first. An unknown name gives null.
QWidget* LoadPanel::control(const QString& objectName) const {
    if (objectName == m_save->objectName()) return m_save;
    if (objectName == m_load->objectName()) return m_load;
    return findChild<QWidget*>(objectName);
}

void LoadPanel::render(const doubles::LoadPanel& m) {
    // Mutes the handlers of the check boxes and options while values are written. It must be
    // cleared on each way out, or later clicks would go unreported.
    m_filling = true;
    for (int r = 0; r < doubles::kExchangeRows; ++r) {
        const doubles::LoadPanel::FileRow& row = m.rows[size_t(r)];
        QCheckBox* c = m_rows[size_t(r)];
        c->setText(literalCaption(row.caption));
        // The tag is kept as a dynamic property: it shows nothing but can be read back from the
        // widget.
        c->setProperty("tag", row.tag);
        c->setChecked(row.marked);
        c->setEnabled(row.enabled);
        highlight(c, row.marked);
        m_counts[size_t(r)]->setText(row.count);
        const doubles::LoadPanel::OwnOption& own = m.own[size_t(r)];
        QRadioButton* o = m_options[size_t(r)];
        o->setText(literalCaption(own.caption));
        o->setEnabled(own.enabled);
        // Check state and colour come from the same model flag, so a click that toggled the button
        // is overwritten by what the model holds.
        o->setChecked(own.highlighted);
        highlight(o, own.highlighted);
    }
    m_alle->setChecked(m.checkAlle);
    m_alle->setEnabled(m.checkAlleEnabled);
    m_take->setEnabled(m.cmdLoadEnabled);
    m_zuordnen->setEnabled(m.cmdZuordnenEnabled);
    m_neu->setEnabled(m.cmdNeuaufnahmeEnabled);
    m_infoText->setProperty("tag", m.infoTextTag);
    m_infoText->setProperty("comment", m.infoTextComment);
    // Just the size changes between the forms; the upper left corner stays in place.
    resize(m.wide ? kWideW : kNarrowW, kPanelH);
    m_assign->setVisible(m.wide);
    // A negative arrow row means no arrow, and the narrow form hides it too. For row 4 it moves to
    // y = 36 + 4 * 28 = 148.
    m_arrow->setVisible(m.wide && m.arrowRow >= 0);
    if (m.arrowRow >= 0) m_arrow->move(300, kRowsY + m.arrowRow * kRowH);
    setVisible(m.shown);
    // Lifts the panel above its sibling widgets on the page, including one that was raised
    // earlier.
    if (m.shown) raise();
    m_filling = false;
}

// Works from the right edge leftwards, so the load button must be moved first: the save button
// takes its x from it. On a page of 1000 by 700 with widths 190 and 36, y is 666, the load button
// goes to 802 and the save button to 762.
void LoadPanel::placeButtons(QWidget* page) {
    const int y = page->height() - 34;
    m_load->move(page->width() - 8 - m_load->width(), y);
    m_save->move(m_load->x() - 4 - m_save->width(), y);
}

bool LoadPanel::eventFilter(QObject* watched, QEvent* event) {
    // When the resize event arrives the page already has its new size, so its height can be read
    // directly. The event is not consumed, and the page still handles it itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize) placeButtons(parentWidget());
    if (watched == m_load && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers k = e->modifiers();
        if (e->button() == Qt::RightButton) {
            // The first argument is fixed, as this branch is reached by the right button alone;
            // the others tell whether Ctrl, Alt and Shift were held, in that order.
            emit loadPressed(true, k & Qt::ControlModifier, k & Qt::AltModifier, k & Qt::ShiftModifier);
            // Consumes the right press, so neither the button nor the page behind it sees it. A
            // left press falls through to the base class and ends as a normal click.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace ui

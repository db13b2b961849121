/*
 * Lets the operator tick disciplines and delete their brackets, and clear the lists or
 * participants for a new tournament. The deletions themselves are calls into maintenance; this
 * code turns ticks into codes such as E_C before the call and adjusts the boxes after it. Captions
 * and enabled states come from the table ko_disz through showDisciplines(), which leaves ticks
 * alone. open() leaves ko_disz open, and cmd_zurueck() closes all tables on the way back to page
 * 1.
 */
#include "ui/maintenance/delete_page.h"

#include "dbf/table.h"
#include "maintenance/deletion.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/controls/page_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ui {

namespace {

// A discipline's box: the whole bar is the box, so a click anywhere on it ticks and unticks.
// Red while ticked and black when not, with a white square before the caption that shows the
// tick, so that the operator sees in both states what will be deleted.
class DiszBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The standard hit area covers only the indicator and its text, which would leave the rest of
    // the bar dead.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // Replaces the style's painting completely, so the square, tick, caption, disabled look and
    // focus frame must all be drawn here.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), isChecked() ? QColor(255, 0, 0) : QColor(Qt::black));
        // A bar 19 high gives a square of 13, set 3 below the top; a lower bar shrinks the square
        // to keep 3 free above and below.
        const int side = qMin(height() - 6, 13);
        const QRect square(4, (height() - side) / 2, side, side);
        p.fillRect(square, isEnabled() ? QColor(Qt::white) : QColor(110, 110, 110));
        if (isChecked()) {
            p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tl = square.topLeft();
            const double w = square.width();
            // The tick's points are fractions of the square's width, so it scales with the square.
            // At 13 wide it runs from (2.6, 6.5) down to (5.46, 9.75) and up to (10.66, 2.86).
            p.drawPolyline(QPolygonF{tl + QPointF(w * 0.2, w * 0.5), tl + QPointF(w * 0.42, w * 0.75),
                                     tl + QPointF(w * 0.82, w * 0.22)});
        }
        p.setPen(isEnabled() ? QColor(Qt::white) : QColor(150, 150, 150));
        p.drawText(rect().adjusted(square.right() + 6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (hasFocus()) {
            p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
            // One pixel less each way, since drawRect puts its right and bottom lines just outside
            // the given size.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

// A container of boxes named disz_a, disz_b, ... in two columns under its letter heading.
QGroupBox* container(QWidget* parent, const char* name, const QString& title, int count, QRect geo) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(geo);
    QString heading;
    for (int i = 0; i < count; ++i)
        heading += QString(QChar(u'A' + i)) + (i + 1 < count ? QStringLiteral(" ") : QString());
    auto* h = caption(g, heading, QRect(10, 20, geo.width() - 20, 18), 9, true);
    h->setObjectName(QStringLiteral("heading"));
    // Rounded up, so an odd count puts the extra box in the left column: 15 boxes make 8 rows, 12
    // make 6.
    const int rows = (count + 1) / 2;
    const int colW = (geo.width() - 30) / 2;
    for (int i = 0; i < count; ++i) {
        auto* b = new DiszBox(g);
        // The final letter is the key that box() searches for and that cmd_feld_loeschen() turns
        // back into a code.
        b->setObjectName(QStringLiteral("disz_") + QChar(u'a' + i));
        // Filled column by column. With 8 rows and a width of 380, each column is 175 wide; box 8
        // (disz_i) starts the second column at x 195, y 42, and box 7 ends the first at y 189.
        b->setGeometry(10 + (i / rows) * (colW + 10), 42 + (i % rows) * 21, colW, 19);
        // A box stays locked until showDisciplines() finds an active record for it.
        b->setEnabled(false);
    }
    return g;
}

}  // namespace

DeletePage::DeletePage(MaintenanceEnv env, QWidget* page) : QWidget(page), m_env(std::move(env)) {
    setObjectName(QStringLiteral("Page8_content"));
    setGeometry(0, 0, 793, 560);
    caption(this, QStringLiteral("Löschen alter Daten."), QRect(15, 8, 380, 26), 13, true);
    // The counts fix which codes have a box: letters a to o for single, a to l for double.
    m_single = container(this, "disz_Container", QStringLiteral("Einzel-Diszipline"), 15, QRect(15, 40, 380, 218));
    m_double = container(this, "Dopp_Container", QStringLiteral("Doppel-Diszipline"), 12, QRect(15, 264, 380, 176));
    makeButton(this, "Cmd_Feld_loeschen", QStringLiteral("oben ausgewählte  KO-Felder  löschen !!"),
               QStringLiteral("zu löschende KO-Felder (Einzel + Doppel) oben kennzeichnen."), QRect(15, 450, 380, 40));

    caption(this, QStringLiteral("NEUES TURNIER"), QRect(420, 8, 350, 26), 13, true);
    caption(this, QStringLiteral("1."), QRect(420, 48, 24, 24), 12, true);
    auto* b1 = makeButton(this, "Cmd_listen_loeschen",
                          QStringLiteral("    alle KO-Felder ,        Spiele-Liste + Schiedsrichter löschen !!"),
                          QStringLiteral("Alles löschen außer den Teilnehmern !"), QRect(446, 40, 330, 50));
    Q_UNUSED(b1);
    caption(this, QStringLiteral("2."), QRect(420, 108, 24, 24), 12, true);
    makeButton(this, "Cmd_Teiln_loeschen", QStringLiteral("Alle Teilnehmer löschen !!"),
               QStringLiteral("Aus Sicherheitsgründen wegen der LfdNr, Teilnehmer immer neu eingeben !"),
               QRect(446, 100, 330, 40));
    // the space from y 145 to 440 on the right belongs to the federation import's controls
    makeButton(this, "Cmd_zurueck", QStringLiteral("Zurück  zum Startmenü"),
               QStringLiteral("Zurück zum Startprogramm."), QRect(446, 450, 330, 40));

    // each deletion under the guard of every operator action
    const auto wire = [this](const char* name, const QString& what, void (DeletePage::*op)()) {
        // The text and the member pointer are captured by value because the handler outlives the
        // constructor.
        connect(button(QString::fromUtf8(name)), &QPushButton::clicked, this,
                [this, what, op] { store::guarded(m_env.desk, what, [this, op] { (this->*op)(); }); });
    };
    wire("Cmd_Feld_loeschen", QStringLiteral("KO-Felder löschen"), &DeletePage::cmd_feld_loeschen);
    wire("Cmd_listen_loeschen", QStringLiteral("Neues Turnier"), &DeletePage::cmd_listen_loeschen);
    wire("Cmd_Teiln_loeschen", QStringLiteral("Alle Teilnehmer löschen"), &DeletePage::cmd_teiln_loeschen);
    connect(button(QStringLiteral("Cmd_zurueck")), &QPushButton::clicked, this, &DeletePage::cmd_zurueck);
}

QPushButton* DeletePage::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Returns null for a code shorter than three characters or a letter without a box, so callers must
// test the result. Any code that does not start with E is looked up among the doubles; D_M, for
// example, finds nothing there, as the doubles end at l.
QCheckBox* DeletePage::box(const QString& code) const {
    const QString c = code.trimmed();
    if (c.size() < 3) return nullptr;
    QGroupBox* g = c.startsWith(QLatin1Char('E')) ? m_single : m_double;
    return g->findChild<QCheckBox*>(QStringLiteral("disz_") + c.right(1).toLower());
}

// Uses ko_disz as it is if already open and opens it otherwise. A filter left by another user of
// the cursor is removed first.
void DeletePage::open() {
    store::Tables& t = m_env.tables;
    dbf::Cursor& disz =
        t.isOpen(QStringLiteral("ko_disz")) ? t.cursor(QStringLiteral("ko_disz")) : t.open(QStringLiteral("ko_disz"));
    disz.clearFilter();
    disz.first();
    m_env.showPage(8);
    showDisciplines(disz.table());
}

// Reads through the table by record number, so the position and filter of a cursor that is already
// open are not disturbed.
void DeletePage::reloadDisciplines() {
    store::Tables& t = m_env.tables;
    if (t.isOpen(QStringLiteral("ko_disz"))) {
        showDisciplines(t.cursor(QStringLiteral("ko_disz")).table());
        return;
    }
    // the click-TT operations leave every table closed, and so does this
    showDisciplines(t.open(QStringLiteral("ko_disz")).table());
    t.close(QStringLiteral("ko_disz"));
}

// Copies name and active flag of each discipline to its box. A code without a box is skipped, and
// a box without a record keeps its present state.
void DeletePage::showDisciplines(const dbf::Table& disz) {
    const int fDisz = disz.requireField(u"disz"), fName = disz.requireField(u"bemerkung"),
              fAkt = disz.requireField(u"akt");
    for (int r = 1; r <= disz.recordCount(); ++r) {
        const QString code = disz.str(r, fDisz).trimmed();
        // The first blank code ends the list; records after it are not read.
        if (code.isEmpty()) break;
        if (QCheckBox* b = box(code)) {
            b->setText(disz.str(r, fName).trimmed());
            b->setEnabled(disz.logic(r, fAkt));
        }
    }
}

// Builds the codes from the boxes: a ticked disz_c in m_single becomes E_C, in m_double D_C.
void DeletePage::cmd_feld_loeschen() {
    QStringList ticked;
    for (QGroupBox* g : {m_single, m_double})
        for (QCheckBox* b : g->findChildren<QCheckBox*>())
            if (b->isChecked())
                ticked << (g == m_single ? QStringLiteral("E_") : QStringLiteral("D_")) +
                              b->objectName().right(1).toUpper();
    maintenance::Env env = m_env;
    const auto deleted = maintenance::cmd_feld_loeschen(env, ticked, m_env.view.x_delete_feld);
    // No result means nothing is to be changed on the page, so the ticks stay for another try.
    if (!deleted) return;
    for (const QString& code : *deleted)
        if (QCheckBox* b = box(code)) {
            // Only the codes reported as deleted are unticked and locked; other ticked boxes keep
            // their state.
            b->setChecked(false);
            b->setEnabled(false);
        }
}

// Enabled states are not touched here; they follow ko_disz through showDisciplines().
void DeletePage::clearBoxes() {
    for (QGroupBox* g : {m_single, m_double})
        for (QCheckBox* b : g->findChildren<QCheckBox*>()) {
            b->setText(QString());
            b->setChecked(false);
        }
}

void DeletePage::cmd_listen_loeschen() {
    maintenance::Env env = m_env;
    // On false the stored name and date are taken as still valid, so the window's copies and the
    // boxes stay.
    if (!maintenance::cmd_listen_loeschen(env)) return;
    // the main window's copies of name and date go with the stored ones
    m_env.view.turnier_name.clear();
    m_env.view.turnier_datum.clear();
    clearBoxes();
}

// No box shows anything about participants, so the page needs no update afterwards.
void DeletePage::cmd_teiln_loeschen() {
    maintenance::Env env = m_env;
    maintenance::cmd_teiln_loeschen(env);
}

// The repair run comes first, while the tables have not yet been closed by this method; an unset
// x_delete_feld counts as false and skips it. p_page is written after showPage(), so 8 is the
// value that remains whatever the page switch does.
void DeletePage::cmd_zurueck() {
    if (m_env.view.x_delete_feld.value_or(false)) m_env.korr_hpt();
    m_env.showPage(1);
    m_env.view.p_page = 8;
    m_env.tables.closeAll();
}

}  // namespace ui

/*
 * Builds a bracket window from a computed drawing and recolours it from whatever the painter
 * callback returns. The constructor creates the drawing area, the containers, labels and markers
 * in stacking order and then paints once; later repaints go through feld_farben() to apply(),
 * which touches only what differs. Cells are not widgets: each container keeps its colours and
 * fills rectangles taken from the window's one MiniDrawing, which the children hold by reference.
 * Markers follow a separate path, in which markerGeometry() hands out positions and setMarkers()
 * applies the placement worked out from them. Mouse input leaves as signals, and open windows are
 * found by object name.
 */
#include "ui/views/mini_window.h"

#include "graphic/pictures.h"
#include "ui/controls/plain_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {

const QColor kGroupBackground(0, 0, 0);
const QColor kGroupLines(110, 110, 110);
const QColor kJoinLines(70, 70, 70);
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);

QColor toColor(const views::Rgb& c) { return QColor(c.r, c.g, c.b); }

QFont pixelFont(int px, bool bold = false) {
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Returns early when the colour is already in place, which spares a palette change and a repaint.
// The autoFillBackground test is needed as well: a fresh widget may have the wanted colour in its
// palette without painting it.
void setBackground(QWidget* w, const QColor& c) {
    if (w->autoFillBackground() && w->palette().color(QPalette::Window) == c) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The drawing area: the lines that join the containers, and a frame round each third-place
// cell so that a white one shows on the window's background.
class Drawing : public QWidget {
public:
    // Only a reference to the drawing is kept, so it has to outlive this widget and stay
    // unchanged; MiniWindow passes its own member.
    Drawing(const views::MiniDrawing& d, bool platz3, QWidget* parent) : QWidget(parent), m_d(d), m_platz3(platz3) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(kJoinLines);
        for (const QLine& l : m_d.lines) p.drawLine(l);
        // drawRect() with a one-pixel pen reaches one pixel past the rectangle at the right and
        // bottom, so only left and top are moved out. A cell filling columns 10 to 15 gets its
        // frame at columns 9 and 16, clear of the fill.
        if (m_platz3)
            for (const QRect& r : m_d.third) p.drawRect(r.adjusted(-1, -1, 0, 0));
    }

private:
    const views::MiniDrawing& m_d;
    bool m_platz3;
};

// Line_Platz3: the lines from F1 and F3 to F2, drawn by a transparent widget of their own.
class Platz3Line : public QWidget {
public:
    Platz3Line(const std::vector<QLine>& lines, QWidget* parent) : QWidget(parent), m_lines(lines) {
        // The bounding rectangle also covers ground beside the lines, and clicks there must reach
        // the widgets underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QRect r;
        // normalized() copes with lines that run leftwards or upwards, and the extra pixel leaves
        // room for the pen at the end points. With no lines the rectangle stays null and nothing
        // is drawn.
        for (const QLine& l : lines) r |= QRect(l.p1(), l.p2()).normalized().adjusted(0, 0, 1, 1);
        setGeometry(r);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(kJoinLines);
        // The lines are given in the parent's coordinates while painting starts at this widget's
        // own corner, hence the shift by -pos().
        for (const QLine& l : m_lines) p.drawLine(l.translated(-pos()));
    }

private:
    std::vector<QLine> m_lines;
};

}  // namespace

// --- containers --------------------------------------------------------------------------------

MiniGroup::MiniGroup(int con, const views::MiniDrawing& d, QWidget* parent) : QWidget(parent), m_con(con), m_d(d) {
    setObjectName(QStringLiteral("Con%1").arg(con));
    m_cells.fill(Qt::white);
    // Containers with odd numbers are groups: con 1 gives g = 1 with captions 1 and 16, con 3
    // gives g = 2 with captions 17 and 32.
    const int g = (con + 1) / 2;
    for (const auto& [name, text, rect] :
         {std::tuple{"Label17", 16 * (g - 1) + 1, d.label17}, std::tuple{"Label18", 16 * g, d.label18}}) {
        auto* l = plainLabel(QString::number(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(rect);
        l->setFont(pixelFont(7));
        l->setStyleSheet(QStringLiteral("color: rgb(170,170,170);"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void MiniGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kGroupBackground);
    p.setPen(kGroupLines);
    for (const QLine& l : m_d.groupLines) p.drawLine(l);
    // Cells are numbered from 1, so entry 0 of both arrays is never painted. The fill comes after
    // the lines and covers them where they meet a cell.
    for (int f = 1; f <= 31; ++f) p.fillRect(m_d.groupCells[size_t(f)], m_cells[size_t(f)]);
}

void MiniGroup::mouseDoubleClickEvent(QMouseEvent* e) {
    // only the black background navigates; a cell does nothing
    for (int f = 1; f <= 31; ++f)
        if (m_d.groupCells[size_t(f)].contains(e->position().toPoint())) return;
    emit backgroundDoubleClicked(m_con);
}

MiniWinner::MiniWinner(int con, const views::MiniDrawing& d, QWidget* parent) : QWidget(parent), m_d(d) {
    setObjectName(QStringLiteral("Con%1").arg(con));
}

void MiniWinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(kJoinLines);
    // The background is not filled here, so the drawing area shows through around the joining line
    // and the cell.
    p.drawLine(0, height() / 2, m_d.f32.left(), height() / 2);
    p.fillRect(m_d.f32, m_cell);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(m_d.f32.adjusted(-1, -1, 0, 0));
}

// --- the window --------------------------------------------------------------------------------

std::vector<MiniWindow*> MiniWindow::openWindows() {
    // The name prefix is the real filter, since a closing window has already lost its name; the
    // cast then drops foreign widgets that happen to share the prefix.
    std::vector<MiniWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().left(5).toUpper() == QLatin1String("MINI_"))
            if (auto* m = qobject_cast<MiniWindow*>(w)) out.push_back(m);
    return out;
}

MiniWindow* MiniWindow::find(const QString& code) {
    // Both sides are put in capitals and the code is trimmed, so " he " finds a window named
    // "Mini_HE".
    const QString want = (QStringLiteral("Mini_") + code.trimmed()).toUpper();
    for (MiniWindow* w : openWindows())
        if (w->objectName().toUpper() == want) return w;
    return nullptr;
}

// The order matters. m_d is set in the initialiser list because the children take references to
// it, the markers are created after the containers so that they stack above them, and the first
// feld_farben() comes last because apply() uses the labels, the trophy and the markers without
// null checks.
MiniWindow::MiniWindow(const Args& a, Painter painter, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_n(a.n),
      m_code(a.code.trimmed()),
      m_painter(std::move(painter)),
      m_d(views::miniDrawing(a.n)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setObjectName(QStringLiteral("Mini_") + m_code);
    const views::MiniSize size = views::miniSize(a.n, a.workHeight);
    setWindowTitle(size.caption);

    if (size.scrollBar) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("Scroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // No parent is given because setWidget() takes ownership. The scroll area does not resize
        // its widget by default, so the fixed size keeps the full drawing height scrollable.
        m_area = new Drawing(m_d, a.platz3, nullptr);
        m_area->setFixedSize(m_d.size);
        m_scroll->setWidget(m_area);
    } else {
        m_area = new Drawing(m_d, a.platz3, this);
        m_area->setGeometry(QRect(QPoint(0, 0), m_d.size));
    }
    m_area->setObjectName(QStringLiteral("Zeichnung"));

    for (const auto& [con, rect] : m_d.containers) {
        QWidget* w;
        if (con % 2) {
            auto* g = new MiniGroup(con, m_d, m_area);
            connect(g, &MiniGroup::backgroundDoubleClicked, this,
                    [this](int c) { emit navigationRequested(m_code, m_n, views::n32Mini(c)); });
            m_groups[con] = g;
            w = g;
        } else {
            auto* wc = new MiniWinner(con, m_d, m_area);
            m_winners[con] = wc;
            w = wc;
        }
        w->setGeometry(rect);
    }

    m_disz = plainLabel(a.name.trimmed(), m_area);
    m_disz->setObjectName(QStringLiteral("Lbl_Disz"));
    m_disz->setGeometry(m_d.disz);
    m_disz->setFont(pixelFont(10, true));
    m_disz->setToolTip(plainTip(size.tooltip));
    setBackground(m_disz, kYellow);

    m_uhr = plainLabel(QStringLiteral("-- --"), m_area);
    m_uhr->setObjectName(QStringLiteral("Lbl_Uhr"));
    m_uhr->setToolTip(QStringLiteral("Uhrzeit: Aufruf letztes Spiel in dieser Disziplin."));
    m_uhr->setGeometry(m_d.uhr);
    m_uhrBeginn = plainLabel(QStringLiteral("-- --"), m_area);
    m_uhrBeginn->setObjectName(QStringLiteral("Lbl_Uhr_Beginn"));
    m_uhrBeginn->setToolTip(QStringLiteral("Uhrzeit: Aufruf  1. Spiel in dieser Disziplin."));
    m_uhrBeginn->setGeometry(m_d.uhrBeginn);
    m_uhrBeginn->setVisible(size.firstClock);
    for (QLabel* l : {m_uhr, m_uhrBeginn}) l->setFont(pixelFont(9));

    m_pokal = plainLabel(m_area);
    m_pokal->setObjectName(QStringLiteral("Pokal"));
    m_pokal->setGeometry(m_d.trophy);
    m_pokal->setPixmap(graphic::picture(QStringLiteral("pokal_klein"), m_d.trophy.size()));
    m_pokal->hide();

    // the third place, shown only when it is played at the opening
    for (int i = 0; i < 3; ++i) {
        auto* l = plainLabel(m_area);
        l->setObjectName(QStringLiteral("F%1").arg(i + 1));
        l->setGeometry(m_d.third[size_t(i)]);
        setBackground(l, Qt::white);
        // Visibility of the third place is settled here from a.platz3. apply() goes on colouring
        // these labels while they are hidden but does not show them later.
        l->setVisible(a.platz3);
        m_third[size_t(i)] = l;
    }
    auto* line = new Platz3Line(m_d.platz3Lines, m_area);
    line->setObjectName(QStringLiteral("Line_Platz3"));
    line->setVisible(a.platz3);
    if (size.platz3Caption) {
        auto* c = plainLabel(QStringLiteral("Platz 3"), m_area);
        c->setObjectName(QStringLiteral("Lbl_Platz3"));
        c->setGeometry(m_d.platz3Caption);
        c->setFont(pixelFont(8));
        c->setVisible(a.platz3);
    }

    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(QStringLiteral("Cmd_Refresh"));
    m_refresh->hide();
    connect(m_refresh, &QPushButton::clicked, this, [this] { feld_farben(m_code); });

    for (int n = 1; n <= 9; ++n) {
        auto* box = new QWidget(m_area);
        box->setObjectName(QStringLiteral("ConB%1").arg(n));
        // An unused marker is parked at kHiddenTop with an empty Tag as well as hidden; apply()
        // puts it back into the same state when the painter finds nothing.
        box->setGeometry(QRect(QPoint(0, views::kHiddenTop), m_d.marker));
        box->setProperty("Tag", QString());
        auto* l = plainLabel(QString::number(n), box);
        l->setObjectName(QStringLiteral("Blocker1"));
        l->setGeometry(QRect(QPoint(0, 0), m_d.marker));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(pixelFont(7, true));
        l->setStyleSheet(QStringLiteral("background: rgb(200,0,160); color: white;"));
        // The label covers its whole box and so receives the mouse press; eventFilter() recognises
        // the marker by the label's parent.
        l->installEventFilter(this);
        box->hide();
        m_markers[size_t(n - 1)] = box;
    }

    resize(size.width, size.height);
    if (size.maxWidth > 0) setMaximumSize(size.maxWidth, size.maxHeight);
    // Must follow resize() and setMaximumSize(), since both can change rect().
    if (m_scroll) m_scroll->setGeometry(rect());
    move(a.left, a.top);
    feld_farben(m_code);
}

QWidget* MiniWindow::container(int con) const {
    if (auto it = m_groups.find(con); it != m_groups.end()) return it->second;
    if (auto it = m_winners.find(con); it != m_winners.end()) return it->second;
    return nullptr;
}

void MiniWindow::feld_farben(const QString& code) {
    // Without a painter the window keeps its opening state: white cells and "-- --" for the
    // clocks.
    if (!m_painter) return;
    apply(m_painter(code, m_n));
}

void MiniWindow::apply(const views::MiniPaint& p) {
    m_paint = p;
    // only what changed is drawn again, all of it at the next paint: the window shows once
    for (auto& [con, g] : m_groups) {
        bool changed = false;
        // The non-short-circuiting |= is essential: setCell() also stores the colour, and with ||
        // the cells after the first changed one would keep their old colours.
        for (int f = 1; f <= 31; ++f) changed |= g->setCell(f, toColor(p.colour({con, f})));
        if (changed) g->update();
    }
    for (auto& [con, w] : m_winners)
        if (w->setCell(toColor(p.colour({con, 32})))) w->update();
    for (int i = 0; i < 3; ++i) setBackground(m_third[size_t(i)], toColor(p.third[size_t(i)]));
    // isHidden() reports the widget's own hide flag, whereas isVisible() would be false for as
    // long as the window itself is not shown. The two sides are equal exactly when the trophy has
    // to switch.
    if (m_pokal->isHidden() == p.trophy) m_pokal->setVisible(p.trophy);
    if (!p.found)
        for (QWidget* m : m_markers) {
            m->move(0, views::kHiddenTop);
            m->setProperty("Tag", QString());
            m->hide();
        }
    m_uhr->setText(p.clocks.uhr);
    m_uhrBeginn->setText(p.clocks.beginn);
}

QColor MiniWindow::cellColour(const views::Cell& c) const {
    // Container 0 stands for the third-place labels, whose colour lives only in their palette. A
    // cell that does not exist gives an invalid QColor.
    if (c.con == 0)
        return c.f >= 1 && c.f <= 3 ? m_third[size_t(c.f - 1)]->palette().color(QPalette::Window) : QColor();
    if (auto it = m_groups.find(c.con); it != m_groups.end() && c.f >= 1 && c.f <= 31) return it->second->cell(c.f);
    if (auto it = m_winners.find(c.con); it != m_winners.end() && c.f == 32) return it->second->cell();
    return {};
}

QRect MiniWindow::cellRect(const views::Cell& c) const {
    if (c.con == 0) return c.f >= 1 && c.f <= 3 ? m_d.third[size_t(c.f - 1)] : QRect();
    auto it = m_d.containers.find(c.con);
    if (it == m_d.containers.end()) return {};
    const QRect cell = c.f == 32 ? m_d.f32 : c.f >= 1 && c.f <= 31 ? m_d.groupCells[size_t(c.f)] : QRect();
    // Cell rectangles are relative to their container: a cell at (5, 8) in a container at (40,
    // 100) lies at (45, 108) in the drawing.
    return cell.translated(it->second.topLeft());
}

views::MarkerGeometry MiniWindow::markerGeometry() const {
    views::MarkerGeometry g;
    g.code = m_code;
    g.painted = m_paint.found;
    g.trophyVisible = !m_pokal->isHidden();
    for (const auto& [con, w] : m_groups) g.containers[con] = w->pos();
    for (const auto& [con, w] : m_winners) g.containers[con] = w->pos();
    // every group is laid out like Con1
    if (const MiniGroup* first = m_groups.count(1) ? m_groups.at(1) : nullptr)
        for (int f = 1; f <= 31; ++f) g.groupCells[f] = first->cellRect(f).topLeft();
    if (!m_winners.empty()) g.f32 = m_winners.begin()->second->cellRect().topLeft();
    return g;
}

void MiniWindow::setMarkers(const views::WindowMarkers& wm) {
    for (int n = 1; n <= 9; ++n) {
        const views::Marker& m = wm.markers[size_t(n - 1)];
        QWidget* box = m_markers[size_t(n - 1)];
        // Has to be read before move(), after which the old position is gone; raise() below
        // depends on it.
        const bool moved = box->pos() != m.at;
        box->move(m.at);
        box->setVisible(m.shown);
        // The Tag holds y before x: a place with x = 3 and y = 5 is stored as "5,3". A marker
        // without a place gets an empty Tag.
        box->setProperty("Tag", m.place ? QStringLiteral("%1,%2").arg(m.place->y()).arg(m.place->x()) : QString());
        if (m.shown) {
            // The raw text is kept beside the tooltip because list_diszipline() cuts it by fixed
            // columns, which the text prepared for display need not preserve.
            m_markerTips[size_t(n - 1)] = m.tooltip;
            box->findChild<QLabel*>(QStringLiteral("Blocker1"))->setToolTip(plainTip(m.tooltip));
            if (moved) box->raise();  // over the containers it stands on
        }
    }
    setBackground(m_disz, wm.cyan ? kCyan : kYellow);
}

void MiniWindow::list_diszipline(int n) {
    QWidget* box = marker(n);
    const QString& tip = m_markerTips[size_t(n - 1)];
    // The number fills the first three characters and the name starts at index 4: " 12 Maier"
    // gives 12 and "Maier". An empty text gives number 0 and an empty name.
    const int nr = tip.left(3).trimmed().toInt();
    // mapTo() takes in the scroll position, so the requested place follows the marker as it is
    // seen.
    const QPoint at = box->mapTo(this, QPoint(0, 0));
    emit disciplinesRequested(nr, tip.mid(4), y() + at.y(), x() + at.x());
}

bool MiniWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int n = 1; n <= 9; ++n)
            if (watched->parent() == m_markers[size_t(n - 1)]) {
                list_diszipline(n);
                // The right press is consumed here; other buttons and other watched objects go on
                // to the base class.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void MiniWindow::closeEvent(QCloseEvent* e) {
    // the searches by name pass a closing window by, also before it is deleted
    setObjectName(QString());
    QWidget::closeEvent(e);
}

}  // namespace ui

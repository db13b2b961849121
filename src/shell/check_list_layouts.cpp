#include "shell/check_list_layouts.h"

#include "dbf/table.h"
#include "shell/report.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace shell {

namespace {

// What one record shows in a column: its line and, smaller below it, a second one.
struct Cell {
    QString top;
    QString bottom;
};
using CellOf = std::function<Cell(const dbf::Row&)>;

struct Column {
    QString caption;
    QString caption2;  // the caption of the second lines
    CellOf cell;
    bool right = false;  // numbers
};

struct ListLayout {
    QString name;
    QPageLayout::Orientation orientation;
    QString rowsWord;  // "Spiele", "Einträge", "Doppel": the count at the end
    std::vector<Column> columns;
};

const QString kFehlt = QStringLiteral("fehlt");
const QString kNone = QStringLiteral("–");

QString text(const dbf::Row& r, const char* field) { return r.trimmed(QString::fromUtf8(field)); }
QString orFehlt(const QString& v) { return v.isEmpty() ? kFehlt : v; }
QString orNone(const QString& v) { return v.isEmpty() ? kNone : v; }

CellOf field(const char* top, const char* bottom = nullptr) {
    return [=](const dbf::Row& r) { return Cell{text(r, top), bottom ? text(r, bottom) : QString()}; };
}

// "11 5" as stored becomes "11:5"; a set not played is empty.
QString setScore(const QString& cell) {
    const QString a = cell.left(2).trimmed(), b = cell.mid(2, 2).trimmed();
    if (a.isEmpty() && b.isEmpty()) return {};
    return (a.isEmpty() ? QStringLiteral("0") : a) + u':' + (b.isEmpty() ? QStringLiteral("0") : b);
}

Cell sets(const dbf::Row& r) {
    if (r.integer(u"SÄTZE") == 0) return {kNone, {}};
    return {QStringLiteral("%1:%2").arg(r.integer(u"satz_a")).arg(r.integer(u"satz_b")), {}};
}

// The set scores, or the result as entered when it gave no usable sets.
Cell setScores(const dbf::Row& r) {
    if (r.integer(u"SÄTZE") == 0) {
        const QString e = text(r, "ergebnis");
        return {e.isEmpty() ? QStringLiteral("kein Ergebnis") : QStringLiteral("Ergebnis: ") + e, {}};
    }
    QStringList s;
    for (int n = 1; n <= 7; ++n) {
        const QString score = setScore(r.str(QStringLiteral("satz_%1").arg(n)));
        if (!score.isEmpty()) s << score;
    }
    return {s.join(QStringLiteral("  ")), {}};
}

// Why a match is not in the upload file.
Cell reason(const dbf::Row& r) {
    QStringList why;
    if (r.integer(u"SÄTZE") == 0) why << QStringLiteral("kein gültiges Ergebnis");
    bool idMissing = false;
    for (const char* side : {"A", "B"}) {
        const QString id = text(r, side[0] == 'A' ? "player_a" : "player_b");
        if (id.isEmpty() || id.startsWith(QLatin1String("Partn"))) {
            why << QStringLiteral("Spieler %1 ohne Click-TT ID").arg(QLatin1String(side));
            idMissing = true;
        }
    }
    if (!idMissing && r.integer(u"ak_tour") != 3) why << QStringLiteral("Altersklasse nicht im Click-TT Turnier");
    return {why.value(0), why.mid(1).join(QStringLiteral(", "))};
}

std::vector<Column> matchColumns(bool withReason) {
    std::vector<Column> c{
        {QStringLiteral("Disziplin"), QStringLiteral("Art"), field("bemerkung", "type0")},
        {QStringLiteral("Runde"), {}, field("gruppe")},
        {QStringLiteral("Nr"), {}, [](const dbf::Row& r) { return Cell{QString::number(r.integer(u"spiel")), {}}; },
         true},
        {QStringLiteral("Spieler A"), QStringLiteral("Verein"), field("name_a", "verein_a")},
        {QStringLiteral("Altersklasse A"), QStringLiteral("Click-TT ID"),
         [](const dbf::Row& r) { return Cell{orNone(text(r, "ak_group_a")), orFehlt(text(r, "player_a"))}; }},
        {QStringLiteral("Spieler B"), QStringLiteral("Verein"), field("name_b", "verein_b")},
        {QStringLiteral("Altersklasse B"), QStringLiteral("Click-TT ID"),
         [](const dbf::Row& r) { return Cell{orNone(text(r, "ak_group_b")), orFehlt(text(r, "player_b"))}; }},
        {QStringLiteral("Sätze"), {}, sets, true},
        {QStringLiteral("Satzergebnisse"), {}, setScores},
    };
    if (withReason) c.push_back({QStringLiteral("Grund"), {}, reason});
    return c;
}

const std::vector<ListLayout>& layouts() {
    static const std::vector<ListLayout> all{
        {QStringLiteral("Einzelergebn_1"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(false)},
        {QStringLiteral("Einzelergebn_2"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(true)},
        {QStringLiteral("Einzelergebn_4"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(false)},
        {QStringLiteral("No_Export_Tln"),
         QPageLayout::Portrait,
         QStringLiteral("Einträge"),
         {
             {QStringLiteral("Runde"), {}, field("Gruppe")},
             {QStringLiteral("Spieler"), QStringLiteral("Verein"), field("Name_a", "Verein_a")},
             {QStringLiteral("Art"), {}, field("Type0")},
             {QStringLiteral("Altersklasse"), {},
              [](const dbf::Row& r) { return Cell{orNone(text(r, "ak_Group_a")), {}}; }},
             {QStringLiteral("Click-TT ID"), {},
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "Player_a")), {}}; }},
             {QStringLiteral("Int.-Nr."), QStringLiteral("Int.-Nr. Partner"),
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "InterNr_a")), text(r, "InterNr_a2")}; }},
         }},
        {QStringLiteral("No_Export_Ak"),
         QPageLayout::Portrait,
         QStringLiteral("Spiele"),
         {
             {QStringLiteral("Runde"), {}, field("Gruppe")},
             {QStringLiteral("Nr"), {}, [](const dbf::Row& r) { return Cell{QString::number(r.integer(u"Spiel")), {}}; },
              true},
             {QStringLiteral("Spieler A"), QStringLiteral("Verein"), field("Name_a", "Verein_a")},
             {QStringLiteral("Altersklasse A"), {},
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "ak_Group_a")), {}}; }},
             {QStringLiteral("Spieler B"), QStringLiteral("Verein"), field("Name_b", "Verein_b")},
             {QStringLiteral("Altersklasse B"), {},
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "ak_Group_b")), {}}; }},
         }},
        {QStringLiteral("ctt_Dopp_fehler"),
         QPageLayout::Portrait,
         QStringLiteral("Doppel"),
         {
             {QStringLiteral("Altersklasse"), QStringLiteral("Art"), field("age_group", "type0")},
             {QStringLiteral("Spieler 1"), QStringLiteral("Verein"), field("_name1", "verein1")},
             {QStringLiteral("Jg."), {}, field("geb_jahr1")},
             {QStringLiteral("Doppel-ID"), {},
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "player1")), {}}; }},
             {QStringLiteral("Spieler 2"), QStringLiteral("Verein"), field("_name2", "verein2")},
             {QStringLiteral("Jg."), {}, field("geb_jahr2")},
             {QStringLiteral("Doppel-ID"), {},
              [](const dbf::Row& r) { return Cell{orFehlt(text(r, "player2")), {}}; }},
         }},
    };
    return all;
}

// One list drawn as a table over as many pages as its rows need.
class ListDrawer {
public:
    ListDrawer(QPainter& p, QPagedPaintDevice& dev, const ListLayout& layout, const ReportData& data)
        : m_p(p), m_dev(dev), m_layout(layout) {
        const QRectF paint = dev.pageLayout().paintRect(QPageLayout::Millimeter);
        m_unit = dev.width() / paint.width();
        const QMarginsF margins = dev.pageLayout().margins(QPageLayout::Millimeter);
        // at least 12 mm of white around the page
        m_left = mm(std::max(0.0, 12 - margins.left()));
        m_top = mm(std::max(0.0, 12 - margins.top()));
        m_width = mm(paint.width()) - m_left - mm(std::max(0.0, 12 - margins.right()));
        m_bottom = mm(paint.height()) - mm(std::max(0.0, 12 - margins.bottom()));
        m_prompt = data.values.value(QStringLiteral("prompt")).toString();
        m_turnier = data.values.value(QStringLiteral("turnier")).toString().trimmed();
        if (data.cursor) {
            data.cursor->forEach([this](const dbf::Row& r) {
                std::vector<Cell> cells;
                for (const Column& c : m_layout.columns) cells.push_back(c.cell(r));
                m_rows.push_back(std::move(cells));
            });
        }
        fitColumns();
    }

    void draw() {
        const double lines = m_twoLines ? lineHeight(m_text) + lineHeight(m_small) : lineHeight(m_text);
        m_rowH = lines + mm(1.2);
        const double captionH = (m_twoLines ? lineHeight(m_caption) + lineHeight(m_small) : lineHeight(m_caption)) + mm(1.5);
        const double headH = mm(16);
        const double footH = mm(8);
        m_tableTop = m_top + headH + captionH;
        const int perPage = std::max(1, int((m_bottom - footH - m_tableTop) / m_rowH));
        const int count = int(m_rows.size());
        const int pages = std::max(1, (count + perPage - 1) / perPage);
        for (int page = 0; page < pages; ++page) {
            if (page > 0) m_dev.newPage();
            drawHead(page + 1, pages);
            drawCaptions(m_top + headH);
            const int from = page * perPage, to = std::min(count, from + perPage);
            for (int i = from; i < to; ++i) drawRow(i, m_tableTop + (i - from) * m_rowH);
            if (count == 0) {
                m_p.setFont(m_text);
                m_p.drawText(QPointF(m_left, m_tableTop + lineHeight(m_text)), QStringLiteral("Keine Einträge."));
            }
            if (page == pages - 1) drawCount(m_tableTop + (to - from) * m_rowH);
        }
    }

private:
    double mm(double v) const { return v * m_unit; }
    double width(const QFont& f, const QString& s) const { return QFontMetricsF(f, &m_dev).horizontalAdvance(s); }
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, &m_dev).height(); }

    static QFont font(double pt, bool bold = false) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(pt);
        f.setBold(bold);
        return f;
    }

    // Each column as wide as its widest text; a table wider than the page is set smaller until
    // it fits, so that no text is cut.
    void fitColumns() {
        m_twoLines = false;
        for (const Column& c : m_layout.columns) m_twoLines = m_twoLines || !c.caption2.isEmpty();
        double scale = 1.0;
        for (int round = 0; round < 8; ++round) {
            m_text = font(9 * scale);
            m_small = font(7.5 * scale);
            m_caption = font(8.5 * scale, true);
            m_gap = mm(3 * scale);
            m_colW.assign(m_layout.columns.size(), 0.0);
            for (size_t k = 0; k < m_layout.columns.size(); ++k) {
                const Column& c = m_layout.columns[k];
                double w = std::max(width(m_caption, c.caption), width(m_small, c.caption2));
                for (const auto& row : m_rows)
                    w = std::max({w, width(m_text, row[k].top), width(m_small, row[k].bottom)});
                m_colW[k] = std::ceil(w) + 1;
            }
            double total = m_gap * double(m_colW.size() - 1);
            for (double w : m_colW) total += w;
            if (total <= m_width) {
                // the room left widens the gaps a little, up to 8 mm each
                if (m_colW.size() > 1)
                    m_gap = std::min(mm(8), m_gap + (m_width - total) / double(m_colW.size() - 1));
                return;
            }
            scale *= m_width / total * 0.98;
        }
    }

    void drawHead(int page, int pages) {
        m_p.setPen(Qt::black);
        QFont title = font(14, true);
        m_p.setFont(title);
        const double titleH = lineHeight(title);
        m_p.drawText(QRectF(m_left, m_top, m_width, titleH), Qt::AlignLeft | Qt::AlignVCenter, m_prompt);
        QFont sub = font(10);
        m_p.setFont(sub);
        m_p.drawText(QRectF(m_left, m_top + titleH, m_width, lineHeight(sub)), Qt::AlignLeft | Qt::AlignVCenter,
                     m_turnier);
        QFont small = font(8);
        m_p.setFont(small);
        m_p.drawText(QRectF(m_left, m_top, m_width, lineHeight(small)), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Click-TT Prüfliste"));
        m_p.drawText(QRectF(m_left, m_bottom - lineHeight(small), m_width, lineHeight(small)),
                     Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    }

    void drawCaptions(double y) {
        double x = m_left;
        for (size_t k = 0; k < m_layout.columns.size(); ++k) {
            const Column& c = m_layout.columns[k];
            const int align = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            m_p.setFont(m_caption);
            m_p.drawText(QRectF(x, y, m_colW[k], lineHeight(m_caption)), align, c.caption);
            if (!c.caption2.isEmpty()) {
                m_p.setFont(m_small);
                m_p.drawText(QRectF(x, y + lineHeight(m_caption), m_colW[k], lineHeight(m_small)), align, c.caption2);
            }
            x += m_colW[k] + m_gap;
        }
        m_p.setPen(QPen(Qt::black, mm(0.3)));
        m_p.drawLine(QPointF(m_left, m_tableTop - mm(0.5)), QPointF(m_left + m_width, m_tableTop - mm(0.5)));
    }

    void drawRow(int i, double y) {
        if (i % 2 == 1) m_p.fillRect(QRectF(m_left, y, m_width, m_rowH), QColor(236, 236, 236));
        double x = m_left;
        const double pad = mm(0.6);
        for (size_t k = 0; k < m_layout.columns.size(); ++k) {
            const Cell& cell = m_rows[size_t(i)][k];
            const int align = (m_layout.columns[k].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            m_p.setPen(Qt::black);
            m_p.setFont(m_text);
            m_p.drawText(QRectF(x, y + pad, m_colW[k], lineHeight(m_text)), align, cell.top);
            if (!cell.bottom.isEmpty()) {
                m_p.setPen(QColor(70, 70, 70));
                m_p.setFont(m_small);
                m_p.drawText(QRectF(x, y + pad + lineHeight(m_text), m_colW[k], lineHeight(m_small)), align,
                             cell.bottom);
            }
            x += m_colW[k] + m_gap;
        }
    }

    void drawCount(double y) {
        m_p.setPen(QPen(Qt::black, mm(0.2)));
        m_p.drawLine(QPointF(m_left, y), QPointF(m_left + m_width, y));
        m_p.setFont(m_caption);
        m_p.drawText(QRectF(m_left, y + mm(1), m_width, lineHeight(m_caption)), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1 %2").arg(m_rows.size()).arg(m_layout.rowsWord));
    }

    QPainter& m_p;
    QPagedPaintDevice& m_dev;
    const ListLayout& m_layout;
    std::vector<std::vector<Cell>> m_rows;
    QString m_prompt, m_turnier;
    double m_unit = 1, m_left = 0, m_top = 0, m_width = 0, m_bottom = 0;
    double m_gap = 0, m_rowH = 0, m_tableTop = 0;
    bool m_twoLines = false;
    std::vector<double> m_colW;
    QFont m_text, m_small, m_caption;
};

}  // namespace

void registerCheckListLayouts() {
    for (const ListLayout& l : layouts()) {
        const ListLayout* layout = &l;
        LayoutRegistry::instance().add(
            {l.name, l.orientation, [layout](QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
                 ListDrawer(p, dev, *layout, data).draw();
             }});
    }
}

}  // namespace shell

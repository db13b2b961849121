// The seeding page's slot display: drawing a slot, the tooltip of its draw number, the layout
// by field size, paging by 64 slots and the paper colour.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace seeding {

// Advances the counters after each slot, so records must come in slot order with one DrawCounters
// for the whole page.
void Seeding::setz_feldanzeige3(const dbf::Row& record, DrawCounters& c) {
    const QString farb1 = record.str("farb1");
    const int setz = int(record.integer("setz_nr"));
    // The mark index moves only at an odd setz_nr, so both slots of a match, such as 5 and 6, use
    // the same mark entry.
    if (setz % 2 == 1) c.mark += 4;
    if (c.label < 128) {
        SlotLabel& l = m_model.F[size_t(c.label)];
        l.caption = record.str("spi");
        l.colour = slotColour(farb1);
        l.comment = farb1;
        l.tag = slotTag(int(record.integer("lfd_nr")), int(record.integer("p_nr")), m_ctx.view.s_dopp.value_or(false));
        if (c.mark >= 2 && c.mark < 128) m_model.mark[size_t(c.mark)] = winnerMark(farb1);
        DrawNumber& d = m_model.snr[size_t(c.p)];
        d.caption = dbf::rightAligned(setz, 3);
        d.tip = slotTip(record);
    }
    c.label += 2;
    c.p += 1;
}

// Looks the entrants up in ko_teiln, which moves that table's cursor. An empty slot gives no tip,
// and a number not found there falls back to the slot's own text spi.
QString Seeding::slotTip(const dbf::Row& record) {
    const int nr = int(record.integer("lfd_nr"));
    if (nr == 0) return {};
    const QString spi = record.str("spi").trimmed();
    dbf::Cursor& t = m_ctx.tables.use(QStringLiteral("ko_teiln"));
    if (t.order() != QLatin1String("lfd_nr")) t.setOrder(QStringLiteral("lfd_nr"));
    struct Person {
        QString name, vorname, verein, verband;
    };
    // Copies the fields out, because the partner's seek moves the same cursor off the first
    // player.
    auto find = [&t](int n) -> std::optional<Person> {
        if (!t.seek(store::teilnNrKey(n), dbf::Match::Exact)) return std::nullopt;
        return Person{t.trimmed("name"), t.trimmed("vorname"), t.trimmed("verein"), t.trimmed("verband")};
    };
    const std::optional<Person> a = find(nr);
    if (!a) return spi;
    QString text = dbf::rightAligned(nr, 3) + QLatin1Char(' ') + a->name + QLatin1Char(' ') + a->vorname;
    if (!m_ctx.view.s_dopp.value_or(false)) {
        text += QStringLiteral(" ,") + a->verein;
        if (!a->verband.isEmpty()) text += QStringLiteral("  (") + a->verband + QLatin1Char(')');
        return text.trimmed();
    }
    const int pnr = int(record.integer("p_nr"));
    const std::optional<Person> b = find(pnr);
    if (!b) return spi;
    if (!a->verein.isEmpty()) text += QLatin1Char(',') + a->verein;
    text += QStringLiteral("  /  ") + dbf::rightAligned(pnr, 3) + QLatin1Char(' ') + b->name + QLatin1Char(' ') +
            b->vorname + QLatin1Char(',') + b->verein;
    return text.trimmed();
}

// A field of 32 shows container1 alone, 64 adds container2, and 128 also turns on cmdGroup1.
void Seeding::setz_feldgroesse() {
    const int feld = m_ctx.view.s_feld.value_or(0);
    m_model.container1 = true;
    m_model.container2 = feld >= 64;
    m_model.left16 = feld == 16;
    m_model.cmdGroup1 = feld > 64;
}

void Seeding::drawPage() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w) return;
    // A page writes only some of the mark entries, so those of the page before are cleared first.
    for (QString& mk : m_model.mark) mk.clear();
    dbf::Table& t = w->table();
    DrawCounters c;
    // Rows are read by record number, so the cursor's order and position play no part.
    for (int r = std::max(tstart, 1); r <= t.recordCount() && c.label < 128; ++r) setz_feldanzeige3(t.row(r), c);
}

void Seeding::fHoch() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w || w->table().recordCount() < 128) return;
    int& seite = m_ctx.view.s_64er_seite;
    if (tstart - 64 >= anf) {
        tstart -= 64;
        --seite;
    } else {
        // From the first page this wraps to the last: with anf 1 and ende 128, tstart 1 becomes 65
        // and seite 1.
        tstart = ende - 63;
        seite = ende / 64 - 1;
    }
    drawPage();
    m_hooks.render();
}

void Seeding::fTief() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w || w->table().recordCount() < 128) return;
    int& seite = m_ctx.view.s_64er_seite;
    if (tstart + 64 < ende) {
        tstart += 64;
        ++seite;
    } else {
        // With ende 128, 65 + 64 = 129 is not below it, so the last page wraps to the first.
        tstart = anf;
        seite = 0;
    }
    drawPage();
    m_hooks.render();
}

void Seeding::shape_farb_dblclick() {
    store::FormsetState& st = m_ctx.view;
    if (!disciplineShown() || !st.s_disz || st.s_disz->isEmpty() || !m_hooks.farbe_mixen) return;
    const int c = m_hooks.farbe_mixen(m_model.shape_farb);
    m_model.shape_farb = c;
    // Compared before s_papfarbe is overwritten, so choosing the same colour again does not mark
    // the work unsaved.
    if (c != st.s_papfarbe) st.s_speichern = true;
    st.s_papfarbe = c;
    if (const int rec = diszRecord(*st.s_disz)) disz().table().row(rec).setNum("pap_farbe", c);
    m_hooks.render();
}

}  // namespace seeding

/*
 * Brings one discipline's block of zeit records into the view state and lets the user switch
 * discipline locks. Disz_x_wahl positions the cursor by code and hands it to Disz_0_Wahl, which
 * checks the block, fills ctx.view and resets the offsets in ctx.run; only then is the page drawn.
 * Because the check comes before the first write to the view, a refusal leaves the discipline
 * shown before fully usable.
 */
#include "bracket/selection.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

namespace bracket {

bool Disz_0_Wahl(Context& ctx, dbf::Cursor& disz) {
    if (disz.eof()) return false;
    const QString code = disz.str("disz");
    const int feld = int(disz.integer("feld"));
    dbf::Cursor& zeit = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.setOrder({});
    zeit.clearFilter();
    dbf::Table& z = zeit.table();
    const int fDisz = z.requireField(u"disz");
    int first = 0, count = 0;
    // The pass counts the code's records and keeps the first one; the block arithmetic below
    // relies on them lying one after another.
    for (int r = 1; r <= z.recordCount(); ++r) {
        if (z.str(r, fDisz) != code) continue;
        if (first == 0) first = r;
        ++count;
    }
    if (count != feld || first == 0) {
        // nothing of the view changes: the shown discipline stays as it was
        ctx.desk.stop(QStringLiteral("Fehler bei der Feldgröße.\n\nBitte Korrekturprogramm starten.\n"
                                     "event. kann Fehler korrigiert werden."),
                      QStringLiteral("Disziplin-Daten-Fehler:"));
        return false;
    }
    store::FormsetState& v = ctx.view;
    v.m_disz = code;
    v.m_feld = feld;
    v.m_bild = feld;
    v.m_bem = disz.str("bemerkung");
    v.dopp = disz.logic("doppel");
    v.m_kw = disz.str("kurzbez");
    v.m_papfarbe = int(disz.integer("pap_farbe"));
    ctx.run.tversatz = 0;
    ctx.run.tskip = 1;
    // Only a field of 16 gets the 16 window; a field of 64 is shown through a window of 32.
    v.m_Ausschn = feld == 16 ? 16 : 32;
    // anf is the record before the block, so node k is record anf + k: with first = 33 and feld =
    // 32, anf is 32 and ende is 64, the block's last record.
    v.anf = first - 1;
    v.tStart = first - 1;
    v.ende = first - 1 + feld;
    return true;
}

bool Disz_x_wahl(Context& ctx, dbf::Cursor& disz, const QString& code) {
    const int f = disz.table().requireField(u"disz");
    // A successful locate leaves the cursor on the record that Disz_0_Wahl reads next.
    if (!disz.locate([&](const dbf::Row& r) { return r.table().str(r.recno(), f) == code; })) return false;
    if (!Disz_0_Wahl(ctx, disz)) return false;
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(*ctx.view.m_Ausschn);
    return true;
}

void disziplinNichtGefunden(Context& ctx) {
    ctx.desk.stop(QStringLiteral("Disziplin nicht gefunden !\n\nBitte Korrekturprogramm aufrufen !!"),
                  QStringLiteral("Fehler:"));
}

void ko_sperren(Context& ctx) {
    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    const int bem = disz.table().requireField(u"bemerkung");
    const int akt = disz.table().requireField(u"akt");
    disz.setFilter([bem, akt](const dbf::Row& r) {
        return !r.table().str(r.recno(), bem).trimmed().isEmpty() && r.table().logic(r.recno(), akt);
    });
    struct Entry {
        QString name;
        int recno;
    };
    // Record numbers are kept beside the names, so a menu index leads to its record even when two
    // names are equal.
    std::vector<Entry> entries;
    disz.forEach([&](const dbf::Row& r) { entries.push_back({r.trimmed("bemerkung"), r.recno()}); });
    if (entries.empty()) {
        disz.clearFilter();
        return;
    }
    QStringList items;
    for (const Entry& e : entries) items << e.name;
    while (true) {
        std::vector<bool> checked;
        // Read again in each round, so the check marks show the switch just made.
        for (const Entry& e : entries) checked.push_back(disz.table().row(e.recno).logic("sperre"));
        const int chosen = ctx.desk.popupMenu(items, QStringLiteral("Sperre  'EIN / AUS'"), checked);
        if (chosen < 0 || chosen >= int(entries.size())) break;
        dbf::Row row = disz.table().row(entries[size_t(chosen)].recno);
        row.setLogic("sperre", !row.logic("sperre"));
    }
    disz.first();
}

}  // namespace bracket

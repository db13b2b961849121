/*
 * Leads from a row of the table lists to the winner entry or the match back. tab_spiel_finden
 * reads the current spiele row, selects its discipline, looks up the running node by key and
 * leaves the match in ctx.run (s1, s2, s3, farb) or, for third place, the pair in ctx.view. The
 * two entry functions then only choose between the third-place and the bracket routine, which work
 * from that shared state.
 */
#include "bracket/table_list_ops.h"

#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "bracket/third_place.h"
#include "bracket/winner.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/view_steps.h"

namespace bracket {

namespace {

// A record number outside the table counts as not running, so callers may pass neighbours without
// checking them.
bool running(dbf::Table& z, int r, const char* farb) {
    return r >= 1 && r <= z.recordCount() && z.row(r).str(farb).startsWith(QLatin1String("r+"));
}

// The running match of the block after anf whose key is the row's key: a reused key or a row
// left over from a decided match must not open that match again.
int runningNode(dbf::Table& z, int anf, int n, const QString& key) {
    // Without this a blank key would equal the blank ztx of nodes that are not being played.
    if (key.trimmed().isEmpty()) return 0;
    for (int k = 1; k <= n; ++k) {
        const int r = anf + k;
        if (r > z.recordCount()) break;
        if (z.row(r).str("ztx") != key) continue;
        const int f = f_berech(k);
        // The last node has only its own state; an odd node is played by itself and the next
        // record; any other by the records f before and after it. With f = 2 at k = 4 these are k
        // = 2 and k = 6. Both sides must be running.
        const bool on = k == n         ? running(z, r, "farb2")
                        : (k % 2 == 1) ? running(z, r, "farb1") && running(z, r + 1, "farb1")
                                       : running(z, r - f, "farb2") && running(z, r + f, "farb2");
        if (on) return r;
    }
    return 0;
}

void redraw(Context& ctx) {
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(ctx.view.m_Ausschn.value_or(32) == 16 ? 16 : 32);
}

}  // namespace

std::optional<TischSpiel> tab_spiel_finden(Context& ctx, const QString& mThisTisch, bool caseSensitive) {
    // The table text serves only as a test for a number; the match comes from the current spiele
    // record.
    if (mThisTisch.trimmed().toInt() == 0) return std::nullopt;
    dbf::Cursor& spiele = ctx.tables.use(QStringLiteral("spiele"));
    const int tischRec = spiele.recno();
    if (tischRec < 1 || tischRec > spiele.table().recordCount()) return std::nullopt;
    const dbf::Row row = spiele.table().row(tischRec);
    const QString feld = row.str("feld").trimmed(), kw = row.str("kw");
    if (feld.isEmpty() && kw.trimmed().isEmpty()) return std::nullopt;
    const QString key = row.str("ztx");

    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    // The match is by prefix, and the first visible discipline whose auswahl begins with this text
    // is taken.
    const QString wanted = kw + QLatin1Char(' ') + feld;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int found = 0;
    for (int r = 1; r <= disz.table().recordCount() && found == 0; ++r)
        if (!disz.table().isHidden(r) && disz.table().row(r).str("auswahl").startsWith(wanted, cs)) found = r;
    if (found == 0) {
        disziplinNichtGefunden(ctx);
        return std::nullopt;
    }
    disz.go(found);
    // a block that does not match its field size has been refused with its own message
    if (!Disz_0_Wahl(ctx, disz)) return std::nullopt;
    redraw(ctx);

    store::FormsetState& v = ctx.view;
    store::RunState& run = ctx.run;
    const int anf = *v.anf, n = *v.m_feld;
    dbf::Table& z = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
    // Possible only after Disz_0_Wahl, which has set anf and m_feld for this discipline.
    const int s3 = runningNode(z, anf, n, key);
    if (s3 == 0) {
        ctx.desk.info(QStringLiteral("'ZTX' in zeit.dbf nicht gefunden,Bitte Korrekturprogramm starten."), 1500);
        return std::nullopt;
    }

    const int k = s3 - anf;
    // tStart then moves on by 32 until the match lies within the 32 records after it: from 0,
    // record 40 gives 32, while record 32 leaves it at 0.
    int f = f_berech(k);
    while (*v.tStart + 32 < s3) *v.tStart += 32;
    TischSpiel spiel{s3, k == n};
    if (!spiel.platz3) {
        run.s3 = s3;
        run.s1 = f == 0 ? s3 : s3 - f;
        run.s2 = f == 0 ? s3 + 1 : s3 + f;
        run.farb = f == 0 ? QStringLiteral("farb1") : QStringLiteral("farb2");
    }
    // One step for each halving down to 2: f = 8 steps twice, f = 2 not at all.
    for (; f > 2; f /= 2) store::v_rechts(v, run);
    // the pair by the semifinals' rule, also when no page shows the third-place box
    if (spiel.platz3) platz3Paar(ctx);
    v.p_page = v.m_Ausschn.value_or(32) == 16 ? 4 : 3;
    redraw(ctx);
    if (ctx.hooks.detachTableList) ctx.hooks.detachTableList();
    return spiel;
}

void tab_1a_gewinner(Context& ctx, const QString& mThisTisch) {
    const auto spiel = tab_spiel_finden(ctx, mThisTisch, false);
    if (!spiel) return;
    if (spiel->platz3)
        platz3_form(ctx);
    else
        gew_eintragen1(ctx, QStringLiteral(" "));
}

void tab_2a_spiel_zurueck(Context& ctx, const QString& mThisTisch) {
    const auto spiel = tab_spiel_finden(ctx, mThisTisch, true);
    if (!spiel) return;
    if (spiel->platz3)
        platz3_spiel_zurueck(ctx);
    else
        spiel_zurueck(ctx);
}

}  // namespace bracket

/*
 * Advances a player without a match by copying the player's side into the winner side of the match
 * node. The menu path resolves the label into s1 (player), s2 (opponent), s3 (node) and farb in
 * ctx.run, and the later steps read the match from there. The automatic path walks the first-round
 * slots itself and needs only anf and m_feld of the view. Both end with a redraw.
 */
#include "bracket/byes.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

namespace bracket {

namespace {

// The winner side of the node takes the player's side (slot or winner side by f).
void takeSide(dbf::Row node, const dbf::Row& from, const SideFields& f) {
    // Lock and sum move along with the name and numbers, so the next round continues from the
    // values of the side left behind. The states farb1 and farb2 are left to the caller.
    node.setNum("g_nr1", double(from.integer(f.nr)));
    node.setNum("g_nr2", double(from.integer(f.pnr)));
    node.setNum("s_nr", double(from.integer(f.setz)));
    node.setStr("gew", from.str(f.name));
    node.setLogic("sg", from.logic(f.lock));
    node.setNum("ns2", double(from.integer(f.sum)));
}

}  // namespace

bool mnu5b_freilos_erlaubt(Context& ctx) {
    const store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    // The opponent record must exist and be unnamed before anything else is looked at.
    if (run.s2 < 1 || run.s2 > zeit.recordCount() || !zeit.row(run.s2).trimmed(f.name).isEmpty()) return false;
    if (run.farb != QLatin1String("farb2")) return true;  // a first-round slot has nothing behind it
    const store::FormsetState& v = ctx.view;
    if (!v.anf || !v.m_feld) return false;
    // the opponent is node k: its part of the bracket is slots k-p+1..k+p and the nodes between
    const int anf = *v.anf, n = *v.m_feld, k = run.s2 - anf;
    if (k < 1 || k >= n) return false;
    // The lowest set bit of k is half the width of its part of the bracket. For k = 6, p is 2:
    // slots 5 to 8 and nodes 5 to 7 are tested. For k = 4, p is 4: slots 1 to 8 and nodes 1 to 7.
    const int p = k & -k;
    for (int r = k - p + 1; r <= k + p; ++r) {
        if (anf + r > zeit.recordCount()) return false;
        const dbf::Row row = zeit.row(anf + r);
        if (!row.trimmed("spi").isEmpty()) return false;
        // Node k + p lies outside this part, so only its slot side counts; a winner there belongs
        // to another match.
        if (r < k + p && !row.trimmed("gew").isEmpty()) return false;
    }
    return true;
}

void mnu5c_freilos(Context& ctx) {
    const store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    if (zeit.row(run.s1).trimmed(f.name).isEmpty()) return;
    if (!mnu5b_freilos_erlaubt(ctx)) {
        ctx.desk.info(QStringLiteral("nicht erlaubt !"), 700);
        return;
    }
    const store::FormsetState& v = ctx.view;
    // Node m_feld / 2 is the final, node 16 in a field of 32, and a bye may not decide it.
    if (v.anf && v.m_feld && run.s3 == *v.anf + *v.m_feld / 2) {
        ctx.desk.info(QStringLiteral("Gewinnerfeld nicht erlaubt."), 700);
        return;
    }
    dbf::Row node = zeit.row(run.s3);
    // A winner already entered is kept; the sides still get their state "w".
    if (node.trimmed("gew").isEmpty()) takeSide(node, zeit.row(run.s1), f);
    farbko1(ctx, QStringLiteral("w"));
}

void mnu5a_freilos(Context& ctx, int page, int n, int t) {
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(ctx.run.farb);
    if (zeit.row(ctx.run.s2).trimmed(f.name).isEmpty()) {
        mnu5c_freilos(ctx);
        // the results display and the shared copy must see the bye
        ctx.run.changes.mark(store::Changed::Zeit);
    }
    redrawPage(ctx);
}

void freilos_autom(Context& ctx) {
    const store::FormsetState& v = ctx.view;
    if (v.anf && v.m_feld) {
        dbf::Table& zeit = zeitTable(ctx);
        const int anf = *v.anf;
        bool any = false;
        // Steps over the odd nodes, whose players are slots k and k + 1. The second condition
        // stops before a pair that would reach past the last record.
        for (int k = 1; k < *v.m_feld && anf + k + 1 <= zeit.recordCount(); k += 2) {
            dbf::Row upper = zeit.row(anf + k), lower = zeit.row(anf + k + 1);
            const bool u = !upper.trimmed("spi").isEmpty(), l = !lower.trimmed("spi").isEmpty();
            // u == l covers both a full pair and an empty one; neither is a bye.
            if (!upper.trimmed("gew").isEmpty() || u == l) continue;
            takeSide(upper, u ? upper : lower, kSlotSide);
            upper.setStr("farb1", QStringLiteral("w"));
            lower.setStr("farb1", QStringLiteral("w"));
            any = true;
        }
        if (any) ctx.run.changes.mark(store::Changed::Zeit);
    }
    // Redraw and timer follow even when no bye was entered or no bracket is shown, so scanning
    // resumes either way.
    redrawPage(ctx);
    ctx.view.bar_code_pause = false;
    if (ctx.view.bar_code_aktiv && ctx.hooks.armTimer) ctx.hooks.armTimer(150);
}

}  // namespace bracket

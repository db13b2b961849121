/*
 * Replaces the winner of a decided match and edits stored result texts. A winner correction first
 * turns the label into s1, s2, s3 and farb of the run state, then checks that both sides are
 * decided and that the next match has not begun, and then rewrites the winner side of node s3. The
 * result correction works out its record straight from the label number and needs no match in
 * hand. Both mark zeit before the redraw, because the flush that follows the drawing looks for
 * that mark.
 */
#include "bracket/correction.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "bracket/winner.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace bracket {

namespace {

// The final is the middle record of the block: with anf 100 and m_feld 32 it is record 116. While
// either value is unset the answer is false.
bool isFinal(const Context& ctx) {
    const store::FormsetState& v = ctx.view;
    return v.anf && v.m_feld && ctx.run.s3 == *v.anf + *v.m_feld / 2;
}

}  // namespace

bool korrekturErlaubt(Context& ctx) {
    // The winner of the final moves on to no further match, so there is no later state that could
    // forbid the change.
    if (isFinal(ctx)) return true;
    // The winner side of node s3 is his place in the next match, so its farb2 tells how far that
    // match has got.
    const QString next = zeitTable(ctx).row(ctx.run.s3).trimmed("farb2");
    // a called or decided next match already carries the winner's name
    if (next.startsWith(QLatin1Char('r')) || next.startsWith(QLatin1Char('w'))) {
        ctx.desk.info(QStringLiteral("Eingabe nicht zulässig !"), 700);
        return false;
    }
    return true;
}

void korrigiereGewinner(Context& ctx, int winnerRec, int winnerLabel) {
    store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    dbf::Row node = zeit.row(run.s3);
    // Read before the node is overwritten: the pool question below needs the former winner's
    // numbers.
    const long long oldNr = node.integer("g_nr1"), oldPnr = node.integer("g_nr2");
    const int loserRec = winnerRec == run.s1 ? run.s2 : run.s1;

    // the winner side as the winner entry writes it, without its lock release
    const dbf::Row w = zeit.row(winnerRec);
    node.setNum("g_nr1", double(w.integer(f.nr)));
    node.setNum("g_nr2", double(w.integer(f.pnr)));
    node.setNum("s_nr", double(w.integer(f.setz)));
    node.setStr("gew", w.str(f.name));
    node.setLogic("sg", w.logic(f.lock));
    node.setNum("ns2", double(w.integer(f.sum)));
    node.setStr("r1", ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "));
    farbko1(ctx, QStringLiteral("w"));
    if (winnerLabel > 0 && ctx.hooks.setNameLabel)
        ctx.hooks.setNameLabel(ctx.view.p_page.value_or(3) == 3 ? 3 : 4, winnerLabel, node.trimmed("gew"));

    const dbf::Row l = zeit.row(loserRec);
    // A loser who carries the node's former numbers was the winner until now. If the same winner
    // is picked again, the other player's numbers stand here and no question is asked.
    const int a = int(l.integer(f.nr)), b = int(l.integer(f.pnr));
    // only a real change of winner moves anyone in the pool
    if (ctx.settings.iri && a == oldNr && b == oldPnr) {
        const platform::Answer ans =
            ctx.desk.question(l.trimmed(f.name) + QStringLiteral(":\nin Schiri-Liste aufnehmen ?"),
                              QStringLiteral("ACHTUNG:"), platform::Answer::No);
        if (ans == platform::Answer::Yes) schi_eintragen(ctx, a, b, true);
    }

    const QString result = ctx.desk.ergebnis(node.trimmed("ergebnis"), node.logic("satz_5"), node.str("gew"));
    // "ESC" keeps the old result text only; the new winner is already in the node and stays.
    if (result != QLatin1String("ESC")) node.setStr("ergebnis", result.trimmed());
    gew_eintragen4(ctx);
    run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

void mnu4a_korr_gewinner(Context& ctx, int page, int n, int t) {
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(ctx.run.farb);
    const store::RunState& run = ctx.run;
    if (zeit.row(run.s1).trimmed(f.farb) != QLatin1String("w") ||
        zeit.row(run.s2).trimmed(f.farb) != QLatin1String("w")) {
        ctx.desk.info(QStringLiteral("Eingabe nicht zulässig !"), 700);
        return;
    }
    if (!korrekturErlaubt(ctx)) return;
    // The clicked side comes first, so index 0 of the popup means s1 and index 1 means s2.
    const QStringList names{zeit.row(run.s1).str(f.name), zeit.row(run.s2).str(f.name)};
    const int chosen = ctx.desk.popupMenu(names, QStringLiteral("Gewinner:"));
    if (chosen < 0 || chosen > 1 || names[chosen].trimmed().isEmpty()) return;
    // The winner's label lies midway between the pair: labels 1 and 3 give 2, labels 2 and 6 give
    // 4.
    korrigiereGewinner(ctx, chosen == 0 ? run.s1 : run.s2, (n + t) / 2);
}

void ergebn_korr(Context& ctx, int page, int j, const QString& caption) {
    const store::FormsetState& v = ctx.view;
    if (!v.tStart) return;
    int rec = 0;
    if (j == 66) {
        if (!v.anf || !v.m_feld) return;
        // The third-place result is kept in the last record of the block.
        rec = *v.anf + *v.m_feld;
    } else {
        if (j < 2 || j % 2 != 0 || j >= 2 * (page == 4 ? 16 : 32)) return;
        // Even label j shows match node j / 2 of the page, and tskip spreads the nodes over the
        // block: label 6 with tskip 4 is record tStart + 12.
        rec = *v.tStart + (j / 2) * ctx.run.tskip;
    }
    dbf::Table& zeit = zeitTable(ctx);
    const bool inTable = rec >= 1 && rec <= zeit.recordCount();
    const bool vier = inTable && zeit.row(rec).logic("satz_5");
    const QString result = ctx.desk.ergebnis(caption, vier, QStringLiteral("Ergebnis korrigieren !"));
    if (result == QLatin1String("ESC")) return;
    if (inTable) zeit.row(rec).setStr("ergebnis", result.trimmed());
    ctx.view.p_page = page == 4 ? 4 : 3;
    ctx.run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

}  // namespace bracket

/*
 * Turns a name dragged between bracket labels into a change of the match it names. drop_haupt
 * checks both labels and tells the direction: a drop on the pair's winner label goes forward and
 * enters a bye, a winner or a correction, while a drop on one of the two feeder labels takes the
 * win back. Both paths let BerechRecno set s1, s2, s3 and farb first, since the later steps read
 * the match from the run state. Which action follows depends on the states stored in zeit, not on
 * the colours or captions alone.
 */
#include "bracket/drop.h"

#include "bracket/access.h"
#include "bracket/byes.h"
#include "bracket/context.h"
#include "bracket/correction.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "bracket/winner.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace bracket {

namespace {

// Uses the ko_disz cursor that is already open, if there is one, and opens the table only
// otherwise.
dbf::Cursor& diszCursor(Context& ctx) {
    if (dbf::Cursor* c = ctx.tables.find(QStringLiteral("ko_disz"))) return *c;
    return ctx.tables.open(QStringLiteral("ko_disz"));
}

bool named(dbf::Table& zeit, int rec, const SideFields& f) { return !zeit.row(rec).trimmed(f.name).isEmpty(); }
// Compares the whole trimmed state, so "g+" does not accept a longer or shorter text.
bool inState(dbf::Table& zeit, int rec, const SideFields& f, const char* state) {
    return zeit.row(rec).trimmed(f.farb) == QLatin1String(state);
}

// The dragged player onto the label where the match's winner is written.
void dropOnWinnerLabel(Context& ctx, int n, int t) {
    if (!BerechRecno(ctx, n, t)) return;
    store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    const int w = (n + t) / 2;
    // s2 is the opponent of the dragged player. If he has no name there is nobody to play against,
    // and the drop enters a bye.
    if (!named(zeit, run.s2, f)) {
        mnu5c_freilos(ctx);
        run.changes.mark(store::Changed::Zeit);
        redrawPage(ctx);
        return;
    }
    if (!named(zeit, run.s1, f)) return;
    // With mit set a match must have been called ("r+") before a winner can be entered; without it
    // the waiting state "g+" is enough.
    const char* ready = ctx.settings.mit ? "r+" : "g+";
    if (inState(zeit, run.s1, f, ready) && inState(zeit, run.s2, f, ready)) {
        enterWinner(ctx, [&] {
            gew_eintragen2(ctx, run.s1, QStringLiteral("F") + QString::number(w));
            gew_eintragen3(ctx, run.s2, true);
        });
        return;
    }
    // Both sides decided means that a winner already stands in the node, so the drop can only be a
    // correction.
    if (inState(zeit, run.s1, f, "w") && inState(zeit, run.s2, f, "w")) {
        if (zeit.row(run.s3).integer("g_nr1") == zeit.row(run.s1).integer(f.nr)) return;  // already the winner
        if (!korrekturErlaubt(ctx)) return;
        korrigiereGewinner(ctx, run.s1, w);
        return;
    }
    // Reached with mit set when the match is still waiting: the operator is told to call it first.
    if (ctx.settings.mit && inState(zeit, run.s1, f, "g+") && inState(zeit, run.s2, f, "g+"))
        ctx.desk.info(QStringLiteral("Spiel zuerst aufrufen !  (kein Zeitplanturnier)"), 1500);
}

// The loser's pool row from the withdrawn match: he plays that match again.
void loserLeavesPool(Context& ctx, const QString& key, int nr) {
    // A missing partner has number 0 and owns no pool row.
    if (nr <= 0) return;
    dbf::Table& pool = referees::schiris(ctx).table();
    // Searches from the last row upwards and releases a single row: the one with his number, the
    // key of this match and erl not set.
    for (int r = pool.recordCount(); r >= 1; --r) {
        const dbf::Row row = pool.row(r);
        if (row.integer("nrs") != nr || row.str("ztx") != key || row.logic("erl")) continue;
        referees::releaseRow(ctx, r);
        return;
    }
}

// A winner dropped back onto one of the two labels he came from.
void dropOnFeeder(Context& ctx, int target, int root, const CaptionOf& caption) {
    // The target is one side of the match to be reopened. Its tag names the other side, so s3
    // becomes the node the winner is dragged away from.
    const int tt = labelTag(target, root);
    if (!BerechRecno(ctx, target, tt)) return;
    store::RunState& run = ctx.run;
    store::FormsetState& v = ctx.view;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    dbf::Row node = zeit.row(run.s3);
    // once the winner's next match is called or decided, he stays
    if (node.trimmed("farb2") != QLatin1String("g+")) return;

    // An empty opponent label means the win was a bye, which has no result, champion or pool entry
    // to undo.
    const bool bye = caption(tt).isEmpty();
    // Kept before the blanking below, as it later tells the loser from the winner.
    const int winnerNr = int(node.integer("g_nr1"));
    for (const char* field : {"gew", "g_nr1", "g_nr2", "s_nr", "sg", "ns2"}) node.blank(field);
    // Both sides wait for their match again.
    farbko1(ctx, QStringLiteral("g+"));
    if (!bye) {
        node.blank("ergebnis");
        // Taking back the final also removes the champion from the discipline's row in ko_disz.
        if (v.anf && v.m_feld && run.s3 == *v.anf + *v.m_feld / 2) {
            dbf::Cursor& disz = diszCursor(ctx);
            dbf::Table& d = disz.table();
            for (int r = 1; r <= d.recordCount(); ++r) {
                if (d.row(r).str("disz") != v.m_disz.value_or(QString())) continue;
                dbf::Row row = d.row(r);
                row.blank("g1_nr");
                row.blank("g1_pnr");
                row.blank("gew1_name");
                disz.go(r);
                break;
            }
        }
        // both players are back in the match: the loser's pool entry goes, the letters follow
        const QString key = node.str("ztx");
        const int sides[] = {run.s1, run.s2};
        for (int rec : sides) {
            const dbf::Row side = zeit.row(rec);
            const int nr = int(side.integer(f.nr)), pnr = int(side.integer(f.pnr));
            // The side whose number differs from the former winner's is the loser. In doubles his
            // partner's row goes as well.
            if (nr != winnerNr && ctx.settings.iri) {
                loserLeavesPool(ctx, key, nr);
                if (v.dopp.value_or(false)) loserLeavesPool(ctx, key, pnr);
            }
        }
        // Runs for both sides after the pool rows are released, so that it meets the pool as it
        // now stands.
        dbf::Cursor& disz = diszCursor(ctx);
        for (int rec : sides) {
            const dbf::Row side = zeit.row(rec);
            referees::schi_im_turn_2(ctx, disz, int(side.integer(f.nr)), int(side.integer(f.pnr)));
        }
    }
    run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

}  // namespace

void drop_haupt(Context& ctx, int page, int source, int target, const CaptionOf& caption) {
    const int root = page == 4 ? 16 : 32;
    // only labels of the page's tree name a match; the third-place box's do not
    if (source < 1 || source >= 2 * root || target < 1 || target >= 2 * root) return;
    if (caption(source).isEmpty()) return;
    ctx.view.p_page = page == 4 ? 4 : 3;
    const int t = labelTag(source, root);
    // Forward drop: label 12 has tag 4, so its winner label is 8. The root has tag 0 and no winner
    // label.
    if (t != 0 && target == (source + t) / 2) {
        dropOnWinnerLabel(ctx, source, t);
        return;
    }
    // Odd labels are the outermost ones and have no feeders on the page.
    if (source % 2 != 0) return;
    // Half the lowest set bit is the distance to the feeders: label 12 has lowest bit 4, so they
    // are 10 and 14.
    const int half = (source & -source) / 2;
    if (target != source - half && target != source + half) return;
    if (caption(target).isEmpty()) return;
    dropOnFeeder(ctx, target, root, caption);
}

}  // namespace bracket

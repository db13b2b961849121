/*
 * Enters the winner of a bracket match and takes running matches back. Everything works on the
 * match in hand in ctx.run: s1 and s2 are the two sides' records, s3 is the node that receives the
 * winner, and farb selects which set of side fields counts. A winner entry asks for winner and
 * result first, then fills the node, frees the table and enters the loser as referee, all in one
 * unit of writes. The match back reverses the running state and blanks the node's call data. Both
 * finish by recounting occupied tables, marking zeit as changed and redrawing. The third-place
 * code uses the same helpers through run.s3.
 */
#include "bracket/winner.h"

#include "bracket/access.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <functional>
#include <utility>

namespace bracket {

namespace {

// The field tisch is not in this list: a cleared row keeps its table number and stands for a free
// table.
const char* const kTableRowFields[] = {"zeit", "na_1", "na_2", "feld", "schiri", "ztx", "nr1",
                                       "nr1p", "nr2",  "nr2p", "nrs",  "disz",   "kw"};

}  // namespace

namespace {
void matchBack(Context& ctx);
}  // namespace

// All database writes of a winner entry belong inside the passed function, so that a failure
// undoes them together. The exception is passed on after the page has been restored.
void enterWinner(Context& ctx, const std::function<void()>& writes) {
    try {
        dbf::allOrNothing(writes);
    } catch (...) {
        // the match is still at its table; the winner's label was written at once: the page
        // shows the bracket as it is again
        ctx.run.ct = occupiedTables(ctx);
        redrawPage(ctx);
        throw;
    }
}

void clearTableRow(Context& ctx, int recno) {
    dbf::Table& sp = spieleTable(ctx);
    if (recno < 1 || recno > sp.recordCount()) return;
    dbf::Row row = sp.row(recno);
    for (const char* f : kTableRowFields) row.blank(f);
}

// --- winner entry ---------------------------------------------------------------------------

void mnu2a_gewinner(Context& ctx, int page, int n, int t) {
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    if (!all_gr_rt(ctx, ctx.settings.mit ? QStringLiteral("r+") : QStringLiteral("g+"))) return;
    // The label number is the middle of n and t: 5 and 7 give "F6", from which gew_eintragen2
    // reads 6.
    gew_eintragen1(ctx, QStringLiteral("F") + QString::number((n + t) / 2));
}

void gew_eintragen1(Context& ctx, const QString& gewinnerFeld) {
    // Record order is page order, so sides 38 and 34 become s1 = 34 and s2 = 38, and choice 0 is
    // the upper name.
    store::RunState& run = ctx.run;
    // the upper player on the page comes first, and stays s1 afterwards
    if (run.s2 < run.s1) std::swap(run.s1, run.s2);
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    const QString name1 = QLatin1Char(' ') + dbf::rtrim(zeit.row(run.s1).str(f.name));
    const QString name2 = QLatin1Char(' ') + dbf::rtrim(zeit.row(run.s2).str(f.name));
    const int chosen = ctx.desk.gewinner(name1, name2, ctx.view.p_page.value_or(3) == 3);
    // the winner form's closing, however it closes: the scanner field gets the focus again
    const auto closed = [&ctx] {
        ctx.view.bar_code_pause = false;
        if (ctx.view.bar_code_aktiv && ctx.hooks.armTimer) ctx.hooks.armTimer(200);
    };

    // An exception from the forms or the writes must also end the scanner pause, hence closed() in
    // the handler before it is thrown on.
    try {
        if (chosen != 0 && chosen != 1) return closed();
        const QString heading = chosen == 0 ? name1 : name2;
        // A side without a name cannot win; the form then closes with nothing written.
        if (heading.trimmed().isEmpty()) return closed();
        dbf::Row node = zeit.row(run.s3);
        // Asked before enterWinner starts, so ESC leaves the match untouched.
        const QString result = ctx.desk.ergebnis(node.trimmed("ergebnis"), node.logic("satz_5"), heading);
        if (result == QLatin1String("ESC")) return closed();
        const int winner = chosen == 0 ? run.s1 : run.s2, loser = chosen == 0 ? run.s2 : run.s1;
        // The order matters: gew_eintragen2 puts the winner into the node, and gew_eintragen3
        // needs it there for finding a table row by name and for recording a final.
        enterWinner(ctx, [&] {
            node.setStr("ergebnis", result.trimmed());
            gew_eintragen2(ctx, winner, gewinnerFeld);
            // No second result question, because the result is already in the node.
            gew_eintragen3(ctx, loser, false);
        });
    } catch (...) {
        closed();
        throw;
    }
    closed();
}

void gew_eintragen2(Context& ctx, int winnerRec, const QString& gewinnerFeld) {
    store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    const dbf::Row w = zeit.row(winnerRec);
    // The side's values are read in full before the node is written, since both may be the same
    // record: tab_spiel_finden sets s1 to s3 when f_berech gives 0.
    const long long nr = w.integer(f.nr), pnr = w.integer(f.pnr), setz = w.integer(f.setz), sum = w.integer(f.sum);
    const QString name = w.str(f.name);
    const bool locked = w.logic(f.lock);

    dbf::Row node = zeit.row(run.s3);
    node.setNum("g_nr1", double(nr));
    node.setNum("g_nr2", double(pnr));
    node.setNum("s_nr", double(setz));
    node.setStr("gew", name);
    // a side that won while locked elsewhere stays locked in its new place
    node.setLogic("sg", locked);
    node.setNum("ns2", double(sum));
    node.setStr("r1", ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "));

    farbko1(ctx, QStringLiteral("w"));
    // sperre0 gets no direction as an argument; false in run.sp_ein has to be set beforehand to
    // release the locks.
    run.sp_ein = false;
    sperre0(ctx);

    // shown at once, so that the winner stands on the page while a result question follows
    if (!gewinnerFeld.trimmed().isEmpty() && ctx.hooks.setNameLabel) {
        bool ok = false;
        // "F6" gives 6. A text without a number after its first character fails the conversion,
        // and no label is touched.
        const int label = gewinnerFeld.trimmed().mid(1).toInt(&ok);
        if (ok && label > 0) ctx.hooks.setNameLabel(ctx.view.p_page.value_or(3) == 3 ? 3 : 4, label, dbf::rtrim(name));
    }
}

void gew_eintragen3(Context& ctx, int loserRec, bool ergebnisFrage) {
    store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    // The table row goes first, so that the count of occupied tables after it already leaves this
    // match out.
    spiel_entfernen(ctx, false);
    run.ct = occupiedTables(ctx);

    const SideFields& f = sideFields(run.farb);
    const dbf::Row l = zeit.row(loserRec);
    schi_eintragen(ctx, int(l.integer(f.nr)), int(l.integer(f.pnr)), false);

    if (ergebnisFrage) {
        dbf::Row node = zeit.row(run.s3);
        const QString result = ctx.desk.ergebnis(node.trimmed("ergebnis"), node.logic("satz_5"), node.str("gew"));
        // ESC keeps the result already stored; the winner entry itself still goes through.
        if (result != QLatin1String("ESC")) node.setStr("ergebnis", result.trimmed());
    }

    gew_eintragen4(ctx);
    run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

void gew_eintragen4(Context& ctx) {
    const store::FormsetState& v = ctx.view;
    // Only the final passes: it sits in the middle of the block, for example at record 48 with anf
    // = 32 and a field of 32. For other nodes the function does nothing.
    if (!v.anf || !v.m_feld || ctx.run.s3 != *v.anf + *v.m_feld / 2) return;
    dbf::Table& zeit = zeitTable(ctx);
    const dbf::Row node = zeit.row(ctx.run.s3);
    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    const QString code = v.m_disz.value_or(QString());
    dbf::Table& d = disz.table();
    for (int r = 1; r <= d.recordCount(); ++r) {
        if (d.row(r).str("disz") != code) continue;
        dbf::Row row = d.row(r);
        row.setNum("g1_nr", double(node.integer("g_nr1")));
        row.setNum("g1_pnr", double(node.integer("g_nr2")));
        row.setStr("gew1_name", node.str("gew"));
        // schi_im_turn_2 is handed the cursor, which therefore has to stand on this discipline's
        // record.
        disz.go(r);
        referees::schi_im_turn_2(ctx, disz, int(node.integer("g_nr1")), int(node.integer("g_nr2")));
        return;
    }
}

void spiel_entfernen(Context& ctx, bool korrektur) {
    const dbf::Row node = zeitTable(ctx).row(ctx.run.s3);
    const QString key = node.str("ztx");
    if (key.trimmed().isEmpty()) return;  // the match never ran at a table
    dbf::Table& sp = spieleTable(ctx);
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (!!sp.isHidden(r) || sp.row(r).str("ztx") != key) continue;
        const dbf::Row t = sp.row(r);
        dbf::Table& log = ctx.tables.use(QStringLiteral("schiri_log")).table();
        // The log line is copied from the table row before clearTableRow blanks those same fields.
        dbf::Row entry = log.row(log.appendBlank());
        entry.setStr("zeit", t.str("zeit"));
        entry.setNum("nrs", double(t.integer("nrs")));
        entry.setStr("schiri", t.str("schiri"));
        entry.setStr("tisch", t.str("tisch"));
        entry.setStr("spieler", t.str("na_1"));
        entry.setStr("gegner", t.str("na_2"));
        entry.setStr("disziplin", t.str("feld"));
        entry.setStr("ztx", t.str("ztx"));
        entry.setStr("disz", t.str("disz"));
        entry.setStr("storno", QStringLiteral(" "));
        // The row's zeit goes into the log unchanged, while zeit2 is the clock time at which the
        // match leaves the table.
        entry.setStr("zeit2", ctx.clock.time().toString(QStringLiteral("HH:mm")));
        entry.setDate("datum", ctx.clock.today());
        clearTableRow(ctx, r);
        return;
    }
    // Without calling, or in a correction, a missing table row is accepted silently and no search
    // by name is made.
    if (!ctx.settings.mit || korrektur) return;
    // the key is lost: the row at the node's table that shows the winner, without a log line
    const QString tisch = node.trimmed("t_1"), gew = node.trimmed("gew");
    // All rows are searched for the winner as first player, then as second; the letter in the
    // notice tells which pass found him. An empty winner name matches nothing, so a free table is
    // not hit by accident.
    for (const auto& [field, notice] :
         {std::pair{"na_1", "ERROR Spiele-Liste (a)"}, std::pair{"na_2", "ERROR Spiele-Liste (b)"}}) {
        for (int r = 1; r <= sp.recordCount(); ++r) {
            const dbf::Row t = sp.row(r);
            if (!!sp.isHidden(r) || t.trimmed("tisch") != tisch || gew.isEmpty() || t.trimmed(field) != gew) continue;
            clearTableRow(ctx, r);
            ctx.desk.waitNotice(QString::fromUtf8(notice), 0);
            return;
        }
    }
    // Nothing has been cleared at this point, but the winner entry carries on; the user removes
    // the row by hand.
    ctx.desk.waitNotice(QStringLiteral("ERROR Spiele-Liste. Spiel von Hand löschen !"), 0);
}

void schi_eintragen(Context& ctx, int a, int b, bool korrektur) {
    const dbf::Row node = zeitTable(ctx).row(ctx.run.s3);
    const QString key = node.str("ztx");
    dbf::Table& pool = referees::schiris(ctx).table();
    // a blank key ties nothing: rows released or never called must not be touched
    if (!key.trimmed().isEmpty()) {
        for (int r = 1; r <= pool.recordCount(); ++r) {
            dbf::Row row = pool.row(r);
            if (row.str("ztx") != key) continue;
            // There is no break, because several pool rows can carry the key of one match. All are
            // released; in a correction they are also marked as done.
            row.setLogic("spielt", false);
            if (korrektur) row.setLogic("erl", true);
        }
    }
    // Releasing the tied rows above does not depend on this setting; only the entry of new
    // referees does.
    if (!ctx.settings.iri) return;
    const QString tisch = node.str("t_1");
    const QString bem = ctx.view.m_bem.value_or(QString());
    const bool dopp = ctx.view.dopp.value_or(false);
    // a and b are the losing player and partner; 0 means there is none, and b counts only in
    // doubles.
    if (a > 0) referees::enterIntoPool(ctx, a, tisch, key, bem, referees::ReuseRow::Released);
    if (dopp && b > 0) referees::enterIntoPool(ctx, b, tisch, key, bem, referees::ReuseRow::Released);
    // The letters follow in a second step, when both members of the side are in the pool.
    if (a > 0) referees::writeLetters(ctx, a, referees::lettersAtWinnerEntry(ctx, a));
    if (dopp && b > 0) referees::writeLetters(ctx, b, referees::lettersAtWinnerEntry(ctx, b));
}

// --- match back -----------------------------------------------------------------------------

void mnu3a_spiel_zurueck(Context& ctx, int page, int n, int t) {
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    // Only a running match can go back, whatever the calling setting; the winner entry also
    // accepts "g+" when calling is off.
    if (!all_gr_rt(ctx, QStringLiteral("r+"))) return;
    spiel_zurueck(ctx);
}

int tableRowOfMatch(Context& ctx, const dbf::Row& node) {
    dbf::Table& sp = spieleTable(ctx);
    const QString key = node.str("ztx");
    if (!key.trimmed().isEmpty())
        if (const dbf::Tag* tag = sp.tag(u"ztx")) {
            const int pos = tag->find(key, dbf::Match::Exact);
            // An index hit is trusted only if the row really holds the key, so a stale index leads
            // to the slower search below instead of clearing a stranger's row.
            if (pos >= 0 && pos < tag->size() && sp.row(tag->recnoAt(pos)).str("ztx") == key) return tag->recnoAt(pos);
        }
    // the key index may be broken: rebuilt, then the row of the table, discipline and minute
    sp.reindex();
    // Only the last two characters of the times are compared: "14:35" gives "35". Table and
    // discipline must agree as well, and a node without a table matches no row.
    const QString tisch = node.trimmed("t_1"), disz = node.str("disz"), minute = node.str("z_1").right(2);
    for (int r = 1; r <= sp.recordCount(); ++r) {
        const dbf::Row t = sp.row(r);
        if (!sp.isHidden(r) && !tisch.isEmpty() && t.trimmed("tisch") == tisch && t.str("disz") == disz &&
            t.trimmed("zeit").right(2) == minute)
            return r;
    }
    // 0 tells takeOffTable that the row has to be removed by hand.
    return 0;
}

void refereeBack(Context& ctx, const dbf::Row& node) {
    const QString key = node.str("ztx");
    if (!ctx.settings.iri || key.trimmed().isEmpty()) return;
    dbf::Table& pool = referees::schiris(ctx).table();
    const int schi = int(node.integer("schi"));
    // tied notes that some pool row carries the key, givenBack that the referee's duty has been
    // restored.
    bool tied = false, givenBack = false;
    for (int r = 1; r <= pool.recordCount(); ++r) {
        dbf::Row p = pool.row(r);
        if (p.str("ztx") != key) continue;
        tied = true;
        p.setLogic("spielt", false);
        // one duty back; the referee's later entries stay used
        if (!givenBack && schi > 0 && p.logic("erl") && p.integer("nrs") == schi) {
            // With referee 14 and two done rows of his under this key, only the first becomes open
            // again.
            p.setLogic("erl", false);
            givenBack = true;
        }
    }
    // The match had pool rows, but none was a done duty of this referee, so he is entered anew and
    // does not lose his duty.
    if (tied && !givenBack && schi > 0)
        referees::enterIntoPool(ctx, schi, node.str("t_1"), key, ctx.view.m_bem.value_or(QString()),
                                referees::ReuseRow::Used);
}

void takeOffTable(Context& ctx, dbf::Row& node) {
    // A row that cannot be found does not stop the match back: after the message the referee and
    // the node are still reset.
    if (const int row = tableRowOfMatch(ctx, node); row > 0)
        clearTableRow(ctx, row);
    else
        ctx.desk.stop(QStringLiteral("Spiel bitte von Hand löschen.\n\ndanach, bitte Korrekturprogramm aufrufen !!"),
                      QStringLiteral("Fehler in Datei \"Spiele\":"));
    // Must run before the blanking below, as it reads schi, ztx and t_1 from the node.
    refereeBack(ctx, node);
    // A blank ztx also keeps later searches by key from tying this node to its former table row or
    // pool rows.
    for (const char* f : {"schi", "ztx", "z_1", "t_1"}) node.blank(f);
}

void spiel_zurueck(Context& ctx) {
    // a write that fails leaves the match running as before
    dbf::allOrNothing([&ctx] { matchBack(ctx); });
}

namespace {

void matchBack(Context& ctx) {
    store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    // Anything other than "farb2" is treated as the first-round field farb1. Both sides are then
    // made ready again in that same field.
    const char* farb = run.farb == QLatin1String("farb2") ? "farb2" : "farb1";
    zeit.row(run.s1).setStr(farb, QStringLiteral("g+"));
    zeit.row(run.s2).setStr(farb, QStringLiteral("g+"));
    // The locks are released while the node still holds its referee and key; takeOffTable blanks
    // them afterwards.
    run.sp_ein = false;
    sperre0(ctx);

    dbf::Row node = zeit.row(run.s3);
    takeOffTable(ctx, node);

    // Has to follow takeOffTable, or the table just freed would still be counted.
    run.ct = occupiedTables(ctx);
    run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

}  // namespace

}  // namespace bracket

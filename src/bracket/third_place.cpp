/*
 * Runs the third-place match, which lives on the last record of the shown block and keeps its
 * state in that record's farb2: "g+" ready, "r+" running, "w" won. The menu functions check the
 * state and the box, then pass on to routines that take the pair from the platz3 fields of
 * ctx.view, so those fields must be filled before the form, the winner entry or the match back
 * runs. Winner entry and match back each write as one unit, then recount the tables, mark zeit as
 * changed and redraw. Actions that hold up the scanner pause it first and resume it at their end.
 */
#include "bracket/third_place.h"

#include "bracket/access.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/model.h"
#include "bracket/winner.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "referees/barcode_text.h"
#include "referees/referee_pool.h"
#include "referees/slip.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <optional>
#include <vector>

namespace bracket {

void writeThirdPlaceMarks(dbf::Table& zeit, bool platz3) {
    const int r1 = zeit.requireField(u"r1");
    const QString mark = platz3 ? QStringLiteral("*") : QStringLiteral(" ");
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const QString v = zeit.str(r, r1);
        // records already right are not written again
        if (v != QLatin1String("#") && v != mark) zeit.setStr(r, r1, mark);
    }
}

namespace {

// Paired with fortsetzen, which has to be reached on each normal way out, or the scanner stays
// paused.
void anhalten(Context& ctx) { ctx.view.bar_code_pause = true; }
void fortsetzen(Context& ctx) {
    ctx.view.bar_code_pause = false;
    // The timer is armed again only while bar code entry is active; the pause flag is cleared in
    // either case.
    if (ctx.view.bar_code_aktiv && ctx.hooks.armTimer) ctx.hooks.armTimer(150);
}

QString r1Mark(const Context& ctx) { return ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "); }

// The node's referee in every discipline, then both players (and partners in doubles) in the
// other disciplines.
void sperrePaar(Context& ctx, int node, int nr1, int pnr1, int nr2, int pnr2, bool lock) {
    // The direction reaches the sperre2 calls only through run.sp_ein, so it has to be set before
    // the first of them.
    ctx.run.sp_ein = lock;
    // The referee is read from the node here, so the call must come before schi is blanked.
    if (ctx.settings.iri) sperre2(ctx, int(zeitTable(ctx).row(node).integer("schi")), true);
    sperre2(ctx, nr1, false);
    sperre2(ctx, nr2, false);
    if (ctx.view.dopp.value_or(false)) {
        sperre2(ctx, pnr1, false);
        sperre2(ctx, pnr2, false);
    }
}

void thirdPlaceBack(Context& ctx);

}  // namespace

int platz3Recno(const Context& ctx) {
    if (!ctx.view.anf || !ctx.view.m_feld) return 0;
    // With anf = 32 and a field of 16 this is record 48. The 0 for no discipline is what callers
    // test with rec <= 0.
    return *ctx.view.anf + *ctx.view.m_feld;
}

void platz3Paar(Context& ctx) {
    store::FormsetState& v = ctx.view;
    if (!v.anf || !v.m_feld) return;
    const ThirdPlacePair pair = thirdPlacePair(zeitTable(ctx), *v.anf, *v.m_feld);
    // Stands in for a side without a loser, so that values of an earlier pair are overwritten
    // instead of lingering. It is a local because a and b may refer to it until the end of the
    // function.
    const Loser none;
    const Loser& a = pair.first ? *pair.first : none;
    const Loser& b = pair.second ? *pair.second : none;
    v.platz3_spi1 = a.name;
    v.platz3_spi_nr1 = a.nr;
    v.platz3_par_nr1 = a.pnr;
    v.platz3_spi2 = b.name;
    v.platz3_spi_nr2 = b.nr;
    v.platz3_par_nr2 = b.pnr;
    // One locked player is enough to hold back the call in platz3_aufruf.
    v.platz3_sperre = a.locked || b.locked;
}

// --- menu -------------------------------------------------------------------------------------

void menu_3_platz(Context& ctx, int frontPage, const Platz3BoxOf& boxOf) {
    if (platz3Recno(ctx) <= 0) return;
    const bool mit = ctx.settings.mit;
    // The cases below go by position in this list, and separators count: the match back is 3
    // because the first separator is 2. In the submenu, removing the mark is 2 for the same
    // reason.
    std::vector<platform::MenuItem> items{
        {QStringLiteral("Spiel aufrufen !"), QLatin1Char('a'), mit, {}},
        {QStringLiteral("Gewinner eintragen"), QLatin1Char('G'), true, {}},
        {QStringLiteral("-"), QChar(), true, {}},
        {QStringLiteral("Spiel geht zurück"), QLatin1Char('z'), mit, {}},
        {QStringLiteral("Korrektur Gewinner"), QLatin1Char('K'), true, {}},
        {QStringLiteral("-"), QChar(), true, {}},
        {QStringLiteral("Schieri-Zettel"),
         QLatin1Char('S'),
         true,
         {{QStringLiteral("Direkt drucken"), QLatin1Char('D'), true, {}},
          {QStringLiteral("-"), QChar(), true, {}},
          {QStringLiteral("Markierung entfernen"), QLatin1Char('M'), true, {}}}},
    };
    const platform::MenuChoice c = ctx.desk.menuTree(items);
    if (c.item < 0 || c.item >= int(items.size()) || !items[size_t(c.item)].enabled) return;
    // Only call, winner, match back and correction bring the box's page to the front; the slip
    // entries leave the page as it is.
    if (c.item == 0 || c.item == 1 || c.item == 3 || c.item == 4) ctx.view.p_page = frontPage == 4 ? 4 : 3;
    // the pair of the box on the page to return to
    const auto box = [&] { return boxOf ? boxOf(ctx.view.p_page.value_or(3) == 3 ? 3 : 4) : Platz3Box{}; };
    // box() is evaluated inside the cases, after p_page has been set, so it reads the labels of
    // the page the action returns to.
    switch (c.item) {
    case 0: platz3_aufruf(ctx, box()); break;
    case 1: platz3_gewinner(ctx, box()); break;
    case 3: platz3_zurueck(ctx, box()); break;
    case 4: platz3_korrektur(ctx); break;
    case 6:
        if (c.sub == 0) platz3_zettel(ctx, box());
        if (c.sub == 2) platz3_markierung_entfernen(ctx);
        break;
    default: break;
    }
}

// --- call -------------------------------------------------------------------------------------

void platz3_aufruf(Context& ctx, const Platz3Box& box) {
    const int rec = platz3Recno(ctx);
    if (rec <= 0 || !box.complete()) return;
    dbf::Table& zeit = zeitTable(ctx);
    // Only a ready match can be called; one already running or won fails the "g+" test.
    if (rec > zeit.recordCount() || zeit.row(rec).trimmed("farb2") != QLatin1String("g+") || ctx.view.platz3_sperre)
        return;
    // the full names of the box
    spiel_aufruf(ctx,
                 thirdPlaceMatch(rec, {box.a.name, box.a.nr, box.a.pnr}, {box.b.name, box.b.nr, box.b.pnr},
                                 ctx.view.m_bem.value_or(QString()), ctx.view.dopp.value_or(false)),
                 bracketPageCall());
}

// --- winner -----------------------------------------------------------------------------------

void platz3_gewinner(Context& ctx, const Platz3Box& box) {
    const int rec = platz3Recno(ctx);
    if (rec <= 0 || rec > zeitTable(ctx).recordCount() || !box.complete()) return;
    const QString state = zeitTable(ctx).row(rec).trimmed("farb2");
    // With calling switched on a match must have been called first; without it the entry starts
    // straight from the ready state.
    if (state != (ctx.settings.mit ? QLatin1String("r+") : QLatin1String("g+"))) return;
    platz3_form(ctx);
}

void platz3_form(Context& ctx) {
    const store::FormsetState& v = ctx.view;
    // The added blank is only for display. An undecided side becomes a lone blank, and the trimmed
    // test below then ignores a click on it.
    const QString name1 = QLatin1Char(' ') + dbf::rtrim(v.platz3_spi1),
                  name2 = QLatin1Char(' ') + dbf::rtrim(v.platz3_spi2);
    const int chosen = ctx.desk.gewinner(name1, name2, v.p_page.value_or(3) == 3);
    if ((chosen == 0 || chosen == 1) && !(chosen == 0 ? name1 : name2).trimmed().isEmpty()) {
        // copies: platz3_eintragen redraws the page, which refills the pair
        if (chosen == 0)
            platz3_eintragen(ctx, QString(v.platz3_spi1), v.platz3_spi_nr1, v.platz3_par_nr1);
        else
            platz3_eintragen(ctx, QString(v.platz3_spi2), v.platz3_spi_nr2, v.platz3_par_nr2);
    }
    // Done after a choice and after a cancel alike, since the form has held the scanner field's
    // focus.
    ctx.view.bar_code_pause = false;
    if (ctx.view.bar_code_aktiv && ctx.hooks.armTimer) ctx.hooks.armTimer(200);
}

void platz3_eintragen(Context& ctx, const QString& name, int nr, int pnr) {
    const int rec = platz3Recno(ctx);
    dbf::Table& zeit = zeitTable(ctx);
    if (rec <= 0 || rec > zeit.recordCount()) return;
    dbf::Row node = zeit.row(rec);
    // Asked before anything is written, so that ESC can leave without undoing work. The stored
    // result is offered as the starting text.
    const QString result = ctx.desk.ergebnis(node.trimmed("ergebnis"), node.logic("satz_5"), name);
    if (result == QLatin1String("ESC")) return;

    const store::FormsetState& v = ctx.view;
    // Taken as values for the same reason as the arguments: the redraw at the end may refill the
    // view's pair.
    const int nr1 = v.platz3_spi_nr1, nr2 = v.platz3_spi_nr2, pnr1 = v.platz3_par_nr1, pnr2 = v.platz3_par_nr2;
    // the loser is the player not chosen
    const bool firstWon = nr == nr1 && pnr == pnr1;
    // With the pair 12 and 7 and no partners, nr = 7 makes firstWon false and 12 the loser. The
    // partner numbers are compared too, so the whole side has to agree.
    const int loser = firstWon ? nr2 : nr1, loserP = firstWon ? pnr2 : pnr1;

    enterWinner(ctx, [&] {
        node.setStr("ergebnis", result.trimmed());
        node.setStr("farb2", QStringLiteral("w"));
        // Must be set before spiel_entfernen, which falls back to the winner's name when the table
        // row cannot be found by its key.
        node.setStr("gew", name);
        node.setStr("r1", r1Mark(ctx));
        node.setNum("g_nr1", nr);
        node.setNum("g_nr2", pnr);

        // Releases the node's referee and both sides, as nobody is occupied by this match any
        // longer.
        sperrePaar(ctx, rec, nr1, pnr1, nr2, pnr2, false);

        // schi_eintragen and spiel_entfernen take their node from run.s3, not from an argument.
        ctx.run.s3 = rec;
        schi_eintragen(ctx, loser, loserP, false);
        spiel_entfernen(ctx, false);
        // Counted after the table row is cleared, so the freed table is no longer included.
        ctx.run.ct = occupiedTables(ctx);
        ctx.run.changes.mark(store::Changed::Zeit);
        redrawPage(ctx);
    });
}

// --- match back -------------------------------------------------------------------------------

void platz3_zurueck(Context& ctx, const Platz3Box& box) {
    anhalten(ctx);
    const int rec = platz3Recno(ctx);
    if (rec > 0 && rec <= zeitTable(ctx).recordCount() && box.complete() &&
        zeitTable(ctx).row(rec).trimmed("farb2") == QLatin1String("r+")) {
        // the pair of the box is the pair of the running match
        store::FormsetState& v = ctx.view;
        // The match back takes its players from the view state, so the numbers on the labels are
        // put there first; otherwise locks of another pair could be released.
        v.platz3_spi_nr1 = box.a.nr;
        v.platz3_par_nr1 = box.a.pnr;
        v.platz3_spi_nr2 = box.b.nr;
        v.platz3_par_nr2 = box.b.pnr;
        platz3_spiel_zurueck(ctx);
    }
    fortsetzen(ctx);
}

void platz3_spiel_zurueck(Context& ctx) {
    // a write that fails leaves the match running as before
    dbf::allOrNothing([&ctx] { thirdPlaceBack(ctx); });
}

namespace {

void thirdPlaceBack(Context& ctx) {
    const int rec = platz3Recno(ctx);
    dbf::Table& zeit = zeitTable(ctx);
    if (rec <= 0 || rec > zeit.recordCount()) return;
    dbf::Row node = zeit.row(rec);
    // No test of the old state: callers have already made sure that the match is running.
    node.setStr("farb2", QStringLiteral("g+"));
    const store::FormsetState& v = ctx.view;
    // Must come before takeOffTable, which blanks schi; afterwards the referee's lock could no
    // longer be released.
    sperrePaar(ctx, rec, v.platz3_spi_nr1, v.platz3_par_nr1, v.platz3_spi_nr2, v.platz3_par_nr2, false);

    takeOffTable(ctx, node);

    ctx.run.ct = occupiedTables(ctx);
    ctx.run.changes.mark(store::Changed::Zeit);
    redrawPage(ctx);
}

}  // namespace

// --- correction -------------------------------------------------------------------------------

void platz3_korrektur(Context& ctx) {
    anhalten(ctx);
    const int rec = platz3Recno(ctx);
    dbf::Table& zeit = zeitTable(ctx);
    // The body is a lambda so that its early returns still reach fortsetzen below.
    [&] {
        if (rec <= 0 || rec > zeit.recordCount() || zeit.row(rec).trimmed("farb2") != QLatin1String("w")) {
            ctx.desk.info(QStringLiteral("Eingabe nicht zulässig !"), 700);
            return;
        }
        const store::FormsetState& v = ctx.view;
        const int chosen =
            ctx.desk.popupMenu({dbf::rtrim(v.platz3_spi1), dbf::rtrim(v.platz3_spi2)}, QStringLiteral("Gewinner:"));
        if (chosen != 0 && chosen != 1) return;
        dbf::Row node = zeit.row(rec);
        // Read before the new numbers overwrite them. If 12 had won and 7 is chosen, loseNr equals
        // oldNr and the referee question is asked; if 12 is chosen again, the loser is 7 and no
        // question follows.
        const long long oldNr = node.integer("g_nr1"), oldP = node.integer("g_nr2");
        const QString winName = chosen == 0 ? v.platz3_spi1 : v.platz3_spi2;
        const int winNr = chosen == 0 ? v.platz3_spi_nr1 : v.platz3_spi_nr2;
        const int winP = chosen == 0 ? v.platz3_par_nr1 : v.platz3_par_nr2;
        const QString loseName = chosen == 0 ? v.platz3_spi2 : v.platz3_spi1;
        const int loseNr = chosen == 0 ? v.platz3_spi_nr2 : v.platz3_spi_nr1;
        const int loseP = chosen == 0 ? v.platz3_par_nr2 : v.platz3_par_nr1;
        node.setNum("g_nr1", winNr);
        node.setNum("g_nr2", winP);
        node.setStr("gew", winName);

        // the old winner is now the loser: he owes a referee duty
        if (ctx.settings.iri && loseNr == oldNr && loseP == oldP) {
            const platform::Answer a = ctx.desk.question(
                loseName.leftJustified(22, QLatin1Char(' '), true) + QStringLiteral(":\nin Schiri-Liste aufnehmen ?"),
                QStringLiteral("ACHTUNG:"), platform::Answer::No);
            if (a == platform::Answer::Yes) {
                // schi_eintragen finds the match through run.s3. Its last argument, true, also
                // marks the pool rows tied to the match as done before the new loser is entered.
                ctx.run.s3 = rec;
                schi_eintragen(ctx, loseNr, loseP, true);
            }
        }
        const QString result = ctx.desk.ergebnis(node.trimmed("ergebnis"), node.logic("satz_5"), winName);
        // ESC keeps only the old result text here; the winner fields have already been changed and
        // stay so.
        if (result != QLatin1String("ESC")) node.setStr("ergebnis", result.trimmed());
        ctx.run.changes.mark(store::Changed::Zeit);
        redrawPage(ctx);
    }();
    fortsetzen(ctx);
}

// --- slip -------------------------------------------------------------------------------------

QString platz3_zettel(Context& ctx, const Platz3Box& box) {
    anhalten(ctx);
    QString layout;
    const int rec = platz3Recno(ctx);
    dbf::Table& zeit = zeitTable(ctx);
    if (rec > 0 && rec <= zeit.recordCount() && box.complete()) {
        dbf::Row node = zeit.row(rec);
        const referees::SlipNames names(ctx);
        referees::Slip s;
        s.gruppe = ctx.view.m_bem.value_or(QString());
        s.runde = QStringLiteral("Platz 3");
        s.zeit = referees::slipZeit(node.str("z_1"));
        s.tisch = referees::slipTisch(node.str("t_1"));
        // The slip's satz_4 is filled from the node's satz_5, and the same value picks the layout
        // below.
        s.satz_4 = node.logic("satz_5");
        s.srecno = rec;
        const referees::SlipNames::Side referee = names.referee(int(node.integer("schi")));
        s.schiri_na = referee.name;
        s.schiri_ve = referee.verein;
        referees::slipSides(names, s, box.a.nr, box.a.pnr, box.a.name, box.b.nr, box.b.pnr, box.b.name);
        s.barcode = referees::schiri_barcode(ctx.view.m_disz.value_or(QString()), box.a.nr, box.b.nr, QLatin1Char('A'));
        dbf::Table& zettel = referees::zettel(ctx).table();
        // Emptied first, so the slip table holds just this one row when the preview reads it.
        zettel.zap();
        referees::appendSlip(zettel, s);
        // From now on writeThirdPlaceMarks passes over this record, until the mark is removed or a
        // winner is entered.
        node.setStr("r1", QStringLiteral("#"));
        layout = referees::slipLayout(s.satz_4, ctx.view.bar_code_aktiv);
        // the pause covers the preview
        if (ctx.hooks.zettelVorschau) ctx.hooks.zettelVorschau(layout);
    }
    fortsetzen(ctx);
    return layout;
}

void platz3_markierung_entfernen(Context& ctx) {
    const int rec = platz3Recno(ctx);
    dbf::Table& zeit = zeitTable(ctx);
    if (rec <= 0 || rec > zeit.recordCount()) return;
    // Puts back the mark that the third-place setting calls for, "*" or a blank, instead of simply
    // clearing the field.
    zeit.row(rec).setStr("r1", r1Mark(ctx));
    redrawPage(ctx);
}

}  // namespace bracket

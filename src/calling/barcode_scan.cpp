/*
 * Turns a scanned slip code into an action: a winner entry for a running match, a call of a
 * waiting pair, a message, or nothing. barcode_auswert checks the text and hands a valid slip to
 * evaluateSlip, which looks first in spiele and then, through searchBracket, in zeit. The record
 * numbers found travel through the view state into run.s1, s2, s3 and farb, which are set before
 * barcode_aufruf makes the call. While a message shows, the pause flag keeps the focus timer from
 * taking the focus, and the evaluation sets the timer's interval at its end.
 */
#include "calling/barcode_scan.h"

#include "bracket/access.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/table_list_ops.h"
#include "bracket/third_place.h"
#include "bracket_pages/focus_timer.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "referees/barcode_text.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

namespace calling {

// --- the searches --------------------------------------------------------------------------

PairResult paare_barcode(dbf::Cursor& rows, const char* farb, const char* name, const char* lock, int nr1, int nr2,
                         store::FormsetState& view) {
    const dbf::Table& z = rows.table();
    const int fFarb = z.requireField(QString::fromLatin1(farb));
    const int fName = z.requireField(QString::fromLatin1(name));
    const int fLock = z.requireField(QString::fromLatin1(lock));
    // The number has to come from the same side as the state: lfd_nr for the slots of round one,
    // g_nr1 for the winners.
    const int fNr = z.requireField(QLatin1String(farb) == QLatin1String("farb1") ? u"lfd_nr" : u"g_nr1");
    const auto state = [&](int r) { return z.str(r, fFarb).trimmed(); };
    const auto named = [&](int r) { return !z.str(r, fName).trimmed().isEmpty(); };
    const auto nr = [&](int r) { return int(z.integer(r, fNr)); };
    // Only a found pair writes the record numbers. After Sperre or Nein the view still holds those
    // of an earlier scan, so callers must test the result before using them.
    const auto found = [&](int a, int b, PairResult res) {
        view.bar_code_sp1recno = a;
        view.bar_code_sp2recno = b;
        return res;
    };
    // The cursor must stand on the first row of a filtered set in which partners are neighbours.
    // The rows are then taken two by two: first with second, third with fourth.
    while (!rows.eof()) {
        const int a = rows.recno();
        if (!rows.next()) break;  // a row left alone at the end has no partner
        const int b = rows.recno();
        rows.next();
        const QString sa = state(a);
        if (sa == QLatin1String("g+") && named(a)) {
            bool upper = false, lower = false;
            // The upper row must carry nr1 and the lower one nr2; a slip with the numbers swapped
            // is not found here. A side that matches and is locked ends the search at once.
            if (nr(a) == nr1) {
                if (z.logic(a, fLock)) return PairResult::Sperre;
                upper = true;
            }
            if (state(b) == QLatin1String("g+") && named(b) && nr(b) == nr2) {
                if (z.logic(b, fLock)) return PairResult::Sperre;
                lower = true;
            }
            if (upper && lower) return found(a, b, PairResult::OK);
        } else if (sa == QLatin1String("w") && named(a)) {
            // a decided pair, locks or not
            if (nr(a) == nr1 && state(b) == QLatin1String("w") && named(b) && nr(b) == nr2)
                return found(a, b, PairResult::KorrGewinner);
        }
    }
    return PairResult::Nein;
}

PairResult searchBracket(bracket::Context& ctx, const referees::SlipCode& slip) {
    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    // paare_barcode pairs neighbouring rows, so an index order left on the cursor could mix up the
    // partners.
    zc.setOrder({});
    const dbf::Table& z = zc.table();
    const int fDisz = z.requireField(u"disz");
    const int fMal = z.requireField(u"mal");
    const QString code = slip.disz;
    const auto search = [&](dbf::Predicate filter, bool slotSides) {
        zc.setFilter(std::move(filter));
        zc.first();
        const PairResult r = slotSides ? paare_barcode(zc, "farb1", "spi", "ss", slip.nr1, slip.nr2, ctx.view)
                                       : paare_barcode(zc, "farb2", "gew", "sg", slip.nr1, slip.nr2, ctx.view);
        zc.clearFilter();
        return r;
    };
    PairResult r =
        search([fDisz, code](const dbf::Row& row) { return row.table().str(row.recno(), fDisz) == code; }, true);
    // round r is played by the winners of the nodes of level r - 1
    for (int round = 2; round <= 10 && r == PairResult::Nein; ++round) {
        // Round 2 pairs the rows with mal 1, round 10 those with mal 9. The loop ends at the first
        // result other than Nein, so a locked or decided pair in an early round keeps later rounds
        // from being searched.
        const int level = round - 1;
        r = search(
            [fDisz, fMal, code, level](const dbf::Row& row) {
                const dbf::Table& t = row.table();
                return t.integer(row.recno(), fMal) == level && t.str(row.recno(), fDisz) == code;
            },
            false);
    }
    return r;
}

int runningTableRow(const dbf::Table& spiele, const referees::SlipCode& slip) {
    const int fDisz = spiele.requireField(u"disz");
    const int fNr1 = spiele.requireField(u"nr1");
    const int fNr2 = spiele.requireField(u"nr2");
    for (int r = 1; r <= spiele.recordCount(); ++r) {
        if (spiele.isHidden(r) || spiele.str(r, fDisz) != slip.disz) continue;
        const int a = int(spiele.integer(r, fNr1)), b = int(spiele.integer(r, fNr2));
        // Either order of the two numbers counts here, unlike in paare_barcode. The 0 returned
        // below means no row, as record numbers start at 1.
        if ((a == slip.nr1 && b == slip.nr2) || (a == slip.nr2 && b == slip.nr1)) return r;
    }
    return 0;
}

// --- the evaluation ------------------------------------------------------------------------

namespace {

void arm(bracket::Context& ctx, int ms) {
    if (ctx.hooks.armTimer) ctx.hooks.armTimer(ms);
}

// The pause ends and, with scanning on, the focus timer is armed.
void resume(bracket::Context& ctx, int ms) {
    ctx.view.bar_code_pause = false;
    if (ctx.view.bar_code_aktiv) arm(ctx, ms);
}

void hideDisplay(bracket::Context& ctx) {
    if (ctx.hooks.hideScanDisplay) ctx.hooks.hideScanDisplay();
}

// The popup, with the focus timer's pause set while it shows.
void mldg(bracket::Context& ctx, const QString& text, int zehntel) {
    ctx.view.bar_code_pause = true;
    ctx.desk.barcode_mldg(text, zehntel, ctx.clock);
    // The pause is cleared, not restored, so one that was set before the popup is gone after it.
    ctx.view.bar_code_pause = false;
}

void korrekturGewinner(bracket::Context& ctx) {
    ctx.desk.warning(QStringLiteral("Korrektur Gewinner\n\nmit 'Rechte-Maustaste' auf Spielerpaarung"), QString(),
                     3000);
}

// The slip's discipline made the shown one and drawn. False when the bracket part does not
// offer it (or refused its block): then nothing of another discipline may be called.
bool showDiscipline(bracket::Context& ctx, const QString& code) {
    return bracket::Disz_x_wahl(ctx, ctx.tables.use(QStringLiteral("ko_disz")), code);
}

// The view moved onto node rec; the 32-place page drawn again when the window moved, so that
// the page shows what the view state says.
void moveView(bracket::Context& ctx, int rec) {
    const int before = ctx.view.tStart.value_or(0);
    const int cuts = bracket::moveViewOnto(ctx, rec);
    if ((cuts > 0 || ctx.view.tStart.value_or(0) != before) && ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(32);
}

void evaluateSlip(bracket::Context& ctx, const referees::SlipCode& slip) {
    store::FormsetState& v = ctx.view;
    store::RunState& run = ctx.run;

    // a running match: its winner entry
    dbf::Cursor& spiele = ctx.tables.use(QStringLiteral("spiele"));
    // Checked before the bracket, so that the slip of a pair already at a table leads to its
    // winner entry and not to a second call.
    if (const int row = runningTableRow(spiele.table(), slip)) {
        spiele.go(row);
        bracket::tab_1a_gewinner(ctx, spiele.table().row(row).str("tisch"));
        return;
    }

    PairResult res = searchBracket(ctx, slip);
    if (res == PairResult::Sperre) {
        // the view stays as it is: the locked pair is not recorded, an earlier one is not shown
        mldg(ctx, QStringLiteral("Spiel gesperrt !"), 15);
        return;
    }

    // the third place: its slips carry "A" (the box's slip) or "Z" (the slip menu's)
    const QChar r = slip.runde;
    // "A" counts as third place only when the bracket search found nothing, while "Z" is tried for
    // each result that gets this far. If the pair does not match, control falls through to the
    // ordinary handling below.
    if (ctx.settings.platz_3_spiel && ((res == PairResult::Nein && r == QLatin1Char('A')) || r == QLatin1Char('Z'))) {
        if (!showDiscipline(ctx, slip.disz)) return;
        // These values belong to the slip's discipline only after showDiscipline has succeeded.
        // With anf 0 and m_feld 32 the view moves onto record 16, and s3 below becomes 32.
        const int anf = *v.anf, n = *v.m_feld;
        moveView(ctx, anf + n / 2);
        bracket::platz3Paar(ctx);
        if (v.platz3_spi_nr1 == slip.nr1 && v.platz3_spi_nr2 == slip.nr2) {
            // barcode_aufruf recognises the third place by s3 being equal to platz3Recno, so s3 is
            // set before the call.
            run.s3 = anf + n;
            if (v.platz3_sperre) {
                mldg(ctx, QStringLiteral("Spiel gesperrt !"), 15);
            } else if (res == PairResult::KorrGewinner) {
                korrekturGewinner(ctx);
            } else {
                barcode_aufruf(ctx, QLatin1Char('A'));
            }
            // one call or message per scan
            return;
        }
    }

    if (res != PairResult::OK && res != PairResult::KorrGewinner) return;
    const int s1 = v.bar_code_sp1recno, s2 = v.bar_code_sp2recno;
    if (s1 <= 0 || s2 <= 0) return;
    if (!showDiscipline(ctx, slip.disz)) return;
    run.s1 = s1;
    run.s2 = s2;
    // Neighbouring records are two slots of round one, whose match sits on the first of them: 5
    // and 6 give s3 5. Later rounds take the middle: 2 and 6 give 4.
    const bool firstRound = s2 - s1 == 1;
    run.s3 = firstRound ? s1 : (s1 + s2) / 2;
    run.farb = firstRound ? QStringLiteral("farb1") : QStringLiteral("farb2");
    moveView(ctx, run.s3);
    if (res == PairResult::OK)
        barcode_aufruf(ctx, slip.runde);
    else
        korrekturGewinner(ctx);
}

}  // namespace

void barcode_auswert(bracket::Context& ctx, const QString& text) {
    arm(ctx, bracket_pages::kTimerStopped);
    const referees::ScanCheck c = referees::checkScan(text);
    switch (c.verdict) {
    case referees::ScanVerdict::Empty: break;
    case referees::ScanVerdict::Vyk:
        mldg(ctx, c.message, c.zehntel);
        arm(ctx, bracket_pages::afterEvaluation(false, true));
        return;
    case referees::ScanVerdict::WrongCode: mldg(ctx, c.message, c.zehntel); break;
    case referees::ScanVerdict::NoDiscipline:
    case referees::ScanVerdict::WrongPlayer1:
    case referees::ScanVerdict::WrongPlayer2:
        mldg(ctx, c.message, c.zehntel);
        arm(ctx, bracket_pages::afterEvaluation(false, false));
        return;
    case referees::ScanVerdict::Slip: evaluateSlip(ctx, c.slip); break;
    }
    // a call by scan and a winner entry re-arm on their own; the evaluation has the last word
    arm(ctx, bracket_pages::afterEvaluation(ctx.view.bar_code_pause, false));
}

void barcode_aufruf(bracket::Context& ctx, QChar runde) {
    store::FormsetState& v = ctx.view;
    const int page = v.p_page.value_or(3) == 3 ? 3 : 4;
    const int rec3 = bracket::platz3Recno(ctx);
    const QString disziplin = v.m_bem.value_or(QString());
    const bool doubles = v.dopp.value_or(false);
    bracket::CallMatch match;
    // The caller must have set s3. A third-place record whose farb2 is not "g+", or a pair with a
    // blank name, ends without a call and only resumes the timer.
    if (rec3 > 0 && ctx.run.s3 == rec3) {
        if (bracket::zeitTable(ctx).row(rec3).trimmed("farb2") != QLatin1String("g+")) {
            resume(ctx, bracket_pages::kTimerResume);
            return;
        }
        const QString a = dbf::rtrim(v.platz3_spi1), b = dbf::rtrim(v.platz3_spi2);
        if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) {
            hideDisplay(ctx);
            resume(ctx, bracket_pages::kTimerResume);
            return;
        }
        if (ctx.hooks.showScanDisplay) ctx.hooks.showScanDisplay(page, a, b, QStringLiteral("3. Platz"));
        match = bracket::thirdPlaceMatch(rec3, {a, v.platz3_spi_nr1, v.platz3_par_nr1},
                                         {b, v.platz3_spi_nr2, v.platz3_par_nr2}, disziplin, doubles);
    } else {
        // runde serves only to pick the round name for the display; it is not passed to
        // matchInHand.
        match = bracket::matchInHand(ctx, disziplin, doubles);
        if (ctx.hooks.showScanDisplay)
            ctx.hooks.showScanDisplay(page, dbf::rtrim(match.first.name), dbf::rtrim(match.second.name),
                                      referees::rundenName(runde));
    }
    const bracket::CallOutcome outcome =
        bracket::spiel_aufruf(ctx, match, bracket::barcodeCall([&ctx] { hideDisplay(ctx); }));
    // The call was given a callback that hides the display. Hiding it here as well covers outcomes
    // in which the callback did not run, so the hook has to bear being called twice.
    hideDisplay(ctx);
    resume(ctx,
           outcome == bracket::CallOutcome::Called ? bracket_pages::kTimerAfterScanCall : bracket_pages::kTimerResume);
}

}  // namespace calling

/*
 * Takes a match from the free-table choice to its written call. callMatch asks for a table, fixes
 * the key, takes a referee, asks for confirmation and only then writes node, table row, states and
 * locks. The key links these: it stands in the node and the table row and identifies the call in
 * the referee pool. Two things are handed in, a CallMatch saying who plays and a CallVariant
 * saying how this caller's call runs. Writing depends on the shown discipline, so a match from
 * another one is selected first.
 */
#include "bracket/calling.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/view_steps.h"

#include <optional>
#include <utility>
#include <vector>

namespace bracket {

namespace {

// Uses the ztx index when the table has one and otherwise reads through the records, so the answer
// does not depend on the index being there.
bool keyTaken(const dbf::Table& zeit, const QString& key) {
    if (const dbf::Tag* t = zeit.tag(u"ztx")) return t->find(key, dbf::Match::Exact) >= 0;
    const int f = zeit.requireField(u"ztx");
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (zeit.str(r, f) == key) return true;
    return false;
}

// The referee of the node in every discipline, its own included, then both players and, in a
// doubles discipline, both partners in the other disciplines.
void lockMembers(Context& ctx, int node, const CallSide& a, const CallSide& b) {
    // The referee's number is read back from the node, so writeCallRecords must have run before
    // this; otherwise the locks would go to whatever schi held earlier.
    ctx.run.sp_ein = true;
    if (ctx.settings.iri) sperre2(ctx, int(zeitTable(ctx).row(node).integer("schi")), true);
    sperre2(ctx, a.nr, false);
    sperre2(ctx, b.nr, false);
    if (ctx.view.dopp.value_or(false)) {
        sperre2(ctx, a.pnr, false);
        sperre2(ctx, b.pnr, false);
    }
}

void drawAfterCall(Context& ctx, PageAfterCall page) {
    if (page == PageAfterCall::BySlotsPerPage) {
        const bool sixteen = ctx.view.m_Ausschn.value_or(32) == 16;
        ctx.view.p_page = sixteen ? 4 : 3;
        if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(sixteen ? 16 : 32);
        return;
    }
    redrawPage(ctx);
}

// The discipline of the code made the shown one and drawn, the view on the node. Nothing when
// that worked; otherwise how the call ends (after the message where one is due).
std::optional<CallOutcome> selectForCall(Context& ctx, const QString& code, int node) {
    // Runs after OK and before the first write, because writeCallRecords takes the discipline from
    // the view. The code is compared with the field untrimmed, so it has to come in the form str()
    // returns.
    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    const int f = disz.table().requireField(u"disz");
    if (!disz.locate([&](const dbf::Row& r) { return r.table().str(r.recno(), f) == code; })) {
        disziplinNichtGefunden(ctx);
        return CallOutcome::NoDiscipline;
    }
    // a block of the wrong size was refused with its own message
    if (!Disz_0_Wahl(ctx, disz)) return CallOutcome::Cancelled;
    // This draws the newly selected discipline; drawAfterCall draws again once the call is
    // written.
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(ctx.view.m_Ausschn.value_or(32) == 16 ? 16 : 32);
    moveViewOnto(ctx, node);
    return std::nullopt;
}

}  // namespace

// "10:15:07" becomes "10:15: 8" and "10:15:59" becomes "10:15:60". The trim lets a blank-padded
// result be raised again, " 8" to " 9".
QString ztxRaised(const QString& key) {
    const int s = key.mid(6, 2).trimmed().toInt() + 1;
    return key.left(6) + QString::number(s).rightJustified(2, QLatin1Char(' '), true);
}

QString ztx_vergeben(const dbf::Table& zeit, const QString& key) {
    QString k = key;
    // With "10:15:07" taken, " 8", " 9" and then "10" follow. The loop ends after the third raise
    // without testing "10", so a caller cannot rely on the key being unique.
    for (int raise = 0; raise < 3 && keyTaken(zeit, k); ++raise) k = ztxRaised(k);
    return k;
}

QString ztx_vergeben(Context& ctx, const QString& key) {
    dbf::Cursor& zeit = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    const QString k = ztx_vergeben(zeit.table(), key);
    // The zeit cursor is left without an order, whatever it had before.
    zeit.setOrder({});
    return k;
}

// A table counts as occupied by its ztx alone, the same test that callMatch uses to offer free
// tables.
int occupiedTables(Context& ctx) {
    dbf::Table& sp = ctx.tables.use(QStringLiteral("spiele")).table();
    int n = 0;
    for (int r = 1; r <= sp.recordCount(); ++r)
        if (!sp.isHidden(r) && !sp.row(r).trimmed("ztx").isEmpty()) ++n;
    return n;
}

// --- the callers' values ----------------------------------------------------------------------

CallVariant bracketPageCall() {
    CallVariant v;
    v.tablePopup =
        platform::Place{platform::Place::Origin::MainWindow, 4, 7, /*fromMouseColumn*/ true, /*maxColumn*/ 135};
    v.pool = referees::PoolPreparation::Tidy;
    v.page = PageAfterCall::Remembered;
    return v;
}

// The code set here makes callMatch select the discipline after OK, so the caller need not have it
// on show.
CallVariant possibleMatchesCall(const QString& code) {
    CallVariant v;
    v.tablePopup = platform::Place::mainWindow(3, 3);
    v.pool = referees::PoolPreparation::FreshIndex;
    v.selectCode = code;
    v.page = PageAfterCall::BySlotsPerPage;
    return v;
}

CallVariant possibleMatchesThirdPlaceCall(const QString& code) {
    CallVariant v;
    v.tablePopup = platform::Place::mainWindow(3, 3);
    v.pool = referees::PoolPreparation::Tidy;
    v.selectCode = code;
    v.page = PageAfterCall::Remembered;
    return v;
}

CallVariant barcodeCall(std::function<void()> hideScanDisplay) {
    CallVariant v;
    v.tablePopup = platform::Place::screen(3, 100);
    v.pool = referees::PoolPreparation::Tidy;
    v.page = PageAfterCall::Remembered;
    // The callback is kept in the variant and runs after the table and referee are chosen, not
    // when this function is called.
    v.beforeConfirmation = std::move(hideScanDisplay);
    v.keysChooseTable = false;
    return v;
}

// --- the match ----------------------------------------------------------------------------------

CallMatch matchInHand(Context& ctx, const QString& disziplin, bool doubles) {
    // Expects s1, s2, s3 and farb to be set already, as BerechRecno does for the menu. farb
    // decides whether names come from the slot sides or the winner sides.
    const store::RunState& run = ctx.run;
    dbf::Table& zeit = zeitTable(ctx);
    const SideFields& f = sideFields(run.farb);
    const dbf::Row a = zeit.row(run.s1), b = zeit.row(run.s2);
    CallMatch m;
    m.node = run.s3;
    m.s1 = run.s1;
    m.s2 = run.s2;
    m.farb = run.farb;
    m.first = {a.str(f.name), int(a.integer(f.nr)), int(a.integer(f.pnr))};
    m.second = {b.str(f.name), int(b.integer(f.nr)), int(b.integer(f.pnr))};
    // the side of the lower record first, each name in the field's whole width
    const bool inOrder = run.s1 < run.s2;
    // Only the box is reordered. With s1 = 10 and s2 = 9 the box names record 9 first, while
    // first, and so na_1 in the table row, stays record 10.
    m.boxFirst = (inOrder ? m.first : m.second).name.leftJustified(22);
    m.boxSecond = (inOrder ? m.second : m.first).name.leftJustified(22);
    m.disziplin = disziplin;
    m.doubles = doubles;
    return m;
}

CallMatch thirdPlaceMatch(int rec, const CallSide& first, const CallSide& second, const QString& disziplin,
                          bool doubles) {
    // s1, s2 and farb keep their defaults, since a third-place call sets a single state on the
    // node and does not go through farbko1.
    CallMatch m;
    m.node = rec;
    m.thirdPlace = true;
    m.first = first;
    m.second = second;
    m.boxFirst = first.name;
    m.boxSecond = second.name;
    m.disziplin = disziplin;
    m.doubles = doubles;
    return m;
}

int moveViewOnto(Context& ctx, int rec) {
    store::FormsetState& v = ctx.view;
    // The window holds records tStart + 1 to tStart + 32: from tStart = 0, record 32 needs no step
    // and record 40 moves it to 32. It only moves forward, so a node before the window is not
    // brought back.
    if (!v.tStart) return 0;
    while (*v.tStart + 32 < rec) *v.tStart += 32;
    // the level halved as a real number: 3 and 4 give one cut, 5 to 8 two, 9 three
    double f = double(zeitTable(ctx).row(rec).integer("mal"));
    int cuts = 0;
    // Level 5 goes 5, 2.5, 1.25 and cuts twice; level 3 goes 3, 1.5 and cuts once. Whole-number
    // division would turn 5 into 2 and lose a cut.
    for (; f > 2; f /= 2) {
        // Tested at each halving: with m_bild at 32 or less the level still shrinks but nothing is
        // cut or counted, so the result can be lower than the level suggests.
        if (v.m_bild.value_or(0) <= 32) continue;
        store::v_rechts(v, ctx.run);
        ++cuts;
    }
    return cuts;
}

// --- the call -----------------------------------------------------------------------------------

namespace {

CallOutcome callMatch(Context& ctx, const CallMatch& m, const CallVariant& variant) {
    const store::Settings& set = ctx.settings;
    // Read before the table popup opens, so the call carries the time it was begun, not the time
    // it was confirmed.
    const QString startKey = ctx.clock.time().toString(QStringLiteral("HH:mm:ss"));

    // the free tables, in table order
    dbf::Table& sp = spieleTable(ctx);
    QStringList free;
    // Runs parallel to free: hidden and occupied rows are left out, so a menu index is not a
    // record number. With rows 1 and 3 free, choice 1 is record 3.
    std::vector<int> freeRecs;
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r) || !sp.row(r).trimmed("ztx").isEmpty()) continue;
        free << sp.row(r).str("tisch");
        freeRecs.push_back(r);
    }
    const int chosen = variant.keysChooseTable
                           ? ctx.desk.popupMenu(free, QStringLiteral("Tisch:"), {}, variant.tablePopup)
                           : ctx.desk.clickMenu(free, QStringLiteral("Tisch:"), variant.tablePopup);
    // Besides a closed popup this turns away a row whose tisch is not a positive number. Nothing
    // has been marked yet, so there is nothing to take back.
    if (chosen < 0 || chosen >= free.size() || free[chosen].trimmed().toInt() <= 0) return CallOutcome::Cancelled;
    const int tisch = free[chosen].trimmed().toInt();
    const int tischRec = freeRecs[size_t(chosen)];
    // Settled before the pool is touched, because the referee is taken, and on a cancel released,
    // under this key.
    const QString key = ztx_vergeben(ctx, startKey);

    std::optional<referees::Referee> referee;
    if (set.iri) {
        // The pool is told who plays; partners are passed only for doubles.
        std::vector<int> members{m.first.nr, m.second.nr};
        if (m.doubles) members = {m.first.nr, m.first.pnr, m.second.nr, m.second.pnr};
        referees::preparePool(ctx, variant.pool, members, key);
        referee = referees::takeReferee(ctx, key);
    }
    // The pool may yield no referee. The call then goes on with number 0 and an empty text.
    const int schiNr = referee ? referee->nrs : 0;
    const QString schiText = referee ? referee->text : QString();
    // Each way out between taking the referee and the first write has to run this, or the pool
    // keeps the marks of a call that did not happen. Record 0 stands for no referee.
    const auto takeBack = [&] {
        if (set.iri) referees::cancelCall(ctx, key, referee ? referee->recno : 0);
    };

    QString text = QStringLiteral("Tisch:") + dbf::rightAligned(tisch, 2) + QStringLiteral("   ") +
                   m.disziplin.trimmed() + QStringLiteral("\n\n") + m.boxFirst + QStringLiteral(" - ") + m.boxSecond +
                   QStringLiteral("\n");
    // the whole name and club: the table row's text is cut to its field ("TTC Grün-We")
    text += set.iri ? QStringLiteral("\nSchiedsrichter: ") + (referee ? referee->fullText : QString())
                    : QStringLiteral(" ");
    if (variant.beforeConfirmation) variant.beforeConfirmation();
    const platform::Answer answer =
        ctx.desk.message({text, QStringLiteral("Schiedsrichterzettel:"), platform::Buttons::OkCancel,
                          platform::Icon::Question, 1, std::nullopt});
    if (answer != platform::Answer::Ok) {
        takeBack();
        return CallOutcome::Cancelled;
    }
    if (!variant.selectCode.isEmpty()) {
        // a call that cannot be written gives the pool back as a cancel does: the chosen
        // referee's duty must not count as done for a match never called
        if (const auto refused = selectForCall(ctx, variant.selectCode, m.node)) {
            takeBack();
            return *refused;
        }
    }

    // From here on records are written, in a fixed order: the node and table row first, because
    // the locks read the referee from the node.
    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    writeCallRecords(ctx, m.node, tischRec,
                     {tisch, key, schiNr, schiText, ctx.view.m_bem.value_or(QString()), m.first, m.second});
    // A third-place match has one state on its own record. Any other match has a state on both
    // sides, which farbko1 sets.
    if (m.thirdPlace) {
        zc.table().row(m.node).setStr("farb2", QStringLiteral("r+"));
    } else {
        // farbko1 is given no match, only the context, so the match goes into the run state first;
        // selecting a discipline may have come in between.
        store::RunState& run = ctx.run;
        run.s1 = m.s1;
        run.s2 = m.s2;
        run.s3 = m.node;
        run.farb = m.farb;
        farbko1(ctx, QStringLiteral("r+"));
    }
    lockMembers(ctx, m.node, m.first, m.second);
    zc.setOrder({});

    // Counted after the table row has its key, so this match is included.
    ctx.run.ct = occupiedTables(ctx);
    ctx.run.changes.mark(store::Changed::Zeit);
    drawAfterCall(ctx, variant.page);
    return CallOutcome::Called;
}

}  // namespace

// The dialogs run inside the guarded step too. Cancelled and NoDiscipline are ordinary returns,
// which is why callMatch gives the pool back itself.
CallOutcome spiel_aufruf(Context& ctx, const CallMatch& m, const CallVariant& variant) {
    // a write that fails puts back the node, the table row, the pool and the locks
    return dbf::allOrNothing([&] { return callMatch(ctx, m, variant); });
}

// --- the bracket page's call --------------------------------------------------------------------

void mnu1a_spi_aufruf(Context& ctx, int page, int n, int t) {
    // Set before the label is resolved; a page other than 4 counts as 3.
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    // Both sides must be in state "g+"; otherwise the call ends here without a table popup.
    if (!all_gr_rt(ctx, QStringLiteral("g+"))) return;
    spiel_aufruf(ctx);
}

void spiel_aufruf(Context& ctx) {
    spiel_aufruf(ctx, matchInHand(ctx, ctx.view.m_bem.value_or(QString()), ctx.view.dopp.value_or(false)),
                 bracketPageCall());
}

// Discipline code and kw come from the view, not from CallData, so the match's discipline has to
// be the shown one by now.
void writeCallRecords(Context& ctx, int nodeRec, int tischRec, const CallData& c) {
    dbf::Row node = zeitTable(ctx).row(nodeRec);
    node.setStr("r1", ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "));
    node.setStr("t_1", dbf::rightAligned(c.tisch, 2));
    node.setNum("schi", c.schiNr);
    // The key "10:15: 8" gives "1015" here and "10:15" in the table row; only ztx keeps the
    // seconds.
    node.setStr("z_1", c.key.left(2) + c.key.mid(3, 2));
    node.setStr("ztx", c.key);

    dbf::Row row = spieleTable(ctx).row(tischRec);
    row.setStr("zeit", c.key.left(5));
    row.setStr("schiri", c.schiText);
    row.setStr("feld", c.bem);
    // This entry makes the table occupied: it drops out of the free list and counts in
    // occupiedTables.
    row.setStr("ztx", c.key);
    row.setNum("nrs", c.schiNr);
    row.setStr("na_1", c.first.name);
    row.setNum("nr1", c.first.nr);
    row.setNum("nr1p", c.first.pnr);
    row.setStr("na_2", c.second.name);
    row.setNum("nr2", c.second.nr);
    row.setNum("nr2p", c.second.pnr);
    row.setStr("disz", ctx.view.m_disz.value_or(QString()));
    row.setStr("kw", ctx.view.m_kw.value_or(QString()));
}

}  // namespace bracket

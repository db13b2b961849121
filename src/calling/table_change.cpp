/*
 * Moves a running match to another table or swaps it with the match there, and gives it another
 * referee or none. Both changes start from the current row of spiele, ask the user before they
 * write anything, then update that row, the node in zeit found through ztx and, for a referee, the
 * pool and the locks. The redraw and the copy to the shared folder come last, so that they show
 * the finished state. The caller must have put spiele on the row of tisch: the row comes from the
 * cursor and is not looked up by number.
 */
#include "calling/table_change.h"
#include "calling/table_list.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/repair.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <string_view>

namespace calling {

namespace {

const QString kNotAllowed = QStringLiteral("Eingabe nicht erlaubt.");
const QString kRefereeTitle = QStringLiteral("Schiedrichterwechsel:");

// The 14 match fields of a row as stored.
using MatchValues = std::array<QString, kMatchFields.size()>;

// Values are kept as stored, padding included, so the blank fields of a free row can be written
// back just like those of a match.
MatchValues matchValues(dbf::Table& sp, int rec) {
    MatchValues v;
    for (size_t i = 0; i < kMatchFields.size(); ++i) v[i] = sp.row(rec).str(kMatchFields[i]);
    return v;
}

void writeMatchValues(dbf::Table& sp, int rec, const MatchValues& v) {
    for (size_t i = 0; i < kMatchFields.size(); ++i) sp.row(rec).setStr(kMatchFields[i], v[i]);
}

// Compares the characters of the name, not the pointers; a name outside kMatchFields gives an
// empty string.
QString valueOf(const MatchValues& v, std::string_view field) {
    for (size_t i = 0; i < kMatchFields.size(); ++i)
        if (field == kMatchFields[i]) return v[i];
    return {};
}

// The node of the match key in zeit, through its tag; 0 when the key is not there. The tag is
// read directly, so the order of dDisz stays as it was.
int nodeOfKey(dbf::Table& zeit, const QString& key) {
    // A free table has a blank key. Searching for it could hit a node whose own ztx is blank, and
    // that node would then get a table number.
    if (key.trimmed().isEmpty()) return 0;
    if (const dbf::Tag* t = zeit.tag(u"ztx")) {
        const int pos = t->find(key, dbf::Match::Exact);
        // The position found is checked for range and for the key itself before its record number
        // is used. Records count from 1, so 0 can mean "no node" and callers can test the result
        // directly.
        return pos >= 0 && pos < t->size() && t->matches(pos, key, dbf::Match::Exact) ? t->recnoAt(pos) : 0;
    }
    // Without the tag the visible records are scanned; here the key must be equal to the last
    // blank.
    const int f = zeit.requireField(u"ztx");
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (!zeit.isHidden(r) && zeit.str(r, f) == key) return r;
    return 0;
}

// The change is refused for table 0 and for a row without a match.
bool refused(bracket::Context& ctx, const QString& tisch, dbf::Cursor& spiele) {
    // The record number is checked before the row is read. A tisch that is no number converts to 0
    // and is refused like table 0; on true the caller must return without writing.
    const int rec = spiele.recno();
    const bool running = rec >= 1 && rec <= spiele.table().recordCount() && hasMatch(spiele.table().row(rec));
    if (tisch.trimmed().toInt() != 0 && running) return false;
    ctx.desk.waitNotice(kNotAllowed, 1000);
    return true;
}

bool shownIs(bracket::Context& ctx, const QString& code) {
    const QString shown = ctx.view.m_disz.value_or(QString()).trimmed();
    // The shown code must not be blank: a free row has a blank disz and would otherwise count as
    // shown whenever no discipline is.
    return !shown.isEmpty() && shown == code.trimmed();
}

void redrawShown(bracket::Context& ctx) {
    if (!ctx.view.m_disz.value_or(QString()).trimmed().isEmpty()) bracket::redrawPage(ctx);
}

void copyToSharedFolder(bracket::Context& ctx, store::ExternSite site, const store::ExternWriter& writer) {
    store::ExternCopier(ctx.tables, ctx.desk, ctx.clock, writer).copySite(site);
}

void changeTable(bracket::Context& ctx, const QString& tisch, const store::ExternWriter& writer) {
    dbf::Cursor& spiele = ctx.tables.use(QStringLiteral("spiele"));
    if (refused(ctx, tisch, spiele)) return;
    dbf::Table& sp = spiele.table();
    const int oldRec = spiele.recno();
    const MatchValues moved = matchValues(sp, oldRec);
    const QString oldKey = valueOf(moved, "ztx");

    // One bar per record in record order, blank numbers included, so that bar index + 1 is the
    // record number: bar 0 is record 1.
    QStringList tables;
    for (int r = 1; r <= sp.recordCount(); ++r) tables << sp.row(r).str("tisch");
    const int chosen = ctx.desk.popupMenu(tables, QStringLiteral("Neu ?"), {}, platform::Place::mainWindow(4, 36));
    if (chosen < 0 || chosen >= tables.size() || tables[chosen].trimmed().isEmpty()) return;
    const int newRec = chosen + 1;
    const QString newNr = tables[chosen].trimmed(), oldNr = tisch.trimmed();
    spiele.go(newRec);
    // The target's values are read before either row is written. For a free table they are the
    // blanks that later clear the old row.
    const MatchValues former = matchValues(sp, newRec);
    const QString otherKey = valueOf(former, "ztx");
    const bool occupied = !otherKey.trimmed().isEmpty();

    const platform::Message question =
        occupied ? platform::Message{QStringLiteral("Tisch  '") + newNr + QStringLiteral("'  belegt !\n\n'") + oldNr +
                                         QStringLiteral("'  und  ") + newNr + QStringLiteral("'   Tauschen ?"),
                                     QStringLiteral("Tisch belegt:"),
                                     platform::Buttons::YesNo,
                                     platform::Icon::Question,
                                     0,
                                     std::nullopt}
                 : platform::Message{QStringLiteral("Tisch  '") + oldNr + QStringLiteral("'  nach  '") + newNr +
                                         QStringLiteral("'  wechseln ?"),
                                     QStringLiteral("Tisch wechseln:"),
                                     platform::Buttons::YesNo,
                                     platform::Icon::Question,
                                     0,
                                     std::nullopt};
    // Up to here only the cursor has moved; any answer but Yes leaves all records as they were.
    if (ctx.desk.message(question) != platform::Answer::Yes) return;

    // Both rows are already in memory, so the second write still has the target's old values.
    // Moving from table 3 to a free table 7 fills row 7 and blanks row 3; with a match on 7 the
    // two change places.
    writeMatchValues(sp, newRec, moved);
    writeMatchValues(sp, oldRec, former);

    dbf::Table& zeit = bracket::zeitTable(ctx);
    // The nodes are found by the keys saved before the swap. In a swap of 3 and 7 the moved match
    // gets " 7", padded to two characters, and the other match gets tisch as it was passed in.
    if (const int node = nodeOfKey(zeit, oldKey)) zeit.row(node).setStr("t_1", dbf::rightAligned(newNr.toInt(), 2));
    if (occupied)
        if (const int node = nodeOfKey(zeit, otherKey)) zeit.row(node).setStr("t_1", tisch);

    // one row on from the old table, so that the lists repaint it
    if (oldRec + 1 <= sp.recordCount())
        spiele.go(oldRec + 1);
    else
        spiele.first();

    // A swap can concern two disciplines; one redraw is enough if either of them is shown.
    if (shownIs(ctx, valueOf(moved, "disz")) || shownIs(ctx, valueOf(former, "disz"))) redrawShown(ctx);
    copyToSharedFolder(ctx, store::ExternSite::TableChange, writer);
}

void changeReferee(bracket::Context& ctx, const QString& tisch, const store::ExternWriter& writer) {
    dbf::Cursor& spiele = ctx.tables.use(QStringLiteral("spiele"));
    if (refused(ctx, tisch, spiele)) return;
    dbf::Table& sp = spiele.table();
    const int rec = spiele.recno();
    const QString key = sp.row(rec).str("ztx");
    // Kept before the row is overwritten, because the locks of the old referee are handled only
    // after the new number is stored.
    const int oldNr = int(sp.row(rec).integer("nrs"));

    // no call in hand: nobody is tied to a key while the dialog is open
    ctx.view.ztx_time.clear();
    const std::optional<referees::Referee> chosen = referees::schiedsrichter(ctx);
    if (chosen) {
        const platform::Answer a =
            ctx.desk.message({QStringLiteral("neuer Schiedsrichter:\n\n") + chosen->line.mid(6, 27), kRefereeTitle,
                              platform::Buttons::OkCancel, platform::Icon::Question, 0, std::nullopt});
        if (a != platform::Answer::Ok) {
            spiele.first();
            return;
        }
    } else {
        // Nothing chosen and no referee on the match: there is nothing to take away, so no
        // question is asked.
        if (oldNr == 0) {
            spiele.first();
            return;
        }
        // Removing the referee needs an explicit Yes; No is the preset answer.
        const platform::Answer a =
            ctx.desk.question(sp.row(rec).str("na_1") + QStringLiteral("  -  ") + sp.row(rec).str("na_2") +
                                  QStringLiteral("\n\nohne Schiedsrichter ?"),
                              kRefereeTitle, platform::Answer::No);
        if (a != platform::Answer::Yes) {
            spiele.first();
            return;
        }
    }

    dbf::Cursor& poolCursor = referees::schiris(ctx);
    dbf::Table& pool = poolCursor.table();
    // Stays 0 when the match is to have no referee; the node and the lock call below take it over
    // as it is.
    int newNr = 0;
    if (chosen) {
        newNr = chosen->nrs;
        sp.row(rec).setNum("nrs", newNr);
        sp.row(rec).setStr("schiri", chosen->text);
        // Only the chosen duty is marked erl. The loop below goes by nrs, so it also reaches this
        // record and gives it spielt as well.
        pool.row(chosen->recno).setLogic("erl", true);
        pool.row(chosen->recno).setStr("ztx", key);
        // the other duties of the new referee wait while he umpires this match
        for (int r = 1; r <= pool.recordCount(); ++r) {
            if (pool.row(r).integer("nrs") != newNr) continue;
            pool.row(r).setLogic("spielt", true);
            pool.row(r).setStr("ztx", key);
        }
        // the tags are current after these changes already (kept on every change)
        if (pool.tag(u"name")) poolCursor.setOrder(QStringLiteral("name"));
    } else {
        sp.row(rec).setNum("nrs", 0);
        sp.row(rec).blank("schiri");
    }
    // the duty the old referee spent on this match stays done
    poolCursor.clearFilter();

    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    dbf::Table& zeit = zc.table();
    bool redraw = false;
    // Without a node for the key, redraw stays false and the bracket is left alone, while row,
    // pool and locks are still changed.
    if (const int node = nodeOfKey(zeit, key)) {
        zeit.row(node).setNum("schi", newNr);
        redraw = shownIs(ctx, zeit.row(node).str("disz"));
    }
    zc.setOrder({});

    // a referee is locked in every discipline, the shown one included
    ctx.run.sp_ein = false;
    // The old number goes first, with sp_ein off, then the new one with sp_ein on. If the same
    // referee is chosen again, the call with sp_ein on is therefore the last. Either number can be
    // 0.
    bracket::sperre2(ctx, oldNr, true);
    ctx.run.sp_ein = true;
    bracket::sperre2(ctx, newNr, true);
    bracket::korr_schi_sperr(ctx);

    if (redraw) redrawShown(ctx);
    // Set only when the change has gone through; a refusal or a cancelled question returns earlier
    // and leaves the flag as it was.
    ctx.view.wechsel_schiri_ok = true;
    copyToSharedFolder(ctx, store::ExternSite::RefereeChange, writer);
}

}  // namespace

// A write that fails puts back both rows, the nodes, the pool and the locks.
void wechsel_tisch(bracket::Context& ctx, const QString& tisch, const store::ExternWriter& writer) {
    dbf::allOrNothing([&] { changeTable(ctx, tisch, writer); });
}

// The dialog and its questions run inside the bracket too; a cancelled change simply returns from
// it with nothing written.
void wechsel_schiri(bracket::Context& ctx, const QString& tisch, const store::ExternWriter& writer) {
    dbf::allOrNothing([&] { changeReferee(ctx, tisch, writer); });
}

}  // namespace calling

// Automatic seeding of the field being drawn. The entrants the list offers are taken in rating
// order (singles: the pick list's rating order; pairs: the pair list's order, rating sum first)
// and placed by the first-round club rule (seeding/club_rule.h). Entrants without a rating get
// a random one below 100 for the run, so they come after every rated entrant, and get their
// empty rating back at the end. Everything is written into the work copy; only the save reaches
// zeit.
#include "seeding/seeding.h"

#include "bracket/block.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "seeding/club_rule.h"
#include "seeding/seeding_tables.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/list_orders.h"
#include "store/tables.h"

#include <unordered_map>
#include <utility>

namespace seeding {

namespace {

const QString kPickList = QStringLiteral("sAuswahl");
const QString kPairList = QStringLiteral("Dopp_Mldg");

// An entrant of the run as it goes into a slot. Clubs are compared as stored, so two empty
// clubs are the same club.
struct Entrant {
    int nr = 0;
    int pnr = 0;
    QString label;  // the slot text whole; the slot record keeps its first 22 characters
    QString tip;    // the draw number's tooltip
    QString name;   // the surname, for the late registration
    QString club1, club2;
};

Entrant participantOf(const dbf::Row& r) {
    Entrant e;
    e.nr = int(r.integer("lfd_nr"));
    e.name = r.trimmed("name");
    e.label = bracket::singlesLabelText(e.nr, e.name, r.str("vorname"));
    e.club1 = dbf::rtrim(r.str("verein"));
    e.tip = (dbf::rightAligned(e.nr, 3) + QLatin1Char(' ') + e.label + QLatin1Char(',') + e.club1.trimmed()).trimmed();
    return e;
}

Entrant pairOf(const dbf::Row& r) {
    Entrant e;
    e.nr = int(r.integer("lfdnr1"));
    e.pnr = int(r.integer("lfdnr2"));
    e.name = r.trimmed("_name1");
    e.label = bracket::pairLabelText(e.name, r.str("_name2"));
    e.club1 = dbf::rtrim(r.str("_verein1"));
    e.club2 = dbf::rtrim(r.str("_verein2"));
    auto player = [&r](int nr, int k) {
        const QString n = QString::number(k);
        return dbf::rightAligned(nr, 3) + QLatin1Char(' ') + r.trimmed(QStringLiteral("_name") + n) + QLatin1Char(' ') +
               r.trimmed(QStringLiteral("_vorname") + n) + QLatin1Char(' ') + r.trimmed(QStringLiteral("_verein") + n);
    };
    e.tip = (player(e.nr, 1) + QStringLiteral("  /  ") + player(e.pnr, 2)).trimmed();
    return e;
}

}  // namespace

int Seeding::randomRating() {
    // the whole number part of a uniform number in [0, 1) times 100
    return int(double(m_random()) / 4294967296.0 * 100.0);
}

// Slots placed by hand or reopened from zeit carry no clubs: they are read from ko_teiln by the
// participant's number (a number not found keeps the empty club).
void Seeding::completeClubs(dbf::Table& work) {
    const bool doubles = isDoubles();
    dbf::Table& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln")).table();
    const int tLfd = teiln.requireField(u"lfd_nr"), tVerein = teiln.requireField(u"verein");
    std::unordered_map<long long, int> recordOf;
    for (int r = teiln.recordCount(); r >= 1; --r)
        if (!teiln.isHidden(r)) recordOf[teiln.integer(r, tLfd)] = r;
    const int fLfd = work.requireField(u"lfd_nr"), fPnr = work.requireField(u"p_nr"),
              fV1 = work.requireField(u"verein1"), fV2 = work.requireField(u"verein2");
    auto clubOf = [&](long long nr, int field, int slot) {
        const auto it = recordOf.find(nr);
        if (it != recordOf.end()) work.setStr(slot, field, teiln.str(it->second, tVerein));
    };
    for (int s = 1; s <= work.recordCount(); ++s) {
        const long long nr = work.integer(s, fLfd);
        if (nr <= 0 || !work.str(s, fV1).trimmed().isEmpty()) continue;
        clubOf(nr, fV1, s);
        if (doubles) clubOf(work.integer(s, fPnr), fV2, s);
    }
}

// Every entrant the list offers whose rating reads as 0 (empty, "0", no number) gets a random
// rating below 100 for the run and the mark _null; returns their records.
std::vector<int> Seeding::temporaryRatings(dbf::Cursor& list, bool pairs) {
    dbf::Table& t = list.table();
    const int fRating = t.requireField(pairs ? u"_ttrg" : u"ttr"), fNull = t.requireField(u"_null");
    std::vector<int> marked;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (!list.visible(r)) continue;
        // every record written is a write of the file: only marks left from a run before
        if (t.logic(r, fNull)) t.setLogic(r, fNull, false);
        if (counterValue(t.str(r, fRating)) != 0) continue;
        t.setLogic(r, fNull, true);
        t.setStr(r, fRating, dbf::rightAligned(randomRating(), 4));
        marked.push_back(r);
    }
    return marked;
}

void Seeding::cmd_autom_click() {
    if (!disciplineChosen() || !workCopyOpen(m_ctx.tables) || m_ctx.view.s_feld.value_or(0) == 0) {
        m_ctx.desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700);
        return;
    }
    if (!autom_setzen()) return;
    setTlnAnz(m_ctx.view.setz_anz1);
    m_hooks.render();
}

bool Seeding::autom_setzen() {
    dbf::Cursor* w = workCopy(m_ctx.tables);
    if (!w) return false;
    dbf::Table& work = w->table();
    const int n = work.recordCount();
    if (n > 256 && bracket::isFieldSize(n)) {
        m_ctx.desk.warning(QStringLiteral("Autom. Setzung momentan nur für die Setz-Positionen 1-256.\n\nDeshalb:\n\n"
                                          "1.)  256er Feld erstellen.\n"
                                          "2.)  Mit dem 'autom. Setzen' füllen.\n"
                                          "3.)  auf Button: 'Feldgröße Verdoppeln' klicken.\n"
                                          "4.)  Rest der Spieler per Drag&Drop selbst einfügen !"),
                           QStringLiteral("INFO:"));
        return false;
    }
    const std::span<const SeedEntry> table = seedingTable(n);
    if (table.empty()) {
        m_ctx.desk.warning(QStringLiteral("Autom. Setzung für ein Feld mit ") + QString::number(n) +
                               QStringLiteral(" Plätzen nicht möglich."),
                           QStringLiteral("INFO:"));
        return false;
    }
    // doubles are seeded from the pair list only, not player by player
    const bool pairs = pairMode();
    if (pairs != isDoubles()) return false;
    dbf::Cursor* list = m_ctx.tables.find(pairs ? kPairList : kPickList);
    if (!list) return false;
    dbf::Table& lt = list->table();

    // the page shows slots 1 to 64, where the placed entrants appear at once
    for (int turn = 0; turn < 11 && n > 64 && tstart != anf; ++turn) fTief();
    completeClubs(work);
    const std::vector<int> unrated = temporaryRatings(*list, pairs);
    if (!pairs) {
        // the rating order, as the sort option "TTR" sets it; the list is drawn at the end
        m_model.sortOption = 6;
        store::applyListOrder(*list, 6);
        m_model.sortHeader = columnOfSort(kPickColumns, 6);
    }
    std::vector<int> order;
    for (bool ok = list->first(); ok; ok = list->next()) order.push_back(list->recno());

    // who stands where, beside the work copy while the run fills it
    const int fLfd = work.requireField(u"lfd_nr"), fPnr = work.requireField(u"p_nr"), fSpi = work.requireField(u"spi"),
              fV1 = work.requireField(u"verein1"), fV2 = work.requireField(u"verein2");
    std::vector<bool> taken(static_cast<size_t>(n));
    std::vector<EntrantClubs> clubs(static_cast<size_t>(n));
    for (int s = 1; s <= n; ++s) {
        taken[size_t(s - 1)] = work.integer(s, fLfd) != 0;
        clubs[size_t(s - 1)] = {dbf::rtrim(work.str(s, fV1)), dbf::rtrim(work.str(s, fV2))};
    }
    ClubRun run(table, std::move(taken), std::move(clubs), pairs);

    const int fLock = lt.requireField(pairs ? u"erl_sperre" : u"sperre");
    const bool register_ = !pairs && m_model.checkEFilter && m_model.checkTln;
    bool leftOver = false;
    for (const int recno : order) {
        const Entrant e = pairs ? pairOf(lt.row(recno)) : participantOf(lt.row(recno));
        const int s = run.place({e.club1, e.club2});
        if (s == 0) {
            leftOver = true;
            break;
        }
        work.setNum(s, fLfd, e.nr);
        work.setStr(s, fSpi, e.label.left(22));
        work.setStr(s, fV1, e.club1);
        if (pairs) {
            work.setNum(s, fPnr, e.pnr);
            work.setStr(s, fV2, e.club2);
        }
        if (s <= 64) {
            SlotLabel& l = m_model.F[size_t(PageModel::slotLabel(s))];
            l.caption = e.label;
            l.tag = slotTag(e.nr, e.pnr, pairs);
            m_model.snr[size_t(s)].tip = e.tip;
        }
        lt.setLogic(recno, fLock, true);
        if (register_) {
            list->go(recno);
            setz_filter_1(e.nr, e.name);
        }
    }

    // The temporary ratings go before anything shows the list again: every entrant that had
    // one, placed or not, is unrated again.
    const int fRating = lt.requireField(pairs ? u"_ttrg" : u"ttr");
    for (const int r : unrated) lt.setStr(r, fRating, pairs ? QStringLiteral("0") : QString());
    m_ctx.view.s_speichern = true;
    list->first();
    m_hooks.render();
    if (pairs) {
        if (m_hooks.refreshPairList) m_hooks.refreshPairList();
    } else {
        m_hooks.refreshPickList();
    }
    if (leftOver)
        m_ctx.desk.warning(QStringLiteral("KO-Feld konnte nicht alle Teilnehmer aufnehmen !\n\n"
                                          "Bitte oben auf \"Feldgröße verdoppeln\" klicken\n"
                                          "und dann mit 'Automatik' den Rest der Teilnehmer einfügen !"),
                           QStringLiteral("INFO:"));
    else
        m_ctx.desk.ok(QStringLiteral("Erledigt !"));
    m_ctx.view.setz_anz1 = list->count();
    list->first();
    return true;
}

}  // namespace seeding

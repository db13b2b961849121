// Pairs on the doubles page: the two lists' rows, the counting and locking when a discipline
// becomes current (each pair's players looked up among the participants the list shows, by
// number, else by federation number, else by name, first name, club and birth year), forming a
// pair by two double clicks, and dissolving one dropped back onto the participant list. A
// participant who stands in a pair of the current discipline is locked and leaves the list.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace doubles {

namespace {

constexpr int kMaxCount = 9;

// The fields of one player of a pair record and the participant's field each comes from.
struct PlayerField {
    const char16_t* pair;
    const char16_t* participant;
};
constexpr PlayerField kPlayer1[] = {{u"lfdnr1", u"lfd_nr"},   {u"_name1", u"name"},          {u"_vorname1", u"vorname"},
                                    {u"_verein1", u"verein"}, {u"_geb_jahr1", u"geb_jahr"},  {u"_MÄNL1", u"MÄ_L"},
                                    {u"_ttr1", u"ttr"},       {u"internenr1", u"internalnr"}};
constexpr PlayerField kPlayer2[] = {{u"lfdnr2", u"lfd_nr"},   {u"_name2", u"name"},          {u"_vorname2", u"vorname"},
                                    {u"_verein2", u"verein"}, {u"_geb_jahr2", u"geb_jahr"},  {u"_MÄNL2", u"MÄ_L"},
                                    {u"_ttr2", u"ttr"},       {u"internenr2", u"internalnr"}};

const PlayerField* playerFields(int player) { return player == 1 ? kPlayer1 : kPlayer2; }

// The participant's data into one player's fields of the pair record.
void writePlayer(const dbf::Row& pair, const dbf::Row& person, int player) {
    for (int i = 0; i < 8; ++i) {
        const PlayerField& f = playerFields(player)[i];
        if (i == 0)
            pair.setNum(QStringView(f.pair), double(person.integer(QStringView(f.participant))));
        else
            pair.setStr(QStringView(f.pair), person.str(QStringView(f.participant)));
    }
}

void countUp(const dbf::Row& person) {
    const long long n = person.integer(u"gemeldet");
    if (n < kMaxCount) person.setNum(u"gemeldet", double(n + 1));
}

void countDown(const dbf::Row& person) {
    const long long n = person.integer(u"gemeldet");
    if (n > 0) person.setNum(u"gemeldet", double(n - 1));
}

bool waitsForPartner(const dbf::Row& pair) { return pair.integer(u"lfdnr2") == 0 && pair.trimmed(u"_name2").isEmpty(); }

}  // namespace

QString ratingSum(const QString& ttr1, const QString& ttr2) {
    // a blank or unreadable rating counts 0
    const long long sum = ttr1.trimmed().toLongLong() + ttr2.trimmed().toLongLong();
    return dbf::rightAligned(sum, 4);
}

// --- the rows ----------------------------------------------------------------------------------

std::vector<ParticipantRow> Doubles::participantRows() {
    std::vector<ParticipantRow> rows;
    dbf::Cursor* ds = participants();
    if (!ds || !m_model.inGrid1Bound) return rows;
    dbf::Table& t = ds->table();
    std::array<int, kParticipantColumns.size()> fields;
    for (size_t i = 0; i < fields.size(); ++i) fields[i] = t.requireField(QStringView(kParticipantColumns[i].field));
    const int fGemeldet = t.requireField(u"gemeldet");
    const bool atEnd = ds->eof();
    const int current = ds->recno();
    for (bool ok = ds->first(); ok; ok = ds->next()) {
        ParticipantRow row;
        row.recno = ds->recno();
        for (size_t i = 0; i < fields.size(); ++i)
            row.cells[i] = seeding::pickCellText(t, row.recno, fields[i], kParticipantColumns[i]);
        row.marked = t.integer(row.recno, fGemeldet) >= m_spinnerMax;
        rows.push_back(std::move(row));
    }
    // the current record stays current; a search that found nothing leaves no current row
    seeding::keepPosition(*ds, atEnd, current);
    return rows;
}

std::vector<PairRow> Doubles::pairRows() {
    dbf::Cursor* p = pairs();
    if (!p || !m_model.grid3Bound) return {};
    return seeding::pairRowsOf(*p);
}

void Doubles::participantChosen(int recno) {
    if (dbf::Cursor* ds = participants(); ds && ds->visible(recno)) ds->go(recno);
}

void Doubles::pairChosen(int recno) {
    if (dbf::Cursor* p = pairs(); p && p->visible(recno)) p->go(recno);
}

int Doubles::removeSinglePlayerRecords() {
    dbf::Cursor* p = pairs();
    if (!p) return 0;
    dbf::Table& t = p->table();
    const QString code = m_ctx.view.s_disz.value_or(QString());
    int removed = 0;
    for (int r = 1; r <= t.recordCount(); ++r) {
        const dbf::Row pair = t.row(r);
        if (t.isDeleted(r) || !waitsForPartner(pair)) continue;
        t.setDeleted(r, true);
        ++removed;
        // its one player is free again, as when the pair is dragged back
        dbf::Cursor* ds = participants();
        const int at = ds ? participantRecno(int(pair.integer(u"lfdnr1"))) : 0;
        if (at) {
            const dbf::Row person = ds->table().row(at);
            countDown(person);
            if (pair.str(u"disz") == code) person.setLogic(u"sperre", false);
        }
        if (pair.str(u"disz") == code && m_model.mldgAnz > 0) --m_model.mldgAnz;
    }
    // the waiting pair's record is gone: the next double click starts a new pair
    if (removed > 0) m_ctx.view.dop_mldg_recno = 0;
    return removed;
}

// --- counting and locking ----------------------------------------------------------------------

void Doubles::dopp_aufnahme1() {
    dbf::Cursor* p = pairs();
    dbf::Cursor* ds = participants();
    if (!p || !ds) return;
    const bool yearFilterOn = m_model.checkJFilter;
    const QString code = m_ctx.view.s_disz.value_or(QString());
    dbf::Table& t = p->table();
    const int fDisz = t.requireField(u"disz");
    p->clearFilter();
    m_ctx.view.setz_anz0 =
        p->count([fDisz, &code](const dbf::Row& r) { return r.table().str(r.recno(), fDisz) == code; });
    p->setFilter([fDisz, code](const dbf::Row& r) { return r.table().str(r.recno(), fDisz) == code; });
    for (bool ok = p->first(); ok; ok = p->next()) {
        if (p->integer(u"lfdnr1") <= 0) continue;
        lookUp(*p, 1, yearFilterOn);
        if (p->integer(u"lfdnr2") > 0) lookUp(*p, 2, yearFilterOn);
    }
    p->first();
}

bool Doubles::lookUp(dbf::Cursor& pair, int player, bool yearFilterOn) {
    dbf::Cursor& ds = *participants();
    const PlayerField* f = playerFields(player);
    const dbf::Row pr = pair.row();
    // only among the participants the list shows: not locked, the discipline's sex and years
    int found = participantRecno(int(pr.integer(QStringView(f[0].pair))));
    if (found && !ds.visible(found)) found = 0;
    if (!found) {
        const QString internal = pr.trimmed(QStringView(f[7].pair));
        dbf::Table& t = ds.table();
        auto same = [&](int r, int i) {
            return t.row(r).trimmed(QStringView(f[i].participant)) == pr.trimmed(QStringView(f[i].pair));
        };
        for (int r = 1; r <= t.recordCount() && !found; ++r) {
            if (!ds.visible(r)) continue;
            const bool match = !internal.isEmpty() ? t.row(r).trimmed(u"internalnr") == internal
                                                   : same(r, 1) && same(r, 2) && same(r, 3) && same(r, 4);
            if (match) found = r;
        }
        if (!found) {
            notFound(pr, player, yearFilterOn);
            return false;
        }
        // the pair names the participant by the number he has now
        pr.setNum(QStringView(f[0].pair), double(ds.table().row(found).integer(u"lfd_nr")));
    }
    ds.table().row(found).setLogic(u"sperre", true);
    return true;
}

void Doubles::notFound(const dbf::Row& pair, int player, bool yearFilterOn) {
    const PlayerField* f = playerFields(player);
    QString text = pair.trimmed(QStringView(f[1].pair)) + QLatin1Char(',') + pair.trimmed(QStringView(f[2].pair)) +
                   QStringLiteral("  ->  SpielerNr: ") + dbf::rightAligned(pair.integer(QStringView(f[0].pair)), 3) +
                   QStringLiteral(
                       " nicht gefunden !\nvermutlich falsche Zuordnung männlich/weiblich\n\n"
                       "oder Disziplin vergessen worden als Mixed zu kenneichnen. (Einstellungen)");
    if (yearFilterOn) text += QStringLiteral("\n\noder eingestelltes Jahrgangs-Filter falsch.");
    m_ctx.desk.ok(text, QStringLiteral("INFO:"));
}

// --- forming and dissolving --------------------------------------------------------------------

void Doubles::in_grid1_dblclick(int recno, int column) {
    // only the name and first-name cells form pairs, and only a listed participant
    if (!disciplineCurrent() || (column != 1 && column != 2)) return;
    dbf::Cursor* ds = participants();
    if (!ds || !pairs() || !m_model.inGrid1Bound || !ds->visible(recno)) return;
    ds->go(recno);
    if (m_ctx.view.dop_mldg_recno == 0)
        startPair(recno);
    else
        completePair(recno);
    ds->table().row(recno).setLogic(u"sperre", true);
    m_ctx.view.s_speichern = true;
    // the list stands on the participant who now follows the locked one
    if (!ds->visible(ds->recno()) && !ds->next()) ds->last();
    redraw();
}

void Doubles::startPair(int recno) {
    store::FormsetState& st = m_ctx.view;
    st.dop_mldg_recno = recno;
    dbf::Cursor& p = *pairs();
    const dbf::Row person = participants()->table().row(recno);
    p.appendBlank();
    const dbf::Row pair = p.row();
    pair.setStr(u"disz", st.s_disz.value_or(QString()));
    pair.setStr(u"bemerkung", st.s_bem.value_or(QString()));
    pair.setLogic(u"_MÄ_L", st.s_maennl.value_or(false));
    pair.setLogic(u"_diff", st.s_diff.value_or(false));
    writePlayer(pair, person, 1);
    countUp(person);
    ++m_model.mldgAnz;
}

void Doubles::completePair(int recno) {
    dbf::Cursor& p = *pairs();
    const dbf::Row person = participants()->table().row(recno);
    // the waiting pair is the discipline's last record; one that already has a partner is left
    if (p.last() && p.trimmed(u"_name2").isEmpty()) {
        const dbf::Row pair = p.row();
        writePlayer(pair, person, 2);
        pair.setStr(u"_ttrg", ratingSum(pair.str(u"_ttr1"), pair.str(u"_ttr2")));
        countUp(person);
    }
    m_ctx.view.dop_mldg_recno = 0;
}

void Doubles::in_grid1_dragdrop() {
    dbf::Cursor* p = pairs();
    dbf::Cursor* ds = participants();
    if (!disciplineCurrent() || !p || !ds || p->eof() || !p->visible(p->recno())) return;
    const int pairRecno = p->recno();
    const int nr1 = int(p->integer(u"lfdnr1")), nr2 = int(p->integer(u"lfdnr2"));
    int first = 0;
    for (int nr : {nr1, nr2}) {
        const int r = participantRecno(nr);
        if (!r) continue;
        const dbf::Row person = ds->table().row(r);
        person.setLogic(u"sperre", false);
        countDown(person);
        if (nr == nr1 && !first) first = r;
    }
    if (first && ds->visible(first))
        ds->go(first);
    else
        ds->first();
    p->table().setDeleted(pairRecno, true);
    // the list of pairs stands on the next pair, or the last when the dissolved one was last
    if (!p->next()) p->last();
    m_ctx.view.dop_mldg_recno = 0;
    if (m_model.mldgAnz > 0) --m_model.mldgAnz;
    m_ctx.view.s_speichern = true;
    redraw();
}

}  // namespace doubles

// The list's two filters: the singles filter of a header A to O with its off button, and the
// club filter of the club combo with its switch, lamp and count, and the combo's rows.
#include "participants/participant_list.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "platform/desk.h"
#include "store/run_state.h"
#include "store/tables.h"

namespace participants {

QString clubKey(const QString& club) { return club.trimmed().toUpper().leftJustified(14, QLatin1Char(' '), true); }

FilterState ParticipantList::filterState() const {
    if (m_singles > 0) return FilterState::Singles;
    return m_switchOn ? FilterState::Club : FilterState::None;
}

QString ParticipantList::switchCaption() const {
    if (!m_switchEnabled) return QStringLiteral("Filter EIN");
    return m_switchOn ? QStringLiteral("Filter \"AUS\"") : QStringLiteral("Filter \"EIN\"");
}

void ParticipantList::disciplineHeader(int position) {
    if (position < 1 || position > kSingles) return;
    const int f = teiln().table().requireField(columnField(ColA + position - 1));
    // replaces any filter in force, the club filter's included; the order stays
    teiln().setFilter(
        [f](const dbf::Row& r) { return dbf::textMatches(r.table().str(r.recno(), f), u"J", dbf::Match::Exact); });
    filter_a_bis_o(position);
}

void ParticipantList::filter_a_bis_o(int position) {
    dbf::Cursor& t = teiln();
    if (t.first()) {
        m_singles = position;
        follow();
        return;
    }
    t.clearFilter();
    t.first();
    m_desk.ok(QStringLiteral("Für diese Einzel-Disziplin sind\n\nkeine Meldungen vorhanden."));
    m_singles = 0;
    setSwitch(false);
    follow();
}

void ParticipantList::filter_aus() {
    dbf::Cursor& t = teiln();
    t.clearFilter();
    // the row after the one that was current, now among all participants
    if (t.eof() || !t.next()) t.first();
    m_singles = 0;
    setSwitch(false);
    follow();
}

void ParticipantList::filterOff() {
    if (m_singles > 0)
        filter_aus();
    else
        setSwitch(false);
}

void ParticipantList::chooseClub(int row) {
    if (row < 0 || row >= int(m_clubRows.size())) return;
    m_comboText = m_clubRows[size_t(row)].club;
    m_switchOn = true;
    filter_setzen1();
}

void ParticipantList::switchClicked(bool on) {
    m_switchOn = on;
    // a new entry being typed ends: its toggle is released and the list takes the focus below
    filter_setzen1(true);
}

void ParticipantList::setSwitch(bool on) {
    if (m_switchOn == on) return;
    m_switchOn = on;
    filter_setzen1();
}

void ParticipantList::filter_setzen1(bool operatorToggled) {
    dbf::Cursor& t = teiln();
    const QString c = m_comboText.trimmed().toUpper();
    // the combo's empty row and a combo that shows nothing both mean the participants without a club
    if (c.isEmpty() || c == kOhne) {
        m_run.mFilter1 = kOhne;
        m_comboText = kOhne;
    } else {
        m_run.mFilter1 = clubKey(c);
    }
    const int remembered = currentRecno();
    m_switchEnabled = true;
    t.clearFilter();
    int count = 0;
    if (m_switchOn) {
        const int f = t.table().requireField(u"verein");
        if (m_run.mFilter1 == kOhne) {
            t.setFilter([f](const dbf::Row& r) { return r.table().str(r.recno(), f).trimmed().isEmpty(); });
        } else {
            const QString wanted = m_run.mFilter1;
            t.setFilter([f, wanted](const dbf::Row& r) {
                return dbf::textMatches(clubKey(r.table().str(r.recno(), f)), wanted, dbf::Match::Exact);
            });
        }
        count = t.count();
        t.first();
    } else {
        count = t.count();
        if (remembered > 0)
            t.go(remembered);
        else
            t.first();
    }
    m_countLabel = hasCurrent() ? QStringLiteral("(%1)").arg(count) : QStringLiteral("(---)");
    if (operatorToggled || !m_panel.isNew()) takeFocus(ColLfdNr);
}

void ParticipantList::buildClubRows() {
    const dbf::Table& t = teiln().table();
    const int f = t.requireField(u"verein");
    dbf::Query q;
    q.fields = {QStringLiteral("verein")};
    q.order = [f](const dbf::Row& r) { return clubKey(r.table().str(r.recno(), f)); };
    q.collation = dbf::Collation::German;
    const dbf::TablePtr clubs = dbf::select(t, q);
    // the clubs as the filter tells them apart: spellings that differ in case are one club,
    // shown as the first one met
    std::vector<ClubRow> out;
    QString last;
    for (int r = 1; r <= clubs->recordCount(); ++r) {
        const QString club = dbf::rtrim(clubs->str(r, 0)).trimmed();
        const QString key = clubKey(club);
        if (out.empty() || key != last) {
            out.push_back({club, 0});
            last = key;
        }
        ++out.back().count;
    }
    m_clubRows = std::move(out);
}

}  // namespace participants

/*
 * Keeps two in-memory lists of participants and, on the action, blanks the discipline's mark of
 * the chosen ones in two tables. The constructor fills the left list from the pick list; the move
 * buttons shift rows through moveRows, enable the action by whether the right list holds rows, and
 * write to no table. Only cmdEMldLoe writes, first in sAuswahl and then, through
 * unregisterInTeiln, in ko_teiln. Both records are found by the participant number, which the row
 * holds as padded text, not by the row's stored record number.
 */
#include "seeding/registration_removal.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/tables.h"

#include <algorithm>
#include <map>

namespace seeding {

namespace {

const QString kPickList = QStringLiteral("sAuswahl");

// Moves the rows at the given indices from one list to the end of the other, in list order.
void moveRows(std::vector<RemovalRow>& from, std::vector<RemovalRow>& to, std::vector<int> selected) {
    // Sorted and without duplicates, the indices can be matched in one pass, k advancing only on a
    // hit. With rows A, B, C, D and the selection 3, 1, 1 the indices become 1, 3: B and D move, A
    // and C stay. No index may be negative, as k would stop there.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    std::vector<RemovalRow> stay;
    size_t k = 0;
    for (int i = 0; i < int(from.size()); ++i) {
        if (k < selected.size() && selected[k] == i) {
            to.push_back(from[size_t(i)]);
            ++k;
        } else {
            stay.push_back(from[size_t(i)]);
        }
    }
    from = std::move(stay);
}

}  // namespace

QString RemovalRow::text() const {
    return nr + QLatin1Char(' ') + name + QLatin1Char(' ') + vorname + QLatin1Char(' ') + verein;
}

RegistrationRemoval::RegistrationRemoval(store::Tables& tables, platform::Desk& desk, QString xdisz, QString bem)
    : m_tables(tables), m_desk(desk), m_xdisz(std::move(xdisz)), m_bem(std::move(bem)) {
    dbf::Cursor* s = m_tables.find(kPickList);
    if (!s) return;
    dbf::Table& t = s->table();
    const int fNr = t.requireField(u"lfd_nr"), fName = t.requireField(u"name"), fVorname = t.requireField(u"vorname"),
              fVerein = t.requireField(u"verein");
    for (bool ok = s->first(); ok; ok = s->next()) {
        const int r = s->recno();
        m_left.push_back({dbf::rightAligned(t.integer(r, fNr), 3), t.str(r, fName).leftJustified(14, u' ', true),
                          t.str(r, fVorname).leftJustified(10, u' ', true),
                          t.str(r, fVerein).leftJustified(14, u' ', true), dbf::rightAligned(r, 5)});
    }
    s->first();
}

QString RegistrationRemoval::heading() const {
    return QStringLiteral("Auswahl der Teiln. zum Entfernen der Einzel-Markierung  (") + m_bem + QLatin1Char(')');
}

void RegistrationRemoval::cmdAdd(const std::vector<int>& selected) {
    moveRows(m_left, m_right, selected);
    m_actionEnabled = !m_right.empty();
}

void RegistrationRemoval::cmdAddall() {
    std::vector<int> all(m_left.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    cmdAdd(all);
}

void RegistrationRemoval::cmdRemove(const std::vector<int>& selected) {
    moveRows(m_right, m_left, selected);
    m_actionEnabled = !m_right.empty();
}

void RegistrationRemoval::cmdRemoveall() {
    std::vector<int> all(m_right.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    moveRows(m_right, m_left, all);
    m_actionEnabled = false;
}

void RegistrationRemoval::cmdEMldLoe() {
    if (m_right.empty()) {
        m_desk.ok(QStringLiteral("keine Teilnehmer ausgewählt."));
        return;
    }
    // the records the pick list offers now, by number in its order: each chosen row takes the
    // first of its number that the list still offers
    std::map<int, std::vector<int>> offered;
    dbf::Cursor* s = m_tables.find(kPickList);
    if (s) {
        const int fNr = s->table().requireField(u"lfd_nr");
        // The record numbers are collected before the first write, because blanking a mark can
        // take a record out of the filter while the cursor walks it.
        for (bool ok = s->first(); ok; ok = s->next())
            offered[int(s->table().integer(s->recno(), fNr))].push_back(s->recno());
    }
    try {
        for (const RemovalRow& row : m_right) {
            const int nr = row.nr.trimmed().toInt();
            if (s) {
                for (int r : offered[nr]) {
                    // Rows may share a number. With number 7 at records 3 and 9, the first chosen
                    // row blanks 3; if the filter then hides 3, the second goes on to 9.
                    if (!s->visible(r)) continue;
                    s->table().setStr(r, s->table().requireField(m_xdisz), QStringLiteral(" "));
                    break;
                }
            }
            // Runs also when sAuswahl is not open or offers no record of this number; then only
            // ko_teiln is written.
            unregisterInTeiln(nr);
        }
    } catch (const dbf::Error& e) {
        // the marks written so far stay written; every chosen row stays for another try
        store::error_ko_tln(m_desk, e, store::ErrorPlace::here(QStringLiteral("Entfernen der Einzel-Meldungen")));
        if (s) s->first();
        return;
    }
    m_right.clear();
    if (s) s->first();
}

void RegistrationRemoval::unregisterInTeiln(int nr) {
    dbf::Table& t = m_tables.use(QStringLiteral("ko_teiln")).table();
    const int field = t.requireField(m_xdisz);
    if (const dbf::Tag* byNumber = t.tag(u"lfd_nr")) {
        const QString key = store::teilnNrKey(nr);
        // Records of equal key follow one another in the tag, so the walk starts at the first hit
        // and ends where the key changes. Hidden records are passed over, and only the first
        // visible one is blanked.
        for (int pos = byNumber->find(key, dbf::Match::Exact);
             pos >= 0 && pos < byNumber->size() && byNumber->matches(pos, key, dbf::Match::Exact); ++pos) {
            const int r = byNumber->recnoAt(pos);
            if (t.isHidden(r)) continue;
            t.setStr(r, field, QStringLiteral(" "));
            return;
        }
    }
}

}  // namespace seeding

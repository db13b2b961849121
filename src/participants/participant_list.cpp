// The participants list: its columns, rows and current row, the focus and the paging buttons.
#include "participants/participant_list.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "store/guard.h"
#include "store/tables.h"

namespace participants {

QString ClubRow::countText() const { return dbf::rightAligned(count, 4); }

ParticipantList::ParticipantList(store::Tables& tables, store::RunState& run, platform::Desk& desk, EntryPanel& panel)
    : m_tables(tables), m_run(run), m_desk(desk), m_panel(panel) {}

dbf::Cursor& ParticipantList::teiln() const { return m_tables.cursor(QStringLiteral("ko_teiln")); }

// The pointer can stand on a record that the present filter hides, so being before the end is not
// enough to have a current row.
bool ParticipantList::hasCurrent() const {
    const dbf::Cursor& t = teiln();
    return !t.eof() && t.visible(t.recno());
}

int ParticipantList::currentRecno() const { return hasCurrent() ? teiln().recno() : 0; }

std::vector<int> ParticipantList::rows() const {
    std::vector<int> out;
    out.reserve(size_t(teiln().table().recordCount()));
    teiln().forEach([&](const dbf::Row& r) { out.push_back(r.recno()); });
    return out;
}

// Counts the records of the whole table whatever the filter; filter_setzen1 later replaces the
// label with the count under its filter.
void ParticipantList::opened() {
    const int n = teiln().table().recordCount();
    m_countLabel = n > 0 ? QStringLiteral("(%1)").arg(n) : QStringLiteral("(---)");
}

// At least 1, since a step of 0 would leave the page buttons standing still and a negative one
// would swap their directions.
void ParticipantList::setPageStep(int rows) { m_mskip = std::max(1, rows); }

// The focus is only requested here for the form to carry out, but the panel loads at once, even
// while a new entry is typed; follow is the variant that spares such an entry.
void ParticipantList::takeFocus(int column) {
    focus = {FocusRequest::Kind::List, column, Search::LfdNr};
    m_panel.griddat_in_input();
}

void ParticipantList::follow() {
    if (!m_panel.isNew() && hasCurrent()) m_panel.griddat_in_input();
}

void ParticipantList::settle() {
    dbf::Cursor& t = teiln();
    // a step back from the first row leaves the pointer flagged before it; the list shows the first row
    if (t.bof()) t.first();
}

// Finds out by stepping on and going back, so the pointer shared with the entry panel moves for a
// moment and must be restored before returning. Without a current row the answer is false, which
// is why sortBy tests that case separately.
bool ParticipantList::isLastRow() const {
    dbf::Cursor& t = teiln();
    if (!hasCurrent()) return false;
    const int keep = t.recno();
    const bool last = !t.next();
    t.go(keep);
    return last;
}

void ParticipantList::setCurrentRow(int recno) {
    // A record outside the present filter is ignored, and the current row and the panel stay as
    // they are.
    if (!teiln().visible(recno)) return;
    teiln().go(recno);
    m_panel.griddat_in_input();
}

void ParticipantList::focusIn() { m_panel.griddat_in_input(); }

void ParticipantList::vs_cmdTop() {
    teiln().first();
    takeFocus(ColLfdNr);
}

void ParticipantList::vs_cmdBottom() {
    teiln().last();
    takeFocus(ColLfdNr);
}

void ParticipantList::vs_cmdPrior() {
    // from after the last row (a failed search) one row back is the last row
    teiln().prev();
    settle();
    takeFocus(ColLfdNr);
}

void ParticipantList::vs_cmdNext() {
    dbf::Cursor& t = teiln();
    // Stepping past the end would leave no current row, so the pointer returns to the last one.
    if (!t.next()) t.last();
    takeFocus(ColLfdNr);
}

void ParticipantList::vs_CmdMinus() {
    teiln().skip(-m_mskip);
    settle();
    takeFocus(ColLfdNr);
}

void ParticipantList::vs_CmdPlus() {
    dbf::Cursor& t = teiln();
    // With a step of 7 and only three rows below the current one, the list lands on the last row.
    if (!t.skip(m_mskip)) t.last();
    takeFocus(ColLfdNr);
}

bool openForForm(store::Tables& tables, platform::Desk& desk) {
    tables.closeAll();
    // On failure the tables closed above stay closed as far as this function goes, and ko_disz is
    // not opened.
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_teiln"))) return false;
    dbf::Cursor& disz = tables.open(QStringLiteral("ko_disz"));
    disz.clearFilter();
    disz.first();
    dbf::Cursor& teiln = tables.cursor(QStringLiteral("ko_teiln"));
    teiln.setOrder(QStringLiteral("lfd_nr"));
    teiln.first();
    return true;
}

void closeAfterForm(store::Tables& tables) {
    // The filter and order are reset while the cursor still exists; if ko_teiln is not open, only
    // the closing remains.
    if (dbf::Cursor* c = tables.find(QStringLiteral("ko_teiln"))) {
        c->clearFilter();
        c->setOrder(QStringLiteral("lfd_nr"));
    }
    tables.closeAll();
}

}  // namespace participants

// The list's two quick changes, written into the record at once: a registration toggled by a
// double click, with its age group, and the sex mark from the popup of the "Ge.J." column.
#include "participants/participant_list.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "platform/desk.h"
#include "store/age_group.h"
#include "store/tables.h"

namespace participants {

void ParticipantList::toggleRegistration(int position) {
    if (position < 1 || position > kSingles || !hasCurrent()) return;
    const dbf::Row r = teiln().row();
    const QString field = columnField(ColA + position - 1);
    // any mark other than a blank counts as registered and is taken away
    const QString mark = r.str(field).trimmed().isEmpty() ? QStringLiteral("J") : QStringLiteral(" ");
    r.setStr(field, mark);
    e_meld_1dblclck(mark, position);
}

void ParticipantList::e_meld_1dblclck(const QString& mark, int position) {
    dbf::Cursor& t = teiln();
    if (!t.eof()) {
        QString group;
        if (mark == QLatin1String("J")) {
            dbf::Table& disz = m_tables.use(QStringLiteral("ko_disz")).table();
            if (position <= disz.recordCount())
                group = store::ageGroupOf(dbf::rtrim(disz.row(position).str(u"bemerkung")));
        }
        // the player id of the federation stays as it is
        t.row().setStr(QStringLiteral("agegroup%1").arg(position), group);
    }
    // on to the next row; after the last one the row before the last, so that a run of double
    // clicks down the list ends on a row that is still there
    if (!t.next() && t.last() && !t.prev()) t.first();
    m_panel.griddat_in_input();
}

void ParticipantList::sexPopup() {
    if (!hasCurrent()) return;
    const int choice =
        m_desk.popupMenu({QStringLiteral("weiblich"), QStringLiteral("männlich")}, {}, {}, platform::Place::mouse());
    if (choice < 0) return;
    dbf::Cursor& t = teiln();
    t.row().setStr(u"MÄ_L", choice == 1 ? QStringLiteral("J") : QStringLiteral(" "));
    if (!t.next()) t.last();
    m_panel.griddat_in_input();
}

}  // namespace participants

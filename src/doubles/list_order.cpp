// The doubles page's sort orders and searches: the seven orders of the participant list (the
// option group and the column headers), the searches by number and surname over the listed
// participants, which switch the list to their order, and the two searches over the current
// discipline's pairs. None of these changes a registration; they choose the order and the row.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/list_orders.h"
#include "store/tables.h"

namespace doubles {

void Doubles::sortieren(int option) {
    dbf::Cursor* ds = participants();
    if (!ds || option < 1 || option > 7) return;
    m_model.sortOption = option;
    store::applyListOrder(*ds, option);
    m_model.sortHeader = seeding::columnOfSort(kParticipantColumns, option);
    m_hooks.render();
    m_hooks.refreshParticipants();
    setFocus(Focus::ParticipantList);
}

void Doubles::headerClick(int column) {
    if (const int option = seeding::sortOfColumn(kParticipantColumns, column)) sortieren(option);
}

// Entering a participant search box empties both and shows the list in its order (option 1 by
// number, 2 by name).
void Doubles::searchGotFocus(int option) {
    m_model.suchLfdnr.clear();
    m_model.suchName.clear();
    dbf::Cursor* ds = participants();
    if (!ds) return;
    ds->setOrder(QString::fromLatin1(store::listOrder(option).tag));
    m_model.sortOption = option;
    m_model.sortHeader = seeding::columnOfSort(kParticipantColumns, option);
    m_hooks.render();
    m_hooks.refreshParticipants();
}

void Doubles::suchLfdnr_gotFocus() { searchGotFocus(1); }
void Doubles::suchName_gotFocus() { searchGotFocus(2); }

void Doubles::suchLfdnr_enter(const QString& text) {
    m_model.suchLfdnr = text;
    dbf::Cursor* ds = participants();
    if (!ds || !m_model.inGrid1Bound) return;
    bool isNumber = false;
    const int nr = text.trimmed().toInt(&isNumber);
    // among the listed participants, in number order
    if (ds->order() != QLatin1String("lfd_nr")) ds->setOrder(QStringLiteral("lfd_nr"));
    const bool found = isNumber && nr > 0 && ds->seek(store::teilnNrKey(nr), dbf::Match::Exact);
    if (!found) ds->goEof();
    m_hooks.refreshParticipants();
    if (found) setFocus(Focus::ParticipantNumber);
}

void Doubles::suchName_enter(const QString& text) {
    const QString wanted = text.toUpper().trimmed();
    m_model.suchName = text.toUpper();
    dbf::Cursor* ds = participants();
    if (!ds || !m_model.inGrid1Bound) return;
    if (ds->order() != QLatin1String("name")) ds->setOrder(QStringLiteral("name"));
    const int fName = ds->table().requireField(u"name");
    // the first surname in name order that begins with the typed letters, whatever their case
    const bool found = ds->locate(
        [fName, &wanted](const dbf::Row& r) { return r.table().str(r.recno(), fName).toUpper().startsWith(wanted); });
    if (!found) ds->goEof();
    m_hooks.refreshParticipants();
    if (found) setFocus(Focus::ParticipantName);
}

void Doubles::suDo_gotFocus() {
    m_model.suDoNr.clear();
    m_model.suDoName.clear();
    m_hooks.render();
}

void Doubles::suDoNr_enter(const QString& text) {
    m_model.suDoNr = text;
    dbf::Cursor* p = pairs();
    if (!p || !m_model.grid3Bound) return;
    bool isNumber = false;
    const int nr = text.trimmed().toInt(&isNumber);
    // the first player's number first, then the partner's, each from the first pair
    const int f1 = p->table().requireField(u"lfdnr1"), f2 = p->table().requireField(u"lfdnr2");
    bool found = false;
    if (isNumber && nr > 0)
        for (int f : {f1, f2})
            if (!found) found = p->locate([f, nr](const dbf::Row& r) { return r.table().integer(r.recno(), f) == nr; });
    if (!found) p->goEof();
    m_hooks.refreshPairs();
    if (found) setFocus(Focus::PairNumber);
}

void Doubles::suDoName_enter(const QString& text) {
    const QString wanted = text.toUpper().trimmed();
    m_model.suDoName = text.toUpper();
    dbf::Cursor* p = pairs();
    if (!p || !m_model.grid3Bound) return;
    // letter case does not count, as in the participant search
    const int f1 = p->table().requireField(u"_name1"), f2 = p->table().requireField(u"_name2");
    int foundIn = 0;
    for (int f : {f1, f2}) {
        if (foundIn) break;
        if (p->locate(
                [f, &wanted](const dbf::Row& r) { return r.table().str(r.recno(), f).toUpper().startsWith(wanted); }))
            foundIn = f == f1 ? 1 : 2;
    }
    if (!foundIn) p->goEof();
    m_hooks.refreshPairs();
    if (foundIn) setFocus(foundIn == 1 ? Focus::PairName1 : Focus::PairName2);
}

}  // namespace doubles

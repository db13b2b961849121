// Late singles registration while seeding: a participant placed while the pick list offers
// the unregistered ones too, with "Nicht gemeldete Teilnehmer" ticked, is registered for the
// discipline on the spot, in the pick list and in ko_teiln with the discipline's age group.
#include "seeding/registration.h"
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/age_group.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace seeding {

void registerForSingles(const dbf::Row& participant, const QString& code, const QString& bem) {
    const QString c = code.trimmed();
    const int k = c.at(c.size() - 1).toUpper().unicode() - u'A' + 1;
    participant.setStr(QStringLiteral("agegroup%1").arg(k), store::ageGroupOf(bem));
    participant.setStr(c, QStringLiteral("J"));
}

void Seeding::setz_filter_1(int xLfdnr, const QString& xSpi) {
    const QString code = m_ctx.view.s_disz.value_or(QString()).trimmed();
    dbf::Cursor& s = pickList();
    if (!code.startsWith(QLatin1String("E_")) || s.eof()) return;
    if (!s.trimmed(code).isEmpty()) return;
    s.setStr(code, QStringLiteral("J"));
    dbf::Cursor& t = m_ctx.tables.use(QStringLiteral("ko_teiln"));
    t.clearFilter();
    t.setOrder(QStringLiteral("lfd_nr"));
    if (!t.seek(store::teilnNrKey(xLfdnr), dbf::Match::Exact) || !xSpi.contains(t.trimmed("name"))) {
        m_ctx.desk.ok(
            QStringLiteral("Index-Datei Fehler: Bitte KO-Programm beenden, und neu starten\n"
                           "Datei wird dann neu erstellt."));
        return;
    }
    // a participant registered already keeps his age group
    if (t.trimmed(code).isEmpty()) registerForSingles(t.row(), code, m_ctx.view.s_bem.value_or(QString()));
}

}  // namespace seeding

/*
 * Brings ko_teiln into a settled state when the form closes and passes pending participant changes
 * on to the shared folder.
 */
#include "participants/leaving.h"

#include "dbf/table.h"
#include "participants/numbering.h"
#include "store/run_state.h"
#include "store/tables.h"

namespace participants {

bool leaveForm(store::Tables& tables, store::RunState& run, platform::Desk& desk, platform::Clock& clock,
               const store::ExternWriter& writer) {
    dbf::Cursor& teiln = tables.cursor(QStringLiteral("ko_teiln"));
    teiln.clearFilter();
    teiln.setOrder({});
    unnumberedToNone(teiln.table());
    // Set only after the numbers have changed, so that first() goes by the final numbers.
    teiln.setOrder(QStringLiteral("lfd_nr"));
    teiln.first();
    if (!run.changes.marked(store::Changed::KoTeiln)) return false;
    store::ExternCopier copier(tables, desk, clock, writer);
    return run.changes.flush(store::ExternSite::ParticipantsClosed, copier);
}

}  // namespace participants

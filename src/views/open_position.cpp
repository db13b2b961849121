/*
 * Tests one side of a zeit record for a participant; the field names come from SideFields, so slot
 * and winner side share the code.
 */
#include "views/open_position.h"

#include "bracket/model.h"
#include "dbf/table.h"

namespace views {

bool openState(const QString& farb) { return farb.trimmed() != QLatin1String("w"); }

bool holds(const dbf::Table& zeit, int r, const bracket::SideFields& side, int nr) {
    // Otherwise number 0 would match a side whose number fields hold 0.
    if (nr <= 0) return false;
    return zeit.integer(r, zeit.requireField(side.nr)) == nr || zeit.integer(r, zeit.requireField(side.pnr)) == nr;
}

bool openPosition(const dbf::Table& zeit, int r, const bracket::SideFields& side, int nr) {
    return holds(zeit, r, side, nr) && openState(zeit.str(r, zeit.requireField(side.farb)));
}

}  // namespace views

// Small accessors every bracket operation uses: the bracket table under its alias, the table
// list, and the redraw of the bracket page to return to.
#pragma once

#include "bracket/context.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace bracket {

inline dbf::Table& zeitTable(Context& ctx) {
    return ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
}
inline dbf::Table& spieleTable(Context& ctx) { return ctx.tables.use(QStringLiteral("spiele")).table(); }

// Every operation that changes a bracket ends with the page remembered in p_page drawn again.
inline void redrawPage(Context& ctx) {
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(ctx.view.p_page.value_or(3) == 3 ? 32 : 16);
}

}  // namespace bracket

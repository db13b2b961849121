/*
 * Turns a double-click in a mini window into a change of the shown discipline and bracket part.
 * The selection, the start position and the drawing follow in that order, and a failure before the
 * drawing returns false.
 */
#include "views/mini_navigation.h"

#include "bracket/context.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/tables.h"

namespace views {

bool grossbild(bracket::Context& ctx, int currentPage, const QString& code, int windowSize, int n32) {
    if (currentPage != 3 && currentPage != 4) return false;
    // through the alias as the bracket pages filter it: a locked discipline is not found
    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    const int f = disz.table().requireField(u"disz");
    const QString want = code.trimmed();
    if (!disz.locate([&](const dbf::Row& r) { return r.table().str(r.recno(), f).trimmed() == want; })) return false;
    if (!bracket::Disz_0_Wahl(ctx, disz)) return false;
    // The shift must come before feld_anzeigen, which is called with the page size alone.
    if (windowSize > 32) *ctx.view.tStart += n32;
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(windowSize == 16 ? 16 : 32);
    if (ctx.view.bar_code_aktiv) {
        // A running bar code input is resumed and its timer armed anew after the page change.
        ctx.view.bar_code_pause = false;
        if (ctx.hooks.armTimer) ctx.hooks.armTimer(150);
    }
    return true;
}

}  // namespace views

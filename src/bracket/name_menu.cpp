/*
 * Builds the context menu of a name label and runs the operation behind the chosen entry.
 * nameMenuItems lays out the list; menu_fld shows it and maps the returned position to a callback
 * in NameMenuOps. Position alone ties the two together, so moving an item means changing its case
 * too. menu_fld does not consult opensNameMenu, so that test is left to the caller.
 */
#include "bracket/name_menu.h"

#include "bracket/context.h"
#include "store/settings.h"

namespace bracket {

std::vector<platform::MenuItem> nameMenuItems(const store::Settings& s) {
    using platform::MenuItem;
    const QString sep = QStringLiteral("-");
    MenuItem zettel{QStringLiteral("Schieri-Zettel"), QLatin1Char('S'), true, {}};
    // Separators count as positions: the last entry here is sub 3, and "Freilos" below is item 6.
    zettel.sub = {MenuItem{QStringLiteral("Direkt drucken"), QChar(), true, {}},
                  MenuItem{QStringLiteral("In Liste aufnehmen"), QChar(), true, {}}, MenuItem{sep, QChar(), true, {}},
                  MenuItem{QStringLiteral("Markierung entfernen"), QChar(), true, {}}};
    return {MenuItem{QStringLiteral("Spiel aufrufen !"), QLatin1Char('a'), s.mit, {}},
            MenuItem{QStringLiteral("Gewinner eintragen"), QLatin1Char('G'), true, {}},
            MenuItem{sep, QChar(), true, {}},
            MenuItem{QStringLiteral("Spiel geht zurück"), QLatin1Char('z'), s.mit, {}},
            MenuItem{QStringLiteral("Korrektur Gewinner"), QLatin1Char('K'), true, {}},
            MenuItem{sep, QChar(), true, {}},
            MenuItem{QStringLiteral("Freilos"), QLatin1Char('F'), true, {}},
            MenuItem{sep, QChar(), true, {}},
            zettel};
}

bool opensNameMenu(int n, int root, const QString& caption) {
    // With root 16 this leaves labels 1 to 15 and 17 to 31.
    if (n <= 0 || n >= 2 * root || n == root) return false;
    if (n % 2 == 1) return true;
    return !caption.startsWith(QLatin1String("< Tisch"));
}

void menu_fld(Context& ctx, const NameMenuOps& ops, int page, int n, int t) {
    const std::vector<platform::MenuItem> items = nameMenuItems(ctx.settings);
    const platform::MenuChoice c = ctx.desk.menuTree(items);
    // The range test must come first, as it guards the index into items.
    if (c.item < 0 || c.item >= int(items.size()) || !items[size_t(c.item)].enabled) return;
    const NameMenuOps::Op* op = nullptr;
    switch (c.item) {
    case 0: op = &ops.aufruf; break;
    case 1: op = &ops.gewinner; break;
    case 3: op = &ops.zurueck; break;
    case 4: op = &ops.korrektur; break;
    case 6: op = &ops.freilos; break;
    // The submenu's parent has no operation of its own; a sub outside 0, 1 and 3 leaves op null.
    case 8:
        if (c.sub == 0)
            op = &ops.direkt;
        else if (c.sub == 1)
            op = &ops.liste;
        else if (c.sub == 3)
            op = &ops.markierung;
        break;
    default: break;
    }
    if (op && *op) (*op)(page, n, t);
}

}  // namespace bracket

// The name menu of the bracket labels (menu_fld): its items, when each is offered, which label
// opens it, and the dispatch of the chosen item. It sets no pause of the scanner focus timer.
#pragma once

#include "platform/desk.h"

#include <functional>
#include <vector>

namespace store {
struct Settings;
}  // namespace store

namespace bracket {

struct Context;

// The items in order: "Spiel aufrufen !" and "Spiel geht zurück" are disabled without calling.
std::vector<platform::MenuItem> nameMenuItems(const store::Settings& settings);

// Whether a right click on name label n opens the menu: never on the root (root = 32 or 16),
// never on an even label that shows a running table ("< Tisch"), always on an odd label.
bool opensNameMenu(int n, int root, const QString& caption);

// The operations behind the items; each gets the page in front (3 or 4) and the label's number
// and tag. An operation left empty does nothing.
struct NameMenuOps {
    using Op = std::function<void(int page, int n, int t)>;
    Op aufruf;      // mnu1a_spi_aufruf
    Op gewinner;    // mnu2a_gewinner
    Op zurueck;     // mnu3a_spiel_zurueck
    Op korrektur;   // mnu4a_korr_gewinner
    Op freilos;     // mnu5a_freilos
    Op direkt;      // schi_direkt_liste "direkt"
    Op liste;       // schi_direkt_liste "Liste"
    Op markierung;  // schi_d_entf
};

// menu_fld: shows the menu at the mouse and runs the chosen operation.
void menu_fld(Context& ctx, const NameMenuOps& ops, int page, int n, int t);

}  // namespace bracket

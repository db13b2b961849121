// The match for third place on the last record of a discipline's block: its menu on the two
// player labels of the third-place box, the call, the winner entry, the match back, the
// correction (winner and result only), the referee slip row and the slip mark. Each change
// marks zeit in the change log; the shared copies follow its redraw (store/change_log.h).
#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}  // namespace dbf

namespace bracket {

struct Context;

// The third-place marks that the results display reads: r1 of every record of zeit that holds
// no printed slip ("#") becomes "*" when the third place is played, else " ".
void writeThirdPlaceMarks(dbf::Table& zeit, bool platz3);

// One player label of the third-place box (F65 or F67): caption, participant number (Tag),
// partner number (Comment).
struct Platz3Spieler {
    QString name;
    int nr = 0;
    int pnr = 0;
    bool named() const { return !name.trimmed().isEmpty(); }
};
struct Platz3Box {
    Platz3Spieler a;  // F65: loser of the upper semifinal
    Platz3Spieler b;  // F67: loser of the lower semifinal
    bool complete() const { return a.named() && b.named(); }
};
// The box of a page (3 or 4) as the page shows it now.
using Platz3BoxOf = std::function<Platz3Box(int page)>;

// Record number of the third-place record of the shown discipline (0 when none is shown).
int platz3Recno(const Context& ctx);
// The third-place pair of the shown discipline by the semifinals' rule into the view state
// (platz3_spi1/2, the numbers, the partners, platz3_sperre), as the box would show it, also when
// no page shows the box. An undecided semifinal leaves its side blank.
void platz3Paar(Context& ctx);

// The shortcut menu of the box; frontPage is the page in front (3 or 4).
void menu_3_platz(Context& ctx, int frontPage, const Platz3BoxOf& boxOf);

// "Spiel aufrufen !": needs a complete pair, farb2 "g+" and no locked player; silent otherwise.
void platz3_aufruf(Context& ctx, const Platz3Box& box);
// "Gewinner eintragen": farb2 "r+" with calling, "g+" without, and a complete pair.
void platz3_gewinner(Context& ctx, const Platz3Box& box);
// The winner form in its third-place mode ("F66"): the pair of the view state; a chosen name
// runs platz3_eintragen; the scanner focus comes back when it closes.
void platz3_form(Context& ctx);
// The third-place winner with its result; nothing changes when the result form is cancelled.
void platz3_eintragen(Context& ctx, const QString& name, int nr, int pnr);
// "Spiel geht zurück" from the menu: needs a complete pair and farb2 "r+".
void platz3_zurueck(Context& ctx, const Platz3Box& box);
// The match back itself, without a test of the state (also used from the table lists): ready
// again, locks released, table row and referee duty back, call data blank, the redraw.
void platz3_spiel_zurueck(Context& ctx);
// "Korrektur Gewinner": farb2 must be "w"; only the winner fields and the result change.
void platz3_korrektur(Context& ctx);
// "Direkt drucken": the one slip row in Zettel, the slip mark "#" and the preview, all under the
// scanner pause. Returns the label layout, empty when the pair is incomplete (nothing written
// or shown then).
QString platz3_zettel(Context& ctx, const Platz3Box& box);
// "Markierung entfernen".
void platz3_markierung_entfernen(Context& ctx);

}  // namespace bracket

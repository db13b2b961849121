// Bringing one discipline's bracket into view, and the discipline lock.
#pragma once

#include <QString>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace bracket {

struct Context;

// Makes the current record of ko_disz the shown discipline: view state, block start and end,
// the window at the first column. A block whose record count differs from the field size is
// refused with the advice to run the repair run, and then no view state changes at all.
bool Disz_0_Wahl(Context& ctx, dbf::Cursor& ko_disz);
// Finds the discipline by code among the records the ko_disz cursor shows; on a successful
// selection draws its page through the hook. Returns whether it was selected.
bool Disz_x_wahl(Context& ctx, dbf::Cursor& ko_disz, const QString& code);

// The box of a table row or list row whose discipline is no longer found.
void disziplinNichtGefunden(Context& ctx);

// The lock popup "Sperre  'EIN / AUS'": the disciplines with a name and a bracket, a check mark
// on the locked ones; each choice switches one and shows the popup again.
void ko_sperren(Context& ctx);

}  // namespace bracket

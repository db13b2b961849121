// The repair run ("Korrekturprogramm"): rebuilds every piece of derived state from the two
// facts that survive a crash, the matches running at a table (spiele) and the winner names in
// zeit. Derived are the side states, the cross-discipline locks, the occupied-table count, the
// pool's still-in-tournament letters and busy flags, the field sizes and the index files.
#pragma once

#include <QString>

namespace bracket {

struct Context;

// The whole run. Closes every table first and leaves zeit open as dDisz, ko_disz, schiris,
// spiele (on its first row) and ko_teiln (in number order) without filters. Marks zeit in
// the change log (the shared copies follow the next drawing).
// Afterwards the discipline shown before is selected again when its block is still sound;
// otherwise no discipline is shown (m_disz empty, tStart unset).
void korr_hpt(Context& ctx);

// The steps, each usable on its own (zeit as dDisz and ko_disz are opened when needed).
// Decided matches "w" from the winner names; the final's winner side stays "g+".
void korr_w_setzen(Context& ctx);
// Letters of the persons still standing on a ready side: the first and the last one found.
void korr_schi_im_tur(Context& ctx);
// Busy flags of the pool: everyone on a table as referee, player or partner. Also used by the
// referee change.
void korr_schi_sperr(Context& ctx);
// Semifinal losers of an open third place get its letter in im_turnier (not in the line).
void Platz3_pruefen(Context& ctx);
void Platz3_Berechn(Context& ctx, const QString& code, int feld);
// Field sizes, names and bracket flags from the blocks. A block whose length is no field size,
// or a code split into several runs, keeps its stored size (and its flag, so that the deletion
// page can remove it) and is named in one message.
void korr_feldgroesse(Context& ctx);

}  // namespace bracket

// Referee slips: the labels that go to the umpire of a match. A print run (one round, one
// match, the third place, the collected list) empties schizetl, opened as Zettel, fills it with
// one record per slip and shows it in the label preview; single slips can instead be collected
// in schiz_einz, split by three and four winning sets, and printed later. A printed slip marks
// its match node in zeit (r1 "#"); the bracket page draws that mark red.
//
// Every run leaves Zettel filled until the next one. Marks are written in place, one record at
// a time: a crash between the preview and the marking question leaves the marks unset, never a
// half-written table. Every print run pauses the scanner focus timer before it shows anything
// and, with scanning on, resumes it after the preview and its questions; the slip menu, the
// mark removal and the list print leave the timer alone.
#pragma once

#include "platform/desk.h"
#include "referees/slip.h"

#include <QString>

#include <vector>

namespace bracket {
struct Context;
}  // namespace bracket

namespace calling {

// --- the scanner pause of the print runs ------------------------------------------------------

// Sets bar_code_pause.
void printPause(bracket::Context& ctx);
// With scanning on: clears the pause and re-arms the focus timer at 150 ms. With scanning off
// the pause stays set.
void printResume(bracket::Context& ctx);

// --- the slip menu ---------------------------------------------------------------------------

// The round bars of a field size, captioned as the menu shows them ("1.Runde" .. "4.Runde"
// without a blank, then "1/16 Finale" .. "Finale"); empty for an unknown size.
QStringList roundBars(int feld);
// The menu's items: the round bars, a separator, the two lists (each with "Drucke Liste (nn)"
// and "Liste leeren   (nn)", disabled while empty), a separator, the third-place bar.
std::vector<platform::MenuItem> schiriMenueItems(int feld, int count3, int count4, bool platz3Possible);
// Both semifinal nodes of the shown block have a winner.
bool platz3Possible(bracket::Context& ctx);

// schiri_menue: the popup "Schiedsrichter-Zettel" two rows below the pointer and the chosen bar.
void schiri_menue(bracket::Context& ctx);
// "Liste leeren": after a Yes, the collected slips of that kind go for good.
void liste_leeren(bracket::Context& ctx, bool satz4);

// --- the writers -----------------------------------------------------------------------------

// The print run of round r of the shown discipline; caption is the chosen bar's text. Every
// ready match of the round not yet called or decided gets a slip (marked ones again); after
// the preview, Yes to the marking question marks every printed node.
void schiri_druck(bracket::Context& ctx, int round, const QString& caption);

// The single slip of the match of label n (with tag t) of page 3 or 4: printed at once
// ("direkt") or collected ("Liste"). Ready matches, and running ones without a lock.
void schi_direkt_liste(bracket::Context& ctx, int page, int n, int t, const QString& mode);
// The mark of a ready match removed by hand.
void schi_d_entf(bracket::Context& ctx, int page, int n, int t);

// The collected slips of one kind ("3" or "4") printed; Yes to the question then removes that
// kind from the list.
void schi_d_liste(bracket::Context& ctx, const QString& gewSaetze);

// The third-place slip of the slip menu.
void schiri_platz3(bracket::Context& ctx);
// Fills sides A and B of the slip with the losers of the two semifinals of the shown block
// (halbFeld = N / 2) and returns the winning sets of the third-place match: 0 while either
// semifinal is undecided, else 4 or 3 by the four-sets flag of the third-place node.
int Platz_3(bracket::Context& ctx, const referees::SlipNames& names, referees::Slip& slip, int halbFeld, int& nrA,
            int& nrB);
// Side A (upper semifinal) or side B of the slip from a participant number and partner; a
// number of 0 leaves the side empty.
void Namen1_eintr(const referees::SlipNames& names, referees::Slip& slip, int nr, int pnr, const QString& bracketText);
void Namen2_eintr(const referees::SlipNames& names, referees::Slip& slip, int nr, int pnr, const QString& bracketText);

}  // namespace calling

// Numbers for the participants that have none yet. The federation choice appends its new
// participants with the number 0; the participants form numbers them after the highest number
// in use, in record order, up to 999. Whoever still holds 0 when the form is left gets -1, the
// mark of a participant without a number, so that 0 never outlives the form.
#pragma once

namespace dbf {
class Table;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace participants {

// Numbers the records bearing 0 with the highest number + 1, + 2 ...; when the next number would
// pass 999, the message "LfdNr 999 = Max  ist erreicht !" and the rest keep 0. Returns the number
// after which the proposals go on: the last number given, the highest when none was given, 999
// when the numbering stopped at the limit.
int numberUnnumbered(dbf::Table& teiln, platform::Desk& desk);

// Every record bearing 0 gets -1. Returns how many.
int unnumberedToNone(dbf::Table& teiln);

}  // namespace participants

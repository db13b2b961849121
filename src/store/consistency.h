// Bringing ko_disz in line with what zeit really holds: field sizes, bracket-exists flags and
// names of blocks (ko_disz_test), and the champions of decided finals (Turnier_Sieger).
#pragma once

namespace store {

class Tables;

// Uses zeit as "dDisz" and ko_disz, opening them when needed, and leaves them open.
void ko_disz_test(Tables& tables);
// Opens zeit as "zeit2" and ko_disz as "ko_disz2" when they are not open and closes them again.
void Turnier_Sieger(Tables& tables);

}  // namespace store

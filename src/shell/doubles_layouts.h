// The doubles page's report layout "Doppel_Mldg": the pairs of one doubles discipline as the
// page holds them, one row per pair with the first player on its line and the partner below
// (number, name and first name, club, birth year, sex, rating) and the pair's rating sum, headed
// by the tournament's name (value "turnier") and the discipline's (value "disziplin"). A pair
// still waiting for its partner shows its one player.
#pragma once

namespace shell {

// Registers the layout (again: the registry replaces a layout of the same name).
void registerDoublesLayouts();

}  // namespace shell

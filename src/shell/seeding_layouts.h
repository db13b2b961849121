// The seeding page's report layout "anmelde_dopp": an empty form sheet on which players enter
// their doubles pairs at the desk, A4 portrait, one numbered line per row of the table it is
// fed (anmelde, nr 1..38) with boxes for both players' names and clubs, headed by the
// tournament's name (value "turnier") and a line for the discipline. Rows that do not fit on a
// page go on the next one under the same heading.
#pragma once

namespace shell {

// Registers the layout (again: the registry replaces a layout of the same name).
void registerSeedingLayouts();

}  // namespace shell

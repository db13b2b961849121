// The report layout of the winners' list, Turnier_gew (portrait A4): the tournament's name as
// heading, then under a heading per discipline its places 1 to 3 with name, first name, club and
// association, one line per person. It is fed turnier_gew at its first row (ReportData::cursor)
// and two values: "turnier" (the tournament's name; "Turnier - Sieger" when it is empty) and
// "datum" (the day of the print, at the top right).
#pragma once

namespace shell {

// Registers the layout (again: the registry replaces a layout of the same name).
void registerWinnersLayout();

}  // namespace shell

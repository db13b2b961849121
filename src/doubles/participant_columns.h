// The columns of the doubles page's participant list in_Grid1 over dsAuswahl: those of the
// seeding page's pick list in this page's widths, and the registration count "Mg" of the
// participant in the doubles disciplines.
#pragma once

#include "seeding/pick_columns.h"

namespace doubles {

using seeding::kPickLeft;
using seeding::kPickRight;
using Tint = seeding::PickColumn::Tint;

inline constexpr std::array<seeding::PickColumn, 9> kParticipantColumns{{
    {u"Lfdnr", u"lfd_nr", 36, kPickRight, 1},
    {u"Name", u"name", 96, kPickLeft, 2},
    {u"Vorname", u"vorname", 78, kPickLeft},
    {u"Verein", u"verein", 96, kPickLeft, 3},
    {u"Bez./Bem", u"verband", 58, kPickLeft, 4},
    {u"geb.J", u"geb_jahr", 40, kPickRight, 7, Tint::BirthYear},
    {u"M", u"MÄ_L", 20, kPickLeft},
    {u"TTR", u"ttr", 38, kPickRight, 6},
    // as a number: a list made from participants never counted holds it blank
    {u"Mg", u"gemeldet", 26, kPickRight, 0, Tint::None, false, true},
}};

}  // namespace doubles

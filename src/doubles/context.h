// What the doubles page's rules work with: the open tables (the participant list dsAuswahl,
// the pairs' work copy Dopp_Mldg, ko_disz, the stored Doppel_Mldg), the run values (the year
// bound jahr_Filter), the main window's properties (the current discipline s_disz .. s_papfarbe,
// setz_anz0, s_speichern, dop_mldg_recno, combo1_dop .. combo9_dop, mskip_setz), the operator
// and the clock.
#pragma once

#include "store/env.h"

namespace doubles {

using Context = store::Env;

}  // namespace doubles

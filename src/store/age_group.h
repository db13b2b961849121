// The click-TT age group that a singles registration carries. A singles discipline's name is
// an age group cut to the 17 characters of ko_disz.bemerkung; only "Seniorinnen/Senioren"
// is longer, and every writer of an age-group column (ko_disz.age_group, ko_teiln.agegroupN,
// the bracket exchange file) writes it out in full through this one function.
#pragma once

#include <QString>

namespace store {

// The age group written for a discipline of this name: the name itself, except that a name
// beginning "Seniorinnen/Senio" becomes "Seniorinnen/Senioren".
QString ageGroupOf(const QString& disciplineName);

}  // namespace store

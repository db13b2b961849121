// The box text when the stored registrations Doppel_Mldg.dbf cannot be written or emptied (held
// by another program, or a disk that refuses it): what failed, why, and that the page's pairs
// stay as they are.
#pragma once

#include <QString>

namespace dbf {
class Error;
}  // namespace dbf

namespace doubles {

QString storedListRefusal(const dbf::Error& e, const QString& headline);

}  // namespace doubles

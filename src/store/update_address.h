// The web address where the operator is told to look for updates of the program. There is no
// update page behind it: the address is a neutral placeholder, kept here once and shown by the
// Start page's version tooltip and by the box that refuses a wrong folder of another laptop.
#pragma once

#include <QString>

namespace store {

inline const QString kUpdateAddress = QStringLiteral("https://example.org/ko-turnier/update");

}  // namespace store

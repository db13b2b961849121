// The configuration page's work copies of the doubles registrations and the check run when the
// operator leaves a doubles name field: renames or deletions of a doubles discipline go into the
// copies and reach Doppel_Mldg only when the page is saved.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct FormsetState;
}  // namespace store

namespace config {

inline const QString kDoppCopy = QStringLiteral("__Doppel_Mldg");

struct DoppelArbeit {
    // _tmp_Mldg: the distinct (disz, bemerkung) of Doppel_Mldg, ordered by code, held in memory.
    dbf::TablePtr tmpMldg;
};

// Builds _tmp_Mldg from Doppel_Mldg, copies Doppel_Mldg to __Doppel_Mldg (replacing an earlier
// copy) and leaves the copy open under its name. Doppel_Mldg is closed afterwards.
DoppelArbeit doppelArbeitMachen(store::Tables& tables);

// The check of a doubles name field (code "D_A".."D_L"). `field` holds the field's text and is
// set back to the old name when the operator declines or the name is refused; nullptr (a
// repeated validation run) does nothing.
void dopp_valid(DoppelArbeit& work, store::Tables& tables, platform::Desk& desk, store::FormsetState& p,
                const QString& code, QString* field);

}  // namespace config

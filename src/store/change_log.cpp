#include "store/change_log.h"

#include "store/extern_copy.h"

namespace store {

const Changed* ChangeLog::follows(ExternSite site) {
    static constexpr Changed zeit = Changed::Zeit;
    static constexpr Changed teiln = Changed::KoTeiln;
    switch (site) {
    case ExternSite::Drawing:
    case ExternSite::SeedingLeft: return &zeit;
    case ExternSite::ParticipantsClosed: return &teiln;
    default: return nullptr;
    }
}

bool ChangeLog::flush(ExternSite site, ExternCopier& copier) {
    const Changed* table = follows(site);
    if (table && !marked(*table)) return true;
    const bool all = copier.copySite(site);
    // after a drawing the mark stays while a copy failed, so the next drawing tries again
    if (table && (all || site != ExternSite::Drawing)) clear(*table);
    return all;
}

}  // namespace store

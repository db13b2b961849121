/*
 * Maps a discipline name to its age group by one case-sensitive prefix test.
 */
#include "store/age_group.h"

namespace store {

QString ageGroupOf(const QString& disciplineName) {
    if (disciplineName.startsWith(QLatin1String("Seniorinnen/Senio"))) return QStringLiteral("Seniorinnen/Senioren");
    return disciplineName;
}

}  // namespace store

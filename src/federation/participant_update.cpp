/*
 * Finds the singles discipline for an age group and writes registrations into a participant,
 * working on the rows it is handed.
 */
#include "federation/participant_update.h"

namespace federation {

namespace {

constexpr int kSingles = 15;

}  // namespace

bool isDone(const QString& mark) { return mark.trimmed() == kDone; }

int singlesDiscipline(const dbf::Table& koDisz, const QString& ageGroup) {
    const QString wanted = ageGroup.left(17).trimmed();
    // A blank age group must stop here, or it would match the first record without a name.
    if (wanted.isEmpty()) return 0;
    const int bem = koDisz.requireField(u"bemerkung");
    for (int r = 1; r <= std::min(koDisz.recordCount(), kSingles); ++r)
        if (koDisz.str(r, bem).trimmed() == wanted) return r;
    return 0;
}

void applySingles(const dbf::Row& teiln, const dbf::Row& s, const dbf::Row& discipline, int k) {
    teiln.setStr(QStringLiteral("agegroup%1").arg(k), s.str("age_group"));
    // the entry id goes back to click-TT as the file had it
    teiln.setBytes(QStringLiteral("player%1").arg(k), s.bytes("player"));
    // The discipline's code is itself the name of the field that takes the mark, so discipline
    // must be record k.
    teiln.setStr(discipline.trimmed("disz"), QStringLiteral("J"));
}

void blankAgeGroups(const dbf::Row& teiln) {
    for (int k = 1; k <= kSingles; ++k) teiln.blank(QStringLiteral("agegroup%1").arg(k));
}

}  // namespace federation

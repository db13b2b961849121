/*
 * Derives a slot label's colour, winner mark and Tag from plain values; the state is judged by its
 * first characters only, so an empty one gets kDecided and a blank mark.
 */
#include "seeding/page_model.h"

#include "dbf/table.h"

namespace seeding {

int slotColour(const QString& farb1) {
    if (farb1.startsWith(QLatin1String("g+"))) return kReady;
    if (farb1.startsWith(QLatin1String("r+"))) return kCalled;
    return kDecided;
}

QString winnerMark(const QString& farb1) {
    return farb1.startsWith(QLatin1Char('w')) ? QStringLiteral("+") : QStringLiteral(" ");
}

QString slotTag(int nr, int pnr, bool doubles) {
    return doubles ? dbf::zeroPadded(nr, 3) + QLatin1Char('/') + dbf::zeroPadded(pnr, 3) : dbf::zeroPadded(nr, 3);
}

}  // namespace seeding

// Registered pairs for the tests: one side of a Doppel_Mldg record written from a participant's
// ko_teiln record, field for field as the doubles page copies a player into a pair.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace testing_support {

// Side k (1 or 2) of pair: participant nr with the names, club, birth year, sex and rating of
// person, that participant's record. Returns the rating, for the pair's sum _ttrg.
inline int writePairSide(const dbf::Row& pair, int k, int nr, const dbf::Row& person) {
    pair.setNum(QStringLiteral("lfdnr%1").arg(k), nr);
    pair.setStr(QStringLiteral("_name%1").arg(k), person.str("name"));
    pair.setStr(QStringLiteral("_vorname%1").arg(k), person.str("vorname"));
    pair.setStr(QStringLiteral("_verein%1").arg(k), person.str("verein"));
    pair.setStr(QStringLiteral("_geb_jahr%1").arg(k), person.str("geb_jahr"));
    pair.setStr(QStringLiteral("_MÄNL%1").arg(k), person.str(u"MÄ_L"));
    pair.setStr(QStringLiteral("_ttr%1").arg(k), person.str("ttr"));
    return person.trimmed("ttr").toInt();
}

}  // namespace testing_support

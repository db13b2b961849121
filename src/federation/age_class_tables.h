// The two work tables of the choice by age class and the lookups the picker and its save share.
// ctt_Wahl holds the ranking list as the grid shows it, tmp_Tln the chosen players; both are
// created anew at every opening in the working folder and carry the same six orders in memory.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace federation::age_classes {

inline const QString kCttWahl = QStringLiteral("ctt_Wahl");
inline const QString kTmpTln = QStringLiteral("tmp_Tln");
inline constexpr int kSingles = 15;

dbf::Structure cttWahlStructure();
dbf::Structure tmpTlnStructure();
// The orders Name, Bezirk, Verein, Geb_Jahr, TTR (highest first) and InternalNr.
void addOrders(dbf::Table& t);

// A text as stored, without its trailing blanks.
inline QString rt(const dbf::Table& t, int recno, int field) { return dbf::rtrim(t.str(recno, field)); }
// Two age groups agree over their first 17 characters, the width of a discipline's name.
bool agrees17(const QString& a, const QString& b);
// The registration mark and the age-group column of ko_disz record n (1..15) in ko_teiln.
QString markField(int n);
QString ageGroupField(int n);
// Whether ko_disz record n is a singles record ("E_..").
bool singlesRecord(const dbf::Table& disz, int n);

}  // namespace federation::age_classes

/*
 * Lays out the two work tables, gives them their sort orders and maps a discipline number to its
 * columns in ko_teiln. Both structures share the columns that addOrders looks up, so one function
 * serves either table. The helpers below tie record n of ko_disz to a mark and an age-group
 * column, and agrees17 decides whether two age groups count as the same.
 */
#include "federation/age_class_tables.h"

namespace federation::age_classes {

using dbf::C;

dbf::Structure cttWahlStructure() {
    return {C("m_P", 1), C("Name_", 25),      C("Verein", 23), C("Bezirk", 18),   C("Sex", 1),     C("Geb_Jahr", 4),
            C("ttr", 4), C("InternalNr", 13), C("leer", 1),    C("Nachname", 20), C("Vorname", 15)};
}

dbf::Structure tmpTlnStructure() {
    return {C("m_M", 1),      C("Name_", 25), C("Verein", 23),     C("Bezirk", 18), C("Sex", 1),
            C("Geb_Jahr", 4), C("ttr", 4),    C("InternalNr", 13), C("Name", 14),   C("Vorname", 10),
            C("mä_l", 1),     C("Ak", 9),     C("Age_group", 20),  C("AgeG_Nr", 2), C("Disz", 3)};
}

// The keys capture field positions of this very table, so each table needs its own call.
void addOrders(dbf::Table& t) {
    const int name = t.requireField(u"Name_"), verein = t.requireField(u"Verein"), bezirk = t.requireField(u"Bezirk"),
              geb = t.requireField(u"Geb_Jahr"), ttr = t.requireField(u"ttr"), nr = t.requireField(u"InternalNr");
    auto s = [](const dbf::Row& r, int f) { return r.table().str(r.recno(), f); };
    using dbf::Collation;
    t.addTag({QStringLiteral("Name"), [=](const dbf::Row& r) { return s(r, name); }, false, Collation::German});
    t.addTag({QStringLiteral("Bezirk"), [=](const dbf::Row& r) { return s(r, bezirk) + s(r, verein); }, false,
              Collation::German});
    t.addTag({QStringLiteral("Verein"), [=](const dbf::Row& r) { return s(r, verein) + s(r, name); }, false,
              Collation::German});
    t.addTag({QStringLiteral("Geb_Jahr"), [=](const dbf::Row& r) { return s(r, geb) + s(r, name); }, false,
              Collation::German});
    // Right-aligned so that text order equals number order: "987" becomes " 987" and ranks below
    // "1023".
    t.addTag({QStringLiteral("TTR"),
              [=](const dbf::Row& r) { return s(r, ttr).trimmed().rightJustified(4, QLatin1Char(' '), true); }, true,
              Collation::Binary});
    t.addTag({QStringLiteral("InternalNr"), [=](const dbf::Row& r) { return s(r, nr); }, false, Collation::Binary});
}

// Trimmed after the cut, since character 17 may be a blank.
bool agrees17(const QString& a, const QString& b) { return dbf::rtrim(a.left(17)) == dbf::rtrim(b.left(17)); }

// Record 1 gives e_a, record 15 gives e_o.
QString markField(int n) { return QStringLiteral("e_") + QChar(u'a' + (n - 1)); }
QString ageGroupField(int n) { return QStringLiteral("agegroup%1").arg(n); }

bool singlesRecord(const dbf::Table& disz, int n) {
    // The range is tested first, so callers may count to kSingles even when ko_disz has fewer
    // records.
    return n >= 1 && n <= disz.recordCount() && disz.str(n, disz.requireField(u"disz")).startsWith(QLatin1String("E_"));
}

}  // namespace federation::age_classes

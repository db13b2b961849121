/*
 * Builds the sort keys of the tables and attaches them as tags. attachTags passes the table to
 * tagsFor, which picks a tag list by the table's name; the key functions in that list hold
 * resolved field indexes and compute a key from a row. Tags and seeks share the key formats, so a
 * format change must reach both. The i_ functions go through rebuild, which opens one table under
 * the guard, removes its .cdx file and closes it again.
 */
#include "store/index_tags.h"

#include "dbf/names.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QFile>

namespace store {

using dbf::Collation;
using dbf::Row;
using dbf::TagDef;

// 7 gives 100007 and -5 gives 099995, so text order equals number order as long as the sum is not
// negative and fits six digits.
QString teilnNrKey(long long nr) {
    // numbers below zero mark participants outside the numbering; offset keeps them in order
    return dbf::zeroPadded(nr + 100000, 6);
}
// 7 becomes two blanks and a 7, which sorts before 12 because a blank is below the digits in
// binary order.
QString nr3Key(long long nr) { return dbf::rightAligned(nr, 3); }
QString slfdnrKey(long long nr) { return dbf::zeroPadded(nr, 3); }

namespace {

// A key reading one field by index, resolved once per table.
struct FieldAt {
    int index;
    // A missing field throws dbf::Error, which attachTags catches.
    FieldAt(const dbf::Table& t, const char* name) : index(t.requireField(QString::fromUtf8(name))) {}
    QString str(const Row& r) const { return r.table().str(r.recno(), index); }
    long long num(const Row& r) const { return r.table().integer(r.recno(), index); }
};

// A tag on a number field, keyed as nr3Key gives it.
TagDef nr3Tag(const char* name, FieldAt field) {
    // With no key function, the key comes from the field index and the width 3; that width must
    // match nr3Key, or seeks would miss.
    return {QString::fromLatin1(name), {}, false, Collation::Binary, field.index, 3};
}

// The key functions capture the FieldAt values by copy, so they stay valid after this function
// returns. Three tags read lfd_nr: two with the offset key, one per direction, and slfdnr with the
// three-digit key.
std::vector<TagDef> teilnTags(const dbf::Table& t) {
    const FieldAt lfd(t, "lfd_nr"), name(t, "name"), vorname(t, "vorname"), verein(t, "verein"), verband(t, "verband"),
        ttr(t, "ttr"), internalnr(t, "internalnr"), geb(t, "geb_jahr");
    return {
        {"lfd_nr", [=](const Row& r) { return teilnNrKey(lfd.num(r)); }, false, Collation::Binary},
        {"name", [=](const Row& r) { return name.str(r).toUpper() + vorname.str(r); }, false, Collation::German},
        {"verein", [=](const Row& r) { return verein.str(r).toUpper() + name.str(r); }, false, Collation::German},
        {"verband", [=](const Row& r) { return verband.str(r).toUpper() + verein.str(r) + name.str(r); }, false,
         Collation::German},
        {"ttr",
         [=](const Row& r) {
             // Padding to four characters puts 950 below 1200, where plain text would put it
             // above; longer text is cut to four.
             return ttr.str(r).trimmed().rightJustified(4, QLatin1Char(' '), true) + verein.str(r) + name.str(r);
         },
         true, Collation::German},
        {"internalnr", [=](const Row& r) { return internalnr.str(r); }, false, Collation::German},
        {"geb_jahr", [=](const Row& r) { return geb.str(r); }, false, Collation::German},
        {"desc_lfdnr", [=](const Row& r) { return teilnNrKey(lfd.num(r)); }, true, Collation::Binary},
        {"slfdnr", [=](const Row& r) { return slfdnrKey(lfd.num(r)); }, false, Collation::Binary},
    };
}

std::vector<TagDef> zeitTags(const dbf::Table& t) {
    const FieldAt lfd(t, "lfd_nr"), pnr(t, "p_nr"), g1(t, "g_nr1"), g2(t, "g_nr2"), ztx(t, "ztx");
    return {
        nr3Tag("n1", lfd),
        nr3Tag("n2", pnr),
        nr3Tag("g1", g1),
        nr3Tag("g2", g2),
        {"ztx", [=](const Row& r) { return ztx.str(r); }, false, Collation::Binary},
    };
}

std::vector<TagDef> spieleTags(const dbf::Table& t) {
    const FieldAt ztx(t, "ztx");
    return {{"ztx", [=](const Row& r) { return ztx.str(r); }, false, Collation::Binary}};
}

std::vector<TagDef> schirisTags(const dbf::Table& t) {
    const int uhr = t.requireField(QStringLiteral("uhrzeit"));
    const FieldAt nrs(t, "nrs");
    return {
        // the tag "name" orders by the time of entry, newest first
        {"name",
         [=](const Row& r) {
             // The digits run from year to millisecond at fixed widths, so text order is time
             // order. An invalid time gives an empty key, which the descending order puts last.
             const QDateTime dt = r.table().dateTime(r.recno(), uhr);
             return dt.isValid() ? dt.toString(QStringLiteral("yyyyMMddHHmmsszzz")) : QString();
         },
         true, Collation::Binary},
        nr3Tag("nrs", nrs),
    };
}

std::vector<TagDef> paareTags(const dbf::Table& t) {
    const FieldAt key0(t, "key0"), sort0(t, "sort0");
    return {
        {"key0", [=](const Row& r) { return key0.str(r); }, false, Collation::Binary},
        {"sort0", [=](const Row& r) { return sort0.str(r); }, false, Collation::Binary},
    };
}

std::vector<TagDef> tagsFor(const dbf::Table& t) {
    const QString n = t.name();
    auto is = [&](const char* s) { return n.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    // the seeding page's pick list and the doubles page's participant list keep the tags
    if (is("ko_teiln") || is("sAuswahl") || is("dsAuswahl")) return teilnTags(t);
    if (is("zeit")) return zeitTags(t);
    if (is("spiele")) return spieleTags(t);
    if (is("schiris")) return schirisTags(t);
    if (is("SetzDisz")) {
        const FieldAt setz(t, "setz_nr");
        return {nr3Tag("Setz_nr", setz)};
    }
    if (is("ko_paare")) return paareTags(t);
    return {};
}

bool rebuild(Tables& tables, platform::Desk& desk, const QString& table) {
    const QString alias = QStringLiteral("__") + table;
    // A failed opening returns before the .cdx file is touched.
    if (!openGuarded(tables, desk, table, alias, QStringLiteral("Neuaufbau der Indexdateien"))) return false;
    // the index file of an older program is never trusted; the tags live in memory
    dbf::removeFile(dbf::withExtension(tables.pathOf(table), QStringLiteral(".cdx")));
    tables.close(alias);
    return true;
}

}  // namespace

void attachTags(dbf::Table& table) {
    std::vector<TagDef> defs;
    try {
        // The list is complete before the first addTag, so a missing field leaves the table with
        // no tags rather than some of them.
        defs = tagsFor(table);
    } catch (const dbf::Error&) {
        return;  // an older structure without the key's fields: the structure check upgrades it
    }
    for (const TagDef& d : defs) table.addTag(d);
}

// startTables ends the start when one of these four returns false; the structure check ignores the
// result and goes on.
bool i_teiln(Tables& tables, platform::Desk& desk) { return rebuild(tables, desk, QStringLiteral("ko_teiln")); }
bool i_zeit(Tables& tables, platform::Desk& desk) { return rebuild(tables, desk, QStringLiteral("zeit")); }
bool i_spiele(Tables& tables, platform::Desk& desk) { return rebuild(tables, desk, QStringLiteral("spiele")); }
bool i_schiris(Tables& tables, platform::Desk& desk) { return rebuild(tables, desk, QStringLiteral("schiris")); }

}  // namespace store

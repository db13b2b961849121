/*
 * Builds the exchange table for one discipline and supplies the names, the path and the version
 * signs that go with it. buildBracketFile makes a temporary table on extKoFeldStructure, takes
 * over the slot rows, then looks up the player and partner numbers of each slot in teiln and lets
 * writePerson copy their data beside it. The file name functions and the readers vykPath and
 * versionSigns stand apart from that path and can be called in any order. The field structure is
 * the one thing kept between calls; the finished table goes back to the caller and is not saved
 * here.
 */
#include "exchange/bracket_file.h"

#include "dbf/table.h"
#include "store/age_group.h"
#include "store/definitions.h"
#include "store/file_names.h"
#include "store/outside_limits.h"

#include <QDir>

#include <unordered_map>

namespace exchange {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const dbf::Structure& extKoFeldStructure() {
    static const dbf::Structure s = [] {
        const dbf::Structure& z = store::def::zeit();
        dbf::Structure f;
        // the slot fields under the names the exchange file has always given them
        static const char* const slotNames[] = {
            "Disz",  "Setz_Nr", "mal", "Lfd_Nr",   "P_Nr", "Farb1", "NS1", "Ss",  "G_Nr1", "G_Nr2", "S_Nr",
            "Farb2", "Ns2",     "Sg",  "Ergebnis", "T_1",  "Z_1",   "Spi", "Gew", "Schi",  "Ztx",   "Satz_5"};
        // The fields of zeit are taken by position: type and width come from there, only the name
        // is replaced. If the order of zeit's first 22 fields changes, slotNames must change with
        // it, or a name lands on another field's data.
        for (size_t i = 0; i < 22; ++i) {
            dbf::FieldDef d = z[i];
            d.name = QString::fromLatin1(slotNames[i]);
            f.push_back(d);
        }
        using dbf::C;
        // writePerson finds these fields by name, so a name changed here must change in kPlayer or
        // kPartner too.
        const dbf::Structure players{
            C("Name", 14),       C("Vorname", 10),   C("Verein", 14),     C("Verband", 4),  C("Mä_l", 1),
            C("PName", 14),      C("PVorname", 10),  C("PVerein", 14),    C("PVerband", 4), C("PMä_l", 1),
            C("InternalNr", 13), C("Age_Group", 20), C("InterneNr2", 13), C("TTR1", 4),     C("TTR2", 4),
            C("Geb_Jahr1", 4),   C("Geb_Jahr2", 4),  C("Player", 10),
        };
        f.insert(f.end(), players.begin(), players.end());
        return f;
    }();
    return s;
}

QString vykPath(const QString& sharedFolder) {
    try {
        dbf::TablePtr t = dbf::Table::open(QDir(sharedFolder).filePath(kVykPathTable), dbf::OpenMode::Shared,
                                           store::kVykPathTableLimits);
        const int who = t->fieldIndex(u"KO_VYK"), what = t->fieldIndex(u"Zweck"), data = t->fieldIndex(u"Daten");
        if (who < 0 || what < 0 || data < 0) return {};
        // Record numbers start at 1. Hidden records are passed over, and the first match ends the
        // search even when its Daten is blank.
        for (int r = 1; r <= t->recordCount(); ++r)
            if (!t->isHidden(r) && t->str(r, who).trimmed() == QLatin1String("VYK") &&
                t->str(r, what).trimmed() == QLatin1String("PFAD"))
                return t->str(r, data).trimmed();
    } catch (const dbf::Error&) {
        // VYK may be rewriting it; it names no path this time
    }
    return {};
}

QString bracketFileNamePart(const QString& disciplineName) {
    QString part = disciplineName.trimmed();
    // Replacing character by character keeps the length: two blanks in a row give two underscores,
    // and "Mixed U15" becomes "MIXED_U15".
    for (QChar& c : part) {
        if (c == QLatin1Char(' ') || store::isForbiddenInFileName(c))
            c = QLatin1Char('_');
        else
            c = c.toUpper();  // one character each: "ß" stays as the other machines write it
    }
    return part;
}

QString bracketFileName(const QString& code, const QString& disciplineName) {
    return store::safeFileName(code.trimmed() + QStringLiteral("__") + bracketFileNamePart(disciplineName),
                               QStringLiteral(".DBF"));
}

QString olderBracketFileName(const QString& code) {
    return store::safeFileName(code.trimmed(), QStringLiteral(".DBF"));
}

VersionSigns versionSigns(const dbf::Table& file) {
    VersionSigns v;
    for (const dbf::FieldDef& f : file.fields()) {
        auto begins = [&f](const char* sign) { return f.name.startsWith(QLatin1String(sign), Qt::CaseInsensitive); };
        // Once found, a sign stays set, whatever fields follow. "TTR1" and "TTR2" both count as
        // ratings because only the beginning is compared.
        v.ratings = v.ratings || begins("TTR");
        v.partners = v.partners || begins("PNAME");
        v.surname = v.surname || begins("NACHNAME");
    }
    return v;
}

namespace {

// A participant's data written beside a slot, for the player or the partner.
struct PersonFields {
    const char* name;
    const char* vorname;
    const char* verein;
    const char* verband;
    const char* sex;
    const char* internalnr;
    const char* ttr;
    const char* geb_jahr;
};
constexpr PersonFields kPlayer{"Name", "Vorname", "Verein", "Verband", "Mä_l", "InternalNr", "TTR1", "Geb_Jahr1"};
// The partner's names do not all follow the "P" pattern: the federation number is InterneNr2, and
// rating and birth year end in 2.
constexpr PersonFields kPartner{"PName", "PVorname", "PVerein", "PVerband", "PMä_l", "InterneNr2", "TTR2", "Geb_Jahr2"};

// p must be a record number of teiln; the callers test the result of find for 0 first.
void writePerson(const dbf::Row& out, const PersonFields& f, const dbf::Table& teiln, int p) {
    auto from = [&](QAnyStringView field) { return teiln.str(p, teiln.requireField(field)); };
    out.setStr(QString::fromUtf8(f.name), from(u"name"));
    out.setStr(QString::fromUtf8(f.vorname), from(u"vorname"));
    out.setStr(QString::fromUtf8(f.verein), from(u"verein"));
    out.setStr(QString::fromUtf8(f.verband), from(u"verband"));  // cut to the file's four characters
    out.setStr(QString::fromUtf8(f.sex), from(u"MÄ_L"));
    out.setStr(QString::fromUtf8(f.internalnr), from(u"internalnr"));
    out.setStr(QString::fromUtf8(f.ttr), from(u"ttr"));
    out.setStr(QString::fromUtf8(f.geb_jahr), from(u"geb_jahr"));
}

}  // namespace

dbf::TablePtr buildBracketFile(const dbf::Table& work, const dbf::Table& teiln, const QString& disciplineName) {
    dbf::TablePtr out = dbf::Table::createTemp(extKoFeldStructure());
    out->appendFrom(work);  // the slot fields by name; the work copy's clubs have no place here

    // participant number -> record; every record counts, a marked participant still bears its number
    std::unordered_map<long long, int> byNumber;
    const int fNr = teiln.requireField(u"lfd_nr");
    // emplace keeps the first entry: if records 3 and 8 both bear number 12, the slot gets the
    // data of record 3.
    for (int r = 1; r <= teiln.recordCount(); ++r) byNumber.emplace(teiln.integer(r, fNr), r);
    // 0 can stand for "not found" because records count from 1. Numbers of 0 or less are turned
    // away before the lookup, so an empty partner number cannot meet a participant whose number is
    // empty.
    auto find = [&](long long nr) -> int {
        if (nr <= 0) return 0;
        const auto it = byNumber.find(nr);
        return it == byNumber.end() ? 0 : it->second;
    };
    const int fName = teiln.requireField(u"name");
    const QString ageGroup = store::ageGroupOf(disciplineName);

    for (int r = 1; r <= out->recordCount(); ++r) {
        const dbf::Row row = out->row(r);
        const long long nr = row.integer("Lfd_Nr");
        // A free slot keeps its row with the player and partner fields blank.
        if (nr <= 0) continue;
        if (const int p = find(nr)) {
            writePerson(row, kPlayer, teiln, p);
            // Must follow writePerson, which has just written the empty surname over the field.
            if (teiln.str(p, fName).trimmed().isEmpty()) row.setStr("Name", row.str("Spi"));
            row.setStr("Age_Group", ageGroup);
        } else {
            // Age_Group and the other player fields stay blank here, but the partner is still
            // looked up below.
            row.setStr("Name", row.str("Spi"));
        }
        if (const int q = find(row.integer("P_Nr"))) writePerson(row, kPartner, teiln, q);
    }
    return out;
}

}  // namespace exchange

#include "config/config_model.h"

#include "dbf/names.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QDir>

namespace config {

namespace {

// Lines with these texts are no choices. The first must equal the whole age group, the second only
// begin the doubles line, where the code stands in front.
const QString kSeparatorGroup = QStringLiteral("--> sonstige Klassen");
const QString kSeparatorAk = QStringLiteral("--> BYTTV");

}  // namespace

const QStringList& saetzeWerte() {
    static const QStringList v{QStringLiteral(" "),          QStringLiteral("Finale"),
                               QStringLiteral("1/2 Finale"), QStringLiteral("1/4 Finale"),
                               QStringLiteral("1/8 Finale"), QStringLiteral("von Beginn")};
    return v;
}

QString keineAltersklasseText() {
    return QStringLiteral(
        "Dies ist keine Altersklasse !\n\n"
        "Dient nur zur Info, daß hier die speziellen Kalvo-Altersklassen enden !");
}

QString doppelMaske(const QString& text) {
    QString t = text.left(kNameWidth);
    if (!t.isEmpty()) t[0] = t.at(0).toUpper();
    return t;
}

// w is off only when both flags are set: diff alone gives w, maennl alone gives both boxes.
void boxesFromFlags(bool diff, bool maennl, bool& m, bool& w) {
    m = maennl;
    w = !(diff && maennl);
}

// Reverses boxesFromFlags, except that two empty boxes come back as two ticked ones.
DoppelFlags flagsFromBoxes(bool m, bool w) {
    if (m == w) return {true, false};  // both or neither: mixed
    if (m) return {true, true};        // men's doubles
    return {false, true};              // women's doubles
}

// row must be valid on entry, as it is used before the first test; line is checked here.
bool ConfigModel::pickName(int row, int line, platform::Desk& desk) {
    DiszZeile& z = rows[size_t(row)];
    if (isDoubles(row) || z.akt || line < 0 || line >= akGroups.size()) return false;
    const QString text = akGroups.at(line).trimmed();
    if (text == kSeparatorGroup) {
        desk.ok(keineAltersklasseText());
        return false;
    }
    z.name = text;
    return true;
}

// Unlike pickName this also works on a row with a bracket, and it leaves the name alone.
bool ConfigModel::pickAgeGroup(int row, int line, platform::Desk& desk) {
    if (!isDoubles(row) || line < 0 || line >= int(akDopp.size())) return false;
    const AkLine& l = akDopp[size_t(line)];
    if (l.text.startsWith(kSeparatorAk)) {
        desk.ok(keineAltersklasseText());
        return false;
    }
    DiszZeile& z = rows[size_t(row)];
    z.ageGroup = line == 0 ? QString() : l.age_group;
    z.ageShown = l.text;
    return true;
}

// The blank record comes first, so record r is line r - 1 in both lists and a line number means
// the same row in either. Deleted rows are left out.
void buildAkLists(store::Tables& tables, ConfigModel& m) {
    dbf::Cursor& ak = tables.open(QStringLiteral("ak_code"));
    dbf::Cursor& tmp = tables.create(QStringLiteral("tmp_AkCode"), store::def::ak_code());
    tmp.table().appendBlank();  // lets the operator empty a name
    tmp.table().appendFrom(ak.table(), [](const dbf::Row& r) { return !r.deleted(); });
    m.akGroups.clear();
    m.akDopp.clear();
    dbf::Table& t = tmp.table();
    for (int r = 1; r <= t.recordCount(); ++r) {
        const QString group = t.row(r).trimmed("age_group");
        const QString code = t.row(r).trimmed("ak");
        m.akGroups << group;
        if (r == 1)
            m.akDopp.push_back({});
        else
            m.akDopp.push_back({code + QStringLiteral(" | ") + group, code, group});
    }
    tables.close(QStringLiteral("tmp_AkCode"));
    tables.close(QStringLiteral("ak_code"));
}

ConfigModel loadConfig(store::Tables& tables, const store::Settings& s, const store::FormsetState& p) {
    ConfigModel m;
    // work files of an old version of this page; nothing else writes them
    const QDir work(tables.workFolder());
    for (const char* f : {"cfg1temp.dbf", "cfg2temp.dbf"}) dbf::removeFile(work.filePath(QString::fromLatin1(f)));

    const auto& builtIn = store::def::kodiszRows();
    for (int i = 0; i < kRows; ++i) {
        m.rows[size_t(i)].disz = builtIn[size_t(i)].disz;
        m.rows[size_t(i)].kurzbez = builtIn[size_t(i)].kurzbez;
    }
    buildAkLists(tables, m);

    dbf::Cursor& disz = tables.open(QStringLiteral("ko_disz"));
    disz.clearFilter();
    dbf::Table& d = disz.table();
    // Rows are placed by their order within their kind, not by the letter in the code: the third
    // E_ row gets index 2, the third D_ row 15 + 2 = 17. pageRecords in the save counts the same
    // way; if the two differed, entries would be stored in other rows.
    int singles = 0, doubles = 0;
    bool anyName = false;
    for (int r = 1; r <= d.recordCount(); ++r) {
        dbf::Row row = d.row(r);
        const QString code = row.str("disz");
        int idx;
        if (code.startsWith(QLatin1String("E_")) && singles < kSingles)
            idx = singles++;
        else if (code.startsWith(QLatin1String("D_")) && doubles < kRows - kSingles)
            idx = kSingles + doubles++;
        else
            continue;
        DiszZeile& z = m.rows[size_t(idx)];
        z.disz = code;
        z.kurzbez = row.str("kurzbez");
        z.name = dbf::rtrim(row.str("bemerkung"));
        z.akt = row.logic("akt");
        z.pap_farbe = int(row.integer("pap_farbe"));
        const bool named = !z.name.trimmed().isEmpty();
        anyName = anyName || named;
        const QString saetze = row.trimmed("SÄTZE_5_AB");
        // A named row with nothing stored shows the blank first choice, an unnamed row nothing at
        // all.
        z.saetze = named ? (saetze.isEmpty() ? QStringLiteral(" ") : saetze) : QString();
        if (ConfigModel::isDoubles(idx)) {
            z.ageGroup = row.trimmed("age_group");
            if (!z.ageGroup.isEmpty()) {
                // Starts behind the blank line. A group missing from the list is kept but shows no
                // text.
                for (size_t i = 1; i < m.akDopp.size(); ++i) {
                    if (m.akDopp[i].age_group == z.ageGroup) {
                        z.ageShown = m.akDopp[i].ak;
                        break;
                    }
                }
            }
            // Unnamed rows keep both boxes off; two false flags would otherwise tick w.
            if (named) boxesFromFlags(row.logic("diff"), row.logic("MÄ_L"), z.m, z.w);
        }
    }
    tables.close(QStringLiteral("ko_disz"));
    m.helpShown = !anyName;

    m.tName = p.turnier_name;
    m.tDatum = p.turnier_datum;
    m.tische = s.tischanz;
    m.normal = s.mit;
    m.zaehlt = s.mit && s.iri;
    m.extTische = s.mtisch_form == QLatin1String("JA");
    m.tiReihen = s.m_1er_2er == 2 ? 2 : 1;
    m.platz3 = s.platz_3_spiel;
    m.barcode = p.bar_code_aktiv;
    return m;
}

}  // namespace config

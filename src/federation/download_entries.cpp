/*
 * Turns rows of Spieler_ttr into participants and doubles registrations. participantPerson cuts a
 * row to the participant fields' widths; personKey and participantKey build comparable keys from
 * such cut values, so a downloaded person can be matched with a stored one. doublesEntries groups
 * the rows of a pair, pairDiscipline finds the discipline for such an entry, and appendPair writes
 * the registration from participants that already have their running numbers.
 */
#include "federation/download_entries.h"

#include <algorithm>

namespace federation {

namespace {

// Cutting comes before trimming because the cut can itself end on a blank: "Ober Bayern" at width
// 5 gives "Ober " and then "Ober". In the other order the key would keep that blank.
QString cut(const QString& value, int width) { return dbf::rtrim(value.left(width)); }

}  // namespace

ParticipantPerson participantPerson(const dbf::Row& s) {
    ParticipantPerson p;
    p.name = cut(s.str("nachname"), 14);
    p.vorname = cut(s.str("vorname"), 10);
    p.verein = cut(s.str("verein"), 14);
    p.verband = cut(s.str("bezirk"), 5);
    p.gebJahr = cut(s.str("geb_jahr"), 4);
    // Only the value 1 sets the mark; any other value, a blank one included, leaves it empty.
    p.maennl = s.trimmed("sex") == u"1" ? QStringLiteral("J") : QString();
    p.ttr = cut(s.str("ttr"), 4);
    p.internalnr = cut(s.str("internalnr"), 13);
    return p;
}

// A row with only a club or a birth year still names nobody.
bool namesNobody(const dbf::Table& sp, int recno) {
    for (const char16_t* f : {u"nachname", u"vorname", u"internalnr"})
        if (!sp.str(recno, sp.requireField(QStringView(f))).trimmed().isEmpty()) return false;
    return true;
}

void writePersonData(const dbf::Row& t, const ParticipantPerson& p) {
    t.setStr("name", p.name);
    t.setStr("vorname", p.vorname);
    t.setStr("verein", p.verein);
    t.setStr("verband", p.verband);
    t.setStr("geb_jahr", p.gebJahr);
    t.setStr("ttr", p.ttr);
}

// Meant for a record that becomes this person: unlike writePersonData it also sets the sex mark
// and the federation number, on which the key rests.
void writePerson(const dbf::Row& t, const ParticipantPerson& p) {
    writePersonData(t, p);
    t.setStr(u"MÄ_L", p.maennl);
    t.setStr("internalnr", p.internalnr);
}

// The prefixes keep a number from ever equalling a name key, and the separators keep "Ab", "c"
// apart from "A", "bc". Letter case counts. The values must already be cut, since nothing is
// shortened here.
QString personKey(const ParticipantPerson& p) {
    if (!p.internalnr.trimmed().isEmpty()) return QStringLiteral("#") + p.internalnr;
    const QChar sep(0x1F);
    return QStringLiteral("~") + p.name + sep + p.vorname + sep + p.verein + sep + p.gebJahr;
}

// Only the fields that personKey reads are filled. They are cut again so that stored values take
// the same form as those from participantPerson.
QString participantKey(const dbf::Row& t) {
    ParticipantPerson p;
    p.name = cut(t.str("name"), 14);
    p.vorname = cut(t.str("vorname"), 10);
    p.verein = cut(t.str("verein"), 14);
    p.gebJahr = cut(t.str("geb_jahr"), 4);
    p.internalnr = cut(t.str("internalnr"), 13);
    return personKey(p);
}

std::vector<DoublesEntry> doublesEntries(const dbf::Table& spielerTtr) {
    const int type0 = spielerTtr.requireField(u"type0"), player = spielerTtr.requireField(u"player"),
              ageGroup = spielerTtr.requireField(u"age_group");
    struct Row {
        QString key;
        int recno;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= spielerTtr.recordCount(); ++r) {
        if (spielerTtr.isHidden(r)) continue;
        const QString t = spielerTtr.str(r, type0).trimmed();
        if (t.isEmpty() || t == u"Einzel") continue;
        // Dropped before the grouping, so a pair with a missing partner has one row, and an entry
        // made up of such rows alone does not appear.
        if (namesNobody(spielerTtr, r)) continue;
        rows.push_back({spielerTtr.str(r, type0) + QChar(0x1F) + spielerTtr.str(r, player), r});
    }
    // The sort has to be stable: rows with equal keys stay in record order, which decides who is
    // the first person and whose age group the entry takes.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::vector<DoublesEntry> entries;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A changed key opens a new entry. The test for i == 0 also guarantees that back() below
        // has an entry to add to.
        if (i == 0 || rows[i].key != rows[i - 1].key) {
            const int r = rows[i].recno;
            entries.push_back({spielerTtr.str(r, type0).trimmed(),
                               spielerTtr.str(r, player).trimmed(),
                               spielerTtr.str(r, ageGroup).trimmed(),
                               {}});
        }
        entries.back().rows.push_back(rows[i].recno);
    }
    return entries;
}

bool mixedEntry(const QString& type0) { return type0.trimmed().toUpper().startsWith(u"MIXED"); }

bool doublesForWomen(const QString& text) {
    return text.contains(u"Mäd") || text.contains(u"Dam") || text.contains(u"Seniorinnen");
}

// The discipline may be named more closely than the entry: "Jungen 18" finds "Jungen 18 A", but
// not the other way round. The first match in record order wins, and a blank entry age group fits
// every discipline that has one.
int pairDiscipline(const dbf::Table& koDisz, const QString& ageGroup, bool mixed) {
    const int disz = koDisz.requireField(u"disz"), ag = koDisz.requireField(u"age_group"),
              diff = koDisz.requireField(u"diff");
    const QString wanted = ageGroup.trimmed();
    for (int r = 1; r <= koDisz.recordCount(); ++r) {
        if (koDisz.isHidden(r) || !koDisz.str(r, disz).trimmed().startsWith(u"D_")) continue;
        const QString a = koDisz.str(r, ag).trimmed();
        if (a.isEmpty() || !a.startsWith(wanted)) continue;
        // diff is the opposite of mixed, so unequal values mean the right kind.
        if (koDisz.logic(r, diff) != mixed) return r;
    }
    return 0;
}

// Text that is no number counts 0 like a blank: "1450" and "987" give "2437", "987" and a blank
// give " 987".
QString ttrSum(const QString& first, const QString& second) {
    const int sum = first.trimmed().toInt() + second.trimmed().toInt();
    return dbf::rightAligned(sum, 4);
}

int appendPair(dbf::Table& doppel, const dbf::Row& disz, const QString& ageGroup, const dbf::Row& first,
               const dbf::Row* second) {
    const int r = doppel.appendBlank();
    const dbf::Row d = doppel.row(r);
    d.setStr("disz", disz.str("disz"));
    d.setStr("bemerkung", disz.str("bemerkung"));
    d.setLogic("_diff", disz.logic("diff"));
    d.setStr("age_group", ageGroup.trimmed());
    const auto player = [&d](const dbf::Row& t, int n) {
        const QString k = QString::number(n);
        d.setNum(QStringLiteral("lfdnr") + k, double(t.integer("lfd_nr")));
        d.setStr(QStringLiteral("_name") + k, t.str("name"));
        d.setStr(QStringLiteral("_vorname") + k, t.str("vorname"));
        d.setStr(QStringLiteral("_verein") + k, t.str("verein"));
        d.setStr(QStringLiteral("_geb_jahr") + k, t.str("geb_jahr"));
        d.setStr(QStringLiteral("_MÄNL") + k, t.str(u"MÄ_L"));
        d.setStr(QStringLiteral("_ttr") + k, t.str("ttr"));
    };
    player(first, 1);
    // Without a partner the second player's fields and the sum stay as appendBlank left them.
    if (second) {
        player(*second, 2);
        d.setStr("_ttrg", ttrSum(first.str("ttr"), second->str("ttr")));
    }
    return r;
}

}  // namespace federation

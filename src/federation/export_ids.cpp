/*
 * Fills in click-TT ids, match numbers and ok marks on export rows collected beforehand, changing
 * the rows in place. Singles ids come from the age-group columns of the participant's own record.
 * Doubles and mixed ids go from participant number to internalnr and from there to a person in
 * Spieler_ttr, so a pair is found through its two players. Both passes need the rows in their
 * collected order, because a match number counts on only while neighbouring rows of the pass share
 * a group. The doubles pass may first rewrite the Spieler_ttr file and then has to open it again.
 */
#include "federation/export_ids.h"

#include "platform/desk.h"
#include "store/tables.h"

#include <map>
#include <unordered_map>

namespace federation {

namespace {

// Cuts trailing blanks only; leading ones are part of the stored id and stay.
QByteArray rtrimmed(QByteArrayView b) {
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ') --n;
    return b.first(n).toByteArray();
}

// The participants by number (the first record of a number counts).
class Participants {
public:
    // Keeps a reference to teiln, so the table must stay open while this object is in use. Hidden
    // records are passed over, and try_emplace leaves an existing entry alone, which is how the
    // first record of a number wins.
    explicit Participants(const dbf::Table& teiln) : m_t(teiln) {
        const int nr = teiln.requireField(u"lfd_nr");
        m_internal = teiln.requireField(u"internalnr");
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (!teiln.isHidden(r)) m_byNr.try_emplace(int(teiln.integer(r, nr)), r);
    }
    // 0 means no record, as records count from 1.
    int recno(int nr) const {
        if (nr == 0) return 0;
        const auto it = m_byNr.find(nr);
        return it == m_byNr.end() ? 0 : it->second;
    }
    // An unknown number gives an empty string, which pairSide does not look up.
    QString internalnr(int nr) const {
        const int r = recno(nr);
        return r == 0 ? QString() : m_t.str(r, m_internal).trimmed();
    }
    const dbf::Table& table() const { return m_t; }
    int internalField() const { return m_internal; }

private:
    const dbf::Table& m_t;
    int m_internal;
    std::unordered_map<int, int> m_byNr;
};

// spiel: 1 for a discipline's first row, counting on while the group stays the same.
class MatchNumbers {
public:
    // Groups A, A, B, A in turn give 1, 2, 1, 1: coming back to a group starts over, so the rows
    // of one group must lie together.
    int next(const QString& group) {
        m_n = m_started && group == m_group ? m_n + 1 : 1;
        m_group = group;
        m_started = true;
        return m_n;
    }

private:
    QString m_group;
    int m_n = 0;
    bool m_started = false;
};

const QString kSpielerTtr = QStringLiteral("Spieler_ttr");

// field() counts from 0, so 22 is the 23rd field. The count is tested first so that a shorter
// table is not read past its end.
bool hasType0InPlace(const dbf::Table& t) {
    return t.fieldCount() >= 23 && t.field(22).name.compare(u"type0", Qt::CaseInsensitive) == 0;
}

// The persons of one age group and pass that a pair's federation numbers are looked up among:
// the pair id of the first person with each number.
using Candidates = std::unordered_map<QString, QByteArray>;

// The group is compared as a prefix because the rows carry it cut to 17 characters:
// "Seniorinnen/Senio" still finds persons of "Seniorinnen/Senioren". pass must come in upper case,
// as only type0 is raised to it.
Candidates candidatesOf(const dbf::Table& sp, const QString& group, const QString& pass) {
    Candidates c;
    const int ag = sp.requireField(u"age_group"), type0 = sp.requireField(u"type0");
    const int nr = sp.requireField(u"internalnr"), player = sp.requireField(u"player");
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        if (!sp.str(r, ag).trimmed().startsWith(group)) continue;
        if (!sp.str(r, type0).trimmed().toUpper().startsWith(pass)) continue;
        c.try_emplace(sp.str(r, nr).trimmed(), rtrimmed(sp.bytes(r, player)));
    }
    return c;
}

// A pair side's id: the first player's pair id when the partner has the same one, the mark when
// the partner is registered with another; nothing when either is unknown.
QByteArray pairSide(const Candidates& c, const QString& first, const QString& partner) {
    QByteArray id;
    if (!first.isEmpty())
        if (const auto it = c.find(first); it != c.end()) id = it->second;
    // The partner decides: without a number or an entry he leaves the side empty. If the first
    // player's id is P7, a partner with P7 gives P7 and one with P9 gives "Partn.fehlt".
    if (partner.isEmpty()) return {};
    const auto p = c.find(partner);
    if (p == c.end()) return {};
    return p->second == id ? id : kPartnFehlt;
}

}  // namespace

// Singles need the full name because player_hinzu compares groups for equality, not by prefix.
QString singlesGroup(const QString& bemerkung) {
    const QString g = bemerkung.trimmed();
    return g == u"Seniorinnen/Senio" ? QStringLiteral("Seniorinnen/Senioren") : g;
}

void player_hinzu(std::vector<ExportRow>& rows, const dbf::Table& teiln) {
    const Participants people(teiln);
    // each participant's ids by age group, the first column of a group counting
    struct Entry {
        QString group;
        QByteArray id;
    };
    std::unordered_map<int, std::vector<Entry>> entries;
    // Reads a participant's 15 column pairs at his first match and keeps them for later ones. The
    // returned reference stays valid while the map grows, since std::unordered_map does not move
    // its elements.
    auto entriesOf = [&](int r) -> const std::vector<Entry>& {
        auto [it, added] = entries.try_emplace(r);
        if (added)
            for (int n = 1; n <= 15; ++n) {
                const QString g = teiln.str(r, teiln.requireField(QStringLiteral("agegroup%1").arg(n))).trimmed();
                if (!g.isEmpty())
                    it->second.push_back(
                        {g, rtrimmed(teiln.bytes(r, teiln.requireField(QStringLiteral("player%1").arg(n))))});
            }
        return it->second;
    };
    MatchNumbers numbers;
    for (ExportRow& row : rows) {
        if (row.type0 != u"Einzel") continue;
        const QString group = singlesGroup(row.bemerkung);
        // Numbered before the ids are looked up, so a match that finds none still has its place in
        // the count.
        row.spiel = numbers.next(group);
        // The internalnr is set even when no column matches the group.
        auto side = [&](int nr, QByteArray& id, QString& internr, QString& akGroup) {
            const int r = people.recno(nr);
            if (r == 0) return;
            internr = teiln.str(r, people.internalField()).trimmed();
            for (const Entry& e : entriesOf(r)) {
                if (e.group != group) continue;
                id = e.id;
                akGroup = group;
                break;
            }
        };
        side(row.nr_a, row.player_a, row.internr_a, row.ak_group_a);
        side(row.nr_b, row.player_b, row.internr_b, row.ak_group_b);
        // A column can name the group and hold a blank id, so the ids are tested and not the
        // groups.
        if (!row.player_a.isEmpty() && !row.player_b.isEmpty()) row.ok = 3;
    }
}

dbf::TablePtr spielerTtrWithType0(const dbf::Table& sp, const dbf::Table* tournament) {
    if (hasType0InPlace(sp)) return nullptr;
    // A type0 standing elsewhere is left out first, so the inserted field is the only one of that
    // name.
    dbf::Structure s;
    for (const dbf::FieldDef& f : sp.fields())
        if (f.name.compare(u"type0", Qt::CaseInsensitive) != 0) s.push_back(f);
    s.insert(s.begin() + std::min<size_t>(22, s.size()), dbf::C(QStringLiteral("type0"), 20));
    dbf::TablePtr t = dbf::Table::createTemp(s);
    t->appendFrom(sp);

    // the doubles and mixed competitions of each age group
    std::map<QString, QStringList> pairTypes;
    if (tournament && tournament->hasField(u"type") && tournament->hasField(u"age_group")) {
        const int type = tournament->requireField(u"type"), ag = tournament->requireField(u"age_group");
        for (int r = 1; r <= tournament->recordCount(); ++r) {
            const QString ty = tournament->str(r, type).trimmed();
            if (ty.toUpper().startsWith(u"DOPPEL") || ty.toUpper().startsWith(u"MIXED"))
                pairTypes[tournament->str(r, ag).trimmed()] << ty;
        }
    }
    const int type0 = t->requireField(u"type0");
    // Both fields may be missing: without type no row gets a type0 here, without age_group the
    // doubles get none.
    const int type = t->fieldIndex(u"type"), ag = t->fieldIndex(u"age_group");
    for (int r = 1; r <= t->recordCount(); ++r) {
        const QString entry = type < 0 ? QString() : t->str(r, type).trimmed().toUpper();
        if (entry.startsWith(u"SINGLE")) {
            t->setStr(r, type0, QStringLiteral("Einzel"));
        } else if (entry.startsWith(u"DOUBLE") && ag >= 0) {
            // An age group with just "Doppel" passes that on to its double entries. With "Doppel"
            // and "Mixed" the list has two elements, the entry could belong to either, and nothing
            // is set.
            const auto it = pairTypes.find(t->str(r, ag).trimmed());
            if (it != pairTypes.end() && it->second.size() == 1) t->setStr(r, type0, it->second.front());
        }
    }
    return t;
}

void player_hinzu_dop(std::vector<ExportRow>& rows, const dbf::Table& teiln, store::Tables& tables,
                      platform::Desk& desk, const QString& pass) {
    if (!tables.exists(kSpielerTtr)) {
        desk.ok(QStringLiteral("Kein Click-TT Turnier !\n\noder die Click-tt Aktualisierung wurde vergessen !"),
                QStringLiteral("INFO"));
        return;
    }
    // A pointer, because the rebuild closes the table and the cursor must then be taken anew.
    dbf::Cursor* sp = &tables.use(kSpielerTtr);
    if (!hasType0InPlace(sp->table())) {
        dbf::TablePtr tour;
        if (tables.exists(QStringLiteral("Tournament")))
            tour = dbf::Table::open(tables.pathOf(QStringLiteral("Tournament")), dbf::OpenMode::Shared);
        const dbf::TablePtr rebuilt = spielerTtrWithType0(sp->table(), tour.get());
        if (tour) tour->close();
        // The path is read while the table is still open, and the table is closed before its file
        // is replaced.
        const QString path = sp->table().path();
        tables.closeTable(kSpielerTtr);
        rebuilt->saveAs(path);
        sp = &tables.use(kSpielerTtr);
    }

    const Participants people(teiln);
    std::map<QString, Candidates> byGroup;
    MatchNumbers numbers;
    for (ExportRow& row : rows) {
        if (!row.type0.trimmed().toUpper().startsWith(pass)) continue;
        const QString group = row.bemerkung.trimmed();
        row.spiel = numbers.next(group);
        auto it = byGroup.find(group);
        // Persons are read once per group in a pass; further rows of the group use the stored map.
        if (it == byGroup.end()) it = byGroup.emplace(group, candidatesOf(sp->table(), group, pass)).first;
        const Candidates& c = it->second;
        // The internal numbers come first because pairSide takes them as its keys.
        row.internr_a = people.internalnr(row.nr_a);
        row.internr_b = people.internalnr(row.nr_b);
        row.internr_a2 = people.internalnr(row.pnr_a2);
        row.internr_b2 = people.internalnr(row.pnr_b2);
        row.player_a = pairSide(c, row.internr_a, row.internr_a2);
        row.player_b = pairSide(c, row.internr_b, row.internr_b2);
        // The mark stands in the id field but is no id, so it brings no age group and also keeps
        // the row from ok = 3.
        if (!row.player_a.isEmpty() && row.player_a != kPartnFehlt) row.ak_group_a = group;
        if (!row.player_b.isEmpty() && row.player_b != kPartnFehlt) row.ak_group_b = group;
        if (!row.player_a.isEmpty() && !row.player_b.isEmpty() && !row.player_a.startsWith("Partn") &&
            !row.player_b.startsWith("Partn"))
            row.ok = 3;
    }
}

}  // namespace federation

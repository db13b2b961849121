#include "federation/refresh_disciplines.h"

#include "federation/download_entries.h"
#include "federation/participant_update.h"

#include <algorithm>
#include <set>

namespace federation {

namespace {

constexpr int kSingles = 15;
constexpr int kRecords = 27;

// One sex for both players of a doubles discipline, or a man and a woman in a mixed one.
void setSex(const dbf::Row& r, bool mixed, const QString& womenText) {
    r.setLogic(u"MÄ_L", mixed || !doublesForWomen(womenText));
    r.setLogic("diff", !mixed);
}

class Walk {
public:
    Walk(dbf::Table& disz, const dbf::Table& tournament)
        : m_disz(disz), m_last(std::min(disz.recordCount(), kRecords)) {
        // the doubles and mixed competitions of the download, by age group and kind
        const int type = tournament.requireField(u"type"), ag = tournament.requireField(u"age_group");
        for (int r = 1; r <= tournament.recordCount(); ++r) {
            const QString t = tournament.str(r, type).trimmed();
            if (!tournament.isHidden(r) && !t.startsWith(u"Einzel"))
                m_kinds.insert({tournament.str(r, ag).trimmed(), mixedEntry(t)});
        }
    }

    // false when no singles record is free (the message is the last one)
    bool singles(const QString& type, const QString& ageGroup, std::vector<platform::Message>& messages) {
        const QString key = ageGroup.left(17).trimmed();
        if (singlesDiscipline(m_disz, ageGroup) > 0) return true;
        for (int r = 1; r <= std::min(m_last, kSingles); ++r) {
            const dbf::Row d = m_disz.row(r);
            if (!d.trimmed("bemerkung").isEmpty()) continue;
            d.setStr("bemerkung", ageGroup.left(17));
            d.setStr("age_group", ageGroup);
            d.setStr("auswahl", d.trimmed("kurzbez") + QLatin1Char(' ') + d.trimmed("bemerkung"));
            return true;
        }
        messages.push_back(
            platform::Message::stop(QStringLiteral("ACHTUNG ") + type + QStringLiteral(" - Disziplin: '") + key +
                                        QStringLiteral("'   konnte nicht eingetragen werden.\n\n"
                                                       "Es wurden zu viele Diszipline vordefiniert. Bitte nicht "
                                                       "benötigte Löschen und Einlesen wiederhohlen."),
                                    QStringLiteral("ACHTUNG zu viele Diszipline definiert !")));
        return false;
    }

    void doubles(const QString& rawType, const QString& ageGroup, std::vector<platform::Message>& messages) {
        const QString type = rawType.trimmed();
        const QString key = ageGroup.trimmed();
        const bool mixed = mixedEntry(type);
        // By age group: a discipline of the competition's own kind first. One of the other kind
        // is taken only while no competition of that kind and age group claims it, so that a
        // doubles and a mixed competition of one age group never turn one record back and forth.
        int byAge = 0;
        for (int r = kSingles + 1; r <= m_last && !key.isEmpty(); ++r) {
            const dbf::Row d = m_disz.row(r);
            if (d.trimmed("age_group") != key) continue;
            const bool rowMixed = !d.logic("diff");
            if (rowMixed == mixed) {
                byAge = r;
                break;
            }
            if (byAge == 0 && !m_kinds.count({key, rowMixed})) byAge = r;
        }
        if (byAge > 0) {
            const dbf::Row d = m_disz.row(byAge);
            setSex(d, mixed, d.str("age_group"));
            return;
        }
        // By name: the type's first letters as long as the prefix of the first doubles
        // discipline's name, ".", and the age group.
        int found = 0;
        if (m_last > kSingles) {
            const int p = int(m_disz.row(kSingles + 1).str("bemerkung").indexOf(QLatin1Char('.')));
            if (p == 3 || p == 4) {
                const QString name = dbf::rtrim((rawType.left(p) + QLatin1Char('.') + ageGroup).left(17));
                for (int r = kSingles + 1; r <= m_last && found == 0; ++r)
                    if (dbf::rtrim(m_disz.row(r).str("bemerkung")) == name && !name.isEmpty()) found = r;
            }
        }
        if (found == 0) {
            messages.push_back(platform::Message::stop(
                QStringLiteral("ACHTUNG   ") + type + QStringLiteral(" - Altersklasse:  '") + key +
                    QStringLiteral("'   konnte nicht autom. zugeordnet werden.\n\n"
                                   " Bitte bei Doppel/Mix unter Einstellungen die Altersklasse "
                                   "zuordnen."),
                QStringLiteral("Achtung Altersklasse konnte nicht zugeordnet werden !")));
            return;
        }
        const dbf::Row d = m_disz.row(found);
        if (d.str("age_group").toUpper().contains(u"MIX")) {
            setSex(d, true, {});
            return;
        }
        d.setStr("age_group", ageGroup);
        setSex(d, mixed, d.str("bemerkung"));
    }

private:
    dbf::Table& m_disz;
    int m_last;
    std::set<std::pair<QString, bool>> m_kinds;
};

}  // namespace

RefreshDisciplines planRefreshDisciplines(const dbf::Table& tournament, const dbf::Table& koDisz) {
    RefreshDisciplines plan;
    plan.koDisz = dbf::Table::createTemp(koDisz.fields());
    plan.koDisz->appendFrom(koDisz);
    Walk walk(*plan.koDisz, tournament);
    const int type = tournament.requireField(u"type"), ag = tournament.requireField(u"age_group");
    for (int r = 1; r <= tournament.recordCount(); ++r) {
        if (tournament.isHidden(r)) continue;
        const QString t = tournament.str(r, type);
        if (t.trimmed().startsWith(u"Einzel")) {
            if (!walk.singles(t.trimmed(), tournament.str(r, ag), plan.messages)) {
                plan.refused = true;
                break;
            }
        } else {
            walk.doubles(t, tournament.str(r, ag), plan.messages);
        }
    }
    return plan;
}

void writeRefreshDisciplines(dbf::Table& koDisz, const dbf::Table& planned) {
    const char* const fields[] = {"bemerkung", "age_group", "auswahl", "MÄ_L", "diff"};
    for (int r = 1; r <= std::min(koDisz.recordCount(), planned.recordCount()); ++r)
        for (const char* f : fields) {
            const QString name = QString::fromUtf8(f);
            const int to = koDisz.requireField(name), from = planned.requireField(name);
            if (koDisz.bytes(r, to) != planned.bytes(r, from))
                koDisz.setBytes(r, to, planned.bytes(r, from).toByteArray());
        }
}

}  // namespace federation

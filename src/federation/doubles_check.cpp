/*
 * Pairs the two players of each placed doubles record with their registrations and marks the pair
 * when they do not share one. doppFehlerRows first indexes the participants by running number and
 * the bracket records by discipline, then walks the disciplines and writes one row per record.
 * Each player is followed from the number to the participant and from there, by federation number,
 * age group and type, through Registrations to the registered person. A player not found there
 * keeps the participant's data but brings no pair id, which by itself marks the row.
 */
#include "federation/doubles_check.h"

#include "store/definitions.h"

#include <unordered_map>

namespace federation {

namespace {

// player is the pair id as raw bytes without trailing blanks, so that two ids compare directly; it
// stays empty for a player without a registration.
struct Player {
    QString name, verein, gebJahr;
    QByteArray player;
};

// The persons of Spieler_ttr by federation number and age group.
class Registrations {
public:
    explicit Registrations(const dbf::Table* sp) : m_sp(sp) {
        // a table of an old tournament without type0 knows no pair's type
        if (!sp || !sp->hasField(u"type0")) {
            // With the pointer cleared, find() answers false before it uses a field number; they
            // are all still 0 here.
            m_sp = nullptr;
            return;
        }
        m_nr = sp->requireField(u"internalnr"), m_ag = sp->requireField(u"age_group");
        m_type0 = sp->requireField(u"type0"), m_name = sp->requireField(u"name");
        m_verein = sp->requireField(u"verein"), m_geb = sp->requireField(u"geb_jahr");
        m_player = sp->requireField(u"player");
        // Going up by record number keeps each key's list in record order, on which find() relies
        // to return the earliest match.
        for (int r = 1; r <= sp->recordCount(); ++r)
            if (!sp->isHidden(r)) m_byKey[key(sp->str(r, m_nr).trimmed(), sp->str(r, m_ag))].push_back(r);
    }
    // The first person with the number in the age group whose type0 begins with the type.
    bool find(const QString& internalnr, const QString& ageGroup, const QString& type, Player& p) const {
        // a blank federation number names nobody
        if (!m_sp || internalnr.isEmpty()) return false;
        const auto it = m_byKey.find(key(internalnr, ageGroup));
        if (it == m_byKey.end()) return false;
        // A number can have several rows in one age group, say a singles and a doubles one; the
        // type picks among them.
        for (int r : it->second) {
            if (!m_sp->str(r, m_type0).startsWith(type)) continue;
            // The blanks that fill up the field are no part of the id. Left in, they would make a
            // blank id look like a real one, and two players without an id would seem to share it.
            QByteArrayView id = m_sp->bytes(r, m_player);
            while (!id.isEmpty() && id.back() == ' ') id.chop(1);
            p = {m_sp->str(r, m_name), m_sp->str(r, m_verein), m_sp->str(r, m_geb), id.toByteArray()};
            return true;
        }
        return false;
    }

private:
    // The separator keeps number and age group from running into each other. Only the age group is
    // trimmed here, and only at its end; the number has to come in trimmed.
    static QString key(const QString& nr, const QString& ageGroup) { return nr + QChar(0x1f) + dbf::rtrim(ageGroup); }
    const dbf::Table* m_sp;
    int m_nr = 0, m_ag = 0, m_type0 = 0, m_name = 0, m_verein = 0, m_geb = 0, m_player = 0;
    std::unordered_map<QString, std::vector<int>> m_byKey;
};

}  // namespace

dbf::TablePtr doppFehlerRows(const dbf::Table& disz, const dbf::Table& zeit, const dbf::Table& teiln,
                             const dbf::Table* spielerTtr) {
    dbf::TablePtr out = dbf::Table::createTemp(store::def::dopp_fehler());
    const Registrations reg(spielerTtr);

    std::unordered_map<int, int> byNr;
    const int tNr = teiln.requireField(u"lfd_nr"), tName = teiln.requireField(u"name");
    const int tVorname = teiln.requireField(u"vorname"), tVerein = teiln.requireField(u"verein");
    const int tGeb = teiln.requireField(u"geb_jahr"), tInternal = teiln.requireField(u"internalnr");
    // try_emplace keeps the first record when a running number occurs twice.
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (!teiln.isHidden(r)) byNr.try_emplace(int(teiln.integer(r, tNr)), r);

    // the blocks' records by discipline, in slot order
    std::unordered_map<QString, std::vector<int>> blocks;
    const int zDisz = zeit.requireField(u"disz"), zLfd = zeit.requireField(u"lfd_nr"),
              zPnr = zeit.requireField(u"p_nr");
    // A slot without a first player is no pair. One with only the first player stays in and ends
    // as a marked row.
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (!zeit.isHidden(r) && zeit.integer(r, zLfd) > 0) blocks[zeit.str(r, zDisz).trimmed()].push_back(r);

    dbf::Table& t = *out;
    const int fType = t.requireField(u"type0"), fAg = t.requireField(u"age_group"), fFehler = t.requireField(u"fehler");
    const int fName[2] = {t.requireField(u"_name1"), t.requireField(u"_name2")};
    const int fVerein[2] = {t.requireField(u"verein1"), t.requireField(u"verein2")};
    const int fGeb[2] = {t.requireField(u"geb_jahr1"), t.requireField(u"geb_jahr2")};
    const int fPlayer[2] = {t.requireField(u"player1"), t.requireField(u"player2")};

    const int dCode = disz.requireField(u"disz"), dBem = disz.requireField(u"bemerkung");
    const int dAg = disz.requireField(u"age_group"), dDiff = disz.requireField(u"diff");
    for (int d = 1; d <= disz.recordCount(); ++d) {
        const QString code = disz.str(d, dCode).trimmed();
        if (disz.isHidden(d) || !code.startsWith(u"D_") || disz.str(d, dBem).trimmed().isEmpty()) continue;
        const auto b = blocks.find(code);
        if (b == blocks.end()) continue;
        // The word is compared with the beginning of type0, capitals included, so it must be
        // spelled as Spieler_ttr spells it.
        const QString type = disz.logic(d, dDiff) ? QStringLiteral("Doppel") : QStringLiteral("Mixed");
        const QString ageGroup = disz.str(d, dAg);
        for (int z : b->second) {
            const int r = t.appendBlank();
            t.setStr(r, fType, type);
            t.setStr(r, fAg, ageGroup);
            QByteArray ids[2];
            const int numbers[2] = {int(zeit.integer(z, zLfd)), int(zeit.integer(z, zPnr))};
            for (int i = 0; i < 2; ++i) {
                const auto p = numbers[i] == 0 ? byNr.end() : byNr.find(numbers[i]);
                // A number that is 0 or unknown leaves this side's columns blank and its id empty.
                if (p == byNr.end()) continue;
                Player found;
                // The search uses the discipline's age group: a player registered for doubles only
                // in another one is not found and is listed with the tournament's data and no id.
                if (!reg.find(teiln.str(p->second, tInternal).trimmed(), ageGroup, type, found))
                    found = {teiln.str(p->second, tName).trimmed() + QLatin1Char(' ') + teiln.str(p->second, tVorname),
                             teiln.str(p->second, tVerein),
                             teiln.str(p->second, tGeb),
                             {}};
                t.setStr(r, fName[i], found.name);
                t.setStr(r, fVerein[i], found.verein);
                t.setStr(r, fGeb[i], found.gebJahr);
                t.setBytes(r, fPlayer[i], found.player);
                ids[i] = found.player;
            }
            // Two empty ids would be equal, hence the separate tests for emptiness. Ids 17 and 17
            // pass; 17 and 18, or 17 and none, are marked.
            t.setLogic(r, fFehler, ids[0].isEmpty() || ids[1].isEmpty() || ids[0] != ids[1]);
        }
    }
    return out;
}

}  // namespace federation

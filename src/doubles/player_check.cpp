// The player check after a load from the second laptop: every player of every stored pair is
// compared with the participants. The other laptop's numbers mean something only where they
// name the same person here: a federation number decides first, then the number together with
// the name, first name, club and birth year, then the name alone. A player found nowhere is
// added as a participant, under his pair's number when it is free here, else under the next
// number an import gives. Withdrawn participants take part, so that no number is given twice.
#include "doubles/exchange.h"

#include "dbf/table.h"
#include "participants/free_numbers.h"
#include "platform/desk.h"

#include <algorithm>

namespace doubles {

namespace {

// One player's fields of a pair record, with the participant's field each stands for.
struct SideField {
    const char16_t* pair;
    const char16_t* participant;
};
constexpr SideField kSide1[] = {{u"lfdnr1", u"lfd_nr"},   {u"_name1", u"name"},          {u"_vorname1", u"vorname"},
                                {u"_verein1", u"verein"}, {u"_geb_jahr1", u"geb_jahr"},  {u"_MÄNL1", u"MÄ_L"},
                                {u"_ttr1", u"ttr"},       {u"internenr1", u"internalnr"}};
constexpr SideField kSide2[] = {{u"lfdnr2", u"lfd_nr"},   {u"_name2", u"name"},          {u"_vorname2", u"vorname"},
                                {u"_verein2", u"verein"}, {u"_geb_jahr2", u"geb_jahr"},  {u"_MÄNL2", u"MÄ_L"},
                                {u"_ttr2", u"ttr"},       {u"internenr2", u"internalnr"}};
enum { kNr, kName, kVorname, kVerein, kGebJahr, kSex, kTtr, kInternal, kSideFields };

enum class Numbering { NewNumber, PairNumber };

class PlayerCheck {
public:
    PlayerCheck(dbf::Table& teiln, const dbf::Row& pair, int player, CheckCounts& counts, platform::Desk& desk)
        : m_teiln(teiln), m_pair(pair), m_side(player == 1 ? kSide1 : kSide2), m_counts(counts), m_desk(desk) {}

    void run() {
        const long long n = m_pair.integer(QStringView(m_side[kNr].pair));
        const QString f = m_pair.trimmed(QStringView(m_side[kInternal].pair));
        if (const int at = byNumber(n)) {
            if (!f.isEmpty()) {
                if (m_teiln.row(at).trimmed(u"internalnr") == f) return;
                if (const int o = byFederation(f)) return setNumber(numberOf(o));
                return lookUp(Numbering::NewNumber);
            }
            // participant n keeps the pair only when he is the player the pair names
            if (isPlayer(at)) return;
            return lookUp(Numbering::NewNumber);
        }
        if (!f.isEmpty()) {
            if (const int o = byFederation(f)) {
                setNumber(numberOf(o));
                ++m_counts.corrected;
                return;
            }
        }
        lookUp(Numbering::PairNumber);
    }

private:
    QString side(int i) const { return m_pair.trimmed(QStringView(m_side[i].pair)); }
    long long numberOf(int recno) const { return m_teiln.row(recno).integer(u"lfd_nr"); }

    int byNumber(long long n) const {
        if (n < 1 || n > participants::kMaxNumber) return 0;
        for (int r = 1; r <= m_teiln.recordCount(); ++r)
            if (m_teiln.row(r).integer(u"lfd_nr") == n) return r;
        return 0;
    }
    int byFederation(const QString& f) const {
        for (int r = 1; r <= m_teiln.recordCount(); ++r)
            if (m_teiln.row(r).trimmed(u"internalnr") == f) return r;
        return 0;
    }
    bool isPlayer(int recno) const {
        const dbf::Row p = m_teiln.row(recno);
        for (int i : {kName, kVorname, kVerein, kGebJahr})
            if (p.trimmed(QStringView(m_side[i].participant)) != side(i)) return false;
        return true;
    }
    int byName() const {
        for (int r = 1; r <= m_teiln.recordCount(); ++r)
            if (isPlayer(r)) return r;
        return 0;
    }
    void setNumber(long long nr) {
        if (m_pair.integer(QStringView(m_side[kNr].pair)) != nr)
            m_pair.setNum(QStringView(m_side[kNr].pair), double(nr));
    }

    int newNumber() const {
        int highest = 0;
        std::vector<bool> used(size_t(participants::kMaxNumber) + 1, false);
        for (int r = 1; r <= m_teiln.recordCount(); ++r) {
            const long long nr = m_teiln.row(r).integer(u"lfd_nr");
            highest = std::max(highest, int(std::min<long long>(nr, participants::kMaxNumber)));
            if (nr >= 1 && nr <= participants::kMaxNumber) used[size_t(nr)] = true;
        }
        return participants::nextImportNumber(highest, [&used](int nr) { return bool(used[size_t(nr)]); });
    }

    void lookUp(Numbering numbering) {
        if (const int found = byName()) return setNumber(numberOf(found));
        const long long n = m_pair.integer(QStringView(m_side[kNr].pair));
        // the pair's number is free here by the time it is asked for; one outside 1..999 is none
        const int nr =
            numbering == Numbering::PairNumber && n >= 1 && n <= participants::kMaxNumber ? int(n) : newNumber();
        const dbf::Row p = m_teiln.row(m_teiln.appendBlank());
        p.setNum(u"lfd_nr", nr);
        for (int i = kName; i < kSideFields; ++i)
            p.setStr(QStringView(m_side[i].participant), m_pair.str(QStringView(m_side[i].pair)));
        setNumber(nr);
        ++m_counts.added;
        if (nr < 0)
            m_desk.stop(QStringLiteral("FEHLER: Keine Lfd-Nr für '") + side(kName) + QLatin1Char(',') + side(kVorname) +
                            QStringLiteral("' mehr frei '001-999\n\n"
                                           "Spieler wurde mit der Lfd-Nr -1 als Teilnehmer aufgenommen,\n"
                                           "auch in der Doppel-Meldung.\n"
                                           "Bitte im Teilnehmer-Formular korrigieren !"),
                        QStringLiteral("FEHLER:"));
    }

    dbf::Table& m_teiln;
    const dbf::Row& m_pair;
    const SideField* m_side;
    CheckCounts& m_counts;
    platform::Desk& m_desk;
};

}  // namespace

void dopp_laden1(dbf::Table& teiln, const dbf::Row& pair, int player, CheckCounts& counts, platform::Desk& desk) {
    PlayerCheck(teiln, pair, player, counts, desk).run();
}

}  // namespace doubles

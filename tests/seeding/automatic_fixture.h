// Generated fields for the automatic seeding: a field of N places for singles (Herren A, E_A)
// or pairs (Herren-Doppel, D_A, in pair mode), M entrants with distinct ratings in a random
// order of numbers, clubs all different, a few, or one, and some entrants unrated. Everything
// comes from one fixed seed, which also seeds the run's random ratings.
#pragma once

#include "seeding/seeding_tables.h"
#include "seeding_fixture.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

namespace testing_support {

enum class Clubs { Different, Few, One };

struct DrawSpec {
    int field = 16;
    int entrants = 16;
    Clubs clubs = Clubs::Different;
    bool pairs = false;
    int unrated = 0;
    std::uint32_t seed = 1;
};

// One entrant as the fixture made it: a participant, or a pair named by its first player.
struct Made {
    int id = 0;  // the participant's number, the pair's first player
    int pnr = 0;
    int rating = 0;  // 0: unrated
    QString club1, club2;
};

// One slot of the work copy after the run.
struct Placed {
    int nr = 0, pnr = 0;
    QString club1, club2;
};

struct AutoDesk : SeedingDesk {
    DrawSpec spec;
    std::vector<Made> made;  // in the order of their ratings, best first; unrated last

    explicit AutoDesk(const DrawSpec& sp, const std::function<void(AutoDesk&)>& beforeEntry = {}) : spec(sp) {
        std::mt19937 rng(sp.seed);
        const int m = sp.entrants;
        const int people = sp.pairs ? 2 * m : m;
        std::vector<int> numbers(static_cast<size_t>(people));
        std::iota(numbers.begin(), numbers.end(), 1);
        std::shuffle(numbers.begin(), numbers.end(), rng);
        static const QString kFew[] = {QStringLiteral("TTC Nord"), QStringLiteral("TTC Süd"),
                                       QStringLiteral("SV Mitte")};
        static const QString kFewPairs[] = {QStringLiteral("TTC Nord"), QStringLiteral("TTC Süd"), QString()};
        auto club = [&](int nr) {
            switch (sp.clubs) {
            case Clubs::Different: return QStringLiteral("Club %1").arg(nr);
            case Clubs::Few: return (sp.pairs ? kFewPairs : kFew)[rng() % 3];
            case Clubs::One: return QStringLiteral("TTC Einheit");
            }
            return QString();
        };
        // entrant i (0 best) is rated 100 + 5 * (m - i), the last `unrated` ones not at all
        for (int i = 0; i < m; ++i) {
            Made e;
            e.id = sp.pairs ? numbers[size_t(2 * i)] : numbers[size_t(i)];
            e.pnr = sp.pairs ? numbers[size_t(2 * i + 1)] : 0;
            e.rating = i < m - sp.unrated ? 100 + 5 * (m - i) : 0;
            e.club1 = club(e.id);
            e.club2 = sp.pairs ? club(e.pnr) : QString();
            made.push_back(e);
        }
        static const QString kNoRating[] = {QString(), QStringLiteral("0"), QStringLiteral("ab"), QStringLiteral("  ")};
        static const QString kNoPairRating[] = {QStringLiteral("   0"), QString(), QStringLiteral("ab")};
        dbf::Table& teiln = tables().use("ko_teiln").table();
        auto person = [&](int nr, const QString& verein, const QString& ttr) {
            const dbf::Row r = teiln.row(teiln.appendBlank());
            r.setNum("lfd_nr", nr);
            r.setStr("name", QStringLiteral("Name%1").arg(nr));
            r.setStr("vorname", QStringLiteral("Vorname%1").arg(nr));
            r.setStr("verein", verein);
            r.setStr(u"MÄ_L", "J");
            r.setStr("ttr", ttr);
            if (!sp.pairs) r.setStr("e_a", "J");
        };
        int unratedSeen = 0;
        for (const Made& e : made) {
            const QString ttr = e.rating ? QString::number(e.rating) : kNoRating[unratedSeen++ % 4];
            person(e.id, e.club1, sp.pairs ? QStringLiteral("1000") : ttr);
            if (sp.pairs) {
                person(e.pnr, e.club2, QStringLiteral("1000"));
                writePair(e, e.rating ? dbf::rightAligned(e.rating, 4) : kNoPairRating[(unratedSeen - 1) % 3]);
            }
        }
        const QString code = sp.pairs ? QStringLiteral("D_A") : QStringLiteral("E_A");
        t.discipline(code, sp.pairs ? "Herren-Doppel" : "Herren A", sp.field, sp.pairs);
        t.fullBlock(code, sp.field, 0);
        if (beforeEntry) beforeEntry(*this);
        enter();
        choose(0);
        if (sp.pairs) s.option_gemeinsam();
        s.seedRandom(sp.seed);
        desk().shown.clear();
    }

    void writePair(const Made& e, const QString& ttrg) {
        dbf::Table& d = tables().use("Doppel_Mldg").table();
        const dbf::Row r = d.row(d.appendBlank());
        r.setStr("disz", "D_A");
        for (int k = 1; k <= 2; ++k) {
            const int nr = k == 1 ? e.id : e.pnr;
            r.setNum(QStringLiteral("lfdnr%1").arg(k), nr);
            r.setStr(QStringLiteral("_name%1").arg(k), QStringLiteral("Name%1").arg(nr));
            r.setStr(QStringLiteral("_vorname%1").arg(k), QStringLiteral("Vorname%1").arg(nr));
            r.setStr(QStringLiteral("_verein%1").arg(k), k == 1 ? e.club1 : e.club2);
            r.setStr(QStringLiteral("_ttr%1").arg(k), "1000");
        }
        r.setStr("_ttrg", ttrg);
    }

    void run() { s.cmd_autom_click(); }

    std::vector<Placed> field() {
        std::vector<Placed> out(size_t(spec.field) + 1);
        dbf::Table& w = work();
        for (int r = 1; r <= w.recordCount(); ++r)
            out[size_t(r)] = {int(w.row(r).integer("lfd_nr")), int(w.row(r).integer("p_nr")),
                              dbf::rtrim(w.row(r).str("verein1")), dbf::rtrim(w.row(r).str("verein2"))};
        return out;
    }
    // The slot of each entrant (by its id), 0 when not placed.
    std::map<int, int> slotOf() {
        std::map<int, int> out;
        for (const Made& e : made) out[e.id] = 0;
        const std::vector<Placed> f = field();
        for (int s = 1; s < int(f.size()); ++s)
            if (f[size_t(s)].nr) out[f[size_t(s)].nr] = s;
        return out;
    }
    int entryOfSlot(int slot) const {
        const auto t = seeding::seedingTable(spec.field);
        for (int k = 1; k <= int(t.size()); ++k)
            if (t[size_t(k - 1)].slot == slot) return k;
        return 0;
    }
    int slotOfEntry(int k) const { return seeding::seedingTable(spec.field)[size_t(k - 1)].slot; }
    // The ids of the entrants the list offers after the run, in id order.
    std::vector<int> offered() {
        std::vector<int> out;
        if (spec.pairs) {
            for (const seeding::PairRow& r : s.pairRows()) out.push_back(r.boxes[seeding::Tx_LNr1].toInt());
        } else {
            for (const seeding::PickRow& r : s.pickRows()) out.push_back(r.cells[0].toInt());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    QStringList messageTexts() { return messages(); }
};

}  // namespace testing_support

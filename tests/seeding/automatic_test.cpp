// Automatic seeding on generated fields of every size, singles and pairs: the properties every
// draw must have (rating order, byes, club avoidance in the first round, continuing a doubled
// field, unrated entrants, the whole field), the small fields worked through by hand, the late
// registration, and the fields the run refuses.
#include "automatic_fixture.h"

#include "bracket/block.h"
#include "store/index_tags.h"

#include <bit>
#include <limits>
#include <set>

using seeding::DropEnd;
using testing_support::AutoDesk;
using testing_support::Clubs;
using testing_support::DrawSpec;
using testing_support::Made;
using testing_support::Placed;
using testing_support::SeedingDesk;

namespace {

const QString kOverflow = QStringLiteral(
    "KO-Feld konnte nicht alle Teilnehmer aufnehmen !\n\nBitte oben auf \"Feldgröße verdoppeln\" klicken\n"
    "und dann mit 'Automatik' den Rest der Teilnehmer einfügen !");

struct Sized {
    int field;
    bool pairs;
};
void PrintTo(const Sized& s, std::ostream* os) { *os << s.field << (s.pairs ? " pairs" : " singles"); }
std::string sizedName(const testing::TestParamInfo<Sized>& i) {
    return std::to_string(i.param.field) + (i.param.pairs ? "_pairs" : "_singles");
}
std::vector<Sized> everySize(int from = 16) {
    std::vector<Sized> out;
    for (const bool pairs : {false, true})
        for (int n = from; n <= 256; n *= 2) out.push_back({n, pairs});
    return out;
}

// Whatever else the run did: nobody stands twice, the list offers exactly the unplaced, and the
// closing message tells whether everybody found a slot.
void wholeField(AutoDesk& d) {
    const std::vector<Placed> f = d.field();
    std::multiset<int> players;
    int taken = 0;
    for (size_t s = 1; s < f.size(); ++s) {
        if (!f[s].nr) continue;
        ++taken;
        players.insert(f[s].nr);
        if (d.spec.pairs) players.insert(f[s].pnr);
    }
    for (int p : players) EXPECT_EQ(players.count(p), 1u) << "player " << p << " placed once";
    std::vector<int> unplaced;
    for (const auto& [id, slot] : d.slotOf())
        if (!slot) unplaced.push_back(id);
    EXPECT_EQ(d.offered(), unplaced) << "the list offers exactly the unplaced entrants";
    ASSERT_EQ(d.desk().messages().size(), 1u);
    if (d.spec.entrants > d.spec.field) {
        EXPECT_EQ(d.messages()[0], kOverflow);
        EXPECT_EQ(d.desk().messages()[0].title, "INFO:");
        EXPECT_EQ(d.desk().messages()[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(taken, d.spec.field) << "every slot is taken";
    } else {
        EXPECT_EQ(d.messages()[0], "Erledigt !");
        EXPECT_EQ(d.desk().messages()[0].title, "");
        EXPECT_EQ(taken, d.spec.entrants);
    }
    EXPECT_TRUE(d.state.s_speichern.value_or(false));
    EXPECT_EQ(d.state.setz_anz1, int(unplaced.size()));
    EXPECT_EQ(d.m().tlnAnz, dbf::rightAligned(int(unplaced.size()), 4));
}

// Two clubs of an entrant and of a slot: club mates when any of them agree (singles: the first).
bool clubMates(const Placed& slot, const Made& e, bool pairs) {
    if (!pairs) return slot.club1 == e.club1;
    for (const QString& a : {slot.club1, slot.club2})
        for (const QString& b : {e.club1, e.club2})
            if (a == b) return true;
    return false;
}

class Rating : public testing::TestWithParam<Sized> {};

// With clubs different the k-th best takes entry k's slot; the byes go to the best; a field that
// cannot take everybody is filled and says so.
TEST_P(Rating, TheKthBestTakesEntryKAndTheByesGoToTheBest) {
    const int n = GetParam().field;
    for (const int m : {n + 3, n, n - 1, n / 2 + 1, n / 2, n / 4 + 1}) {
        SCOPED_TRACE(m);
        AutoDesk d({n, m, Clubs::Different, GetParam().pairs, 0, std::uint32_t(n + m)});
        d.run();
        const std::map<int, int> at = d.slotOf();
        for (int k = 1; k <= std::min(m, n); ++k)
            EXPECT_EQ(at.at(d.made[size_t(k - 1)].id), d.slotOfEntry(k)) << "entrant " << k;
        for (int k = n + 1; k <= m; ++k) EXPECT_EQ(at.at(d.made[size_t(k - 1)].id), 0) << "entrant " << k;
        wholeField(d);

        const std::vector<Placed> f = d.field();
        std::set<int> byes;  // the ranks of entrants facing an empty slot
        for (int k = 1; k <= std::min(m, n); ++k)
            if (!f[size_t(seeding::opponentSlot(at.at(d.made[size_t(k - 1)].id)))].nr) byes.insert(k);
        if (m <= n / 2) {
            EXPECT_EQ(int(byes.size()), m) << "nobody has a first-round opponent";
        } else if (m < n) {
            EXPECT_EQ(int(byes.size()), n - m);
            EXPECT_LE(*byes.rbegin(), n / 2) << "the byes go to the better half";
            if (std::has_single_bit(unsigned(n - m))) {
                EXPECT_EQ(*byes.rbegin(), n - m) << "the byes go to the best";
            }
        } else {
            EXPECT_TRUE(byes.empty());
        }
    }
}
INSTANTIATE_TEST_SUITE_P(AutomaticSeeding, Rating, testing::ValuesIn(everySize()), sizedName);

class ClubCheck : public testing::TestWithParam<Sized> {};

// Replayed in rating order, each entrant lies in the candidate window of the lowest free entry,
// facing a club mate only when every free slot of that window did. Hand-placed entrants keep
// their slots and count in the check with the clubs ko_teiln gives them.
TEST_P(ClubCheck, EveryEntrantAvoidsAClubMateWithinItsWindow) {
    const int n = GetParam().field;
    const bool pairs = GetParam().pairs;
    for (const int m : {n - 1, n / 2 + 3}) {
        for (const bool byHand : {false, true}) {
            SCOPED_TRACE(::testing::Message() << m << (byHand ? " with entrants placed by hand" : ""));
            AutoDesk d({n, m, Clubs::Few, pairs, 0, std::uint32_t(7 * n + m)});
            // three of the weaker half placed by hand on slots of the first page
            std::map<int, int> hand;
            if (byHand) {
                std::mt19937 rng{std::uint32_t(m)};
                std::vector<int> free(size_t(std::min(n, 64)));
                std::iota(free.begin(), free.end(), 1);
                std::shuffle(free.begin(), free.end(), rng);
                for (int i = 0; i < 3; ++i) {
                    const Made& e = d.made[size_t(m - 1 - 2 * i)];
                    const int label = seeding::PageModel::slotLabel(free[size_t(i)]);
                    if (pairs) {
                        dbf::Cursor& p = d.tables().cursor("Dopp_Mldg");
                        ASSERT_TRUE(p.locate([&e](const dbf::Row& r) { return r.integer("lfdnr1") == e.id; }));
                        d.drop(DropEnd::pairCell(seeding::Tx_Name1, p.recno()), DropEnd::slot(label));
                    } else {
                        d.place(e.id, label);
                    }
                    hand[e.id] = free[size_t(i)];
                }
                d.desk().shown.clear();
            }
            d.run();
            const std::map<int, int> at = d.slotOf();
            for (const auto& [id, slot] : hand) EXPECT_EQ(at.at(id), slot) << "placed by hand: " << id;
            wholeField(d);

            const std::vector<Placed> f = d.field();
            const auto table = seeding::seedingTable(n);
            std::vector<bool> occupied(size_t(n) + 1);
            for (const auto& [id, slot] : hand) occupied[size_t(slot)] = true;
            auto mate = [&](int s, const Made& e) {
                const int o = seeding::opponentSlot(s);
                return occupied[size_t(o)] && clubMates(f[size_t(o)], e, pairs);
            };
            for (const Made& e : d.made) {
                if (hand.count(e.id)) continue;
                const int s = at.at(e.id);
                if (!s) break;  // the field is full
                int first = 1;
                while (occupied[size_t(d.slotOfEntry(first))]) ++first;
                const int c = std::max(table[size_t(first - 1)].candidates, 1);
                std::vector<int> window;
                for (int x = first; x < first + c; ++x)
                    if (!occupied[size_t(d.slotOfEntry(x))]) window.push_back(d.slotOfEntry(x));
                EXPECT_NE(std::find(window.begin(), window.end(), s), window.end())
                    << "entrant " << e.id << " on slot " << s << " outside the window of entry " << first;
                if (mate(s, e)) {
                    for (int other : window)
                        EXPECT_TRUE(mate(other, e)) << "entrant " << e.id << " could have had slot " << other;
                }
                occupied[size_t(s)] = true;
            }
        }
    }
}

// One club throughout is as good as no club at all: nobody can avoid anybody.
TEST_P(ClubCheck, OneClubGivesTheDrawOfClubsAllDifferent) {
    const int n = GetParam().field;
    for (const int m : {n - 1, n / 2 + 1}) {
        SCOPED_TRACE(m);
        AutoDesk one({n, m, Clubs::One, GetParam().pairs, 0, 3});
        AutoDesk different({n, m, Clubs::Different, GetParam().pairs, 0, 3});
        one.run();
        different.run();
        const std::map<int, int> a = one.slotOf(), b = different.slotOf();
        for (int k = 0; k < m; ++k) EXPECT_EQ(a.at(one.made[size_t(k)].id), b.at(different.made[size_t(k)].id)) << k;
    }
}
INSTANTIATE_TEST_SUITE_P(AutomaticSeeding, ClubCheck, testing::ValuesIn(everySize()), sizedName);

class Continuing : public testing::TestWithParam<Sized> {};

// A full field of N/2, doubled and seeded again: the other N/2 take exactly the slots of entries
// N/2+1..N, each facing one of the first N/2. A further run finds nothing to do.
TEST_P(Continuing, ADoubledFullFieldIsCompletedByASecondRun) {
    const int n = GetParam().field;
    AutoDesk d({n / 2, n, Clubs::Different, GetParam().pairs, 0, 11});
    d.run();
    EXPECT_EQ(d.messages(), QStringList{kOverflow});
    d.desk().answers = {platform::Answer::Yes};
    d.s.command4_click();
    ASSERT_EQ(d.work().recordCount(), n);
    d.desk().shown.clear();
    d.spec.field = n;
    d.spec.entrants = n;
    d.run();
    wholeField(d);
    const std::map<int, int> at = d.slotOf();
    std::set<int> later, expected;
    for (int k = n / 2 + 1; k <= n; ++k) {
        const int s = at.at(d.made[size_t(k - 1)].id);
        later.insert(s);
        expected.insert(d.slotOfEntry(k));
        const int opponent = d.field()[size_t(seeding::opponentSlot(s))].nr;
        const auto it = std::find_if(d.made.begin(), d.made.begin() + n / 2,
                                     [opponent](const Made& e) { return e.id == opponent; });
        EXPECT_NE(it, d.made.begin() + n / 2) << "entrant " << k << " faces one of the first half";
    }
    EXPECT_EQ(later, expected);

    d.desk().shown.clear();
    d.run();
    EXPECT_EQ(d.messages(), QStringList{"Erledigt !"});
    EXPECT_EQ(d.slotOf(), at);
}
INSTANTIATE_TEST_SUITE_P(AutomaticSeeding, Continuing, testing::ValuesIn(everySize(32)), sizedName);

// Entrants taken off a seeded field come back only into the slots that are free.
TEST(AutomaticSeeding, ASecondRunFillsOnlyFreeSlots) {
    for (const bool pairs : {false, true}) {
        SCOPED_TRACE(pairs ? "pairs" : "singles");
        AutoDesk d({32, 29, Clubs::Few, pairs, 0, 5});
        d.run();
        const std::map<int, int> first = d.slotOf();
        std::set<int> freed;
        for (const int k : {1, 6, 17}) {
            const int s = first.at(d.made[size_t(k - 1)].id);
            freed.insert(s);
            d.drop(DropEnd::slot(seeding::PageModel::slotLabel(s)), pairs ? DropEnd::pairList() : DropEnd::pickList());
        }
        for (int s = 1; s <= 32; ++s)
            if (!d.field()[size_t(s)].nr) freed.insert(s);
        d.desk().shown.clear();
        d.run();
        wholeField(d);
        for (const auto& [id, slot] : d.slotOf()) {
            if (!freed.count(first.at(id))) {
                EXPECT_EQ(slot, first.at(id)) << "entrant " << id << " stays";
            } else {
                EXPECT_TRUE(freed.count(slot)) << "entrant " << id << " back on slot " << slot;
            }
        }
    }
}

class Unrated : public testing::TestWithParam<Sized> {};

// Unrated entrants are placed after everybody rated 100 or more and are unrated again
// afterwards, placed or not (also those the full field left out); the same seed draws them
// alike, another seed orders the unrated participants otherwise.
TEST_P(Unrated, UnratedEntrantsComeLastAndGetTheirEmptyRatingBack) {
    const int n = GetParam().field;
    const bool pairs = GetParam().pairs;
    for (const int m : {n / 2 + 3, n + 4}) {
        SCOPED_TRACE(m);
        const DrawSpec spec{n, m, Clubs::Different, pairs, n / 4 + 4, std::uint32_t(n + 21)};
        AutoDesk d(spec);
        d.run();
        wholeField(d);
        const std::map<int, int> at = d.slotOf();
        int lastRated = 0, firstUnrated = std::numeric_limits<int>::max(), unratedPlaced = 0;
        for (const Made& e : d.made) {
            if (!at.at(e.id)) continue;
            const int entry = d.entryOfSlot(at.at(e.id));
            if (e.rating) {
                lastRated = std::max(lastRated, entry);
            } else {
                firstUnrated = std::min(firstUnrated, entry);
                ++unratedPlaced;
            }
        }
        EXPECT_LT(lastRated, firstUnrated);
        EXPECT_GT(unratedPlaced, 0) << "the fixture places some of them";

        dbf::Table& list = d.tables().cursor(pairs ? "Dopp_Mldg" : "sAuswahl").table();
        for (int r = 1; r <= list.recordCount(); ++r) {
            const int id = int(list.row(r).integer(pairs ? "lfdnr1" : "lfd_nr"));
            const auto e = std::find_if(d.made.begin(), d.made.end(), [id](const Made& x) { return x.id == id; });
            if (e == d.made.end() || e->rating) continue;
            EXPECT_EQ(list.row(r).trimmed(pairs ? "_ttrg" : "ttr"), pairs ? "0" : "") << "entrant " << id;
        }

        AutoDesk again(spec);
        again.run();
        EXPECT_EQ(again.slotOf(), at) << "the same seed gives the same draw";
        if (!pairs) {
            AutoDesk other(spec);
            other.s.seedRandom(spec.seed + 1);
            other.run();
            EXPECT_NE(other.slotOf(), at) << "another seed orders the unrated otherwise";
        }
    }
}
INSTANTIATE_TEST_SUITE_P(AutomaticSeeding, Unrated, testing::ValuesIn(everySize()), sizedName);

// --- the field of 16 by hand -------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    std::vector<QString> clubs;               // entrant i (best first), falling ratings
    std::vector<std::pair<int, int>> byHand;  // entrant, slot placed before the run
    std::vector<int> expected;                // entrant i's slot afterwards, 0 none
};

class FieldOf16 : public testing::TestWithParam<EdgeCase> {};

TEST_P(FieldOf16, PlacesAsWorkedOutByHand) {
    const EdgeCase& c = GetParam();
    SeedingDesk d;
    dbf::Table& teiln = d.tables().use("ko_teiln").table();
    for (int i = 0; i < int(c.clubs.size()); ++i) {
        // numbers against the rating order, so that the order is the rating's
        const dbf::Row r = teiln.row(teiln.appendBlank());
        const int nr = 40 - i;
        r.setNum("lfd_nr", nr);
        r.setStr("name", QStringLiteral("Name%1").arg(nr));
        r.setStr("vorname", "V");
        r.setStr("verein", c.clubs[size_t(i)]);
        r.setStr("ttr", QString::number(2000 - 10 * i));
        r.setStr("e_a", "J");
    }
    d.t.discipline("E_A", "Herren A", 16).fullBlock("E_A", 16, 0);
    d.enter();
    d.choose(0);
    for (const auto& [i, slot] : c.byHand) d.place(40 - i, seeding::PageModel::slotLabel(slot));
    d.desk().shown.clear();
    d.s.cmd_autom_click();
    dbf::Table& w = d.work();
    for (int i = 0; i < int(c.expected.size()); ++i) {
        int at = 0;
        for (int s = 1; s <= 16; ++s)
            if (w.row(s).integer("lfd_nr") == 40 - i) at = s;
        EXPECT_EQ(at, c.expected[size_t(i)]) << "entrant " << i + 1;
    }
    EXPECT_EQ(d.messages(), QStringList{"Erledigt !"});
    EXPECT_TRUE(d.state.s_speichern.value_or(false));
}

const EdgeCase kEdgeCases[] = {
    {"full_field", std::vector<QString>(16), {}, {1, 16, 9, 8, 12, 5, 4, 13, 6, 11, 14, 3, 7, 10, 15, 2}},
    // slots 7, 10, 15 and 2 stay free: the entrants in 8, 9, 16 and 1 have byes
    {"twelve_entrants", {}, {}, {1, 16, 9, 8, 12, 5, 4, 13, 6, 11, 14, 3}},
    // the 9th would face the 6th on slot 6; entry 10 (slot 11) faces the 5th of another club
    {"ninth_and_sixth_of_one_club", {}, {}, {1, 16, 9, 8, 12, 5, 4, 13, 11, 6}},
    {"ninth_and_sixth_without_a_club", {}, {}, {1, 16, 9, 8, 12, 5, 4, 13, 11, 6}},
    // entry 16 has no candidates: the 16th faces the 1st of his club
    {"the_last_entry_is_taken_as_it_is", {}, {}, {1, 16, 9, 8, 12, 5, 4, 13, 6, 11, 14, 3, 7, 10, 15, 2}},
    // the 5th stands by hand opposite entry 2; the 2nd, his club mate, moves on to entry 3 and
    // the 3rd takes the slot passed over
    {"placed_by_hand_takes_part", {}, {{4, 15}}, {1, 9, 16, 8, 15}},
    {"empty_list", {}, {}, {}},
};

std::vector<EdgeCase> edgeCases() {
    std::vector<EdgeCase> out(std::begin(kEdgeCases), std::end(kEdgeCases));
    auto different = [](int m) {
        std::vector<QString> c;
        for (int i = 0; i < m; ++i) c.push_back(QStringLiteral("Club %1").arg(i));
        return c;
    };
    out[0].clubs = different(16);
    out[1].clubs = different(12);
    out[2].clubs = different(10);
    out[2].clubs[5] = out[2].clubs[8] = "TTC Gleich";
    out[3].clubs = different(10);
    out[3].clubs[5] = out[3].clubs[8] = QString();
    out[4].clubs = different(16);
    out[4].clubs[15] = out[4].clubs[0];
    out[5].clubs = different(5);
    out[5].clubs[4] = out[5].clubs[1];
    return out;
}
INSTANTIATE_TEST_SUITE_P(AutomaticSeeding, FieldOf16, testing::ValuesIn(edgeCases()),
                         [](const testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

// A pair whose partner is missing is placed with partner 0.
TEST(AutomaticSeeding, APairWithOnlyAFirstPlayer) {
    SeedingDesk d;
    d.t.participants(6).discipline("D_A", "Herren-Doppel", 16, true).fullBlock("D_A", 16, 0);
    d.pair("D_A", 1, 2, 2100);
    d.pair("D_A", 3, 0, 1900);
    d.pair("D_A", 5, 6, 1800);
    d.enter();
    d.choose(0);
    d.s.option_gemeinsam();
    d.s.cmd_autom_click();
    const dbf::Row slot = d.work().row(16);
    EXPECT_EQ(slot.integer("lfd_nr"), 3);
    EXPECT_EQ(slot.integer("p_nr"), 0);
    EXPECT_EQ(slot.str("spi"), QStringLiteral("Name3 / ").leftJustified(22));
    EXPECT_EQ(d.m().F[31].tag, "003/000");
    EXPECT_EQ(d.m().F[31].caption, "Name3 / ");
    EXPECT_EQ(d.m().snr[16].tip, "3 Name3 Vorname3 Verein3  /    0");
    EXPECT_EQ(d.work().row(1).str("verein2").trimmed(), "Verein2");
    EXPECT_EQ(d.m().tlnAnz, "   0");
}

// A slot's number that ko_teiln does not know counts as a participant without club.
TEST(AutomaticSeeding, ASlotNumberNotInTheParticipantsCountsAsTheEmptyClub) {
    for (const auto& [club, slot] : {std::pair{QString(), 9}, std::pair{QStringLiteral("TTC Nord"), 16}}) {
        SCOPED_TRACE(club.toStdString());
        SeedingDesk d;
        d.t.participants(2).discipline("E_A", "Herren A", 16);
        d.registered("E_A", {1, 2});
        std::vector<int> players(16);
        players[14] = 77;  // slot 15, opposite entry 2
        d.t.block("E_A", 16, players);
        d.tables().use("ko_teiln").table().row(2).setStr("verein", club);
        d.tables().use("ko_teiln").table().row(1).setStr("ttr", "1800");
        d.tables().use("ko_teiln").table().row(2).setStr("ttr", "1700");
        d.enter();
        d.choose(0);
        d.desk().shown.clear();
        d.s.cmd_autom_click();
        EXPECT_EQ(d.work().row(slot).integer("lfd_nr"), 2);
        EXPECT_EQ(d.work().row(15).integer("lfd_nr"), 77);
        EXPECT_EQ(d.work().row(15).trimmed("verein1"), "");
    }
}

// What a placed slot shows at once: caption, tag and tooltip, and its record with the club;
// slots beyond the first page only in the work copy, the page shown from slot 1.
TEST(AutomaticSeeding, ThePlacedSlotsShowAtOnceOnTheFirstPage) {
    AutoDesk d({128, 80, Clubs::Different, false, 0, 9});
    d.s.fTief();
    ASSERT_EQ(d.s.tstart, 65);
    d.run();
    EXPECT_EQ(d.s.tstart, 1);
    EXPECT_EQ(d.state.s_64er_seite, 0);
    const Made& best = d.made[0];
    const QString text = bracket::singlesLabelText(best.id, QStringLiteral("Name%1").arg(best.id),
                                                   QStringLiteral("Vorname%1").arg(best.id));
    EXPECT_EQ(d.m().F[1].caption, text);
    EXPECT_EQ(d.m().F[1].tag, dbf::zeroPadded(best.id, 3));
    EXPECT_EQ(d.m().snr[1].tip, (dbf::rightAligned(best.id, 3) + " " + text + "," + best.club1).trimmed());
    EXPECT_EQ(d.work().row(1).str("spi"), text.left(22).leftJustified(22));
    EXPECT_EQ(d.work().row(1).trimmed("verein1"), best.club1);
    // entry 2's slot is 128, shown when the operator pages there
    EXPECT_EQ(d.work().row(128).integer("lfd_nr"), d.made[1].id);
    EXPECT_EQ(d.m().sortOption, 6) << "the pick list stays in rating order";
}

// --- the late registration ---------------------------------------------------------------------

TEST(AutomaticSeeding, LateRegistrationOnlyWithTheBoxTicked) {
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        SeedingDesk d;
        d.t.participants(6).discipline("E_A", "Herren A", 16).fullBlock("E_A", 16, 0);
        d.registered("E_A", {1, 2, 3});
        d.enter();
        d.choose(0);
        d.s.check_fmenu_click(true);
        d.s.check_efilter_click(true);
        d.s.check_tln_click(ticked);
        d.desk().shown.clear();
        d.s.cmd_autom_click();
        EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2, 3, 4, 5, 6})) << "\"F\" offers the unregistered too";
        dbf::Table& teiln = d.tables().use("ko_teiln").table();
        dbf::Table& pick = d.tables().cursor("sAuswahl").table();
        for (int nr = 1; nr <= 6; ++nr) {
            const bool registered = nr <= 3 || ticked;
            EXPECT_EQ(teiln.row(nr).trimmed("e_a"), registered ? "J" : "") << nr;
            EXPECT_EQ(pick.row(d.recnoOf(nr)).trimmed("e_a"), registered ? "J" : "") << nr;
            EXPECT_EQ(teiln.row(nr).trimmed("agegroup1"), nr > 3 && ticked ? "Herren A" : "") << nr;
        }
        EXPECT_EQ(d.messages(), QStringList{"Erledigt !"}) << "no index error";
    }
}

// --- refused fields ----------------------------------------------------------------------------

// No field, a field of 512 and a field of a size without a table: only their box, and nothing
// of the field, the list or the ratings changes.
TEST(AutomaticSeeding, RefusedFieldsChangeNothing) {
    struct Case {
        const char* name;
        int field;  // 0: no field chosen
        QString text;
        QString title;
    };
    const Case cases[] = {
        {"no field", 0, "Zuerst Disziplin auswählen !", ""},
        {"512", 512,
         "Autom. Setzung momentan nur für die Setz-Positionen 1-256.\n\nDeshalb:\n\n1.)  256er Feld erstellen.\n"
         "2.)  Mit dem 'autom. Setzen' füllen.\n3.)  auf Button: 'Feldgröße Verdoppeln' klicken.\n"
         "4.)  Rest der Spieler per Drag&Drop selbst einfügen !",
         "INFO:"},
        {"96", 96, "Autom. Setzung für ein Feld mit 96 Plätzen nicht möglich.", "INFO:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedingDesk d;
        d.t.participants(20).discipline("E_A", "Herren A", c.field == 96 ? 16 : c.field);
        d.registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
        d.person(4, "J", "1990", "");
        if (c.field) d.t.fullBlock("E_A", c.field == 96 ? 16 : c.field, 3);
        d.enter();
        d.choose(0);
        if (c.field == 96) {
            seeding::newWorkCopy(d.tables(), "E_A", 96);
            d.state.s_feld = 96;
        }
        d.state.s_speichern = false;
        const QString tlnAnz = d.m().tlnAnz;
        const std::vector<int> listed = d.listed();
        std::vector<QByteArray> before;
        if (seeding::workCopyOpen(d.tables()))
            for (int r = 1; r <= d.work().recordCount(); ++r)
                before.push_back(d.work().row(r).str("spi").toUtf8() + d.work().row(r).str("verein1").toUtf8());
        d.desk().shown.clear();
        d.s.cmd_autom_click();
        ASSERT_EQ(d.desk().shown.size(), 1u);
        EXPECT_EQ(d.desk().shown[0].text, c.text);
        EXPECT_EQ(d.desk().shown[0].title, c.title);
        EXPECT_EQ(d.desk().shown[0].kind, c.field ? "message" : "info");
        EXPECT_FALSE(d.state.s_speichern.value_or(false));
        EXPECT_EQ(d.m().tlnAnz, tlnAnz);
        EXPECT_EQ(d.listed(), listed);
        EXPECT_EQ(d.tables().cursor("sAuswahl").table().row(d.recnoOf(4)).str("ttr").trimmed(), "");
        if (seeding::workCopyOpen(d.tables())) {
            std::vector<QByteArray> after;
            for (int r = 1; r <= d.work().recordCount(); ++r)
                after.push_back(d.work().row(r).str("spi").toUtf8() + d.work().row(r).str("verein1").toUtf8());
            EXPECT_EQ(after, before);
        }
    }
}

}  // namespace

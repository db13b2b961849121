// The player check after a load from the second laptop: one pair player against participants
// 1..250, by federation number, number and name.
#include "doubles/exchange.h"
#include "exchange_fixture.h"
#include "support/test_support.h"

using testing_support::DoublesDesk;
using testing_support::LaptopPlayer;
using testing_support::participant;
using testing_support::stranger;

namespace {

// One row of the table test. The desk starts with participants 1..250, so a number up to 250 is
// taken and one such as 277 or 300 is missing; the cases are built on that difference.
struct CheckCase {
    const char* name;
    LaptopPlayer player;                                 // the pair's player 1
    std::vector<std::pair<int, const char*>> internals;  // participants' federation numbers
    int expectedNr;                                      // the pair's number afterwards
    int addedAs;                                         // the new participant's number, 0 = none added
    int corrected;
};

// GoogleTest finds this through the namespace of CheckCase, so it has to stay beside the struct; a
// failing case is then printed by its name and not as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Works on a copy and replaces both numbers. with(participant(40), 12) is participant 40's name
// and data under number 12, and leaving out the last argument clears the federation number.
LaptopPlayer with(LaptopPlayer p, int nr, const char* internal = "") {
    p.nr = nr;
    p.internal = QString::fromLatin1(internal);
    return p;
}

// Participants 1..250 and one stored pair whose first player is the case's.
struct CheckDesk {
    DoublesDesk s;
    // Adds up over all checks of one desk, so a test that checks two pairs reads their sum here.
    doubles::CheckCounts counts;
    explicit CheckDesk(int participants = 250) {
        s.participants(participants);
        s.tables().use("Doppel_Mldg");
    }
    dbf::Table& teiln() { return s.tables().use("ko_teiln").table(); }
    // Appends a new record on each call and fills just the fields of player 1; those of player 2
    // stay blank. The 1 that check() hands to dopp_laden1 belongs to the suffix of these fields.
    dbf::Row pair(const LaptopPlayer& p) {
        dbf::Table& st = s.tables().use("Doppel_Mldg").table();
        const dbf::Row r = st.row(st.appendBlank());
        r.setStr("disz", "D_A");
        r.setNum("lfdnr1", p.nr);
        r.setStr("_name1", p.name);
        r.setStr("_vorname1", p.vorname);
        r.setStr("_verein1", p.verein);
        r.setStr("_geb_jahr1", p.jahr);
        r.setStr(u"_MÄNL1", p.sex);
        r.setStr("_ttr1", p.ttr);
        r.setStr("internenr1", p.internal);
        return r;
    }
    // The row stands for the record in the table, so reading lfdnr1 after the call gives the
    // number that the check left in the pair, corrected or not.
    int check(const LaptopPlayer& p) {
        const dbf::Row r = pair(p);
        doubles::dopp_laden1(teiln(), r, 1, counts, s.desk());
        return int(r.integer("lfdnr1"));
    }
    int count() { return teiln().recordCount(); }
    // Record numbers start at 1, so the count is also the last record's number. This is the new
    // participant only if the check has just appended one.
    dbf::Row last() { return teiln().row(teiln().recordCount()); }
};

class PlayerCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PlayerCheck, CorrectsTheNumberOrAddsThePlayer) {
    const CheckCase& c = GetParam();
    CheckDesk d;
    // Has to come before the check, which looks for the pair's federation number among the
    // participants.
    for (const auto& [nr, internal] : c.internals) d.s.teiln(nr).setStr("internalnr", QString::fromLatin1(internal));
    EXPECT_EQ(d.check(c.player), c.expectedNr);
    EXPECT_EQ(d.counts.corrected, c.corrected);
    EXPECT_EQ(d.counts.added, c.addedAs ? 1 : 0);
    EXPECT_EQ(d.count(), c.addedAs ? 251 : 250);
    if (c.addedAs) {
        // the participant as the pair holds him, with no singles registration
        const dbf::Row p = d.last();
        // Number and position are separate things: the player added under 277 stands in record
        // 251.
        EXPECT_EQ(p.integer("lfd_nr"), c.addedAs);
        EXPECT_EQ(p.trimmed("name"), c.player.name);
        EXPECT_EQ(p.trimmed("vorname"), c.player.vorname);
        EXPECT_EQ(p.trimmed("verein"), c.player.verein);
        EXPECT_EQ(p.trimmed("geb_jahr"), c.player.jahr);
        EXPECT_EQ(p.trimmed(u"MÄ_L"), c.player.sex);
        EXPECT_EQ(p.trimmed("ttr"), c.player.ttr);
        EXPECT_EQ(p.trimmed("internalnr"), c.player.internal);
        EXPECT_EQ(p.trimmed("e_a"), "");
    }
    EXPECT_TRUE(d.s.messages().isEmpty());
}

// The pair's number 12, 40 or 77 belongs to a participant, while 277, 300 and 0 belong to nobody.
// A stranger keeps a free number such as 277, but under a taken one or 0 he gets 250 + 1 = 251.
// The corrected count rises in a single case, a missing number whose federation number is known;
// 12 becoming 40, or a player found by name, leaves it at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerCheck,
    ::testing::Values(
        CheckCase{"SameFederationNumberLeavesThePair", with(participant(12), 12, "X"), {{12, "X"}}, 12, 0, 0},
        CheckCase{
            "AnotherFederationNumberTakesItsHolder", with(participant(40), 12, "X"), {{12, "Y"}, {40, "X"}}, 40, 0, 0},
        CheckCase{"UnknownFederationNumberFindsTheName", with(participant(33), 12, "X"), {{12, "Y"}}, 33, 0, 0},
        CheckCase{"UnknownFederationNumberAndNameAddsANewNumber",
                  with(stranger(12, "Fremd"), 12, "X"),
                  {{12, "Y"}},
                  251,
                  251,
                  0},
        CheckCase{"KeepWhenParticipantNIsThePlayer", with(participant(12), 12), {}, 12, 0, 0},
        CheckCase{"KeepCaseFindsThePlayerUnderHisNumber", with(participant(40), 12), {}, 40, 0, 0},
        CheckCase{"KeepCaseAddsAStrangerUnderANewNumber", with(stranger(12, "Fremd"), 12), {}, 251, 251, 0},
        CheckCase{"MissingNumberWithKnownFederationNumberIsCorrected",
                  with(participant(40), 277, "X"),
                  {{40, "X"}},
                  40,
                  0,
                  1},
        CheckCase{"MissingNumberFindsTheName", with(participant(40), 277), {}, 40, 0, 0},
        CheckCase{"MissingNumberAddsThePlayerUnderIt", with(stranger(77, "Fremd"), 277), {}, 277, 277, 0},
        CheckCase{"PairsNumberInUseByAnotherGivesANewOne", with(stranger(77, "Fremd"), 77), {}, 251, 251, 0},
        CheckCase{"UnknownFederationNumberOnAMissingNumberAddsUnderIt",
                  with(stranger(77, "Fremd"), 300, "Z"),
                  {},
                  300,
                  300,
                  0},
        CheckCase{"NoNumberAtAllGetsANewOne", with(stranger(0, "Fremd"), 0), {}, 251, 251, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With 999 in use the next number would be 1000, so the search goes down instead: 999 to 501 are
// taken and 500 is the first free one.
TEST(PlayerCheckNumbers, PassedThe999ThePlayerGetsTheHighestFreeNumberBelow) {
    CheckDesk d(999);
    // Participant 500 takes number 1, which is then held twice, so 500 is the one gap in 1..999.
    d.s.teiln(500).setNum("lfd_nr", 1);  // 500 free, 999 in use
    EXPECT_EQ(d.check(stranger(12, "Fremd")), 500);
    EXPECT_EQ(d.last().integer("lfd_nr"), 500);
    EXPECT_TRUE(d.s.messages().isEmpty());
}

// The participant is appended and counted even without a number, so the pair's -1 has a record
// with the same -1 beside it.
TEST(PlayerCheckNumbers, WithEveryNumberInUseParticipantAndPairGetMinusOneAndTheOperatorIsTold) {
    CheckDesk d(999);
    EXPECT_EQ(d.check(stranger(12, "Fremd")), -1);
    EXPECT_EQ(d.last().integer("lfd_nr"), -1);
    EXPECT_EQ(d.last().trimmed("name"), "Fremd");
    EXPECT_EQ(d.counts.added, 1);
    const QStringList m = d.s.messages();
    ASSERT_EQ(m.size(), 1);
    // Compares just the beginning of the message; its wording after 999 may change without
    // breaking the test.
    EXPECT_TRUE(m[0].startsWith("FEHLER: Keine Lfd-Nr für 'Fremd,Fritz' mehr frei '001-999")) << m[0].toStdString();
    EXPECT_EQ(d.s.desk().messages()[0].icon, platform::Icon::Stop);
}

// If withdrawn records were passed over, the stranger would find 12 free and take it, and the
// highest number would be 249, so that 250 could be given out again.
TEST(PlayerCheckNumbers, AWithdrawnParticipantTakesPartSoNoNumberIsGivenTwice) {
    CheckDesk d;
    d.teiln().setDeleted(d.s.teiln(12).recno(), true);
    d.teiln().setDeleted(d.s.teiln(250).recno(), true);
    // he is the player: the pair keeps him
    EXPECT_EQ(d.check(participant(12)), 12);
    // a stranger under a withdrawn participant's number is added after the withdrawn 250
    EXPECT_EQ(d.check(stranger(12, "Fremd")), 251);
    EXPECT_EQ(d.counts.added, 1);
}

// Each check appends its own pair record. The first one adds the player under the free 277; the
// second finds him there by number and name, keeps 277 and adds nobody.
TEST(PlayerCheckNumbers, TwoPairsWithTheSameMissingPlayerAddHimOnce) {
    CheckDesk d;
    EXPECT_EQ(d.check(stranger(277, "Fremd")), 277);
    EXPECT_EQ(d.check(stranger(277, "Fremd")), 277);
    EXPECT_EQ(d.counts.added, 1);
    EXPECT_EQ(d.count(), 251);
}

}  // namespace

// The first-round club rule on plain clubs: who counts as a club mate, and where a run places
// each entrant on a small hand-made table, with slots filled before, windows used up and a
// field that is full.
#include "seeding/club_rule.h"

#include <gtest/gtest.h>

using seeding::clubMates;
using seeding::ClubRun;
using seeding::EntrantClubs;
using seeding::SeedEntry;

namespace {

struct MateCase {
    const char* name;
    EntrantClubs opponent, entrant;
    bool pairs;
    bool mates;
};

const MateCase kMates[] = {
    {"players_of_one_club", {"TTC A", ""}, {"TTC A", ""}, false, true},
    {"players_of_two_clubs", {"TTC A", ""}, {"TTC B", ""}, false, false},
    {"two_empty_clubs_are_one_club", {"", ""}, {"", ""}, false, true},
    // clubs are compared as stored: a blank more is another club
    {"clubs_compared_as_stored", {"TTC A", ""}, {"TTC A ", ""}, false, false},
    // a player has no second club, whatever the slot holds there
    {"a_player_ignores_the_second_clubs", {"TTC A", "TTC B"}, {"TTC B", "TTC B"}, false, false},
    {"pairs_first_with_first", {"TTC A", "TTC B"}, {"TTC A", "TTC C"}, true, true},
    {"pairs_first_with_second", {"TTC A", "TTC B"}, {"TTC C", "TTC A"}, true, true},
    {"pairs_second_with_first", {"TTC A", "TTC B"}, {"TTC B", "TTC C"}, true, true},
    {"pairs_second_with_second", {"TTC A", "TTC B"}, {"TTC C", "TTC B"}, true, true},
    {"pairs_of_four_clubs", {"TTC A", "TTC B"}, {"TTC C", "TTC D"}, true, false},
};

class ClubMates : public testing::TestWithParam<MateCase> {};

TEST_P(ClubMates, AsTheCaseSays) {
    const MateCase& c = GetParam();
    EXPECT_EQ(clubMates(c.opponent, c.entrant, c.pairs), c.mates);
}

INSTANTIATE_TEST_SUITE_P(ClubRule, ClubMates, testing::ValuesIn(kMates),
                         [](const testing::TestParamInfo<MateCase>& i) { return std::string(i.param.name); });

// A field of four: entry 1 takes slot 1, entry 2 slot 3, entry 3 slot 4, entry 4 slot 2; the
// first-round matches are slots 1-2 and 3-4. Every entry but the last may try two entries.
const SeedEntry kTable4[] = {{1, 2}, {3, 2}, {4, 2}, {2, 0}};

struct RunCase {
    const char* name;
    bool pairs;
    std::vector<std::pair<int, EntrantClubs>> before;  // slots filled before the run
    std::vector<EntrantClubs> entrants;                // best first
    std::vector<int> expected;                         // each entrant's slot, 0 when the field is full
};

const RunCase kRuns[] = {
    {"all_clubs_different_take_their_entries", false, {}, {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}}, {1, 3, 4, 2}},
    // the 3rd would face his club mate on slot 3: entry 4 faces the 1st of another club; the
    // slot passed over goes to the 4th
    {"a_club_mate_moves_on_and_the_slot_passed_over_is_offered_next",
     false,
     {},
     {{"A", ""}, {"B", ""}, {"B", ""}, {"D", ""}},
     {1, 3, 2, 4}},
    // the 4th faces his club mate too, and his only other entry is taken: he keeps his own
    {"a_used_up_window_keeps_the_entry", false, {}, {{"A", ""}, {"B", ""}, {"B", ""}, {"B", ""}}, {1, 3, 2, 4}},
    {"empty_clubs_are_club_mates", false, {}, {{"A", ""}, {"", ""}, {"", ""}}, {1, 3, 2}},
    // every entrant of one club: no entry is better than another, each takes his own
    {"one_club_takes_the_entries_in_order", false, {}, {{"A", ""}, {"A", ""}, {"A", ""}, {"A", ""}}, {1, 3, 4, 2}},
    // slot 3 stands filled by hand: entry 2 is skipped, and its entrant's club counts
    {"a_slot_filled_before_is_skipped_and_its_club_counts",
     false,
     {{3, {"A", ""}}},
     {{"B", ""}, {"A", ""}, {"C", ""}, {"D", ""}},
     {1, 2, 4, 0}},
    {"a_fifth_entrant_finds_the_field_full",
     false,
     {},
     {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}},
     {1, 3, 4, 2, 0}},
    // the 3rd pair's second player shares the club of the 2nd pair's first
    {"pairs_avoid_a_club_of_either_partner", true, {}, {{"A", "B"}, {"C", "D"}, {"E", "C"}, {"F", "G"}}, {1, 3, 2, 4}},
    {"pairs_of_other_clubs_take_their_entries", true, {}, {{"A", "B"}, {"C", "D"}, {"E", "F"}}, {1, 3, 4}},
};

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, PlacesAsWorkedOutByHand) {
    const RunCase& c = GetParam();
    std::vector<bool> taken(4);
    std::vector<EntrantClubs> clubs(4);
    for (const auto& [slot, cl] : c.before) {
        taken[size_t(slot - 1)] = true;
        clubs[size_t(slot - 1)] = cl;
    }
    ClubRun run(kTable4, taken, clubs, c.pairs);
    for (size_t i = 0; i < c.entrants.size(); ++i)
        EXPECT_EQ(run.place(c.entrants[i]), c.expected[i]) << "entrant " << i + 1;
    for (int s = 1; s <= 4; ++s) EXPECT_TRUE(run.taken(s) || c.entrants.size() < 4) << "slot " << s;
}

INSTANTIATE_TEST_SUITE_P(ClubRule, Run, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

TEST(ClubRule, AFullFieldTakesNoOneAndChangesNothing) {
    ClubRun run(kTable4, std::vector<bool>(4, true), std::vector<EntrantClubs>(4), false);
    EXPECT_EQ(run.place({"A", ""}), 0);
    EXPECT_EQ(run.place({"B", ""}), 0);
    for (int s = 1; s <= 4; ++s) EXPECT_TRUE(run.taken(s));
}

}  // namespace

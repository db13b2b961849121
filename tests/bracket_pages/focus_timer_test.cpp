/*
 * Checks the rules of the barcode focus timer as plain functions: values go in and the returned
 * action, interval or text is compared, with no running timer or window. A table of cases drives
 * tick, one test per row. The remaining tests cover which window names keep the result flag, the
 * intervals after an evaluation and on resuming, and the switch that turns scanning on and off.
 */
#include "bracket_pages/focus_timer.h"

#include <gtest/gtest.h>

using namespace bracket_pages;

namespace {

// One row of the table; what is printed on failure to tell which rule broke.
struct TickCase {
    const char* what;
    TickInputs in;
    TickAction out;
};

class Tick : public ::testing::TestWithParam<TickCase> {};

// The result flag comes first: while it is set, no page takes the focus. An open result window
// keeps it; otherwise it is cleared, with interval 100 if scanning is on and 0 if not.
TEST_P(Tick, FollowsTheRules) {
    const TickCase& c = GetParam();
    EXPECT_EQ(tick(c.in), c.out) << c.what;
}

// scanning, result flag, pause, page, result window open -> focus page, clear flag, interval
const TickCase kTicks[] = {
    {"idle on page 3 takes the focus there", {true, false, false, 3, false}, {3, false, 0}},
    {"idle on page 4 takes the focus there", {true, false, false, 4, false}, {4, false, 0}},
    {"any page but 3 means page 4", {true, false, false, 2, false}, {4, false, 0}},
    {"a pause leaves the timer stopped", {true, false, true, 3, false}, {0, false, 0}},
    {"scanning off does nothing", {false, false, false, 3, false}, {0, false, 0}},
    {"result form open: flag stays", {true, true, false, 3, true}, {0, false, 0}},
    {"stale flag is cleared and re-armed at 100", {true, true, false, 3, false}, {0, true, 100}},
    {"stale flag under a pause is cleared and re-armed", {true, true, true, 4, false}, {0, true, 100}},
    {"stale flag without scanning is cleared, timer stays stopped", {false, true, false, 3, false}, {0, true, 0}},
    {"preview open with flag set keeps it", {false, true, true, 3, true}, {0, false, 0}},
};
// Makes a separate test of each row, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(FocusTimer, Tick, ::testing::ValuesIn(kTicks));

// The comparison is exact and case-sensitive: other capitals or an added character lose the flag.
TEST(FocusTimer, OnlyTheThreeExactWindowNamesKeepTheResultFlag) {
    const struct {
        const char* name;
        bool keeps;
    } cases[] = {{"Form_Ergebnis", true},
                 {"PreviewForm", true},
                 {"FORM_INFO_ERG_EINGABE", true},
                 {"form_ergebnis", false},
                 {"PREVIEWFORM", false},
                 {"Preview2_Form", false},
                 {"", false},
                 {"Form_Gewinner", false},
                 {"Form_Ergebnis2", false}};
    for (const auto& c : cases) EXPECT_EQ(keepsResultFlag(QString::fromLatin1(c.name)), c.keeps) << c.name;
}

TEST(FocusTimer, EvaluationAndResumeIntervals) {
    EXPECT_EQ(afterEvaluation(false, false), 150);
    EXPECT_EQ(afterEvaluation(false, true), 200);
    // When the first argument is true the result is 0, whatever the second one says.
    EXPECT_EQ(afterEvaluation(true, false), 0);
    EXPECT_EQ(afterEvaluation(true, true), 0);
    EXPECT_EQ(resumeInterval(true), 150);
    // Here -1 differs from 0: the page tests expect no armTimer call at all when resuming without
    // scanning, whereas leaving the pages passes 0.
    EXPECT_EQ(resumeInterval(false), -1);
}

TEST(FocusTimer, SwitchRefusesWithoutCallingAndTogglesWithIt) {
    const struct {
        bool mit, scanning;
        SwitchOutcome outcome;
        bool after;
        const char* text;
        int ms;
    } cases[] = {
        {false, false, SwitchOutcome::Refused, false, "Aktivierung Bar-Code nur bei \"Mit Aufruf\" möglich !", 2000},
        {false, true, SwitchOutcome::Refused, true, "Aktivierung Bar-Code nur bei \"Mit Aufruf\" möglich !", 2000},
        {true, true, SwitchOutcome::TurnedOff, false, "Bar-Code Scanner-Eingabe abgeschaltet !", 1800},
        {true, false, SwitchOutcome::TurnedOn, true, "Aktivierung Bar-Code \"EIN\" !", 1700},
    };
    for (const auto& c : cases) {
        const SwitchAction a = barcodeSwitch(c.mit, c.scanning);
        // A refusal leaves scanning as it was, so the second case stays on although mit is off.
        EXPECT_EQ(a.outcome, c.outcome) << c.mit << c.scanning;
        EXPECT_EQ(a.scanningAfter, c.after) << c.mit << c.scanning;
        EXPECT_EQ(a.message, QString::fromUtf8(c.text));
        EXPECT_EQ(a.timeoutMs, c.ms);
    }
    EXPECT_EQ(barcodeCaption(true), "Ein");
    EXPECT_EQ(barcodeCaption(false), "");
}

}  // namespace

/*
 * Checks the operations behind the bracket pages' buttons: scrolling and cutting rounds, stepping
 * through disciplines, the discipline popup, leaving the pages, pausing the scanner, and the
 * settings that are stored. The tests call BracketPages directly and look at the shared RunState
 * and FormsetState, at the calls recorded by the hooks and at the boxes and menus kept by the test
 * desk. A discipline is shown through bracket::Disz_x_wahl, whose hook leads back into pages. What
 * a drawing contains is not compared here; the tests count how often one is made.
 */
#include "bracket_pages/pages.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket_pages;

namespace {

// The members depend on each other in declaration order, and pages comes last because it takes the
// context and hooks that write to the vectors and to draws.
struct Pages : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> fronts, armed;
    int draws = 0;
    BracketPages pages{ctx, hooks(), [](const dbf::Table&, const QString&) { return true; }};

    PageHooks hooks() {
        PageHooks h;
        h.showPage = [this](int n) { fronts.push_back(n); };
        h.render = [this](int) { ++draws; };
        h.armTimer = [this](int ms) { armed.push_back(ms); };
        // The front page is always reported as Page3, whatever showPage was last given.
        h.currentPage = [] { return 3; };
        return h;
    }
    Pages() {
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        t.participants(64);
    }
    int field(const QString& code, int n) {
        t.discipline(code, QStringLiteral("Disz ") + code, n);
        // There are 64 participants, so in the 128 and 512 fields the slots beyond 64 stay empty.
        // The arrows are tested on positions, not on names.
        return t.fullBlock(code, n, std::min(n, 64));
    }
    void show(const QString& code) { ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code)); }
    // Goes through the table by record number, so it also reaches a discipline that is already
    // locked and can unlock it again.
    void lock(const QString& code, bool on = true) {
        dbf::Cursor& d = t.tables().cursor("ko_disz");
        for (int r = 1; r <= d.table().recordCount(); ++r)
            if (d.table().row(r).str("disz") == code) d.table().row(r).setLogic("sperre", on);
    }
    // Gives an empty string as long as no discipline has been shown.
    QString shownCode() const { return view.m_disz.value_or(QString()); }
};

}  // namespace

TEST_F(Pages, ArrowsOnA128Field) {
    const int anf = field("E_A", 128);
    show("E_A");
    pages.v_tief();
    ASSERT_EQ(view.tStart, anf + 32);
    pages.cmd_v_rechts();
    EXPECT_EQ(run.tversatz, 1);
    EXPECT_EQ(run.tskip, 2);
    EXPECT_EQ(view.m_bild, 64);
    // A window now covers 64 records, so the start at anf + 32 is rounded down to anf.
    EXPECT_EQ(view.tStart, anf);
    pages.cmd_v_rechts();
    EXPECT_EQ(run.tversatz, 2);
    EXPECT_EQ(view.m_bild, 32);
    pages.cmd_v_rechts();  // nothing more to cut
    EXPECT_EQ(run.tversatz, 2);
    pages.v_links();
    EXPECT_EQ(run.tversatz, 1);
    EXPECT_EQ(run.tskip, 2);
    EXPECT_EQ(view.tStart, anf);
    pages.v_links();
    pages.v_links();  // refused at tversatz 0: no redraw
    EXPECT_EQ(run.tversatz, 0);
    // One drawing for the selection, one for down, three for right, the last of which cuts
    // nothing, and two for left. The refused press of left adds none.
    EXPECT_EQ(draws, 1 + 1 + 3 + 2);
}

TEST_F(Pages, UpAndDownWrapAround) {
    struct Case {
        int feld;
        std::vector<int> downs;  // tStart - anf after each press of down
        std::vector<int> ups;    // after each press of up, from the first window
    };
    // A window moves by 32 records and wraps at the field size: 128 has starts 0, 32, 64 and 96,
    // and up from 0 goes to 96. A 32 field has one window, so each press returns to 0.
    const Case cases[] = {
        {64, {32, 0}, {32, 0}},
        {128, {32, 64, 96, 0}, {96, 64}},
        {32, {0, 0}, {0}},
    };
    for (const Case& c : cases) {
        const int anf = field("E_A", c.feld);
        show("E_A");
        for (int expected : c.downs) {
            pages.v_tief();
            EXPECT_EQ(*view.tStart - anf, expected) << c.feld;
        }
        view.tStart = anf;
        for (int expected : c.ups) {
            pages.v_hoch();
            EXPECT_EQ(*view.tStart - anf, expected) << c.feld;
        }
        // Empties the zeit table so that the next field size starts without the records of this
        // one.
        t.zeit().zap();
    }
}

TEST_F(Pages, ArrowsDoNothingBeforeADisciplineIsShown) {
    field("E_A", 64);
    pages.v_hoch();
    pages.v_tief();
    pages.cmd_v_rechts();
    pages.v_links();
    EXPECT_EQ(draws, 0);
    // Without a start position there is no window to move, and the arrows must not invent one.
    EXPECT_FALSE(view.tStart.has_value());
}

TEST_F(Pages, FiveHundredTwelveAcceptsFourCuts) {
    const int anf = field("E_A", 512);
    show("E_A");
    view.tStart = anf + 7 * 32;  // the eighth window
    // Each accepted cut doubles the window and rounds the start down to a multiple of it: 224
    // becomes 192 with 64 records, 128 with 128, and 0 with 256. The fifth press is past the limit
    // of four cuts and changes nothing.
    const int starts[] = {6 * 32, 4 * 32, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        pages.cmd_v_rechts();
        EXPECT_EQ(*view.tStart - anf, starts[i]) << i;
        EXPECT_EQ(run.tversatz, std::min(i + 1, 4));
    }
    EXPECT_EQ(run.tskip, 16);
}

TEST_F(Pages, PreviousAndNextStepThroughTheSelectableDisciplines) {
    field("E_A", 64);
    field("E_B", 16);
    field("E_C", 32);
    field("D_A", 32);
    t.discipline("E_D", "ohne Feld", 16);  // a name but no block: akt is set, the block missing
    lock("E_B");
    {
        // Clears akt for E_D, which together with the locked E_B leaves E_A, E_C and D_A to step
        // through.
        dbf::Cursor& d = t.tables().cursor("ko_disz");
        for (int r = 1; r <= d.table().recordCount(); ++r)
            if (d.table().row(r).str("disz") == "E_D") d.table().row(r).setLogic("akt", false);
    }
    view.bar_code_aktiv = true;
    pages.cmd_vorwaerts();
    EXPECT_EQ(shownCode(), "E_A");
    EXPECT_EQ(fronts.back(), 3);
    // The step pauses the scanner and resumes it afterwards; resuming is what arms the timer with
    // 150.
    EXPECT_EQ(armed, std::vector<int>{150});
    EXPECT_FALSE(view.bar_code_pause);
    const char* forward[] = {"E_C", "D_A", "E_A"};
    for (const char* c : forward) {
        pages.cmd_vorwaerts();
        EXPECT_EQ(shownCode(), c);
    }
    const char* back[] = {"D_A", "E_C", "E_A", "D_A"};
    for (const char* c : back) {
        pages.cmd_rueckw();
        EXPECT_EQ(shownCode(), c);
    }
    // the shown discipline locked meanwhile: next gives the second, previous the last
    pages.cmd_rueckw();
    ASSERT_EQ(shownCode(), "E_C");
    lock("E_C");
    pages.cmd_vorwaerts();
    // With E_C locked the list is E_A and D_A, so the second entry is D_A.
    EXPECT_EQ(shownCode(), "D_A");
    lock("E_C", false);
    lock("E_A");
    pages.cmd_rueckw();
    // E_C is back and E_A is locked, so the list is E_C and D_A, and previous from D_A gives E_C.
    EXPECT_EQ(shownCode(), "E_C");
    // the 16 field comes on Page4
    lock("E_B", false);
    pages.cmd_rueckw();
    EXPECT_EQ(shownCode(), "E_B");
    EXPECT_EQ(fronts.back(), 4);
    EXPECT_EQ(view.p_page, 4);
}

TEST_F(Pages, NoSelectableDisciplineGivesTheInfoBoxes) {
    field("E_A", 32);
    lock("E_A");
    view.bar_code_aktiv = false;
    pages.cmd_vorwaerts();
    pages.cmd_rueckw();
    pages.cmd_dWahl();
    // Each of the three operations shows its own box and draws nothing. Next has a different text
    // from previous and the popup.
    ASSERT_EQ(t.desk().count("info"), 3);
    EXPECT_EQ(t.desk().shown[0].text, "Es wurde noch kein KO-Feld erstellt, oder ein Externes eingebunden !");
    EXPECT_EQ(t.desk().shown[1].text, "Es wurde noch keine Disziplin im Setzprogramm erstellt !");
    EXPECT_EQ(t.desk().shown[2].text, "Es wurde noch keine Disziplin im Setzprogramm erstellt !");
    EXPECT_EQ(t.desk().shown[0].timeoutMs, 1500);
    EXPECT_EQ(draws, 0);
    // without scanning the popup's pause stays set
    EXPECT_TRUE(view.bar_code_pause);
    EXPECT_TRUE(armed.empty());
}

TEST_F(Pages, DisciplinePopupListsTheSelectableAndCountsTheLocked) {
    field("E_A", 64);
    field("E_B", 16);
    field("E_C", 32);
    lock("E_C");
    t.tables().cursor("ko_disz").table().row(2).setStr("gew1_name", "Sieger");
    // The desk answers the three popups in turn: entry 1 is E_B, entry 3 is the line with the
    // count, and -1 closes the menu.
    t.desk().menuChoices = {1, 3, -1};
    pages.cmd_dWahl();
    ASSERT_EQ(t.desk().count("menu"), 1);
    const testing_support::Shown& menu = t.desk().shown[0];
    EXPECT_EQ(menu.items, QStringList({"Disz E_A", "Disz E_B", "-", " gesperrt =  1"}));
    EXPECT_EQ(menu.checked, (std::vector<bool>{false, true, false, false}));  // the champion's mark
    EXPECT_EQ(shownCode(), "E_B");
    EXPECT_EQ(fronts.back(), 4);
    pages.cmd_dWahl();  // the count cannot be chosen
    pages.cmd_dWahl();  // closed without a choice
    EXPECT_EQ(shownCode(), "E_B");
    // Only the first popup led to a selection, so there is just one drawing.
    EXPECT_EQ(draws, 1);
}

TEST_F(Pages, EndLeavesToTheStartPageWithTheTablesClosed) {
    field("E_A", 32);
    show("E_A");
    view.bar_code_aktiv = true;
    bool scannerLeft = false;
    // Starts from the fixture's hooks, so the calls still land in its vectors, and adds the two
    // that leaving needs. The flag is declared before own and therefore outlives the lambda that
    // refers to it.
    PageHooks h = hooks();
    h.leaveScanner = [&] { scannerLeft = true; };
    h.closeTableWindow = [] { return true; };
    BracketPages own(ctx, h);
    own.cmd_end();
    EXPECT_EQ(fronts.back(), 1);
    // Page 1 is brought to the front, but p_page still holds the bracket page that was shown last.
    EXPECT_EQ(view.p_page, 3);
    EXPECT_TRUE(scannerLeft);
    // An interval of 0 stops the focus timer, and the pause stays set after leaving.
    EXPECT_EQ(armed.back(), 0);
    EXPECT_TRUE(view.bar_code_pause);
    EXPECT_FALSE(t.tables().isOpen("dDisz"));
    EXPECT_FALSE(t.tables().isOpen("ko_disz"));
    EXPECT_EQ(t.settings().mtisch_form, "JA");
}

TEST_F(Pages, ResumingArmsTheFocusTimerOnlyWhileScanning) {
    for (bool scanning : {true, false}) {
        armed.clear();
        view.bar_code_aktiv = scanning;
        pages.barcode_anhalten();
        EXPECT_TRUE(view.bar_code_pause);
        pages.barcode_fortsetzen();
        EXPECT_FALSE(view.bar_code_pause);
        EXPECT_EQ(armed, scanning ? std::vector<int>{150} : std::vector<int>{});
    }
}

TEST_F(Pages, KOFelderStepsOnlyThroughNamedActiveDisciplines) {
    field("E_A", 32);
    field("E_B", 16);
    field("E_C", 16);
    dbf::Table& d = t.tables().cursor("ko_disz").table();
    for (int r = 1; r <= d.recordCount(); ++r) {
        // E_B fails by its akt flag and E_C by a name made of blanks alone, which counts as no
        // name.
        if (d.row(r).str("disz") == "E_B") d.row(r).setLogic("akt", false);
        if (d.row(r).str("disz") == "E_C") d.row(r).setStr("bemerkung", "   ");
    }
    // The tables are closed so that openForPages opens them itself and sets up which disciplines
    // the cursor steps through; the cursor is then fetched anew.
    t.tables().closeAll();
    ASSERT_TRUE(openForPages(t.tables(), t.desk()));
    dbf::Cursor& disz = t.tables().cursor("ko_disz");
    QStringList seen;
    for (bool ok = disz.first(); ok; ok = disz.next()) seen << disz.row().trimmed("disz");
    EXPECT_EQ(seen, QStringList{"E_A"});
    for (const char* alias : {"ko_teiln", "spiele", "schiris", "dDisz"}) EXPECT_TRUE(t.tables().isOpen(alias)) << alias;
    EXPECT_EQ(t.tables().cursor("ko_teiln").order(), "lfd_nr");
}

TEST_F(Pages, ThePaperColourIsKeptForTheShownDisciplineOnly) {
    field("E_A", 32);
    field("E_B", 32);
    int asked = 0;
    // Stands in for the colour dialog: it counts its calls and checks that it is offered the
    // colour now in use.
    const auto pick = [&](int current) {
        ++asked;
        EXPECT_EQ(current, view.m_papfarbe);
        return 8421631;
    };
    pages.papierfarbe(3, pick);  // nothing shown yet: no dialog, nothing kept
    EXPECT_EQ(asked, 0);
    show("E_B");
    const int before = draws;
    // The discipline is shown on Page3, but the call names Page4, and it is that page's model that
    // takes the colour.
    pages.papierfarbe(4, pick);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.m_papfarbe, 8421631);
    EXPECT_EQ(pages.page4().shape_farb, 8421631);
    EXPECT_EQ(draws, before + 1);
    dbf::Table& d = t.tables().cursor("ko_disz").table();
    // Looks at each row, so a colour written to E_A as well would be noticed.
    for (int r = 1; r <= d.recordCount(); ++r)
        EXPECT_EQ(d.row(r).integer("pap_farbe"), d.row(r).str("disz") == "E_B" ? 8421631 : store::def::kWhite)
            << d.row(r).str("disz").toStdString();
}

TEST_F(Pages, TheScanningSwitchIsKeptInKoconfigAndSwitchingOnEndsAPause) {
    // The table starts out closed, and setScanning has to open it for the write and close it
    // again. The test then reopens it to read the stored value.
    t.tables().close("koconfig");
    for (bool on : {true, false}) {
        view.bar_code_pause = true;
        pages.setScanning(on);
        EXPECT_FALSE(t.tables().isOpen("koconfig"));
        dbf::Cursor& cfg = t.tables().open("koconfig");
        ASSERT_TRUE(cfg.first());
        EXPECT_EQ(cfg.row().logic("barcod_ein"), on);
        t.tables().close("koconfig");
        EXPECT_EQ(t.settings().mbarcode_ein, on);
        EXPECT_EQ(view.bar_code_aktiv, on);
        // Switching on ends the pause set above, while switching off leaves it in place.
        EXPECT_EQ(view.bar_code_pause, !on);
    }
}

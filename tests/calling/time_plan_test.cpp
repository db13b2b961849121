// The time plan without its widgets: the window's state taken from the seeding page or the
// bracket page, what it shows, its moves, the write-back of the boxes and the label events
// that reach the bracket engine through this window.
#include "calling/time_plan.h"

#include "bracket/context.h"
#include "bracket/name_menu.h"
#include "bracket/selection.h"
#include "bracket/winner.h"
#include "bracket_pages/pages.h"
#include "calling/slips.h"
#include "dbf/table.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace calling;

namespace {

class TimePlan : public ::testing::Test {
protected:
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    bracket_pages::BracketPages pages{ctx, {}, [](const dbf::Table&, const QString&) { return true; }};
    std::vector<int> pageDrawnAt;  // tStart at every drawing of the bracket page
    std::vector<std::vector<referees::Slip>> previews;
    int anf = 0;

    void SetUp() override {
        ctx.hooks.feld_anzeigen = [this](int a) {
            pageDrawnAt.push_back(view.tStart.value_or(-1));
            pages.feld_anzeigen(a == 16 ? 4 : 3);
        };
        ctx.hooks.rundenLabel = [](int, int) { return QStringLiteral("the page's caption"); };
        ctx.hooks.zettelVorschau = [this](const QString&) {
            previews.push_back(referees::readSlips(referees::zettel(ctx).table()));
        };
        t.participants(64);
    }
    // A singles field of n places with participants 1..filled, shown on the bracket pages.
    void field(int n, int filled) {
        t.discipline("E_A", "Herren A", n);
        // another discipline's block first, so that the block does not start at record 1
        t.discipline("E_B", "Damen", 16);
        t.fullBlock("E_B", 16, 0);
        anf = t.fullBlock("E_A", n, filled);
        ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        pageDrawnAt.clear();
    }
    dbf::Table& zeit() { return t.zeit(); }
    // the bracket text of participant nr
    static QString name(int nr) { return QStringLiteral("%1-Name%2 Vorname%2").arg(nr, 3).arg(nr); }
    static QStringList captions(const ZeitplanModel& m) {
        return {m.caption[1], m.caption[2], m.caption[3], m.caption[4]};
    }
    // first-round positions the window covers
    static std::pair<int, int> places(const ZeitplanState& s) {
        return {s.z_start - s.z_anf + 1, s.z_start - s.z_anf + s.step()};
    }
};

}  // namespace

TEST_F(TimePlan, TheCaptionsOfEverySizeAndCut) {
    struct Case {
        int feld;
        std::vector<QStringList> byCut;  // from no round cut to the last cut possible
    };
    const Case cases[] = {
        {32, {{"1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale"}, {"2. Runde", "1/4 Runde", "1/2 Finale", "Finale"}}},
        {64,
         {{"1. Runde", "2. Runde", "1/8 Finale", "1/4 Finale"},
          {"2. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"},
          {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}}},
        {128,
         {{"1. Runde", "2. Runde", "3. Runde", "1/8 Finale"},
          {"2. Runde", "3. Runde", "1/8 Finale", "1/4 Finale"},
          {"3. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"},
          {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}}},
        {256,
         {{"1. Runde", "2. Runde", "3. Runde", "1/16 Finale"},
          {"2. Runde", "3. Runde", "1/16 Finale", "1/8 Finale"},
          {"3. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale"},
          {"1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale"},
          {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}}},
        {512,
         {{"1. Runde", "2. Runde", "3. Runde", "4. Runde"},
          {"2. Runde", "3. Runde", "4. Runde", "1/16 Finale"},
          {"3. Runde", "4. Runde", "1/16 Finale", "1/8 Finale"},
          {"4. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale"},
          {"1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale"},
          {"1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}}},
    };
    for (const Case& c : cases) {
        t.discipline("E_C", "Jugend", c.feld);
        const int a = t.fullBlock("E_C", c.feld, 0);
        ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_C"));
        Zeitplan plan(ctx, "Haupt");
        for (size_t cut = 0; cut < c.byCut.size(); ++cut) {
            EXPECT_EQ(plan.state().z_versatz, int(cut)) << c.feld;
            EXPECT_EQ(captions(plan.model()), c.byCut[cut]) << c.feld << " cut " << cut;
            EXPECT_EQ(plan.model().feld_gr, dbf::rightAligned(c.feld, 4) + "-er Feld");
            plan.rechts(entriesOf(plan.model()));
        }
        // right is refused once 16 first-column entries remain
        EXPECT_EQ(plan.state().z_versatz, int(c.byCut.size()) - 1) << c.feld;
        EXPECT_EQ(plan.state().z_bild, 16) << c.feld;
        // the next size's block goes where this one was
        t.tables().closeAll();
        dbf::Table& z = zeit();
        for (int r = a + 1; r <= a + c.feld; ++r) z.setDeleted(r, true);
        z.pack();
    }
}

TEST_F(TimePlan, ASixteenFieldStaysWhereItIs) {
    field(16, 16);
    Zeitplan plan(ctx, "Haupt");
    const ZeitplanModel& m = plan.model();
    EXPECT_EQ(captions(m), (QStringList{"1. Runde", "1/4 Finale", "1/2 Finale", "Finale"}));
    EXPECT_FALSE(m.linieOben);
    EXPECT_FALSE(m.linieUnten);
    EXPECT_EQ(m.disz_txt, "Herren A");
    EXPECT_EQ(m.feld_gr, "  16-er Feld");
    EXPECT_EQ(m.beenden, "    Eingabe beenden.     Zurück zum KO-Feld");
    EXPECT_TRUE(m.labelEvents);
    // up, down and right still save and redraw: a typed box reaches the table
    ZeitplanEntries e = entriesOf(m);
    int minute = 0;
    for (auto move : {&Zeitplan::hoch, &Zeitplan::tief, &Zeitplan::rechts}) {
        e.tisch[8] = " 4";
        e.zeit[8] = QStringLiteral("10%1").arg(++minute, 2, 10, QLatin1Char('0'));
        (plan.*move)(e);
        EXPECT_EQ(plan.state().z_start, anf);
        EXPECT_EQ(plan.state().z_versatz, 0);
        EXPECT_EQ(zeit().row(anf + 4).str("z_1"), e.zeit[8]);
        EXPECT_EQ(plan.model().box[8].zeit, e.zeit[8]) << "drawn again";
    }
    plan.links(e);
    EXPECT_EQ(plan.state().z_start, anf);
}

TEST_F(TimePlan, WhatTheWindowShowsWithAndWithoutRoundsCut) {
    field(64, 32);
    t.playRound(anf, 64, 1);
    zeit().row(anf + 1).setLogic("ss", true);
    zeit().row(anf + 5).setStr("farb1", "r+");
    zeit().row(anf + 6).setStr("t_1", " 7");
    zeit().row(anf + 6).setStr("z_1", "1430");
    Zeitplan plan(ctx, "Haupt");
    const ZeitplanModel& m = plan.model();
    EXPECT_EQ(m.F[1].caption, name(1));
    EXPECT_EQ(m.F[1].colour, (bracket_pages::Rgb{0, 120, 240}));    // locked
    EXPECT_EQ(m.F[3].colour, (bracket_pages::Rgb{196, 196, 196}));  // decided
    EXPECT_EQ(m.F[9].colour, (bracket_pages::Rgb{255, 128, 128}));  // called
    EXPECT_EQ(m.F[2].caption, name(1));                             // the winner of slots 1 and 2
    EXPECT_EQ(m.F[2].colour, (bracket_pages::Rgb{0, 255, 0}));
    EXPECT_EQ(m.F[1].tag, 3);
    EXPECT_EQ(m.F[3].tag, 1);
    EXPECT_EQ(m.F[2].tag, 6);
    EXPECT_EQ(m.F[16].tag, 0);
    EXPECT_EQ(m.snr[1], "1");
    EXPECT_EQ(m.snr[16], "16");
    EXPECT_EQ(m.box[12].recno, anf + 6);
    EXPECT_EQ(m.box[12].tisch, " 7");
    EXPECT_EQ(m.box[12].zeit, "1430");
    EXPECT_EQ(m.box[16].recno, anf + 8);
    EXPECT_EQ(m.box[30].recno, anf + 15);  // record 16 of the window gives only its name
    EXPECT_EQ(m.F[31].caption, name(16));
    EXPECT_FALSE(m.linieOben);
    EXPECT_TRUE(m.linieUnten);

    // one round cut: the first column shows the winners of places 1 to 32, every other record
    plan.rechts(entriesOf(m));
    const ZeitplanModel& c = plan.model();
    EXPECT_EQ(c.F[1].caption, name(1));
    EXPECT_EQ(c.F[3].caption, name(3));
    EXPECT_EQ(c.F[31].caption, name(31));
    EXPECT_EQ(c.box[2].recno, anf + 2);
    EXPECT_EQ(c.box[30].recno, anf + 30);
    EXPECT_EQ(c.snr[1], "1");  // the draw numbers of the winners shown
    EXPECT_EQ(c.snr[16], "31");
    // an empty winner: the number of places above the window, and the window's last place
    plan.tief(entriesOf(c));
    EXPECT_EQ(places(plan.state()), (std::pair{33, 64}));
    EXPECT_TRUE(plan.model().F[1].caption.isEmpty());
    EXPECT_EQ(plan.model().snr[1], "32");
    EXPECT_EQ(plan.model().snr[16], "64");
    EXPECT_TRUE(plan.model().snr[8].isEmpty());
    EXPECT_TRUE(plan.model().linieOben);
    EXPECT_FALSE(plan.model().linieUnten);
}

TEST_F(TimePlan, TheMovesOfA64Field) {
    field(64, 64);
    Zeitplan plan(ctx, "Haupt");
    auto e = [&] { return entriesOf(plan.model()); };
    // up on the first window goes to the last, down on the last back to the first
    plan.hoch(e());
    EXPECT_EQ(plan.state().z_start - anf, 48);
    plan.tief(e());
    EXPECT_EQ(plan.state().z_start, anf);
    plan.tief(e());
    plan.tief(e());
    plan.tief(e());
    EXPECT_EQ(plan.state().z_start - anf, 48);
    plan.tief(e());
    EXPECT_EQ(plan.state().z_start, anf);
    // right from places 17 to 32: step 2, back to place 1, the winners of places 1 to 32
    plan.tief(e());
    EXPECT_EQ(places(plan.state()), (std::pair{17, 32}));
    plan.rechts(e());
    EXPECT_EQ(plan.state().z_skip, 2);
    EXPECT_EQ(places(plan.state()), (std::pair{1, 32}));
    EXPECT_EQ(labelRecord(plan.state(), 1), anf + 1);
    EXPECT_EQ(labelRecord(plan.state(), 31), anf + 31);
    // left keeps the start: places 33 to 64 become 33 to 48
    plan.tief(e());
    EXPECT_EQ(places(plan.state()), (std::pair{33, 64}));
    plan.links(e());
    EXPECT_EQ(plan.state().z_skip, 1);
    EXPECT_EQ(places(plan.state()), (std::pair{33, 48}));
    // left with no round cut does nothing, not even a save
    const ZeitplanState before = plan.state();
    ZeitplanEntries typed = e();
    typed.zeit[2] = "0900";
    plan.links(typed);
    EXPECT_EQ(plan.state().z_start, before.z_start);
    EXPECT_TRUE(zeit().row(plan.state().z_start + 1).trimmed("z_1").isEmpty());
}

TEST_F(TimePlan, HauptModeStartsOnTheBracketPagesCutAndGoesBackToRoundOne) {
    field(64, 64);
    pages.v_tief();
    pages.cmd_v_rechts();
    ASSERT_EQ(run.tversatz, 1);
    Zeitplan plan(ctx, "Haupt");
    const ZeitplanState& s = plan.state();
    EXPECT_EQ(s.z_anf, anf);
    EXPECT_EQ(s.z_start, *view.tStart);
    EXPECT_EQ(s.z_versatz, 1);
    EXPECT_EQ(s.z_skip, 2);
    EXPECT_EQ(s.z_bild, 32);
    EXPECT_EQ(s.z_bem.trimmed(), "Herren A");
    EXPECT_EQ(captions(plan.model()), (QStringList{"2. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"}));
    plan.links(entriesOf(plan.model()));
    EXPECT_EQ(plan.state().z_versatz, 0);
    EXPECT_EQ(captions(plan.model()), (QStringList{"1. Runde", "2. Runde", "1/8 Finale", "1/4 Finale"}));
    // the bracket page keeps its own view
    EXPECT_EQ(run.tversatz, 1);
}

TEST_F(TimePlan, TheThirdPlaceRecordNeverGetsBoxes) {
    t.settings().platz_3_spiel = true;
    field(32, 32);
    zeit().row(anf + 32).setStr("t_1", " 9");
    zeit().row(anf + 32).setStr("z_1", "1800");
    Zeitplan plan(ctx, "Haupt");
    for (int cut = 0; cut < 2; ++cut) {
        for (int w = 0; w < 2; ++w) {
            for (const ZeitplanBox& b : plan.model().box) EXPECT_NE(b.recno, anf + 32);
            ZeitplanEntries blank;
            for (int n = 2; n <= 30; n += 2) blank.tisch[size_t(n)] = blank.zeit[size_t(n)] = "";
            plan.tief(blank);
        }
        plan.rechts(entriesOf(plan.model()));
    }
    plan.hoch(entriesOf(plan.model()));
    EXPECT_EQ(zeit().row(anf + 32).str("t_1"), " 9");
    EXPECT_EQ(zeit().row(anf + 32).str("z_1"), "1800");
    // the last window with no round cut: the block's last record shows its first-round name only
    Zeitplan last(ctx, "Haupt");
    last.tief(entriesOf(last.model()));
    EXPECT_EQ(last.model().F[31].caption, name(32));
    EXPECT_EQ(last.model().box[30].recno, anf + 31);
}

TEST_F(TimePlan, ABoxChangeOnARunningMatchTouchesOnlyItsTableAndTime) {
    field(32, 32);
    t.playingTables(4);
    for (int r : {anf + 3, anf + 4}) zeit().row(r).setStr("farb1", "r+");
    dbf::Row node = zeit().row(anf + 3);
    node.setStr("t_1", " 2");
    node.setStr("z_1", "1015");
    node.setStr("ztx", "10:15:00");
    node.setNum("schi", 9);
    dbf::Table& spiele = t.tables().use("spiele").table();
    spiele.row(2).setStr("ztx", "10:15:00");
    spiele.row(2).setStr("na_1", name(3));
    const QByteArray tableRow = spiele.rawRecord(2);
    std::vector<QByteArray> before;
    for (int r = 1; r <= zeit().recordCount(); ++r) before.push_back(zeit().rawRecord(r));

    Zeitplan plan(ctx, "Haupt");
    ZeitplanEntries e = entriesOf(plan.model());
    EXPECT_EQ(e.tisch[6], " 2");
    EXPECT_EQ(e.zeit[6], "1015");
    e.tisch[6] = "11";
    e.zeit[6] = "1430";
    plan.beenden(e);

    EXPECT_EQ(node.str("t_1"), "11");
    EXPECT_EQ(node.str("z_1"), "1430");
    EXPECT_EQ(node.str("ztx"), "10:15:00");
    EXPECT_EQ(node.integer("schi"), 9);
    EXPECT_EQ(node.str("farb2").trimmed(), "g+");
    EXPECT_EQ(spiele.rawRecord(2), tableRow);
    // every other record as it was
    for (int r = 1; r <= zeit().recordCount(); ++r)
        if (r != anf + 3) {
            EXPECT_EQ(zeit().rawRecord(r), before[size_t(r - 1)]) << r;
        }
    // the copy for the shared folder follows the next bracket change, not this write
    EXPECT_FALSE(run.changes.marked(store::Changed::Zeit));
}

TEST_F(TimePlan, SetzenModeWorksOnTheWorkCopyAndMarksItUnsaved) {
    field(32, 32);
    dbf::Cursor& work = seeding::newWorkCopy(t.tables(), "E_C", 64);
    work.table().row(5).setStr("spi", "5-Name5 Vorname5");
    view.s_feld = 64;
    view.s_bem = "Jugend U18        ";
    view.s_papfarbe = 12345;
    view.s_speichern = false;
    view.bar_code_aktiv = true;
    view.bar_code_pause = true;
    std::vector<int> armed;
    ctx.hooks.armTimer = [&](int ms) { armed.push_back(ms); };
    const QByteArray zeitBefore = zeit().fileImage();

    Zeitplan plan(ctx, "SETZEN");
    const ZeitplanState& s = plan.state();
    EXPECT_TRUE(s.setzen());
    EXPECT_EQ(s.z_anf, 0);
    EXPECT_EQ(s.z_start, 0);
    EXPECT_EQ(s.z_feld, 64);
    EXPECT_EQ(s.z_bild, 64);
    EXPECT_EQ(plan.model().disz_txt, "Jugend U18");
    EXPECT_EQ(plan.model().shape_farb, 12345);
    EXPECT_EQ(plan.model().beenden, "    Eingabe beenden.     Zurück zum Setzprogramm");
    EXPECT_FALSE(plan.model().labelEvents);
    EXPECT_EQ(plan.model().F[9].caption, "5-Name5 Vorname5");
    // opened and closed at once: the copy counts as changed
    plan.beenden(entriesOf(plan.model()));
    EXPECT_EQ(view.s_speichern, std::optional<bool>(true));
    EXPECT_FALSE(view.bar_code_pause);
    EXPECT_EQ(armed, std::vector<int>{150});

    // typed times go into the copy, not into zeit; the labels offer nothing
    Zeitplan again(ctx, "SETZEN");
    ZeitplanEntries e = entriesOf(again.model());
    e.zeit[2] = "1430";
    e.tisch[2] = "3 ";
    again.tief(e);
    EXPECT_EQ(work.table().row(1).str("z_1"), "1430");
    EXPECT_EQ(work.table().row(1).str("t_1"), "3 ");
    bool ran = false;
    again.labelEvent([&](int) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(zeit().fileImage(), zeitBefore);

    // without the work copy there is nothing to plan
    seeding::closeWorkCopy(t.tables());
    Zeitplan none(ctx, "SETZEN");
    EXPECT_EQ(none.table(), nullptr);
}

TEST_F(TimePlan, ALabelEventAfterAMoveReachesTheRecordShown) {
    t.settings().mit = false;
    field(64, 64);
    view.bar_code_aktiv = true;
    view.bar_code_pause = true;
    Zeitplan plan(ctx, "Haupt");
    plan.tief(entriesOf(plan.model()));
    ASSERT_EQ(places(plan.state()), (std::pair{17, 32}));
    // the winner of F1 (place 17) against F3 (place 18) through the name menu of F1
    t.desk().treeChoices = {{1, -1}};
    t.desk().winnerChoices = {0};
    t.desk().results = {"5,7,9"};
    std::vector<std::pair<int, QString>> written;
    bracket::NameMenuOps ops;
    ops.gewinner = [this](int page, int n, int tag) { bracket::mnu2a_gewinner(ctx, page, n, tag); };
    plan.labelEvent([&](int page) { bracket::menu_fld(ctx, ops, page, 1, plan.model().F[1].tag); },
                    [&](int n, const QString& text) {
                        written.push_back({n, text});
                    });

    EXPECT_EQ(dbf::rtrim(zeit().row(anf + 17).str("gew")), name(17));
    EXPECT_TRUE(zeit().row(anf + 1).trimmed("gew").isEmpty());
    EXPECT_EQ(written, (std::vector<std::pair<int, QString>>{{2, name(17)}}));
    // the window is drawn again from the table, the bracket page with its own view
    EXPECT_EQ(plan.model().F[2].caption, name(17));
    EXPECT_EQ(pageDrawnAt, std::vector<int>{anf});
    EXPECT_EQ(view.tStart, std::optional<int>(anf));
    EXPECT_EQ(view.p_page, std::optional<int>(3));
    EXPECT_EQ(run.tversatz, 0);
    // the winner form resumed the timer; the window takes the pause back
    EXPECT_TRUE(view.bar_code_pause);
    EXPECT_EQ(ctx.hooks.rundenLabel(3, 1), "the page's caption");
}

TEST_F(TimePlan, ASingleSlipTakesItsRoundNameFromTheRoundTable) {
    t.settings().mit = true;
    field(32, 32);
    t.playRound(anf, 32, 1).playRound(anf, 32, 2);
    Zeitplan plan(ctx, "Haupt");
    plan.rechts(entriesOf(plan.model()));
    ASSERT_EQ(plan.state().z_versatz, 1);
    // F2 and F6 of the second column meet in the quarterfinal of node 4
    ASSERT_EQ(plan.model().F[2].tag, 6);
    plan.labelEvent([&](int page) { schi_direkt_liste(ctx, page, 2, 6, "direkt"); });
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].size(), 1u);
    const referees::Slip& s = previews[0][0];
    EXPECT_EQ(s.runde, "1/4 Finale");
    EXPECT_TRUE(s.barcode.endsWith("-H")) << s.barcode.toStdString();
    EXPECT_EQ(s.srecno, anf + 4);
    EXPECT_EQ(zeit().row(anf + 4).str("r1"), "#");
    EXPECT_EQ(ctx.hooks.rundenLabel(3, 2), "the page's caption");
}

TEST_F(TimePlan, ThePaperColourCannotBeChangedHere) {
    field(16, 4);
    view.m_papfarbe = 255;
    Zeitplan plan(ctx, "Haupt");
    EXPECT_EQ(plan.model().shape_farb, 255);
    t.desk().answers = {platform::Answer::Ok};
    plan.shape_farb();
    const auto m = t.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Farbänderung hier nicht möglich.");
    EXPECT_EQ(m[0].title, "MELDUNG:");
    EXPECT_EQ(m[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(view.m_papfarbe, 255);
}

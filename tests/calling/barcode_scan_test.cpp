// Reading scanned slips back: the codes as the slips write them, refused and unknown codes,
// the winner entry of a running match, the call by scan with its display, the later rounds,
// decided and locked pairs and the third place.
#include "calling/barcode_scan.h"

#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "bracket/third_place.h"
#include "bracket_pages/pages.h"
#include "dbf/table.h"
#include "referees/barcode_text.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using calling::PairResult;
using platform::Answer;
using referees::ScanVerdict;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// A desk that writes its menus and boxes into the same log as the scan display.
class LoggingDesk : public testing_support::ScriptedDesk {
public:
    std::vector<QString>* log = nullptr;
    int clickMenu(const QStringList& items, const QString& title, const platform::Place& place) override {
        log->push_back("menu");
        return ScriptedDesk::clickMenu(items, title, place);
    }
    Answer message(const platform::Message& m) override {
        log->push_back("message");
        return ScriptedDesk::message(m);
    }
};

QByteArray bytesOf(dbf::Table& t) {
    QByteArray all = QByteArray::number(t.recordCount());
    for (int r = 1; r <= t.recordCount(); ++r) all += t.rawRecord(r);
    return all;
}

// Damen (E_B, 16, full) before Herren (E_A, 32, full) in zeit, four tables, calling on and
// scanning on; the pages draw into their models; ko_disz shows the named disciplines with a
// bracket, as in the bracket part.
struct Scan {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    LoggingDesk desk;
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, desk, t.clock()};
    bracket_pages::BracketPages pages{ctx, {}, [](const dbf::Table&, const QString&) { return true; }};
    std::vector<int> timer;  // every interval armed, 0 = stopped
    std::vector<QString> log;
    std::vector<bool> pauseWhileMldg;
    int damen = 0, herren = 0;

    explicit Scan(int herrenFeld = 32, bool platz3 = false) {
        desk.log = &log;
        desk.whileMldg = [this](const QString&) { pauseWhileMldg.push_back(view.bar_code_pause); };
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        ctx.hooks.armTimer = [this](int ms) { timer.push_back(ms); };
        ctx.hooks.showScanDisplay = [this](int page, const QString& a, const QString& b, const QString& r) {
            log.push_back(QStringLiteral("display %1: %2 | %3 | %4").arg(page).arg(a, b, r));
        };
        ctx.hooks.hideScanDisplay = [this] { log.push_back("hidden"); };
        t.settings().mit = true;
        t.settings().platz_3_spiel = platz3;
        view.bar_code_aktiv = true;
        t.participants(herrenFeld + 20);
        t.discipline("E_B", "Damen", 16).discipline("E_A", "Herren", herrenFeld);
        damen = t.fullBlock("E_B", 16, 16);
        herren = t.fullBlock("E_A", herrenFeld, herrenFeld);
        t.playingTables(4);
        dbf::Cursor& disz = t.tables().cursor("ko_disz");
        const int bem = disz.table().requireField(u"bemerkung"), akt = disz.table().requireField(u"akt");
        disz.setFilter([bem, akt](const dbf::Row& r) {
            return !r.table().str(r.recno(), bem).trimmed().isEmpty() && r.table().logic(r.recno(), akt);
        });
        t.tables().use("schiris");
        show("E_B");
    }
    void show(const QString& code) { ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code)); }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    QString name(int r, const char* field = "spi") { return dbf::rtrim(zeit(r).str(field)); }
    QByteArray tables() { return bytesOf(t.zeit()) + bytesOf(spiele()) + bytesOf(pool()); }
    void scan(const QString& code) {
        timer.clear();
        log.clear();
        pauseWhileMldg.clear();
        desk.shown.clear();
        calling::barcode_auswert(ctx, code);
    }
    int lastTimer() const { return timer.empty() ? -1 : timer.back(); }
    std::vector<testing_support::Shown> shownOf(const QString& kind) const {
        std::vector<testing_support::Shown> out;
        for (const auto& s : desk.shown)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

QString code(const QString& disz, int nr1, int nr2, char runde) {
    return referees::schiri_barcode(disz, nr1, nr2, QLatin1Char(runde));
}

}  // namespace

// Every discipline, numbers from 0 to 999 and every round letter: the scan reads back what the
// slip wrote; the round letters lead back to their round names.
TEST(BarcodeScan, CodesAreReadBackAsTheSlipsWriteThem) {
    QStringList codes;
    for (char c = 'A'; c <= 'O'; ++c) codes << QStringLiteral("E_") + QLatin1Char(c);
    for (char c = 'A'; c <= 'L'; ++c) codes << QStringLiteral("D_") + QLatin1Char(c);
    for (const QString& disz : codes) {
        for (const auto& [nr1, nr2] : {std::pair{0, 999}, {7, 70}, {123, 456}, {999, 1}}) {
            for (const store::RoundName& r : store::runden_bez) {
                const QString text = code(disz, nr1, nr2, r.letter[0]);
                const referees::ScanCheck c = referees::checkScan(QStringLiteral("  ") + text + QStringLiteral(" "));
                ASSERT_EQ(c.verdict, ScanVerdict::Slip) << text;
                EXPECT_EQ(c.slip, (referees::SlipCode{disz, nr1, nr2, QLatin1Char(r.letter[0])})) << text;
                EXPECT_EQ(referees::rundenName(QLatin1Char(r.letter[0])), QString::fromUtf8(r.name));
            }
        }
    }
    // "D_L" begins with the hyphen that VYK's slips carry further in
    EXPECT_EQ(code("D_L", 5, 6, 'B'), "-AAFAAG-B");
    EXPECT_EQ(referees::rundenName(QLatin1Char('Z')), "");
    EXPECT_EQ(referees::rundenName(QLatin1Char('b')), "");
}

// Garbage, wrong lengths, lower case, VYK's slips and numbers in no bracket: the popup with its
// time (or none), the focus timer afterwards, and zeit, spiele and schiris unchanged byte for
// byte. The pause is set only while the popup shows; a pause set before the scan stops the
// timer at the end.
TEST(BarcodeScan, RefusedAndUnknownCodesChangeNothing) {
    Scan f(32, true);
    const struct Case {
        const char* text;
        const char* message;  // "" = no popup
        int ms;
        int timerAfter;
        bool pausedBefore = false;
    } cases[] = {
        {"", "", 0, 150},
        {"    ", "", 0, 150},
        {"", "", 0, 0, true},
        {"#?%&*", "Falscher  Code  !", 1500, 150},
        {"AAABAAC-BX", "Falscher  Code  !", 1500, 150},              // 10 characters
        {"AAABAAC-BAAABAAC-B", "Falscher  Code  !", 1500, 150},      // two slips run together
        {"AAABAACBB", "Falscher  Code  !", 1500, 150},               // nine without "-"
        {"AAAB-AACB", "Falscher  Code  !", 1500, 150},               // the hyphen elsewhere
        {"aaabaac-b", "Fehler:   fehlende Disziplin !", 2500, 150},  // lower case
        {"1AAABAC-B", "Fehler:   fehlende Disziplin !", 2500, 150},
        {"AAAKAAC-B", "Fehler-Code:   1.Spieler !", 2500, 150},
        {"AAAAAAc-B", "Fehler-Code:   2.Spieler !", 2500, 150},
        {"A-B+CDEFG", "Falsch:    VYK - Schiri-Zettel !", 2500, 200},  // "+" after a hyphen at 2
        {"E-12345/O", "Falsch:    VYK - Schiri-Zettel !", 2500, 200},
        {"E-1234567/", "Falsch:    VYK - Schiri-Zettel !", 2500, 200},
        {"AB-C", "Falsch:    VYK - Schiri-Zettel !", 2500, 200},  // shorter than 9
        {"AJJJJJI-B", "", 0, 150},                                // numbers in no bracket
        {"AJJJJJI-A", "", 0, 150},                                // ... also as a third-place slip
        {"CAABAAC-B", "", 0, 150},                                // a discipline without a bracket
        {"-AABAAC-B", "", 0, 150},                                // "D_L": no bracket either
        {"AAAB AAC-B", "Falscher  Code  !", 1500, 150},
        {"AJJJJJI-B", "", 0, 0, true},  // the pause set before
    };
    const QByteArray before = f.tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.view.bar_code_pause = c.pausedBefore;
        f.scan(QString::fromUtf8(c.text));
        const auto popups = f.shownOf("mldg");
        if (*c.message) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(popups[0].timeoutMs, c.ms);
            EXPECT_EQ(f.pauseWhileMldg, std::vector<bool>{true});
            EXPECT_FALSE(f.view.bar_code_pause);
        } else {
            EXPECT_TRUE(popups.empty());
        }
        EXPECT_EQ(f.shownOf("message").size(), 0u);
        ASSERT_FALSE(f.timer.empty());
        EXPECT_EQ(f.timer.front(), 0);  // stopped while the code is read
        EXPECT_EQ(f.lastTimer(), c.timerAfter);
        EXPECT_EQ(f.tables(), before);
    }
}

// The table list is searched first: the winner entry opens for the table's match even while
// another discipline is shown, also when the row holds the two numbers the other way round
// (a call from the lower player's label). The winner form's 200 ms give way to the 150 ms of
// the evaluation's end.
TEST(BarcodeScan, RunningMatchOpensItsWinnerEntryInItsDiscipline) {
    for (const bool fromLowerLabel : {false, true}) {
        SCOPED_TRACE(fromLowerLabel ? "called from the lower label" : "called from the upper label");
        Scan f;
        f.show("E_A");
        f.view.p_page = 3;
        f.desk.menuChoices = {2};
        f.desk.answers = {Answer::Ok};
        // match 3 of Herren: slots 5 and 6
        bracket::mnu1a_spi_aufruf(f.ctx, 3, fromLowerLabel ? 11 : 9, fromLowerLabel ? 9 : 11);
        ASSERT_EQ(f.zeit(f.herren + 5).trimmed("farb1"), "r+");
        ASSERT_EQ(f.spiele().row(3).integer("nr1"), fromLowerLabel ? 6 : 5);
        f.show("E_B");
        const QByteArray before = f.tables();

        f.desk.winnerChoices = {-1};
        f.scan(code("E_A", 5, 6, 'B'));
        const auto forms = f.shownOf("gewinner");
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0].items, (QStringList{" " + f.name(f.herren + 5), " " + f.name(f.herren + 6)}));
        EXPECT_EQ(*f.view.m_disz, "E_A");
        EXPECT_EQ(f.run.s3, f.herren + 5);
        EXPECT_EQ(f.shownOf("menu").size(), 0u);
        EXPECT_EQ(f.timer, (std::vector<int>{0, 200, 150}));
        EXPECT_EQ(f.tables(), before);  // "Abbrechen": nothing entered
    }
}

// A ready first-round match: the scan display shows the pair and the round's name (none for a
// slip ending "-Z") while the free tables are offered at row 3, column 100 of the screen, to be
// chosen by a click; it is hidden before the confirmation box, whose default is Cancel. Cancel
// gives the pool's marks back and changes no bracket or table; OK calls the match.
TEST(BarcodeScan, ReadyFirstRoundMatchIsCalledWithTheScanDisplay) {
    for (const char letter : {'B', 'Z'}) {
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            SCOPED_TRACE(std::string(1, letter) + (answer == Answer::Ok ? " OK" : " Cancel"));
            Scan f;
            f.t.settings().iri = true;
            const QDateTime now = f.t.clock().current;
            const int row1 = f.t.poolRow(1, now.addSecs(-60), 1, "Damen");
            const int row2 = f.t.poolRow(2, now.addSecs(-120), 1, "Damen");
            const int ref = f.t.poolRow(40, now.addSecs(-600), 1, "Damen");
            const QByteArray zeitSpiele = bytesOf(f.t.zeit()) + bytesOf(f.spiele());
            f.desk.menuChoices = {1};
            f.desk.refereeSteps = {{Step::Choose, 0}};
            f.desk.answers = {answer};
            f.scan(code("E_A", 1, 2, letter));

            const QString upper = f.name(f.herren + 1), lower = f.name(f.herren + 2);
            const QString round = letter == 'B' ? "1. Runde" : "";
            EXPECT_EQ(f.log, (std::vector<QString>{"display 3: " + upper + " | " + lower + " | " + round, "menu",
                                                   "hidden", "message", "hidden"}));
            const auto menus = f.shownOf("menu");
            ASSERT_EQ(menus.size(), 1u);
            EXPECT_EQ(menus[0].title, "Tisch:");
            EXPECT_EQ(menus[0].place, platform::Place::screen(3, 100));
            EXPECT_TRUE(menus[0].clickOnly);
            EXPECT_EQ(menus[0].items, (QStringList{" 1", " 2", " 3", " 4"}));
            const auto boxes = f.shownOf("message");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "Schiedsrichterzettel:");
            EXPECT_EQ(boxes[0].defaultButton, 1);
            EXPECT_TRUE(boxes[0].text.contains(upper.leftJustified(22) + " - " + lower.leftJustified(22)));
            EXPECT_EQ(*f.view.m_disz, "E_A");
            EXPECT_EQ(f.run.s3, f.herren + 1);

            if (answer == Answer::Cancel) {
                EXPECT_EQ(bytesOf(f.t.zeit()) + bytesOf(f.spiele()), zeitSpiele);
                for (int r = 1; r <= f.pool().recordCount(); ++r) EXPECT_FALSE(f.pool().row(r).logic("spielt")) << r;
                EXPECT_FALSE(f.pool().row(ref).logic("erl"));
                EXPECT_EQ(f.timer, (std::vector<int>{0, 150, 150}));
            } else {
                const QString key = f.zeit(f.herren + 1).str("ztx");
                EXPECT_EQ(key, "14:35:00");
                EXPECT_EQ(f.zeit(f.herren + 1).str("t_1"), " 2");
                EXPECT_EQ(f.zeit(f.herren + 1).trimmed("farb1"), "r+");
                EXPECT_EQ(f.zeit(f.herren + 2).trimmed("farb1"), "r+");
                const dbf::Row tab = f.spiele().row(2);
                EXPECT_EQ(tab.str("ztx"), key);
                EXPECT_EQ(tab.trimmed("na_1"), upper.trimmed());
                EXPECT_EQ(tab.integer("nr1"), 1);
                EXPECT_EQ(tab.integer("nr2"), 2);
                EXPECT_EQ(tab.integer("nrs"), 40);
                EXPECT_EQ(tab.trimmed("feld"), "Herren");
                EXPECT_TRUE(f.pool().row(ref).logic("erl"));
                EXPECT_EQ(f.pool().row(row1).str("ztx"), key);
                EXPECT_EQ(f.pool().row(row2).str("ztx"), key);
                EXPECT_EQ(f.timer, (std::vector<int>{0, 200, 150}));
            }
            EXPECT_FALSE(f.view.bar_code_pause);
        }
    }
}

// Round 5 of a 512 field is found among the nodes of level 4; the view comes onto its node with
// two rounds cut off, and the 32-place page is drawn so. Cancel leaves everything as it was.
TEST(BarcodeScan, RoundFiveOfA512FieldIsFoundAtLevelFour) {
    Scan f(512);
    for (int round = 1; round <= 4; ++round) f.t.playRound(f.herren, 512, round);
    const int k = 16 * 21;  // a node of level 5 in the second half
    ASSERT_EQ(f.zeit(f.herren + k).integer("mal"), 5);
    const int up = f.herren + k - 8, down = f.herren + k + 8;
    const int nr1 = int(f.zeit(up).integer("g_nr1")), nr2 = int(f.zeit(down).integer("g_nr1"));
    const QByteArray before = f.tables();
    f.scan(code("E_A", nr1, nr2, 'J'));

    EXPECT_EQ(f.view.bar_code_sp1recno, up);
    EXPECT_EQ(f.view.bar_code_sp2recno, down);
    EXPECT_EQ(f.run.s1, up);
    EXPECT_EQ(f.run.s2, down);
    EXPECT_EQ(f.run.s3, f.herren + k);
    EXPECT_EQ(f.run.farb, "farb2");
    EXPECT_EQ(f.run.tversatz, 2);
    const int tStart = *f.view.tStart;
    EXPECT_LE(tStart, f.herren + k);
    EXPECT_GT(tStart + 32 * f.run.tskip, f.herren + k);
    // the page shows the pair
    const bracket_pages::PageModel& m = f.pages.page3();
    QStringList captions;
    for (int i = 1; i <= m.nameCount(); ++i) captions << m.F[size_t(i)].caption;
    EXPECT_TRUE(captions.contains(f.name(up, "gew")));
    EXPECT_TRUE(captions.contains(f.name(down, "gew")));
    ASSERT_EQ(f.shownOf("menu").size(), 1u);
    EXPECT_EQ(f.log.front(), "display 3: " + f.name(up, "gew") + " | " + f.name(down, "gew") + " | 1/16 Finale");
    EXPECT_EQ(f.tables(), before);
}

// A first-round match further down a 128 field: the window moves without a round cut off, and
// the page is drawn on that window, so that a click on a name hits the match it shows.
TEST(BarcodeScan, ALaterWindowIsDrawnAlsoWithoutARoundCutOff) {
    Scan f(128);
    f.scan(code("E_A", 71, 72, 'B'));
    EXPECT_EQ(*f.view.tStart, f.herren + 64);
    EXPECT_EQ(f.run.tversatz, 0);
    EXPECT_EQ(f.pages.page3().F[13].caption, f.name(f.herren + 71));
}

// A decided pair: the hint how to correct its winner, no call. The view shows the pair.
TEST(BarcodeScan, DecidedPairShowsTheCorrectionHint) {
    for (const int k : {3, 6}) {  // a first-round match and one of round 2
        SCOPED_TRACE(k);
        Scan f;
        f.t.playRound(f.herren, 32, 1);
        if (k == 6) f.t.decide(f.herren, 6);
        const int up = k % 2 ? f.herren + k : f.herren + k - 1, down = f.herren + k + 1;
        const char* nr = k % 2 ? "lfd_nr" : "g_nr1";
        const QByteArray before = f.tables();
        f.scan(code("E_A", int(f.zeit(up).integer(nr)), int(f.zeit(down).integer(nr)), k % 2 ? 'B' : 'C'));
        const auto boxes = f.shownOf("message");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Korrektur Gewinner\n\nmit 'Rechte-Maustaste' auf Spielerpaarung");
        EXPECT_EQ(boxes[0].title, "");
        EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(boxes[0].timeoutMs, 3000);
        EXPECT_EQ(f.shownOf("menu").size(), 0u);
        EXPECT_EQ(f.view.bar_code_sp1recno, up);
        EXPECT_EQ(f.run.s3, f.herren + k);
        EXPECT_EQ(*f.view.m_disz, "E_A");
        EXPECT_EQ(f.tables(), before);
        EXPECT_EQ(f.lastTimer(), 150);
    }
}

// A locked side of the pair: "Spiel gesperrt !" and nothing else; the view stays where it was
// and the pair of an earlier scan is neither shown nor forgotten.
TEST(BarcodeScan, LockedPairShowsLockedAndKeepsTheView) {
    for (const int side : {1, 2}) {
        SCOPED_TRACE(side);
        Scan f;
        f.view.bar_code_sp1recno = f.herren + 9;  // an earlier scan's pair
        f.view.bar_code_sp2recno = f.herren + 10;
        f.zeit(f.herren + side).setLogic("ss", true);
        const QByteArray before = f.tables();
        f.scan(code("E_A", 1, 2, 'B'));
        const auto popups = f.shownOf("mldg");
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, "Spiel gesperrt !");
        EXPECT_EQ(popups[0].timeoutMs, 1500);
        EXPECT_EQ(f.shownOf("menu").size(), 0u);
        EXPECT_EQ(*f.view.m_disz, "E_B");
        EXPECT_EQ(*f.view.tStart, f.damen);
        EXPECT_EQ(f.view.bar_code_sp1recno, f.herren + 9);
        EXPECT_EQ(f.view.bar_code_sp2recno, f.herren + 10);
        EXPECT_EQ(f.tables(), before);
        EXPECT_EQ(f.lastTimer(), 150);
    }
}

// The pair search takes the rows two at a time: a pair is only a match's two sides, upper side
// first; a called or empty pair is passed over; the record numbers change only with a result.
TEST(BarcodeScan, PairSearchTakesTheRoundsMatchesInOrder) {
    const struct Case {
        const char* what;
        int nr1, nr2;
        std::function<void(Scan&)> setUp;
        PairResult result;
        int upper = 0, lower = 0;  // positions of the pair's records, 0 = the numbers stay
    } cases[] = {
        {"ready", 3, 4, {}, PairResult::OK, 3, 4},
        {"the other order", 4, 3, {}, PairResult::Nein},
        {"neighbours of two matches", 2, 3, {}, PairResult::Nein},
        {"called", 3, 4,
         [](Scan& f) {
             for (int r : {3, 4}) f.zeit(f.herren + r).setStr("farb1", "r+");
         },
         PairResult::Nein},
        {"decided", 3, 4, [](Scan& f) { f.t.decide(f.herren, 3); }, PairResult::KorrGewinner, 3, 4},
        {"decided, a side locked", 3, 4,
         [](Scan& f) {
             f.t.decide(f.herren, 3);
             f.zeit(f.herren + 4).setLogic("ss", true);
         },
         PairResult::KorrGewinner, 3, 4},
        {"lower side locked", 3, 4, [](Scan& f) { f.zeit(f.herren + 4).setLogic("ss", true); }, PairResult::Sperre},
        {"round 2", 1, 3, [](Scan& f) { f.t.decide(f.herren, 1).decide(f.herren, 3); }, PairResult::OK, 1, 3},
        {"round 2 waiting for its opponent", 1, 3, [](Scan& f) { f.t.decide(f.herren, 1); }, PairResult::Nein},
        {"the final", 1, 17,
         [](Scan& f) {
             for (int round = 1; round <= 4; ++round) f.t.playRound(f.herren, 32, round);
         },
         PairResult::OK, 8, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scan f;
        if (c.setUp) c.setUp(f);
        f.view.bar_code_sp1recno = f.view.bar_code_sp2recno = -1;
        EXPECT_EQ(calling::searchBracket(f.ctx, {"E_A", c.nr1, c.nr2, QLatin1Char('B')}), c.result);
        if (c.upper) {
            EXPECT_EQ(f.view.bar_code_sp1recno, f.herren + c.upper);
            EXPECT_EQ(f.view.bar_code_sp2recno, f.herren + c.lower);
        } else {
            EXPECT_EQ(f.view.bar_code_sp1recno, -1);
        }
        EXPECT_FALSE(f.t.tables().cursor("dDisz").hasFilter());
    }
}

// The table list's row of a running match: the exact discipline, the numbers in either order,
// the first such row in record order.
TEST(BarcodeScan, TableRowOfARunningMatch) {
    Scan f;
    auto row = [&](int r, const char* disz, int a, int b) {
        f.spiele().row(r).setStr("disz", disz);
        f.spiele().row(r).setNum("nr1", a);
        f.spiele().row(r).setNum("nr2", b);
    };
    row(1, "E_B", 5, 6);
    row(2, "E_A", 6, 5);
    row(3, "E_A", 5, 6);
    row(4, "E_A", 5, 7);
    EXPECT_EQ(calling::runningTableRow(f.spiele(), {"E_A", 5, 6, QLatin1Char('B')}), 2);
    EXPECT_EQ(calling::runningTableRow(f.spiele(), {"E_A", 7, 5, QLatin1Char('B')}), 4);
    EXPECT_EQ(calling::runningTableRow(f.spiele(), {"E_B", 6, 5, QLatin1Char('B')}), 1);
    EXPECT_EQ(calling::runningTableRow(f.spiele(), {"E_C", 5, 6, QLatin1Char('B')}), 0);
    EXPECT_EQ(calling::runningTableRow(f.spiele(), {"E_A", 5, 8, QLatin1Char('B')}), 0);
}

// The third place: called only when it is played and ready and the semifinals' losers are the
// slip's numbers in this order, also in a 512 field whose page cannot show the third-place box
// once the view is on the final. Its display names the box's pair and "3. Platz".
TEST(BarcodeScan, ThirdPlaceOnlyWhenPlayedReadyAndInTheBoxOrder) {
    struct Case {
        const char* what;
        int feld;
        bool platz3;
        char letter;
        bool swapped = false;
        std::function<void(Scan&)> change{};
        const char* outcome;  // "call", "locked" or "nothing"
    };
    const Case cases[] = {
        {"16, A", 16, true, 'A', false, {}, "call"},
        {"32, Z", 32, true, 'Z', false, {}, "call"},
        {"512, A", 512, true, 'A', false, {}, "call"},
        {"not played", 32, false, 'A', false, {}, "nothing"},
        {"swapped", 32, true, 'A', true, {}, "nothing"},
        {"another round's letter", 32, true, 'F', false, {}, "nothing"},
        {"called already", 32, true, 'A', false, [](Scan& f) { f.zeit(f.herren + 32).setStr("farb2", "r+"); },
         "nothing"},
        {"a loser locked", 32, true, 'A', false, [](Scan& f) { f.zeit(f.herren + 12).setLogic("sg", true); },
         "locked"},  // the upper semifinal's loser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scan f(c.feld, c.platz3);
        const int n = c.feld;
        for (int round = 1; round < bracket::finalRound(n) - 1; ++round) f.t.playRound(f.herren, n, round);
        f.t.decide(f.herren, n / 4).decide(f.herren, 3 * n / 4);
        if (c.change) c.change(f);
        const bracket::ThirdPlacePair pair = bracket::thirdPlacePair(f.t.zeit(), f.herren, n);
        ASSERT_TRUE(pair.first && pair.second);
        const int a = pair.first->nr, b = pair.second->nr;
        const QByteArray before = f.tables();
        f.desk.menuChoices = {};  // no table chosen
        f.scan(code("E_A", c.swapped ? b : a, c.swapped ? a : b, c.letter));

        const std::string outcome = c.outcome;
        EXPECT_EQ(f.shownOf("menu").size(), outcome == "call" ? 1u : 0u);
        EXPECT_EQ(f.shownOf("mldg").size(), outcome == "locked" ? 1u : 0u);
        if (outcome == "call") {
            EXPECT_EQ(f.log.front(), QStringLiteral("display %1: ").arg(n == 16 ? 4 : 3) +
                                         dbf::rtrim(pair.first->name) + " | " + dbf::rtrim(pair.second->name) +
                                         " | 3. Platz");
            EXPECT_EQ(f.run.s3, f.herren + n);
            EXPECT_EQ(f.view.platz3_spi_nr1, a);
            EXPECT_EQ(f.view.platz3_spi_nr2, b);
        }
        if (c.platz3 && c.letter != 'F') {
            // the view went onto the final
            EXPECT_EQ(*f.view.m_disz, "E_A");
            EXPECT_LE(*f.view.tStart, f.herren + n / 2);
        }
        EXPECT_EQ(f.tables(), before);
        EXPECT_EQ(f.lastTimer(), 150);
    }
}

// The third-place call by scan with OK: written as the box's call writes it.
TEST(BarcodeScan, ThirdPlaceCallWritesTheBoxPair) {
    Scan f(16, true);
    for (int round = 1; round <= 2; ++round) f.t.playRound(f.herren, 16, round);
    f.t.decide(f.herren, 4).decide(f.herren, 12);
    const bracket::ThirdPlacePair pair = bracket::thirdPlacePair(f.t.zeit(), f.herren, 16);
    f.desk.menuChoices = {0};
    f.desk.answers = {Answer::Ok};
    f.scan(code("E_A", pair.first->nr, pair.second->nr, 'A'));
    const dbf::Row node = f.zeit(f.herren + 16);
    EXPECT_EQ(node.trimmed("farb2"), "r+");
    EXPECT_EQ(node.str("t_1"), " 1");
    const dbf::Row tab = f.spiele().row(1);
    EXPECT_EQ(tab.trimmed("na_1"), pair.first->name.trimmed());
    EXPECT_EQ(tab.trimmed("na_2"), pair.second->name.trimmed());
    EXPECT_EQ(tab.integer("nr1"), pair.first->nr);
    EXPECT_EQ(tab.integer("nr2"), pair.second->nr);
    EXPECT_EQ(f.view.p_page, 4);
    EXPECT_EQ(f.timer, (std::vector<int>{0, 200, 150}));
}

// The one call of a match as each caller uses it: the bracket page's name menu and third-place
// box, and the possible-matches page's match and third place. What differs is pinned here: the
// table popup's place and the referee pool's preparation before the dialog.
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "bracket/third_place.h"
#include "calling/barcode_scan.h"
#include "calling/possible_matches.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <set>

using namespace bracket;
using platform::Answer;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// The pool as the referee dialog finds it when it opens.
struct PoolAtDialog {
    std::set<int> numbers;  // the numbers of every row left (0 = released rows)
    std::set<int> tied;     // rows tied to the call's key, by their mark (below)
    QString order;          // the pool's order
};

class WatchingDesk : public testing_support::ScriptedDesk {
public:
    std::function<void()> atDialog;
    QString schiedsrichter(platform::RefereeChooser& chooser) override {
        if (atDialog) atDialog();
        return ScriptedDesk::schiedsrichter(chooser);
    }
};

// Herren 16 (Doppel 16 for the doubles case), third place played, both semifinals decided: the
// final and the third place are ready. The bracket page shows the discipline.
struct Fixture {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    WatchingDesk desk;
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, desk, t.clock()};
    int anf = 0;
    int finalUpper = 0, finalLower = 0, thirdUpper = 0, thirdLower = 0;

    explicit Fixture(bool doppel = false) {
        ctx.hooks.feld_anzeigen = [this](int a) { view.p_page = a == 16 ? 4 : 3; };
        t.settings().mit = true;
        t.settings().iri = true;
        t.settings().platz_3_spiel = true;
        t.participants(120);
        const QString code = doppel ? "D_A" : "E_A";
        t.discipline(code, "Pokal", 16, doppel);
        anf = t.fullBlock(code, 16, 16);
        if (doppel)
            for (int k = 1; k <= 16; ++k) t.zeit().row(anf + k).setNum("p_nr", k + 50);
        for (int round = 1; round <= 3; ++round) t.playRound(anf, 16, round);
        t.playingTables(3);
        finalUpper = int(t.zeit().row(anf + 4).integer("g_nr1"));
        finalLower = int(t.zeit().row(anf + 12).integer("g_nr1"));
        thirdUpper = int(t.zeit().row(anf + 6).integer("g_nr1"));
        thirdLower = int(t.zeit().row(anf + 14).integer("g_nr1"));
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code));
        view.p_page = 4;
    }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    Platz3Box box() {
        const ThirdPlacePair p = thirdPlacePair(t.zeit(), anf, 16);
        return {{p.first->name, p.first->nr, p.first->pnr}, {p.second->name, p.second->nr, p.second->pnr}};
    }
    void callFinalFromTheBracketPage() {
        run.s1 = anf + 4;
        run.s2 = anf + 12;
        run.s3 = anf + 8;
        run.farb = "farb2";
        spiel_aufruf(ctx);
    }
    void callFromThePage(int recno1) {
        calling::PossibleMatches page;
        calling::paare_oletree(ctx, page);
        dbf::Table& p = t.tables().cursor("ko_paare").table();
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("Recno1") == recno1)
                calling::nodeClick(t.tables(), page, p.row(r).trimmed("key0").chopped(1).toInt());
        ASSERT_FALSE(page.selectTag.isEmpty());
        calling::cmdAufruf(ctx, page);
    }
};

}  // namespace

TEST(CallVariants, EachCallerPreparesThePoolAndPlacesThePopupAsItsOwn) {
    const platform::Place bracketPlace{platform::Place::Origin::MainWindow, 4, 7, true, 135};
    struct Case {
        const char* caller;
        std::function<void(Fixture&)> call;
        bool thirdPlace;  // whose players are the match's members
        bool tidy;        // old used and released rows deleted, used rows of the players tied
        QString order;
        platform::Place place;
    };
    const Case cases[] = {
        {"bracket page", [](Fixture& f) { f.callFinalFromTheBracketPage(); }, false, true, "", bracketPlace},
        {"third-place menu", [](Fixture& f) { platz3_aufruf(f.ctx, f.box()); }, true, true, "", bracketPlace},
        {"page, third place", [](Fixture& f) { f.callFromThePage(f.anf + 16); }, true, true, "",
         platform::Place::mainWindow(3, 3)},
        {"page, match", [](Fixture& f) { f.callFromThePage(f.anf + 4); }, false, false, "name",
         platform::Place::mainWindow(3, 3)},
        {"scan, match",
         [](Fixture& f) {
             f.run.s1 = f.anf + 4;
             f.run.s2 = f.anf + 12;
             f.run.s3 = f.anf + 8;
             f.run.farb = "farb2";
             calling::barcode_aufruf(f.ctx, QLatin1Char('F'));
         },
         false, true, "", platform::Place::screen(3, 100)},
        {"scan, third place",
         [](Fixture& f) {
             platz3Paar(f.ctx);
             f.run.s3 = f.anf + 16;
             calling::barcode_aufruf(f.ctx, QLatin1Char('A'));
         },
         true, true, "", platform::Place::screen(3, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        Fixture f;
        const int a = c.thirdPlace ? f.thirdUpper : f.finalUpper, b = c.thirdPlace ? f.thirdLower : f.finalLower;
        const QDateTime now = f.t.clock().current;
        // each row's entry minute marks it: the time of its display line
        struct Mark {
            int nr;
            int agoSecs;
            bool used;
        };
        const Mark marks[] = {
            {a, 3600, true},                     // a player's duty already done
            {a, 120, false},                     // a player's open duty
            {b, 240, false},  {90, 8000, true},  // done more than two hours ago
            {91, 600, false},                    // a free referee
            {92, 60, false},                     // released by hand (number 0 below)
        };
        std::vector<int> rows;
        for (const Mark& m : marks) rows.push_back(f.t.poolRow(m.nr, now.addSecs(-m.agoSecs), 1, "Pokal", m.used));
        f.pool().row(rows[5]).setNum("nrs", 0);
        PoolAtDialog seen;
        const QString key = now.time().toString("HH:mm:ss");  // free in zeit: not raised
        f.desk.atDialog = [&] {
            dbf::Table& p = f.pool();
            for (int r = 1; r <= p.recordCount(); ++r) {
                seen.numbers.insert(int(p.row(r).integer("nrs")));
                if (p.row(r).str("ztx") == key) seen.tied.insert(int(p.row(r).dateTime("uhrzeit").secsTo(now)));
            }
            seen.order = f.t.tables().cursor("schiris").order();
        };
        f.desk.menuChoices = {0};
        f.desk.refereeSteps = {{Step::NoReferee, -1}};
        f.desk.answers = {Answer::Cancel};
        c.call(f);

        ASSERT_GE(f.desk.shown.size(), 1u);
        EXPECT_EQ(f.desk.shown[0].kind, "menu");
        EXPECT_EQ(f.desk.shown[0].place, c.place);
        ASSERT_EQ(f.desk.count("referee"), 1);
        const std::set<int> all{a, b, 90, 91, 0};
        const std::set<int> tidied{a, b, 91};
        EXPECT_EQ(seen.numbers, c.tidy ? tidied : all);
        const std::set<int> tiedTidy{3600, 120, 240}, tiedFresh{120, 240};
        EXPECT_EQ(seen.tied, c.tidy ? tiedTidy : tiedFresh);
        EXPECT_EQ(seen.order, c.order);
    }
}

TEST(CallVariants, ThirdPlaceFromTheMenuWithARefereeAndDoublesPartners) {
    Fixture f(true);
    const Platz3Box pair = f.box();
    const QDateTime now = f.t.clock().current;
    const int partnerRow = f.t.poolRow(pair.a.pnr, now.addSecs(-30), 2, "Pokal");
    const int refRow = f.t.poolRow(99, now.addSecs(-300), 2, "Pokal");
    f.t.zeit().row(f.anf + 16).setStr("r1", "#");
    f.desk.menuChoices = {2};
    f.desk.refereeSteps = {{Step::Choose, 0}};
    f.desk.answers = {Answer::Ok};
    f.view.p_page = 4;
    platz3_aufruf(f.ctx, pair);

    // the partner is one of the match: not offered, his duty tied to the call
    ASSERT_EQ(f.desk.refereeLists.size(), 1u);
    ASSERT_EQ(f.desk.refereeLists[0].size(), 1u);
    EXPECT_EQ(f.desk.refereeLists[0][0].recno, refRow);
    const QString key = f.t.zeit().row(f.anf + 16).str("ztx");
    EXPECT_EQ(f.pool().row(partnerRow).str("ztx"), key);
    EXPECT_TRUE(f.pool().row(refRow).logic("erl"));
    const auto msgs = f.desk.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Tisch: 3   Pokal\n\n" + pair.a.name + " - " + pair.b.name +
                                "\n\nSchiedsrichter: 99-Name99 Vorname99,Verein4");

    dbf::Row node = f.t.zeit().row(f.anf + 16);
    EXPECT_EQ(node.trimmed("farb2"), "r+");
    EXPECT_EQ(node.str("r1"), "*");  // the slip mark goes with the call
    EXPECT_EQ(node.integer("schi"), 99);
    dbf::Row tab = f.t.tables().cursor("spiele").table().row(3);
    EXPECT_EQ(tab.trimmed("na_1"), pair.a.name.trimmed());  // the box's full names
    EXPECT_EQ(tab.integer("nr1p"), pair.a.pnr);
    EXPECT_EQ(tab.integer("nr2p"), pair.b.pnr);
    EXPECT_EQ(tab.integer("nrs"), 99);
    EXPECT_EQ(f.run.ct, 1);
    EXPECT_EQ(f.view.p_page, 4);
}

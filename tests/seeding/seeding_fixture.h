// The seeding page's rules on a small tournament: the tables, the page entered from the Start
// page (sAuswahl made, deleted records hidden) and the hooks' calls counted.
#pragma once

#include "bracket/block.h"
#include "dbf/table.h"
#include "seeding/seeding.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/work_copies.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

namespace testing_support {

struct SeedingDesk {
    TempFolder dir;
    bool sharedFolder = QDir(dir.path()).mkpath(QStringLiteral("shared"));
    Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState state;
    int korrHpt = 0;
    int startPage = 0;
    std::vector<int> colourAsked;  // the colours the dialog was opened with
    std::deque<int> colourAnswers;
    std::vector<seeding::Focus> focused;  // where the page was told to put the focus
    int removals = 0;                     // the removal dialog opened
    // the side functions' neighbours, as they were called
    std::vector<std::array<bool, 4>> prints;  // dru16er_feld's four arguments
    struct HtmlCall {
        QString path, title;
        int ncount = 0;
        bool cdoppel = false;
        QString alias;
        int recnoAtCall = 0;
    };
    std::vector<HtmlCall> htmlCalls;
    QStringList timePlans;                 // zeitplan's mode
    std::vector<std::vector<int>> sheets;  // the nr of every anmelde row the preview was given
    std::vector<int> sheetCurrent;         // the preview's current nr
    std::vector<int> widths;               // the way to the doubles page's window width
    int doublesPage = 0;
    int pairRefreshes = 0;
    seeding::Seeding s{{t.tables(), t.settings(), run, state, t.desk(), t.clock()}, hooks()};

    ~SeedingDesk() { dbf::setHideDeleted(false); }

    seeding::Hooks hooks() {
        seeding::Hooks h;
        h.render = [] {};
        h.refreshPickList = [] {};
        h.korr_hpt = [this] { ++korrHpt; };
        h.focus = [this](seeding::Focus f) { focused.push_back(f); };
        h.e_mld_loe = [this] { ++removals; };
        h.toStartPage = [this] { ++startPage; };
        h.refreshPairList = [this] { ++pairRefreshes; };
        h.dru16er_feld = [this](bool a, bool b, bool c, bool d) { prints.push_back({a, b, c, d}); };
        h.html_1 = [this](dbf::Cursor& alias, const QString& path, const QString& title, int n, bool dopp) {
            htmlCalls.push_back({path, title, n, dopp, alias.alias(), alias.recno()});
            alias.last();  // the writer leaves the alias elsewhere; the page goes back to its first slot
            return true;
        };
        h.zeitplan = [this](const QString& mode) { timePlans << mode; };
        h.anmelde_dopp = [this](dbf::Cursor& a) {
            sheetCurrent.push_back(a.eof() ? 0 : int(a.integer("nr")));
            std::vector<int> nrs;
            for (int r = 1; r <= a.table().recordCount(); ++r) nrs.push_back(int(a.table().row(r).integer("nr")));
            sheets.push_back(nrs);
        };
        h.windowWidth = [this](int w) { widths.push_back(w); };
        h.toDoublesPage = [this] { ++doublesPage; };
        h.farbe_mixen = [this](int c) {
            colourAsked.push_back(c);
            if (colourAnswers.empty()) return c;
            const int a = colourAnswers.front();
            colourAnswers.pop_front();
            return a;
        };
        return h;
    }

    store::Tables& tables() { return t.tables(); }
    ScriptedDesk& desk() { return t.desk(); }
    seeding::PageModel& m() { return s.model(); }

    // Registers the participants for the singles discipline of that code.
    void registered(const QString& code, const std::vector<int>& nrs) {
        dbf::Cursor& c = tables().use("ko_teiln");
        for (int r = 1; r <= c.table().recordCount(); ++r) {
            const int nr = int(c.table().row(r).integer("lfd_nr"));
            if (std::find(nrs.begin(), nrs.end(), nr) != nrs.end()) c.table().row(r).setStr(code, "J");
        }
    }
    // A doubles registration of Doppel_Mldg: the pair of participants a and b (b 0: a first
    // player waiting for a partner) with their Name<i>/Vorname<i>/Verein<i % 5> and rating sum.
    void pair(const QString& code, int a, int b, int ttrg, bool deleted = false) {
        dbf::Table& d = tables().use("Doppel_Mldg").table();
        const dbf::Row r = d.row(d.appendBlank());
        r.setStr("disz", code);
        auto player = [&](int k, int nr) {
            if (nr == 0) return;
            r.setNum(QStringLiteral("lfdnr%1").arg(k), nr);
            r.setStr(QStringLiteral("_name%1").arg(k), QStringLiteral("Name%1").arg(nr));
            r.setStr(QStringLiteral("_vorname%1").arg(k), QStringLiteral("Vorname%1").arg(nr));
            r.setStr(QStringLiteral("_verein%1").arg(k), QStringLiteral("Verein%1").arg(nr % 5));
            r.setStr(QStringLiteral("_geb_jahr%1").arg(k), QString::number(1990 + nr));
            r.setStr(QStringLiteral("_MÄNL%1").arg(k), nr % 2 ? QStringLiteral("J") : QString());
            r.setStr(QStringLiteral("_ttr%1").arg(k), QString::number(1000 + nr));
        };
        player(1, a);
        player(2, b);
        r.setStr("_ttrg", dbf::rightAligned(ttrg, 4));
        if (deleted) d.setDeleted(r.recno(), true);
    }
    // The Start page's button: the pick list and the pairs' copy made afresh, the page emptied.
    void enter() {
        t.closeAll();
        dbf::setHideDeleted(true);
        tables().use("ko_teiln");
        store::makeDoppMldg(tables());
        store::makeSAuswahl(tables());
        s.setz_reset();
        desk().shown.clear();
    }
    // SAuswahl with the menu entry chosen (0 = the first named discipline).
    void choose(int entry) {
        desk().menuChoices.push_back(entry);
        s.sAuswahl_click();
    }
    dbf::Table& work() { return tables().cursor(seeding::kSetzDisz).table(); }
    dbf::Table& disz() { return tables().use("ko_disz").table(); }
    dbf::Row diszRow(const QString& code) {
        dbf::Table& d = disz();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return d.row(r);
        ADD_FAILURE() << code.toStdString();
        return d.row(1);
    }
    dbf::Table& zeit() { return t.zeit(); }
    // The codes of zeit's records, run-length: {"E_B", 32}, {"E_A", 16}.
    std::vector<std::pair<QString, int>> blocks() {
        std::vector<std::pair<QString, int>> out;
        dbf::Table& z = zeit();
        for (int r = 1; r <= z.recordCount(); ++r) {
            const QString c = z.row(r).str("disz");
            if (out.empty() || out.back().first != c)
                out.push_back({c, 1});
            else
                ++out.back().second;
        }
        return out;
    }
    // Sex ("J" male), birth year and rating of participant nr in ko_teiln.
    void person(int nr, const QString& sex, const QString& year, const QString& ttr = {}) {
        dbf::Table& c = tables().use("ko_teiln").table();
        for (int r = 1; r <= c.recordCount(); ++r) {
            if (c.row(r).integer("lfd_nr") != nr) continue;
            c.row(r).setStr(u"MÄ_L", sex);
            c.row(r).setStr("geb_jahr", year);
            if (!ttr.isNull()) c.row(r).setStr("ttr", ttr);
        }
    }
    // sAuswahl's placed marks, by participant number.
    std::set<int> placedMarks() {
        std::set<int> out;
        dbf::Table& p = tables().cursor("sAuswahl").table();
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).logic("sperre")) out.insert(int(p.row(r).integer("lfd_nr")));
        return out;
    }
    // The participants the pick list shows, in its order.
    std::vector<int> listed() {
        std::vector<int> out;
        for (const seeding::PickRow& r : s.pickRows()) out.push_back(r.cells[0].toInt());
        return out;
    }
    // The participant the pick list stands on, 0 for none.
    int current() {
        dbf::Cursor& p = tables().cursor("sAuswahl");
        return p.eof() ? 0 : int(p.integer("lfd_nr"));
    }
    // sAuswahl's first record of participant nr.
    int recnoOf(int nr) {
        dbf::Table& p = tables().cursor("sAuswahl").table();
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("lfd_nr") == nr) return r;
        return 0;
    }
    // Participant nr dragged by his name cell onto slot label F<label>.
    void place(int nr, int label) {
        s.setz_drop1(seeding::DropEnd::pickCell(1, recnoOf(nr)), seeding::DropEnd::slot(label));
    }
    void drop(const seeding::DropEnd& a, const seeding::DropEnd& b) { s.setz_drop1(a, b); }
    // The message boxes' texts, in order.
    QStringList messages() {
        QStringList out;
        for (const Shown& s : desk().messages()) out << s.text;
        return out;
    }
};

}  // namespace testing_support

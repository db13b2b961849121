// The doubles page's rules on a small tournament: participants with sex, birth year and rating,
// named doubles disciplines, stored pairs in Doppel_Mldg, and the page entered the way the
// seeding page's doubles button enters it (deleted records hidden, the pairs' work copy and the
// participant list made afresh). The hooks' calls are counted.
#pragma once

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/work_copies.h"
#include "support/stored_pairs.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

namespace testing_support {

struct DoublesDesk {
    TempFolder dir;
    bool sharedFolder = QDir(dir.path()).mkpath(QStringLiteral("shared"));
    Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState state;
    int toPage = 0;
    int startPage = 0;
    std::vector<doubles::Focus> focused;
    // Every print: the records the preview got (disz, lfdnr1, lfdnr2), in their order.
    std::vector<std::vector<std::tuple<QString, int, int>>> printed;
    doubles::Doubles d{t.env(run, state), hooks()};

    ~DoublesDesk() { dbf::setHideDeleted(false); }

    doubles::Hooks hooks() {
        doubles::Hooks h;
        h.render = [] {};
        h.refreshParticipants = [] {};
        h.refreshPairs = [] {};
        h.focus = [this](doubles::Focus f) { focused.push_back(f); };
        h.toPage = [this] { ++toPage; };
        h.toStartPage = [this] { ++startPage; };
        h.preview = [this](dbf::Cursor& pairs) {
            std::vector<std::tuple<QString, int, int>> rows;
            pairs.forEach([&rows](const dbf::Row& r) {
                rows.emplace_back(r.str("disz"), int(r.integer("lfdnr1")), int(r.integer("lfdnr2")));
            });
            printed.push_back(std::move(rows));
        };
        return h;
    }

    store::Tables& tables() { return t.tables(); }
    ScriptedDesk& desk() { return t.desk(); }
    doubles::PageModel& m() { return d.model(); }
    int thisYear() { return t.clock().today().year(); }

    // Participants 1..n ("Name<i>", "Vorname<i>", club "Verein<i % 5>", rating 1000 + i), all men
    // born 1990 unless told otherwise.
    void participants(int n) {
        t.participants(n);
        for (int i = 1; i <= n; ++i) person(i, QStringLiteral("J"), QStringLiteral("1990"));
    }
    dbf::Row teiln(int nr) {
        dbf::Table& c = tables().use(QStringLiteral("ko_teiln")).table();
        for (int r = 1; r <= c.recordCount(); ++r)
            if (c.row(r).integer("lfd_nr") == nr) return c.row(r);
        ADD_FAILURE() << "no participant " << nr;
        return c.row(1);
    }
    // Sex ("J" male, blank female), birth year and, when given, the rating of participant nr.
    void person(int nr, const QString& sex, const QString& year, const QString& ttr = {}) {
        const dbf::Row r = teiln(nr);
        r.setStr(u"MÄ_L", sex);
        r.setStr("geb_jahr", year);
        if (!ttr.isNull()) r.setStr("ttr", ttr);
    }
    // A doubles discipline "D_A".."D_L": same sex (men or women) or mixed, with its stored
    // birth-year filter.
    void discipline(const QString& code, const QString& name, bool sameSex, bool men, bool filterAkt = false,
                    const QString& jahrfilter = {}) {
        t.discipline(code, name, 0, true);
        dbf::Table& d = tables().use(QStringLiteral("ko_disz")).table();
        for (int r = 1; r <= d.recordCount(); ++r) {
            if (d.row(r).str("disz") != code) continue;
            d.row(r).setLogic("akt", false);
            d.row(r).setLogic("diff", sameSex);
            d.row(r).setLogic(u"MÄ_L", men);
            d.row(r).setLogic("filter_akt", filterAkt);
            d.row(r).setStr("jahrfilter", jahrfilter);
        }
    }
    // A stored pair of the discipline: participants nr1 and nr2 (0 = none) with their data as
    // ko_teiln holds it now.
    void storedPair(const QString& code, int nr1, int nr2) {
        dbf::Table& s = tables().use(QStringLiteral("Doppel_Mldg")).table();
        const dbf::Row p = s.row(s.appendBlank());
        p.setStr("disz", code);
        int ttrSum = 0;
        for (int k : {1, 2}) {
            const int nr = k == 1 ? nr1 : nr2;
            if (nr == 0) continue;
            const dbf::Row person = teiln(nr);
            ttrSum += writePairSide(p, k, nr, person);
            p.setStr(QStringLiteral("internenr%1").arg(k), person.str("internalnr"));
        }
        p.setStr("_ttrg", dbf::rightAligned(ttrSum, 4));
    }

    // The Start page's seeding button and the doubles button: deleted records hidden, the
    // pairs' work copy and the participant list made, then the page opened.
    void enter() {
        t.closeAll();
        dbf::setHideDeleted(true);
        store::makeDoppMldg(tables());
        store::makeDsAuswahl(tables());
        desk().shown.clear();
        d.open();
    }
    // Field k's list entry chosen (the index in the list of named doubles disciplines).
    void choose(int k, int entry) { d.comboChosen(k, entry); }

    dbf::Cursor& list() { return tables().cursor(QStringLiteral("dsAuswahl")); }
    dbf::Cursor& work() { return tables().cursor(QStringLiteral("Dopp_Mldg")); }
    int recnoOf(int nr) {
        dbf::Table& t = list().table();
        for (int r = 1; r <= t.recordCount(); ++r)
            if (t.row(r).integer("lfd_nr") == nr) return r;
        return 0;
    }
    dbf::Row listed(int nr) { return list().table().row(recnoOf(nr)); }
    int gemeldet(int nr) { return int(listed(nr).integer("gemeldet")); }
    // The participants the list shows, in its order.
    std::vector<int> shown() {
        std::vector<int> out;
        for (const doubles::ParticipantRow& r : d.participantRows()) out.push_back(r.cells[0].toInt());
        return out;
    }
    std::vector<int> marked() {
        std::vector<int> out;
        for (const doubles::ParticipantRow& r : d.participantRows())
            if (r.marked) out.push_back(r.cells[0].toInt());
        return out;
    }
    // The pairs the pair list shows: first player's and partner's numbers.
    std::vector<std::pair<int, int>> pairsShown() {
        std::vector<std::pair<int, int>> out;
        for (const seeding::PairRow& r : d.pairRows())
            out.push_back({r.boxes[seeding::Tx_LNr1].toInt(), r.boxes[seeding::Tx_LNr2].toInt()});
        return out;
    }
    // The participant the list stands on, 0 for none.
    int current() { return list().eof() ? 0 : int(list().integer("lfd_nr")); }
    void dblclick(int nr, int column = 1) { d.in_grid1_dblclick(recnoOf(nr), column); }
    // The pair whose first player is nr1 dragged back onto the participant list.
    void dragBack(int nr1) {
        for (const seeding::PairRow& r : d.pairRows())
            if (r.boxes[seeding::Tx_LNr1].toInt() == nr1) d.pairChosen(r.recno);
        d.in_grid1_dragdrop();
    }
    // The stored registrations (file closed afterwards): disz, lfdnr1, lfdnr2 of every record
    // that is not deleted.
    std::vector<std::tuple<QString, int, int>> stored() {
        std::vector<std::tuple<QString, int, int>> out;
        dbf::TablePtr s = dbf::Table::open(dir.file(QStringLiteral("Doppel_Mldg.dbf")), dbf::OpenMode::Shared);
        for (int r = 1; r <= s->recordCount(); ++r)
            if (!s->isDeleted(r))
                out.emplace_back(s->row(r).str("disz"), int(s->row(r).integer("lfdnr1")),
                                 int(s->row(r).integer("lfdnr2")));
        s->close();
        return out;
    }
    QStringList messages() {
        QStringList out;
        for (const Shown& s : desk().messages()) out << s.text;
        return out;
    }
};

}  // namespace testing_support

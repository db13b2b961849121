// The demo tournament with the main program entered, for the mini bracket windows: a fifth
// discipline "Offene Klasse" of 256 places with every participant, so that every size has a
// bracket; helpers that play a block on, call a match, lock a side and watch players.
#pragma once

#include "bracket/block.h"
#include "bracket/model.h"
#include "support/started_desk.h"
#include "ui/views/mini_window.h"

#include <QApplication>

namespace testing_support {

inline void addOpenClass(StartedDesk<>& d) {
    dbf::Table& disz = d.tables.open("ko_disz").table();
    dbf::Row r = disz.row(5);
    r.setStr("bemerkung", "Offene Klasse");
    r.setLogic("akt", true);
    r.setNum("feld", 256);
    dbf::Table& teiln = d.tables.open("ko_teiln").table();
    std::vector<bracket::Entrant> e;
    for (int i = 1; i <= teiln.recordCount(); ++i) {
        dbf::Row p = teiln.row(i);
        e.push_back({int(p.integer("lfd_nr")), 0,
                     bracket::singlesText(int(p.integer("lfd_nr")), p.trimmed("name"), p.trimmed("vorname"))});
    }
    // one player a pair of slots, then the byes
    std::vector<bracket::Entrant> places(256);
    for (size_t i = 0; i < e.size() && i < 128; ++i) places[2 * i] = e[i];
    dbf::Table& zeit = d.tables.open("zeit").table();
    const int anf = bracket::appendBlock(zeit, "E_E", 256, places, d.settings.platz_3_spiel);
    for (int k = 1; k < 256; k += 2) bracket::writeDecision(zeit, anf, k, true);
    d.tables.closeAll();
}

struct MiniDesk : StartedDesk<> {
    MiniDesk() : StartedDesk(Options{true, [](StartedDesk<>& d) { addOpenClass(d); }}) {
        settings.mit = true;
        clock.current = QDateTime(QDate(2026, 12, 27), QTime(14, 35, 0));
        fs->start_hauptprogramm();
    }
    ~MiniDesk() { closeMinis(); }

    dbf::Table& zeit() { return tables.cursor("dDisz").table(); }
    // The record before the block of the code.
    int anfOf(const QString& code) {
        dbf::Table& z = zeit();
        for (int r = 1; r <= z.recordCount(); ++r)
            if (z.row(r).trimmed("disz") == code) return r - 1;
        return -1;
    }
    // Every match of the block played up to and with the final, the upper player winning.
    void playOut(const QString& code, int n) {
        const int anf = anfOf(code);
        for (int round = 1; (1 << round) <= n; ++round)
            for (int k = (1 << round) / 2; k < n; k += 1 << round) {
                const bracket::SideFields& f = round == 1 ? bracket::kSlotSide : bracket::kWinnerSide;
                const int up = anf + (round == 1 ? k : k - bracket::f_berech(k));
                if (zeit().row(up).trimmed(f.farb) == QLatin1String("w")) continue;
                bracket::writeDecision(zeit(), anf, k, true, "5,7,9");
            }
    }
    // The match of node k called at the time: both player sides "r+", the key.
    void call(const QString& code, int k, const QString& ztx) {
        const int anf = anfOf(code);
        const bool first = k % 2 == 1;
        const char* farb = first ? "farb1" : "farb2";
        const int f = bracket::f_berech(k);
        zeit().row(anf + (first ? k : k - f)).setStr(farb, "r+");
        zeit().row(anf + (first ? k + 1 : k + f)).setStr(farb, "r+");
        zeit().row(anf + k).setStr("ztx", ztx);
    }
    // Watched players in rows 1.. of ko_Blocker, all active.
    void watch(const std::vector<int>& numbers) {
        dbf::Table& b = tables.use("ko_Blocker").table();
        dbf::Table& t = tables.cursor("ko_teiln").table();
        for (size_t i = 0; i < numbers.size(); ++i) {
            dbf::Row row = b.row(int(i) + 1);
            for (int r = 1; r <= t.recordCount(); ++r) {
                if (t.row(r).integer("lfd_nr") != numbers[i]) continue;
                row.setNum("lfd_nr", numbers[i]);
                row.setStr("name", t.row(r).trimmed("name"));
                row.setStr("vorname", t.row(r).trimmed("vorname"));
                row.setStr("name_vorna", t.row(r).trimmed("name") + " " + t.row(r).trimmed("vorname"));
                row.setLogic("aktiv", true);
            }
        }
        tables.close("ko_Blocker");
    }
    ui::MiniWindow* open(int n, const QString& code, const QString& name, int top = 0, int left = 900) {
        return fs->mini_oeffnen(n, code, name, top, left);
    }
    static void closeMinis() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const QString n = w->objectName().toUpper();
            if (n.startsWith("MINI")) delete w;
        }
    }
};

}  // namespace testing_support

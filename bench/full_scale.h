// The benchmarks' tournaments: where each one lives, and the full-scale tournament: 999 participants "Spieler<i>" of 40 clubs, and
// all 27 disciplines named, each with a bracket of 512 places in zeit (the doubles brackets
// filled up with byes). The tables stay open: ko_teiln, ko_disz, and zeit as dDisz.
#pragma once

#include "bracket/block.h"
#include "dbf/table.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace bench {

// Where a benchmark's tournament lives: a working folder of its own in a temporary folder (gone
// with it), the shared folder "shared" inside it, the settings, the run state and the view state.
// The desk and the clock are each benchmark's own, declared after these.
struct WorkFolder {
    QTemporaryDir dir;
    store::Tables tables{dir.path(), QDir(dir.path()).filePath(QStringLiteral("shared"))};
    store::Settings settings;
    store::RunState run;
    store::FormsetState view;
};

// participant: further fields of participant i, written after the name and club.
inline void writeFullScale(store::Tables& tables, bool platz3,
                           const std::function<void(const dbf::Row&, int)>& participant = {}) {
    dbf::Table& teiln = tables.open(QStringLiteral("ko_teiln")).table();
    for (int i = 1; i <= 999; ++i) {
        dbf::Row r = teiln.row(teiln.appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Spieler%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname"));
        r.setStr("verein", QStringLiteral("Verein %1").arg(i % 40));
        if (participant) participant(r, i);
    }
    dbf::Table& disz = tables.open(QStringLiteral("ko_disz")).table();
    dbf::Table& zeit = tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
    for (int d = 1; d <= disz.recordCount() && d <= 27; ++d) {
        dbf::Row row = disz.row(d);
        const bool doppel = d > 15;
        row.setStr("bemerkung", QStringLiteral("Disziplin %1").arg(d));
        row.setNum("feld", 512);
        row.setLogic("akt", true);
        row.setLogic("doppel", doppel);
        std::vector<bracket::Entrant> entrants;
        for (int k = 0; k < 512; ++k) {
            const int a = 1 + (k * 7 + d * 37) % 999;
            if (!doppel) {
                entrants.push_back(
                    {a, 0, bracket::singlesText(a, QStringLiteral("Spieler%1").arg(a), QStringLiteral("Vorname"))});
            } else if (k % 4 == 3) {
                entrants.push_back({});
            } else {
                const int b = 1 + (a + 500) % 999;
                entrants.push_back(
                    {a, b, bracket::pairText(QStringLiteral("Spieler%1").arg(a), QStringLiteral("Spieler%1").arg(b))});
            }
        }
        bracket::appendBlock(zeit, row.str("disz"), 512, entrants, platz3);
    }
}

// The full-scale tournament being played: the tables created, calling with losers umpiring
// and the third place, twelve tables, the shared folder made; spiele, schiris and schiri_log
// open beside the tables above.
inline void writePlayedFullScale(store::Tables& tables, store::Settings& settings, platform::Desk& desk,
                                 platform::Clock& clock) {
    store::struc_test(tables, settings, desk, clock);
    QDir().mkpath(tables.sharedFolder());
    settings.mit = true;
    settings.iri = true;
    settings.platz_3_spiel = true;
    writeFullScale(tables, true);
    dbf::Table& sp = tables.open(QStringLiteral("spiele")).table();
    while (sp.recordCount() < 12) sp.row(sp.appendBlank()).setStr("tisch", dbf::rightAligned(sp.recordCount(), 2));
    tables.open(QStringLiteral("schiris"));
    tables.open(QStringLiteral("schiri_log"));
}

// A pool of 400 duties owed by the people 500 to 899 of the tournament above, entered one second
// apart from start on.
inline void writeRefereePool(dbf::Table& pool, const QDateTime& start) {
    for (int nr = 500; nr < 900; ++nr) {
        dbf::Row row = pool.row(pool.appendBlank());
        const QString name = QStringLiteral("Spieler%1").arg(nr), verein = QStringLiteral("Verein %1").arg(nr % 40);
        row.setNum("nrs", nr);
        row.setStr("name", referees::schiriZeile(start.time().toString(QStringLiteral("HH:mm")), nr, name,
                                                 QStringLiteral("Vorname"), verein, QStringLiteral(" 1")));
        row.setStr("nameverein", referees::nameVerein(nr, name, QStringLiteral("Vorname"), verein));
        row.setDateTime("uhrzeit", start.addSecs(nr));
    }
}

}  // namespace bench

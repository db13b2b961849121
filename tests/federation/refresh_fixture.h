// A tournament set up from a click-TT download and refreshed from a newer one, for the tests of
// the refresh and of the manual matching window. The first download (tournament()) holds the
// singles Herren and Damen, the doubles and the mixed Herren; after it one participant is
// entered by hand and a bracket is drawn. newer() is the later download of the same tournament:
// changed person data, a second singles competition, a withdrawn registration, a person who is
// gone, new persons (one without federation number), the same pair, a pair with another
// partner, a new pair and an entry of one row.
#pragma once

#include "federation/download_fixture.h"
#include "federation/new_tournament.h"
#include "federation/refresh.h"
#include "maintenance/env.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace refresh_fixture {

namespace fx = download_fixture;

inline fx::Person man(const QByteArray& last, const QByteArray& first, const QByteArray& nr) {
    return fx::person(last, first, nr);
}
inline fx::Person woman(const QByteArray& last, const QByteArray& first, const QByteArray& nr) {
    fx::Person p = fx::person(last, first, nr);
    p.sex = "2";
    return p;
}

// Frau 1, Kurz 2, Meier 3, Ohne 4 (no federation number), Weg 5; pairs Meier/Kurz (Doppel)
// and Meier/Frau (Mixed).
inline fx::Download tournament() {
    const fx::Person meier = man("Meier", "Hans", "NU1"), kurz = man("Kurz", "Udo", "NU2"),
                     ohne = man("Ohne", "Otto", ""), weg = man("Weg", "Willi", "NU9"),
                     frau = woman("Frau", "Eva", "NU4");
    fx::Download d;
    d.competitions = {
        {"Einzel",
         "Herren",
         "",
         {fx::single("E1", meier), fx::single("E2", kurz), fx::single("E3", ohne), fx::single("E5", weg)}},
        {"Einzel", "Damen", "", {fx::single("E4", frau)}},
        {"Doppel", "Herren", "", {fx::pair("D1", meier, kurz)}},
        {"Mixed", "Herren", "", {fx::pair("X1", meier, frau)}}};
    return d;
}

inline fx::Download newer() {
    fx::Person meier =
        man("Meier-L\xC3\xBC"
            "denscheidt",
            "Hans", "NU1");
    meier.club = "TTC Nord Musterstadt";
    meier.ttr = "1620";
    meier.sex = "2";  // a slip in the download: the sex mark stays
    const fx::Person kurz = man("Kurz", "Udo", "NU2"), ohne = man("Ohne", "Otto", ""),
                     frau = woman("Frau", "Eva", "NU4"), neu = woman("Neu", "Nina", "NU10"),
                     lone = man("Lone", "Lars", "NU12"), neumann = man("Neumann", "Nils", "NU11"),
                     zweit = man("Zweit", "Zeno", "NU13");
    fx::Download d;
    d.competitions = {
        {"Einzel", "Herren", "", {fx::single("E1", meier), fx::single("E2", kurz), fx::single("E3", ohne)}},
        {"Einzel", "Senioren", "", {fx::single("S1", kurz)}},
        {"Einzel", "Damen", "", {fx::single("E7", neu)}},
        {"Doppel",
         "Herren",
         "",
         {{"D0", {lone}, "double"}, fx::pair("D1", kurz, neumann), fx::pair("D3", ohne, zweit)}},
        {"Mixed", "Herren", "", {fx::pair("X1", frau, meier)}}};
    return d;
}

struct Refresh {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    int windows = 0;  // times the manual matching opened
    std::vector<bool> frozen;

    Refresh() { QDir(dir.path()).mkdir(QStringLiteral("shared")); }
    testing_support::ScriptedDesk& desk() { return t.desk(); }
    maintenance::Env env() { return t.env(run); }

    // The new tournament from the download; the desk starts afresh afterwards.
    void setUp(const fx::Download& d) {
        dir.write(QStringLiteral("first.xml"), fx::xml(d));
        desk().files.push_back(dir.file(QStringLiteral("first.xml")));
        maintenance::Env e = env();
        federation::ctt_neues_turnier(e, {});
        desk().shown.clear();
        desk().answers.clear();
    }
    // The fixture tournament: the first download, a participant entered by hand (6, Hand Heinz,
    // registered for Herren) and a bracket of Herren.
    void setUpTournament() {
        setUp(tournament());
        dbf::Table& teiln = t.tables().use(QStringLiteral("ko_teiln")).table();
        const dbf::Row h = teiln.row(teiln.appendBlank());
        h.setNum("lfd_nr", 6);
        h.setStr("name", QStringLiteral("Hand"));
        h.setStr("vorname", QStringLiteral("Heinz"));
        h.setStr("verein", QStringLiteral("TTC S\u00fcd"));
        h.setStr("geb_jahr", QStringLiteral("1970"));
        h.setStr(u"M\u00c4_L", QStringLiteral("J"));
        h.setStr("e_a", QStringLiteral("J"));
        t.closeAll();
        t.discipline(QStringLiteral("E_A"), QStringLiteral("Herren"), 16);
        t.block(QStringLiteral("E_A"), 16, {3, 2, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        t.closeAll();
    }
    // The refresh from the download; byHand is what the operator does in the manual matching
    // (all tables are closed around it, as around the window).
    federation::RefreshOutcome refresh(const fx::Download& d, const std::function<void()>& byHand = {}) {
        dir.write(QStringLiteral("newer.xml"), fx::xml(d));
        desk().files.push_back(dir.file(QStringLiteral("newer.xml")));
        federation::RefreshHooks hooks;
        hooks.freeze = [this](bool f) { frozen.push_back(f); };
        hooks.handMatching = [this, byHand] {
            ++windows;
            EXPECT_FALSE(t.tables().isOpen(QStringLiteral("ko_teiln"))) << "the window opens on closed tables";
            if (byHand) byHand();
        };
        maintenance::Env e = env();
        return federation::ctt_aktualisieren(e, hooks);
    }
    dbf::TablePtr table(const char* name) {
        return dbf::Table::open(t.tables().pathOf(QString::fromLatin1(name)), dbf::OpenMode::Shared);
    }
    dbf::TablePtr writable(const char* name) { return dbf::Table::open(t.tables().pathOf(QString::fromLatin1(name))); }
    // The record of a participant by surname (0 when none).
    static int participant(const dbf::Table& teiln, const QString& name) {
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (teiln.str(r, teiln.fieldIndex(u"name")).trimmed() == name) return r;
        return 0;
    }
    // Every file of the folder except the downloads.
    std::map<QString, QByteArray> tables() const {
        auto s = dir.snapshot();
        for (const char* f : {"first.xml", "newer.xml"}) s.erase(dir.file(QString::fromLatin1(f)));
        return s;
    }
};

}  // namespace refresh_fixture

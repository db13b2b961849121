/*
 * Fills the tables of a tournament with ready-made rows, so that a test can start from a known
 * state. The constructor lets the structure check create the tables; the builder calls then write
 * rows through cursors on them and mostly return the object, so that they can be chained. A block
 * is appended to the table open as dDisz, and the anf it returns is what decide and playRound
 * need, so the block has to come first.
 */
#include "support/tournament.h"

#include "bracket/model.h"
#include "referees/referee_pool.h"
#include "store/struc_test.h"

#include <QDir>

namespace testing_support {

Tournament::Tournament(const QString& work) {
    m_tables = std::make_unique<store::Tables>(work, QDir(work).filePath(QStringLiteral("shared")));
    store::struc_test(*m_tables, m_settings, m_desk, m_clock);
    // Messages shown by the structure check are dropped, so that a test counts its own from zero.
    m_desk.shown.clear();
}

Tournament& Tournament::participants(int n) {
    dbf::Cursor& t = m_tables->use(QStringLiteral("ko_teiln"));
    for (int i = 1; i <= n; ++i) {
        dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        // Clubs repeat after five: participants 1 and 6 share Verein1, 5 and 10 share Verein0.
        r.setStr("verein", QStringLiteral("Verein%1").arg(i % 5));
        r.setStr("ttr", QString::number(1000 + i));
    }
    return *this;
}

Tournament& Tournament::discipline(const QString& code, const QString& name, int feld, bool doppel) {
    dbf::Cursor& d = m_tables->use(QStringLiteral("ko_disz"));
    const int f = d.table().requireField(u"disz");
    for (int r = 1; r <= d.table().recordCount(); ++r) {
        // There is no stop at the first hit: each row with this code is changed. A code that is
        // not in the table changes nothing.
        if (d.table().str(r, f) != code) continue;
        dbf::Row row = d.table().row(r);
        row.setStr("bemerkung", name);
        row.setNum("feld", feld);
        row.setLogic("akt", true);
        row.setLogic("doppel", doppel);
        row.setStr("auswahl", row.str("kurzbez").trimmed() + QLatin1Char(' ') + name);
    }
    return *this;
}

Tournament& Tournament::playingTables(int n) {
    dbf::Cursor& sp = m_tables->use(QStringLiteral("spiele"));
    // The record number serves as the table number: with two rows present and n = 4, rows 3 and 4
    // are added. Existing rows stay as they are.
    while (sp.table().recordCount() < n) {
        const int r = sp.table().appendBlank();
        sp.table().row(r).setStr("tisch", dbf::rightAligned(r, 2));
    }
    return *this;
}

int Tournament::poolRow(int nr, const QDateTime& entered, int tisch, const QString& disziplin, bool used) {
    dbf::Cursor& p = m_tables->use(QStringLiteral("schiris"));
    const int r = p.table().appendBlank();
    dbf::Row row = p.table().row(r);
    const QString name = QStringLiteral("Name%1").arg(nr), vorname = QStringLiteral("Vorname%1").arg(nr),
                  verein = QStringLiteral("Verein%1").arg(nr % 5);
    row.setNum("nrs", nr);
    row.setStr("name", referees::schiriZeile(entered.time().toString(QStringLiteral("HH:mm")), nr, name, vorname,
                                             verein, dbf::rightAligned(tisch, 2)));
    row.setStr("nameverein", referees::nameVerein(nr, name, vorname, verein));
    row.setStr("disziplin", disziplin);
    row.setDateTime("uhrzeit", entered);
    row.setLogic("erl", used);
    return r;
}

dbf::Table& Tournament::zeit() {
    dbf::Cursor* c = m_tables->find(QStringLiteral("dDisz"));
    // A cursor already open under this alias is reused; otherwise zeit is opened under it.
    if (!c) c = &m_tables->open(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    return c->table();
}

int Tournament::block(const QString& code, int n, const std::vector<int>& players) {
    std::vector<bracket::Entrant> entrants;
    for (int nr : players)
        entrants.push_back(nr == 0 ? bracket::Entrant{}
                                   : bracket::Entrant{nr, 0,
                                                      bracket::singlesText(nr, QStringLiteral("Name%1").arg(nr),
                                                                           QStringLiteral("Vorname%1").arg(nr))});
    // The third-place setting is read here, so a test must change it before it appends the block.
    return bracket::appendBlock(zeit(), code, n, entrants, m_settings.platz_3_spiel);
}

int Tournament::fullBlock(const QString& code, int n, int count) {
    std::vector<int> players;
    for (int i = 1; i <= count; ++i) players.push_back(i);
    return block(code, n, players);
}

Tournament& Tournament::decide(int anf, int k, bool upperWins, const QString& result) {
    bracket::writeDecision(zeit(), anf, k, upperWins, result);
    return *this;
}

Tournament& Tournament::playRound(int anf, int n, int round) {
    // Nodes of a round lie step apart, starting at half a step. With n = 8, round 1 decides 1, 3,
    // 5, 7, round 2 decides 2 and 6, and round 3 decides 4.
    const int step = 1 << round;
    for (int k = step / 2; k < n; k += step) decide(anf, k);
    return *this;
}

}  // namespace testing_support

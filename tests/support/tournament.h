// Writes tournaments for the tests in a few lines: participants, named disciplines, blocks of
// any size with byes, decided matches. The tables are created by the structure check first.
#pragma once

#include "bracket/block.h"
#include "store/env.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/scripted_desk.h"

#include <QString>

#include <memory>
#include <vector>

namespace testing_support {

class Tournament {
public:
    explicit Tournament(const QString& workFolder);

    store::Tables& tables() { return *m_tables; }
    store::Settings& settings() { return m_settings; }
    ScriptedDesk& desk() { return m_desk; }
    FakeClock& clock() { return m_clock; }
    // What an operation on this tournament is given: its tables, settings, desk and clock with
    // the tournament's own run values and view state, or those of a test that reads them back.
    store::Env env() { return env(m_run, m_view); }
    store::Env env(store::RunState& run) { return env(run, m_view); }
    store::Env env(store::RunState& run, store::FormsetState& view) {
        return {tables(), m_settings, run, view, m_desk, m_clock};
    }

    // Participants 1..n named "Name<i>", "Vorname<i>", club "Verein<i % 5>".
    Tournament& participants(int n);
    // Names the discipline of that code and sets its field size and bracket flag.
    Tournament& discipline(const QString& code, const QString& name, int feld, bool doppel = false);
    // A block for the code: slot k holds participant players[k-1] (0 = empty slot); singles texts.
    // Returns anf.
    int block(const QString& code, int n, const std::vector<int>& players);
    // A block with participants 1..count in slots 1..count and the rest empty.
    int fullBlock(const QString& code, int n, int count);
    // Decides node k of the block after anf (upper player wins unless told).
    Tournament& decide(int anf, int k, bool upperWins = true, const QString& result = QStringLiteral("5,7,9"));
    // Plays every match of the given round of the block (byes included).
    Tournament& playRound(int anf, int n, int round);

    // Rows of spiele for tables 1..n (tisch right-aligned in two), when there are fewer.
    Tournament& playingTables(int n);
    // A pool row of schiris for participant nr (display line and long text from "Name<nr>"),
    // entered at the given time after losing at table tisch in discipline disziplin. Returns
    // its record number.
    int poolRow(int nr, const QDateTime& entered, int tisch = 1, const QString& disziplin = QStringLiteral("Herren"),
                bool used = false);

    dbf::Table& zeit();
    void closeAll() { m_tables->closeAll(); }

private:
    ScriptedDesk m_desk;
    FakeClock m_clock;
    store::Settings m_settings;
    store::RunState m_run;
    store::FormsetState m_view;
    std::unique_ptr<store::Tables> m_tables;
};

}  // namespace testing_support

// The repaint of a mini bracket window as plain data: the colour of every cell from the
// discipline's block in zeit, the trophy and the two clocks. A side is judged by its name, its
// lock flag and its state; the first rule of the table that applies wins: no player white,
// the champion light yellow, locked blue, ready green, called red, anything else grey, in the
// palette of the window's size. The third-place cells have colours of their own.
//
// A block that does not hold exactly N records (or no block at all) paints every cell white,
// shows no trophy and no clock: the window never reads past its own cells.
#pragma once

#include "bracket_pages/page_model.h"
#include "views/mini_cells.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <vector>

namespace dbf {
class Table;
}  // namespace dbf
namespace platform {
class Clock;
}  // namespace platform
namespace store {
class Tables;
struct Settings;
}  // namespace store

namespace views {

using bracket_pages::kWhite;
using bracket_pages::Rgb;
inline constexpr Rgb kChampion = bracket_pages::kYellow;

// The lock and state colours of the two sizes' palettes; the large one is the zoom views'.
inline constexpr bracket_pages::SidePalette kSmallFieldPalette{
    {70, 70, 255}, {50, 255, 50}, {255, 55, 55}, {170, 170, 170}};
inline constexpr bracket_pages::SidePalette kLargeFieldPalette{
    {0, 120, 240}, {0, 255, 0}, {255, 128, 128}, {196, 196, 196}};

// A slot or winner side: white without a player, else the lock or the state (its first two
// characters) in the palette of the size.
Rgb sideColour(Palette palette, bool named, bool locked, const QString& state);
// F1 or F3: the loser of a semifinal, by its semifinal's decision, the loser side's lock and
// the state of the third-place match.
Rgb thirdCandidateColour(bool semifinalDecided, bool locked, const QString& thirdState);
// F2: the third-place match has a winner.
Rgb thirdWinnerColour(bool decided);

// The two clocks: the last and the first call of the discipline as hh:mm. Before 05:00:00
// (compared as text) and without calling both read "-- --".
struct MiniClocks {
    QString uhr = QStringLiteral("-- --");
    QString beginn = QStringLiteral("-- --");
    bool operator==(const MiniClocks&) const = default;
};
// greatest and smallest: the greatest and the smallest non-empty match key of the discipline.
MiniClocks uhrzeit_refresh(const QTime& now, bool mit, const QString& greatest, const QString& smallest);

struct MiniPaint {
    int n = 0;
    bool found = false;        // the block holds exactly n records
    std::vector<Rgb> slot;     // slot side of position k at [k-1]
    std::vector<Rgb> winner;   // winner side of node k at [k-1], k < n (the last stays white)
    std::array<Rgb, 3> third;  // F1, F2, F3
    bool trophy = false;
    MiniClocks clocks;
    // The colour of a cell as slotCell / winnerCell name it (container 0: the third-place cells).
    Rgb colour(const Cell& c) const;
};

// Where the blocks of the given discipline codes stand in zeit: their records in record order
// and their greatest and smallest match key, found in one pass for the repaints of all the
// open windows after a bracket change. Valid while zeit does not change.
class ZeitBlocks {
public:
    ZeitBlocks(const dbf::Table& zeit, const QStringList& codes);
    struct Block {
        QString code;
        std::vector<int> records;
        QString greatest, smallest;  // the smallest of the keys that are not empty
    };
    const Block* find(const QString& code) const;
    const dbf::Table& zeit() const { return *m_zeit; }

private:
    const dbf::Table* m_zeit;
    std::vector<Block> m_blocks;
};

// Every cell white, no trophy, no clock: the paint of a missing block.
MiniPaint blankPaint(int n);
// feld_farben: the block of the code in zeit, in record order; platz3: the third place is played.
MiniPaint feld_farben(const dbf::Table& zeit, const QString& code, int n, bool platz3, bool mit, const QTime& now);
MiniPaint feld_farben(const ZeitBlocks& blocks, const QString& code, int n, bool platz3, bool mit, const QTime& now);
// The same on the tournament's zeit (read where the bracket pages keep it, or from blocks found
// already), with the configuration and the time of day.
MiniPaint feld_farben(store::Tables& tables, const store::Settings& settings, const platform::Clock& clock,
                      const QString& code, int n, const ZeitBlocks* blocks = nullptr);

}  // namespace views

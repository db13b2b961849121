// The bracket slot model: each discipline's bracket is one contiguous block of N records of
// zeit in draw order. Record k of a block is first-round slot k and match node k of a complete
// bracket tree whose in-order sequence is the position order; record N also carries the
// third-place match on its winner side.
#pragma once

#include <QString>

#include <optional>

namespace dbf {
class Table;
}  // namespace dbf

namespace bracket {

struct Context;

bool isFieldSize(int n);  // 16, 32, 64, 128, 256 or 512

// Round of node k: 1 + the number of trailing zero bits of k.
int roundOf(int k);
// The value stored in mal for position k: the round, counted with at most nine halvings; 0 for
// record 512 of a 512 block (the one-digit field cannot hold 10).
int malOf(int k);
// Feeder offset: 0 for odd k, else half the largest power of two dividing k.
int f_berech(int k);
// The node whose player the winner of node k becomes (0 for the final of an n-block).
int parentOf(int k, int n);
// Round of the final of an n-field: log2(n).
int finalRound(int n);

// The two fields a side of a record consists of, by the state field's name.
struct SideFields {
    const char* farb;  // farb1 / farb2
    const char* name;  // spi / gew
    const char* nr;    // lfd_nr / g_nr1
    const char* pnr;   // p_nr / g_nr2
    const char* setz;  // setz_nr / s_nr
    const char* lock;  // ss / sg
    const char* sum;   // ns1 / ns2
};
const SideFields& sideFields(const QString& farb);  // "farb1" -> slot side, anything else -> winner side
extern const SideFields kSlotSide;
extern const SideFields kWinnerSide;

// State tests and change of the match in hand (records s1 and s2, fields by farb).
// all_gr_rt: both sides have the state, a name and no lock; otherwise the notice
// "Eingabe nicht zulässig !" and false.
bool all_gr_rt(Context& ctx, const QString& state);
bool all_gr_rt_ws(Context& ctx, const QString& state);  // without the lock test, silent
void farbko1(Context& ctx, const QString& state);

// The losers of the semifinals N/4 and 3N/4 of the block after record anf: the third-place pair.
struct Loser {
    QString name;
    int nr = 0;
    int pnr = 0;
    bool locked = false;  // the winner side's lock (sg): busy in another discipline
};
struct ThirdPlacePair {
    std::optional<Loser> first;   // loser of node N/4
    std::optional<Loser> second;  // loser of node 3N/4
};
ThirdPlacePair thirdPlacePair(const dbf::Table& zeit, int anf, int n);

}  // namespace bracket

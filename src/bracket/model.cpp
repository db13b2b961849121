/*
 * Supplies the arithmetic of the bracket tree and the state tests on the match in hand. The tree
 * functions work on positions within a block, counted from 1, and touch no table. The state
 * functions read s1, s2 and farb from the run state, so these must be set first; farb selects
 * which of the two field sets of a record is meant.
 */
#include "bracket/model.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/run_state.h"
#include "store/tables.h"

namespace bracket {

const SideFields kSlotSide{"farb1", "spi", "lfd_nr", "p_nr", "setz_nr", "ss", "ns1"};
const SideFields kWinnerSide{"farb2", "gew", "g_nr1", "g_nr2", "s_nr", "sg", "ns2"};

bool isFieldSize(int n) { return n == 16 || n == 32 || n == 64 || n == 128 || n == 256 || n == 512; }

// Position 12 halves to 6 and 3, which gives round 3; odd positions are round 1.
int roundOf(int k) {
    if (k <= 0) return 0;
    int m = 1;
    while ((k & 1) == 0) {
        k >>= 1;
        ++m;
    }
    return m;
}

int malOf(int k) {
    if (k <= 0) return 0;
    int m = 1;
    for (int halvings = 0; (k & 1) == 0 && halvings < 9; ++halvings) {
        k >>= 1;
        ++m;
    }
    // Position 256 gives 9 and still fits; 512 reaches 10 and is stored as 0.
    return m > 9 ? 0 : m;
}

int f_berech(int k) {
    if (k <= 0 || (k & 1)) return 0;
    return (k & -k) / 2;
}

// Node 12 has step 4 and 12 / 4 = 3, so its parent is 8; node 4 goes up to 8 as well. k must be at
// least 1, or the shift count would be negative.
int parentOf(int k, int n) {
    if (k == n / 2) return 0;
    const int step = 1 << (roundOf(k) - 1);
    return (k / step) % 4 == 1 ? k + step : k - step;
}

int finalRound(int n) {
    int f = 0;
    while ((1 << f) < n) ++f;
    return f;
}

const SideFields& sideFields(const QString& farb) { return farb == QLatin1String("farb1") ? kSlotSide : kWinnerSide; }

namespace {

bool sidePasses(const dbf::Table& zeit, int rec, const SideFields& f, const QString& state, bool withLock) {
    if (rec < 1 || rec > zeit.recordCount()) return false;
    dbf::Row r = const_cast<dbf::Table&>(zeit).row(rec);
    // The state is compared as a beginning, not for equality.
    if (!dbf::textMatches(r.str(f.farb), state, dbf::Match::BeginsWith)) return false;
    if (r.trimmed(f.name).isEmpty()) return false;
    return !withLock || !r.logic(f.lock);
}

bool bothPass(Context& ctx, const QString& state, bool withLock) {
    const dbf::Table& zeit = ctx.tables.cursor(QStringLiteral("dDisz")).table();
    const SideFields& f = sideFields(ctx.run.farb);
    return sidePasses(zeit, ctx.run.s1, f, state, withLock) && sidePasses(zeit, ctx.run.s2, f, state, withLock);
}

}  // namespace

bool all_gr_rt(Context& ctx, const QString& state) {
    if (bothPass(ctx, state, true)) return true;
    ctx.desk.waitNotice(QStringLiteral("Eingabe nicht zulässig !"), 1000);
    return false;
}

// For callers that must not stop at a lock or show a notice.
bool all_gr_rt_ws(Context& ctx, const QString& state) { return bothPass(ctx, state, false); }

void farbko1(Context& ctx, const QString& state) {
    dbf::Table& zeit = ctx.tables.cursor(QStringLiteral("dDisz")).table();
    const char* field = ctx.run.farb == QLatin1String("farb2") ? "farb2" : "farb1";
    zeit.row(ctx.run.s1).setStr(field, state);
    zeit.row(ctx.run.s2).setStr(field, state);
}

ThirdPlacePair thirdPlacePair(const dbf::Table& zeit, int anf, int n) {
    ThirdPlacePair pair;
    auto& z = const_cast<dbf::Table&>(zeit);
    auto loserOf = [&](int q) -> std::optional<Loser> {
        const int rec = anf + q;
        if (rec < 1 || rec > z.recordCount() || z.row(rec).trimmed("gew").isEmpty()) return std::nullopt;
        // Tries the lower feeder of the semifinal first. In a field of 32, node 8 has feeders 4
        // and 12: if 4 holds the semifinal winner's number, the loser is the player at 12. A
        // semifinal without a winner yields no loser yet.
        int feeder = anf + q - n / 8;
        if (z.row(feeder).integer("g_nr1") == z.row(rec).integer("g_nr1")) feeder = anf + q + n / 8;
        dbf::Row f = z.row(feeder);
        return Loser{f.str("gew"), int(f.integer("g_nr1")), int(f.integer("g_nr2")), f.logic("sg")};
    };
    pair.first = loserOf(n / 4);
    pair.second = loserOf(3 * n / 4);
    return pair;
}

}  // namespace bracket

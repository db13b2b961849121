// Calling a match to a table: the match key, the free-table choice, the referee from the pool,
// the confirmation, and the writes into the node, the table row, the pool, the states and the
// locks.
//
// Every call goes through one routine, spiel_aufruf(ctx, match, variant). The callers differ
// only in the values they hand in: where the table popup opens, how the referee pool is made
// ready, whether the match's discipline is selected first and the view moved onto it, and which
// bracket page is drawn afterwards. The names and numbers of the table row come with the match.
// A call that is cancelled, or that cannot write, takes back its own marks in the pool and
// leaves the brackets and the table list as they were. A call marks zeit in the change log;
// the shared copies follow its redraw (store/change_log.h).
#pragma once

#include "platform/desk.h"
#include "referees/referee_pool.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}  // namespace dbf

namespace bracket {

struct Context;

// --- the match key ----------------------------------------------------------------------------

// The key with its seconds raised by one: the last two characters become the number right-
// aligned in two ("10:15: 8"); the minutes never change (59 becomes 60).
QString ztxRaised(const QString& key);
// ztx_vergeben: the key of the clock time, raised while it stands in zeit (every discipline), at
// most three times; the key after the third raise is used even when it is taken.
QString ztx_vergeben(Context& ctx, const QString& key);
QString ztx_vergeben(const dbf::Table& zeit, const QString& key);

// --- what a call writes -----------------------------------------------------------------------

// One side of the table row: name, number, partner.
struct CallSide {
    QString name;
    int nr = 0;
    int pnr = 0;
};
// The node's table, time, referee, key and slip mark, and the table row with the time, referee,
// discipline and both sides (name, number, partner).
struct CallData {
    int tisch = 0;
    QString key;
    int schiNr = 0;
    QString schiText;
    QString bem;
    CallSide first, second;
};
void writeCallRecords(Context& ctx, int nodeRec, int tischRec, const CallData& call);

// --- the one call -----------------------------------------------------------------------------

// The match to call.
struct CallMatch {
    int node = 0;                 // the match node (s3), or the third-place record
    bool thirdPlace = false;      // one state, the node's farb2; otherwise both sides by farb
    int s1 = 0, s2 = 0;           // the side records of a bracket match (first side, second side)
    QString farb;                 // "farb1" or "farb2"
    CallSide first, second;       // the table row's sides, na_1 first
    QString boxFirst, boxSecond;  // the names in the confirmation box, in this order
    QString disziplin;            // the discipline's name in the confirmation box
    bool doubles = false;         // the match's discipline is a doubles discipline (its partners count)
};
// The match in hand (s1, s2, s3, farb) with the names and numbers of its side records; the
// box names the side of the lower record first.
CallMatch matchInHand(Context& ctx, const QString& disziplin, bool doubles);
// The third-place match on record rec with its pair, in this order.
CallMatch thirdPlaceMatch(int rec, const CallSide& first, const CallSide& second, const QString& disziplin,
                          bool doubles);

// Which bracket page is drawn after the call.
enum class PageAfterCall {
    Remembered,      // the page in p_page (the page called from, or the one the selection drew)
    BySlotsPerPage,  // the 16-place page for a 16 field, the 32-place page otherwise
};

// How a caller's call differs.
struct CallVariant {
    platform::Place tablePopup;
    referees::PoolPreparation pool = referees::PoolPreparation::Tidy;
    // Empty: the match belongs to the shown discipline. Otherwise the discipline of that code
    // (among the ko_disz records the cursor shows) is made the shown one after OK, its page is
    // drawn and the view moved onto the node before anything is written.
    QString selectCode;
    PageAfterCall page = PageAfterCall::Remembered;
    // Runs just before the confirmation box (the call by scan hides its display there).
    std::function<void()> beforeConfirmation{};
    // False: Return and Enter choose no table in the popup, only a click does (a scanner may type
    // the next slip into it).
    bool keysChooseTable = true;
};

// The callers' values.
// The bracket page (name menu and third-place box): popup at row 4 and the mouse column + 7
// (at most 135), pool tidied, the shown discipline, the page called from.
CallVariant bracketPageCall();
// The possible-matches page: popup at row 3, column 3; for a match the pool's index rebuilt
// and the page by the field's slots per page, for the third place the pool tidied and the page
// the selection drew; the match's discipline selected at OK.
CallVariant possibleMatchesCall(const QString& code);
CallVariant possibleMatchesThirdPlaceCall(const QString& code);
// The call by scan: popup at row 3, column 100 of the screen, chosen by a click only; pool
// tidied; the shown discipline (the scan has shown it); the page in p_page; the scan display
// hidden before the confirmation box.
CallVariant barcodeCall(std::function<void()> hideScanDisplay);

enum class CallOutcome {
    Called,
    Cancelled,     // no table, Cancel in the box, or a refused discipline selection
    NoDiscipline,  // the discipline to select is gone ("Disziplin nicht gefunden !")
};
// spiel_aufruf: the call of the match with the caller's values.
CallOutcome spiel_aufruf(Context& ctx, const CallMatch& match, const CallVariant& variant);

// Brings node rec of the shown discipline into view: the window advances by 32 until it holds
// the node, then, by the node's level, up to three rounds are cut off at the left (levels 1 and
// 2 none, 3 and 4 one, 5 to 8 two, 9 three). Returns the number of rounds cut off.
int moveViewOnto(Context& ctx, int rec);

// --- the bracket page's call ------------------------------------------------------------------

// The name menu's "Spiel aufrufen !": the page in front (3 or 4) is remembered for the redraw,
// the match is found from label n with tag t and must be ready, named and unlocked.
void mnu1a_spi_aufruf(Context& ctx, int page, int n, int t);
// spiel_aufruf of the bracket page: the match in hand in the shown discipline.
void spiel_aufruf(Context& ctx);

// The number of occupied tables (rows of spiele with a key).
int occupiedTables(Context& ctx);

}  // namespace bracket

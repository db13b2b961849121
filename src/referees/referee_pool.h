// The referee pool (schiris): one row per duty owed by a loser. Its display line, the tidy
// before a call, the rows tied to a match by its key, the recomputation of busy flags and
// still-in-tournament letters, the referee choice and its final check, and the referee log info.
#pragma once

#include "platform/desk.h"
#include "referees/context.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace referees {

// The 39-character display line schiri_zeile: entry time hh:mm, blank, number three wide, blank,
// "surname firstname,club" cut to 23, blank, table of the lost match, blank, letters.
QString schiriZeile(const QString& hhmm, int nr, const QString& name, const QString& vorname, const QString& verein,
                    const QString& tisch, const QString& letters = {});
// The long referee text: number three wide, "-", surname, blank, first name, ",", club.
QString nameVerein(int nr, const QString& name, const QString& vorname, const QString& verein);
// The referee text of a table row from a pool row: columns 7-33 of the display line, or the
// trimmed long text when the number it begins with is the row's number; at most 30 characters.
QString refereeText(const QString& zeile, const QString& nameverein, int nrs);
// The same without the cut: what the operator reads where there is room (the call's box).
QString refereeFullText(const QString& zeile, const QString& nameverein, int nrs);

// The pool, opened when needed.
dbf::Cursor& schiris(const Context& ctx);

// Deletes used rows whose entry lies more than two hours back and released rows (number 0),
// and removes them for good.
void poolTidy(const Context& ctx);
// Ties the rows of the match's members that are not busy to the call's key and makes them busy;
// with skipUsed only rows that are not used either.
void tiePlayers(const Context& ctx, const std::vector<int>& members, const QString& key, bool skipUsed = false);

// How a call makes the pool ready before the referee dialog (only when losers umpire).
enum class PoolPreparation {
    // Used rows older than two hours and released rows deleted, the pool packed; every row of
    // the match's members that is not busy is tied to the key, used ones included. The pool is
    // left without filter and order.
    Tidy,
    // Nothing deleted (the tags are current, as always); only the members' rows that are neither
    // busy nor used are tied; the pool ordered by its tag "name" (newest entry first).
    FreshIndex,
};
void preparePool(const Context& ctx, PoolPreparation prep, const std::vector<int>& members, const QString& key);

// sql_schiri_pruefen: busy flags from the table list and the key in ztx_time (which is then
// emptied), the still-in-tournament letters from the ready sides of zeit and the third place.
void sql_schiri_pruefen(const Context& ctx);
// The orders of the free rows: entry time newest first (the dialog's and the free-referee
// window's first order), the sort key spieler, the discipline's name. Rows of equal keys keep
// their record order; rows of the same moment list the later row first.
enum class FreeOrder { Uhrzeit, Spieler, Disziplin };
// sql_schiriliste: the free rows (number above 0, not busy, not used) in that order.
std::vector<platform::RefereeLine> sql_schiriliste(const Context& ctx, FreeOrder order = FreeOrder::Uhrzeit);
// schiri_spielt_pruef: true (after its message) when the row's person is on an occupied table.
bool schiri_spielt_pruef(const Context& ctx, int recno);
// "aus Liste entfernen": the row becomes used, number 0, key blank. Rows outside the pool are left.
void releaseRow(const Context& ctx, int recno);
// The referee log info of a person: duties (all dates, or today's only), the last singles
// match as a player and the time since it ended.
void schiriInfo(const Context& ctx, int nr, bool todayOnly = false);
// The same for the person of a pool row, by the number its list line begins with; nothing for
// a row outside the pool or a number of 0.
void rowInfo(const Context& ctx, int recno, bool todayOnly);
// The elapsed-time text "(h:mm)" from the end time hh:mm to now hh:mm; empty when now lies
// before the end within the day.
QString elapsedText(const QString& endHhmm, const QString& nowHhmm);

// schi_im_turn_2: the letters of a champion and partner recomputed from zeit. disz is the
// ko_disz cursor on the discipline whose result changed.
void schi_im_turn_2(const Context& ctx, dbf::Cursor& disz, int player, int partner);

// The dialog's logic: the list, the choice with its final check, no referee, release, info.
class SchiriAuswahl : public platform::RefereeChooser {
public:
    explicit SchiriAuswahl(const Context& ctx);
    std::vector<platform::RefereeLine> lines() override;
    bool choose(int recno) override;
    void noReferee() override;
    void release(int recno) override;
    void info(int recno) override;
    QString result() const override { return m_result; }
    // While scanning is on, Return and Enter choose nothing: the next slip may be typed in.
    bool returnChooses() const override;
    int chosenRecno() const { return m_chosen; }  // the pool row of the result, 0 = none

private:
    Context m_ctx;
    QString m_result;
    int m_chosen = 0;
};

// Opens the referee dialog (recomputing the pool first); the chosen row, or none.
struct Referee {
    int recno = 0;  // pool row
    int nrs = 0;
    QString line;      // display line
    QString text;      // referee text for the table row
    QString fullText;  // the same, not cut to the table row's field
};
std::optional<Referee> schiedsrichter(const Context& ctx);

// Taking a referee for a call: the key goes to ztx_time, the dialog opens; the chosen row
// becomes used and every row of that person busy, all tied to the key.
std::optional<Referee> takeReferee(const Context& ctx, const QString& key);
// A cancelled call: every row with the key becomes not busy, the chosen referee's row (when one
// was chosen) not used; the players' rows that were used before the call stay used.
void cancelCall(const Context& ctx, const QString& key, int refereeRecno);

// --- the winner entry and the match back ---------------------------------------------------

// The still-in-tournament letters as the winner entry collects them for a loser and his
// partner (noch_a_imturnier, noch_b_imturnier): one "E" or "D" per open ("g+") side of p,
// in four passes in record order (slot sides by lfd_nr, by p_nr, winner sides by g_nr1, by
// g_nr2), stopping at three; a decided final's winner side counts like any open side. Kept
// apart from the letters of the referee dialog and of the repair run, which count otherwise.
QString lettersAtWinnerEntry(const Context& ctx, int p);
// Every pool row of p gets the first two letters in im_turnier and in columns 38-39 of its
// display line.
void writeLetters(const Context& ctx, int p, const QString& letters);

// The record of participant nr in ko_teiln (opened when needed), through its number tag; 0
// when there is none. No cursor moves.
int participantRecord(const Context& ctx, int nr);

// Which row a new entry takes when it is not appended: the first released row (number 0) for
// a loser, the first used row of anyone for a referee given back.
enum class ReuseRow { Released, Used };
// A new entry of participant nr: display line with the entry time, the table of the match and
// blank letters, not used, not busy, tied to the match key, the discipline's name. Returns the
// row, or 0 when there is no participant with that number.
int enterIntoPool(const Context& ctx, int nr, const QString& tisch, const QString& key, const QString& disziplin,
                  ReuseRow reuse);

}  // namespace referees

// One referee slip as the tables schizetl (the print run's list, opened as Zettel) and
// schiz_einz (the slips collected for a later print) store it, and the texts it carries: the
// round's time and table, the label layout, and the sides' names by the slip's name rules. The
// print runs of the slip menu and the third-place slip of the winner entry fill slips through
// these. A slip is written in place as one record.
#pragma once

#include "referees/context.h"

#include <QString>

#include <vector>

namespace dbf {
class Cursor;
class Row;
class Table;
}  // namespace dbf

namespace referees {

// --- the slip record ---------------------------------------------------------------------

// One slip: the fields of schizetl and schiz_einz.
struct Slip {
    QString runde;  // round name as the writer knows it
    QString zeit;   // "hh:mm Uhr" or empty
    QString tisch;  // blank + table, "___" without one
    QString name_a, name_b;
    QString verein_a, verein_b;  // doubles: " / " and the partner's number
    int nr_a = 0, nr_b = 0;
    QString gruppe;  // the discipline's name
    bool satz_4 = false;
    int srecno = 0;  // record of the match node in zeit
    QString schiri_na, schiri_ve;
    QString barcode;  // schiri_barcode, nine characters
};

void writeSlip(const dbf::Row& row, const Slip& s);
Slip readSlip(const dbf::Row& row);
// Appends the slip as a new record; returns its number.
int appendSlip(dbf::Table& t, const Slip& s);
// Every slip of the table in record order.
std::vector<Slip> readSlips(dbf::Table& t);

// schizetl under its alias Zettel (opened exclusively when not open), and schiz_einz.
dbf::Cursor& zettel(const Context& ctx);
dbf::Cursor& schizEinz(const Context& ctx);

// The label layout of a run: fox_schiri3 or fox_schiri4, their "_BarCode" variants while
// scanning is on.
QString slipLayout(bool satz4, bool barcode);

// The node's time z_1 ("hhmm") as "hh:mm Uhr", empty without one; its table t_1 as a blank and
// the two characters, "___" without one.
QString slipZeit(const QString& z_1);
QString slipTisch(const QString& t_1);

// --- the name rules ------------------------------------------------------------------------

// The participants by number, read once for a run (hidden deleted records left out).
class SlipNames {
public:
    explicit SlipNames(const Context& ctx);
    // One side of a slip. Singles: "surname firstname" cut to 19 and the club, or the bracket's
    // text and no club for a number not among the participants. Doubles: the two surnames
    // joined by " / " (by "/" after a surname longer than 9), one blank for a surname not
    // found, and " / " with the partner's number in three digits as the club.
    struct Side {
        QString name, verein;
    };
    Side side(int nr, int pnr, const QString& bracketText) const;
    // The referee of a node: surname and first name, and the club; empty for 0 or a number not found.
    Side referee(int nr) const;

private:
    struct Person {
        QString name, vorname, verein;
    };
    const Person* find(int nr) const;

    bool m_dopp;
    std::vector<Person> m_byNr;  // index = participant number 0..999
    std::vector<bool> m_known;
};

// Sides A and B of a slip with their numbers, names and clubs by the name rules.
void slipSides(const SlipNames& names, Slip& slip, int nrA, int pnrA, const QString& textA, int nrB, int pnrB,
               const QString& textB);

}  // namespace referees

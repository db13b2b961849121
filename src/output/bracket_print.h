// The printed bracket: one discipline's bracket in pages of 32 rows, either the bracket shown on
// the bracket pages as the page shows it (rounds cut off at the left stay off the print; the
// whole remaining tree is printed) or the field being seeded, from the seeding work copy, always
// from the first round. Each page is built as a plain value (the feed) and handed to a preview
// seam with the name of its layout; the print changes no table. On every way out the second
// alias on the source is closed again and the bracket pages' focus timer is resumed.
#pragma once

#include "output/bracket_reader.h"
#include "store/env.h"

#include <QString>

#include <array>
#include <functional>

namespace output {

// One row of a page (a row of the array a), columns 1 to 7.
struct PrintRow {
    QString name;    // 1: the first-column side, long form
    QString winner;  // 2: the winner of the row's node, short form
    QString result;  // 3: its result as stored
    QString col4;    // 4: always empty
    int nr = 0;      // 5: the slot number; with rounds cut off the first-column side's draw number
    QString tisch;   // 6: "T " + the table
    QString uhr;     // 7: "hh:mm Uhr"
    bool operator==(const PrintRow&) const = default;
};

// Everything a page's layout is drawn from. Row r of page nseite is position
// m = 32 × (nseite − 1) + r of the printed tree of nbild rows: its winner belongs to round
// 1 + the trailing zero bits of m, counted from the first printed round; row m = nbild is the
// third-place match, which the layouts show in the block fed by pl3.
struct PrintPage {
    std::array<PrintRow, 32> a;
    Platz3Texts pl3;
    QString final_tln;  // caption of the page's last column
    int nseite = 0;     // 1..16
    QString ueschr0;    // " " + tournament name + " ", or empty
    QString ueschr1;    // the discipline's name
    int nbild = 0;      // rows of the printed tree
    bool setzen = false, mit_ergebnis = false, mit_uhr = false, mit_analyse = false;
};

// Pixel width of a text set in Arial Narrow 9 point at 96 dots per inch (12 pixels a line).
using TextWidth = std::function<int(const QString& text)>;

// The layouts: "16er0" for a tree of up to 16 rows, "32_256er" for more.
QString layoutFor(int nbild);
// Pages for a tree of nbild rows: 1 up to 32, 2, 4, 8 and 16 for 64 to 512; 0 for any other size.
int pagesFor(int nbild);
// "GEWINNER" on a tree of one page, "1.Final-Teiln." / "2.Final-Teiln." on the two of 64, else " ".
QString finalTlnFor(int nbild, int page);

// What the print reads and where it goes out.
struct PrintContext : store::Env {
    TextWidth textWidth;
    // Shows one page and returns when the operator has closed it. ko_feld is the alias the page
    // was read from.
    std::function<void(const QString& layout, const PrintPage& page, dbf::Cursor& ko_feld)> preview;
    std::function<void()> barcode_fortsetzen;
};

// dru16er_feld: setzen prints the seeding work copy SetzDisz (s_feld, s_bem) from the first
// round; otherwise the shown discipline of zeit (anf, m_feld, m_bild, m_bem) in the page's view
// (tversatz, tskip). mit_ergebnis: results of decided matches; mit_uhr: table and time of open
// ones; mit_analyse: results of decided matches and table and time of every match.
void dru16er_feld(PrintContext& ctx, bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse);

}  // namespace output

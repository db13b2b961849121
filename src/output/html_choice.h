// The choice of disciplines for one HTML file (the window "zum gemeinsamen abspeichern als
// HTML"): a box per singles and doubles discipline, filled from the discipline table; the
// ticking of all boxes; and the writing of the ticked disciplines whose bracket exists into one
// file, singles first, the first page creating the file and every further one appended. The
// choice changes no table; the writing filters the working alias of zeit to one discipline at a
// time and leaves it unfiltered at its top.
#pragma once

#include <QString>

#include <array>
#include <functional>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace output {

struct HtmlBox {
    QString caption;    // the discipline's name
    QString tag;        // its code, only when its bracket exists
    QString sizeLabel;  // its field size right-aligned in three, only when its bracket exists
    bool enabled = false;
    bool ticked = false;
    bool operator==(const HtmlBox&) const = default;
};

struct HtmlChoice {
    std::array<HtmlBox, 15> einzel;  // "E_A" .. "E_O"
    std::array<HtmlBox, 12> doppel;  // "D_A" .. "D_L"
};

// The boxes from ko_disz, read through a second alias KO_Html: the rows whose code begins with
// "E_" fill the singles boxes in table order, those with "D_" the doubles boxes. A row without a
// name or without a bracket gives a disabled box. Throws dbf::Error when ko_disz cannot be read.
HtmlChoice readHtmlChoice(store::Tables& tables);

// "Alle Diszipline auswählen !": ticked, every box with a size is ticked (the others stay as
// they are); unticked, every box is unticked.
void tickAll(HtmlChoice& choice, bool ticked);

// html_1 as the window calls it: the alias, the path, the title, the field size, the doubles
// flag and whether the page is appended. False stops the run.
using Html1 = std::function<bool(dbf::Cursor& alias, const QString& path, const QString& title, int ncount, bool doppel,
                                 bool append)>;

// "HTML-Datei erzeugen": the save dialog in the working folder, then every ticked box with a
// caption, enabled and with a code, singles first, into the chosen file; afterwards dDisz
// unfiltered at its top and refresh(). Nothing ticked: no file. Cancelled: nothing at all.
// Returns the pages written.
int html_erzeugen(store::Tables& tables, platform::Desk& desk, const HtmlChoice& choice, const Html1& html_1,
                  const std::function<void()>& refresh);

}  // namespace output

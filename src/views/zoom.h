// The zoom views "Teilnehmer Info:" of the section a bracket page shows: ko_zoom with the 32
// rows of the 32-place page and ko_zoom16 with the 16 rows of the 16-place page. Each row shows
// a participant's full name, first name, club and association instead of the short stored
// text, coloured by the state of its side. The view is computed once, as plain data, from the
// block in zeit and the participants; it reads and changes no table beyond moving the
// participants' record pointer.
#pragma once

#include "bracket_pages/page_model.h"

#include <QString>

#include <array>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf

namespace views {

using bracket_pages::Rgb;

// The zoom's own text colours by lock and state; they differ from those of the pages.
inline constexpr bracket_pages::SidePalette kZoomPalette{{0, 120, 240}, {0, 255, 0}, {255, 128, 128}, {196, 196, 196}};

enum class ZoomForm {
    Rows32,  // ko_zoom: empty slots and winner sides without a participant stay empty
    Rows16,  // ko_zoom16: they show their stored texts
};

// The view state the bracket pages hand over.
struct ZoomArgs {
    int tVersatz = 0;    // rounds cut off at the left of the page
    int tSkip = 1;       // 2 to the power tVersatz
    int tStart = 0;      // record just before the shown section
    int m_Ausschn = 32;  // rows of the page
    bool mDopp = false;  // a doubles discipline
};

struct ZoomLabel {
    QString caption;
    Rgb colour = kZoomPalette.other;
    friend bool operator==(const ZoomLabel&, const ZoomLabel&) = default;
};

struct ZoomView {
    explicit ZoomView(ZoomForm form);

    ZoomForm form;
    int rows;  // 32 or 16
    // Name labels by number: row k of the first column is F(2k-1); F(4m-2) in the second
    // column belongs to rows 2m-1 and 2m. Labels the walk does not reach stay empty.
    std::array<ZoomLabel, 64> F{};
    // Number column SNr1..SNr<rows>, "1".."<rows>" until the walk writes them.
    std::array<QString, 33> SNr{};

    static bool firstColumn(int n) { return n % 2 == 1; }
    static bool secondColumn(int n) { return n % 4 == 2; }
};

// zoom_disziplin: fills the view from the records after args.tStart of zeit (record order) and
// the participants (a cursor in participant-number order; its filter decides who is found).
// The walk stops past the last record of zeit.
ZoomView zoom_disziplin(ZoomForm form, const dbf::Table& zeit, dbf::Cursor& teiln, const ZoomArgs& args);

// The full text of a side: singles or pair as the long side texts; the stored text when the
// participant (in doubles either partner) is not among the cursor's records.
QString zoomText(dbf::Cursor& teiln, int nr, int pnr, bool dopp, const QString& stored);

}  // namespace views

// The HTML bracket page: one discipline's bracket, read from the caller's alias, as one page for
// the internet: the tournament's and the discipline's heading, a table that draws the whole
// bracket with names, results and bars, and the third-place box when the third place is played.
// The page creates the file, or is appended to it so that several disciplines stand in one file.
//
// The file is the tables' single-byte text (Windows-1252); every line is a CR LF followed by its
// text, so a file starts with an empty line and ends right after "</HTML>". Texts from the
// tables and the caller have "&", "<" and ">" written as entities, so that no name turns into
// markup; the head declares the character set. A created file is written whole under a
// temporary name in its folder and renamed over an older one, so a failed write leaves the older
// file as it was; an appended page that cannot be written whole is cut off again. Either failure
// gets a German message naming the path, and the page counts as not written.
#pragma once

#include "store/env.h"

#include <QString>

#include <functional>
#include <memory>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace output {

// The echo window "HTML CODE": shows each line as it is written; it closes when destroyed.
class HtmlEcho {
public:
    virtual ~HtmlEcho() = default;
    virtual void line(const QString& text) = 0;
};

// What a page reads besides the bracket and where it reports.
struct HtmlContext : store::Env {
    QString turnier_name;        // the main window's tournament name
    bool platz_3_spiel = false;  // the third place is played: the box below the bracket
    // Opens the echo window for one page; none: no echo.
    std::function<std::unique_ptr<HtmlEcho>()> openEcho{};
};

// "&", "<" and ">" as entities; every other character as it is.
QString htmlText(const QString& text);

// html_1: writes the page of the bracket in alias (the discipline's block in slot order, read
// from its top and left at its top) into html_datei. mtitle1: the discipline's name, the page's
// title and second heading; ncount: the field size; cdoppel: pair texts. xweitere appends a
// further page, with a large empty line in place of the tournament name; otherwise the file is
// created, replacing an older one, and the operator is told "E R L E D I G T  !!" with the path.
// An empty alias or a field below 16 places gives the head lines only. False when the page
// could not be written (the message said why) or the participants could not be read; a run of
// several pages stops there.
bool html_1(HtmlContext& ctx, dbf::Cursor& alias, const QString& html_datei, const QString& mtitle1, int ncount,
            bool cdoppel, bool xweitere);

}  // namespace output

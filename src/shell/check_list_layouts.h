// The six report layouts of the check lists of the results export, drawn with QPainter from the
// alias they are fed (ReportData::cursor, its filter and order as the list set them) and two
// values: "prompt" (the list's heading) and "turnier" (the tournament's name). Each is a table
// with one row per record, its heading and column captions on every page, "Seite n von m" and
// the number of rows at the end; the columns are as wide as their widest text, and a list too
// wide for its page is set smaller, so no text is cut.
//  Einzelergebn_1, _2, _4 (landscape, the wide preview window): the matches of ko_Export with
//    discipline, round label, match number, both sides with club, age group and click-TT id,
//    the sets and the set scores; _2 also says why a match did not go over.
//  No_Export_Tln (portrait): the sides without click-TT data of Tmp__AkV.
//  No_Export_Ak (portrait): the matches of Tmp__AkV whose sides stand under different groups.
//  ctt_Dopp_fehler (portrait): the pairs of Dopp_Fehler whose click-TT pair ids do not agree.
#pragma once

namespace shell {

// Registers the six layouts (again: the registry replaces a layout of the same name).
void registerCheckListLayouts();

}  // namespace shell

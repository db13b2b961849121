/*
 * Describes six printed check lists as table columns and registers one drawing function per list.
 * A column pairs its captions with a function that turns the current record into a cell of an
 * upper and a lower text; field() makes these functions for plain fields, while small helpers and
 * lambdas word empty ids, scores and export reasons. layouts() builds the descriptions on first
 * use and keeps them, because the registered functions hold pointers into that list. When a list
 * is printed, its function adds the heading and tournament name from the feed and passes the
 * columns and the cursor to drawTableReport.
 */
#include "shell/check_list_layouts.h"

#include "dbf/table.h"
#include "shell/report.h"
#include "shell/table_report.h"

#include <vector>

namespace shell {

namespace {

using Cell = ReportCell;
using CellOf = ReportCellOf;

// The registered drawing functions keep the address of an entry, so an entry must not move or go
// away once it is registered.
struct ListLayout {
    QString name;
    QPageLayout::Orientation orientation;
    QString rowsWord;  // "Spiele", "Einträge", "Doppel": the count at the end
    std::vector<ReportColumn> columns;
};

// Printed for an empty value that the list is meant to point out, such as a missing click-TT id.
const QString kFehlt = QStringLiteral("fehlt");
// Printed where an empty value is only shown as absent: an age group in the match lists, or the
// set count of a match without sets.
const QString kNone = QStringLiteral("–");

QString text(const dbf::Row& r, const char* field) { return r.trimmed(QString::fromUtf8(field)); }
QString orFehlt(const QString& v) { return v.isEmpty() ? kFehlt : v; }
QString orNone(const QString& v) { return v.isEmpty() ? kNone : v; }

// The returned function keeps the two pointers and not copies of the names, so callers must pass
// string literals. Without a second field the lower line stays empty and no record field is read
// for it.
CellOf field(const char* top, const char* bottom = nullptr) {
    return [=](const dbf::Row& r) { return Cell{text(r, top), bottom ? text(r, bottom) : QString()}; };
}

// "11 5" as stored becomes "11:5"; a set not played is empty.
QString setScore(const QString& cell) {
    // The cell has fixed positions: two characters for side A, then two for side B. If one half is
    // blank it counts as 0, so "11" followed by two blanks gives "11:0"; only two blank halves
    // mean that the set was not played.
    const QString a = cell.left(2).trimmed(), b = cell.mid(2, 2).trimmed();
    if (a.isEmpty() && b.isEmpty()) return {};
    return (a.isEmpty() ? QStringLiteral("0") : a) + u':' + (b.isEmpty() ? QStringLiteral("0") : b);
}

// A match whose SÄTZE is 0 shows the dash and not "0:0", which would read like a score.
Cell sets(const dbf::Row& r) {
    if (r.integer(u"SÄTZE") == 0) return {kNone, {}};
    return {QStringLiteral("%1:%2").arg(r.integer(u"satz_a")).arg(r.integer(u"satz_b")), {}};
}

// The set scores, or the result as entered when it gave no usable sets.
Cell setScores(const dbf::Row& r) {
    // The test is the same as in sets() and reason(), so the three columns agree on which matches
    // have no usable result.
    if (r.integer(u"SÄTZE") == 0) {
        const QString e = text(r, "ergebnis");
        return {e.isEmpty() ? QStringLiteral("kein Ergebnis") : QStringLiteral("Ergebnis: ") + e, {}};
    }
    QStringList s;
    // An empty set field is skipped and does not end the loop, so a gap between the fields would
    // not hide the sets after it.
    for (int n = 1; n <= 7; ++n) {
        const QString score = setScore(r.str(QStringLiteral("satz_%1").arg(n)));
        if (!score.isEmpty()) s << score;
    }
    return {s.join(QStringLiteral("  ")), {}};
}

// Why a match is not in the upload file.
Cell reason(const dbf::Row& r) {
    // Reasons are gathered in order of weight for the cell: the first found goes on the upper
    // line, the others share the lower one.
    QStringList why;
    if (r.integer(u"SÄTZE") == 0) why << QStringLiteral("kein gültiges Ergebnis");
    bool idMissing = false;
    for (const char* side : {"A", "B"}) {
        const QString id = text(r, side[0] == 'A' ? "player_a" : "player_b");
        // An id that begins with "Partn" is text in the place of an id and counts as missing, just
        // like an empty field.
        if (id.isEmpty() || id.startsWith(QLatin1String("Partn"))) {
            why << QStringLiteral("Spieler %1 ohne Click-TT ID").arg(QLatin1String(side));
            idMissing = true;
        }
    }
    // The age group is named as a reason only when both ids are there; a missing id already
    // explains the gap, and the second message would add nothing to it.
    if (!idMissing && r.integer(u"ak_tour") != 3) why << QStringLiteral("Altersklasse nicht im Click-TT Turnier");
    // With no result and no ids the upper line reads "kein gültiges Ergebnis" and the lower one
    // names player A and player B, separated by a comma. With no reason at all both lines are
    // empty, since value(0) and mid(1) accept an empty list.
    return {why.value(0), why.mid(1).join(QStringLiteral(", "))};
}

// The match lists share these columns, so a change here shows in each of them; the reason is
// appended last and leaves the order of the others alone.
std::vector<ReportColumn> matchColumns(bool withReason) {
    std::vector<ReportColumn> c{
        {QStringLiteral("Disziplin"), QStringLiteral("Art"), field("bemerkung", "type0")},
        {QStringLiteral("Runde"), {}, field("gruppe")},
        {QStringLiteral("Nr"),
         {},
         [](const dbf::Row& r) {
             return Cell{QString::number(r.integer(u"spiel")), {}};
         },
         true},
        {QStringLiteral("Spieler A"), QStringLiteral("Verein"), field("name_a", "verein_a")},
        {QStringLiteral("Altersklasse A"), QStringLiteral("Click-TT ID"),
         [](const dbf::Row& r) {
             // The two lines treat a gap differently: no age group gives the dash, no id gives
             // "fehlt".
             return Cell{orNone(text(r, "ak_group_a")), orFehlt(text(r, "player_a"))};
         }},
        {QStringLiteral("Spieler B"), QStringLiteral("Verein"), field("name_b", "verein_b")},
        {QStringLiteral("Altersklasse B"), QStringLiteral("Click-TT ID"),
         [](const dbf::Row& r) {
             return Cell{orNone(text(r, "ak_group_b")), orFehlt(text(r, "player_b"))};
         }},
        {QStringLiteral("Sätze"), {}, sets, true},
        {QStringLiteral("Satzergebnisse"), {}, setScores},
    };
    if (withReason) c.push_back({QStringLiteral("Grund"), {}, reason});
    return c;
}

const std::vector<ListLayout>& layouts() {
    // Built on the first call and not changed afterwards, so pointers to its entries stay valid
    // until the program ends.
    static const std::vector<ListLayout> all{
        {QStringLiteral("Einzelergebn_1"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(false)},
        {QStringLiteral("Einzelergebn_2"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(true)},
        {QStringLiteral("Einzelergebn_4"), QPageLayout::Landscape, QStringLiteral("Spiele"), matchColumns(false)},
        {QStringLiteral("No_Export_Tln"),
         QPageLayout::Portrait,
         QStringLiteral("Einträge"),
         {
             {QStringLiteral("Runde"), {}, field("Gruppe")},
             {QStringLiteral("Spieler"), QStringLiteral("Verein"), field("Name_a", "Verein_a")},
             {QStringLiteral("Art"), {}, field("Type0")},
             {QStringLiteral("Altersklasse"),
              {},
              [](const dbf::Row& r) {
                  return Cell{orNone(text(r, "ak_Group_a")), {}};
              }},
             {QStringLiteral("Click-TT ID"),
              {},
              [](const dbf::Row& r) {
                  return Cell{orFehlt(text(r, "Player_a")), {}};
              }},
             {QStringLiteral("Int.-Nr."), QStringLiteral("Int.-Nr. Partner"),
              [](const dbf::Row& r) {
                  // Only the first number is marked when it is missing; an empty partner number
                  // leaves the lower line blank.
                  return Cell{orFehlt(text(r, "InterNr_a")), text(r, "InterNr_a2")};
              }},
         }},
        {QStringLiteral("No_Export_Ak"),
         QPageLayout::Portrait,
         QStringLiteral("Spiele"),
         {
             {QStringLiteral("Runde"), {}, field("Gruppe")},
             {QStringLiteral("Nr"),
              {},
              [](const dbf::Row& r) {
                  return Cell{QString::number(r.integer(u"Spiel")), {}};
              },
              true},
             {QStringLiteral("Spieler A"), QStringLiteral("Verein"), field("Name_a", "Verein_a")},
             {QStringLiteral("Altersklasse A"),
              {},
              [](const dbf::Row& r) {
                  // Here a missing age group is marked "fehlt" and not with a dash as in the match
                  // lists, because the age groups are what this list is about.
                  return Cell{orFehlt(text(r, "ak_Group_a")), {}};
              }},
             {QStringLiteral("Spieler B"), QStringLiteral("Verein"), field("Name_b", "Verein_b")},
             {QStringLiteral("Altersklasse B"),
              {},
              [](const dbf::Row& r) {
                  return Cell{orFehlt(text(r, "ak_Group_b")), {}};
              }},
         }},
        {QStringLiteral("ctt_Dopp_fehler"),
         QPageLayout::Portrait,
         QStringLiteral("Doppel"),
         {
             {QStringLiteral("Altersklasse"), QStringLiteral("Art"), field("age_group", "type0")},
             {QStringLiteral("Spieler 1"), QStringLiteral("Verein"), field("_name1", "verein1")},
             {QStringLiteral("Jg."), {}, field("geb_jahr1")},
             {QStringLiteral("Doppel-ID"),
              {},
              [](const dbf::Row& r) {
                  return Cell{orFehlt(text(r, "player1")), {}};
              }},
             {QStringLiteral("Spieler 2"), QStringLiteral("Verein"), field("_name2", "verein2")},
             {QStringLiteral("Jg."), {}, field("geb_jahr2")},
             {QStringLiteral("Doppel-ID"),
              {},
              [](const dbf::Row& r) {
                  return Cell{orFehlt(text(r, "player2")), {}};
              }},
         }},
    };
    return all;
}

}  // namespace

void registerCheckListLayouts() {
    for (const ListLayout& l : layouts()) {
        // The pointer goes to the entry inside the static list, not to the loop variable, so the
        // function can use it long after this loop has ended.
        const ListLayout* layout = &l;
        LayoutRegistry::instance().add(
            {l.name, l.orientation, [layout](QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
                 // Heading and tournament are read at each drawing, so one registration serves any
                 // number of prints; a value that was not supplied prints as empty text.
                 TableReport report{data.values.value(QStringLiteral("prompt")).toString(),
                                    data.values.value(QStringLiteral("turnier")).toString().trimmed(),
                                    QStringLiteral("Click-TT Prüfliste"), layout->rowsWord, layout->columns};
                 drawTableReport(p, dev, report, data.cursor);
             }});
    }
}

}  // namespace shell

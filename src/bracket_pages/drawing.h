// Drawing a discipline's bracket into a page model: layout A (no round cut off) or B, the
// table markers, the draw numbers with their participant tooltips, the third-place box and the
// round captions; and clearing the 32-place page before a discipline is chosen.
#pragma once

#include "bracket_pages/page_model.h"

#include <QHash>

namespace dbf {
class Row;
class Table;
}  // namespace dbf
namespace bracket {
struct Context;
}  // namespace bracket

namespace bracket_pages {

// Writes the model of the shown discipline (view state of ctx) and the third-place pair.
// Needs zeit as dDisz; ko_teiln and, with calling, spiele are used when open.
void draw(bracket::Context& ctx, PageModel& m);

// The blank 32-place page: names, results and marks emptied, slots numbered 1 to 32.
void clear(bracket::Context& ctx, PageModel& m);

// ko_teiln by participant number, built once per drawing.
class ParticipantIndex {
public:
    explicit ParticipantIndex(dbf::Table* teiln);
    int recno(int nr) const { return m_rec.value(nr, 0); }
    dbf::Table* table() const { return m_table; }

private:
    dbf::Table* m_table;
    QHash<int, int> m_rec;
};

// The parts of a participant that the long side texts show, without leading and trailing blanks.
struct PersonParts {
    QString name, vorname, verein, verband;
    static PersonParts of(const dbf::Row& teiln);
};
// A side's long texts. Singles: "  7 Name Vorname ,Verein", then "  (Verband)" when there is
// one. A pair: the first player's "  7 Name Vorname" with ",Verein" when he has a club, cut to
// firstWidth characters (0 = whole), "  /  ", and the partner's "  9 Name Vorname,Verein" (the
// comma also without a club).
QString singlesLongText(int nr, const PersonParts& p);
QString pairLongText(int nr, const PersonParts& p, int pnr, const PersonParts& q, int firstWidth = 0);

// The participant text of one side (the draw number's tooltip), before the table note;
// own = the label's own text, used when a participant is missing.
QString participantText(const ParticipantIndex& teiln, int nr, int pnr, bool dopp, const QString& own);

// Appends where a locked side's member plays or umpires (spiele in table order).
QString tisch_tooltip(const dbf::Table& spiele, const QString& text, int nr, int pnr, bool dopp, bool iri);

}  // namespace bracket_pages

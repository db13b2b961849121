// Reading one discipline's bracket for output, the same way for the printed bracket, the HTML
// page and the spreadsheet: the block's positions (first-round slots and match nodes, the
// last one the third-place match), the participants' name texts in their long form (first-round
// column) and short form (winner columns), and the third-place players. Reading changes no
// bracket data: it moves record pointers, and it leaves the participants table without its
// filter in participant-number order, as every bracket output does.
#pragma once

#include "dbf/table.h"

#include <QHash>
#include <QString>

#include <vector>

namespace store {
class Tables;
}  // namespace store

namespace output {

// ko_teiln made ready for reading names: opened when it was not open, filter removed, ordered by
// participant number, at its top. The filter is not put back afterwards.
struct PreparedTeiln {
    dbf::Cursor* cursor = nullptr;
    bool openedHere = false;  // the HTML and spreadsheet writers close it again then
};
PreparedTeiln prepareTeiln(store::Tables& tables);
// Closes ko_teiln when prepareTeiln opened it (the HTML and spreadsheet writers; the print
// leaves it open).
void releaseTeiln(store::Tables& tables, const PreparedTeiln& teiln);

// The writers' alias: the working alias of zeit filtered to one discipline's code (record order),
// at its top. The caller removes the filter again.
void filterToDiscipline(dbf::Cursor& dDisz, const QString& code);

// The third-place texts of the print (pl3): the stored winner texts of the upper semifinal's
// loser, of the third-place match and of the lower semifinal's loser, and the third-place
// result without leading and trailing blanks. All empty when the third place is not played.
struct Platz3Texts {
    QString oben;      // upper semifinal loser
    QString sieger;    // third-place winner
    QString unten;     // lower semifinal loser
    QString ergebnis;  // third-place result, trimmed
    bool operator==(const Platz3Texts&) const = default;
};

// One discipline's block: positions 1..size() on records of a cursor's table. Position k is
// first-round slot k and match node k; position N (the last) is the third-place match.
class BracketBlock {
public:
    // The print's reading: position k is record before + k, for k up to n while the table lasts
    // (before = anf for zeit, 0 for the seeding work copy).
    static BracketBlock fromRecord(dbf::Cursor& cursor, int before, int n);
    // The writers' reading: the caller's alias (filtered to the discipline, record order) from its
    // top to its end; its last record is position N. The alias is left at its top.
    static BracketBlock fromAlias(dbf::Cursor& alias);

    dbf::Cursor& cursor() const { return *m_cursor; }
    int size() const { return int(m_recnos.size()); }
    // Record number of position k; 0 outside the block.
    int recno(int k) const { return k >= 1 && k <= size() ? m_recnos[size_t(k - 1)] : 0; }
    // Moves the block onto position k; false (and nowhere) outside it.
    bool go(int k);

    // spi1_3Platz and spi2_3platz: the record whose winner side is the loser of the upper
    // (node N/4) or lower (3N/4) semifinal of a field of n; the semifinal itself while it is
    // not decided, so that the caller reads an empty winner side. 0 when the block is too short.
    // The block stands on the record found.
    int spi1_3Platz(int n);
    int spi2_3platz(int n);

    // Platz3_Berechnung: the print's pl3 for a field of n (call it only when the third place is
    // played).
    Platz3Texts Platz3_Berechnung(int n);

private:
    BracketBlock(dbf::Cursor& cursor, std::vector<int> recnos) : m_cursor(&cursor), m_recnos(std::move(recnos)) {}
    int semifinalLoser(int semi, int n);
    QString gewAt(int recno) const;

    dbf::Cursor* m_cursor;
    std::vector<int> m_recnos;
};

// Name texts from the participants table (prepared as above). All parts are taken without
// leading and trailing blanks; a number missing from the table gives the side's stored text.
class NameTexts {
public:
    explicit NameTexts(dbf::Cursor& teiln) : m_teiln(teiln) {}

    // Such_Einz: "(007) Name Vorname" (short), followed by ",Verein" and " (Verband)" where set
    // (long). stored: the stored text of the side the number belongs to (spi or gew).
    QString Such_Einz(int nr, bool lang, const QString& stored);
    // Such_Dopp: long "(7) Name1  / (12) Name2", cut to 17 + "/ " + 17 characters past 35;
    // short "Name1/Name2", the stored text past 20 characters.
    QString Such_Dopp(int nr1, int nr2, bool lang, const QString& stored);

    // The name forms of a record's two sides: the slot side (lfd_nr, p_nr, stored spi) and the
    // winner side (g_nr1, g_nr2, stored gew), whether or not the side is blank.
    QString slotSide(const dbf::Row& r, bool dopp, bool lang);
    QString winnerSide(const dbf::Row& r, bool dopp, bool lang);

    // Spi_Daten and Gew_Daten of the HTML page and the spreadsheet: the placeholder ("&nbsp;" or
    // " ") for a blank side, else the slot side's long form or the winner side's short form.
    QString Spi_Daten(const dbf::Row& r, bool dopp, const QString& placeholder);
    QString Gew_Daten(const dbf::Row& r, bool dopp, const QString& placeholder);

private:
    struct Person {
        bool found = false;
        QString name, vorname, verein, verband;  // trimmed
    };
    // The participant of that number, looked up once per output (ko_teiln is left on the last
    // record sought).
    const Person& person(int nr);

    dbf::Cursor& m_teiln;
    QHash<int, Person> m_people;
};

}  // namespace output

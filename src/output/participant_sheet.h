// The participant list into a spreadsheet (the window fld_list_1excel): the operator picks
// fields of ko_teiln as columns, in an order of his own, a sort order and two print options, and
// sends the participants that the participants form lets through its filter (marked ones
// included, as the form shows them) into a new workbook, which opens for him. The list's alias
// is only read: its filter, order and current participant stay as they are.
//
// The sheet: row 1 the field names ("Lfd_nr", "Mä_l") in bold 9 point with a medium line below;
// from row 2 one row per participant, texts as stored (padded with blanks), numbers as numbers;
// the first 38 columns as wide as their contents; a hairline on the right of every column down to
// the row after the last participant; portrait, today's date at the top right and "page of
// pages" at the bottom right, grid lines and centring when asked. The field list and the rows
// are held in memory; no work table is written.
#pragma once

#include "output/sheet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace platform {
class Clock;
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace output {

// An entry of the field list: a field of ko_teiln with its type and length.
struct FieldEntry {
    QString name;
    QChar type;
    int width = 0;
    QString text() const;  // what the list shows: "lfd_nr      N   3"
    bool operator==(const FieldEntry&) const = default;
};

// Every field of the participants table in field order, except the 22nd to the 26th (e_n, e_o,
// GEÄN, sperre, gemeldet).
std::vector<FieldEntry> participantFields(const dbf::Table& teiln);

// The two lists of the window: the field list (List1) and the selection (List2), whose order is
// the column order. Rows count from 0.
class FieldSelection {
public:
    explicit FieldSelection(std::vector<FieldEntry> fields) : m_fields(std::move(fields)) {}

    const std::vector<FieldEntry>& fields() const { return m_fields; }
    const QStringList& selected() const { return m_selected; }

    void add(const std::vector<int>& fieldRows);         // ">": those not chosen yet, in field-list order
    void addAll();                                       // ">>"
    void remove(const std::vector<int>& selectionRows);  // "<"
    void clear() { m_selected.clear(); }                 // "<<"
    // A mover bar: the entry at from now stands at to.
    void move(int from, int to);

private:
    std::vector<FieldEntry> m_fields;
    QStringList m_selected;
};

// The sort orders of the combo "Sortiert nach:".
enum class SheetOrder { LfdNr, Name, Verein, Verband, Unsortiert };
QStringList sheetOrderItems();  // "Lfd_Nr", "Name", "Verein", "Bem/Verband", "unsortiert"

struct SheetOptions {
    SheetOrder order = SheetOrder::Name;
    bool centred = false;    // "zentriert": printed centred on the page
    bool gridlines = false;  // "Gitterlinien": grid lines printed
};

// A column of the sheet (aDruck's row): the field's name, type and length.
struct PrintField {
    QString name;
    QChar type;
    int width = 0;
};

// spez_vorber: the selection as columns. A chosen name that the table does not have gets the
// message "Fehler: '<name>' in Struktur nicht gefunden !" and no column.
std::vector<PrintField> spez_vorber(const QStringList& selected, const dbf::Table& teiln, platform::Desk& desk);

// "Lfd_nr" for "lfd_nr", "Mä_l" for "MÄ_L": the heading of a field's column.
QString columnHeading(const QString& field);

// The sheet of the participants that teiln lets through, in the order asked for.
Sheet participantSheet(dbf::Cursor& teiln, const std::vector<PrintField>& aDruck, const SheetOptions& options,
                       const QDate& today);

// excel_spez1: the export of the "Excel" button. Nothing happens without a chosen field. Returns
// the path of the workbook written (empty when none was).
QString excel_spez1(store::Tables& tables, platform::Desk& desk, platform::Clock& clock,
                    const FieldSelection& selection, const SheetOptions& options);

}  // namespace output

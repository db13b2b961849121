/*
 * Carries the operator's choice of fields through to a workbook. The selection keeps field names
 * only; spez_vorber looks each one up in the table again and yields the columns. participantSheet
 * then collects the record numbers the cursor lets through, sorts that list and reads the values
 * from the table by number, so the sorting works on the list and not on the alias. excel_spez1
 * runs these steps in order and passes the finished sheet on.
 */
#include "output/participant_sheet.h"

#include "dbf/table.h"
#include "output/xlsx_file.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/tables.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <set>

namespace output {

// A name longer than 12 characters is not cut; it pushes the type and the width to the right.
QString FieldEntry::text() const { return name.leftJustified(12) + QString(type) + dbf::rightAligned(width, 4); }

std::vector<FieldEntry> participantFields(const dbf::Table& teiln) {
    std::vector<FieldEntry> out;
    for (int i = 0; i < teiln.fieldCount(); ++i) {
        if (i >= 21 && i <= 25) continue;  // the 22nd to the 26th field
        const dbf::FieldDef& f = teiln.field(i);
        out.push_back({f.name, QChar::fromLatin1(f.type), f.width});
    }
    return out;
}

void FieldSelection::add(const std::vector<int>& fieldRows) {
    // The set sorts the rows and drops repeats, so 5, 2, 5 is added as 2, then 5. Rows outside the
    // field list are ignored.
    const std::set<int> rows(fieldRows.begin(), fieldRows.end());
    for (int r : rows)
        if (r >= 0 && r < int(m_fields.size()) && !m_selected.contains(m_fields[size_t(r)].name))
            m_selected << m_fields[size_t(r)].name;
}

void FieldSelection::addAll() {
    for (const FieldEntry& f : m_fields)
        if (!m_selected.contains(f.name)) m_selected << f.name;
}

void FieldSelection::remove(const std::vector<int>& selectionRows) {
    std::set<int> rows(selectionRows.begin(), selectionRows.end());
    // Removal runs from the highest row down, so the rows still to be removed keep their numbers.
    // Going upwards, taking out row 1 would shift the entry at row 3 to row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < m_selected.size()) m_selected.removeAt(*it);
}

void FieldSelection::move(int from, int to) {
    // A bad source row is ignored, whereas the target is pulled into the list. This check also
    // turns away an empty list, for which the clamp below would get an upper bound of -1.
    if (from < 0 || from >= m_selected.size()) return;
    m_selected.move(from, std::clamp(to, 0, int(m_selected.size()) - 1));
}

QStringList sheetOrderItems() {
    // The items stand in the order of the SheetOrder values, so an item's position equals its
    // enumerator's number.
    return {QStringLiteral("Lfd_Nr"), QStringLiteral("Name"), QStringLiteral("Verein"), QStringLiteral("Bem/Verband"),
            QStringLiteral("unsortiert")};
}

std::vector<PrintField> spez_vorber(const QStringList& selected, const dbf::Table& teiln, platform::Desk& desk) {
    std::vector<PrintField> out;
    for (const QString& name : selected) {
        const int i = teiln.fieldIndex(name);
        if (i < 0) {
            desk.ok(QStringLiteral("Fehler: '") + name.trimmed() + QStringLiteral("' in Struktur nicht gefunden !"));
            // A missing field costs only its own column, so the result can be shorter than the
            // selection, or empty.
            continue;
        }
        const dbf::FieldDef& f = teiln.field(i);
        out.push_back({f.name, QChar::fromLatin1(f.type), f.width});
    }
    return out;
}

QString columnHeading(const QString& field) {
    const QString t = field.trimmed();
    if (t.isEmpty()) return t;
    return t.left(1).toUpper() + t.mid(1).toLower();
}

namespace {

// The records the alias lets through, in its order, then sorted by the combo's keys (German
// collation, ties in the alias's order).
std::vector<int> sheetRows(dbf::Cursor& teiln, SheetOrder order) {
    std::vector<int> rows;
    teiln.forEach([&](const dbf::Row& r) { rows.push_back(r.recno()); });
    std::vector<const char*> keyFields;
    switch (order) {
    case SheetOrder::LfdNr: keyFields = {"lfd_nr"}; break;
    case SheetOrder::Name: keyFields = {"name", "vorname"}; break;
    case SheetOrder::Verein: keyFields = {"verein", "name"}; break;
    case SheetOrder::Verband: keyFields = {"verband", "verein", "name"}; break;
    case SheetOrder::Unsortiert: return rows;
    }
    const dbf::Table& t = teiln.table();
    std::vector<int> fields;
    for (const char* f : keyFields) fields.push_back(t.requireField(QString::fromLatin1(f)));
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each record's collation key is computed once, so the comparisons during the sort need not
    // collate the texts again.
    std::vector<std::pair<QCollatorSortKey, int>> keyed;
    keyed.reserve(rows.size());
    for (int r : rows) {
        QString key;
        // The fields are joined in order of weight: by Verein, the name decides only between
        // players of the same club.
        for (int f : fields) key += t.str(r, f);  // blank-padded, numbers right-aligned as stored
        keyed.emplace_back(collator.sortKey(key), r);
    }
    // With std::sort, participants with equal keys could change places.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
    return rows;
}

// Decides whether participantSheet writes a number or a text; any other type letter, such as C or
// D, ends up as text.
bool isNumeric(QChar type) { return type == u'N' || type == u'F' || type == u'I' || type == u'B' || type == u'Y'; }

}  // namespace

Sheet participantSheet(dbf::Cursor& teiln, const std::vector<PrintField>& aDruck, const SheetOptions& options,
                       const QDate& today) {
    Sheet s;
    s.page.orientation = PageSetup::Orientation::Portrait;
    s.page.rightHeader = QLocale(QLocale::German).toString(today, QStringLiteral("dd.MM.yy"));
    s.page.rightFooter = QStringLiteral("&P of &N");
    s.page.printGridlines = options.gridlines;
    s.page.centredHorizontally = options.centred;

    const int columns = int(aDruck.size());
    // Without columns the sheet carries its page set-up and no cells.
    if (columns == 0) return s;
    for (int i = 0; i < columns; ++i) {
        s.setText(1, i + 1, columnHeading(aDruck[size_t(i)].name));
        s.setFontSize(1, i + 1, 9);
        s.setBold(1, i + 1);
    }
    s.setBorder(Range::of(1, 1, 1, columns), Edge::Bottom, Line::Medium);

    const dbf::Table& t = teiln.table();
    std::vector<int> fields;
    // fields runs parallel to aDruck: the same index means the same column in both.
    for (const PrintField& f : aDruck) fields.push_back(t.requireField(f.name));
    const std::vector<int> rows = sheetRows(teiln, options.order);
    int row = 2;
    for (int r : rows) {
        for (int i = 0; i < columns; ++i) {
            if (isNumeric(aDruck[size_t(i)].type))
                s.setNumber(row, i + 1, t.number(r, fields[size_t(i)]));
            else
                s.setText(row, i + 1, t.str(r, fields[size_t(i)]));
        }
        ++row;
    }
    // from the headings to the row after the last participant
    const int last = int(rows.size()) + 2;
    // The fit has to follow the filling, since it measures what the cells hold. With 40 columns,
    // 39 and 40 keep the standard width, but the hairline below still reaches them.
    s.fitColumns(Range::of(1, 1, last, std::min(columns, 38)));
    s.setBorder(Range::of(1, 1, last, columns), Edge::Right, Line::Hair);
    return s;
}

QString excel_spez1(store::Tables& tables, platform::Desk& desk, platform::Clock& clock,
                    const FieldSelection& selection, const SheetOptions& options) {
    if (selection.selected().isEmpty()) return {};
    dbf::Cursor& teiln = tables.use(QStringLiteral("ko_teiln"));
    const std::vector<PrintField> aDruck = spez_vorber(selection.selected(), teiln.table(), desk);
    // Reached when none of the chosen names exists in the table; spez_vorber has already reported
    // each one.
    if (aDruck.empty()) return {};
    const Sheet sheet = participantSheet(teiln, aDruck, options, clock.today());
    return showWorkbook(sheet, workbookFolder(tables.workFolder()), QStringLiteral("Teilnehmer"), desk, clock);
}

}  // namespace output

/*
 * Builds the names sheet in memory from a table's records and saves it, showing the confirmation
 * only after the save has succeeded, so a false result comes without that box.
 */
#include "output/names_sheet.h"

#include "dbf/table.h"
#include "output/xlsx_file.h"
#include "platform/desk.h"

#include <QDir>

namespace output {

QString namesSheetPath(const QString& sharedFolder) { return QDir(sharedFolder).filePath(kNamesSheetFile); }

Sheet namesSheet(const dbf::Table& t) {
    Sheet s;
    s.page.orientation = PageSetup::Orientation::Portrait;
    s.page.printGridlines = true;
    s.page.centredHorizontally = true;
    s.setText(1, 2, QStringLiteral("Name"));
    s.setText(1, 3, QStringLiteral("Verein"));
    s.setText(1, 5, QStringLiteral("Nachname"));
    s.setText(1, 6, QStringLiteral("Vorname"));
    s.setBold(Range::parse(u"A1:G1"));
    const int vorname = t.requireField(u"vorname"), nachname = t.requireField(u"nachname"),
              verein = t.requireField(u"verein");
    int row = 2;
    for (int r = 1; r <= t.recordCount(); ++r, ++row) {
        // Both parts lose their padding before they are joined, while columns 3, 5 and 6 keep the
        // stored text untrimmed.
        s.setText(row, 2, t.str(r, vorname).trimmed() + u' ' + t.str(r, nachname).trimmed());
        s.setText(row, 3, t.str(r, verein));
        s.setText(row, 5, t.str(r, nachname));
        s.setText(row, 6, t.str(r, vorname));
    }
    // down to the row after the last player
    const Range all = Range::of(1, 1, row, 7);
    // The loop leaves row one past the last player: 3 players fill rows 2 to 4, so the range is
    // A1:G5. The size is set before the fit because fitColumns measures each cell in its own font
    // size.
    s.setFontSize(all, 11);
    s.fitColumns(all);
    return s;
}

bool excel_urkunden_namen(const dbf::Table& tmp_Tln_excel, const QString& sharedFolder, platform::Desk& desk) {
    if (tmp_Tln_excel.recordCount() == 0) return false;
    if (!saveWorkbook(namesSheet(tmp_Tln_excel), namesSheetPath(sharedFolder), desk)) return false;
    desk.ok(QStringLiteral("Datei in ") + QDir::toNativeSeparators(sharedFolder) + QStringLiteral("\n\nals   '") +
                kNamesSheetFile + QStringLiteral("'   gespeichert !"),
            {}, platform::Icon::None, 4000);
    return true;
}

}  // namespace output

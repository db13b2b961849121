/*
 * Registers a drawing function that turns the winners' records into a table report. Each time it
 * is called it builds the title and the five columns from the values it is handed, groups the
 * records by discipline and passes the cursor on to drawTableReport(), which does the painting.
 */
#include "shell/winners_layout.h"

#include "dbf/table.h"
#include "shell/report.h"
#include "shell/table_report.h"

namespace shell {

namespace {

// The returned function keeps the pointer and not the text, so name has to live as long as it
// does, as a string literal does.
ReportCellOf field(const char* name) {
    return [name](const dbf::Row& r) { return ReportCell{r.trimmed(QString::fromLatin1(name)), {}}; };
}

}  // namespace

void registerWinnersLayout() {
    LayoutRegistry::instance().add({QStringLiteral("Turnier_gew"), QPageLayout::Portrait,
                                    [](QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
                                        const QString name =
                                            data.values.value(QStringLiteral("turnier")).toString().trimmed();
                                        TableReport report{name.isEmpty() ? QStringLiteral("Turnier - Sieger") : name,
                                                           QStringLiteral("Turnier-Sieger  (Plätze 1 - 3)"),
                                                           data.values.value(QStringLiteral("datum")).toString(),
                                                           {},
                                                           {
                                                               {QStringLiteral("Platz"), {}, field("platz")},
                                                               {QStringLiteral("Name"), {}, field("name")},
                                                               {QStringLiteral("Vorname"), {}, field("vorname")},
                                                               {QStringLiteral("Verein"), {}, field("verein")},
                                                               {QStringLiteral("Verband"), {}, field("verband")},
                                                           }};
                                        // A heading opens whenever the discipline changes between
                                        // neighbouring records, so they have to arrive ordered by
                                        // it.
                                        report.group = [](const dbf::Row& r) { return r.trimmed(u"disziplin"); };
                                        // With counts switched off no number is printed, so
                                        // rowsWord can stay empty above.
                                        report.counts = false;
                                        drawTableReport(p, dev, report, data.cursor);
                                    }});
}

}  // namespace shell

/*
 * Registers the layout that prints the pairs of one doubles discipline. The record holds the two
 * players in fields that differ only in a final 1 or 2, and the helpers here read one player's
 * value by that number, so most columns are the same read done twice, upper line and lower line.
 * The drawing function builds the table from these columns, takes the headings from the feed's
 * values and leaves the drawing to drawTableReport.
 */
#include "shell/doubles_layouts.h"

#include "dbf/table.h"
#include "shell/report.h"
#include "shell/table_report.h"

namespace shell {

namespace {

// The field name is the stem plus the player's number, so "_verein" and 2 read "_verein2"; the
// umlaut in "_MÄNL" is why the stem is read as UTF-8.
QString player(const dbf::Row& r, const char* field, int k) {
    return r.trimmed(QString::fromUtf8(field) + QString::number(k));
}

// One player's column: the first player on the line, the partner below it.
ReportColumn both(const QString& caption, const char* field, bool right = false) {
    // The lambda keeps the pointer to the stem and not the text, so the stem must be a string
    // literal.
    return {caption,
            {},
            [field](const dbf::Row& r) {
                return ReportCell{player(r, field, 1), player(r, field, 2)};
            },
            right};
}

QString number(const dbf::Row& r, int k) {
    // A number of zero or below means that none was given and prints as blank, not as "0".
    const long long nr = r.integer(QStringLiteral("lfdnr%1").arg(k));
    return nr > 0 ? QString::number(nr) : QString();
}

QString fullName(const dbf::Row& r, int k) {
    const QString name = player(r, "_name", k), first = player(r, "_vorname", k);
    // The comma appears only with a first name, so a partner who is not there yet leaves the line
    // empty and not with a lone comma.
    return first.isEmpty() ? name : name + QStringLiteral(", ") + first;
}

QString sex(const dbf::Row& r, int k) {
    // no sex mark for a missing partner
    if (player(r, "_name", k).isEmpty()) return {};
    // Whatever stands in the field counts as "m" and only a blank one as "w". A missing partner's
    // field is blank too, which is why the name has to be tested first: without that test the
    // empty line would show a "w".
    return player(r, "_MÄNL", k).isEmpty() ? QStringLiteral("w") : QStringLiteral("m");
}

}  // namespace

void registerDoublesLayouts() {
    LayoutRegistry::instance().add({QStringLiteral("Doppel_Mldg"), QPageLayout::Portrait,
                                    [](QPainter& p, QPagedPaintDevice& dev, const ReportData& d) {
                                        // Holds the feed by reference, which is enough because it
                                        // is used only while this drawing runs.
                                        auto value = [&d](const char* key) {
                                            return d.values.value(QString::fromLatin1(key)).toString().trimmed();
                                        };
                                        // The table description is made anew for each drawing and
                                        // holds nothing from an earlier print.
                                        TableReport report{
                                            value("turnier"),
                                            QStringLiteral("Doppel-Meldungen  ") + value("disziplin"),
                                            QStringLiteral("Doppel-Meldungen"),
                                            QStringLiteral("Paare"),
                                            {
                                                {QStringLiteral("Nr"), QStringLiteral("Nr"),
                                                 [](const dbf::Row& r) {
                                                     // The partner has a running number of his own,
                                                     // printed on the second line.
                                                     return ReportCell{number(r, 1), number(r, 2)};
                                                 },
                                                 true},
                                                {QStringLiteral("Name, Vorname"), QStringLiteral("Partner"),
                                                 [](const dbf::Row& r) {
                                                     return ReportCell{fullName(r, 1), fullName(r, 2)};
                                                 }},
                                                both(QStringLiteral("Verein"), "_verein"),
                                                both(QStringLiteral("Jg."), "_geb_jahr"),
                                                {QStringLiteral("m/w"),
                                                 {},
                                                 [](const dbf::Row& r) {
                                                     return ReportCell{sex(r, 1), sex(r, 2)};
                                                 }},
                                                both(QStringLiteral("TTR"), "_ttr", true),
                                                {QStringLiteral("TTR ges."),
                                                 {},
                                                 [](const dbf::Row& r) {
                                                     // The pair's sum is printed as the record holds it
                                                     // and is not added up from the two ratings beside
                                                     // it; a pair has one sum, so the lower line stays
                                                     // empty.
                                                     return ReportCell{r.trimmed(u"_ttrg"), {}};
                                                 },
                                                 true},
                                            }};
                                        drawTableReport(p, dev, report, d.cursor);
                                    }});
}

}  // namespace shell

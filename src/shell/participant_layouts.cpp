#include "shell/participant_layouts.h"

#include "dbf/table.h"
#include "shell/report.h"
#include "shell/table_report.h"

namespace shell {

namespace {

ReportCellOf field(const char* name) {
    return [name](const dbf::Row& r) { return ReportCell{r.trimmed(QString::fromLatin1(name)), {}}; };
}

// The letters of the singles disciplines a participant is registered for: "A C D".
QString registrations(const dbf::Row& r) {
    QStringList letters;
    for (int k = 0; k < 15; ++k)
        if (!r.trimmed(QStringLiteral("e_") + QChar(u'a' + k)).isEmpty()) letters << QString(QChar(u'A' + k));
    return letters.join(u' ');
}

std::vector<ReportColumn> participantColumns(bool withClub) {
    std::vector<ReportColumn> c{
        {QStringLiteral("Nr"),
         {},
         [](const dbf::Row& r) {
             return ReportCell{QString::number(r.integer(u"lfd_nr")), {}};
         },
         true},
        {QStringLiteral("Name"), {}, field("name")},
        {QStringLiteral("Vorname"), {}, field("vorname")},
    };
    if (withClub) c.push_back({QStringLiteral("Verein"), {}, field("verein")});
    c.push_back({QStringLiteral("Bez./Bem."), {}, field("verband")});
    c.push_back({QStringLiteral("Jg."), {}, field("geb_jahr")});
    c.push_back({QStringLiteral("m/w"), {}, [](const dbf::Row& r) {
                     return ReportCell{r.trimmed(u"MÄ_L").isEmpty() ? QStringLiteral("w") : QStringLiteral("m"), {}};
                 }});
    c.push_back({QStringLiteral("TTR"), {}, field("ttr"), true});
    c.push_back({QStringLiteral("Einzel"), {}, [](const dbf::Row& r) { return ReportCell{registrations(r), {}}; }});
    return c;
}

QString value(const ReportData& d, const char* key) {
    return d.values.value(QString::fromLatin1(key)).toString().trimmed();
}

void add(const QString& name, std::function<TableReport(const ReportData&)> report) {
    LayoutRegistry::instance().add(
        {name, QPageLayout::Portrait, [report](QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
             drawTableReport(p, dev, report(data), data.cursor);
         }});
}

}  // namespace

void registerParticipantLayouts() {
    add(QStringLiteral("Tln_allgem"), [](const ReportData& d) {
        return TableReport{value(d, "turnier"), QStringLiteral("Teilnehmerliste  ") + value(d, "untertitel"),
                           QStringLiteral("Teilnehmer"), QStringLiteral("Teilnehmer"), participantColumns(true)};
    });
    add(QStringLiteral("Tln_verein"), [](const ReportData& d) {
        TableReport r{value(d, "turnier"), QStringLiteral("Teilnehmer nach Vereinen"), QStringLiteral("Teilnehmer"),
                      QStringLiteral("Teilnehmer"), participantColumns(false)};
        r.group = [](const dbf::Row& row) {
            const QString club = row.trimmed(u"verein");
            return club.isEmpty() ? QStringLiteral("(ohne Verein)") : club;
        };
        return r;
    });
    add(QStringLiteral("liste_einz"), [](const ReportData& d) {
        return TableReport{value(d, "turnier"),
                           QStringLiteral("Einzel-Disziplinen mit Teilnehmerzahl"),
                           QStringLiteral("Einzel-Disziplinen"),
                           QStringLiteral("Disziplinen"),
                           {
                               {QStringLiteral("Disz."), {}, field("disz")},
                               {QStringLiteral("Bezeichnung"),
                                {},
                                [](const dbf::Row& r) {
                                    const QString n = r.trimmed(u"bemerkung");
                                    return ReportCell{n.isEmpty() ? QStringLiteral("(nicht belegt)") : n, {}};
                                }},
                               {QStringLiteral("Teilnehmer"),
                                {},
                                [](const dbf::Row& r) {
                                    return ReportCell{QString::number(r.integer(u"anz")), {}};
                                },
                                true},
                           }};
    });
}

}  // namespace shell

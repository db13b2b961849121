// The six layouts of the check lists, rendered to PDF from the lists' own rows and read back
// with pdftotext: every row fed is on the pages, with its heading on each page.
#include "shell/check_list_layouts.h"
#include "federation/check_lists.h"
#include "shell/report.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "support/ko_export_fixture.h"
#include "support/pdf_read.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using testing_support::ExportMatch;

namespace {

using testing_support::pdfPages;

// The text of one PDF page (0 = all) as pdftotext reads it, blanks run together.
QString pdfText(const QString& pdf, int page = 0) { return testing_support::pdfText(pdf, page).simplified(); }

// Matches of every kind: long names, clubs and age groups at their full widths, sides with
// and without click-TT data, results with up to seven sets and without sets.
std::vector<ExportMatch> tournamentRows(int count) {
    static const char* groups[] = {"Runde 1", "Runde 2", "1/4 Finale", "1/2 Finale", "Finale"};
    std::vector<ExportMatch> rows;
    for (int n = 1; n <= count; ++n) {
        ExportMatch m;
        m.spiel = n;
        m.gruppe = groups[(n - 1) * 5 / count];
        m.bemerkung = n % 3 == 0 ? "Seniorinnen/Senio" : "Herren A-Klasse";
        const QString nr = QString::number(n).rightJustified(2, '0');
        m.name_a = "Schmidt-Überle " + nr;
        m.name_b = "Wagner Jörg " + nr;
        m.verein_a = "TTC Großweiler";
        m.verein_b = "SV Blau-Weiß 09";
        m.saetze = n % 7 == 0 ? 0 : (n % 2 ? 43 : 31);
        if (n % 2) m.sets = {"11 9", " 911", "1210", "11 3", " 711", "1311", "1412"};
        if (m.saetze == 0) m.ergebnis = "9,9";
        if (n % 4 != 1) m.idA(n % 3 == 0 ? "Seniorinnen/Senioren" : "Herren");
        if (n % 5 != 2) m.idB(n % 3 == 0 ? "Seniorinnen/Senioren" : "Herren");
        m.ok = !m.player_a.isEmpty() && !m.player_b.isEmpty() ? 3 : 0;
        m.ak_tour = m.ok == 3 && n % 6 != 0 ? 3 : 0;
        rows.push_back(m);
    }
    return rows;
}

struct Rendered {
    QString pdf;
    QStringList names;  // every name of every row fed
};

// Runs the list and renders what it would preview into a PDF file.
Rendered render(store::Tables& tables, testing_support::ScriptedDesk& desk, int code, const QString& pdf) {
    shell::registerCheckListLayouts();
    Rendered out{pdf, {}};
    federation::ctt_pruefliste(tables, desk, code, [&](const federation::CheckList& l, dbf::Cursor& rows) {
        rows.forEach([&](const dbf::Row& r) {
            for (const char* f : {"name_a", "name_b", "_name1", "_name2"})
                if (r.table().hasField(QString::fromLatin1(f))) out.names << r.trimmed(QString::fromLatin1(f));
        });
        shell::ReportData data;
        data.cursor = &rows;
        data.values["prompt"] = l.prompt;
        data.values["turnier"] = QStringLiteral("Kreismeisterschaft Nord");
        EXPECT_TRUE(shell::renderToPdf(l.layout, data, pdf));
    });
    return out;
}

}  // namespace

TEST(CheckListLayouts, EveryFedRowIsPrintedUnderItsHeading) {
    testing_support::TempFolder dir;
    store::Tables tables(dir.path(), dir.file("shared"));
    testing_support::ScriptedDesk desk;
    testing_support::writeExport(dir.path(), tournamentRows(24));
    std::vector<testing_support::DoppFehlerRow> pairs;
    for (int n = 1; n <= 6; ++n)
        pairs.push_back({QString("Doppelspieler Ä%1").arg(n), QString("Partnerin Ö%1").arg(n),
                         n % 2 ? QString("D%1").arg(n) : QString(), QString("D%1").arg(n + 10), true});
    testing_support::writeDoppFehler(dir.path(), pairs);

    for (int code = 201; code <= 206; ++code) {
        const federation::CheckList* list = federation::checkList(code);
        SCOPED_TRACE(list->layout);
        const Rendered r = render(tables, desk, code, dir.file(list->layout + ".pdf"));
        ASSERT_FALSE(r.names.isEmpty()) << "the fixture gives every list rows";
        const QString text = pdfText(r.pdf);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
        EXPECT_TRUE(text.contains(list->prompt));
        EXPECT_TRUE(text.contains("Kreismeisterschaft Nord"));
        for (const QString& name : r.names) EXPECT_TRUE(text.contains(name)) << name;
        // one page of each to look at
        QProcess::execute("pdftoppm",
                          {"-r", "80", "-png", "-f", "1", "-l", "1", r.pdf, "/tmp/check_list_" + list->layout});
    }
    EXPECT_EQ(desk.count("message"), 0);
}

TEST(CheckListLayouts, ALongListRunsOverPagesWithItsCaptionsOnEach) {
    testing_support::TempFolder dir;
    store::Tables tables(dir.path(), dir.file("shared"));
    testing_support::ScriptedDesk desk;
    std::vector<ExportMatch> rows = tournamentRows(90);
    for (ExportMatch& m : rows) m.ak_tour = 0;  // all of them not taken over
    testing_support::writeExport(dir.path(), rows);
    const Rendered r = render(tables, desk, 202, dir.file("lang.pdf"));
    ASSERT_EQ(r.names.size(), 180);
    const int pages = pdfPages(r.pdf);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(r.pdf, page);
        EXPECT_TRUE(text.contains("nicht übernommene Spiele"));
        EXPECT_TRUE(text.contains("Satzergebnisse"));
        EXPECT_TRUE(text.contains(QString("Seite %1 von %2").arg(page).arg(pages)));
    }
    EXPECT_TRUE(pdfText(r.pdf, pages).contains("90 Spiele"));
    const QString all = pdfText(r.pdf);
    for (const QString& name : r.names) EXPECT_TRUE(all.contains(name)) << name;
}

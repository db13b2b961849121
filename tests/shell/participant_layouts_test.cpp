// The participants form's three print layouts, rendered to PDF from what the form's prints feed
// them on the demo tournament and read back with pdftotext: headings, sub-headings, every
// participant printed, the club headings with their counts, pages numbered.
#include "shell/participant_layouts.h"
#include "shell/report.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "support/pdf_read.h"
#include "ui/participants/participants_form_fixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using testing_support::pdfPages;

// Checks that search the whole document leave the page at 0; those that look at one page pass its
// number, counted from 1.
QString pdfText(const QString& pdf, int page = 0) { return testing_support::pdfText(pdf, page, true); }

// One print job as the form handed it over, kept beside the PDF made from it, so that a test can
// hold the printed text against the rows that were fed.
struct Rendered {
    QString layout, pdf, subheading;
    // Both lists grow together, one entry per row with repeats kept; counting a club's name in
    // clubs therefore gives the number expected in its heading.
    QStringList names;  // "Name Vorname" of every row fed
    QStringList clubs;
};

// Stands in for the preview: the form's print callback renders the job to a file at once and
// records it, so rendered holds the prints in the order the test asked for them. The callback
// captures this. The form is declared after rendered and so is destroyed before the list its
// callback writes to.
struct LayoutFixture : testing_support::FormDesk {
    std::vector<Rendered> rendered;
    std::unique_ptr<ui::ParticipantsForm> form;
    LayoutFixture() {
        // Needed before the first print, because renderToPdf returns false for a layout name that
        // is not registered.
        shell::registerParticipantLayouts();
        openForForm();
        form = std::make_unique<ui::ParticipantsForm>(ui::ParticipantsFormEnv{
            {tables, settings, run, view, desk, clock},
            "Kreismeisterschaft 2026",
            {},
            [this](const participants::PrintJob& job) {
                // The index in the file name keeps two prints of one layout apart: the first job's
                // file ends in _0.pdf, the second's in _1.pdf.
                Rendered r{job.layout,
                           dir.file(QString("%1_%2.pdf").arg(job.layout).arg(rendered.size())),
                           job.subheading,
                           {},
                           {}};
                // The names are copied to strings here, inside the callback, so the tests do not
                // depend on the job's rows after it returns.
                job.rows.forEach([&](const dbf::Row& row) {
                    // A job whose table has no such field leaves both lists empty.
                    if (row.table().hasField("name")) {
                        r.names << row.trimmed("name") + " " + row.trimmed("vorname");
                        r.clubs << row.trimmed("verein");
                    }
                });
                shell::ReportData data;
                // Points into the job instead of copying its rows, so the rendering has to happen
                // before the callback returns.
                data.cursor = &job.rows;
                data.values["turnier"] = job.heading;
                data.values["untertitel"] = job.subheading;
                EXPECT_TRUE(shell::renderToPdf(job.layout, data, r.pdf));
                // A picture of page 1 for the eye; the exit code is ignored and no check depends
                // on it.
                QProcess::execute("pdftoppm", {"-r", "70", "-png", "-f", "1", "-l", "1", r.pdf,
                                               "/tmp/i29_" + job.layout + QString::number(rendered.size())});
                rendered.push_back(r);
            }});
    }
};

TEST(ParticipantLayouts, EveryParticipantUnderTheHeadingsOnNumberedPages) {
    LayoutFixture f;
    f.teiln().setDeleted(3, true);
    // The choices are used up in order, one per call below: rendered[0] is the list by name,
    // rendered[1] the one by club.
    f.desk.menuChoices = {1, 0};  // by name, then by club
    f.form->cmd2_druck();
    f.form->cmd2_druck();
    ASSERT_EQ(f.rendered.size(), 2u);
    for (const Rendered& r : f.rendered) {
        SCOPED_TRACE(r.layout);
        const int pages = pdfPages(r.pdf);
        ASSERT_GE(pages, 2) << "119 participants take more than a page";
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(r.pdf, page);
            EXPECT_TRUE(text.contains("Kreismeisterschaft 2026")) << page;
            EXPECT_TRUE(text.contains(QString("Seite %1 von %2").arg(page).arg(pages))) << page;
            EXPECT_TRUE(text.contains("Vorname")) << "the captions on every page";
            all += text;
        }
        ASSERT_EQ(r.names.size(), 119);
        // Turns column gaps and line breaks into single spaces, so the search does not depend on
        // how pdftotext spaces the columns.
        const QString flat = all.simplified();
        for (const QString& n : r.names) {
            const QStringList parts = n.split(' ');
            // Checks the first two words of the entry, side by side and in this order. Escaping
            // lets a dot or bracket in a name match as itself, and value(1) gives an empty string
            // where there is no second word.
            EXPECT_TRUE(flat.contains(QRegularExpression(QRegularExpression::escape(parts[0]) + "\\s+" +
                                                         QRegularExpression::escape(parts.value(1)))))
                << n;
        }
        EXPECT_TRUE(flat.contains("119 Teilnehmer"));
    }
    EXPECT_TRUE(pdfText(f.rendered[0].pdf, 1).contains("Teilnehmerliste (nach Namen sortiert)"));
    // by club: a heading per club with its count
    const QString verein = pdfText(f.rendered[1].pdf).simplified();
    EXPECT_TRUE(verein.contains("Teilnehmer nach Vereinen"));
    QStringList clubs = f.rendered[1].clubs;
    // Just this copy loses its repeats; the recorded list keeps them for the count in each
    // heading.
    clubs.removeDuplicates();
    ASSERT_GE(clubs.size(), 5);
    for (const QString& club : clubs)
        EXPECT_TRUE(verein.contains(QString("%1 (%2)").arg(club).arg(f.rendered[1].clubs.count(club)))) << club;
}

TEST(ParticipantLayouts, OneDisciplinesParticipantsAndTheSinglesWithTheirCounts) {
    LayoutFixture f;
    // Picks the menu's first entry, with -1 for no sub-entry.
    f.desk.treeChoices = {{0, -1}};
    f.form->cmd3_druck();
    f.form->command4();
    ASSERT_EQ(f.rendered.size(), 2u);
    const QString one = pdfText(f.rendered[0].pdf).simplified();
    EXPECT_TRUE(one.contains("Teilnehmerliste " + f.rendered[0].subheading));
    EXPECT_TRUE(one.contains(QString("%1 Teilnehmer").arg(f.rendered[0].names.size())));
    const QString singles = pdfText(f.rendered[1].pdf).simplified();
    EXPECT_TRUE(singles.contains("Einzel-Disziplinen mit Teilnehmerzahl"));
    EXPECT_TRUE(singles.contains("15 Disziplinen"));
    dbf::Table& disz = f.tables.cursor("ko_disz").table();
    // The line is built from the table itself, code, name and count in this order, so an empty
    // discipline must still be printed, with "(nicht belegt)" in the place of its name.
    for (int r = 1; r <= 15; ++r) {
        const QString name = disz.row(r).trimmed("bemerkung");
        const QString line = QString("%1 %2 %3")
                                 .arg(disz.row(r).trimmed("disz"), name.isEmpty() ? "(nicht belegt)" : name)
                                 .arg(disz.row(r).integer("anz"));
        EXPECT_TRUE(singles.contains(line)) << line;
    }
}

}  // namespace

// "XML-Datei erstellen" of the further-functions menu on the started demo tournament with
// click-TT data: the matches collected, the upload file written and the bracket tables back.
#include "dbf/table.h"
#include "federation/upload_file.h"
#include "shell/formset.h"
#include "store/definitions.h"
#include "support/started_desk.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CttExportWindow, XmlDateiErstellenCollectsTheMatchesAndWritesTheUploadFile) {
    testing_support::StartedDesk<> d(
        {true, [](testing_support::StartedDesk<>& s) {
             // Fills the first row of Tournament while the desk is being set up. closeAll at the
             // end of the block drops the handles again before the main program starts.
             dbf::Table& tour = s.tables.use("Tournament").table();
             const int r = tour.appendBlank();
             // Both head fields hold opening tags without their closing ones. The upload file has
             // to begin with file_kopf followed directly by competitio, which the startsWith check
             // below reads as ...name="Demo"><competition with no gap between.
             tour.row(r).setBlob("file_kopf", "<?xml version=\"1.0\"?><tournament name=\"Demo\">");
             tour.row(r).setBytes("competitio",
                                  "<competition start-date=\"2025-03-08\" age-group=\"Herren\" "
                                  "type=\"Einzel\">");
             tour.row(r).setStr("age_group", "Herren");
             tour.row(r).setStr("type", "Einzel");
             dbf::Table::create(s.dir.file("Spieler_ttr.dbf"), store::def::spieler_ttr())->close();
             s.tables.closeAll();
         }});
    d.fs->start_hauptprogramm();
    d.desk.shown.clear();
    // The menu choice and the save path have to be queued before menu_sonstiges, which asks for
    // them while it runs.
    d.desk.treeChoices = {{17, 0}};
    d.desk.saveFiles = {d.dir.file("Ergebnisse.xml")};
    d.fs->barcode_anhalten();
    d.fs->menu_sonstiges();

    // Opened by its path, in shared mode and with a handle of its own, so that the look at the
    // export table does not change which aliases d.tables holds open.
    const dbf::TablePtr e = dbf::Table::open(d.dir.file("ko_Export.dbf"), dbf::OpenMode::Shared);
    EXPECT_GT(e->recordCount(), 0);
    QFile f(d.dir.file("Ergebnisse.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_TRUE(federation::xmlProblem(file).isEmpty());
    EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\"?><tournament name=\"Demo\"><competition "));
    // Stops the test here when nothing was shown, as back() on an empty list is undefined.
    ASSERT_FALSE(d.desk.shown.empty());
    EXPECT_TRUE(d.desk.shown.back().text.startsWith(QString::fromUtf8("E R L E D I G T  !!")));
    // the bracket pages work on their tables again
    for (const char* alias : {"ko_disz", "spiele", "ko_teiln", "dDisz"}) EXPECT_TRUE(d.tables.isOpen(alias)) << alias;
    EXPECT_FALSE(d.fs->p.bar_code_pause);
}

}  // namespace

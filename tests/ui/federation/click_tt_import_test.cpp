// A tournament set up from click-TT's participant download, as the desk then sees it: the
// participants form lists the persons with their numbers, repaired names and clubs, and their
// singles registrations under the disciplines' names.
#include "federation/download_fixture.h"
#include "ui/participants/participant_list_view.h"

#include "ui/participants/participants_form_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace fx = download_fixture;

// Builds a download of three persons, imports it through the same call the desk uses, and then
// compares the form's rows and the stored clubs.
TEST(ClickTtImport, TheParticipantsFormShowsTheDownloadsPersons) {
    testing_support::FormDesk d(false);
    QDir(d.dir.path()).mkdir("shared");
    fx::Download file;
    // The literal is split because a hex escape takes in all hex digits that follow: the "d" would
    // become part of \xBC. "bach" below is split off for the same reason.
    file.name =
        "Bezirksmeisterschaft S\xC3\xBC"
        "d";
    const fx::Person rot = fx::person("Rot", "Rita", "NU1", "TTC Rot &amp; Wei\xC3\x9F");
    const fx::Person mueller = fx::person("M\xC3\xBCller", "J\xC3\xBCrgen", "NU2", "TSV Gr\xC3\xBCn-Wei\xC3\x9F");
    const fx::Person oez = fx::person("\xC3\x96zt\xC3\xBCrk", "\xC3\x96mer", "NU3",
                                      "SC \xC3\x9C"
                                      "bach");
    // Both men appear again in the doubles, so five mentions have to become three participants.
    file.competitions = {{"Einzel", "Herren", "", {fx::single("E1", mueller), fx::single("E2", oez)}},
                         {"Einzel", "Damen", "", {fx::single("E3", rot)}},
                         {"Doppel", "Herren", "", {fx::pair("D1", mueller, oez)}}};
    d.dir.write("download.xml", fx::xml(file));
    // Queued before the import, which asks the desk for its file.
    d.desk.files.push_back(d.dir.file("download.xml"));
    d.fs->ctt_neues_turnier();
    ASSERT_EQ(d.desk.shown.back().title, "XML-Datei-IMPORT aus Click-tt abgeschlossen !");

    auto f = d.form();
    f->resize(1000, 600);
    f->show();
    QTest::qWait(50);
    const ui::ParticipantListModel& model = *f->listView()->listModel();
    ASSERT_EQ(model.rowCount(), 3);
    QStringList clubs;
    // recnoAt() leads from a list row to its record, as the two orders may differ; the clubs are
    // then looked for without regard to order.
    for (int r = 0; r < 3; ++r) clubs << d.teiln().row(model.recnoAt(r)).trimmed("verein");
    EXPECT_TRUE(clubs.contains(QString::fromUtf8("TTC Rot & Weiß")));
    EXPECT_TRUE(clubs.contains(QString::fromUtf8("TSV Grün-Weiß")));
    f->grab().save("/tmp/i44_participants_after_import.png");
}

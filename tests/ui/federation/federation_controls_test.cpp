// The click-TT controls of the deletion page and the exchange information window: captions,
// tips, where they stand, what a click does, and how the window closes.
#include "ui/federation/federation_controls.h"
#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "ui/federation/info_form_ctt.h"
#include "ui/maintenance/delete_page.h"

#include "federation/download_fixture.h"
#include "support/started_desk.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts the calls instead of opening the information window, whose modal run would hold up the
// click that started it. The inherited constructors let StartedDesk build it in place of the plain
// Formset1.
struct InfoSpy : shell::Formset1 {
    using Formset1::Formset1;
    int infos = 0;
    void info_form_ctt() override { ++infos; }
};

struct Desk : testing_support::StartedDesk<InfoSpy> {
    // Goes to the deletion page the way the operator does, by the start page's button, and then
    // searches page 8. findChild gives null when the controls are not there, which the first test
    // checks before it uses them.
    ui::FederationControls* controls() {
        fs->startPage()->button("Command7")->click();
        return fs->Form1()->page(8)->findChild<ui::FederationControls*>();
    }
};

TEST(FederationControls, StandOnTheRightOfTheDeletionPageWithTheirCaptionsAndTips) {
    Desk d;
    ui::FederationControls* c = d.controls();
    ASSERT_NE(c, nullptr);
    struct Case {
        const char* name;
        const char* caption;
        const char* tip;
    };
    const Case cases[] = {
        {"cmd_Convert_csv", "Q-TTR csv-File Konver- tieren  nach \"ttr_ Tabelle .dbf\"",
         "Q-TTR .csv-Datei  vom Verband  sollte folgende Felder beinhalten:  Nachname, Vorname, VereinName, Region, "
         "TTRWert, Geschlecht, Geburtsjahr und InterneNr    !!"},
        {"Cmd_Click_tt", "Alles löschen und Teilnehmer aus Click-tt einspielen.",
         "Bei Click-tt Turnieren ist es wichtig, daß keine alten Daten mehr vorhanden sind."},
        {"Cmd_Click_aktualisieren", "Teilnehmer mit aktualisierter Click-tt Datei  korrigieren.",
         "Nachmeldungen und Änderungen mit denen in  Click-tt  gemeldeten Teilnehmern synchronisieren !  "},
    };
    ui::DeletePage* page = d.fs->Form1()->page(8)->findChild<ui::DeletePage*>();
    // The part of the page kept for these controls: x from 420 to 776 and y from 145 to 440, so
    // 356 wide and 295 high. contains() still accepts a control that touches the edge.
    const QRect free(420, 145, 776 - 420, 440 - 145);
    for (const Case& k : cases) {
        QPushButton* b = c->button(k.name);
        ASSERT_NE(b, nullptr) << k.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(k.caption));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(k.tip));
        // isVisibleTo asks whether the button would show if the page did, so the check does not
        // depend on the page being on screen.
        EXPECT_TRUE(b->isVisibleTo(page));
        // A widget's geometry() counts from its own parent. mapTo brings the button's corner into
        // the page's coordinates, the ones that free and the page's own buttons are measured in.
        const QRect onPage(b->mapTo(page, QPoint(0, 0)), b->size());
        EXPECT_TRUE(free.contains(onPage)) << k.name;
        // no other control of the page lies under it
        for (QPushButton* other : page->findChildren<QPushButton*>()) {
            // findChildren also returns buttons nested deeper, whose geometry() counts from
            // another parent and can't be compared with onPage. Just the direct children of the
            // page stay in the comparison.
            if (other->parent() != page) continue;
            EXPECT_FALSE(onPage.intersects(other->geometry())) << k.name;
        }
    }
    QLabel* image = c->image();
    EXPECT_EQ(image->objectName(), "Image_Info_Click_tt");
    EXPECT_EQ(image->toolTip(), "Info über Click-tt (Import / Export / Fehlermeldungen)");
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(free.contains(QRect(image->mapTo(page, QPoint(0, 0)), image->size())));
    const auto labels = c->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Click-tt Turnier"; }));

    // Lets pending events such as layout and painting run before the picture is taken. The picture
    // is for looking at; no check reads it.
    QTest::qWait(50);
    d.fs->Form1()->grab().save("/tmp/i43_page8.png");
}

TEST(FederationControls, ClicksReachTheMainWindowObject) {
    Desk d;
    ui::FederationControls* c = d.controls();
    // Empties the record of the start, so that the indexes below count from the first click on
    // these controls.
    d.desk.shown.clear();
    QTest::mouseClick(c->image(), Qt::LeftButton);
    EXPECT_EQ(d.fs->infos, 1);

    // the new tournament asks first; No ends it
    d.desk.answers = {platform::Answer::No};
    // With No as the answer the question stays the sole entry; a file dialog after it would raise
    // the count to 2.
    c->button("Cmd_Click_tt")->click();
    ASSERT_EQ(d.desk.shown.size(), 1u);
    EXPECT_EQ(d.desk.shown[0].text, QString::fromUtf8("Daten wirklich löschen ?"));
    EXPECT_EQ(d.desk.shown[0].title, QString::fromUtf8("LÖSCHEN:"));
    // the refresh asks for the newer download; a cancelled dialog ends it
    c->button("Cmd_Click_aktualisieren")->click();
    // No path is queued in desk.files, so the file dialog comes back without one. The count goes
    // from 1 to 2, the second entry being that dialog.
    ASSERT_EQ(d.desk.shown.size(), 2u);
    EXPECT_EQ(d.desk.shown[1].kind, "file");
    // A run that ends early must switch the main window's painting on again too, or the window
    // would stay frozen on the screen.
    EXPECT_TRUE(d.fs->Form1()->updatesEnabled());

    // the conversion, with a list from the federation
    d.dir.write("q-ttr.csv", "Nachname;Vorname;Geburtsjahr;TTR;InterneNr\r\nMeier;Eva;1999;1610;NU7\r\n");
    d.desk.files.push_back(d.dir.file("q-ttr.csv"));
    // Opened on purpose before the conversion. Without it the closing check at the end would hold
    // even if the conversion closed nothing.
    d.tables.open("ko_disz");
    c->button("cmd_Convert_csv")->click();
    EXPECT_EQ(d.desk.shown.back().title, "INFO:");
    EXPECT_TRUE(d.tables.exists("ttr_Tabelle"));
    EXPECT_FALSE(d.tables.isOpen("ko_disz")) << "the conversion leaves every table closed";
}

TEST(FederationControls, ANewTournamentFromTheDownloadReachesTheWindowsNameAndTheDeletionPage) {
    Desk d;
    ui::FederationControls* c = d.controls();
    ui::DeletePage* page = d.fs->Form1()->page(8)->findChild<ui::DeletePage*>();
    // Old values are put into the page's box and into the window's name first, so that the checks
    // after the import can tell a refreshed value from one left over.
    page->box("E_A")->setText("Altes Feld");
    d.fs->p.turnier_name = "Altes Turnier";
    download_fixture::Download file;
    // The literal is split because a hex escape takes in as many hex digits as follow. In one
    // piece, \xBC and the d of Süd would be read as a single number.
    file.name =
        "Bezirksmeisterschaft S\xC3\xBC"
        "d";
    // One singles entry in one competition: this is where the single row of ko_teiln and the
    // caption Herren in box E_A come from.
    file.competitions = {{"Einzel", "Herren", "", {download_fixture::single("P1", download_fixture::Person{})}}};
    d.dir.write("download.xml", download_fixture::xml(file));
    d.desk.files.push_back(d.dir.file("download.xml"));
    d.desk.shown.clear();
    c->button("Cmd_Click_tt")->click();
    EXPECT_EQ(d.desk.shown.back().title, "XML-Datei-IMPORT aus Click-tt abgeschlossen !");
    EXPECT_EQ(d.fs->p.turnier_name, QString::fromUtf8("Bezirksmeisterschaft Süd"));
    EXPECT_EQ(d.settings.turnier_name, QString::fromUtf8("Bezirksmeisterschaft Süd"));
    EXPECT_EQ(page->box("E_A")->text(), "Herren") << "the old caption gone, the new discipline shown";
    EXPECT_TRUE(d.fs->Form1()->updatesEnabled());
    EXPECT_FALSE(d.tables.isOpen("ko_teiln"));
    // The import leaves ko_teiln closed, so the row is counted through a separate handle opened by
    // path, and d.tables stays as the import left it.
    EXPECT_EQ(dbf::Table::open(d.tables.pathOf("ko_teiln"), dbf::OpenMode::Shared)->recordCount(), 1);
}

TEST(FederationControls, ARefreshOpensTheManualMatchingModallyInsideTheMainWindow) {
    Desk d;
    ui::FederationControls* c = d.controls();
    download_fixture::Download file;
    file.competitions = {
        {"Einzel", "Herren", "", {download_fixture::single("P1", download_fixture::person("Meier", "Hans", "NU1"))}}};
    d.dir.write("download.xml", download_fixture::xml(file));
    d.desk.files.push_back(d.dir.file("download.xml"));
    // The first import brings Meier with the number NU1 into the tables. Only then is there a
    // tournament that the refresh can compare the second download with.
    c->button("Cmd_Click_tt")->click();
    {
        // a participant entered by hand, whom the refresh cannot recognise
        dbf::Table& teiln = d.tables.use("ko_teiln").table();
        const dbf::Row h = teiln.row(teiln.appendBlank());
        h.setNum("lfd_nr", 2);
        h.setStr("name", "Hand");
        // Closes the table after the hand entry, so that the refresh starts without a handle left
        // open by the test.
        d.tables.closeAll();
    }
    // The same download is offered again. Meier is therefore known already, and Hand is the one
    // left for the manual matching.
    d.desk.files.push_back(d.dir.file("download.xml"));
    d.desk.shown.clear();
    QString name;
    bool inside = false, modal = false;
    // The click further down does not return while the matching window is open. This timer, due as
    // soon as an event loop runs, fires inside the window's own loop and takes its values there.
    // Without a modal window it returns at once, name stays empty and the comparison after the
    // click fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        name = w->objectName();
        modal = w->isModal();
        inside = w->parentWidget() == d.fs->Form1();
        // Ends the modal loop; otherwise the click on the refresh button would wait for an
        // operator.
        w->findChild<QPushButton*>("Cmd_Beenden")->click();
    });
    c->button("Cmd_Click_aktualisieren")->click();
    EXPECT_EQ(name, "Form_Clicktt_Abgleich");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(inside);
    ASSERT_FALSE(d.desk.shown.empty());
    EXPECT_EQ(d.desk.shown.back().text, "Aktualisierung abgeschlossen !");
    EXPECT_TRUE(d.fs->Form1()->updatesEnabled());
    EXPECT_FALSE(d.tables.isOpen("ko_teiln"));
}

TEST(InfoFormCtt, IsAModalWindowWithItsCaptionAndNoMinimiseOrMaximise) {
    ui::InfoFormCtt w;
    EXPECT_EQ(w.windowTitle(), "Teilnehmer exportieren und Ergebnisse importieren.");
    EXPECT_EQ(w.objectName(), "Form_Info");
    EXPECT_TRUE(w.isModal());
    // Qt sets these hints by itself for many windows, so the test asks for the two missing buttons
    // and, separately, for the close button that must remain.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // An assertion, because the lines and loops below reach into the list by index up to 4.
    ASSERT_EQ(w.explanations().size(), 5);
    EXPECT_TRUE(w.explanations()[0]->text().contains("veröffentlicht"));
    EXPECT_TRUE(w.explanations()[2]->text().contains("Speichern unter.."));
    for (QLabel* l : w.explanations()) EXPECT_TRUE(l->wordWrap());
    EXPECT_EQ(w.beenden()->text(), "BEENDEN");
    EXPECT_EQ(w.beenden()->objectName(), "Cmd_Beenden");

    w.show();
    // The application has a focus widget only while one of its windows is active, so the check of
    // the button's focus has to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.beenden());
    w.grab().save("/tmp/i43_info_form_ctt.png");
    // the explanations stand free of one another and of the button
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(w.rect().contains(w.explanations()[i]->geometry()));
        EXPECT_FALSE(w.explanations()[i]->geometry().intersects(w.beenden()->geometry()));
        // k starts behind i, so a label is not compared with itself and no pair is tested twice.
        // Five labels give 4 + 3 + 2 + 1 = 10 pairs.
        for (int k = i + 1; k < 5; ++k)
            EXPECT_FALSE(w.explanations()[i]->geometry().intersects(w.explanations()[k]->geometry())) << i << k;
    }
    QTest::mouseClick(w.beenden(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(InfoFormCtt, ClosesAsSoonAsAnotherWindowIsActivated) {
    QWidget other;
    other.resize(200, 100);
    other.show();
    ui::InfoFormCtt w;
    w.show();
    // The window must first have become active. What closes it is the change to inactive, and a
    // window that was never active cannot lose that state.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.isVisible());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The closing may come a little after the other window's activation, so the condition is
    // polled for up to a second instead of being read once.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 1000);
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST(InfoFormCtt, ModalRunEndsWhenDeactivated) {
    // as the main window object opens it: exec returns once another window takes over
    QWidget other;
    other.show();
    ui::InfoFormCtt w;
    // exec blocks this test, so the other window has to be activated from a timer that fires
    // inside the dialog's event loop.
    QTimer::singleShot(100, &other, [&] { other.activateWindow(); });
    // 99 differs from QDialog::Rejected, so a window that stays open shows up as a failed
    // comparison after three seconds. With w as its context the timer is dropped when w is
    // destroyed and can't reach a dead window.
    QTimer::singleShot(3000, &w, [&] { w.done(99); });  // a safety net against a hanging test
    EXPECT_EQ(w.exec(), QDialog::Rejected);
}

}  // namespace

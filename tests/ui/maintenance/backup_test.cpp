/*
 * Drives the backup window on a started desk in a temporary folder and checks its labels and
 * messages together with what ends up on the disk. Answers to questions are queued on the desk
 * before the click that raises them, and the messages are read back afterwards. A backup goes into
 * KO__COPY below the working folder and leaves the window showing that folder, so the restore test
 * returns to the working folder first.
 */
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/maintenance/backup_window.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// Drops what the start has shown, so that front() and back() of the messages belong to the window
// under test.
struct Desk : testing_support::StartedDesk<> {
    Desk() { desk.shown.clear(); }
};

}  // namespace

TEST(BackupWindow, ShowsTheWorkingFolderAndBacksUpIntoKoCopy) {
    Desk d;
    ui::BackupWindow w(d.fs->maintenanceEnv());
    EXPECT_EQ(w.windowTitle(), "BACKUP / RESTORE");
    EXPECT_EQ(w.fileList()->item(1)->text(), QDir::toNativeSeparators(d.dir.path()));
    // the backup folder as it really is named here
    EXPECT_EQ(w.fileLabel()->text(),
              "Ohne Auswahl wird das Unter-Verzeichnis   \"" + d.dir.file("KO__COPY/") + "\"   verwendet !!");
    const auto items = w.fileList()->findItems("zeit.dbf", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    {
        // The time can be set only on an open file. The block closes it again before the label is
        // read.
        QFile zeit(d.dir.file("zeit.dbf"));
        ASSERT_TRUE(zeit.open(QIODevice::ReadWrite));
        ASSERT_TRUE(zeit.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)), QFileDevice::FileModificationTime));
    }
    w.fileList()->setCurrentItem(items.first());
    // The list was filled before the time was changed, so the label must read it when the row is
    // selected. Day, month, hour and minute have one digit here to show the leading zeros: 5 March
    // 2026 becomes 05.03.26.
    EXPECT_EQ(w.fileLabel()->text(), "zeit.dbf    05.03.26   09:07:02");
    w.fileList()->setCurrentRow(1);
    EXPECT_TRUE(w.fileLabel()->text().isEmpty());

    w.button("Cmd_Backup")->click();
    EXPECT_EQ(d.desk.messages().back().text, "Speichern beendet !");
    // Checked before the search for ko_teiln.dbf, because the working folder has a file of that
    // name too.
    EXPECT_EQ(w.shownFolder(), QDir(d.dir.path()).filePath("KO__COPY"));
    EXPECT_EQ(w.fileList()->findItems("ko_teiln.dbf", Qt::MatchExactly).size(), 1);
    w.show();
    QTest::qWait(50);
    w.grab().save("/tmp/backup.png");
}

TEST(BackupWindow, NewFolderNameStaysOneFolderInTheShownOne) {
    struct Case {
        const char* typed;
        std::deque<platform::Answer> answers;
        const char* created;  // "" = nothing
    };
    // The blank in "Turnier Mai" becomes an underscore, and the folder is made only after Yes.
    // Names with a slash or backslash and names of blanks alone have no answer queued; they must
    // leave the folder list as it was.
    const Case cases[] = {
        {"Turnier Mai", {platform::Answer::Yes}, "Turnier_Mai"},
        {"Turnier Mai", {platform::Answer::No}, ""},
        {"../draussen", {}, ""},
        {"a\\b", {}, ""},
        {"   ", {}, ""},
    };
    for (const Case& c : cases) {
        // A fresh desk for each case, so that a Turnier_Mai made by the first one cannot be
        // mistaken for a result of the second.
        Desk d;
        ui::BackupWindow w(d.fs->maintenanceEnv());
        const QStringList before = QDir(d.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        w.openNewFolder();
        EXPECT_FALSE(w.newFolderInput()->isHidden());
        w.newFolderInput()->setText(QString::fromUtf8(c.typed));
        d.desk.answers = c.answers;
        w.newFolderEntered();
        QStringList after = QDir(d.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (QString::fromUtf8(c.created).isEmpty()) {
            EXPECT_EQ(after, before) << c.typed;
        } else {
            EXPECT_TRUE(after.contains(QString::fromUtf8(c.created))) << c.typed;
            EXPECT_EQ(d.desk.messages().front().text,
                      "Neues Verzeichnis:  " + d.dir.file("Turnier_Mai") + "\n\nVerzeichnis erstellen ?");
            EXPECT_EQ(w.fileList()->findItems("[Turnier_Mai]", Qt::MatchExactly).size(), 1);
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(d.dir.path()).filePath("../draussen")));
    }
}

TEST(BackupWindow, RestoreThroughTheWindowRefreshesTheMainWindowsCopies) {
    Desk d;
    {
        dbf::Cursor& cfg = d.tables.open("koconfig");
        cfg.first();
        // The name is stored before the backup, so the copy contains "Pokal".
        cfg.setStr("turnier_na", "Pokal");
        d.tables.closeAll();
    }
    ui::BackupWindow w(d.fs->maintenanceEnv());
    w.button("Cmd_Backup")->click();
    w.showFolder(d.dir.path());
    // Changes just the copy in memory. If "Pokal" is back after the restore, it was read again
    // from the table.
    d.fs->p.turnier_name = "Alt";
    d.desk.answers = {platform::Answer::Yes, platform::Answer::Yes};
    w.button("Cmd_Restore")->click();
    EXPECT_EQ(d.desk.messages().back().text, "RESTORE abgeschlossen !");
    // Trimmed because a character field comes padded with blanks to its full width.
    EXPECT_EQ(d.fs->p.turnier_name.trimmed(), "Pokal");
    w.button("Cmd_Beenden")->click();
    EXPECT_FALSE(d.tables.isOpen("ko_disz"));
}

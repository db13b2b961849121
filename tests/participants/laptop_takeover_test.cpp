// Taking over another laptop's participants or disciplines: the folder chosen over the network
// (a network path, or a mounted network file system where the system has no network paths),
// the file's date, the check of the other laptop's table (refused, taken, upgraded), the own
// table replaced whole, and what is made to fit this machine afterwards.
#include "participants/laptop_takeover.h"

#include "bracket/context.h"
#include "dbf/names.h"
#include "dbf/table.h"
#include "platform/network.h"
#include "store/definitions.h"
#include "store/extern_copy.h"
#include "store/tables.h"
#include "store/update_address.h"
#include "support/held_table.h"
#include "support/sparse_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testing_support::HeldElsewhere;
using testing_support::Shown;
using testing_support::TempFolder;
using testing_support::Tournament;

namespace {

// PC1 is also the beginning of PC10, the other laptop's name, so a comparison by prefix would take
// the other laptop for this one.
const QString kOwn = QStringLiteral("PC1");
const QString kTheirs = QStringLiteral(R"(\\PC10\EXTERNE_v_ERGEBNISANZEIGE)");

// Members are initialised in the order they stand in: the temporary folder, its subfolders, the
// tournament inside them, then the context that refers to the tournament and to externPath. Moving
// one of them up would hand it something not yet built.
struct Takeover : ::testing::Test {
    TempFolder dir;
    // Kept as a member for its side effect: the work and shared folders must exist before the
    // tournament on the next line is built in them.
    bool folders = QDir(dir.path()).mkpath(QStringLiteral("work/shared"));
    Tournament t{dir.file("work")};
    QString externPath;
    // The takeover is given network paths as an operator would choose them; the last argument
    // turns each into a real path below the temporary folder, so no network is needed.
    participants::TakeoverContext ctx{t.env(), kOwn, externPath, [this](const QString& p) { return reach(p); }};

    // this laptop's mount table: a local disk, and the other laptops' shares mounted()
    QByteArray mounts = "/dev/sda1 / ext4 rw,relatime 0 0\n";

    Takeover() {
        // a tournament of our own: three participants and one named discipline
        t.participants(3).discipline(QStringLiteral("E_A"), QStringLiteral("Herren A"), 0);
        // The tests compare the table files on disk byte by byte and hold some of them
        // exclusively, so the tournament lets go of its tables before a test begins.
        t.closeAll();
        // A function and not a copy of the text: shares that a test adds later with mounted() are
        // seen when the takeover asks for the table.
        ctx.mountTable = [this] { return mounts; };
    }

    // A share mounted on this laptop, as a system without network paths reaches another
    // laptop's folder: the source on <dir>/mnt/<name>, a file system of the type.
    QString mounted(const QString& source, const QString& type, const QString& name) {
        // The temporary folder may itself be reached through a symbolic link. The canonical path
        // gives one spelling for the mount table and for the path that is chosen, so the two can
        // be matched.
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/mnt/") + name;
        QDir().mkpath(folder);
        QString inTable = folder;
        inTable.replace(QLatin1Char(' '), QStringLiteral("\\040"));  // as the system writes a blank there
        // One line of the table holds source, folder, type, options and two numbers, parted by
        // blanks: "//PC10/Turnier <dir>/mnt/pc10 cifs rw 0 0". A raw blank in the folder would
        // shift the fields after it. The line is appended, so the local disk stays listed.
        mounts +=
            (source + QLatin1Char(' ') + inTable + QLatin1Char(' ') + type + QStringLiteral(" rw 0 0\n")).toUtf8();
        // The caller gets the folder with its real blanks, as a file dialog would give it; the
        // escaped form belongs to the mount table alone.
        return folder;
    }

    // The network as seen from this laptop: "\\computer\share\..." lies under <dir>/net.
    QString reach(const QString& p) const {
        // A local or mounted path is a real path already and passes through unchanged, so the
        // helpers below can call this for either kind.
        if (!platform::isNetworkPath(p)) return p;
        // The two leading separators are cut off, then the rest is turned to slashes:
        // "\\PC10\EXTERNE_v_ERGEBNISANZEIGE\x.dbf" becomes
        // "<dir>/net/PC10/EXTERNE_v_ERGEBNISANZEIGE/x.dbf". A path given with "//" ends up in the
        // same place.
        QString rest = p.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return dir.file(QStringLiteral("net/") + rest);
    }
    // A file in the other laptop's shared folder (network path form), its folder made.
    QString theirs(const QString& name, const QString& folder = kTheirs) {
        // The separator follows the kind of folder: a backslash after a network path, a slash
        // after a mounted folder, where a backslash would become part of the file name.
        const QString p = folder + (platform::isNetworkPath(folder) ? QLatin1Char('\\') : QLatin1Char('/')) + name;
        // Only the folder is made, not the file. A test that wants a right folder with the table
        // missing relies on this.
        QDir().mkpath(QFileInfo(reach(p)).path());
        return p;
    }
    QString own(const QString& table) { return t.tables().pathOf(table); }
    // A file that cannot be opened reads as empty, so a comparison of before and after also holds
    // for a copy that was absent and stays absent.
    QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts the days from the tournament's clock, not from the system's, so that "today" is the
    // same day for the file and for the takeover. ReadWrite opens the file without emptying it,
    // and setFileTime needs it open. The function returns void because the ASSERT macros return
    // from it without a value.
    void dated(const QString& networkPath, int days) {
        QFile f(reach(networkPath));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t.clock().now().addDays(days), QFileDevice::FileModificationTime));
    }

    // The other laptop's participants: names "Andere<i>", number 10 + i; withdrawn marks the
    // records that carry a deletion mark.
    QString theirParticipants(int n, const std::vector<int>& withdrawn = {},
                              const dbf::Structure& fields = store::def::ko_teiln(), const QString& folder = kTheirs) {
        // The file is spelled with a capital T, while kExtTeiln has a small one. On a file system
        // that tells them apart, the takeover has to find it regardless of case.
        const QString p = theirs(QStringLiteral("_Ext_ko_Teiln.dbf"), folder);
        dbf::TablePtr f = dbf::Table::create(reach(p), fields);
        for (int i = 1; i <= n; ++i) {
            const dbf::Row r = f->row(f->appendBlank());
            r.setNum("lfd_nr", 10 + i);
            r.setStr("name", QStringLiteral("Andere%1").arg(i));
            r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
            r.setStr("verein", QStringLiteral("TTC Anders"));
        }
        // A mark leaves the record where it is, so the record numbers in withdrawn stay right
        // while several are marked, and the file really holds all n records.
        for (int r : withdrawn) f->setDeleted(r, true);
        // An open table could keep the takeover from reading the file, so it is closed before its
        // path is handed out.
        f->close();
        return p;
    }
    // The other laptop's disciplines: our own ko_disz with the names and flags changed by edit.
    QString theirDisciplines(const std::function<void(dbf::Table&)>& edit = {}) {
        // Copying our own table gives the other laptop all the codes in their right places; edit
        // then changes only what a test is about. The path returned is the network form, while
        // every file access here goes through reach().
        const QString p = theirs(QStringLiteral("_Ext_ko_Disz.dbf"));
        dbf::TablePtr mine = dbf::Table::open(own(QStringLiteral("ko_disz")), dbf::OpenMode::Shared);
        mine->copyTo(reach(p));
        mine.reset();
        dbf::TablePtr f = dbf::Table::open(reach(p));
        if (edit) edit(*f);
        f->close();
        return p;
    }

    // Queues the path as the answer of the next file dialog and forgets the boxes shown so far, so
    // that the counts in a test cover this one run. An empty path stands for a cancelled dialog.
    void choose(const QString& path) {
        t.desk().files.push_back(path);
        t.desk().shown.clear();
    }
    QStringList texts() {
        QStringList out;
        for (const Shown& s : t.desk().messages()) out << s.text;
        return out;
    }
    // Opens the file anew from disk instead of going through the tournament's tables, so a test
    // sees what was really written. The handle should be released before the same table is opened
    // for another purpose.
    dbf::TablePtr ownTable(const QString& table) { return dbf::Table::open(own(table), dbf::OpenMode::Shared); }
};

TEST_F(Takeover, AnotherComputerWhoseNameBeginsWithTheOwnIsTakenWithItsParticipants) {
    // Qt's dialogs give "//" paths; the share may be named EXTERNE_v_ERGEBNISANZEIGE2
    QString viaDialog = theirParticipants(4, {2}, store::def::ko_teiln(), kTheirs + QLatin1Char('2'));
    // Every backslash is turned, so the path begins "//PC10/". The takeover has to accept this
    // form as a network path too.
    viaDialog.replace(QLatin1Char('\\'), QLatin1Char('/'));
    choose(viaDialog);
    t.desk().answers = {platform::Answer::Yes};
    participants::tln_disz_extern_laden(ctx, participants::kExtTeiln);  // "_Ext_ko_teiln.dbf": lower-case t

    // The folder is remembered in the form in which it was chosen, with slashes and without the
    // file's name.
    EXPECT_EQ(externPath, "//PC10/EXTERNE_v_ERGEBNISANZEIGE2");
    const std::vector<Shown> shown = t.desk().messages();
    ASSERT_EQ(shown.size(), 2u) << texts().join(" | ");
    EXPECT_EQ(shown[0].title, "Teilnehmer neu laden");
    EXPECT_EQ(shown[0].text, "Vorhandene Teilnehmer mit der neuen Datei überschreiben ?");
    EXPECT_EQ(shown[0].icon, platform::Icon::Stop);
    EXPECT_EQ(shown[0].defaultButton, 0);  // Ja preset
    // the withdrawn participant is not taken and not counted
    EXPECT_EQ(shown[1].text, "   3   Teilnehmer aus:  \\\\PC10\\  Rechner  geladen !");
    EXPECT_EQ(shown[1].title, "");
    EXPECT_EQ(shown[1].icon, platform::Icon::None);

    dbf::TablePtr teiln = ownTable(QStringLiteral("ko_teiln"));
    // Four records were sent and record 2 was marked, so three remain.
    ASSERT_EQ(teiln->recordCount(), 3);
    QStringList names;
    for (int r = 1; r <= 3; ++r)
        names << teiln->row(r).trimmed("name") + QString::number(teiln->row(r).integer("lfd_nr"));
    // Name and number are joined: Andere1 with number 11 gives "Andere111", Andere3 with 13 gives
    // "Andere313". The numbers are thus kept as sent and not counted anew after the marked record
    // has dropped out.
    EXPECT_EQ(names.join(' '), "Andere111 Andere313 Andere414");
    teiln.reset();
    // the indexes are rebuilt from the new records, and the others read them at once
    EXPECT_FALSE(dbf::fileExists(dbf::withExtension(own(QStringLiteral("ko_teiln")), QStringLiteral(".cdx"))));
    dbf::Cursor& c = t.tables().open(QStringLiteral("ko_teiln"));
    // The index file was absent a moment ago, so these nine orders were built by opening the
    // table.
    EXPECT_EQ(c.table().tagNames().size(), 9);
    c.setOrder(QStringLiteral("name"));
    // The key is in capitals while the record holds "Andere3", so this order must ignore case.
    // Number 13 then shows that the entry leads to the new record and not to one of the three
    // former participants.
    ASSERT_TRUE(c.seek(QStringLiteral("ANDERE3"), dbf::Match::BeginsWith));
    EXPECT_EQ(c.integer("lfd_nr"), 13);
    t.closeAll();
    dbf::TablePtr copy =
        dbf::Table::open(QDir(t.tables().sharedFolder()).filePath("_Ext_ko_Teiln.dbf"), dbf::OpenMode::Shared);
    // The copy in the shared folder leaves out the marked record too: its third record is Andere4,
    // not Andere3.
    EXPECT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(copy->row(3).trimmed("name"), "Andere4");
    EXPECT_FALSE(t.tables().isOpen(QStringLiteral("ko_teiln")));
}

// Every refusal of the folder: its box, nothing replaced, no folder remembered.
struct FolderCase {
    // Also gives the test its name, by way of caseName, so each case needs a text of its own.
    const char* what;
    const char* chosen;  // "" = dialog cancelled
    // Empty stands for a laptop without a network name; the takeover then ends without a box.
    const char* ownName;
    const char* title;  // of the one box; nullptr = no box at all
    const char* text;   // its beginning
    int timeoutMs;      // 0 = stays
    // a share mounted on <dir>/mnt/<mountName>; chosen is then a file in that folder
    const char* mountSource = nullptr;
    // The type decides whether a mount counts as another laptop's folder: the same kind of line
    // with vfat is refused as a local disk.
    const char* mountType = "cifs";
    const char* mountName = "EXTERNE_v_ERGEBNISANZEIGE";
};

// Takeover alone serves the plain TEST_F cases, so the parameter comes in through a second base
// instead of TestWithParam, which would bring the test class in twice.
class FolderRefused : public Takeover, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderRefused, ShowsItsBoxAndReplacesNothing) {
    const FolderCase& c = GetParam();
    // A good table lies in the usual share, so the case without an own network name is refused
    // because of that name and not because a file is missing.
    theirParticipants(2);
    const QByteArray before = bytes(own(QStringLiteral("ko_teiln")));
    const QString copy = QDir(t.tables().sharedFolder()).filePath("_Ext_ko_Teiln.dbf");
    const QByteArray copyBefore = bytes(copy);
    ctx.ownNetworkName = QString::fromUtf8(c.ownName);
    // The share has to be mounted first, since the chosen path is built from the folder that
    // mounted() returns.
    if (c.mountSource) {
        const QString folder =
            mounted(QString::fromUtf8(c.mountSource), QString::fromUtf8(c.mountType), QString::fromUtf8(c.mountName));
        choose(folder + QLatin1Char('/') + QString::fromUtf8(c.chosen));
    } else {
        choose(QString::fromUtf8(c.chosen));
    }
    participants::tln_disz_extern_laden(ctx, participants::kExtTeiln);

    const std::vector<Shown> shown = t.desk().messages();
    // A null title means that no box may appear, whereas an empty title still expects a box, one
    // without a title. The two must not be merged.
    if (!c.title) {
        EXPECT_TRUE(shown.empty()) << texts().join(" | ");
    } else {
        ASSERT_EQ(shown.size(), 1u) << texts().join(" | ");
        EXPECT_EQ(shown[0].title, QString::fromUtf8(c.title));
        // Only the beginning is compared, because the wrong-folder box goes on with the update
        // address, which has a test of its own below.
        EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.text))) << shown[0].text;
        EXPECT_EQ(shown[0].icon, platform::Icon::Stop);
        EXPECT_EQ(shown[0].timeoutMs, c.timeoutMs);
    }
    EXPECT_EQ(bytes(own(QStringLiteral("ko_teiln"))), before);
    EXPECT_TRUE(externPath.isEmpty());
    EXPECT_EQ(bytes(copy), copyBefore);
}

// The computer is compared without regard to case, so pc1 is the own PC1. Its name is taken from
// the path, from "//pc1/..." of a cifs source or from "PC1:/..." of an nfs source. The mounted
// share Turnier lies on a local folder called EXTERNE_v_ERGEBNISANZEIGE, the default of mountName,
// and is still refused: the name at the source counts, not the name of the mount's folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderRefused,
    ::testing::Values(
        FolderCase{"cancelled", "", "PC1", nullptr, "", 0},
        FolderCase{"drive C", R"(C:\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_Teiln.dbf)", "PC1", "",
                   "Hier nur LAN/WLAN Verzeichnis eines Externen-Laptops,\nauf dem das KO-Prg. läuft !", 3000},
        FolderCase{"drive c lower case", R"(c:/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_Teiln.dbf)", "PC1", "",
                   "Hier nur LAN/WLAN", 3000},
        FolderCase{"another drive letter", R"(D:\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_Teiln.dbf)", "PC1", "",
                   "Pfadeingabe ist kein LAN/WLAN Verzeichnis !!", 0},
        FolderCase{"a local folder", "/media/stick/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_Teiln.dbf", "PC1", "",
                   "Pfadeingabe ist kein LAN/WLAN Verzeichnis !!", 0},
        FolderCase{"no own network name", R"(\\PC10\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_Teiln.dbf)", "", nullptr, "", 0},
        FolderCase{"the own computer in other letters", R"(\\pc1\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_Teiln.dbf)", "PC1",
                   "Eigener Rechner nicht erlaubt !",
                   "Nur LAN/WLAN Verzeichnis eines Externen-Laptops,\nauf dem das KO-Prg. läuft, ist erlaubt !", 0},
        FolderCase{"a folder named Turnier", R"(\\PC10\Turnier\_Ext_ko_Teiln.dbf)", "PC1", "Pfad-Fehler:",
                   "Falsches Verzeichnis gewählt !\n\nVerzeichnispfad endet immer mit:  'EXTERNE_v_ERGEBNISANZEIGE'",
                   0},
        FolderCase{"a subfolder of the share", R"(\\PC10\EXTERNE_v_ERGEBNISANZEIGE\DOPPEL_MELDUNGEN\x.dbf)", "PC1",
                   "Pfad-Fehler:", "Falsches Verzeichnis gewählt !", 0},
        // shares mounted where the system has no network paths
        FolderCase{"a mounted local disk", "_Ext_ko_Teiln.dbf", "PC1", "",
                   "Pfadeingabe ist kein LAN/WLAN Verzeichnis !!", 0, "/dev/sdb1", "vfat"},
        FolderCase{"the own share mounted", "_Ext_ko_Teiln.dbf", "PC1", "Eigener Rechner nicht erlaubt !",
                   "Nur LAN/WLAN Verzeichnis", 0, "//pc1/EXTERNE_v_ERGEBNISANZEIGE"},
        FolderCase{"the own share mounted by nfs", "_Ext_ko_Teiln.dbf", "PC1", "Eigener Rechner nicht erlaubt !",
                   "Nur LAN/WLAN Verzeichnis", 0, "PC1:/home/desk/EXTERNE_v_ERGEBNISANZEIGE", "nfs4"},
        FolderCase{"a mounted share named Turnier", "_Ext_ko_Teiln.dbf", "PC1",
                   "Pfad-Fehler:", "Falsches Verzeichnis gewählt !", 0, "//PC10/Turnier"},
        FolderCase{"no own network name, a mounted share", "_Ext_ko_Teiln.dbf", "", nullptr, "", 0,
                   "//PC10/EXTERNE_v_ERGEBNISANZEIGE"}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

// Where the system has no network paths, another laptop's shared folder mounted by a network
// file system is taken from as from its network path, and the boxes name that laptop.
struct MountCase {
    const char* what;
    const char* source;
    const char* type;
    const char* mountName;  // the folder it is mounted on, named as the operator likes
    const char* subfolder;  // chosen below the mount; "" = the mount's own folder
};

class MountedShare : public Takeover, public ::testing::WithParamInterface<MountCase> {};

// The counterpart to the refused mounts: here the folder on this laptop has any name, and the
// source alone shows that it is another laptop's shared folder.
TEST_P(MountedShare, IsAnotherLaptopsFolderAndItsParticipantsAreTaken) {
    const MountCase& c = GetParam();
    QString folder = mounted(QString::fromUtf8(c.source), QString::fromUtf8(c.type), QString::fromUtf8(c.mountName));
    // With nfs the source is PC10:/home/desk, a folder above the shared one. The required ending
    // then comes from the part below the mount, so source and subfolder have to be judged
    // together.
    if (*c.subfolder) folder += QLatin1Char('/') + QString::fromUtf8(c.subfolder);
    const QString file = theirParticipants(2, {}, store::def::ko_teiln(), folder);
    choose(file);
    t.desk().answers = {platform::Answer::Yes};
    participants::tln_disz_extern_laden(ctx, participants::kExtTeiln);

    // The local folder of the mount is remembered, not its source, since this is the path by which
    // this laptop can reach the files again.
    EXPECT_EQ(externPath, folder);
    ASSERT_EQ(t.desk().messages().size(), 2u) << texts().join(" | ");
    // Three spellings of a source lead to the same computer here: "//PC10/...", "PC10:/..." and
    // "desk@PC10:/...", where the user before the @ is dropped.
    EXPECT_EQ(t.desk().messages()[1].text, "   2   Teilnehmer aus:  \\\\PC10\\  Rechner  geladen !");
    dbf::TablePtr teiln = ownTable(QStringLiteral("ko_teiln"));
    ASSERT_EQ(teiln->recordCount(), 2);
    EXPECT_EQ(teiln->row(2).trimmed("name"), "Andere2");
}

// The folder "laptop zwei" carries a blank, which stands as \040 in the mount table; the takeover
// has to undo this before it can match the chosen path. The share ending in 2 is accepted in the
// same way as over a network path.
INSTANTIATE_TEST_SUITE_P(Mounts, MountedShare,
                         ::testing::Values(MountCase{"cifs", "//PC10/EXTERNE_v_ERGEBNISANZEIGE", "cifs", "pc10", ""},
                                           MountCase{"smb3 of a share named 2", "//PC10/EXTERNE_v_ERGEBNISANZEIGE2",
                                                     "smb3", "laptop zwei", ""},
                                           MountCase{"nfs of the folder above", "PC10:/home/desk", "nfs", "pc10",
                                                     "EXTERNE_v_ERGEBNISANZEIGE"},
                                           MountCase{"sshfs", "desk@PC10:/home/desk/EXTERNE_v_ERGEBNISANZEIGE",
                                                     "fuse.sshfs", "pc10", ""}),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST_F(Takeover, AMissingFileInAMountedShareNamesTheOtherComputer) {
    const QString folder =
        mounted(QStringLiteral("//PC10/EXTERNE_v_ERGEBNISANZEIGE"), QStringLiteral("cifs"), QStringLiteral("pc10"));
    // The name of the chosen file plays no part: the takeover looks in its folder for the table it
    // was asked for, and the folder is empty here.
    choose(folder + QStringLiteral("/other.dbf"));
    participants::tln_disz_extern_laden(ctx, participants::kExtDisz);
    ASSERT_EQ(t.desk().messages().size(), 1u);
    EXPECT_TRUE(t.desk().messages()[0].text.startsWith("KO-Datei in:  \\\\PC10\\  nicht gefunden !"))
        << t.desk().messages()[0].text;
    // The folder is remembered although the table is missing, as it passed the tests for the right
    // place before the file was looked for.
    EXPECT_EQ(externPath, folder);
}

TEST_F(Takeover, WrongFolderBoxNamesTheUpdateAddress) {
    // Nothing is created for this path. The box comes from the form of the path alone, before the
    // folder is touched.
    choose(QStringLiteral(R"(\\PC10\Turnier\x.dbf)"));
    participants::tln_disz_extern_laden(ctx, participants::kExtDisz);
    ASSERT_EQ(t.desk().messages().size(), 1u);
    EXPECT_TRUE(t.desk().messages()[0].text.endsWith(QStringLiteral("\n\nUpdates unter: ") + store::kUpdateAddress));
}

TEST_F(Takeover, MissingFileIsToldWithTheOtherComputerAndNothingChanges) {
    // Makes the other laptop's shared folder without a file in it, so that only the table is
    // missing and not the folder.
    theirs(QStringLiteral("other.dbf"));
    const QByteArray before = bytes(own(QStringLiteral("ko_disz")));
    choose(kTheirs + QStringLiteral(R"(\other.dbf)"));
    participants::tln_disz_extern_laden(ctx, participants::kExtDisz);
    ASSERT_EQ(t.desk().messages().size(), 1u);
    const Shown& s = t.desk().messages()[0];
    EXPECT_EQ(s.title, "Datei fehlt !");
    EXPECT_EQ(s.icon, platform::Icon::Exclamation);
    EXPECT_EQ(s.text,
              "KO-Datei in:  \\\\PC10\\  nicht gefunden !\n\nmögl. Ursache: KO-Prg auf diesem Rechner noch "
              "nicht gestartet \noder falsche LAN/WLAN-Pfadeingabe zum Externen KO-Laptop.");
    // the folder itself was right, so it is remembered
    EXPECT_EQ(externPath, kTheirs);
    EXPECT_EQ(bytes(own(QStringLiteral("ko_disz"))), before);
}

// The file's date: only a file from before today is questioned.
struct DateCase {
    const char* what;
    int days;  // the file's date from today
    bool participants;
    // Whether the question about the date is expected. When it is false, the value in answer is
    // not used.
    bool asked;
    platform::Answer answer;
    bool taken;
};

class FileDate : public Takeover, public ::testing::WithParamInterface<DateCase> {};

TEST_P(FileDate, OnlyAnOlderFileIsQuestioned) {
    const DateCase& c = GetParam();
    const QString file = c.participants ? theirParticipants(2) : theirDisciplines();
    // The date is set last, after the table has been written and closed, because a later write
    // would set it to the present again.
    dated(file, c.days);
    const QString table = c.participants ? QStringLiteral("ko_teiln") : QStringLiteral("ko_disz");
    const QByteArray before = bytes(own(table));
    choose(file);
    // An old file brings two questions, first the date, then the overwriting, so two answers are
    // queued. After No to the first, the Yes for the second stays unused; it would let the table
    // be replaced if the takeover went on regardless.
    t.desk().answers = c.asked ? std::deque{c.answer, platform::Answer::Yes} : std::deque{platform::Answer::Yes};
    participants::tln_disz_extern_laden(ctx, c.participants ? participants::kExtTeiln : participants::kExtDisz);

    const std::vector<Shown> shown = t.desk().messages();
    ASSERT_FALSE(shown.empty());
    if (c.asked) {
        EXPECT_EQ(shown[0].title, "Altes Datenfile !");
        EXPECT_EQ(shown[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(shown[0].icon, platform::Icon::Exclamation);
        const QString date = t.clock().today().addDays(c.days).toString(QStringLiteral("dd.MM.yy"));
        EXPECT_EQ(shown[0].text,
                  (c.participants ? QStringLiteral("LAN/WLAN- KO-Teilnehmerfile nicht von heute sondern vom:  ")
                                  : QStringLiteral("LAN/WLAN- KO-Disziplin File nicht von heute sondern vom:  ")) +
                      date + QStringLiteral("\nTrotzdem benutzen ?"));
    } else {
        EXPECT_NE(shown[0].title, "Altes Datenfile !");
    }
    if (c.taken) {
        EXPECT_NE(bytes(own(table)), before);
    } else {
        // The date question and the notice of the cancelling make two boxes, so the question about
        // overwriting was not put.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].text, "Vorgang abgebrochen !");
        EXPECT_EQ(shown[1].icon, platform::Icon::Information);
        EXPECT_EQ(shown[1].timeoutMs, 2000);
        EXPECT_EQ(bytes(own(table)), before);
    }
}

// The limit lies between -1 and 0: yesterday's file is questioned, today's is not. A file of
// tomorrow, as from a laptop whose clock runs ahead, passes without a question as well.
INSTANTIATE_TEST_SUITE_P(
    Dates, FileDate,
    ::testing::Values(DateCase{"participants of yesterday refused", -1, true, true, platform::Answer::No, false},
                      DateCase{"participants of yesterday used", -1, true, true, platform::Answer::Yes, true},
                      DateCase{"disciplines of last week refused", -7, false, true, platform::Answer::No, false},
                      DateCase{"participants of today", 0, true, false, platform::Answer::Yes, true},
                      DateCase{"disciplines of tomorrow", 1, false, false, platform::Answer::Yes, true}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST_F(Takeover, NoToTheOverwriteQuestionKeepsTheOwnParticipants) {
    const QString file = theirParticipants(2);
    const QByteArray before = bytes(own(QStringLiteral("ko_teiln")));
    t.desk().answers = {platform::Answer::No};
    // Called directly with a path, so no folder is chosen or judged, and the first box is already
    // the question about overwriting.
    EXPECT_FALSE(participants::get_ko_teilnehmer(ctx, file));
    ASSERT_EQ(t.desk().messages().size(), 2u);
    const Shown& s = t.desk().messages()[1];
    EXPECT_EQ(s.text, "Vorgang abgebrochen !");
    EXPECT_EQ(s.title, "");
    // The same words appear with the Information icon when an old file is declined; here it is
    // Exclamation.
    EXPECT_EQ(s.icon, platform::Icon::Exclamation);
    EXPECT_EQ(bytes(own(QStringLiteral("ko_teiln"))), before);
}

// A table that is no table of this program, or is damaged: refused before any question, the
// own table byte for byte as it was, no copy written.
struct BadCase {
    const char* what;
    bool participants;
    std::function<void(const QString& path)> write;  // the other laptop's file (a real path)
};

// GoogleTest finds this function through the namespace of BadCase, so it must stay beside the
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadTable : public Takeover, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTable, IsRefusedAndTheOwnTableStays) {
    const BadCase& c = GetParam();
    const QString name = c.participants ? QStringLiteral("_Ext_ko_Teiln.dbf") : QStringLiteral("_Ext_ko_Disz.dbf");
    // The folder is made here, before write puts the file into it.
    const QString file = theirs(name);
    c.write(reach(file));
    const QString table = c.participants ? QStringLiteral("ko_teiln") : QStringLiteral("ko_disz");
    const QByteArray before = bytes(own(table));
    const QString copy =
        QDir(t.tables().sharedFolder()).filePath(c.participants ? "_Ext_ko_Teiln.dbf" : "_Ext_ko_Disz.dbf");
    // A copy may be there from setting up the tournament. It is removed so that the last line of
    // the test can tell whether the takeover wrote one.
    QFile::remove(copy);
    // The Yes lies ready on purpose: should a bad table get as far as the question about
    // overwriting, it would be taken, and the comparison of the bytes would show it.
    t.desk().answers = {platform::Answer::Yes};
    EXPECT_FALSE(c.participants ? participants::get_ko_teilnehmer(ctx, file) : participants::get_ko_disz(ctx, file));

    const std::vector<Shown> shown = t.desk().messages();
    // The refusal and the notice of the cancelling, nothing else. A third box, or another first
    // one, would mean that the operator was asked about a table that cannot be used.
    ASSERT_EQ(shown.size(), 2u) << texts().join(" | ");
    EXPECT_EQ(shown[0].title, "Datei fehlerhaft !");
    EXPECT_EQ(shown[0].icon, platform::Icon::Stop);
    EXPECT_EQ(shown[0].text,
              QLatin1Char('\'') + name +
                  QStringLiteral("' ist keine Tabelle dieses KO-Programms oder beschädigt.\nEs wurde nichts ersetzt."));
    EXPECT_EQ(shown[1].text, "Vorgang abgebrochen !");
    EXPECT_EQ(bytes(own(table)), before);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Our own ko_disz as the other laptop would send it, then changed.
void disciplinesLike(const QString& path, const std::function<void(dbf::Table&)>& edit) {
    // The records are made in the order of kodiszRows, so each code lies in its fixed place, and
    // the rest of each record stays blank. edit runs while the table is still open and can move,
    // mark or fill records.
    dbf::TablePtr f = dbf::Table::create(path, store::def::ko_disz());
    for (const store::def::DiszRow& row : store::def::kodiszRows()) f->row(f->appendBlank()).setStr("disz", row.disz);
    edit(*f);
    f->close();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadTable,
    ::testing::Values(BadCase{"text instead of a table", true,
                              [](const QString& p) { writeBytes(p, "Lfd_Nr;Name;Vorname\n1;Meier;Ute\n"); }},
                      BadCase{"a table cut short", true,
                              [](const QString& p) {
                                  dbf::TablePtr f = dbf::Table::create(p, store::def::ko_teiln());
                                  for (int i = 0; i < 5; ++i) f->appendBlank();
                                  f->close();
                                  QFile file(p);
                                  // ReadWrite keeps the contents. The header still speaks of five
                                  // records while the file now ends 300 bytes early.
                                  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                  file.resize(file.size() - 300);
                              }},
                      BadCase{"the slot table under the participants' name", true,
                              [](const QString& p) {
                                  // A sound table with a record in it, but with the fields of
                                  // another one, so the fields must be looked at and not the
                                  // file's name.
                                  dbf::TablePtr f = dbf::Table::create(p, store::def::zeit());
                                  f->appendBlank();
                                  f->close();
                              }},
                      BadCase{"participants without first names", true,
                              [](const QString& p) {
                                  // Number and name are there and only the first name is lacking,
                                  // so finding some of the fields is not enough.
                                  dbf::TablePtr f = dbf::Table::create(p, {dbf::N("lfd_nr", 3), dbf::C("name", 14)});
                                  f->row(f->appendBlank()).setStr("name", "Meier");
                                  f->close();
                              }},
                      BadCase{"disciplines in the wrong places", false,
                              [](const QString& p) {
                                  // Records 2 and 3 exchange their codes. All codes are still
                                  // present, but the program relies on their places, so such a
                                  // table must not replace the own one.
                                  disciplinesLike(p, [](dbf::Table& t) {
                                      t.row(2).setStr("disz", "E_C");
                                      t.row(3).setStr("disz", "E_B");
                                  });
                              }},
                      BadCase{"twenty disciplines", false,
                              [](const QString& p) {
                                  disciplinesLike(p, [](dbf::Table& t) {
                                      // Of 27 records the last seven are marked and then packed
                                      // away. Without the pack they would still be counted and the
                                      // table would keep its 27 places.
                                      for (int r = 21; r <= 27; ++r) t.setDeleted(r, true);
                                      t.pack();
                                  });
                              }},
                      BadCase{"a sparse participant table of millions of records", true,
                              [](const QString& p) {
                                  dbf::TablePtr f = dbf::Table::create(p, store::def::ko_teiln());
                                  f->appendBlank();
                                  f->close();
                                  // The table is closed first, as claimRecords works on the file
                                  // by its path. The structure is right, so the refusal must come
                                  // from the number of records alone.
                                  testing_support::claimRecords(p, 5'900'000);
                              }},
                      BadCase{"participants past twice 999 records", true,
                              [](const QString& p) {
                                  dbf::TablePtr f = dbf::Table::create(p, store::def::ko_teiln());
                                  f->appendBlank();
                                  f->close();
                                  // 2 * 999 is 1998, so the 1999 records claimed here are just one
                                  // too many.
                                  testing_support::claimRecords(p, 2 * 999 + 1);
                              }},
                      BadCase{"participants with a side file of 2 MB", true,
                              [](const QString& p) {
                                  dbf::Structure fields = store::def::ko_teiln();
                                  // The extra field is added to the full structure, so no expected
                                  // field is missing. What is wrong is the text kept beside the
                                  // table: 2 << 20 makes 2,097,152 bytes.
                                  fields.push_back(dbf::W("notiz"));
                                  dbf::TablePtr f = dbf::Table::create(p, fields);
                                  f->row(f->appendBlank()).setBlob("notiz", QByteArray(2 << 20, 'n'));
                                  f->close();
                              }},
                      BadCase{"a sparse discipline table", false,
                              [](const QString& p) {
                                  disciplinesLike(p, [](dbf::Table&) {});
                                  testing_support::claimRecords(p, 1'000'000);
                              }},
                      BadCase{"disciplines without names", false,
                              [](const QString& p) {
                                  // The codes are complete and in their places, so only the
                                  // missing fields, the names among them, can lead to the refusal.
                                  dbf::TablePtr f = dbf::Table::create(p, {dbf::C("disz", 3), dbf::L("akt")});
                                  for (const store::def::DiszRow& row : store::def::kodiszRows())
                                      f->row(f->appendBlank()).setStr("disz", row.disz);
                                  f->close();
                              }}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST_F(Takeover, OlderParticipantsAreTakenInTheCurrentStructure) {
    // an older program's table: eight fields, no registrations
    const dbf::Structure older(store::def::ko_teiln().begin(), store::def::ko_teiln().begin() + 8);
    const QString file = theirParticipants(2, {}, older);
    t.desk().answers = {platform::Answer::Yes};
    ASSERT_TRUE(participants::get_ko_teilnehmer(ctx, file));
    dbf::TablePtr teiln = ownTable(QStringLiteral("ko_teiln"));
    EXPECT_EQ(teiln->fieldCount(), int(store::def::ko_teiln().size()));
    // The header's length fits the current number of fields, so the table was made anew and not
    // patched from the shorter one.
    EXPECT_EQ(teiln->headerLength(), dbf::headerLengthFor(teiln->fieldCount()));
    ASSERT_EQ(teiln->recordCount(), 2);
    EXPECT_EQ(teiln->row(2).trimmed("name"), "Andere2");
    EXPECT_EQ(teiln->row(2).integer("lfd_nr"), 12);
    // e_a is not among the eight fields that were sent. It has to be there afterwards and be
    // empty, meaning no registration.
    EXPECT_TRUE(teiln->row(2).isEmpty("e_a"));
}

TEST_F(Takeover, OlderDisciplinesAreUpgradedAndMadeToFitThisMachinesBrackets) {
    // Here E_B has a bracket with a decided final; the other laptop knows brackets of its own.
    Tournament& tt = t;
    tt.discipline(QStringLiteral("E_B"), QStringLiteral("Damen"), 16);
    const int anf = tt.fullBlock(QStringLiteral("E_B"), 16, 16);
    // Sixteen slots need four rounds, 16 to 8 to 4 to 2 to 1, so the fourth is the final and E_B
    // has a champion on this machine.
    for (int round = 1; round <= 4; ++round) tt.playRound(anf, 16, round);
    tt.closeAll();

    // an older structure without the paper colour and the champion's numbers
    dbf::Structure older;
    // The older structure is derived from the current one by leaving out two fields, so it follows
    // when other fields are added there.
    for (const dbf::FieldDef& f : store::def::ko_disz())
        if (f.name.compare("pap_farbe", Qt::CaseInsensitive) != 0 && f.name.compare("g1_nr", Qt::CaseInsensitive) != 0)
            older.push_back(f);
    const QString file = theirs(QStringLiteral("_Ext_ko_Disz.dbf"));
    disciplinesLike(reach(file), [](dbf::Table&) {});
    {
        dbf::TablePtr full = dbf::Table::open(reach(file));
        // The cut table takes over the records field by field; the two fields it lacks fall away.
        // It replaces the full table at the same path, so full has to be closed before saveAs
        // writes there.
        dbf::TablePtr cut = dbf::Table::createTemp(older);
        cut->appendFrom(*full);
        const dbf::Row a = cut->row(1), b = cut->row(2), c = cut->row(3);
        a.setStr("bemerkung", "Herren");
        a.setLogic("akt", true);  // the other laptop's bracket, which this machine has not
        a.setNum("feld", 64);
        a.setStr("gew1_name", "Sieger dort");
        // Only the name is filled in for E_B, no bracket and no champion. What the own table shows
        // there afterwards must therefore come from this machine.
        b.setStr("bemerkung", "Damen");
        c.setStr("bemerkung", "Jugend");
        full->close();
        cut->saveAs(reach(file));
    }
    t.desk().answers = {platform::Answer::Yes};
    ASSERT_TRUE(participants::get_ko_disz(ctx, file));
    const std::vector<Shown> shown = t.desk().messages();
    ASSERT_EQ(shown.size(), 2u) << texts().join(" | ");
    EXPECT_EQ(shown[0].title, "'Disz.dbf' neu laden");
    EXPECT_EQ(shown[0].text, "Vorhandene def. der Diszipline mit der neuen Datei überschreiben ?");
    EXPECT_EQ(shown[1].text, "KO-Diszipline (Einzel/Doppel) aus:  \\\\PC10\\  Rechner geladen !");

    dbf::TablePtr disz = ownTable(QStringLiteral("ko_disz"));
    ASSERT_EQ(disz->recordCount(), 27);
    EXPECT_TRUE(disz->hasField("pap_farbe"));
    EXPECT_EQ(disz->row(3).trimmed("bemerkung"), "Jugend");
    // the flags follow this machine's zeit, the champion this machine's final
    EXPECT_FALSE(disz->row(1).logic("akt"));
    // The other laptop sent 64 with the flag set, but E_A has no bracket here, so size and
    // champion are cleared along with the flag.
    EXPECT_EQ(disz->row(1).integer("feld"), 0);
    EXPECT_TRUE(disz->row(1).trimmed("gew1_name").isEmpty());
    EXPECT_TRUE(disz->row(2).logic("akt"));
    // The table that was sent left this field blank; 16 is the size of this machine's own bracket.
    EXPECT_EQ(disz->row(2).integer("feld"), 16);
    EXPECT_FALSE(disz->row(2).trimmed("gew1_name").isEmpty());
    // the copies for the results display and for VYK hold what the own table holds
    for (const QString& copy :
         {QDir(t.tables().sharedFolder()).filePath("_Ext_ko_Disz.dbf"), own(QStringLiteral("ko_disz_vyk"))}) {
        dbf::TablePtr c = dbf::Table::open(copy, dbf::OpenMode::Shared);
        ASSERT_EQ(c->recordCount(), 27) << copy;
        // The first three records are the ones that were given names. Comparing the flag and the
        // champion as well shows that the copies were written after the table was fitted to this
        // machine, not before.
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(c->row(r).str("bemerkung"), disz->row(r).str("bemerkung")) << copy;
            EXPECT_EQ(c->row(r).logic("akt"), disz->row(r).logic("akt")) << copy;
            EXPECT_EQ(c->row(r).str("gew1_name"), disz->row(r).str("gew1_name")) << copy;
        }
    }
    EXPECT_FALSE(t.tables().isOpen(QStringLiteral("ko_disz")));
}

TEST_F(Takeover, AFileTheOtherLaptopHoldsIsTriedTwiceThenGivenUp) {
    const QString file = theirParticipants(2);
    const QByteArray before = bytes(own(QStringLiteral("ko_teiln")));
    HeldElsewhere held(reach(file), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    // No answer is queued, as the attempt ends before any question is put.
    EXPECT_FALSE(participants::get_ko_teilnehmer(ctx, file));
    // Two attempts have one pause between them, so exactly one wait of 100 ms is recorded.
    EXPECT_EQ(t.clock().waits, std::vector<int>{100});
    ASSERT_EQ(t.desk().messages().size(), 1u);
    EXPECT_EQ(t.desk().messages()[0].text, "Teilnehmer laden, abgebrochen. Bitte nochmal versuchen.");
    EXPECT_EQ(t.desk().messages()[0].icon, platform::Icon::None);
    EXPECT_EQ(bytes(own(QStringLiteral("ko_teiln"))), before);
}

TEST_F(Takeover, OwnParticipantsHeldByVykGetTheGuardsBoxAndStay) {
    const QString file = theirParticipants(2);
    const QString mine = own(QStringLiteral("ko_teiln"));
    const QByteArray before = bytes(mine);
    HeldElsewhere vyk(mine, dbf::OpenMode::Exclusive);
    ASSERT_TRUE(vyk.holding());
    // The other laptop's file is good, so the question about overwriting comes first and needs its
    // Yes; only the replacing then meets the held table. That is why the guard's box is the second
    // one.
    t.desk().answers = {platform::Answer::Yes};
    EXPECT_FALSE(participants::get_ko_teilnehmer(ctx, file));
    ASSERT_EQ(t.desk().messages().size(), 2u) << texts().join(" | ");
    const Shown& s = t.desk().messages()[1];
    EXPECT_EQ(s.title, "ACHTUNG:");
    EXPECT_TRUE(s.text.contains("ko_teiln", Qt::CaseInsensitive)) << s.text;
    EXPECT_TRUE(s.text.contains("(KO-Teilnehmer Daten)")) << s.text;
    EXPECT_EQ(bytes(mine), before);
}

}  // namespace

// Network folders reached through mounted network file systems: the mount table read as the
// system writes it, the computer a mount comes from, and which folders count as another
// computer's network folder on each system.
#include "platform/network_mounts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::System;

// A mount table as /proc/self/mounts gives it, with a blank written as "\040".
const QByteArray kMounts = QByteArrayLiteral(
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "//PC2/EXTERNE_v_ERGEBNISANZEIGE /mnt/pc2 cifs rw,vers=3.0,username=desk 0 0\n"
    "/dev/sdb1 /mnt/pc2/stick vfat rw 0 0\n"
    "//pc3/freigabe /mnt/pc\\040drei smb3 rw 0 0\n"
    "PC4:/export /mnt/pc4 nfs4 rw,addr=192.168.1.4 0 0\n"
    "nas.local:/volume1 /mnt/nas nfs rw 0 0\n"
    "desk@PC5:/home/desk/EXTERNE_v_ERGEBNISANZEIGE /home/desk/pc5 fuse.sshfs rw,user_id=1000 0 0\n"
    "[fe80::6]:/export /mnt/v6 nfs4 rw 0 0\n"
    "PC7:/export /mnt/over nfs rw 0 0\n"
    "tmpfs /mnt/over tmpfs rw 0 0\n"
    "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
    "\n"
    "broken-line\n");

}  // namespace

// Fields are separated at blanks and the escapes decoded afterwards; the other way round, the
// folder "/mnt/pc drei" would fall into two fields.
TEST(NetworkMounts, TheMountTableIsReadWithItsEscapes) {
    const std::vector<platform::Mount> m = platform::parseMountTable(kMounts);
    // The sample has 14 lines; the empty one and "broken-line", which has no folder, are dropped.
    // The test must stop here on a wrong count, because the entries are then read by index.
    ASSERT_EQ(m.size(), 12u);
    EXPECT_EQ(m[2].source, "//PC2/EXTERNE_v_ERGEBNISANZEIGE");
    EXPECT_EQ(m[2].folder, "/mnt/pc2");
    EXPECT_EQ(m[2].type, "cifs");
    EXPECT_EQ(m[4].folder, "/mnt/pc drei");
    // An escape is a backslash and exactly three octal digits: \134 is the backslash, \011 the tab
    // and \040 the blank. So "\0401" is a blank followed by "1", not a longer number. Three fields
    // are enough for a line to count.
    EXPECT_EQ(platform::parseMountTable("a /x\\134y\\011z\\0401 t\n")[0].folder, "/x\\y\tz 1");
    EXPECT_EQ(platform::parseMountTable("a /x\\9 t\n")[0].folder, "/x\\9");  // no escape: as it stands
    // this system's own table names at least its root
    const std::vector<platform::Mount> own = platform::parseMountTable(platform::mountTable());
    // Searches the whole table, since the place of the root entry differs from machine to machine.
    EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](const platform::Mount& x) { return x.folder == "/"; }));
}

TEST(NetworkMounts, AMountsSourceNamesTheComputerAndItsSharedFolder) {
    // Two leading separators or a "computer:" prefix name a computer. A user before "@" and the
    // brackets around an IPv6 address are taken off: "desk@PC5:/home/desk" gives PC5 and
    // "/home/desk". A colon alone is not enough: "./a:b" is a local path, and ":/export" and
    // "desk@:/x" have nothing where the name should be.
    const struct {
        const char* source;
        const char* computer;
        const char* shared;
    } cases[] = {
        {"//PC2/EXTERNE_v_ERGEBNISANZEIGE", "PC2", "/EXTERNE_v_ERGEBNISANZEIGE"},
        {R"(\\PC2\EXTERNE_v_ERGEBNISANZEIGE)", "PC2", "/EXTERNE_v_ERGEBNISANZEIGE"},
        {"PC4:/export", "PC4", "/export"},
        {"nas.local:/volume1", "nas.local", "/volume1"},
        {"desk@PC5:/home/desk", "PC5", "/home/desk"},
        {"desk@PC5:", "PC5", ""},
        {"[fe80::6]:/export", "fe80::6", "/export"},
        {"192.168.1.4:/export", "192.168.1.4", "/export"},
        {"/dev/sda1", "", ""},
        {"tmpfs", "", ""},
        {"./a:b", "", ""},
        {":/export", "", ""},
        {"desk@:/x", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const platform::NetworkFolder f = platform::mountSource(QString::fromUtf8(c.source));
        EXPECT_EQ(f.computer, QString::fromUtf8(c.computer)) << c.source;
        // The shared folder only has a meaning together with a computer, so it is left unchecked
        // where none is named.
        if (*c.computer) {
            EXPECT_EQ(f.shared, QString::fromUtf8(c.shared)) << c.source;
        }
    }
}

// The innermost mount holding the folder decides, and its type must be a network file system. What
// follows the mount's folder is added to the shared one: /mnt/pc4/EXTERNE_v_ERGEBNISANZEIGE lies
// on PC4:/export and so becomes /export/EXTERNE_v_ERGEBNISANZEIGE on PC4.
TEST(NetworkMounts, AFolderOnANetworkFileSystemIsAnotherComputersFolderExceptOnWindows) {
    const std::vector<platform::Mount> mounts = platform::parseMountTable(kMounts);
    // ".." is resolved before the mounts are searched, so /mnt/pc2/../pc20 does not count as part
    // of /mnt/pc2. The gvfs row names a server in its path, but its mount type is not taken as a
    // network one. Paths beginning with two separators name their computer without any mount.
    const struct {
        const char* folder;
        const char* computer;         // on systems without network paths
        const char* shared;           // the folder as that computer shares it
        const char* windowsComputer;  // on Windows: network paths only
    } cases[] = {
        {"/mnt/pc2", "PC2", "/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/mnt/pc2/", "PC2", "/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/mnt/pc2/DOPPEL_MELDUNGEN", "PC2", "/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN", ""},
        {"/mnt/pc2/stick/EXTERNE_v_ERGEBNISANZEIGE", "", "", ""},  // a local disk mounted inside
        {"/mnt/pc drei", "pc3", "/freigabe", ""},
        {"/mnt/pc4/EXTERNE_v_ERGEBNISANZEIGE", "PC4", "/export/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/mnt/nas/ko/EXTERNE_v_ERGEBNISANZEIGE", "nas.local", "/volume1/ko/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/home/desk/pc5", "PC5", "/home/desk/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/mnt/v6/EXTERNE_v_ERGEBNISANZEIGE", "fe80::6", "/export/EXTERNE_v_ERGEBNISANZEIGE", ""},
        {"/mnt/over/EXTERNE_v_ERGEBNISANZEIGE", "", "", ""},  // the later mount on the folder is seen
        {"/mnt/pc20/EXTERNE_v_ERGEBNISANZEIGE", "", "", ""},  // a name beginning like a mount's
        {"/mnt/pc2/../pc20", "", "", ""},
        {"/run/user/1000/gvfs/smb-share:server=pc2,share=x", "", "", ""},
        {"/home/desk/EXTERNE_v_ERGEBNISANZEIGE", "", "", ""},
        {"/proc/self", "", "", ""},
        {R"(\\PC9\EXTERNE_v_ERGEBNISANZEIGE)", "PC9", "/EXTERNE_v_ERGEBNISANZEIGE", "PC9"},
        {"//PC9/EXTERNE_v_ERGEBNISANZEIGE/sub", "PC9", "/EXTERNE_v_ERGEBNISANZEIGE/sub", "PC9"},
        {R"(D:\EXTERNE_v_ERGEBNISANZEIGE)", "", "", ""},  // a mapped drive is no network folder
        {"EXTERNE_v_ERGEBNISANZEIGE", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const platform::NetworkFolder other = platform::networkFolderOf(folder, mounts, System::Other);
        EXPECT_EQ(other.computer, QString::fromUtf8(c.computer)) << c.folder;
        if (*c.computer) {
            EXPECT_EQ(other.shared, QString::fromUtf8(c.shared)) << c.folder;
        }
        // The same mounts are passed for Windows to show that they are ignored there: /mnt/pc2
        // names no computer, while \\PC9 still does.
        EXPECT_EQ(platform::networkFolderOf(folder, mounts, System::Windows).computer,
                  QString::fromUtf8(c.windowsComputer))
            << c.folder;
    }
    EXPECT_EQ(platform::networkFolderOf("/mnt/pc2/x", {}, System::Other).computer, "");  // no mount table
}

TEST(NetworkMounts, TheServerPartNamesTheComputer) {
    const std::vector<platform::Mount> mounts = platform::parseMountTable(kMounts);
    const struct {
        const char* path;
        System system;
        const char* server;
    } cases[] = {
        {"/mnt/pc2/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_teiln.dbf", System::Other, R"(\\PC2\)"},
        {"/home/desk/pc5/_Ext_ko_disz.dbf", System::Other, R"(\\PC5\)"},
        {R"(\\PC9\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_teiln.dbf)", System::Other, R"(\\PC9\)"},
        {R"(\\PC9\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_teiln.dbf)", System::Windows, R"(\\PC9\)"},
        {"/mnt/pc2/EXTERNE_v_ERGEBNISANZEIGE/_Ext_ko_teiln.dbf", System::Windows, R"(\mnt\pc2\)"},
        {"/media/stick/_Ext_ko_teiln.dbf", System::Other, R"(\media\stick\)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::networkServerPart(QString::fromUtf8(c.path), mounts, c.system), QString::fromUtf8(c.server))
            << c.path;
}

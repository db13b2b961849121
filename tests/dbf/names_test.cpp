// File names without regard to case: one spelling per table on disk, whichever way it is asked.
#include "dbf/names.h"
#include "dbf/table.h"
#include "dbf_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Sorted so that comparing with a literal list does not hang on the order entries() returns;
// capitals sort before small letters.
QStringList files(const TempFolder& dir) {
    QStringList l = dir.entries();
    std::sort(l.begin(), l.end());
    return l;
}

// A table with a blob, made byte by byte under the given names.
void writeZeit(const TempFolder& dir, const QString& dbfName, const QString& fptName) {
    dbf_bytes::Fpt fpt;
    // The record's last four bytes are the block number that add() returned, so the W field leads
    // to "Blob" in the side file whatever the two files are called.
    const quint32 block = fpt.add("Blob");
    dbf_bytes::Dbf d;
    d.fields = {{"NAME", 'C', 4}, {"DATEN", 'W', 4}};
    d.records = {"abcd" + dbf_bytes::le32(block)};
    d.flags = 0x02;
    dir.write(dbfName, d.bytes());
    dir.write(fptName, fpt.bytes());
}

}  // namespace

TEST(DbfNames, CreatedLowerOpenedUpper) {
    TempFolder dir;
    // The pointer that create() returns is a temporary and dies with this statement; kept alive,
    // it would still hold the table and the open below would fail as in use.
    Table::create(dir.file("zeit.dbf"), {C("a", 1), W("b")})->appendBlank();
    TablePtr t = Table::open(dir.file("ZEIT.DBF"));
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->path(), dir.file("zeit.dbf")) << "the spelling on disk";
    EXPECT_EQ(t->name(), "zeit");
    EXPECT_EQ(Table::readHeader(dir.file("Zeit.Dbf")).recordCount, 1);
    EXPECT_EQ(files(dir), (QStringList{"zeit.dbf", "zeit.fpt"}));
}

TEST(DbfNames, UpperOnDiskOpenedLower) {
    // The second and third pairs spell the two files differently, so the side file has to be
    // looked up by itself and not by copying the case of the table's name.
    const std::pair<const char*, const char*> spellings[] = {
        {"ZEIT.DBF", "ZEIT.FPT"}, {"ZEIT.DBF", "zeit.fpt"}, {"Zeit.dbf", "ZEIT.FPT"}};
    for (const auto& [dbfName, fptName] : spellings) {
        TempFolder dir;
        writeZeit(dir, dbfName, fptName);
        {
            // The inner block lets t go before the table is opened again below. Inside it, pack()
            // rewrites files that were opened under another spelling, where a second pair of names
            // could appear.
            TablePtr t = Table::open(dir.file("zeit.dbf"));
            EXPECT_EQ(t->row(1).blob("daten"), "Blob") << dbfName << " " << fptName;
            t->row(1).setBlob("daten", "neu");
            t->appendBlank();
            t->pack();  // both files replaced
        }
        QStringList expect{dbfName, fptName};
        // The pairs are not in sorted order themselves: for the third, "ZEIT.FPT" comes before
        // "Zeit.dbf" because 'E' sorts below 'e'.
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(files(dir), expect) << "no second spelling";
        EXPECT_EQ(Table::open(dir.file("zeit.DBF"))->row(1).blob("daten"), "neu");
    }
}

TEST(DbfNames, CreateOverAnotherSpelling) {
    TempFolder dir;
    writeZeit(dir, "ZEIT.DBF", "ZEIT.FPT");
    // An index file in a third spelling: the listing after the create shows that it is removed
    // too.
    dir.write("Zeit.CDX", "alter Index");
    Table::create(dir.file("zeit.dbf"), {C("a", 1), W("b")});
    EXPECT_EQ(files(dir), (QStringList{"ZEIT.DBF", "ZEIT.FPT"}));
    EXPECT_EQ(Table::open(dir.file("zeit.dbf"))->fieldCount(), 2);
    Table::create(dir.file("Zeit.dbf"), {C("a", 1)});
    EXPECT_EQ(files(dir), QStringList{"ZEIT.DBF"}) << "the side file of the old structure is gone";
    // The new table lives to the end of the statement, so both it and the copy are free when the
    // next line opens one and writes over the other.
    Table::create(dir.file("zeit.dbf"), {C("a", 1)})->saveAs(dir.file("kopie.dbf"));
    Table::open(dir.file("ZEIT.dbf"))->saveAs(dir.file("KOPIE.DBF"));
    EXPECT_EQ(files(dir), (QStringList{"ZEIT.DBF", "kopie.dbf"}));
}

TEST(DbfNames, Resolver) {
    TempFolder dir;
    dir.write("Spiele.DBF", "x");
    EXPECT_EQ(resolvePath(dir.file("spiele.dbf")), dir.file("Spiele.DBF"));
    EXPECT_EQ(resolvePath(dir.file("fehlt.dbf")), dir.file("fehlt.dbf"));
    // Must run before a side file exists: the extension then takes the case of the given one, and
    // the stem stays as asked, not as "Spiele" on disk. Once "spiele.Fpt" is written, the spelling
    // on disk wins.
    EXPECT_EQ(withExtension(dir.file("spiele.dbf"), ".fpt"), dir.file("spiele.fpt"));
    EXPECT_EQ(withExtension(dir.file("SPIELE.DBF"), ".fpt"), dir.file("SPIELE.FPT"));
    dir.write("spiele.Fpt", "y");
    EXPECT_EQ(withExtension(dir.file("SPIELE.DBF"), ".fpt"), dir.file("spiele.Fpt"));
    EXPECT_TRUE(fileExists(dir.file("SPIELE.dbf")));
    EXPECT_FALSE(fileExists(dir.file("spiele.cdx")));
}

TEST(DbfNames, RenameAndRemove) {
    TempFolder dir;
    dir.write("Spiele.DBF", "x");
    dir.write("Ziel.dbf", "alt");
    EXPECT_TRUE(renameFile(dir.file("spiele.dbf"), dir.file("ZIEL.DBF")));
    EXPECT_EQ(files(dir), QStringList{"Ziel.dbf"}) << "the target keeps its spelling";
    EXPECT_EQ(dir.read("Ziel.dbf"), "x");
    // Source and target differ just in case and resolve to one file; clearing the target first
    // would destroy the source.
    EXPECT_TRUE(renameFile(dir.file("ziel.dbf"), dir.file("ZIEL.dbf"))) << "the same file";
    EXPECT_EQ(files(dir), QStringList{"Ziel.dbf"});
    EXPECT_TRUE(renameFile(dir.file("ziel.dbf"), dir.file("Neu.dbf")));
    EXPECT_EQ(files(dir), QStringList{"Neu.dbf"});
    EXPECT_FALSE(renameFile(dir.file("fehlt.dbf"), dir.file("x.dbf")));
    EXPECT_TRUE(removeFile(dir.file("NEU.DBF")));
    // Removing a file that is not there counts as success, while renaming one fails.
    EXPECT_TRUE(removeFile(dir.file("fehlt.dbf")));
    EXPECT_TRUE(files(dir).isEmpty());
}

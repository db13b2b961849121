// The bytes on disk: what the engine writes must be what the other programs read, and what
// they write (also in older formats) must read back field by field.
#include "dbf/table.h"
#include "dbf_bytes.h"
#include "support/sparse_table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include <functional>

using namespace dbf;
using namespace dbf_bytes;
using testing_support::TempFolder;

namespace {

// Checks table files at the level of bytes, in both directions. Tables written through the engine
// are read back raw and compared at fixed offsets; files assembled by the Dbf and Fpt builders, in
// current and older layouts, are opened and compared field by field. The later tests feed in
// broken, randomly altered or oversized files and expect an Error of a given kind, in most cases
// with the file name in its message. Offsets follow from one layout: a 32-byte header, 32 bytes
// per field, a terminator with or without backlink, then records that start with a deletion mark.
Structure textFields(int n) {
    Structure s;
    for (int i = 0; i < n; ++i) s.push_back(C(QStringLiteral("F%1").arg(i + 1), 3));
    return s;
}

}  // namespace

// The structure check of the program recognises tables by these sizes.
TEST(DbfHeader, LengthIsThirtyTwoPerFieldPlusBacklink) {
    // For 11 fields: 32 + 32 * 11 + 264 = 648, where 264 is the terminator byte plus 263 bytes of
    // backlink.
    const std::pair<int, int> cases[] = {{11, 648}, {21, 968}, {26, 1128}, {15, 776}, {4, 424}};
    for (const auto& [fields, expected] : cases) {
        TempFolder dir;
        TablePtr t = Table::create(dir.file("t.dbf"), textFields(fields));
        EXPECT_EQ(t->headerLength(), expected) << fields;
        t->close();
        const QByteArray b = dir.read("t.dbf");
        EXPECT_EQ(int(readLe16(b, 8)), expected) << fields;
        EXPECT_EQ(b.size(), expected + 1) << "header and end mark only";
        EXPECT_EQ(Table::readHeader(dir.file("t.dbf")).headerLength, expected);
    }
}

// Writes one table with eight fields whose offsets the tests below work out by hand. A change to
// the field list or to the two records shifts those numbers in all of them.
class DbfWrittenBytes : public ::testing::Test {
protected:
    TempFolder dir;
    const Structure fields{C("name", 10), N("nr", 4), L("ok"),      D("datum"),
                           T("zeit"),     W("daten"), C("MÄ_L", 1), N("SÄTZE_5_AB", 2)};
    // The 250 milliseconds show that the time is stored finer than whole seconds.
    const QDateTime when{QDate(2026, 12, 27), QTime(14, 35, 12, 250)};

    // Gives back the bytes of the table after closing it; the side file stays in the folder as
    // zeit.fpt for the test that needs it. Record 1 has every field filled, record 2 is blank and
    // marked deleted.
    QByteArray writeTwoRecords() {
        TablePtr t = Table::create(dir.file("zeit.dbf"), fields);
        Row a = t->row(t->appendBlank());
        a.setStr("name", "Müller");
        EXPECT_TRUE(a.setNum("nr", -12));
        a.setLogic("ok", true);
        a.setDate("datum", QDate(2026, 12, 27));
        a.setDateTime("zeit", when);
        a.setBlob("daten", "erste Daten");
        // The field was created as "MÄ_L": names are found regardless of case, umlauts included.
        a.setStr("mä_l", "M");
        a.setNum("sätze_5_ab", 5);
        t->appendBlank();  // all empty
        t->setDeleted(2, true);
        t->close();
        return dir.read("zeit.dbf");
    }
};

TEST_F(DbfWrittenBytes, HeaderFields) {
    const QByteArray b = writeTwoRecords();
    const int hl = 32 + 32 * 8 + 264;
    // The leading 1 is the deletion mark. The sum is 39, so the file has 552 + 2 * 39 + 1 = 631
    // bytes, the last one being the end mark.
    const int rl = 1 + 10 + 4 + 1 + 8 + 8 + 4 + 1 + 2;
    ASSERT_EQ(b.size(), hl + 2 * rl + 1);
    EXPECT_EQ(quint8(b[0]), 0x30);
    const QDate today = QDate::currentDate();
    // The year is kept in one byte as years since 1900, so 2026 is stored as 126.
    EXPECT_EQ(quint8(b[1]), today.year() - 1900);
    EXPECT_EQ(quint8(b[2]), today.month());
    EXPECT_EQ(quint8(b[3]), today.day());
    EXPECT_EQ(readLe32(b, 4), 2u);
    EXPECT_EQ(int(readLe16(b, 8)), hl);
    EXPECT_EQ(int(readLe16(b, 10)), rl);
    EXPECT_EQ(quint8(b[28]), 0x02) << "side file, no index flag";
    EXPECT_EQ(quint8(b[29]), 0x03);
}

TEST_F(DbfWrittenBytes, FieldDescriptors) {
    const QByteArray b = writeTwoRecords();
    struct Expect {
        QByteArray name;
        char type;
        int displacement, width, decimals;
    };
    // Displacements count from the deletion mark at 0, so the first field is at 1 and each next
    // one at the previous displacement plus width: 1 + 10 = 11, 11 + 4 = 15. Names are stored in
    // capitals and in the code page, where Ä is the single byte C4.
    const Expect expect[] = {
        {"NAME", 'C', 1, 10, 0},
        {"NR", 'N', 11, 4, 0},
        {"OK", 'L', 15, 1, 0},
        {"DATUM", 'D', 16, 8, 0},
        {"ZEIT", 'T', 24, 8, 0},
        {"DATEN", 'W', 32, 4, 0},
        {"\x4D\xC4\x5F\x4C", 'C', 36, 1, 0},
        {"S\xC4TZE_5_AB", 'N', 37, 2, 0},
    };
    for (int i = 0; i < 8; ++i) {
        const int at = 32 + 32 * i;
        const Expect& e = expect[i];
        // Comparing all 11 bytes also proves that the rest of the name slot is zero and not left
        // over from something else.
        EXPECT_EQ(b.mid(at, 11), e.name + QByteArray(11 - e.name.size(), '\0')) << i;
        EXPECT_EQ(b[at + 11], e.type) << i;
        EXPECT_EQ(int(readLe32(b, at + 12)), e.displacement) << i;
        EXPECT_EQ(quint8(b[at + 16]), e.width) << i;
        EXPECT_EQ(quint8(b[at + 17]), e.decimals) << i;
    }
    const int end = 32 + 32 * 8;
    EXPECT_EQ(b[end], 0x0D);
    EXPECT_EQ(b.mid(end + 1, 263), QByteArray(263, '\0')) << "backlink";
}

TEST_F(DbfWrittenBytes, Records) {
    const QByteArray b = writeTwoRecords();
    const int hl = 32 + 32 * 8 + 264;
    const int rl = 39;
    const QByteArray r1 = b.mid(hl, rl);
    EXPECT_EQ(r1[0], ' ');
    EXPECT_EQ(r1.mid(1, 10), QByteArray("M\xFCller    "));
    // In the code page ü is one byte, so the name takes 6 bytes and 4 blanks fill the width of 10.
    EXPECT_EQ(r1.mid(11, 4), QByteArray(" -12"));
    EXPECT_EQ(r1[15], 'T');
    EXPECT_EQ(r1.mid(16, 8), QByteArray("20261227"));
    // A date-time is two little-endian 32-bit numbers: the Julian day, then the milliseconds since
    // midnight. 14:35:12.250 gives 52512250.
    EXPECT_EQ(readLe32(r1, 24), quint32(QDate(2026, 12, 27).toJulianDay()));
    EXPECT_EQ(readLe32(r1, 28), quint32((14 * 3600 + 35 * 60 + 12) * 1000 + 250));
    // Only the pointer being set is checked here, since 0 means no blob; the side file test
    // follows it to the contents.
    EXPECT_NE(readLe32(r1, 32), 0u);
    EXPECT_EQ(r1[36], 'M');
    EXPECT_EQ(r1.mid(37, 2), QByteArray(" 5"));

    const QByteArray r2 = b.mid(hl + rl, rl);
    EXPECT_EQ(r2[0], '*');
    // Text and number fields are blank when empty, while the binary fields checked next are zero.
    EXPECT_EQ(r2.mid(1, 14), QByteArray(14, ' '));
    EXPECT_EQ(r2.mid(24, 12), QByteArray(12, '\0')) << "empty date-time and blob pointer";
    EXPECT_EQ(b[hl + 2 * rl], char(0x1A));
}

TEST_F(DbfWrittenBytes, SideFile) {
    const QByteArray b = writeTwoRecords();
    const QByteArray m = dir.read("zeit.fpt");
    ASSERT_GE(m.size(), 512);
    EXPECT_EQ(m[4], 0);
    EXPECT_EQ(m[5], 0);
    EXPECT_EQ(quint8(m[6]), 0);
    EXPECT_EQ(quint8(m[7]), 64) << "block size, big-endian";
    EXPECT_EQ(qint64(readBe32(m, 0)) * 64, m.size()) << "next free block at the end";
    // 32 is the displacement of DATEN within the first record. The pointer is a little-endian
    // block number, whereas the numbers inside the side file are big-endian.
    const quint32 block = readLe32(b, 32 + 32 * 8 + 264 + 32);
    // The block number counts from the start of the side file, header included, so with 64-byte
    // blocks the first possible one is 8.
    const int at = int(block) * 64;
    ASSERT_GE(at, 512);
    // A block starts with a 4-byte type and a 4-byte length; the 11 bytes of data follow at offset
    // 8.
    EXPECT_EQ(readBe32(m, at + 4), 11u);
    EXPECT_EQ(m.mid(at + 8, 11), QByteArray("erste Daten"));
}

TEST(DbfHeader, NoSideFileNoFlag) {
    TempFolder dir;
    Table::create(dir.file("a.dbf"), {C("x", 2)})->close();
    EXPECT_EQ(quint8(dir.read("a.dbf")[28]), 0x00);
    EXPECT_FALSE(dir.exists("a.fpt"));
}

// Written through: another program reading the file sees a change at once, without a close.
TEST(DbfHeader, ChangesReachTheFileAtOnce) {
    TempFolder dir;
    TablePtr t = Table::create(dir.file("a.dbf"), {C("x", 3), W("b")});
    t->appendBlank();
    t->row(1).setStr("x", "abc");
    t->row(1).setBlob("b", "blob");
    // The table is still open here, so the bytes can only be on disk if each change was written at
    // once.
    const QByteArray b = dir.read("a.dbf");
    const int hl = headerLengthFor(2);
    // A record is 1 + 3 + 4 = 8 bytes: deletion mark, text and blob pointer.
    ASSERT_EQ(b.size(), hl + 8 + 1);
    EXPECT_EQ(readLe32(b, 4), 1u);
    EXPECT_EQ(b.mid(hl + 1, 3), QByteArray("abc"));
    TablePtr copy = Table::fromBytes(b, dir.read("a.fpt"), "a.dbf");
    EXPECT_EQ(copy->row(1).blob("b"), "blob");
}

// ---------------------------------------------------------------------------------------------
// Files made by other programs

TEST(DbfForeign, EveryReadableFieldType) {
    Fpt fpt;
    const quint32 memo = fpt.add(toCp1252(QStringLiteral("Notiz über\r\nzwei Zeilen")), 1);
    // The explicit length is needed because the data starts with a zero byte, at which a plain
    // string would end.
    const quint32 blob = fpt.add(QByteArray("\x00\x01\x02\xFF", 4), 0);
    Dbf d;
    d.fields = {{"NAME", 'C', 10}, {"ANZ", 'N', 5, 0}, {"WERT", 'N', 7, 2},   {"OK", 'L', 1},
                {"TAG", 'D', 8},   {"ZEIT", 'T', 8},   {"NOTIZ", 'M', 4},     {"NR", 'I', 4},
                {"DBL", 'B', 8},   {"GELD", 'Y', 8},   {"FAKTOR", 'F', 8, 3}, {"DATEN", 'W', 4}};
    const QDateTime when(QDate(1999, 12, 31), QTime(23, 59, 58));
    // The values must stand in the order and widths of the fields above, as nothing here pads
    // them. The currency field is a 64-bit integer with four implied decimals: 123456 reads as
    // 12.3456.
    d.records.push_back(text("Jäger", 10) + right("-42", 5) + right("3.75", 7) + "T" + "19991231" +
                        le32(quint32(when.date().toJulianDay())) + le32(quint32(when.time().msecsSinceStartOfDay())) +
                        le32(memo) + le32(quint32(-7)) + f64(-2.5) + le64(123456) + right("-1.500", 8) + le32(blob));
    // The empty counterpart: text-like fields are blank, binary ones zero, and the logic field
    // holds "F".
    d.records.push_back(QByteArray(10 + 5 + 7, ' ') + "F" + QByteArray(8, ' ') + QByteArray(8, '\0') +
                        QByteArray(4, '\0') + le32(0) + f64(0) + le64(0) + QByteArray(8, ' ') + QByteArray(4, '\0'));
    d.flags = 0x02;
    TablePtr t = Table::fromBytes(d.bytes(), fpt.bytes(), "fremd.dbf");
    ASSERT_EQ(t->recordCount(), 2);
    Row r = t->row(1);
    EXPECT_EQ(r.trimmed("name"), "Jäger");
    EXPECT_EQ(r.integer("anz"), -42);
    EXPECT_DOUBLE_EQ(r.number("wert"), 3.75);
    EXPECT_TRUE(r.logic("ok"));
    EXPECT_EQ(r.date("tag"), QDate(1999, 12, 31));
    EXPECT_EQ(r.dateTime("zeit"), when);
    EXPECT_EQ(r.str("notiz"), "Notiz über\r\nzwei Zeilen");
    EXPECT_EQ(r.integer("nr"), -7);
    EXPECT_DOUBLE_EQ(r.number("dbl"), -2.5);
    EXPECT_DOUBLE_EQ(r.number("geld"), 12.3456);
    EXPECT_EQ(r.integer("geld"), 12);
    EXPECT_DOUBLE_EQ(r.number("faktor"), -1.5);
    EXPECT_EQ(r.blob("daten"), QByteArray("\x00\x01\x02\xFF", 4));

    Row e = t->row(2);
    // A stored zero and a stored false count as empty too, not just blanks.
    for (const char* f : {"name", "anz", "wert", "ok", "tag", "zeit", "notiz", "nr", "dbl", "geld", "faktor", "daten"})
        EXPECT_TRUE(e.isEmpty(f)) << f;
    EXPECT_FALSE(e.date("tag").isValid());
    EXPECT_FALSE(e.dateTime("zeit").isValid());
}

// Some writers fill a new record with blanks, the binary fields too.
TEST(DbfForeign, BlankDateTimeIsEmpty) {
    Dbf d;
    d.fields = {{"ZEIT", 'T', 8}};
    // Taken as a number, four blanks are 0x20202020, or day 538976288, so blanks have to be
    // recognised before the value is decoded.
    d.records.push_back(QByteArray(8, ' '));
    TablePtr t = Table::fromBytes(d.bytes(), {}, "x.dbf");
    EXPECT_FALSE(t->row(1).dateTime("zeit").isValid());
    EXPECT_TRUE(t->row(1).isEmpty("zeit"));
}

// dBase III style: type 0x03, header of 32 + 32 x fields + 1 (no backlink), as an old koconfig.
class DbfOldHeader : public ::testing::Test {
protected:
    TempFolder dir;
    Dbf d;
    void SetUp() override {
        d.fileType = 0x03;
        d.tail = 1;
        d.fields = {{"MIT_AUFRUF", 'L', 1}, {"MIT_SCHIRI", 'L', 1}, {"TISCH_ANZ", 'N', 3},
                    {"TISCH_EXT", 'L', 1},  {"BEZFILTER", 'C', 20}, {"VERFILTER", 'C', 20},
                    {"TURNIER", 'C', 30},   {"DATUM", 'D', 8},      {"PLATZ3", 'L', 1}};
        // Adds up to 85 bytes, the sum of the nine widths; with the deletion mark a record is 86
        // bytes.
        d.records.push_back("TT" + right("12", 3) + "F" + text("Bezirk Süd", 20) + text("", 20) +
                            text("Stadtmeisterschaft", 30) + "20240506" + "F");
        dir.write("koconfig.dbf", d.bytes());
    }
};

TEST_F(DbfOldHeader, Reads) {
    ASSERT_EQ(d.headerLength(), 321);
    TablePtr t = Table::open(dir.file("koconfig.dbf"), OpenMode::Shared);
    EXPECT_EQ(t->headerLength(), 321);
    EXPECT_EQ(t->fileType(), 0x03);
    ASSERT_EQ(t->fieldCount(), 9);
    Row r = t->row(1);
    EXPECT_TRUE(r.logic("mit_aufruf"));
    EXPECT_EQ(r.integer("tisch_anz"), 12);
    EXPECT_EQ(r.trimmed("bezfilter"), "Bezirk Süd");
    EXPECT_EQ(r.date("datum"), QDate(2024, 5, 6));
}

// Edits an old table and compares the header before and after. Only the date in bytes 1 to 3 and
// the record count in bytes 4 to 7 may differ, so the comparison of the fixed part starts at byte
// 8.
TEST_F(DbfOldHeader, ChangedInPlaceKeepsItsHeader) {
    const QByteArray before = dir.read("koconfig.dbf");
    {
        TablePtr t = Table::open(dir.file("koconfig.dbf"));
        t->row(1).setNum("tisch_anz", 15);
        t->row(1).setStr("turnier", "Kreisrangliste");
        const int r = t->appendBlank();
        t->row(r).setLogic("platz3", true);
    }
    const QByteArray after = dir.read("koconfig.dbf");
    // 321 + 2 * 86 + 1 = 494 bytes: the appended record has pushed the end mark back by one
    // record.
    ASSERT_EQ(after.size(), 321 + 2 * d.recordLength() + 1);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after.mid(8, 24), before.mid(8, 24)) << "lengths, flags, code page";
    EXPECT_EQ(after.mid(32, 321 - 32), before.mid(32, 321 - 32)) << "descriptors and terminator";
    EXPECT_EQ(readLe32(after, 4), 2u);
    EXPECT_EQ(after[321 + 2 * d.recordLength()], char(0x1A));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QDate(1900 + quint8(after[1]), after[2], after[3]), today) << "last update";

    TablePtr t = Table::open(dir.file("koconfig.dbf"));
    EXPECT_EQ(t->headerLength(), 321);
    EXPECT_EQ(t->row(1).integer("tisch_anz"), 15);
    // The new text is shorter than "Stadtmeisterschaft", so the rest of the field must be blanked;
    // otherwise "haft" would still stand at its end.
    EXPECT_EQ(t->row(1).trimmed("turnier"), "Kreisrangliste");
    EXPECT_EQ(t->row(1).trimmed("bezfilter"), "Bezirk Süd");
    EXPECT_TRUE(t->row(2).logic("platz3"));
}

// Packing must not move the table to the current layout, whose header for nine fields would be 584
// bytes instead of 321.
TEST_F(DbfOldHeader, PackKeepsTheOldHeader) {
    {
        TablePtr t = Table::open(dir.file("koconfig.dbf"));
        t->appendBlank();
        t->setDeleted(1, true);
        t->pack();
    }
    TablePtr t = Table::open(dir.file("koconfig.dbf"));
    EXPECT_EQ(t->headerLength(), 321);
    EXPECT_EQ(t->fileType(), 0x03);
    EXPECT_EQ(t->recordCount(), 1);
}

// FoxPro 2 style: text memo with a 10-character pointer, older header.
TEST(DbfForeign, OldMemoPointerAsText) {
    Fpt fpt;
    fpt.blockSize = 32;
    fpt.add("kurz", 1);
    // With 32-byte blocks the first memo is block 512 / 32 = 16 and takes one block, so this one
    // is 17 and its pointer is stored as the right-aligned text "17".
    const quint32 block = fpt.add("Bemerkung zum Spieler", 1);
    Dbf d;
    d.fileType = 0xF5;
    d.tail = 1;
    d.fields = {{"NAME", 'C', 5}, {"BEM", 'M', 10}};
    d.records.push_back(text("A", 5) + right(QByteArray::number(block), 10));
    d.records.push_back(text("B", 5) + QByteArray(10, ' '));
    TablePtr t = Table::fromBytes(d.bytes(), fpt.bytes(), "alt.dbf");
    EXPECT_EQ(t->row(1).str("bem"), "Bemerkung zum Spieler");
    EXPECT_TRUE(t->row(2).isEmpty("bem"));
}

// Other writers leave the blob pointer of a new record blank.
TEST(DbfForeign, BlankBlobPointerIsEmpty) {
    TempFolder dir;
    Fpt fpt;
    const quint32 block = fpt.add("da");
    Dbf d;
    d.fields = {{"DATEN", 'W', 4}};
    // Read as a number the four blanks would point far past the end of the side file, so they must
    // be taken as no blob.
    d.records = {QByteArray(4, ' '), le32(block)};
    d.flags = 0x02;
    dir.write("b.dbf", d.bytes());
    dir.write("b.fpt", fpt.bytes());
    TablePtr t = Table::open(dir.file("b.dbf"));
    EXPECT_TRUE(t->row(1).isEmpty("daten"));
    t->pack();
    // Packing rewrites the blank pointer as zero. The five bytes are the deletion mark and the
    // pointer.
    EXPECT_EQ(t->rawRecord(1), QByteArray(" \0\0\0\0", 5));
    EXPECT_EQ(t->row(2).blob("daten"), "da");
}

// A side file whose header lags behind its blocks: a new blob goes behind all of them.
TEST(DbfForeign, NewBlobNeverOverwritesAnOldOne) {
    // The old blob is in block 8 and the header is made to name 8 as free. A writer going by the
    // header alone would put the new blob over the old one.
    TempFolder dir;
    Fpt fpt;
    const quint32 block = fpt.add("alter Inhalt");
    QByteArray m = fpt.bytes();
    m.replace(0, 4, be32(block));  // next free block says: the one in use
    Dbf d;
    d.fields = {{"DATEN", 'W', 4}};
    d.records = {le32(block), le32(0)};
    d.flags = 0x02;
    dir.write("b.dbf", d.bytes());
    dir.write("b.fpt", m);
    {
        TablePtr t = Table::open(dir.file("b.dbf"));
        t->row(2).setBlob("daten", "neuer Inhalt");
    }
    TablePtr t = Table::open(dir.file("b.dbf"));
    EXPECT_EQ(t->row(1).blob("daten"), "alter Inhalt");
    EXPECT_EQ(t->row(2).blob("daten"), "neuer Inhalt");
}

// A structural index of an older program beside the table holds stale keys once this program
// has written: opened for writing, the index goes and the flag with it.
TEST(DbfForeign, OldIndexIsRemovedWhenOpenedForWriting) {
    TempFolder dir;
    Fpt fpt;
    Dbf d;
    d.fields = {{"NAME", 'C', 3}, {"DATEN", 'W', 4}};
    d.records = {"abc" + le32(0)};
    d.flags = 0x03;
    dir.write("zeit.dbf", d.bytes());
    dir.write("zeit.fpt", fpt.bytes());
    // Written in capitals beside a lower-case table name, so the index has to be found regardless
    // of case.
    dir.write("ZEIT.CDX", "index");
    {
        TablePtr t = Table::open(dir.file("zeit.dbf"), OpenMode::Shared);
        EXPECT_EQ(t->tableFlags(), 0x03);
    }
    EXPECT_TRUE(dir.exists("ZEIT.CDX")) << "a reader leaves it";
    EXPECT_EQ(quint8(dir.read("zeit.dbf")[28]), 0x03);
    {
        // Opening for writing is enough to drop the index, even though no record is changed. Of
        // the flags, 0x01 goes with the index and 0x02, for the side file, stays.
        TablePtr t = Table::open(dir.file("zeit.dbf"));
        EXPECT_EQ(t->tableFlags(), 0x02);
    }
    EXPECT_FALSE(dir.exists("ZEIT.CDX"));
    EXPECT_EQ(quint8(dir.read("zeit.dbf")[28]), 0x02);
}

// Memo fields of dBase (.dbt side file) are a format of their own: refused, not misread.
TEST(DbfForeign, DbaseMemoIsRefusedPlainDbaseIsRead) {
    TempFolder dir;
    Dbf d;
    d.fileType = 0x83;
    d.tail = 1;
    d.fields = {{"NAME", 'C', 3}, {"BEM", 'M', 10}};
    d.records = {"abc" + QByteArray(10, ' ')};
    dir.write("alt.dbf", d.bytes());
    // The memo file is there, so the refusal comes from its format and not from a missing file.
    dir.write("alt.dbt", QByteArray(512, '\0'));
    try {
        Table::open(dir.file("alt.dbf"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotATable);
        EXPECT_TRUE(e.message().contains("alt.dbf"));
    }
    EXPECT_EQ(Table::readHeader(dir.file("alt.dbf")).headerLength, 32 + 64 + 1) << "the header is readable";
    // The same file type without a memo field is read, so the type byte alone is no reason to
    // refuse a table.
    Dbf plain;
    plain.fileType = 0x83;
    plain.tail = 1;
    plain.fields = {{"NAME", 'C', 3}};
    plain.records = {"abc"};
    dir.write("alt2.dbf", plain.bytes());
    EXPECT_EQ(Table::open(dir.file("alt2.dbf"))->row(1).str("name"), "abc");
}

// ---------------------------------------------------------------------------------------------
// Damaged files: refused with a clear message that names the file

namespace {

// One broken table: what names it in failure output, and kind is the error that both opening it
// from disk and reading it from bytes must raise.
struct DamagedCase {
    const char* what;
    ErrorKind kind;
    QByteArray dbf;
    QByteArray fpt;  // empty = no side file on disk
};

// The starting point for most damaged cases. Its header is 360 bytes, a record 1 + 4 + 2 = 7, and
// the whole file 360 + 14 + 1 = 375 bytes.
Dbf simple() {
    Dbf d;
    d.fields = {{"NAME", 'C', 4}, {"NR", 'N', 2}};
    d.records = {"abcd12", "efgh34"};
    return d;
}

// Most cases break a single thing, so that the kind of error can be put down to it. A new case
// needs only an entry here to run through all the ways of reading.
std::vector<DamagedCase> damagedCases() {
    std::vector<DamagedCase> out;
    out.push_back({"too short", ErrorKind::NotATable, QByteArray("\x30\x01\x02", 3), {}});
    {
        QByteArray b = simple().bytes();
        b[0] = char(0x99);
        out.push_back({"unknown file type", ErrorKind::NotATable, b, {}});
    }
    {
        Dbf d = simple();
        // Without a tail the builder writes no terminator. The header still claims 97 bytes, and
        // the X inserted at 96 takes the terminator's place.
        d.tail = 0;
        d.headerLengthOverride = 32 + 64 + 1;
        QByteArray b = d.bytes();
        b.insert(32 + 64, 'X');  // where the terminator belongs
        out.push_back({"no terminator", ErrorKind::Damaged, b, {}});
    }
    {
        Dbf d = simple();
        d.recordLengthOverride = 8;
        out.push_back({"record length not that of the fields", ErrorKind::Damaged, d.bytes(), {}});
    }
    {
        Dbf d = simple();
        // Claims 80 bytes, though two descriptors alone need 32 + 64 = 96.
        d.headerLengthOverride = 32 + 32 + 16;
        out.push_back({"header length too small", ErrorKind::Damaged, d.bytes(), {}});
    }
    {
        Dbf d = simple();
        d.headerLengthOverride = 5000;
        out.push_back({"header longer than the file", ErrorKind::Damaged, d.bytes(), {}});
    }
    {
        Dbf d = simple();
        // Three records would end at byte 360 + 21 = 381, past the 375 the file has.
        d.countOverride = 3;
        out.push_back({"count past the end", ErrorKind::Damaged, d.bytes(), {}});
    }
    {
        Dbf d = simple();
        d.fields[1].type = 'Z';
        out.push_back({"unknown field type", ErrorKind::Damaged, d.bytes(), {}});
    }
    {
        Dbf d = simple();
        // The field keeps its width of 2, but a logic field is one byte wide.
        d.fields[1].type = 'L';
        out.push_back({"width wrong for its type", ErrorKind::Damaged, d.bytes(), {}});
    }
    Fpt fpt;
    fpt.add("x");
    {
        Dbf d;
        d.fields = {{"DATEN", 'W', 4}};
        // Block 40 would start at byte 2560, while this side file has 512 + 64 = 576 bytes.
        d.records = {le32(40)};
        out.push_back({"blob pointer past the side file", ErrorKind::MemoMissing, d.bytes(), fpt.bytes()});
    }
    {
        Dbf d;
        d.fields = {{"DATEN", 'W', 4}};
        d.records = {le32(8)};
        QByteArray m = fpt.bytes();
        // Block 8 starts at byte 512 and its length at 516. The start is valid, but 1000 bytes of
        // data do not fit into the file.
        m.replace(512 + 4, 4, be32(1000));  // a length that runs past the end
        out.push_back({"blob length past the side file", ErrorKind::MemoMissing, d.bytes(), m});
    }
    {
        Dbf d;
        d.fields = {{"DATEN", 'W', 4}};
        // Block 2 is byte 128, inside the 512-byte header. The pointer itself is wrong here, hence
        // Damaged and not MemoMissing.
        d.records = {le32(2)};
        out.push_back({"blob pointer into the side file's header", ErrorKind::Damaged, d.bytes(), fpt.bytes()});
    }
    {
        Dbf d;
        d.fields = {{"DATEN", 'W', 4}};
        // The pointer is empty, yet a table with a blob column still needs its side file to open.
        d.records = {le32(0)};
        out.push_back({"side file missing", ErrorKind::MemoMissing, d.bytes(), {}});
        out.push_back({"side file too short", ErrorKind::MemoMissing, d.bytes(), QByteArray(100, '\0')});
    }
    // A file that is no table is never reported as a table whose side file is missing, even
    // where a quick look at its field list would find a memo column.
    {
        QByteArray b(4000, '\0');
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        quint32 seed = 4711;
        for (char& c : b) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 16);
        }
        b[0] = char(0x99);  // no known identifier
        b[32 + 11] = 'M';   // the first descriptor's type
        b[8] = char(0xFF);  // a header length that takes in every descriptor
        b[9] = char(0x0F);
        out.push_back({"random bytes naming a memo column", ErrorKind::NotATable, b, {}});
    }
    {
        Dbf d;
        // No side file is given either, but the unknown type Z must be reported first, as Damaged
        // and not as MemoMissing.
        d.fields = {{"DATEN", 'W', 4}, {"NR", 'Z', 2}};
        d.records = {le32(0) + "12"};
        out.push_back({"memo column beside a field that does not parse", ErrorKind::Damaged, d.bytes(), {}});
    }
    return out;
}

}  // namespace

// Runs every case through both open modes and through fromBytes. ADD_FAILURE lets the loop go on,
// so one wrongly accepted file does not hide the results of the others.
TEST(DbfDamaged, RefusedWithKindAndFileName) {
    for (const DamagedCase& c : damagedCases()) {
        TempFolder dir;
        dir.write("kaputt.dbf", c.dbf);
        if (!c.fpt.isEmpty()) dir.write("kaputt.fpt", c.fpt);
        for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
            try {
                Table::open(dir.file("kaputt.dbf"), mode);
                ADD_FAILURE() << c.what << ": opened";
            } catch (const Error& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("kaputt.dbf")) << c.what << ": " << e.message().toStdString();
            }
        }
        try {
            Table::fromBytes(c.dbf, c.fpt, "kaputt.dbf");
            ADD_FAILURE() << c.what << ": read from bytes";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
        }
    }
}

// The structure check looks at headers only: a damaged or missing side file does not hide them.
TEST(DbfDamaged, HeaderReadableWithoutSideFile) {
    TempFolder dir;
    Dbf d;
    d.fields = {{"NAME", 'C', 4}, {"DATEN", 'W', 4}};
    // Pointer 99 leads nowhere, as no side file is written; reading the header must not follow it.
    d.records = {"abcd" + le32(99)};
    dir.write("t.dbf", d.bytes());
    // Asked for in capitals although written in lower case: the file is found regardless of case.
    const HeaderInfo h = Table::readHeader(dir.file("T.DBF"));
    EXPECT_EQ(h.fileType, 0x30);
    EXPECT_EQ(h.recordCount, 1);
    EXPECT_EQ(h.headerLength, headerLengthFor(2));
    EXPECT_EQ(h.recordLength, 9);
    ASSERT_EQ(h.fields.size(), 2u);
    EXPECT_EQ(h.fields[1].name, "DATEN");
    EXPECT_EQ(h.fields[1].type, 'W');
    EXPECT_THROW(Table::readHeader(dir.file("fehlt.dbf")), Error);
}

TEST(DbfDamaged, MissingFileIsNotFound) {
    TempFolder dir;
    try {
        Table::open(dir.file("fehlt.dbf"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotFound);
        EXPECT_TRUE(e.message().contains("fehlt.dbf"));
    }
}

// Whatever the bytes, the reader refuses or reads; it never crashes or reads past its data.
TEST(DbfDamaged, MutatedFilesNeverCrash) {
    Fpt fpt;
    const quint32 b1 = fpt.add("eins");
    const quint32 b2 = fpt.add(QByteArray(100, 'z'));
    Dbf d;
    d.fields = {{"NAME", 'C', 6},   {"NR", 'N', 4, 1}, {"ZEIT", 'T', 8}, {"DATEN", 'W', 4},
                {"NOTIZ", 'M', 10}, {"I", 'I', 4},     {"Y", 'Y', 8}};
    d.records = {
        text("abc", 6) + right("1.5", 4) + le32(2451545) + le32(1000) + le32(b1) + right("10", 10) + le32(5) + le64(1),
        text("", 6) + QByteArray(4, ' ') + QByteArray(8, '\0') + le32(b2) + QByteArray(10, ' ') + le32(0) + le64(0)};
    const QByteArray good = d.bytes();
    const QByteArray goodFpt = fpt.bytes();
    quint32 seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        // Drops the lowest bits, which repeat after short periods in a generator of this kind.
        return (seed >> 8) & 0xFFFFFF;
    };
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray b = good, m = goodFpt;
        // Every fourth round alters the side file, the others the table; one to four bytes change.
        // Every seventh round also cuts the table short, possibly down to nothing.
        QByteArray& target = (i % 4 == 3) ? m : b;
        const int changes = 1 + int(rnd() % 4);
        for (int k = 0; k < changes; ++k) target[int(rnd() % quint32(target.size()))] = char(rnd() & 0xFF);
        if (i % 7 == 0) b.truncate(int(rnd() % quint32(b.size())));
        try {
            TablePtr t = Table::fromBytes(b, m, "x.dbf");
            ++parsed;
            // Each field is read through every getter, whatever its type, because altered bytes
            // may pass the opening checks and only matter when a value is decoded. An Error at any
            // point is a fine outcome.
            for (int r = 1; r <= t->recordCount(); ++r)
                for (int f = 0; f < t->fieldCount(); ++f) {
                    (void)t->str(r, f);
                    (void)t->number(r, f);
                    (void)t->dateTime(r, f);
                    (void)t->blob(r, f);
                    (void)t->isEmpty(r, f);
                }
        } catch (const Error&) {}
    }
    // If no file had opened, the field reads above would never have run and the test would prove
    // nothing.
    EXPECT_GT(parsed, 0);
}

namespace {

// Takes the opening as a function so that files and bytes share one check. The whole message is
// compared, so a change to its wording has to be made here too.
void expectRefused(const std::function<void()>& open, const char* what, const QString& message) {
    try {
        open();
        ADD_FAILURE() << what << ": opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotATable) << what;
        EXPECT_EQ(e.message(), message) << what;
    }
}

}  // namespace

// A table from outside is checked against the limits of its kind by its header and its side
// file's size alone: a sparse file of millions of records is refused without reading them.
TEST(DbfLimits, ATableFromOutsideIsRefusedByItsHeaderBeforeItsRecordsAreRead) {
    TempFolder dir;
    Dbf d;
    d.fields = {{"NAME", 'C', 200}, {"REST", 'C', 55}};  // 256 bytes a record
    d.records = {QByteArray(255, 'a')};
    dir.write("gross.dbf", d.bytes());
    testing_support::claimRecords(dir.file("gross.dbf"), 5'900'000);  // 1.5 GB
    // At most 512 records and a side file of at most 1048576 bytes.
    const ReadLimits bracket{512, 1 << 20};
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive})
        expectRefused([&] { Table::open(dir.file("gross.dbf"), mode, bracket); }, "sparse",
                      QString::fromUtf8("Die Datei gross.dbf ist keine Tabelle dieser Art: sie hat 5900000 Sätze, "
                                        "höchstens 512 sind möglich."));
    // the header alone is read for the structure check, whatever the file's size
    EXPECT_EQ(Table::readHeader(dir.file("gross.dbf")).recordCount, 5'900'000);

    // at the limit and one past it
    Dbf at;
    at.fields = {{"NR", 'N', 3}};
    // Exactly 512 records must still open; the limit is the highest count allowed, and only record
    // 513, added below, tips it over.
    for (int i = 0; i < 512; ++i) at.records.push_back(right(QByteArray::number(i + 1), 3));
    dir.write("feld.dbf", at.bytes());
    EXPECT_EQ(Table::open(dir.file("feld.dbf"), OpenMode::Shared, bracket)->recordCount(), 512);
    EXPECT_EQ(Table::fromBytes(at.bytes(), {}, "feld.dbf", bracket)->recordCount(), 512);
    at.records.push_back(right("513", 3));
    dir.write("feld.dbf", at.bytes());
    const QString past = QString::fromUtf8(
        "Die Datei feld.dbf ist keine Tabelle dieser Art: sie hat 513 Sätze, "
        "höchstens 512 sind möglich.");
    expectRefused([&] { Table::open(dir.file("feld.dbf"), OpenMode::Shared, bracket); }, "513", past);
    expectRefused([&] { Table::fromBytes(at.bytes(), {}, "feld.dbf", bracket); }, "513 from bytes", past);
    EXPECT_EQ(Table::open(dir.file("feld.dbf"), OpenMode::Shared)->recordCount(), 513)
        << "the own tables have no limit";
}

// The side file is held to its limit both by its real size and by the size its header implies,
// next free block times 64. The larger claim counts even when the file on disk is small.
TEST(DbfLimits, ASideFileLargerThanTheLimitOrClaimingToBeIsRefused) {
    const ReadLimits limits{10, 4096};
    struct Case {
        const char* what;
        int blobBytes;        // one blob of this size
        quint32 claimBlocks;  // the next free block the header names; 0: as written
        bool refused;
    };
    // With padding to 64-byte blocks the side files have 1536, 5568 and 640 bytes against a limit
    // of 4096. The last one claims 1000 * 64 = 64000.
    const Case cases[] = {
        {"a small side file", 1000, 0, false},
        {"a side file over the limit", 5000, 0, true},
        {"a small side file whose header claims more", 100, 1000, true},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Fpt fpt;
        const quint32 block = fpt.add(QByteArray(c.blobBytes, 'm'));
        Dbf d;
        d.fields = {{"NAME", 'C', 4}, {"DATEN", 'W', 4}};
        d.records = {"abcd" + le32(block)};
        QByteArray side = fpt.bytes();
        if (c.claimBlocks) side.replace(0, 4, be32(c.claimBlocks));
        dir.write("t.dbf", d.bytes());
        dir.write("t.fpt", side);
        if (!c.refused) {
            EXPECT_EQ(Table::open(dir.file("t.dbf"), OpenMode::Shared, limits)->blob(1, 1).size(), c.blobBytes)
                << c.what;
            continue;
        }
        // The message names the size that broke the limit: the claimed one where the header claims
        // more, otherwise the real one.
        const qint64 size = c.claimBlocks ? qint64(c.claimBlocks) * 64 : side.size();
        const QString message = QString::fromUtf8(
                                    "Die Memodatei der Tabelle t.dbf ist zu groß: %1 Bytes, höchstens "
                                    "4096 sind möglich.")
                                    .arg(size);
        expectRefused([&] { Table::open(dir.file("t.dbf"), OpenMode::Shared, limits); }, c.what, message);
        if (!c.claimBlocks) expectRefused([&] { Table::fromBytes(d.bytes(), side, "t.dbf", limits); }, c.what, message);
    }
}

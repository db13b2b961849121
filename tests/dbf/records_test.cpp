// Whole-table operations: pack, insert, zap, replacing all records, append from another table,
// copy to a new file.
#include "dbf/table.h"
#include "dbf_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Sets the program-wide switch for one scope and puts the former value back at its end, also when
// a failed ASSERT leaves the test early. The old value is read in the initializer, before the body
// changes it.
struct HideDeleted {
    explicit HideDeleted(bool on) : before(hideDeleted()) { setHideDeleted(on); }
    ~HideDeleted() { setHideDeleted(before); }
    bool before;
};

// Goes by record number from 1 and does not look at deleted marks, so marked records are listed
// too; a blank field gives "".
std::vector<QString> column(Table& t, const char* field) {
    std::vector<QString> out;
    for (int r = 1; r <= t.recordCount(); ++r) out.push_back(t.row(r).trimmed(field));
    return out;
}

// Five records "a".."e" with a blob each (none for "c").
class DbfRecords : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so t is let go before the folder it lives in.
    TempFolder dir;
    TablePtr t;
    // Field "nr" equals the record number, which lets later tests tell where a record came from.
    // The blobs grow by 100 bytes: "blob-a" has 6 bytes, the one of "e" has 406.
    void SetUp() override {
        t = Table::create(dir.file("t.dbf"), {C("name", 5), N("nr", 2), W("daten")});
        const char* names[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) {
            const int r = t->appendBlank();
            t->row(r).setStr("name", names[i]);
            t->row(r).setNum("nr", r);
            if (i != 2) t->row(r).setBlob("daten", QByteArray("blob-") + names[i] + QByteArray(100 * i, '.'));
        }
    }
    // Lets the table go first, since a second open in the same program is refused, then reads
    // everything back from disk. The new table is stored in t, so callers may ignore the result.
    TablePtr reopen() {
        t.reset();
        t = Table::open(dir.file("t.dbf"));
        return t;
    }
};

}  // namespace

TEST_F(DbfRecords, PackRenumbersAndCarriesBlobs) {
    t->setDeleted(2, true);
    t->setDeleted(4, true);
    t->row(5).setBlob("daten", "neu");  // an orphaned old block in the side file
    // Measured after the blob of record 5 was replaced, so the size still includes its old 406
    // bytes as well as the blobs of "b" and "d", which pack() is to drop.
    const qint64 before = dir.read("t.fpt").size();
    t->pack();
    EXPECT_EQ(column(*t, "name"), (std::vector<QString>{"a", "c", "e"}));
    reopen();
    ASSERT_EQ(t->recordCount(), 3);
    EXPECT_EQ(column(*t, "name"), (std::vector<QString>{"a", "c", "e"}));
    EXPECT_EQ(t->row(1).blob("daten"), "blob-a");
    EXPECT_TRUE(t->row(2).blob("daten").isEmpty());
    EXPECT_EQ(t->row(3).blob("daten"), "neu");
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(t->isDeleted(r));
    EXPECT_LT(dir.read("t.fpt").size(), before) << "pack frees the space of dropped blobs";
    // The record count in the file's own header, four bytes from offset 4, must follow the pack,
    // not just the count held in memory.
    EXPECT_EQ(dbf_bytes::readLe32(dir.read("t.dbf"), 4), 3u);
}

TEST_F(DbfRecords, InsertBlankAfterRenumbers) {
    // The argument is the record after which the blank goes, in the numbering of that moment.
    // After 2: a b _ c d e; after 0, at the front: _ a b _ c d e; after 7, the last record: _ a b
    // _ c d e _.
    t->insertBlank(2);
    t->insertBlank(0);
    t->insertBlank(7);
    reopen();
    EXPECT_EQ(column(*t, "name"), (std::vector<QString>{"", "a", "b", "", "c", "d", "e", ""}));
    EXPECT_EQ(t->row(7).blob("daten"), QByteArray("blob-e") + QByteArray(400, '.'));
    EXPECT_TRUE(t->row(4).isEmpty("daten"));
    // With eight records the valid range is 0 to 8; both calls outside it throw and leave the
    // count as it was.
    EXPECT_THROW(t->insertBlank(9), Error);
    EXPECT_THROW(t->insertBlank(-1), Error);
    EXPECT_EQ(t->recordCount(), 8);
}

TEST_F(DbfRecords, Zap) {
    t->zap();
    EXPECT_EQ(t->recordCount(), 0);
    reopen();
    EXPECT_EQ(t->recordCount(), 0);
    // The blobs alone came to 6 + 106 + 306 + 406 = 824 bytes, so at 512 their space has been
    // given up. The file itself stays and takes a new blob below.
    EXPECT_EQ(dir.read("t.fpt").size(), 512);
    t->row(t->appendBlank()).setBlob("daten", "wieder");
    reopen();
    EXPECT_EQ(t->row(1).blob("daten"), "wieder");
}

TEST_F(DbfRecords, DeleteAndRecallMarks) {
    t->setDeleted(3, true);
    reopen();
    EXPECT_TRUE(t->isDeleted(3));
    // The mark is the first byte of the raw record, ahead of the fields: '*' for deleted, a blank
    // otherwise. Marking keeps the record and its number, which is why it can be recalled.
    EXPECT_EQ(t->rawRecord(3)[0], '*');
    t->setDeleted(3, false);
    reopen();
    EXPECT_FALSE(t->isDeleted(3));
    EXPECT_EQ(t->rawRecord(3)[0], ' ');
}

// All records replaced in one write: from a table of the same fields byte for byte, from
// another structure by field name (blobs re-laid in the side file); the deleted marks come
// along, tags follow, and every cursor keeps its order and filter.
TEST(DbfReplaceRecords, SameAndOtherStructure) {
    TempFolder dir;
    TablePtr t = Table::create(dir.file("z.dbf"), {C("disz", 3), N("nr", 3)});
    // The key is padded with zeros so that comparing text gives number order; a seek for 7
    // therefore has to ask for "007".
    t->addTag({"nr", [](const Row& r) { return zeroPadded(r.integer("nr"), 3); }});
    for (int i = 1; i <= 4; ++i) {
        const int r = t->appendBlank();
        t->row(r).setStr("disz", i <= 2 ? "E_A" : "E_B");
        t->row(r).setNum("nr", i);
    }
    {
        // The cursor is set up before the records are replaced, because its order and filter have
        // to survive that. Its block ends before t is let go and the file is opened again.
        Cursor c(t, "dDisz");
        c.setOrder("nr");
        c.setFilter([](const Row& r) { return r.str("disz") == "E_A"; });
        // A copy with the same fields, changed in three ways: record 1 gets number 7, record 2 a
        // deleted mark, and a fifth record is added.
        TablePtr same = select(*t, {});
        same->setNum(1, 1, 7);
        same->setDeleted(2, true);
        same->row(same->appendBlank()).setStr("disz", "E_A");
        t->replaceRecords(*same);
        ASSERT_EQ(t->recordCount(), 5);
        EXPECT_TRUE(t->isDeleted(2));
        EXPECT_EQ(c.order(), "nr");
        ASSERT_TRUE(c.hasFilter());
        // Key "007" did not exist before the replacement, so finding it at record 1 shows that the
        // tag was rebuilt from the new records.
        EXPECT_TRUE(c.seek("007", Match::Exact));
        EXPECT_EQ(c.recno(), 1);
        // Records 1, 2 and 5 hold "E_A", and the marked record 2 is counted as well; 3 and 4 hold
        // "E_B".
        EXPECT_EQ(c.count(), 3) << "the filter still holds";
    }
    t.reset();
    t = Table::open(dir.file("z.dbf"));
    EXPECT_EQ(t->recordCount(), 5);
    EXPECT_EQ(t->row(1).integer("nr"), 7);

    TablePtr m = Table::create(dir.file("m.dbf"), {C("name", 5), W("daten")});
    m->row(m->appendBlank()).setBlob("daten", "alt");
    // "daten" is the third field here but the second in m, so copying by position would go wrong;
    // "nr" has no counterpart in m and is left out.
    TablePtr other = Table::createTemp({C("name", 8), N("nr", 2), W("daten")});
    for (const char* n : {"eins", "zwei"}) {
        const int r = other->appendBlank();
        other->row(r).setStr("name", n);
        other->row(r).setBlob("daten", QByteArray("blob-") + n);
    }
    m->replaceRecords(*other);
    m.reset();
    m = Table::open(dir.file("m.dbf"));
    ASSERT_EQ(m->recordCount(), 2);
    EXPECT_EQ(m->row(2).trimmed("name"), "zwei");
    EXPECT_EQ(m->row(2).blob("daten"), "blob-zwei");
}

// ---------------------------------------------------------------------------------------------
// Append from another table by field name

TEST(DbfAppendFrom, ByFieldName) {
    TempFolder dir;
    // the source: a wider, a narrower, text that is a number, a number for a text, one too wide
    TablePtr src = Table::create(dir.file("alt.dbf"), {C("name", 12), C("kurz", 3), C("zahl", 6), N("nr", 5, 1),
                                                       N("gross", 6), C("weg", 4), L("ok"), D("tag"), W("daten")});
    // Not called Row, which would hide the library's Row used in the loop below.
    struct Row1 {
        const char *name, *kurz, *zahl;
        double nr, gross;
    };
    const Row1 rows[] = {
        {"Schmidt", "ab", " 42", 3.5, 12}, {"Langer Name", "xyz", "-7", -12.5, 123456}, {"", "", "abc", 0, 0}};
    for (const Row1& v : rows) {
        Row r = src->row(src->appendBlank());
        r.setStr("name", v.name);
        r.setStr("kurz", v.kurz);
        r.setStr("zahl", v.zahl);
        r.setNum("nr", v.nr);
        r.setNum("gross", v.gross);
        r.setStr("weg", "x");
        r.setLogic("ok", true);
        r.setDate("tag", QDate(2024, 1, 2));
        r.setBlob("daten", "b");
    }
    // Record 3 now has an empty "nr" but a real zero in "gross"; the checks below rely on the two
    // staying different, blank against "   0".
    src->row(3).blank("nr");
    src->setDeleted(2, true);

    TablePtr dst = Table::create(dir.file("neu.dbf"), {N("zahl", 4), C("name", 5), C("kurz", 6), C("nr", 6),
                                                       N("gross", 4), C("neu", 3), L("ok"), D("tag"), W("daten")});
    // With hiding off, the marked record 2 is appended too; otherwise just two records would
    // arrive.
    HideDeleted all(false);
    // Returns the number of values that were cut or could not be stored. "weg" has no target field
    // and does not count, or its three values would raise the result to 7.
    const int lost = dst->appendFrom(*src);
    // "Schmidt" and "Langer Name" cut to 5, 123456 too wide for 4, "abc" is no number
    EXPECT_EQ(lost, 4);
    ASSERT_EQ(dst->recordCount(), 3);
    EXPECT_EQ(column(*dst, "name"), (std::vector<QString>{"Schmi", "Lange", ""}));
    EXPECT_EQ(dst->row(1).str("kurz"), "ab    ");
    EXPECT_EQ(dst->row(2).str("kurz"), "xyz   ");
    // Text that reads as a number is stored like one: " 42" from a six-wide text field becomes
    // right-aligned in four places.
    EXPECT_EQ(dst->row(1).str("zahl"), "  42");
    EXPECT_EQ(dst->row(2).str("zahl"), "  -7");
    EXPECT_EQ(dst->row(3).str("zahl"), "    ");
    // The other way round, a number turned into text loses its leading blanks and is padded on the
    // right.
    EXPECT_EQ(dst->row(1).str("nr"), "3.5   ");
    EXPECT_EQ(dst->row(2).str("nr"), "-12.5 ");
    EXPECT_EQ(dst->row(3).str("nr"), "      ") << "an empty number stays empty";
    EXPECT_EQ(dst->row(1).str("gross"), "  12");
    EXPECT_EQ(dst->row(2).str("gross"), "    ") << "too wide: empty";
    EXPECT_EQ(dst->row(3).str("gross"), "   0") << "a zero is a value";
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(dst->row(r).str("neu"), "   ");
        EXPECT_TRUE(dst->row(r).logic("ok"));
        EXPECT_EQ(dst->row(r).date("tag"), QDate(2024, 1, 2));
        EXPECT_EQ(dst->row(r).blob("daten"), "b");
    }
    EXPECT_TRUE(dst->isDeleted(2)) << "the mark comes along";
    dst.reset();
    dst = Table::open(dir.file("neu.dbf"));
    ASSERT_EQ(dst->recordCount(), 3);
    EXPECT_EQ(dst->row(2).trimmed("name"), "Lange");
    EXPECT_EQ(dst->row(3).blob("daten"), "b");
}

TEST(DbfAppendFrom, WhereAndDeletedSwitch) {
    TablePtr src = Table::createTemp({N("nr", 3)});
    for (int i = 1; i <= 6; ++i) src->setNum(src->appendBlank(), 0, i);
    src->setDeleted(2, true);
    TablePtr dst = Table::createTemp({N("nr", 3)});
    {
        // Both conditions apply: the switch drops the marked record 2, the function drops 5 and 6,
        // which leaves 1, 3 and 4.
        HideDeleted hide(true);
        dst->appendFrom(*src, [](const Row& r) { return r.integer("nr") <= 4; });
    }
    EXPECT_EQ(column(*dst, "nr"), (std::vector<QString>{"1", "3", "4"}));
}

TEST(DbfAppendFrom, FromItselfAndOneRow) {
    TempFolder dir;
    TablePtr t = Table::create(dir.file("t.dbf"), {C("name", 3), W("b")});
    t->row(t->appendBlank()).setStr("name", "x");
    t->row(1).setBlob("b", "eins");
    t->row(t->appendBlank()).setStr("name", "y");
    // The source grows while it is read, so the end must be fixed at the two records there at the
    // start; a loop against the current count would never finish.
    EXPECT_EQ(t->appendFrom(*t), 0);
    EXPECT_EQ(column(*t, "name"), (std::vector<QString>{"x", "y", "x", "y"}));
    EXPECT_EQ(t->appendRow(t->row(1)), 5);
    t.reset();
    t = Table::open(dir.file("t.dbf"));
    EXPECT_EQ(column(*t, "name"), (std::vector<QString>{"x", "y", "x", "y", "x"}));
    // Record 3 came from record 1 through appendFrom() and record 5 through appendRow(). Both must
    // find the blob again after the table is reopened.
    EXPECT_EQ(t->row(3).blob("b"), "eins");
    EXPECT_EQ(t->row(5).blob("b"), "eins");
}

// Many records and blobs in one go; written in one piece, the file must be complete.
TEST(DbfAppendFrom, Bulk) {
    TempFolder dir;
    TablePtr src = Table::createTemp({C("name", 8), N("nr", 6), W("b")});
    for (int i = 1; i <= 3000; ++i) {
        const int r = src->appendBlank();
        src->setStr(r, 0, QStringLiteral("n%1").arg(i));
        src->setNum(r, 1, i);
        // Every third record has a blob, so the checks at the end meet both kinds: 2999 is not
        // divisible by 3 and stays empty, 3000 holds "3000".
        if (i % 3 == 0) src->setBlob(r, 2, QByteArray::number(i));
    }
    TablePtr dst = Table::create(dir.file("d.dbf"), {C("name", 8), N("nr", 6), W("b")});
    // The key falls as the number rises: 3000 gives " 97000" and 1 gives " 99999", so the last
    // record comes first. Added before the append, the tag has to take in the whole bulk;
    // recnoAt() counts positions from 0.
    dst->addTag({"down", [](const Row& r) { return rightAligned(100000 - r.integer("nr"), 6); }});
    EXPECT_EQ(dst->appendFrom(*src), 0);
    EXPECT_EQ(dst->tag("down")->recnoAt(0), 3000);
    EXPECT_EQ(dst->tag("down")->recnoAt(2999), 1);
    dst.reset();
    dst = Table::open(dir.file("d.dbf"));
    ASSERT_EQ(dst->recordCount(), 3000);
    EXPECT_EQ(dst->row(2999).trimmed("name"), "n2999");
    EXPECT_EQ(dst->row(2999).integer("nr"), 2999);
    EXPECT_TRUE(dst->row(2999).blob("b").isEmpty());
    EXPECT_EQ(dst->row(3000).blob("b"), "3000");
}

// ---------------------------------------------------------------------------------------------
// Copy to a new file

TEST_F(DbfRecords, CopyToChosenFieldsFilteredInOrder) {
    HideDeleted all(false);
    t->setDeleted(4, true);
    // The field list also sets the order of the columns, here the reverse of the source. The first
    // function picks records, the second gives the sort key.
    t->copyTo(
        dir.file("kopie.dbf"), {"daten", "name"}, [](const Row& r) { return r.integer("nr") != 1; },
        [](const Row& r) { return r.str("name"); });
    TablePtr c = Table::open(dir.file("kopie.dbf"));
    ASSERT_EQ(c->fieldCount(), 2);
    EXPECT_EQ(c->field(0).name, "DATEN");
    EXPECT_EQ(c->field(1).name, "NAME");
    EXPECT_EQ(column(*c, "name"), (std::vector<QString>{"b", "c", "d", "e"}));
    // Record 3 of the copy is record 4 of the source, since "a" was filtered out; its blob has to
    // move along with it.
    EXPECT_EQ(c->row(3).blob("daten"), QByteArray("blob-d") + QByteArray(300, '.'));
    EXPECT_TRUE(c->isDeleted(3)) << "a copy keeps the marks";
}

TEST_F(DbfRecords, CopyToGermanOrderWithoutHiddenRecords) {
    HideDeleted hide(true);
    t->row(1).setStr("name", "Öl");
    t->row(2).setStr("name", "Ofen");
    t->row(3).setStr("name", "Oz");
    t->setDeleted(5, true);
    t->copyTo(
        dir.file("kopie.dbf"), {}, {}, [](const Row& r) { return r.str("name"); }, Collation::German);
    TablePtr c = Table::open(dir.file("kopie.dbf"));
    // "Öl" sorts as if written with a plain O, between "Ofen" and "Oz" because f < l < z. By
    // character code it would follow "Oz", and the small "d" would not come first.
    EXPECT_EQ(column(*c, "name"), (std::vector<QString>{"d", "Ofen", "Öl", "Oz"}));
}

// A copy is a fresh table: current header, no index flag, an old index file beside the target
// gone, an old side file replaced.
TEST_F(DbfRecords, CopyToWritesAFreshTable) {
    dir.write("kopie.cdx", "alter Index");
    dir.write("kopie.fpt", QByteArray(2000, 'x'));
    dir.write("kopie.dbf", "alt");
    t->copyTo(dir.file("kopie.dbf"), {"name"});
    EXPECT_FALSE(dir.exists("kopie.cdx"));
    EXPECT_FALSE(dir.exists("kopie.fpt")) << "no blob field copied";
    const QByteArray b = dir.read("kopie.dbf");
    EXPECT_EQ(quint8(b[0]), 0x30);
    EXPECT_EQ(quint8(b[28]), 0x00);
    EXPECT_EQ(int(dbf_bytes::readLe16(b, 8)), headerLengthFor(1));
    // Header, five records of 6 bytes (one for the mark, five for "name") and one closing byte.
    EXPECT_EQ(b.size(), headerLengthFor(1) + 5 * 6 + 1);
    // Without a field list the whole structure is copied, blobs included, so the side file is back
    // and byte 28 changes. The target is asked for in capitals but keeps its spelling on disk.
    t->copyTo(dir.file("KOPIE.DBF"));
    EXPECT_EQ(quint8(dir.read("kopie.dbf")[28]), 0x02);
    TablePtr c = Table::open(dir.file("kopie.dbf"));
    EXPECT_EQ(c->row(5).blob("daten"), QByteArray("blob-e") + QByteArray(400, '.'));
    EXPECT_EQ(dir.entries(), (QStringList{"kopie.dbf", "kopie.fpt", "t.dbf", "t.fpt"}));
}

// A table of an older format copies into the current one.
TEST(DbfCopy, OldFormatBecomesCurrent) {
    TempFolder dir;
    dbf_bytes::Fpt fpt;
    const quint32 block = fpt.add("Notiz", 1);
    dbf_bytes::Dbf d;
    d.fileType = 0xF5;
    d.tail = 1;
    d.fields = {{"NAME", 'C', 3}, {"BEM", 'M', 10}};
    // Here the block number is stored as right-aligned text in ten places; the copy is expected to
    // have a field of width 4 that still leads to the same text.
    d.records = {dbf_bytes::text("abc", 3) + dbf_bytes::right(QByteArray::number(block), 10)};
    TablePtr old = Table::fromBytes(d.bytes(), fpt.bytes(), "alt.dbf");
    old->saveAs(dir.file("neu.dbf"));
    TablePtr t = Table::open(dir.file("neu.dbf"));
    EXPECT_EQ(t->headerLength(), headerLengthFor(2));
    EXPECT_EQ(t->field(1).width, 4);
    EXPECT_EQ(t->row(1).str("bem"), "Notiz");
}

TEST(DbfCopy, SaveAsKeepsValuesByteForByte) {
    TempFolder dir;
    dbf_bytes::Dbf d;
    d.fields = {{"NR", 'N', 5, 2}, {"K", 'C', 2}};
    // For instance "1.5" with one decimal in a field that has two: a copy that went through
    // numbers could write it differently, so the raw records are compared.
    d.records = {"  1.5ab", "    0  ", "     cd"};  // values another writer left as they are
    TablePtr t = Table::fromBytes(d.bytes(), {}, "x.dbf");
    t->saveAs(dir.file("y.dbf"));
    TablePtr c = Table::open(dir.file("y.dbf"));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(c->rawRecord(r), t->rawRecord(r)) << r;
}

// The image of a table without blobs is its records' bytes, marks included, under a header of
// the current format without index flag, whatever header the table was read with.
TEST(DbfCopy, ImageKeepsTheRecordsAndTheirMarksUnderACurrentHeader) {
    struct Case {
        const char* name;
        quint8 fileType;
        int tail;
        quint8 flags;
    };
    // The two sources differ in file type, header length and flags, yet both images must come out
    // with the same header values.
    for (const Case& c : {Case{"dBase III", 0x03, 1, 0x00}, Case{"current with index", 0x30, 264, 0x01}}) {
        SCOPED_TRACE(c.name);
        dbf_bytes::Dbf d;
        d.fileType = c.fileType;
        d.tail = c.tail;
        d.flags = c.flags;
        d.fields = {{"NR", 'N', 3}, {"NAME", 'C', 5}, {"OK", 'L', 1}};
        // Nine bytes a record, 3 + 5 + 1. The byte \xe4 is the one-byte form of "ä", so "Cäsar"
        // fills its five places exactly; it has to pass through the image unchanged.
        d.records = {"  1Anna T", "  2Bernd ", " 12C\xe4sarF"};
        d.deleted = {false, true, false};
        TablePtr t = Table::fromBytes(d.bytes(), {}, "x.dbf");
        const QByteArray image = t->fileImage();

        const int hl = headerLengthFor(3);
        ASSERT_EQ(image.size(), hl + 3 * d.recordLength() + 1);
        EXPECT_EQ(quint8(image[0]), 0x30);
        EXPECT_EQ(dbf_bytes::readLe32(image, 4), 3u);
        EXPECT_EQ(int(dbf_bytes::readLe16(image, 8)), hl);
        EXPECT_EQ(int(dbf_bytes::readLe16(image, 10)), d.recordLength());
        EXPECT_EQ(quint8(image[28]), 0x00);
        // Each side is cut at its own header length, as the source header may be shorter or longer
        // than the new one.
        EXPECT_EQ(image.mid(hl), d.bytes().mid(d.headerLength()));  // marks, records, end mark
        TablePtr back = Table::fromBytes(image, {}, "y.dbf");
        EXPECT_TRUE(back->isDeleted(2));
        EXPECT_FALSE(back->isDeleted(3));
        EXPECT_EQ(back->row(3).trimmed("name"), QString::fromUtf8("Cäsar"));
    }
}

// A record put together in memory holds the bytes the setters store: both tables saved give the
// same file, whatever is cut, padded, too wide or outside ASCII.
TEST(DbfRecordBuilder, GivesTheBytesOfTheSetters) {
    struct Case {
        const char* text;
        int whole, cents;
        bool mark;
    };
    // The values sit at the edges of the fields: 999 and -99 just fit three places, 1000 and -100
    // do not; "12345" fills five characters, "abcdefgh" is cut.
    const Case cases[] = {
        {"", 0, 0, false},          {"abc", 7, 12, true},          {"abcdefgh", 999, -9999, false},
        {"Müß€", -99, 99999, true}, {"  x ", 1000, 100000, false}, {"12345", -100, -100000, true},
    };
    const Structure s{C("t", 5), N("n", 3), N("d", 6, 2), L("m"), D("tag"), C("rest", 4)};
    TempFolder dir;
    TablePtr bySetters = Table::createTemp(s), byBuilder = Table::createTemp(s);
    RecordBuilder rec(*byBuilder);
    for (const Case& c : cases) {
        const int r = bySetters->appendBlank();
        bySetters->setStr(r, 0, QString::fromUtf8(c.text));
        bySetters->setNum(r, 1, c.whole);
        bySetters->setNum(r, 2, c.cents);
        bySetters->setLogic(r, 3, c.mark);
        // One builder serves all cases, so each record starts from a cleared state. "tag" and
        // "rest" are never set on either side and must come out as the same blanks.
        rec.clear();
        rec.setStr(0, QString::fromUtf8(c.text));
        rec.setNum(1, c.whole);
        rec.setNum(2, c.cents);
        rec.setLogic(3, c.mark);
        // The returned record number must equal the one from appendBlank(), which keeps the two
        // tables in step.
        EXPECT_EQ(byBuilder->appendRecord(rec), r);
    }
    ASSERT_EQ(byBuilder->recordCount(), int(std::size(cases)));
    // Width counts characters in their stored one-byte form: "Müß€" takes 4 of 5 places and gets
    // one blank, although it is 8 bytes long in UTF-8.
    EXPECT_EQ(byBuilder->str(4, 0), QStringLiteral("Müß€ "));
    EXPECT_TRUE(byBuilder->isEmpty(5, 1));  // 1000 does not fit three places
    bySetters->saveAs(dir.file("setters.dbf"));
    byBuilder->saveAs(dir.file("builder.dbf"));
    EXPECT_EQ(dir.read("builder.dbf"), dir.read("setters.dbf"));
}

// A field of a kind it does not build, or another table's record, is refused, not stored blank.
TEST(DbfRecordBuilder, RefusesOtherKindsAndOtherTables) {
    TablePtr t = Table::createTemp({C("t", 5), N("n", 3), D("tag")}), other = Table::createTemp({C("t", 5)});
    // The builder is tied to the structure of t from here on, which is why the other table turns
    // its record down even though both begin with the same field.
    RecordBuilder rec(*t);
    EXPECT_THROW(rec.setNum(0, 1), Error);
    EXPECT_THROW(rec.setStr(1, u"1"), Error);
    EXPECT_THROW(rec.setLogic(2, true), Error);
    EXPECT_THROW(other->appendRecord(rec), Error);
    // The refusal comes before anything is added, so no blank record is left behind.
    EXPECT_EQ(other->recordCount(), 0);
}

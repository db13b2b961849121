// Index tags as the tables get them when opened through store::Tables, and the rebuilds that
// do away with index files of an older program.
#include "store/store_fixture.h"

#include "store/definitions.h"
#include "store/index_tags.h"

using namespace store_test;
namespace def = store::def;

namespace {

// Tests fill this with positional braces, so the order of the members here is the order of the
// values in every list below. Texts are UTF-8 and are converted when the row is written.
struct Person {
    int lfd_nr;
    const char* name;
    const char* vorname;
    const char* ttr;
    const char* verein;
};

}  // namespace

class TagOrder : public StoreFolder {
protected:
    // Writes ko_teiln directly and opens it through Tables, which attaches the tags.
    dbf::Cursor& teiln(const std::vector<Person>& people) {
        {
            // The table is held only inside this block, so the pointer goes out of scope before
            // Tables opens the same file.
            dbf::TablePtr t = dbf::Table::create(path("ko_teiln"), def::ko_teiln());
            for (const Person& p : people) {
                // appendBlank hands back the number of the new record, so the people become
                // records 1, 2, 3 and so on in list order.
                dbf::Row row = t->row(t->appendBlank());
                row.setNum("lfd_nr", p.lfd_nr);
                row.setStr("name", QString::fromUtf8(p.name));
                row.setStr("vorname", QString::fromUtf8(p.vorname));
                row.setStr("ttr", QString::fromUtf8(p.ttr));
                row.setStr("verein", QString::fromUtf8(p.verein));
            }
        }
        return tables.open(QStringLiteral("ko_teiln"));
    }

    // The values of one field in the order of a tag, as one text for a readable failure.
    static std::string inOrder(dbf::Cursor& c, const QString& tag, const char* field) {
        // The order stays set on the cursor after the walk. Blank fields come out as empty texts
        // between the bars, and a table without records gives an empty text.
        c.setOrder(tag);
        QStringList out;
        for (bool ok = c.first(); ok; ok = c.next()) out << c.trimmed(QString::fromLatin1(field));
        return out.join(QStringLiteral("|")).toStdString();
    }
};

TEST_F(TagOrder, OpeningKoTeilnAttachesItsNineTags) {
    dbf::Cursor& c = teiln({{1, "A", "B", "", ""}});
    // The list comparison covers the sequence of the tags as well as their names.
    EXPECT_EQ(c.table().tagNames(), (QStringList{"lfd_nr", "name", "verein", "verband", "ttr", "internalnr", "geb_jahr",
                                                 "desc_lfdnr", "slfdnr"}));
}

TEST_F(TagOrder, TtrPutsLongerRatingsFirstAndUnratedLast) {
    dbf::Cursor& c = teiln({
        {1, "Alt", "A", "987", "TTC"},
        {2, "Berg", "B", "", "TTC"},
        {3, "Cremer", "C", "1234", "TTC"},
        {4, "Dorn", "D", "98", "TTC"},
        {5, "Eck", "E", "2001", "TTC"},
        {6, "Fuchs", "F", "150", "TTC"},
        {7, "Gans", "G", "  99", "TTC"},  // stored right-aligned already
        {8, "Hahn", "H", "", "ASV"},
    });
    // Compared as plain text from the left, 987 would come before 2001. The two bars at the end
    // stand for the two unrated players, whose trimmed values are empty.
    EXPECT_EQ(inOrder(c, "ttr", "ttr"), "2001|1234|987|150|99|98||");
    // equal ratings: club and name, descending as well
    EXPECT_EQ(inOrder(c, "ttr", "name"), "Eck|Cremer|Alt|Fuchs|Gans|Dorn|Berg|Hahn");
}

TEST_F(TagOrder, SlfdnrIsThreeDigitsWithLeadingZeros) {
    dbf::Cursor& c = teiln({{70, "A", "", "", ""}, {123, "B", "", "", ""}, {7, "C", "", "", ""}});
    const dbf::Tag* tag = c.table().tag(u"slfdnr");
    ASSERT_NE(tag, nullptr);
    // keyOf takes a record number, not a lfd_nr: record 3 holds 7 and record 2 holds 123.
    EXPECT_EQ(tag->keyOf(3), "007");
    EXPECT_EQ(tag->keyOf(2), "123");
    EXPECT_EQ(store::slfdnrKey(7), "007");
    c.setOrder("slfdnr");
    // The seek goes by the order set just before, and its key must have the padded form that the
    // tag stores, here 007.
    ASSERT_TRUE(c.seek(store::slfdnrKey(7), dbf::Match::Exact));
    EXPECT_EQ(c.integer("lfd_nr"), 7);
}

TEST_F(TagOrder, NameOrdersUmlautsWithTheirBaseLettersIgnoringCase) {
    // The lower-case "ochs" lies between Muller and Öz. By plain character codes it would come
    // after Zander.
    dbf::Cursor& c = teiln({
        {1, "Ozan", "Ali", "", ""},
        {2, "ochs", "Bea", "", ""},
        {3, "Öz", "Cem", "", ""},
        {4, "Zander", "Dora", "", ""},
        {5, "Müller", "Anna", "", ""},
        {6, "Muller", "Bert", "", ""},
        {7, "Mueller", "Carl", "", ""},
        {8, "Ärger", "Eva", "", ""},
    });
    // ü is a u, so "Mueller" comes first and the two others go by first name; Ö before "Oz" + more
    EXPECT_EQ(inOrder(c, "name", "name"), "Ärger|Mueller|Müller|Muller|ochs|Öz|Ozan|Zander");
}

TEST_F(TagOrder, LfdNrPutsMarkedRecordsFirstAndNumbersByValue) {
    dbf::Cursor& c = teiln({{10, "", "", "", ""},
                            {9, "", "", "", ""},
                            {1, "", "", "", ""},
                            {-1, "", "", "", ""},
                            {0, "", "", "", ""},
                            {2, "", "", "", ""}});
    // Sorted as text, 10 would stand before 2 and 9. The descending tag below must give the exact
    // reverse.
    EXPECT_EQ(inOrder(c, "lfd_nr", "lfd_nr"), "-1|0|1|2|9|10");
    EXPECT_EQ(inOrder(c, "desc_lfdnr", "lfd_nr"), "10|9|2|1|0|-1");
    c.setOrder("lfd_nr");
    ASSERT_TRUE(c.seek(store::teilnNrKey(9), dbf::Match::Exact));
    EXPECT_EQ(c.integer("lfd_nr"), 9);
}

TEST_F(StoreFolder, ZeitN1SeeksAPlayerByNr3Key) {
    {
        dbf::TablePtr t = dbf::Table::create(path("zeit"), def::zeit());
        for (int nr : {105, 15, 5, 50, 0}) t->row(t->appendBlank()).setNum("lfd_nr", nr);
    }
    dbf::Cursor& c = tables.open(QStringLiteral("zeit"));
    c.setOrder("n1");
    QStringList order;
    for (bool ok = c.first(); ok; ok = c.next()) order << QString::number(c.integer("lfd_nr"));
    // Unpadded text keys would give 0, 105, 15, 5, 50, so this sequence shows that the keys sort
    // by value.
    EXPECT_EQ(order, (QStringList{"0", "5", "15", "50", "105"}));
    for (int nr : {5, 15, 105}) {
        ASSERT_TRUE(c.seek(store::nr3Key(nr), dbf::Match::Exact)) << nr;
        EXPECT_EQ(c.integer("lfd_nr"), nr);
    }
    // No record holds 1. An exact seek has to fail here and not settle for 15 or 105, which
    // contain the same digit.
    EXPECT_FALSE(c.seek(store::nr3Key(1), dbf::Match::Exact));
}

TEST_F(StoreFolder, SchirisNameTagPutsTheNewestEntryFirst) {
    {
        dbf::TablePtr t = dbf::Table::create(path("schiris"), def::schiris());
        const QDate d(2026, 12, 27);
        // Entry 4 has the latest time of day but lies a day earlier, entry 5 is one second after
        // entry 3, and entry 2 has no time at all.
        const std::vector<std::pair<int, QDateTime>> rows{{1, QDateTime(d, QTime(10, 0))},
                                                          {2, QDateTime()},
                                                          {3, QDateTime(d, QTime(14, 35))},
                                                          {4, QDateTime(d.addDays(-1), QTime(23, 0))},
                                                          {5, QDateTime(d, QTime(14, 35, 1))}};
        for (const auto& [nr, when] : rows) {
            dbf::Row row = t->row(t->appendBlank());
            row.setNum("nrs", nr);
            row.setDateTime("uhrzeit", when);
        }
    }
    dbf::Cursor& c = tables.open(QStringLiteral("schiris"));
    c.setOrder("name");
    QStringList order;
    for (bool ok = c.first(); ok; ok = c.next()) order << QString::number(c.integer("nrs"));
    // The date counts before the time, so 4 follows 1 although 23:00 is later than 10:00. Seconds
    // decide between 5 and 3, and the empty time goes last.
    EXPECT_EQ(order, (QStringList{"5", "3", "1", "4", "2"}));
}

// ---------------------------------------------------------------------------------------------
// Index files of an older program

struct RebuildCase {
    // Serves as the base name of the files and as the suffix of the test name.
    const char* table;
    bool (*rebuild)(store::Tables&, platform::Desk&);
};

// GoogleTest finds this overload by argument lookup and prints the table name for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.table; }

class IndexFile : public StoreFolder, public ::testing::WithParamInterface<RebuildCase> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no rebuild is tried after
        // a failed check.
        ASSERT_TRUE(check());
        tables.closeAll();
    }
    QString table() const { return QString::fromLatin1(GetParam().table); }
    QString cdx() const { return table() + QStringLiteral(".cdx"); }
};

TEST_P(IndexFile, RebuildDeletesAStaleOne) {
    // The content is mere filler, so the test depends on the file being there and not on a
    // readable index.
    dir.write(cdx(), QByteArray(512, 'x'));
    EXPECT_TRUE(GetParam().rebuild(tables, desk));
    EXPECT_FALSE(dir.exists(cdx()));
    // The rebuild has to leave the table closed again, as SetUp did.
    EXPECT_FALSE(tables.isTableOpen(table()));
    EXPECT_TRUE(boxes().empty());
}

// The last argument names each case after its table, which keeps a failure readable and lets a
// filter pick one table.
INSTANTIATE_TEST_SUITE_P(Tables, IndexFile,
                         ::testing::Values(RebuildCase{"ko_teiln", store::i_teiln}, RebuildCase{"zeit", store::i_zeit},
                                           RebuildCase{"spiele", store::i_spiele},
                                           RebuildCase{"schiris", store::i_schiris}),
                         [](const auto& info) { return std::string(info.param.table); });

// A table whose header flags an index file of an older program, with that file beside it.
class StaleIndexFlag : public StoreFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(StaleIndexFlag, APassLeavesNeitherTheFileNorTheFlag) {
    ASSERT_TRUE(check());
    tables.closeAll();
    const QString table = QString::fromLatin1(GetParam());
    QByteArray b = dir.read(table + ".dbf");
    // Byte 28 of the header holds the table flags, and bit 0x01 announces an index file. The OR
    // keeps the other bits: 0x02 would become 0x03.
    b[28] = char(b[28] | 0x01);
    dir.write(table + ".dbf", b);
    dir.write(table + ".cdx", QByteArray(512, 'x'));

    ASSERT_TRUE(check());
    EXPECT_FALSE(dir.exists(table + ".cdx"));
    // Just the index bit is tested, as other flags in this byte may rightly stay set.
    EXPECT_EQ(dir.read(table + ".dbf").at(28) & 0x01, 0);
    EXPECT_TRUE(boxes().empty());
}

// These names are used directly to build file names, so their upper and lower case must match the
// files wherever the file system tells them apart.
INSTANTIATE_TEST_SUITE_P(Tables, StaleIndexFlag,
                         ::testing::Values("ko_teiln", "zeit", "spiele", "schiris", "koconfig", "ko_disz", "schiri_log",
                                           "Players", "Tournament", "Doppel_Mldg", "ko_Blocker"));

TEST_F(StoreFolder, ParticipantsRebuildThatCannotOpenLeavesTheIndexFile) {
    ASSERT_TRUE(check());
    tables.closeAll();
    QByteArray b = dir.read("ko_teiln.dbf");
    // Bytes 4 to 7 of the header are the record count, low byte first. The header now claims 500
    // records, while the file has not grown by a byte.
    qToLittleEndian<quint32>(500, b.data() + 4);
    dir.write("ko_teiln.dbf", b);
    dir.write("ko_teiln.cdx", QByteArray(64, 'x'));
    EXPECT_FALSE(store::i_teiln(tables, desk));
    EXPECT_TRUE(dir.exists("ko_teiln.cdx"));
    // A refused rebuild must leave the table byte for byte as it was, wrong count included.
    EXPECT_EQ(dir.read("ko_teiln.dbf"), b);
    ASSERT_EQ(boxes().size(), 1u);
}

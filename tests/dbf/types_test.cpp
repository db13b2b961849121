// Every writable field type written, the table reopened from disk and read back.
#include "dbf/table.h"
#include "dbf_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include <bit>
#include <limits>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has a TempFolder object of
// its own and can use the same file name without meeting another test's table.
class DbfRoundTrip : public ::testing::Test {
protected:
    TempFolder dir;
    QString path() const { return dir.file("rt.dbf"); }
    // Takes the pointer by reference and drops the caller's table before opening the same path, so
    // what the test reads next comes from the file and not from the object that wrote it. The
    // caller assigns the result back, as in t = reopen(t). The default open mode still allows
    // writing, which the blob test relies on.
    TablePtr reopen(TablePtr& t) {
        t.reset();
        return Table::open(path());
    }
};

}  // namespace

TEST_F(DbfRoundTrip, Text) {
    TablePtr t = Table::create(path(), {C("name", 8), C("MÄ_L", 1)});
    const QString values[] = {"Müller", "Ärger€", "Strauß", "zu lang für acht", "", "  innen "};
    // appendBlank returns the number of the new record, which row takes directly. Record numbers
    // start at 1, field indexes at 0.
    for (const QString& v : values) t->row(t->appendBlank()).setStr("name", v);
    t->row(1).setStr("mä_l", "M");
    t = reopen(t);
    ASSERT_EQ(t->recordCount(), 6);
    for (int i = 0; i < 6; ++i) {
        // The expected text is cut to the width first and then padded. "zu lang für acht" becomes
        // "zu lang " and the empty text becomes eight blanks. An umlaut or "€" takes one place of
        // the width, not the two or three bytes it has in UTF-8.
        const QString expect = values[i].left(8).leftJustified(8, ' ');
        EXPECT_EQ(t->row(i + 1).str("name"), expect) << i;
    }
    EXPECT_EQ(t->field(1).name, "MÄ_L");
    EXPECT_EQ(t->row(1).str("MÄ_L"), "M");
}

TEST_F(DbfRoundTrip, TextBytesAsTheyAre) {
    // UTF-8 that goes back to another system: stored and read without the code page
    TablePtr t = Table::create(path(), {C("name", 8), N("nr", 2)});
    const QByteArray utf8 = "Wei\xC3\x9F &amp;";  // 10 bytes
    t->row(t->appendBlank()).setBytes("name", utf8);
    t->row(t->appendBlank()).setBytes("name", "ab");
    t = reopen(t);
    // The cut counts bytes, not characters: "ß" takes two of the eight, so the value ends within
    // "&amp;" after "&a".
    EXPECT_EQ(t->row(1).bytes("name"), utf8.left(8)) << "cut to the width";
    EXPECT_EQ(t->row(2).bytes("name"), "ab      ") << "padded with blanks";
    // a copy keeps them
    TablePtr copy = Table::createTemp({C("name", 8)});
    // The target has only the field "name", so the source's "nr" finds no counterpart and is left
    // out.
    copy->appendFrom(*t);
    EXPECT_EQ(copy->row(1).bytes("name"), utf8.left(8));
    EXPECT_THROW(t->row(1).setBytes("nr", "12"), Error) << "only text takes bytes";
}

TEST_F(DbfRoundTrip, Numbers) {
    // fits is the result expected from setNum, stored the exact field text after the reopen, and
    // empty what isEmpty says about it. A zero counts as empty although its digits are stored.
    struct Case {
        double value;
        int width, decimals;
        bool fits;
        const char* stored;
        bool empty;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A negative value that rounds to
    // zero loses its sign. The width covers sign, point and decimals, so 123.4 with two decimals
    // needs the six characters of "123.40" and does not fit into five. A number that does not fit
    // leaves the field blank instead of cut digits.
    const Case cases[] = {
        {12, 3, 0, true, " 12", false},
        {-5, 3, 0, true, " -5", false},
        {-99, 3, 0, true, "-99", false},
        {999, 3, 0, true, "999", false},
        {1000, 3, 0, false, "   ", true},
        {-100, 3, 0, false, "   ", true},
        {0, 3, 0, true, "  0", true},
        {-0.2, 3, 0, true, "  0", true},
        {2.5, 3, 0, true, "  3", false},
        {-2.5, 3, 0, true, " -3", false},
        {3.14159, 6, 2, true, "  3.14", false},
        {-0.004, 6, 2, true, "  0.00", true},
        {0.125, 5, 2, true, " 0.13", false},
        {123.4, 5, 2, false, "     ", true},
        // whole numbers, written without the general formatting
        {5, 8, 2, true, "    5.00", false},
        {-7, 6, 2, true, " -7.00", false},
        {-0.0, 3, 0, true, "  0", true},
        {-0.0, 6, 2, true, "  0.00", true},
        {99999, 5, 0, true, "99999", false},
        {100000, 5, 0, false, "     ", true},
        {-9999, 5, 0, true, "-9999", false},
        {5, 4, 2, true, "5.00", false},
        {999999999999999, 16, 0, true, " 999999999999999", false},
        {1e15, 16, 0, true, "1000000000000000", false},
        {12345678901234, 20, 3, true, "  12345678901234.000", false},
    };
    Structure s;
    // One field per case, all in a single record, so the index of a case is also the index of its
    // field.
    for (size_t i = 0; i < std::size(cases); ++i)
        s.push_back(N(QStringLiteral("n%1").arg(i), cases[i].width, cases[i].decimals));
    TablePtr t = Table::create(path(), s);
    t->appendBlank();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(t->setNum(1, int(i), cases[i].value), cases[i].fits) << i;
    t = reopen(t);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(t->str(1, int(i)), cases[i].stored) << i;
        EXPECT_EQ(t->isEmpty(1, int(i)), cases[i].empty) << i;
    }
    // Field 10 holds 3.14159 stored with two decimals, so the rounded value comes back and not the
    // one passed in.
    EXPECT_DOUBLE_EQ(t->number(1, 10), 3.14);
    EXPECT_EQ(t->integer(1, 1), -5);
}

// A number into a text field: its digits from the left, cut nowhere.
TEST_F(DbfRoundTrip, NumberIntoATextField) {
    TablePtr t = Table::create(path(), {C("t", 5)});
    t->appendBlank();
    EXPECT_TRUE(t->row(1).setNum("t", 12));
    EXPECT_EQ(t->row(1).str("t"), "12   ");
    // A text field has no decimals to keep, so -2.5 is rounded to -3 and written from the left.
    EXPECT_TRUE(t->row(1).setNum("t", -2.5));
    EXPECT_EQ(t->row(1).str("t"), "-3   ");
    // Six digits do not fit into five places: the call returns false and the "-3" from before is
    // replaced by blanks.
    EXPECT_FALSE(t->row(1).setNum("t", 123456));
    EXPECT_EQ(t->row(1).str("t"), "     ");
}

TEST_F(DbfRoundTrip, NumberFromTextAndNotANumber) {
    TablePtr t = Table::create(path(), {N("nr", 4)});
    t->appendBlank();
    // The text is read as a number and written again right-aligned, so the blanks around "17" do
    // not survive.
    t->row(1).setStr("nr", " 17 ");
    EXPECT_EQ(t->row(1).str("nr"), "  17");
    t->row(1).setStr("nr", "abc");
    EXPECT_TRUE(t->row(1).isEmpty("nr"));
    EXPECT_FALSE(t->row(1).setNum("nr", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(t->row(1).str("nr"), "    ");
}

// Numbers are read from their text as the general parser reads it, to the last bit: any text
// of a number field (or a text field read as a number), blank, odd or not a number at all.
TEST(DbfNumbers, ReadLikeTheParser) {
    // The reference reading: trim the field's bytes, let Qt parse them, and take 0 where Qt
    // reports failure.
    auto parsed = [](const QByteArray& raw) {
        bool ok = false;
        const double v = raw.trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    };
    // Chosen for the edges of number reading: missing digits before or after the point, signs
    // alone, signed zeros, 15 digits against 16, and decimals such as 0.1 that have no exact
    // double. 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
    std::vector<QByteArray> texts = {
        "",
        " ",
        "0",
        "-0",
        "  12",
        "12  ",
        " -5 ",
        "3.14",
        "-3.14",
        "0.5",
        ".5",
        "-.5",
        "5.",
        "-5.",
        ".",
        "-",
        "-.",
        "+5",
        "1e3",
        "1E-2",
        " 1 2",
        "1.2.3",
        "--1",
        "12a",
        "abc",
        "nan",
        "inf",
        "-inf",
        "0x10",
        "1,5",
        "00012",
        "-00.250",
        "\t5",
        "5\t",
        "123456789012345",
        "-999999999999999",
        "1234567890123456",
        "0.000000000000001",
        "0.1234567890123456",
        "99999999999999999999",
        "1234567.89",
        "0.1",
        "0.3",
        "2.675",
        "9007199254740993",
        "4.35",
        "1.005",
        "  -0.00",
        QByteArray("12\0", 3),
        QByteArray("\0 1", 3),
    };
    // The fixed seed makes every run test the same 3000 texts. The multiplication wraps around in
    // 32 bits, and the shift drops the low bits, which repeat after short periods.
    quint32 seed = 11;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    // Blanks and nines stand in here more than once, so they are drawn more often. The sizeof
    // below counts the closing NUL, hence the - 1.
    const char alphabet[] = "  -.0123456789999e+";
    for (int i = 0; i < 3000; ++i) {
        QByteArray s;
        const int n = 1 + rnd(20);
        for (int k = 0; k < n; ++k) s += alphabet[rnd(int(sizeof alphabet) - 1)];
        texts.push_back(s);
    }
    using namespace dbf_bytes;
    Dbf d;
    d.fields = {{"C", 'C', 20}, {"N", 'N', 20, 0}, {"F", 'F', 20, 3}};
    for (const QByteArray& s : texts) {
        // Each text is stored left-aligned in the C and F fields and right-aligned in the N field,
        // so blanks are met on either side of the digits. The true cuts longer texts to 20 bytes,
        // which keeps the record layout intact.
        const QByteArray cell = s.leftJustified(20, ' ', true);
        d.records.push_back(cell + s.rightJustified(20, ' ', true) + cell);
    }
    TablePtr t = Table::fromBytes(d.bytes(), {}, "numbers.dbf");
    for (int r = 1; r <= t->recordCount(); ++r) {
        const QByteArray& s = texts[size_t(r - 1)];
        for (int f = 0; f < 3; ++f) {
            // Byte 0 of a raw record is the deletion mark, so field f starts at 1 + 20 * f: the N
            // field, f = 1, covers bytes 21 to 40. The reference parses these stored bytes, not
            // the original text, because padding may have changed it.
            const QByteArray raw = t->rawRecord(r).mid(1 + 20 * f, 20);
            const double want = parsed(raw), got = t->number(r, f);
            // bit by bit: -0 is not 0, and a NaN must stay one
            EXPECT_EQ(std::bit_cast<quint64>(got), std::bit_cast<quint64>(want))
                << "'" << s.toStdString() << "' field " << f << ": " << got << " instead of " << want;
            // the whole part, which plain numbers get without the double
            const long long whole = want > 9.2e18 || want < -9.2e18 ? 0 : std::llround(std::trunc(want));
            // Fractions are dropped towards zero, so "-3.14" gives -3. Values beyond 9.2e18, close
            // to the limit of a long long, are expected as 0, for example 99999999999999999999.
            EXPECT_EQ(t->integer(r, f), whole) << "'" << s.toStdString() << "' field " << f;
        }
    }
}

TEST_F(DbfRoundTrip, LogicDateDateTime) {
    TablePtr t = Table::create(path(), {L("ok"), D("tag"), T("zeit")});
    // The three times test the edges: single milliseconds, a time part of zero that must not read
    // as an empty field, and the last millisecond of a leap day.
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0, 0, 7));
    const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
    const QDateTime late(QDate(2000, 2, 29), QTime(23, 59, 59, 999));
    t->appendBlank();
    t->row(1).setLogic("ok", true);
    t->row(1).setDate("tag", QDate(2026, 12, 27));
    t->row(1).setDateTime("zeit", noon);
    t->row(t->appendBlank()).setDateTime("zeit", midnight);
    t->row(t->appendBlank()).setDateTime("zeit", late);
    t->appendBlank();  // all empty
    t->row(4).setDate("tag", QDate());
    t = reopen(t);
    EXPECT_TRUE(t->row(1).logic("ok"));
    // Record 2 never had this field set; an unset logic field reads as false.
    EXPECT_FALSE(t->row(2).logic("ok"));
    EXPECT_EQ(t->row(1).date("tag"), QDate(2026, 12, 27));
    EXPECT_EQ(t->row(1).str("tag"), "20261227");
    EXPECT_EQ(t->row(1).dateTime("zeit"), noon);
    EXPECT_EQ(t->row(2).dateTime("zeit"), midnight);
    EXPECT_EQ(t->row(3).dateTime("zeit"), late);
    EXPECT_FALSE(t->row(4).date("tag").isValid());
    EXPECT_FALSE(t->row(4).dateTime("zeit").isValid());
    EXPECT_TRUE(t->row(4).isEmpty("tag"));
    EXPECT_TRUE(t->row(4).isEmpty("zeit"));
    // A date can also be read from a date-time field, which then gives its day alone.
    EXPECT_EQ(t->row(1).date("zeit"), noon.date());
}

// Text into a date-time field goes through its form, never as raw bytes into the binary field.
TEST_F(DbfRoundTrip, DateTimeFromText) {
    TablePtr t = Table::create(path(), {T("zeit")});
    t->appendBlank();
    const QDateTime when(QDate(2026, 12, 27), QTime(14, 35, 0));
    t->row(1).setStr("zeit", "27.12.2026 14:35:00");
    EXPECT_EQ(t->row(1).dateTime("zeit"), when);
    EXPECT_EQ(t->row(1).str("zeit"), "27.12.2026 14:35:00");
    // Text that is no date-time empties the field; the value set before does not stay.
    t->row(1).setStr("zeit", "kein Datum");
    EXPECT_FALSE(t->row(1).dateTime("zeit").isValid());
}

TEST_F(DbfRoundTrip, Blobs) {
    TablePtr t = Table::create(path(), {C("k", 1), W("a"), W("b")});
    QByteArray big(5000, '\0');
    // 7 and 256 share no factor, so the bytes run through all 256 values, NUL included, before
    // they repeat.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    // 56 bytes, which with 8 more fill a block of 64 exactly, the edge between one block and two.
    const QByteArray exactlyOneBlock(64 - 8, 'x');
    t->appendBlank();
    t->row(1).setBlob("a", "erste");
    t->row(1).setBlob("b", big);
    t->row(t->appendBlank()).setBlob("a", exactlyOneBlock);
    // The length is given because the literal starts with NUL and would otherwise end there.
    t->row(t->appendBlank()).setBlob("a", QByteArray("\0\0\x1A", 3));
    // changed twice: the last value counts, the others stay readable
    t->row(1).setBlob("a", "zweite Fassung, länger als die erste");
    t->row(1).setBlob("a", "dritte");
    t->row(2).setBlob("b", "");
    t = reopen(t);
    EXPECT_EQ(t->row(1).blob("a"), "dritte");
    EXPECT_EQ(t->row(1).blob("b"), big);
    EXPECT_EQ(t->row(2).blob("a"), exactlyOneBlock);
    EXPECT_TRUE(t->row(2).blob("b").isEmpty());
    EXPECT_TRUE(t->row(2).isEmpty("b"));
    EXPECT_EQ(t->row(3).blob("a"), QByteArray("\0\0\x1A", 3));
    // a blob changed after the reopen lands behind the others
    t->row(2).setBlob("b", "neu");
    t = reopen(t);
    EXPECT_EQ(t->row(2).blob("b"), "neu");
    EXPECT_EQ(t->row(1).blob("b"), big);
}

TEST_F(DbfRoundTrip, BlankRestoresEmptyValues) {
    TablePtr t = Table::create(path(), {C("c", 3), N("n", 3), L("l"), D("d"), T("t"), W("w")});
    t->appendBlank();
    // Taken before anything is written, so the comparison at the end covers every byte of the
    // record, not just what the getters show.
    const QByteArray blank = t->rawRecord(1);
    Row r = t->row(1);
    r.setStr("c", "abc");
    r.setNum("n", 5);
    r.setLogic("l", true);
    r.setDate("d", QDate(2020, 1, 1));
    r.setDateTime("t", QDateTime(QDate(2020, 1, 1), QTime(1, 2)));
    r.setBlob("w", "x");
    for (const char* f : {"c", "n", "l", "d", "t", "w"}) r.blank(f);
    EXPECT_EQ(t->rawRecord(1), blank);
}

TEST_F(DbfRoundTrip, FieldsByNameWithoutRegardToCase) {
    TablePtr t = Table::create(path(), {C("Name", 3)});
    t->appendBlank();
    EXPECT_EQ(t->fieldIndex("NAME"), 0);
    EXPECT_EQ(t->fieldIndex("name"), 0);
    EXPECT_EQ(t->field(0).name, "NAME");
    // Caught by hand instead of with EXPECT_THROW, because the kind of the error is checked too.
    // FAIL is reached only if nothing was thrown.
    try {
        t->row(1).str("vorname");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NoSuchField);
    }
    try {
        // The table has one record; row itself refuses the number, before any field is accessed.
        t->row(2);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::BadRecord);
    }
}

// Names looked up in every form a caller passes them: UTF-16, UTF-8 and Latin-1 views, any
// case, letters beyond ASCII. A name held twice in a file finds its last field.
TEST(DbfFieldNames, LookupInEveryForm) {
    using namespace dbf_bytes;
    Dbf d;
    d.fields = {{"NR", 'N', 2}, {"nAme", 'C', 1},  {"MÄ_L", 'C', 1}, {"PLAYER15", 'C', 1},
                {"nr", 'N', 2}, {"GRÖßE", 'C', 1}, {"_X9", 'C', 1}};
    // Split by the widths above, the first "NR" holds 1 and the last "nr" holds 2, so the value
    // read at the end shows which of the two was found.
    d.records = {QByteArray(" 1xyz 2zw")};
    TablePtr t = Table::fromBytes(d.bytes(), {}, "names.dbf");
    struct Case {
        QAnyStringView name;
        int index;
    };
    // the views below look into these
    const QString player = "Player15", umlaut = QString::fromUtf8("Mä_l"), sharpS = QString::fromUtf8("größe");
    // Both begin with the name of a real field. They must not match, since the whole length of the
    // view counts, including a NUL at its end.
    const QString withNul = QString("NR") + QChar(0), longName = "PLAYER15PLAYER15X";
    const Case cases[] = {
        {"nr", 4},         {u"NR", 4},    {QLatin1String("Nr"), 4},
        {"name", 1},       {u"NAME", 1},  {"player15", 3},
        {player, 3},       {"_x9", 6},    {u"mä_l", 2},
        {u8"MÄ_L", 2},     {umlaut, 2},   {QLatin1String("m\xe4_L"), 2},
        {sharpS, 5},       {u"GRÖßE", 5}, {"", -1},
        {"n", -1},         {"nrx", -1},   {"player1", -1},
        {"player150", -1}, {withNul, -1}, {longName, -1},
        {u"mä", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(t->fieldIndex(c.name), c.index) << c.name.toString();
    EXPECT_EQ(t->row(1).integer("nr"), 2);
}

// The code page has no capital "ß": the name keeps its letters and its length.
TEST_F(DbfRoundTrip, FieldNameWithSharpS) {
    // Unicode upper-casing would turn "ß" into "SS" and make six letters out of five.
    TablePtr t = Table::create(path(), {C("größe", 3)});
    EXPECT_EQ(t->field(0).name, "GRÖßE");
    t = reopen(t);
    EXPECT_EQ(t->field(0).name, "GRÖßE");
    EXPECT_EQ(t->fieldIndex("Größe"), 0);
}

TEST_F(DbfRoundTrip, InvalidStructuresAreRefused) {
    // In order: no fields, a name that is too long, two names differing only in case, a width of
    // 0, a logic field of width 2, and an unknown type.
    const Structure bad[] = {
        {},          {C("ein_zu_langer_name", 3)}, {C("a", 3), C("A", 4)},
        {C("a", 0)}, {L("a"), {"b", 'L', 2, 0}},   {{"x", 'Z', 1, 0}},
    };
    for (const Structure& s : bad) {
        EXPECT_THROW(Table::create(path(), s), Error);
        // The structure has to be refused before the file is created, so that a failed create
        // leaves nothing behind.
        EXPECT_FALSE(dir.exists("rt.dbf"));
    }
}

TEST_F(DbfRoundTrip, SharedOpenIsReadOnly) {
    // The table is a temporary that is gone at the end of this statement, so it no longer holds
    // the file when the shared open follows.
    Table::create(path(), {C("a", 1)})->appendBlank();
    TablePtr t = Table::open(path(), OpenMode::Shared);
    EXPECT_TRUE(t->isReadOnly());
    EXPECT_THROW(t->row(1).setStr("a", "x"), Error);
    EXPECT_THROW(t->appendBlank(), Error);
}

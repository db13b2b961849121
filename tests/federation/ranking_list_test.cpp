// The ranking-list reader on file bytes built by hand: the cells of a player line, the text
// encodings, the refusals, and the one reader of outside files.
#include "federation/ranking_list.h"
#include "federation/outside_file.h"

#include "dbf/codepage.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using federation::RankingList;

namespace {

const QByteArray kHeader = "Nachname;Vorname;VereinName;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr\r\n";
const char* const kFields[] = {"Nachname", "Vorname", "Verein", "Bezirk", "TTR", "Sex", "Geb_Jahr", "InternalNr"};

// The values of the first player of ttr_Tabelle as the conversion makes it, trailing blanks cut.
QStringList firstPlayer(const RankingList& list) {
    EXPECT_TRUE(list.refusal.isEmpty()) << list.refusal;
    if (!list.rows || list.rows->recordCount() == 0) return {};
    dbf::TablePtr t = federation::rankingTable(federation::rankingStructure(list.columns), *list.rows);
    QStringList v;
    for (const char* f : kFields) v << dbf::rtrim(t->row(1).str(f));
    return v;
}

struct CellCase {
    const char* what;
    QByteArray line;     // UTF-8
    QStringList values;  // Nachname .. InternalNr
};

class Cells : public ::testing::TestWithParam<CellCase> {};

TEST_P(Cells, GiveTheFieldsOfThePlayer) {
    const CellCase& c = GetParam();
    const RankingList list = federation::readRankingList(kHeader + c.line + "\r\nZweiter;Z;Z;Z;1;1;2000;9\r\n");
    ASSERT_TRUE(list.refusal.isEmpty()) << list.refusal;
    EXPECT_EQ(firstPlayer(list), c.values);
    // a quote or a short line never swallows the next player
    ASSERT_EQ(list.rows->recordCount(), 2);
    EXPECT_EQ(list.rows->row(2).trimmed("Nachname"), "Zweiter");
}

INSTANTIATE_TEST_SUITE_P(
    PlayerLines, Cells,
    ::testing::Values(
        CellCase{"all filled",
                 "Müller;Hans;TTC Weiß;Nord;1523;1;1980;NU1000",
                 {"Müller", "Hans", "TTC Weiß", "Nord", "1523", "1", "1980", "NU1000"}},
        CellCase{"an empty region between two cells",
                 "Müller;Hans;TTC;;1523;1;1980;7",
                 {"Müller", "Hans", "TTC", "-", "1523", "1", "1980", "7"}},
        CellCase{"an empty rating",
                 "Müller;Hans;TTC;Nord;;1;1980;7",
                 {"Müller", "Hans", "TTC", "Nord", "", "1", "1980", "7"}},
        CellCase{"a rating \"-\"",
                 "Müller;Hans;TTC;Nord;-;1;1980;7",
                 {"Müller", "Hans", "TTC", "Nord", "", "1", "1980", "7"}},
        CellCase{"three empty cells in a row",
                 "Müller;;;;1523;1;1980;7",
                 {"Müller", "-", "-", "-", "1523", "1", "1980", "7"}},
        CellCase{"an empty first and last cell stay empty",
                 ";Hans;TTC;Nord;1523;1;1980;",
                 {"", "Hans", "TTC", "Nord", "1523", "1", "1980", ""}},
        CellCase{"a quoted club with \";\" and \",\"",
                 "Müller;Hans;\"TTC Grün-Weiß; Stadt, Nord\";Nord;1523;1;1980;7",
                 {"Müller", "Hans", "TTC Grün-Weiß; Stadt, Nord", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a doubled quote inside quotes",
                 "Müller;Hans;\"TTC \"\"Blau\"\"\";\"\";1523;1;1980;7",
                 {"Müller", "Hans", "TTC \"Blau\"", "", "1523", "1", "1980", "7"}},
        CellCase{"an unquoted club with a comma is one value",
                 "Müller;Hans;TTC Grün-Weiß, Stadt;Nord;1523;1;1980;7",
                 {"Müller", "Hans", "TTC Grün-Weiß, Stadt", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a quote inside an unquoted cell is a letter",
                 "O\"Neill;Hans;TTC;Nord;1523;1;1980;7",
                 {"O\"Neill", "Hans", "TTC", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a quoted cell over two lines",
                 "Müller;Hans;\"TTC\r\nNord\";Nord;1523;1;1980;7",
                 {"Müller", "Hans", "TTC\r\nNord", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"missing values stay blank", "Müller;Hans;TTC", {"Müller", "Hans", "TTC", "", "", "", "", ""}},
        CellCase{"surplus values are dropped",
                 "Müller;Hans;TTC;Nord;1523;1;1980;7;x;y",
                 {"Müller", "Hans", "TTC", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"an empty last column before surplus cells holds \"-\"",
                 "Müller;Hans;TTC;Nord;1523;1;1980;;x",
                 {"Müller", "Hans", "TTC", "Nord", "1523", "1", "1980", "-"}},
        CellCase{"a hundred thousand surplus cells",
                 "Müller;Hans;TTC;Nord;1523;1;1980;7" + QByteArray(";x").repeated(100000),
                 {"Müller", "Hans", "TTC", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a cell of a million letters and quotes",
                 "Müller;Hans;\"" + QByteArray("TT\"\"").repeated(250000) + "\";Nord;1523;1;1980;7",
                 {"Müller", "Hans", QString("TT\"").repeated(10), "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a value longer than its field is cut",
                 "Müller;Hans-Friedrich-Maximilian;TTC;Nord;15230;1;1980;7",
                 {"Müller", "Hans-Friedrich-Maxim", "TTC", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"text after a closing quote joins the value",
                 "Müller;Hans;\"TTC\" Nord;\"\"Nord;1523;1;1980;7",
                 {"Müller", "Hans", "TTC Nord", "Nord", "1523", "1", "1980", "7"}},
        CellCase{"a cell of a million plain letters",
                 "Müller;Hans;" + QByteArray("T").repeated(1000000) + ";Nord;1523;1;1980;7",
                 {"Müller", "Hans", QString("T").repeated(30), "Nord", "1523", "1", "1980", "7"}}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(RankingList, LinesEndInCrLfLfOrCrAndEmptyLinesAreNoPlayers) {
    const RankingList list = federation::readRankingList("Nachname;TTR\nA;1\r\n\r\nB;2\rC;3\n\n");
    ASSERT_TRUE(list.refusal.isEmpty());
    ASSERT_EQ(list.rows->recordCount(), 3);
    EXPECT_EQ(list.rows->row(3).trimmed("Nachname"), "C");
    EXPECT_EQ(list.rows->row(3).trimmed("TTR"), "3");
}

// One list in three encodings: the same table bytes, with the umlauts and "ß" in the code page.
TEST(RankingList, Windows1252AndUtf8WithOrWithoutByteOrderMarkGiveTheSameTable) {
    const QString text = QString::fromUtf8(
        kHeader + "Müller;Jörg;TTC Weiß;Süd;1500;1;1980;NU1\r\nÖzdemir;Ärne;SV Grün;;;2;1990;NU2\r\n");
    const QByteArray cp1252 = dbf::toCp1252(text);
    const QByteArray utf8 = text.toUtf8();
    ASSERT_NE(cp1252, utf8);
    QByteArray image;
    for (const QByteArray& bytes : {cp1252, utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        const RankingList list = federation::readRankingList(bytes);
        ASSERT_TRUE(list.refusal.isEmpty()) << list.refusal;
        EXPECT_EQ(list.score, 570) << "the first column is recognised behind a byte order mark";
        const dbf::TablePtr t = federation::rankingTable(federation::rankingStructure(list.columns), *list.rows);
        EXPECT_EQ(t->row(1).trimmed("Nachname"), "Müller");
        EXPECT_EQ(t->row(1).trimmed("Verein"), "TTC Weiß");
        // the tables hold Windows-1252
        EXPECT_TRUE(t->rawRecord(1).contains("M\xFCller"));
        if (image.isEmpty()) image = t->fileImage();
        EXPECT_EQ(t->fileImage(), image);
    }
}

// The conversion hands the rows it read on as ttr_Tabelle when their structure is the one the
// description gives: the same bytes as the copy field by field, negative TTRs blank. A structure
// that differs (here one field wider) still gets its copy.
TEST(RankingList, RowsTakenOverAsTheTableGiveTheBytesOfTheCopy) {
    const QByteArray bytes = kHeader +
                             "M\xFCller;J\xF6rg;TTC;S\xFC"
                             "d;-12;1;1980;NU1\r\nB;A;SV;;1500;2;1990;NU2\r\n";
    for (const bool wider : {false, true}) {
        const RankingList list = federation::readRankingList(bytes);
        ASSERT_TRUE(list.refusal.isEmpty()) << list.refusal;
        dbf::Structure structure = federation::rankingStructure(list.columns);
        if (wider) ++structure.back().width;
        const QByteArray copied = federation::rankingTable(structure, *list.rows)->fileImage();
        const dbf::TablePtr t = federation::rankingTable(structure, list.rows);
        EXPECT_EQ(t == list.rows, !wider);
        EXPECT_EQ(t->fileImage(), copied);
        EXPECT_TRUE(t->isEmpty(1, t->fieldIndex(u"TTR")));
        EXPECT_EQ(t->row(2).trimmed("TTR"), "1500");
        EXPECT_EQ(t->fields().back().width, wider ? 14 : 13);
    }
}

TEST(RankingList, AnyFileThatIsNotValidUtf8IsReadAsWindows1252) {
    // "ü" and "ß" as single bytes make the file invalid UTF-8; 0x80 is the euro sign there
    const QByteArray bytes = kHeader + "Gr\xFC\xDF;\x80;\xC3;x;1;1;1;1\r\n";
    const RankingList list = federation::readRankingList(bytes);
    ASSERT_TRUE(list.refusal.isEmpty());
    EXPECT_EQ(list.rows->row(1).trimmed("Nachname"), "Grüß");
    EXPECT_EQ(list.rows->row(1).trimmed("Vorname"), QString(QChar(0x20AC)));
    EXPECT_EQ(list.rows->row(1).trimmed("Verein"), "Ã");
}

struct Refused {
    const char* what;
    QByteArray bytes;
    QString refusal;
};

class Refusals : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusals, GiveTheirMessageAndNoRows) {
    const RankingList list = federation::readRankingList(GetParam().bytes, 1000);
    EXPECT_EQ(list.refusal, GetParam().refusal);
    EXPECT_EQ(list.rows, nullptr);
}

QByteArray utf16(const QByteArray& utf8, bool bom) {
    const QString s = QString::fromUtf8(utf8);
    QByteArray b = bom ? QByteArray("\xFF\xFE") : QByteArray();
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusals,
    ::testing::Values(
        Refused{"UTF-16 with its mark", utf16(kHeader + "A;B;C;D;1;1;1;1\r\n", true), federation::notATextFile()},
        Refused{"UTF-16 big endian mark", QByteArray("\xFE\xFF\x00N", 4), federation::notATextFile()},
        Refused{"UTF-16 without mark", utf16(kHeader, false), federation::notATextFile()},
        Refused{"a NUL byte in a player line", kHeader + QByteArray("A;B\0;C", 6), federation::notATextFile()},
        Refused{"a header over the limit", QByteArray(1001, 'x') + "\r\nA", federation::headerTooLong()},
        Refused{"a header without line end", "Nachname;Vorname;Geburtsjahr;TTR", federation::headerTooLong()},
        Refused{"a quote open in the header", "Nachname;\"Vorname\r\n", federation::openQuote(1)},
        Refused{"a quote open at the end", kHeader + "A;B;C;D;1;1;1;1\r\nA;B;\"TTC;\r\nD;1;1;1;1\r\nE\r\n",
                federation::openQuote(3)}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(RankingList, TheOpenQuoteMessageNamesTheLine) {
    EXPECT_EQ(federation::openQuote(3), QStringLiteral("Zeile 3: Anführungszeichen nicht geschlossen !"));
}

TEST(RankingList, AHeaderJustUnderItsLimitIsRead) {
    const QByteArray header = "Nachname;" + QByteArray(990, 'x') + "\r\nA;B\r\n";
    const RankingList list = federation::readRankingList(header, 1000);
    EXPECT_TRUE(list.refusal.isEmpty());
    EXPECT_EQ(list.rows->recordCount(), 1);
}

TEST(OutsideFile, ReadsAFileWholeAndRefusesWithItsName) {
    testing_support::TempFolder dir;
    dir.write("liste.csv", "abc\r\n");
    dir.write("leer.csv", "");
    dir.write("gross.csv", QByteArray(101, 'x'));
    QDir(dir.path()).mkdir("ordner.csv");

    const federation::OutsideFile ok = federation::readOutsideFile(dir.file("liste.csv"), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.bytes, "abc\r\n");

    const auto refusal = [&](const QString& name, qint64 limit) {
        const federation::OutsideFile f = federation::readOutsideFile(dir.file(name), limit);
        EXPECT_FALSE(f);
        EXPECT_TRUE(f.bytes.isEmpty());
        EXPECT_TRUE(f.refusal.contains(QDir::toNativeSeparators(dir.file(name)))) << f.refusal;
        return f.refusal;
    };
    EXPECT_TRUE(refusal("leer.csv", 100).endsWith("' ist leer."));
    EXPECT_TRUE(refusal("gross.csv", 100).endsWith("' ist zu groß (mehr als 0 MB)."));
    EXPECT_TRUE(refusal("fehlt.csv", 100).endsWith("' kann nicht gelesen werden."));
    EXPECT_TRUE(refusal("ordner.csv", 100).endsWith("' kann nicht gelesen werden."));
    EXPECT_EQ(federation::readOutsideFile(dir.file("gross.csv"), 101).bytes.size(), 101);
}

TEST(OutsideFile, AFileWithoutSizeIsReadOnlyUpToTheLimit) {
    // a device tells no size: the reader stops one byte past the limit
    const federation::OutsideFile f = federation::readOutsideFile(QStringLiteral("/dev/zero"), 3 << 20);
    EXPECT_FALSE(f);
    EXPECT_TRUE(f.refusal.endsWith("' ist zu groß (mehr als 3 MB).")) << f.refusal;
}

}  // namespace

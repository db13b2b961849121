/*
 * Writes bracket pages through HtmlDesk and examines what arrived in the file. A test first builds
 * participants and a block, then decides matches, then writes, because the page shows the state of
 * the tables at that moment. The result is read back in the form that suits the question: raw
 * bytes for encoding and file ends, lines for exact markup, and laid-out grids for the place of a
 * text. Other tests look at the message shown, at failed writes, and at the state in which cursors
 * and files are left.
 */
#include "output/html_page.h"

#include "output/html_fixture.h"
#include "output/round_columns.h"
#include "support/failing_writes.h"
#include "support/held_table.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <functional>

using testing_support::HtmlDesk;
using testing_support::HtmlGrid;
using testing_support::visibleText;

namespace {

// Built from a path given at compile time, so the tests find the file whatever folder they are
// started in.
const QString kGolden = QStringLiteral(KO_TESTS_DIR "/output/golden/html_16.html");

// The visible text of a winner cell, "&nbsp" while open.
QString cell(const HtmlGrid& g, int row, int column) { return visibleText(g.at(row, column)); }

// The slot text of a participant whose name was not changed. The number is padded to three digits
// and the club is the number modulo 5: 17 gives "(017) Name17 Vorname17,Verein2". One arg call
// fills both places of %2.
QString longName(int nr) {
    return QString("(%1) Name%2 Vorname%2,Verein%3").arg(nr, 3, 10, QChar('0')).arg(nr).arg(nr % 5);
}
// The same person as shown in the winner columns and in the third-place box, where the club is
// left out.
QString shortName(int nr) { return QString("(%1) Name%2 Vorname%2").arg(nr, 3, 10, QChar('0')).arg(nr); }

// A 16 field played to its champion with the third place decided: participant 5 with an
// association, 7 without a first name, the lower player winning some matches.
void playedSixteen(HtmlDesk& d) {
    d.t.participants(16);
    d.person(5, "Name5", "Vorname5", "Verein0", "OBB");
    d.person(7, "Name7", "", "Verein2");
    d.t.settings().platz_3_spiel = true;
    // Match k of the block is record anf + k. Its round is one more than the number of times k can
    // be halved evenly: odd k are first-round matches, 2, 6, 10 and 14 quarterfinals, 4 and 12
    // semifinals, 8 the final.
    const int anf = d.t.fullBlock("E_A", 16, 16);
    const QString results[] = {"5,7,9", "-8,4,9,10", "11,-9,-7,6,9", "3,3,3"};
    // True lets the upper side win, so the lower one wins matches 3, 9 and 15, which are the odd k
    // divisible by 3. The index (k / 2) % 4 goes round the four results, using each twice.
    for (int k = 1; k < 16; k += 2) d.t.decide(anf, k, k % 3 != 0, results[(k / 2) % 4]);
    // Rounds are decided from the first to the final, because the two sides of a match are the
    // winners of the round before. Here participant 4 wins match 2, then semifinal 4 and the
    // final.
    d.t.decide(anf, 2, false, "7,7,-11,9").decide(anf, 6).decide(anf, 10, true, "1,2,3").decide(anf, 14, false);
    d.t.decide(anf, 4, true, "12,-10,8,9").decide(anf, 12, false, "9,9,9");
    d.t.decide(anf, 8, true, "-5,8,-9,11,7");
    // the third-place match: the lower semifinal's loser won it
    const dbf::Row p3 = d.t.zeit().row(anf + 16);
    // The winner of quarterfinal 10 is the loser of semifinal 12, since that one goes to the lower
    // side. In numbers: 10 beats 11 in match 10, then loses to 16. Copying number and name from
    // this record therefore makes 10 the third.
    const dbf::Row lower = d.t.zeit().row(anf + 10);
    p3.setNum("g_nr1", double(lower.integer("g_nr1")));
    p3.setStr("gew", lower.str("gew"));
    p3.setStr("ergebnis", "4,-6,8,8");
}

}  // namespace

// The one page compared byte by byte: checked line by line by hand against the rules of the
// page when it was made. KO_WRITE_GOLDEN=1 writes it anew.
TEST(HtmlPage, SixteenFieldWithResultsChampionAndThirdPlaceIsTheGoldenPage) {
    HtmlDesk d;
    d.turnier = "Stadtmeisterschaft 2026";
    playedSixteen(d);
    const QString path = d.dir.file("herren.html");
    ASSERT_TRUE(d.write(path, "E_A", "Herren A", 16));
    const QByteArray written = HtmlDesk::bytes(path);
    // The QFile lives only inside this block, so the new golden file is flushed and closed before
    // the comparison below reads it. In such a run the page is thus compared with itself.
    if (qEnvironmentVariableIsSet("KO_WRITE_GOLDEN")) {
        QFile f(kGolden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(written);
    }
    EXPECT_EQ(written, HtmlDesk::bytes(kGolden));
    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    const auto m = d.t.desk().messages().front();
    EXPECT_EQ(m.text, "E R L E D I G T  !!\n\nHerren A  als HTML-Datei fürs Internet gespeichert!\n\n" +
                          QDir::toNativeSeparators(path));
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    EXPECT_EQ(m.icon, platform::Icon::None);
}

TEST(HtmlPage, WrittenLinesAndCellsOfTheEdgeCases) {
    struct Case {
        const char* what;
        // Builds the tables and writes the page. A failed ASSERT in here ends only this lambda, so
        // check runs even then.
        std::function<void(HtmlDesk&, const QString& path)> write;
        std::function<void(HtmlDesk&, const QString& path)> check;
    };
    const Case cases[] = {
        {"no result yet: every winner cell open, every result cell the stored blank result",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(16);
             d.t.fullBlock("E_A", 16, 16);
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
         },
         [](HtmlDesk&, const QString& path) {
             const HtmlGrid g = HtmlDesk::brackets(path).at(0);
             for (int k = 1; k <= 16; ++k) {
                 EXPECT_EQ(cell(g, k, 1), longName(k)) << k;
                 for (int i = 1; i <= 4; ++i) {
                     const int c = HtmlDesk::winnerColumn(i);
                     // Row k holds the winner of round 1 + the number of trailing zero bits of k.
                     // Row 12 is binary 1100, with two of them, so it belongs to round 3 and
                     // column 7; row 8 belongs to round 4, the final. Row 16 would give round 5,
                     // which a 16 field does not have.
                     if (k != 16 && 1 + __builtin_ctz(unsigned(k)) == i) {
                         EXPECT_EQ(cell(g, k, c), "&nbsp") << k;
                     }
                     // An empty result keeps its width of 24 blanks, whereas an open winner gets
                     // "&nbsp", so the two kinds of empty cell can be told apart.
                     if (output::resultRow(k, i)) {
                         EXPECT_EQ(cell(g, k, c), QString(24, ' ')) << k << " " << i;
                     }
                 }
             }
         }},
        {"champion of a 32 field in row 16 of the last column, the final's result in row 17",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(32);
             const int anf = d.t.fullBlock("E_A", 32, 32);
             // Leaves only match 16, the final, open. The upper side wins throughout, so slots 1
             // and 17 meet there.
             for (int round = 1; round <= 4; ++round) d.t.playRound(anf, 32, round);
             d.t.decide(anf, 16, false, "9,-9,9,-9,12");
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 32));
         },
         [](HtmlDesk&, const QString& path) {
             const HtmlGrid g = HtmlDesk::brackets(path).at(0);
             // The fifth round is the final of a 32 field, which puts the champion in column 11.
             const int last = HtmlDesk::winnerColumn(5);
             EXPECT_EQ(cell(g, 16, last), shortName(17));
             EXPECT_EQ(cell(g, 17, last), QString("9,-9,9,-9,12").leftJustified(24));
             EXPECT_EQ(cell(g, 0, last), "Gewinner");
             EXPECT_EQ(cell(g, 8, HtmlDesk::winnerColumn(4)), shortName(1));  // semifinal winners
             EXPECT_EQ(cell(g, 24, HtmlDesk::winnerColumn(4)), shortName(17));
             // Blue marks the first and the last slot of each half, 1 to 16 and 17 to 32; their
             // neighbours must stay without a colour.
             for (int k : {1, 16, 17, 32}) EXPECT_TRUE(g.at(k, 0).contains("COLOR='#0000ff'")) << k;
             for (int k : {2, 15, 18, 31}) EXPECT_FALSE(g.at(k, 0).contains("COLOR")) << k;
         }},
        {"third place with both semifinals open: three blank cells and the stored blank result",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(16);
             d.t.settings().platz_3_spiel = true;
             const int anf = d.t.fullBlock("E_A", 16, 16);
             // Stops after the quarterfinals: without semifinal losers there is nobody to name in
             // the box.
             d.t.playRound(anf, 16, 1).playRound(anf, 16, 2);
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
         },
         [](HtmlDesk&, const QString& path) {
             // Looks at the lines instead of the grid, because the exact tags and their order are
             // what is checked here.
             const QStringList l = HtmlDesk::lines(path);
             const QString blank = "<TD bgcolor='#CFFFFF' NOWRAP><Font Face='Courier New' Size='1'>" +
                                   QString("&nbsp;").repeated(10) + "</FONT></TD>";
             const int box = int(l.indexOf("<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" ALIGN=\"Right\">"));
             // indexOf gives -1 when the box is absent, and the offsets below would then point at
             // unrelated lines.
             ASSERT_GT(box, 0);
             // Two rows of the box: the places of both losers with a black divider spanning both
             // rows between them, then the winner, the result and a narrow spacer.
             EXPECT_EQ(
                 l.mid(box + 1, 8),
                 QStringList({blank, "<TD ROWSPAN=2 BGCOLOR=\"#000000\">&nbsp;</TD>", blank, "</TR>", blank,
                              "<TD><P ALIGN=CENTER><FONT size='1'>" + QString(24, ' ') + "</FONT></TD>",
                              "<TD><P ALIGN=CENTER><FONT size='1'>&nbsp;&nbsp;&nbsp;&nbsp;</FONT></TD>", "</TR>"}));
             // Takes everything up to the end of the file, so an additional line after the box
             // would fail as well.
             EXPECT_EQ(l.mid(box + 9),
                       QStringList({"</TABLE><BR>", "<TD><FONT size='1'>&nbsp;&nbsp;Platz 3+4</FONT></TD>", "</TR>",
                                    "</TABLE></CENTER>", "</BODY>", "</HTML>"}));
         }},
        {"third place: losers from the left and the right quarterfinal, the winner and the result",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(16);
             d.t.settings().platz_3_spiel = true;
             const int anf = d.t.fullBlock("E_A", 16, 16);
             d.t.playRound(anf, 16, 1).playRound(anf, 16, 2);
             d.t.decide(anf, 4, true).decide(anf, 12, false);  // 1 beats 5; 13 beats 9
             // The third-place match uses the record behind the 15 matches of the field. Its
             // winner is entered field by field here: the number in g_nr1, and the name in gew
             // behind the number padded to three places and a dash.
             const dbf::Row p3 = d.t.zeit().row(anf + 16);
             p3.setNum("g_nr1", 9);
             p3.setStr("gew", "  9-Name9 Vorname9");
             p3.setStr("ergebnis", "8,8,8");
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
         },
         [](HtmlDesk&, const QString& path) {
             const std::vector<testing_support::HtmlTable> tables =
                 testing_support::htmlTables(dbf::fromCp1252(HtmlDesk::bytes(path)));
             // The box is the last table of the page when a third place is played.
             const HtmlGrid box = testing_support::layOut(tables.back());
             // Losers stand in columns 0 and 2 because the divider takes column 1. The lower row
             // repeats 9 as the winner, next to the result.
             EXPECT_EQ(visibleText(box.at(0, 0)), shortName(5));
             EXPECT_EQ(visibleText(box.at(0, 2)), shortName(9));
             EXPECT_EQ(visibleText(box.at(1, 0)), shortName(9));
             EXPECT_EQ(visibleText(box.at(1, 2)), QString("8,8,8").leftJustified(24));
         }},
        {"doubles: long pair texts in the slots, short ones in the winner columns, the stored text past 20",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(32);
             // Fourteen letters, long enough to be cut in both forms of the pair text.
             d.person(31, "Abcdefghijklmn", "X");
             d.person(32, "Opqrstuv", "Y");
             // Four pairs fill slots 1 to 4 of the 16, so slot 5 is the first empty one.
             const int anf = d.pairBlock("D_A", 16, {{1, 2}, {3, 4}, {31, 32}, {5, 6}});
             d.t.decide(anf, 1, true, "5,5,5").decide(anf, 3, true);
             ASSERT_TRUE(d.write(path, "D_A", "Doppel", 16, true));
         },
         [](HtmlDesk&, const QString& path) {
             const HtmlGrid g = HtmlDesk::brackets(path).at(0);
             EXPECT_EQ(cell(g, 1, 1), "(1) Name1  / (2) Name2");
             // The first name ends after twelve of its fourteen letters; the second fits whole.
             EXPECT_EQ(cell(g, 3, 1), "(31) Abcdefghijkl/ (32) Opqrstuv");
             EXPECT_EQ(cell(g, 5, 1), "&nbsp");
             EXPECT_EQ(cell(g, 1, 3), "Name1/Name2");
             // Both full names with a slash would take 14 + 1 + 8 = 23 characters, which is past
             // 20, so the cell shows the stored text with the first name cut to ten letters.
             // Name1/Name2 has 11 and is built from the names.
             EXPECT_EQ(cell(g, 3, 3), QString("Abcdefghij/ Opqrstuv").leftJustified(22));  // the stored text
             EXPECT_EQ(cell(g, 2, 3), QString("5,5,5").leftJustified(24));
         }},
        {"a blank tournament name: nothing between the font tags of the heading",
         [](HtmlDesk& d, const QString& path) {
             d.turnier = "   ";
             d.t.fullBlock("E_A", 16, 0);
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
         },
         [](HtmlDesk&, const QString& path) {
             // Index 9 counts the empty line at the start of the file. A name that is not blank
             // gets a blank on either side within the tags; a blank one gets not even those.
             EXPECT_EQ(HtmlDesk::lines(path).at(9), "<B><FONT size='4'></FONT></B><BR>");
         }},
        {"texts from the tables and the caller with \"&\", \"<\" and \">\" become entities; markup stays",
         [](HtmlDesk& d, const QString& path) {
             d.turnier = "Jugend <U18> & Senioren";
             d.t.participants(16);
             d.person(1, "Dü<b>rr", "A&B", "TTC > Au");
             const int anf = d.t.fullBlock("E_A", 16, 16);
             d.t.decide(anf, 1, true, "3,<4,5&");
             ASSERT_TRUE(d.write(path, "E_A", "Herren <A> & B", 16));
         },
         [](HtmlDesk&, const QString& path) {
             const QStringList l = HtmlDesk::lines(path);
             EXPECT_EQ(l.at(4), "<TITLE>Herren &lt;A&gt; &amp; B</TITLE>");
             EXPECT_EQ(l.at(9), "<B><FONT size='4'> Jugend &lt;U18&gt; &amp; Senioren </FONT></B><BR>");
             EXPECT_EQ(l.at(10), "<B><FONT size='3'>Herren &lt;A&gt; &amp; B</FONT></B>");
             const HtmlGrid g = HtmlDesk::brackets(path).at(0);
             EXPECT_EQ(cell(g, 1, 1), "(001) Dü&lt;b&gt;rr A&amp;B,TTC &gt; Au");
             EXPECT_EQ(cell(g, 1, 3), "(001) Dü&lt;b&gt;rr A&amp;B");
             // The padding follows the length before the entities are put in: "3,<4,5&" has 7
             // characters, so 17 blanks complete the 24, although the escaped text is longer.
             EXPECT_EQ(cell(g, 2, 3), QString("3,&lt;4,5&amp;") + QString(17, ' '));
             EXPECT_EQ(cell(g, 3, 1), longName(3));  // ordinary names unchanged
         }},
        {"umlauts byte for byte in the tables' code page, with the code page declared",
         [](HtmlDesk& d, const QString& path) {
             d.t.participants(16);
             d.person(2, "Jäger-Öß", "Ümit", "TuS Süd");
             d.t.fullBlock("E_A", 16, 16);
             ASSERT_TRUE(d.write(path, "E_A", "Mädchen", 16));
         },
         [](HtmlDesk&, const QString& path) {
             // Raw bytes, because lines() decodes the text first and a comparison after that would
             // not show the encoding directly.
             const QByteArray b = HtmlDesk::bytes(path);
             // The literal is split before the "d" because a hex escape takes in every hex digit
             // that follows; unsplit, \xFC and the d would be read as one number. The title below
             // is split for the same reason.
             EXPECT_TRUE(
                 b.contains("(002) J\xE4ger-\xD6\xDF \xDCmit,TuS S\xFC"
                            "d</FONT></TD>"));
             EXPECT_TRUE(
                 b.contains("<TITLE>M\xE4"
                            "dchen</TITLE>"));
             // The code page is declared ahead of the title, the first text that can hold an
             // umlaut.
             EXPECT_TRUE(b.startsWith("\r\n<HTML>\r\n<HEAD>\r\n<meta charset=\"windows-1252\">\r\n<TITLE>"));
             // Nothing follows the last tag, not even a line end; an appended page brings its own
             // CR LF at its start.
             EXPECT_TRUE(b.endsWith("</TABLE></CENTER>\r\n</BODY>\r\n</HTML>"));
         }},
        {"an empty block or a field below 16: the head lines only, no message",
         [](HtmlDesk& d, const QString& path) {
             // No block exists for E_A at this point. Having nothing to draw is no failure, so the
             // writer still returns true.
             ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
             d.t.fullBlock("E_B", 16, 0);
             // Here the block exists, but the size of 8 handed over is too small. A different file
             // name keeps the first result for the check.
             ASSERT_TRUE(d.write(path + ".8", "E_B", "Damen", 8));
         },
         [](HtmlDesk& d, const QString& path) {
             for (const QString& p : {path, path + ".8"}) {
                 const QStringList l = HtmlDesk::lines(p);
                 EXPECT_EQ(l.size(), 14);
                 EXPECT_EQ(l.last(),
                           "<TR><TD><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" ALIGN=\"Center\">");
             }
             EXPECT_EQ(d.t.desk().messages().size(), 2u);  // the two created files are confirmed
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new desk for each case, so that participants, settings and counted messages do not
        // carry over.
        HtmlDesk d;
        const QString path = d.dir.file("seite.html");
        c.write(d, path);
        c.check(d, path);
    }
}

TEST(HtmlPage, AnAppendedPageFollowsTheLastOneWithTheLargeEmptyLineAndNoMessage) {
    HtmlDesk d;
    d.t.participants(32);
    d.t.fullBlock("E_A", 16, 16);
    d.t.fullBlock("E_B", 32, 20);
    const QString path = d.dir.file("alle.html");
    ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
    const QByteArray first = HtmlDesk::bytes(path);
    ASSERT_TRUE(d.write(path, "E_B", "Damen", 32, false, true));
    // Still the one confirmation of the first page; appending adds none.
    EXPECT_EQ(d.t.desk().messages().size(), 1u);
    const QByteArray both = HtmlDesk::bytes(path);
    // The first page must be unchanged to the last byte, which also makes the cut at first.size()
    // below the exact start of the second page.
    ASSERT_TRUE(both.startsWith(first));
    const QStringList added = dbf::fromCp1252(both.mid(first.size())).split("\r\n");
    EXPECT_EQ(added.mid(0, 5),
              QStringList({"", "<HTML>", "<HEAD>", "<meta charset=\"windows-1252\">", "<TITLE>Damen</TITLE>"}));
    // The appended page does not repeat the tournament's name; a single blank in size 7 stands in
    // that heading and gives the distance to the page above.
    EXPECT_EQ(added.at(9), "<B><FONT size='7'> </FONT></B><BR>");
    EXPECT_EQ(HtmlDesk::lines(path).at(9), "<B><FONT size='4'> Stadtmeisterschaft </FONT></B><BR>");
    const std::vector<HtmlGrid> pages = HtmlDesk::brackets(path);
    ASSERT_EQ(pages.size(), 2u);
    // One head row and 32 slots.
    EXPECT_EQ(pages[1].rows(), 33);
}

TEST(HtmlPage, AFileThatCannotBeWrittenGetsAMessageNamingItAndNoConfirmation) {
    struct Case {
        const char* what;
        // A function and not a fixed text, since the path lies in the folder of a desk that is
        // created only when the case runs.
        std::function<QString(HtmlDesk&)> path;
        bool append;
        const char* begins;
        const char* why;  // the reason after the path ("%1": the test's folder), or nullptr
        // Asks for a simulated failure while the file is being closed, for a created page.
        bool diskFull = false;
    };
    // /dev/full is a Linux device on which writing fails as on a full disk, which covers
    // appending. The creating case gets its failure from FailingWrites instead. For the folder in
    // the file's place only the beginning of the message is compared.
    const Case cases[] = {
        {"created in a missing folder", [](HtmlDesk& d) { return d.dir.file("fehlt/seite.html"); }, false,
         "Die HTML-Datei konnte nicht gespeichert werden:\n\n", "Den Ordner %1 gibt es nicht."},
        {"appended in a missing folder", [](HtmlDesk& d) { return d.dir.file("fehlt/seite.html"); }, true,
         "Die HTML-Seite konnte nicht an die Datei angehängt werden:\n\n", "Den Ordner %1 gibt es nicht."},
        {"appended to a full disk", [](HtmlDesk&) { return QStringLiteral("/dev/full"); }, true,
         "Die HTML-Seite konnte nicht an die Datei angehängt werden:\n\n", "Der Datenträger ist voll."},
        {"created on a full disk", [](HtmlDesk& d) { return d.dir.file("seite.html"); }, false,
         "Die HTML-Datei konnte nicht gespeichert werden:\n\n", "Der Datenträger ist voll.", true},
        {"created over a folder",
         [](HtmlDesk& d) {
             // The folder has to exist under exactly this name before the page is written.
             QDir(d.dir.path()).mkdir("ordner.html");
             return d.dir.file("ordner.html");
         },
         false, "Die HTML-Datei konnte nicht gespeichert werden:\n\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDesk d;
        d.t.participants(16);
        d.t.fullBlock("E_A", 16, 16);
        const QString path = c.path(d);
        // Filled only for the case that needs it, after the tables have been built, and kept until
        // the end of the pass so that it covers the write.
        std::optional<testing_support::FailingWrites> full;
        if (c.diskFull) full.emplace(platform::testing::WriteStep::Close, "seite");
        EXPECT_FALSE(d.write(path, "E_A", "Herren", 16, false, c.append));
        const auto m = d.t.desk().messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_TRUE(m[0].text.startsWith(QString::fromUtf8(c.begins) + QDir::toNativeSeparators(path))) << m[0].text;
        if (c.why) {
            // Only the reason for a missing folder contains "%1"; the other texts pass through
            // unchanged.
            const QString why = QString::fromUtf8(c.why).replace("%1", QDir::toNativeSeparators(d.dir.file("fehlt")));
            EXPECT_TRUE(m[0].text.endsWith("\n\n" + why)) << m[0].text;
        }
        EXPECT_FALSE(m[0].text.contains("E R L E D I G T"));
        // A failed write must not leave a partial page under the final name.
        EXPECT_FALSE(QFile::exists(d.dir.file("seite.html")));
    }
}

// A link put under the file's name: the first page replaces the link, and a page appended to a
// link (put there after the first page) is refused; what the link points to stays as it was.
TEST(HtmlPage, ALinkUnderTheFilesNameIsNeverWrittenThrough) {
    HtmlDesk d;
    d.t.participants(16);
    d.t.fullBlock("E_A", 16, 16);
    testing_support::TempFolder elsewhere;
    elsewhere.write("index.html", "die Seite des Vereins");
    const QString path = d.dir.file("gesamt.html");
    ASSERT_TRUE(QFile::link(elsewhere.file("index.html"), path));
    ASSERT_TRUE(d.write(path, "E_A", "Herren", 16));
    // The name now belongs to a file of its own, so the page went into the link's place and not
    // through it.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(elsewhere.read("index.html"), "die Seite des Vereins");

    // Takes away the page just written, because a link cannot be made under a name that exists.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(elsewhere.file("index.html"), path));
    // Drops the confirmation of the first page, so the count below sees only the refusal.
    d.t.desk().shown.clear();
    EXPECT_FALSE(d.write(path, "E_A", "Herren", 16, false, true));
    EXPECT_EQ(elsewhere.read("index.html"), "die Seite des Vereins");
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    EXPECT_TRUE(d.t.desk().messages()[0].text.startsWith("Die HTML-Seite konnte nicht an die Datei angehängt werden:"));
}

TEST(HtmlPage, ACreatedFileReplacesAnOlderOneWholeAndLeavesNoTemporaryFile) {
    HtmlDesk d;
    d.t.participants(16);
    d.t.fullBlock("E_A", 16, 16);
    // A large old file of one letter: if the page were written over its beginning, a run of x
    // would remain behind it.
    d.dir.write("seite.html", QByteArray(200000, 'x'));
    ASSERT_TRUE(d.write(d.dir.file("seite.html"), "E_A", "Herren", 16));
    EXPECT_TRUE(HtmlDesk::bytes(d.dir.file("seite.html")).startsWith("\r\n<HTML>\r\n"));
    EXPECT_FALSE(HtmlDesk::bytes(d.dir.file("seite.html")).contains("xxx"));
    // A temporary file would carry the page's name followed by a further suffix.
    for (const QString& f : d.dir.entries()) EXPECT_FALSE(f.startsWith("seite.html.")) << f;
}

TEST(HtmlPage, ReadsTheCallersAliasFromItsTopAndLeavesItThereWithTheParticipantsUnfiltered) {
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "ko_teiln open before" : "ko_teiln closed before");
        HtmlDesk d;
        d.t.participants(16);
        d.t.settings().platz_3_spiel = true;
        // Comes before E_A so that the block being written does not begin at record 1: the 16
        // records of E_B push it to 17. A writer that went to the top of the whole table would
        // land on E_B.
        d.t.fullBlock("E_B", 16, 5);
        d.t.fullBlock("E_A", 16, 16);
        dbf::Cursor& teiln = d.t.tables().use("ko_teiln");
        // Would hide everyone except participant 3. The name found in slot 1 below proves that the
        // page was written without this filter.
        teiln.setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") == 3; });
        // From here on teiln may be used only when the table was left open, which is why its last
        // checks stand under openBefore.
        if (!openBefore) d.t.tables().close("ko_teiln");
        dbf::Cursor& alias = d.alias("E_A");
        alias.last();  // the callers hand it over at its top; the writer starts there anyway
        // Calls html_1 directly, because HtmlDesk::write fetches the alias itself and the position
        // set above is part of the test.
        output::HtmlContext ctx{d.t.env(), d.turnier, true};
        ASSERT_TRUE(output::html_1(ctx, alias, d.dir.file("a.html"), "Herren", 16, false, false));
        EXPECT_EQ(alias.recno(), 17);  // the first record of E_A, behind E_B's block
        EXPECT_EQ(cell(HtmlDesk::brackets(d.dir.file("a.html")).at(0), 1, 1), longName(1));
        // A table the writer had to open is closed again, and one that was open stays open.
        EXPECT_EQ(d.t.tables().isOpen("ko_teiln"), openBefore);
        if (openBefore) {
            EXPECT_FALSE(teiln.hasFilter());
            EXPECT_EQ(teiln.order(), "lfd_nr");
        }
    }
}

TEST(HtmlPage, AParticipantsTableHeldElsewhereGetsItsBoxAndNoPage) {
    HtmlDesk d;
    d.t.participants(16);
    d.t.fullBlock("E_A", 16, 16);
    // An open cursor would let the writer go on reading; closed, it has to open the file again and
    // meets the lock.
    d.t.tables().close("ko_teiln");
    testing_support::HeldElsewhere held(d.t.tables().pathOf("ko_teiln"), dbf::OpenMode::Exclusive);
    // Without the lock really being held, the page would be written and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(held.holding());
    EXPECT_FALSE(d.write(d.dir.file("a.html"), "E_A", "Herren", 16));
    EXPECT_FALSE(d.dir.exists("a.html"));
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    EXPECT_EQ(d.t.desk().messages()[0].title, "ACHTUNG:");
    EXPECT_TRUE(d.t.desk().messages()[0].text.contains("(KO-Teilnehmer Daten)"));
}

// Every place of the bracket's grid is covered by exactly one cell, whatever the field's size:
// the bars and spacers of every round column fit their rowspans. The third-place box below it
// keeps its own two rows.
TEST(HtmlPage, EveryPlaceOfTheBracketGridIsCoveredOnceForEverySize) {
    HtmlDesk d;
    d.t.participants(300);
    const QStringList codes = {"E_A", "E_B", "E_C", "E_D", "E_E", "E_F"};
    for (int s = 0; s < 6; ++s) {
        // Doubles from 16 up to 512 for s from 0 to 5.
        const int n = 16 << s;
        // The 512 field gets only 300 participants, so unfilled slots are laid out as well.
        const int anf = d.t.fullBlock(codes[s], n, std::min(n, 300));
        d.t.playRound(anf, n, 1).playRound(anf, n, 2);
    }
    for (const bool platz3 : {false, true}) {
        // The same blocks are written with and without the box, so the setting is the only
        // difference between the two passes.
        d.t.settings().platz_3_spiel = platz3;
        for (int s = 0; s < 6; ++s) {
            const int n = 16 << s;
            SCOPED_TRACE(QString("%1 places, third place %2").arg(n).arg(platz3).toStdString());
            const QString path = d.dir.file(QString("f%1_%2.html").arg(n).arg(platz3));
            ASSERT_TRUE(d.write(path, codes[s], "Feld", n));
            const std::vector<HtmlGrid> g = HtmlDesk::brackets(path);
            ASSERT_EQ(g.size(), 1u);
            // One head row and n slots. The champion's column is the last one: for 32 it is column
            // 11, and counted from 0 that makes 12 columns, 2 * 4 + 4.
            EXPECT_TRUE(g[0].coveredOnce(n + 1, 2 * output::imax(n) + 4));
            const auto tables = testing_support::htmlTables(dbf::fromCp1252(HtmlDesk::bytes(path)));
            // The box adds one table to the three of the page.
            ASSERT_EQ(tables.size(), platz3 ? 4u : 3u);
            if (platz3) {
                const HtmlGrid box = testing_support::layOut(tables.back());
                ASSERT_EQ(box.rows(), 2);
                // Three cells above, four places below: the divider reaches down into column 1 and
                // the spacer adds column 3. The rows differ in width, so each is compared on its
                // own.
                EXPECT_EQ(box.cover[0], std::vector<int>({1, 1, 1}));
                EXPECT_EQ(box.cover[1], std::vector<int>({1, 1, 1, 1}));
            }
        }
    }
}

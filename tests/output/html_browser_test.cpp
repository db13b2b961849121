// The written HTML file in a real browser: headless Chromium prints it to PDF and pdftotext
// reads the text back, so the test sees what a reader of the published page sees.
#include "federation/download_tables.h"
#include "output/html_choice.h"
#include "output/html_fixture.h"
#include "support/chromium.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::Chromium;
using testing_support::HtmlDesk;

namespace {

struct Person {
    int nr;
    QString name;
    QString vorname;
    QString verein;
    QString verband;
};

// A club as the participant download gives it, "&amp;" and UTF-8, read by the download reader.
QString downloadedClub() {
    const QByteArray file =
        "<tournament name=\"T\"><competition start-date=\"2024-05-04\" age-group=\"Herren\" type=\"Einzel\">"
        "<players><player type=\"single\" id=\"P1\"><person licence-nr=\"1\" lastname=\"Rot\" firstname=\"Rita\" "
        "club-name=\"TTC Rot &amp; Wei\xC3\x9F\" internal-nr=\"NU1\"/></player></players></competition></tournament>";
    const federation::DownloadFile f = federation::readDownload(file, QStringLiteral("download.xml"));
    EXPECT_EQ(f.outcome, federation::DownloadFile::Outcome::Read);
    if (f.competitions.empty() || f.competitions[0].entries.empty()) return {};
    return federation::personNames(f.competitions[0].entries[0].persons.at(0)).verein.trimmed();
}

// Names that must reach the reader whole: umlauts, "&" and a typed "<", and a club read from the
// participant download. Add further people here; every one is looked for on the page.
std::vector<Person> people() {
    return {
        {5, "Müller", "Jürgen", "TSV Grün-Weiß", "BÖ"}, {17, "Öztürk", "Ömer", "SC Übach & Co", ""},
        {33, "Kim <Lee", "Yu", "TTC <Nord>", ""},       {48, "Groß", "Käthe", "DJK Weiß", ""},
        {200, "Strauß&Sohn", "Ärne", "Post SV", "OBB"}, {77, "Rot", "Rita", downloadedClub(), ""},
    };
}

QString longForm(const Person& p) {
    QString s = QString("(%1) %2 %3,%4").arg(p.nr, 3, 10, QChar('0')).arg(p.name, p.vorname, p.verein);
    if (!p.verband.isEmpty()) s += QString(" (%1)").arg(p.verband);
    return s;
}

// One file of three pages, as the window writes it: a 512 field played for two rounds, a
// doubles field and a 64 field, with the people above among the participants.
QString writeThreeDisciplines(HtmlDesk& d) {
    d.turnier = "Bezirksmeisterschaft Süd";
    d.t.participants(512);
    for (const Person& p : people()) d.person(p.nr, p.name, p.vorname, p.verein, p.verband);
    d.t.discipline("E_A", "Herren A&B", 512).discipline("E_B", "Mädchen U15", 64);
    d.t.discipline("D_A", "Doppel Ü<18", 16, true);
    const int anf = d.t.fullBlock("E_A", 512, 512);
    d.t.playRound(anf, 512, 1).playRound(anf, 512, 2);
    d.t.fullBlock("E_B", 64, 50);
    const int anfD = d.pairBlock("D_A", 16, {{5, 17}, {33, 48}, {200, 1}, {2, 3}});
    d.t.decide(anfD, 1, true, "9,9,9").decide(anfD, 3, true);

    output::HtmlChoice choice = output::readHtmlChoice(d.t.tables());
    output::tickAll(choice, true);
    const QString path = d.dir.file("HTML_KO-FELDER_gesamt.html");
    d.t.desk().saveFiles = {path};
    output::HtmlContext ctx{d.t.env(), d.turnier, true};
    const int pages =
        output::html_erzeugen(d.t.tables(), d.t.desk(), choice,
                              [&ctx](dbf::Cursor& a, const QString& p, const QString& title, int n, bool dopp,
                                     bool append) { return output::html_1(ctx, a, p, title, n, dopp, append); },
                              {});
    EXPECT_EQ(pages, 3);
    return path;
}

class HtmlInBrowser : public testing::TestWithParam<const char*> {};

}  // namespace

// Read with the browser's default language and with Japanese, whose default code page would
// turn umlauts into other letters if the page did not declare its own.
TEST_P(HtmlInBrowser, EveryNameReachesTheReaderWhole) {
    KO_REQUIRE_CHROMIUM();
    HtmlDesk d;
    const QString page = writeThreeDisciplines(d);
    const QString pdf = d.dir.file("seite.pdf");
    QStringList extra;
    if (*GetParam()) extra << QString("--lang=%1").arg(GetParam());
    QString log;
    ASSERT_TRUE(Chromium::printToPdf(page, pdf, extra, &log)) << log;
    const QString text = Chromium::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    // for the eye, as the reader gets it
    QFile::remove(QDir::temp().filePath(QString("ko_html_text_%1.pdf").arg(*GetParam() ? GetParam() : "default")));
    QFile::copy(pdf, QDir::temp().filePath(QString("ko_html_text_%1.pdf").arg(*GetParam() ? GetParam() : "default")));

    for (const char* heading : {"Bezirksmeisterschaft Süd", "Herren A&B", "Mädchen U15", "Doppel Ü<18"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    for (const Person& p : people()) EXPECT_TRUE(text.contains(longForm(p))) << longForm(p);
    EXPECT_TRUE(text.contains(QString::fromUtf8("TTC Rot & Weiß"))) << "the downloaded club with a plain \"&\"";
    // the browser shows the two blanks of a pair's long form as one
    EXPECT_TRUE(text.contains("(5) Müller / (17) Öztürk"));
    EXPECT_TRUE(text.contains("Müller/Öztürk"));
    EXPECT_TRUE(text.contains("(200) Strauß&Sohn / (1) Name1"));
    EXPECT_FALSE(text.contains("&amp;"));
    EXPECT_FALSE(text.contains("&lt;"));
    EXPECT_FALSE(text.contains("&nbsp"));

    // the "<" name: its row whole (number, name, first-round winner) and the table going on
    const QStringList lines = text.split('\n');
    const auto row =
        std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("(033) Kim <Lee"); });
    ASSERT_NE(row, lines.end());
    EXPECT_TRUE(
        row->contains(QRegularExpression("\\b33\\s+\\(033\\) Kim <Lee Yu,TTC <Nord>\\s+\\(033\\) Kim <Lee Yu\\b")))
        << row->toStdString();
    EXPECT_TRUE(text.contains("(034) Name34 Vorname34,Verein4"));
    EXPECT_TRUE(text.contains("(512) Name512 Vorname512,Verein2"));
    EXPECT_EQ(text.count(QRegularExpression("Platz\\s+3\\+4")), 3);  // a narrow cell wraps it
}

INSTANTIATE_TEST_SUITE_P(Languages, HtmlInBrowser, testing::Values("", "ja"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return *i.param ? std::string(i.param) : std::string("default");
                         });

// A 64 page as the browser draws it, for the eye: the bars of every round join the two
// feeders of their match. Saved as /tmp/ko_html_64.png.
TEST(HtmlInBrowserLook, ASixtyFourPageIsDrawn) {
    KO_REQUIRE_CHROMIUM();
    HtmlDesk d;
    d.t.participants(64);
    d.person(7, "Schäfer", "Jörg", "TTC Fürth", "");
    d.t.settings().platz_3_spiel = true;
    const int anf = d.t.fullBlock("E_A", 64, 60);
    for (int round = 1; round <= 4; ++round) d.t.playRound(anf, 64, round);
    d.t.decide(anf, 16, false, "8,-9,10,11").decide(anf, 48, true, "3,5,7").decide(anf, 32, false, "-4,9,9,-9,12");
    const QString page = d.dir.file("herren64.html");
    ASSERT_TRUE(d.write(page, "E_A", "Herren", 64));
    const QString png = QDir::temp().filePath("ko_html_64.png");
    QFile::remove(png);
    QString log;
    ASSERT_TRUE(Chromium::screenshot(page, png, QSize(1500, 1400), &log)) << log;
    EXPECT_GT(QFile(png).size(), 10000);
}

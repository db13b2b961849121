// The further-functions menu's spreadsheet entries on a started desk, each reached as the
// operator reaches it: the shown bracket into a workbook, and the winners' list as the report
// Turnier_gew (rendered to PDF and read back with pdftotext) and as a workbook.
#include "bracket/block.h"
#include "dbf/table.h"
#include "output/bracket_reader.h"
#include "output/xlsx_file.h"
#include "shell/formset.h"
#include "shell/report.h"
#include "store/definitions.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/open_recorder.h"
#include "support/pdf_read.h"
#include "support/started_desk.h"
#include "support/xlsx_read.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using platform::MenuChoice;

namespace {

// The texts are raw UTF-8 bytes, so readers must convert them with QString::fromUtf8 to keep the
// umlauts. internalnr is the key by which a participant is found in Spieler_ttr; of these eight, 5
// alone has one.
struct Person {
    int nr;
    const char* name;
    const char* vorname;
    const char* verein;
    const char* verband;
    const char* internalnr;
};

// 32 players; 1 to 8 with names of their own, and a long name for 5 in Spieler_ttr.
const Person kPeople[] = {
    {1, "Müller", "Jürgen", "TSV Grün-Weiß", "BÖ", ""},  {2, "Strauß", "Anna", "SC Übach", "", ""},
    {3, "Kowalski", "Piotr", "TTC Nord", "", ""},        {4, "Öztürk", "Emre", "DJK Süd", "", ""},
    {5, "Lindqvist", "Sven", "TV Ost", "BY", "NU77005"}, {6, "Ferreira", "Ana", "SV West", "", ""},
    {7, "Nakamura", "Yuki", "TSG Mitte", "", ""},        {8, "Dubois", "Claire", "FC Berg", "", ""},
};

// With demo false, build() fills the tables with a small tournament whose results are known, and
// the menu is then driven over it. With demo true the desk keeps its demo data and build() is
// skipped. Previews and opened files are caught by hooks, so a test can inspect them after the
// menu has returned.
struct MenuDesk : testing_support::StartedDesk<> {
    testing_support::OpenRecorder open;
    // Holds values taken while the preview hook runs. The cursor can't be asked later, because the
    // menu closes turnier_gew before it returns.
    struct Shown {
        shell::PreviewKind kind;
        QString layout, alias, turnier;
        int recno = 0;
        QString pdf;
    };
    std::vector<Shown> previews;

    // build() is handed to the base constructor as part of the start, while the tournament name is
    // set afterwards, since it lives in the form set that the base creates.
    MenuDesk(bool demo = false)
        : StartedDesk({demo, [demo](StartedDesk& d) {
                           if (!demo) build(d.tables, d.settings);
                       }}) {
        if (!demo) fs->p.turnier_name = "Kreismeisterschaft 2026";
        shell::setPreviewHook([this](shell::PreviewKind kind, const QString& layout, const shell::ReportData& data) {
            // The values follow the member order of Shown. The file number is the count of
            // previews before this one is added, so the first winners' report becomes
            // Turnier_gew_0.pdf and a second preview would not overwrite it.
            Shown s{kind,
                    layout,
                    data.cursor ? data.cursor->alias() : QString(),
                    data.values.value("turnier").toString(),
                    data.cursor ? data.cursor->recno() : 0,
                    dir.file(QString("%1_%2.pdf").arg(layout).arg(previews.size()))};
            EXPECT_TRUE(shell::renderToPdf(layout, data, s.pdf));
            previews.push_back(s);
        });
    }
    // The hook is set through a free function and outlives this object unless cleared. It captures
    // this, so a later preview would otherwise write into a destroyed desk.
    ~MenuDesk() { shell::setPreviewHook({}); }

    // The choice is queued before the menu runs, as the menu takes its answer from the scripted
    // desk. Scanning is halted first, so a later check that bar_code_pause is false shows that the
    // menu resumed it. In the choices used below, the second number picks the entry of a submenu,
    // and -1 goes with an entry that has none.
    void choose(MenuChoice c) {
        desk.treeChoices = {c};
        fs->barcode_anhalten();
        fs->menu_sonstiges();
    }

    // Static, because it is called from the callback given to the base constructor, when the
    // members of MenuDesk do not exist yet. Whatever it needs comes in through the parameters.
    static void build(store::Tables& tables, store::Settings& settings) {
        settings.platz_3_spiel = true;
        dbf::Table& teiln = tables.use("ko_teiln").table();
        for (int nr = 1; nr <= 32; ++nr) {
            dbf::Row r = teiln.row(teiln.appendBlank());
            r.setNum("lfd_nr", nr);
            // Numbers 1 to 8 map to kPeople[0] to kPeople[7]. From 9 on the names are generated,
            // such as Spieler9 with first name V9, and the club stays empty, which the report test
            // has to allow for.
            const Person p = nr <= 8 ? kPeople[nr - 1] : Person{nr, "", "", "", "", ""};
            r.setStr("name", nr <= 8 ? QString::fromUtf8(p.name) : QString("Spieler%1").arg(nr));
            r.setStr("vorname", nr <= 8 ? QString::fromUtf8(p.vorname) : QString("V%1").arg(nr));
            r.setStr("verein", QString::fromUtf8(p.verein));
            r.setStr("verband", QString::fromUtf8(p.verband));
            r.setStr("internalnr", QString::fromUtf8(p.internalnr));
        }
        // The number NU77005 ties this record to participant 5, whose name in ko_teiln is the
        // shorter Lindqvist. The winners' outputs must show the long name and club from here. No
        // association is set, so the BY they show can come from ko_teiln alone.
        dbf::Cursor& ttr = tables.create("Spieler_ttr", store::def::spieler_ttr());
        dbf::Row l = ttr.table().row(ttr.table().appendBlank());
        l.setStr("internalnr", "NU77005");
        l.setStr("nachname", "Lindqvist-Åberg");
        l.setStr("vorname", "Sven Erik");
        l.setStr("verein", "TV Ost Hamburg-Harburg 1896");
        tables.close("Spieler_ttr");

        dbf::Table& disz = tables.use("ko_disz").table();
        // Changes existing ko_disz records and adds none: a code that is not in the table leaves
        // it unchanged without any error. g1_nr and g1_pnr record the champion and his partner,
        // with partner 0 in singles.
        auto discipline = [&](const QString& code, const QString& name, int feld, int g1, int g1p) {
            for (int r = 1; r <= disz.recordCount(); ++r) {
                dbf::Row d = disz.row(r);
                if (d.trimmed("disz") != code) continue;
                d.setStr("bemerkung", name);
                d.setNum("feld", feld);
                d.setLogic("akt", true);
                d.setNum("g1_nr", g1);
                d.setNum("g1_pnr", g1p);
            }
        };
        dbf::Table& zeit = tables.use("zeit", "dDisz").table();
        auto name = [&](int nr) {
            return nr <= 8 ? QString::fromUtf8(kPeople[nr - 1].name) : QString("Spieler%1").arg(nr);
        };
        // Herren: 1 to 16, the upper side winning but for the upper semifinal, which 5 wins
        // from the right quarterfinal; 5 wins the final against 9
        std::vector<bracket::Entrant> herren;
        for (int nr = 1; nr <= 16; ++nr) herren.push_back({nr, 0, bracket::singlesText(nr, name(nr), "")});
        const int a = bracket::appendBlock(zeit, "E_A", 16, herren, true);
        // Match numbers follow the bracket tree: round 1 has k = 1, 3, ... 15, round 2 has 2, 6,
        // 10, 14, round 3 has 4 and 12, and the final is 8. Rounds go upwards because a match gets
        // its players from two earlier decisions. k = 4 is the one match the lower side wins: 1
        // meets 5 there and loses, so the final is 5 against 9.
        for (int round = 1; round <= 4; ++round)
            for (int k = (1 << round) / 2; k < 16; k += 1 << round) bracket::writeDecision(zeit, a, k, k != 4);
        discipline("E_A", "Herren", 16, 5, 0);
        // Herren-Doppel: pairs (1, 2), (3, 4), ... played to the champion (1, 2)
        std::vector<bracket::Entrant> doppel;
        // i = 0 gives the pair (1, 2) and i = 15 gives (31, 32), so the 16 pairs use up all 32
        // participants.
        for (int i = 0; i < 16; ++i) {
            const int p1 = 2 * i + 1, p2 = 2 * i + 2;
            doppel.push_back({p1, p2, bracket::pairText(name(p1), name(p2))});
        }
        const int b = bracket::appendBlock(zeit, "D_A", 16, doppel, true);
        for (int round = 1; round <= 4; ++round)
            for (int k = (1 << round) / 2; k < 16; k += 1 << round) bracket::writeDecision(zeit, b, k, true);
        discipline("D_A", "Herren-Doppel", 16, 1, 2);
    }
};

TEST(SpreadsheetMenu, TheWinnersReportShowsEveryPlaceAndNameOnAnA4Page) {
    MenuDesk d;
    d.choose({8, 0});  // "Turnier-Sieger Plätze 1-3" > "Ausduck der Turnier-Sieger"
    ASSERT_EQ(d.previews.size(), 1u);
    const auto& p = d.previews[0];
    EXPECT_EQ(p.kind, shell::PreviewKind::PreviewForm);
    EXPECT_EQ(p.layout, "Turnier_gew");
    EXPECT_EQ(p.alias, "turnier_gew");
    EXPECT_EQ(p.recno, 1) << "at its first row";
    EXPECT_EQ(p.turnier, "Kreismeisterschaft 2026");
    EXPECT_FALSE(d.tables.isOpen("turnier_gew"));
    EXPECT_FALSE(d.fs->p.bar_code_pause) << "the menu resumes scanning afterwards";

    ASSERT_EQ(testing_support::pdfPages(p.pdf), 1);
    const QString text = testing_support::pdfText(p.pdf, 1, true);
    // Leaves a picture of the page for a person to look at. The exit code is not read, so a
    // machine without pdftoppm does not fail here.
    QProcess::execute("pdftoppm", {"-r", "80", "-png", "-f", "1", "-l", "1", p.pdf, "/tmp/i41_turnier_gew"});
    const QStringList lines = text.split('\n');
    // True when one printed line holds both texts and the first occurrence of a lies before that
    // of b. This checks the column order as well as the row.
    auto line = [&](const QString& a, const QString& b) {
        for (const QString& l : lines)
            if (l.contains(a) && l.contains(b) && l.indexOf(a) < l.indexOf(b)) return true;
        return false;
    };
    EXPECT_TRUE(text.contains("Kreismeisterschaft 2026"));
    EXPECT_TRUE(text.contains("Turnier-Sieger"));
    EXPECT_TRUE(text.contains("27.12.2026"));
    for (const char* caption : {"Platz", "Name", "Vorname", "Verein", "Verband", "Herren", "Herren-Doppel"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    // every row the rule wrote, with its place, name, first name and club on one line
    const dbf::TablePtr gew = dbf::Table::open(d.tables.pathOf("turnier_gew"), dbf::OpenMode::Shared);
    // The menu has closed the table, so it is opened again from its file. Without this check an
    // empty table would let the loop below pass without testing anything.
    ASSERT_GT(gew->recordCount(), 0);
    for (int r = 1; r <= gew->recordCount(); ++r) {
        const dbf::Row row = gew->row(r);
        const QString platz = row.trimmed("platz"), name = row.trimmed("name");
        ASSERT_FALSE(name.isEmpty()) << r;
        EXPECT_TRUE(line(platz, name)) << platz.toStdString() << " " << name.toStdString();
        EXPECT_TRUE(line(name, row.trimmed("vorname"))) << name.toStdString();
        // Spieler9 and the other generated players have no club. An empty text is found at
        // position 0, which is never behind the name, so line() would fail for them.
        if (!row.trimmed("verein").isEmpty()) {
            EXPECT_TRUE(line(name, row.trimmed("verein"))) << name.toStdString();
        }
    }
    EXPECT_TRUE(line("1.", "Lindqvist-Åberg")) << "the recorded champion, by his long name";
    EXPECT_TRUE(line("Lindqvist-Åberg", "TV Ost Hamburg-Harburg 1896"));
    EXPECT_TRUE(line("Lindqvist-Åberg", "BY")) << "the association from ko_teiln";
    EXPECT_TRUE(line("3.", "Müller")) << "the upper semifinal's loser";
    EXPECT_TRUE(line("2.", "Spieler9"));
    // Matches a number in brackets, such as (12), anywhere on the page.
    EXPECT_FALSE(text.contains(QRegularExpression("\\(\\d+\\)"))) << "no counts after the headings";
}

TEST(SpreadsheetMenu, TheWinnersSheetOpensForTheOperator) {
    MenuDesk d;
    d.choose({8, 1});  // "Übernahme Daten ins Excel"
    ASSERT_EQ(d.open.opened.size(), 1);
    const testing_support::XlsxSheet s = testing_support::readXlsx(d.open.opened[0]);
    EXPECT_EQ(s.text("A1"), "Kreismeisterschaft 2026");
    EXPECT_EQ(s.text("A4").trimmed(), "Herren");
    EXPECT_EQ(s.text("C4").trimmed(), "Lindqvist-Åberg");
    // Singles start in row 4 with the champion, and row 6 holds the loser of the upper semifinal.
    // Row 8 separates the disciplines, so the doubles begin in row 9.
    EXPECT_EQ(s.text("C6").trimmed(), "Müller");
    EXPECT_EQ(s.text("B8"), "");
    EXPECT_EQ(s.text("B9"), "1.") << "the doubles after an empty row";
    EXPECT_EQ(s.text("A9").trimmed(), "Herren-Doppel");
    // This entry shares its submenu with the printed report, so the test also makes sure that no
    // preview and no message appears on the way to the workbook.
    EXPECT_TRUE(d.previews.empty());
    EXPECT_TRUE(d.desk.messages().empty());
}

TEST(SpreadsheetMenu, TheShownBracketGoesIntoAWorkbookWithTheConfiguredThirdPlace) {
    for (const bool platz3 : {true, false}) {
        SCOPED_TRACE(platz3);
        // A new desk for both settings keeps the list of opened files at one entry and carries no
        // state over.
        MenuDesk d(true);
        d.settings.platz_3_spiel = platz3;
        d.fs->start_hauptprogramm();
        ASSERT_EQ(d.fs->p.m_disz, QString("E_A"));
        d.choose({6, -1});  // "Nach EXCEL übertragen"
        ASSERT_EQ(d.open.opened.size(), 1);
        const testing_support::XlsxSheet s = testing_support::readXlsx(d.open.opened[0]);
        const QString bem = d.fs->p.m_bem.value().trimmed();
        // &C and &R are Excel's header codes for the centred and the right-hand section.
        EXPECT_EQ(s.oddHeader, "&C" + bem + "&R27.12.26");
        EXPECT_EQ(s.text("I1"), " Gewinner ") << "a field of 128";
        EXPECT_EQ(s.text("I124"), platz3 ? "3. Platz" : "");
        dbf::Cursor& dDisz = d.tables.cursor("dDisz");
        EXPECT_FALSE(dDisz.hasFilter()) << "the menu clears the filter afterwards";
        // the first slot's long form, read as the bracket outputs read it
        dDisz.first();
        output::NameTexts names(*output::prepareTeiln(d.tables).cursor);
        EXPECT_EQ(s.text("B3"), names.Spi_Daten(dDisz.row(), false, {}));
        // Two empty texts would satisfy the comparison above, so the cell must also hold
        // something.
        EXPECT_FALSE(s.text("B3").isEmpty());
    }
}

}  // namespace

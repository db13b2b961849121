// The names for certificates: who is collected (a federation number, whatever the list shows,
// marked ones included, by surname and first name), the long names found in Spieler_ttr.dbf, the
// question and the messages, and the names sheet in the shared folder read back from its XML.
#include "participants/certificate_names.h"
#include "list_fixture.h"
#include "output/names_sheet.h"
#include "output/xlsx_file.h"

#include "dbf/table.h"
#include "platform/open_file.h"
#include "store/definitions.h"
#include "support/failing_writes.h"
#include "support/xlsx_read.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::Answer;
using testing_support::ListFixture;
using testing_support::readXlsx;

// Sets up five participants and a shared folder in which each test runs the export. Tests add
// Spieler_ttr.dbf or an older sheet themselves, because its absence is a case of its own.
struct NamesFixture : ListFixture {
    QStringList opened;
    NamesFixture() {
        QDir().mkpath(t.tables().sharedFolder());
        // Paths to be opened are noted and reported as opened, so no real program starts and a
        // test can check that none was asked for.
        platform::testing::setOpenHook([this](const QString& p) {
            opened << p;
            return true;
        });
        // number, short name, federation number
        participant(3, "Zorn", "NU3");
        participant(1, "Adler", "NU1");
        participant(2, "Berg", "");      // without a federation number
        participant(4, "Adler", "NU4");  // the same surname: by first name
        participant(5, "Kahn", "NU9");   // a number Spieler_ttr does not hold
        // Rows follow the order of adding, not the numbers: row 2 is Adler with NU1 and row 4
        // Adler with NU4. Bert therefore sorts before Karl although his number is higher.
        teiln().row(2).setStr("vorname", "Karl");
        teiln().row(4).setStr("vorname", "Bert");
        // The 1 is a record number too, so the mark falls on the participant added first.
        teiln().setDeleted(1, true);  // marked: still collected
    }
    // The hook holds a pointer to this fixture and has to be taken out before the fixture is gone.
    ~NamesFixture() { platform::testing::setOpenHook({}); }
    void participant(int nr, const QString& name, const QString& internalnr) {
        const int r = add(nr, name, "Verein", "");
        teiln().row(r).setStr("internalnr", internalnr);
    }
    // Spieler_ttr.dbf with its long names: NU1 twice (the first one counts), NU3, NU4.
    void spielerTtr() {
        dbf::Cursor& s = t.tables().create("Spieler_ttr", store::def::spieler_ttr());
        auto row = [&](const QString& nr, const QString& vorname, const QString& nachname, const QString& verein) {
            const dbf::Row r = s.table().row(s.table().appendBlank());
            r.setStr("internalnr", nr);
            r.setStr("vorname", vorname);
            r.setStr("nachname", nachname);
            r.setStr("verein", verein);
        };
        row("NU3", "Hans-Jürgen", "Zorn-Überlinger", "TTC Grün-Weiß Altdorf 1948 eV");
        row("NU1", "Karl Friedrich", "Adler", "SV Blau 09");
        row("NU1", "Zweiter", "Eintrag", "nicht genommen");
        row("NU4", "Bert", "Adler", "SV Blau 09");
        // Closed after filling, so the run starts without this table being open from here.
        t.tables().close("Spieler_ttr");
    }
    QString target() { return output::namesSheetPath(t.tables().sharedFolder()); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void olderSheet() {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Plain text instead of a workbook, so a test can tell whether the file was replaced or
        // kept.
        old.write("an older sheet");
    }
    // The answer has to be queued before the call, which asks its question while running. Where no
    // question comes up, it stays unused. The result tells whether a sheet was written.
    bool run(Answer answer = Answer::Yes) {
        t.desk().answers.push_back(answer);
        return participants::certificateNames(t.tables(), t.desk());
    }
};

TEST(CertificateNames, TheLongNamesOfThePlayersWithAFederationNumberIntoTheSharedFolder) {
    NamesFixture f;
    f.spielerTtr();
    f.openList();
    f.list->chooseClub(0);  // whatever the list's filter
    EXPECT_TRUE(f.run());
    const auto& shown = f.t.desk().messages();
    // Has to be fatal, since the lines below index both messages.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              "Übertragen der Namen aus 'Spieler_ttr.dbf' nach Excel\n"
              "(vollständiger Name und Verein für Urkunden.)\nnach:  " +
                  QDir::toNativeSeparators(f.target()));
    EXPECT_EQ(shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(shown[0].icon, platform::Icon::Question);
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[1].text, "Datei in " + QDir::toNativeSeparators(f.t.tables().sharedFolder()) +
                                 "\n\nals   'Langname_Spieler_fuer_Urkunden.xlsx'   gespeichert !");
    EXPECT_EQ(shown[1].timeoutMs, 4000);
    EXPECT_EQ(shown[1].title, "");
    EXPECT_TRUE(f.opened.isEmpty()) << "the names sheet is only written";

    const testing_support::XlsxSheet x = readXlsx(f.target());
    ASSERT_TRUE(x.ok);
    // headings, bold from A1 to G1
    const std::pair<const char*, const char*> headings[] = {
        {"B1", "Name"}, {"C1", "Verein"}, {"E1", "Nachname"}, {"F1", "Vorname"}};
    for (const auto& [at, text] : headings) EXPECT_EQ(x.text(at), text) << at;
    // A1, D1 and G1 carry no heading but must exist as cells, because the bold format covers the
    // row without gaps.
    for (const char* at : {"A1", "B1", "C1", "D1", "E1", "F1", "G1"}) {
        ASSERT_NE(x.at(at), nullptr) << at;
        EXPECT_TRUE(x.at(at)->bold) << at;
        EXPECT_EQ(x.at(at)->size, 11) << at;
    }
    // Adler Bert (NU4), Adler Karl (NU1, marked), Zorn (NU3); Kahn's number is not in Spieler_ttr
    const QStringList names{"Bert Adler", "Karl Friedrich Adler", "Hans-Jürgen Zorn-Überlinger"};
    // Row 1 holds the headings, so name i stands in row i + 2, from B2 to B4. The full name in
    // column B has no padding.
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(x.text(QString("B%1").arg(i + 2)), names[i]);
    // The separate fields keep their padding: the club has 29 characters and gets one blank up to
    // 30, the surname is filled to 30 and the first name to 25.
    EXPECT_EQ(x.text("C4"), QString("TTC Grün-Weiß Altdorf 1948 eV").leftJustified(30));
    EXPECT_EQ(x.text("E4"), QString("Zorn-Überlinger").leftJustified(30));
    EXPECT_EQ(x.text("F3"), QString("Karl Friedrich").leftJustified(25));
    EXPECT_EQ(x.text("B5"), "");
    // Three players end in row 4, so row 5 is the last one formatted and row 6 has no cells at
    // all.
    for (const char* at : {"A2", "D3", "G4", "A5", "G5"}) {
        ASSERT_NE(x.at(at), nullptr) << at << ": size 11 down to the row after the last player";
        EXPECT_EQ(x.at(at)->value, "") << at;
        EXPECT_EQ(x.at(at)->size, 11) << at;
    }
    EXPECT_EQ(x.at("A6"), nullptr);
    // widths from the contents; the empty columns keep theirs
    EXPECT_GT(x.characters(3), x.characters(2));
    // Column 5 is E, the surnames. It only has to have a width of its own, as the exact figure
    // depends on the contents.
    EXPECT_GT(x.characters(5), 0);
    // Columns count from 1, so these are A, D and G; -1 means that the sheet sets no width for
    // them.
    for (int col : {1, 4, 7}) EXPECT_EQ(x.characters(col), -1) << col;
    EXPECT_EQ(x.orientation, "portrait");
    EXPECT_TRUE(x.gridLinesPrinted);
    EXPECT_TRUE(x.horizontalCentered);
    EXPECT_EQ(x.oddHeader, "");
    EXPECT_EQ(x.oddFooter, "");
    // nothing else is left behind: no work table, no temporary file
    EXPECT_FALSE(f.t.tables().exists("tmp_Tln_excel"));
    // Comparing the complete list of files catches a leftover under whatever name.
    EXPECT_EQ(QDir(f.t.tables().sharedFolder()).entryList(QDir::Files), QStringList({output::kNamesSheetFile}));
}

TEST(CertificateNames, ASecondRunReplacesTheFirstFile) {
    NamesFixture f;
    f.spielerTtr();
    f.openList();
    f.olderSheet();
    EXPECT_TRUE(f.run());
    EXPECT_EQ(readXlsx(f.target()).text("B2"), "Bert Adler");
    // With NU4 gone, Karl moves up to B2. Had the first file stayed, Bert would still be there.
    f.teiln().row(4).setStr("internalnr", "");  // Bert has no number any more
    f.t.desk().shown.clear();
    EXPECT_TRUE(f.run());
    EXPECT_EQ(readXlsx(f.target()).text("B2"), "Karl Friedrich Adler");
}

TEST(CertificateNames, WhenThereIsNothingToWriteNoFileIsWritten) {
    const struct {
        const char* what;
        std::function<void(NamesFixture&)> setUp;
        Answer answer;
        // The word "question" stands for the opening question, of which only the beginning is
        // compared; other entries must match in full.
        QStringList texts;  // every message shown
    } cases[] = {
        {"no participant with a federation number",
         [](NamesFixture& f) {
             for (int r = 1; r <= f.teiln().recordCount(); ++r) f.teiln().row(r).setStr("internalnr", "");
         },
         Answer::Yes,
         {"Keine Teilnehmer mit einer Click-tt 'InternenNr' vorhanden !"}},
        {"the operator says No", [](NamesFixture& f) { f.spielerTtr(); }, Answer::No, {"question"}},
        {"no Spieler_ttr.dbf",
         [](NamesFixture&) {},
         Answer::Yes,
         {"question",
          "Die Datei 'Spieler_ttr.dbf' ist nicht vorhanden:\nohne sie gibt es keine vollständigen "
          "Namen.\n\nEs wurde keine Datei geschrieben."}},
        {"no number found in Spieler_ttr.dbf",
         [](NamesFixture& f) {
             f.spielerTtr();
             // NU9 isn't in Spieler_ttr, so every lookup fails. The question still comes first,
             // and no second message follows it.
             for (int r = 1; r <= f.teiln().recordCount(); ++r) f.teiln().row(r).setStr("internalnr", "NU9");
         },
         Answer::Yes,
         {"question"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NamesFixture f;
        // The data is changed before the list is opened.
        c.setUp(f);
        f.openList();
        EXPECT_FALSE(f.run(c.answer));
        const auto shown = f.t.desk().messages();
        // A message too many or too few ends the test here, before the loop would index past the
        // end.
        ASSERT_EQ(int(shown.size()), c.texts.size());
        for (int i = 0; i < c.texts.size(); ++i) {
            if (c.texts[i] == "question")
                EXPECT_TRUE(shown[size_t(i)].text.startsWith("Übertragen der Namen"));
            else
                EXPECT_EQ(shown[size_t(i)].text, c.texts[i]);
        }
        // Picks out the first case, whose single message closes by itself after 3000 ms. The other
        // cases with one message show the question.
        if (c.texts.size() == 1 && c.texts[0].startsWith("Keine")) {
            EXPECT_EQ(shown[0].timeoutMs, 3000);
        }
        EXPECT_FALSE(QFile::exists(f.target()));
    }
}

TEST(CertificateNames, AFailedWriteKeepsTheOlderSheetAndSaysSo) {
    NamesFixture f;
    f.spielerTtr();
    f.openList();
    f.olderSheet();
    // Stays in force until the end of the test and strikes at the last block, when most of the new
    // file has already been written.
    testing_support::FailingWrites full(platform::testing::WriteStep::LastBlock, "Langname");  // a full disk
    EXPECT_FALSE(f.run());
    const auto shown = f.t.desk().messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.startsWith("Die Excel-Datei konnte nicht geschrieben werden:"));
    QFile back(f.target());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The old bytes have to be complete, so new content may not reach the target before the whole
    // file has been written.
    EXPECT_EQ(back.readAll(), "an older sheet");
}

}  // namespace

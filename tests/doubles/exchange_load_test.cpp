// Taking the second laptop's doubles registrations in: the file found, checked and staged, the
// panel's rows, taking by name, by hand and as new disciplines, the close with the player check.
#include "exchange_fixture.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "support/sparse_table.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QFile>

using testing_support::ExchangeDesk;
using testing_support::LaptopPair;
using testing_support::participant;
using testing_support::stranger;
using testing_support::writeLaptopFile;
using Names = std::vector<std::pair<QString, QString>>;

namespace {

// Participants 1..12; the own D_A "Herren-Doppel" (men) with the stored pair 1/2, D_B "Damen-Doppel"
// (women) with 3/4; field 1 holds D_A. The page is open.
struct Desk : ExchangeDesk {
    // The order counts: stored pairs copy their players' data from the participants, and the page
    // reads the remembered fields when it opens, so enter() comes last. With named false there are
    // no own doubles and no stored pairs.
    explicit Desk(bool named = true) {
        s.participants(12);
        if (named) {
            s.discipline("D_A", "Herren-Doppel", true, true);
            s.discipline("D_B", "Damen-Doppel", true, false);
            s.storedPair("D_A", 1, 2);
            s.storedPair("D_B", 3, 4);
            s.state.combo_dop[0] = doubles::aDopEntry("Herren-Doppel", "D_A");
            s.state.combo_dop[1] = doubles::aDopEntry("Damen-Doppel", "D_B");
        }
        s.enter();
    }
    // The defaults describe a men's discipline; diff false stands for mixed, and maennl false with
    // diff true for women.
    LaptopPair pair(const QString& code, const QString& name, int a, int b, bool maennl = true, bool diff = true) {
        return {code, name, participant(a), participant(b), maennl, diff};
    }
    // Texts of the boxes shown since the page was opened, because enter() clears the desk's
    // record.
    QStringList boxes() { return s.messages(); }
};

TEST(ExchangeLoad, AFileDisciplineNamedAsAnOwnOneIsTakenIntoItAndReplacesItsPairs) {
    Desk d;
    // The file calls the discipline D_C while the own one of that name is D_A, so the test can
    // tell matching by name from matching by code.
    writeLaptopFile(d.laptop, {d.pair("D_C", "Herren-Doppel", 5, 6), d.pair("D_C", "Herren-Doppel", 7, 8)});
    d.loadLaptopFile();
    ASSERT_TRUE(d.panel().shown);
    EXPECT_EQ(d.covers, QStringList{"show:DOPPEL_MLDG_LADEN"});
    EXPECT_EQ(d.closePanels, 1);
    // Rows follow the code letters, D_A being row 0, so the file's D_C is row 2.
    const doubles::LoadPanel::FileRow& c = d.panel().rows[2];
    EXPECT_EQ(c.caption, "Herren-Doppel");
    EXPECT_EQ(c.count, "  2");
    EXPECT_EQ(c.tag, "D_C");
    EXPECT_TRUE(c.enabled);
    EXPECT_FALSE(d.panel().rows[0].enabled);
    EXPECT_FALSE(d.panel().wide);
    std::vector<bool> marksAtBox;
    // renderedMarks is filled by the render hook, so this captures what was last drawn at the
    // moment the box comes up. The panel's own model could already be unmarked without the user
    // seeing it.
    d.desk().whileMessage = [&](const platform::Message&) { marksAtBox = d.renderedMarks; };
    d.take({2});
    ASSERT_EQ(marksAtBox.size(), 12u);
    EXPECT_FALSE(marksAtBox[2]) << "the taken row is shown unmarked while the closing box is up";
    EXPECT_FALSE(d.panel().shown);
    EXPECT_EQ(d.covers, (QStringList{"show:DOPPEL_MLDG_LADEN", "hide"}));
    // The two file pairs replace the stored pair 1/2 and are not added to it; D_B was not marked
    // and keeps its pair.
    EXPECT_EQ(d.storedNames("D_A"), (Names{{"Name5", "Name6"}, {"Name7", "Name8"}}));
    EXPECT_EQ(d.storedNames("D_B"), (Names{{"Name3", "Name4"}}));
    EXPECT_EQ(d.storedNames("D_C"), Names{});
    EXPECT_EQ(d.boxes(), QStringList{"Erledigt !"});
    EXPECT_EQ(d.desk().messages()[0].timeoutMs, 3000);
    EXPECT_EQ(d.s.state.cmd_dopp_load, "NEIN");
    // the page shows field 1's discipline again, from the new stored list
    EXPECT_EQ(d.s.pairsShown(), (std::vector<std::pair<int, int>>{{5, 6}, {7, 8}}));
    // the staging copy stays behind
    EXPECT_TRUE(d.s.dir.exists("__Doppel_Mldg.dbf"));
}

TEST(ExchangeLoad, WithNoOwnDoublesNamedTheMarkedDisciplinesBecomeTheOwnOnesOfTheirCodes) {
    Desk d(false);
    writeLaptopFile(d.laptop,
                    {d.pair("D_A", "Herren A", 1, 2, true, true), d.pair("D_B", "Mixed B", 3, 4, false, false),
                     d.pair("D_C", "Damen C", 5, 6, false, true)});
    d.loadLaptopFile();
    // Row 2 is left unmarked on purpose: D_C must stay unnamed and without pairs, although the
    // file has a pair for it.
    d.take({0, 1});
    EXPECT_FALSE(d.panel().shown);
    EXPECT_EQ(d.own("D_A"), (ExchangeDesk::Own{"Herren A", true, true}));
    EXPECT_EQ(d.own("D_B"), (ExchangeDesk::Own{"Mixed B", false, false}));
    EXPECT_EQ(d.own("D_C"), (ExchangeDesk::Own{"", false, false}));
    EXPECT_EQ(d.storedNames("D_A"), (Names{{"Name1", "Name2"}}));
    EXPECT_EQ(d.storedNames("D_B"), (Names{{"Name3", "Name4"}}));
    EXPECT_EQ(d.storedNames("D_C"), Names{});
    EXPECT_EQ(d.boxes(), QStringList{"Erledigt !\n\nMarkierte Diszipline aus  'Doppel_Mldg.dbf'  eingelesen."});
    // the disciplines set up can be chosen on the page
    EXPECT_EQ(d.s.m().aDop.size(), 2);
    // the other machines read them at once
    dbf::TablePtr vyk = dbf::Table::open(d.s.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    // In ko_disz and its copies the doubles start at row 16 with D_A, so D_B is row 17 and D_C row
    // 18.
    EXPECT_EQ(vyk->row(16).trimmed("bemerkung"), "Herren A");
    dbf::TablePtr ext = dbf::Table::open(d.s.dir.file("shared/_Ext_ko_Disz.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(ext->row(17).trimmed("bemerkung"), "Mixed B");
}

TEST(ExchangeLoad, ANewDisciplineLandsInTheFirstFreeOwnOneAndWithAllTwelveNamedIsRefused) {
    Desk d;
    // The file's codes D_A and D_B are taken by own disciplines of other names. Equal codes alone
    // must not lead to a match, so both rows wait for a decision by hand.
    writeLaptopFile(d.laptop, {d.pair("D_A", "Mixed X", 5, 6, false, false), d.pair("D_B", "Jungen U18", 7, 8)});
    d.loadLaptopFile();
    d.take({0, 1});
    // The wide panel is the assignment step. The arrow stands on the first marked row without a
    // match, and loading and marking all are locked until the open rows are dealt with.
    ASSERT_TRUE(d.panel().wide);
    EXPECT_EQ(d.panel().arrowRow, 0);
    EXPECT_EQ(d.panel().infoTextTag, "Check_D_A");
    EXPECT_EQ(d.panel().infoTextComment, "Mixed X");
    EXPECT_FALSE(d.panel().cmdLoadEnabled);
    EXPECT_FALSE(d.panel().checkAlleEnabled);
    EXPECT_EQ(d.panel().own[0].caption, "Herren-Doppel");
    EXPECT_TRUE(d.panel().own[0].enabled);
    EXPECT_FALSE(d.panel().own[2].enabled);  // unnamed
    // D_A and D_B are named, so D_C is the first free place. It takes the name and both sex
    // settings of the file's discipline.
    d.x.cmd_neuaufnahme_click();
    EXPECT_EQ(d.own("D_C"), (ExchangeDesk::Own{"Mixed X", false, false}));
    EXPECT_EQ(d.panel().own[2].caption, "Mixed X");
    // An own discipline that was just filled cannot be chosen for a second file discipline, which
    // would replace the pairs again.
    EXPECT_FALSE(d.panel().own[2].enabled);
    EXPECT_EQ(d.panel().arrowRow, 1);

    // the other ten named: the next one finds no place
    for (const char* code : {"D_D", "D_E", "D_F", "D_G", "D_H", "D_I", "D_J", "D_K", "D_L"})
        d.s.discipline(code, QStringLiteral("Voll ") + QString::fromLatin1(code), true, true);
    // D_A, D_B, D_C and the nine named in the loop make twelve, so Jungen U18 finds no free place.
    d.x.cmd_neuaufnahme_click();
    const QStringList m = d.boxes();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0],
              "Keine freien Doppel-Plätze mehr.\n\nJungen U18  Übernahme abgebrochen !  \n\n"
              "Bitte in Einstellungen unnötige Deklarierungen löschen und Vorgang wiederhohlen !");
    // nothing marked is left: the panel closed itself and checked the players
    EXPECT_FALSE(d.panel().shown);
    EXPECT_EQ(m[1], "Erledigt !");
    // The refusal concerns Jungen U18 alone: the pairs of Mixed X, taken before it, stay stored,
    // and D_B keeps its old pair.
    EXPECT_EQ(d.storedNames("D_C"), (Names{{"Name5", "Name6"}}));
    EXPECT_EQ(d.storedNames("D_B"), (Names{{"Name3", "Name4"}}));
}

TEST(ExchangeLoad, ByHandTheChosenOwnDisciplineTakesTheFileNameUnlessItHasABracket) {
    Desk d;
    d.s.discipline("D_C", "Senioren", true, true);
    dbf::Table& disz = d.s.tables().use("ko_disz").table();
    disz.row(18).setLogic("akt", true);  // D_C has a bracket
    // Neither name equals an own one, not even "Senioren 60" beside "Senioren", so both rows go
    // through the assignment by hand.
    writeLaptopFile(d.laptop, {d.pair("D_E", "Damen D", 5, 6, false, true), d.pair("D_F", "Senioren 60", 7, 8)});
    d.loadLaptopFile();
    d.take({4, 5});
    ASSERT_EQ(d.panel().arrowRow, 4);
    // Without a choice the click only brings the box; the arrow stays on the row, so nothing is
    // skipped.
    d.x.cmd_zuordnen_click();  // nothing chosen yet
    ASSERT_EQ(d.boxes(), QStringList{"Es wurde keine Zuordnung markiert !"});
    EXPECT_EQ(d.desk().messages()[0].timeoutMs, 2000);
    EXPECT_EQ(d.panel().arrowRow, 4);

    // The option counts the own disciplines from 0, so 1 is D_B.
    d.x.optionChosen(1);
    EXPECT_TRUE(d.panel().own[1].highlighted);
    EXPECT_EQ(d.s.state.doppel_suchen.trimmed(), "Damen-Doppel");
    d.x.cmd_zuordnen_click();
    EXPECT_EQ(d.own("D_B"), (ExchangeDesk::Own{"Damen D", false, true}));
    // The remembered entry has to follow the new name. With the old one it would no longer be
    // found in the page's list, and field 2 would come up empty at the next opening.
    EXPECT_EQ(d.s.state.combo_dop[1], doubles::aDopEntry("Damen D", "D_B"));
    // The search text is cleared after the assignment, so the next row starts without a choice.
    EXPECT_TRUE(d.s.state.doppel_suchen.isEmpty());
    EXPECT_FALSE(d.panel().own[1].enabled);
    EXPECT_EQ(d.panel().arrowRow, 5);

    // D_C has akt set, which protects its name and sex settings.
    d.x.optionChosen(2);
    d.x.cmd_zuordnen_click();
    // the bracket keeps its name and settings, its pairs are replaced all the same
    EXPECT_EQ(d.own("D_C"), (ExchangeDesk::Own{"Senioren", true, true}));
    EXPECT_FALSE(d.panel().shown);
    EXPECT_EQ(d.storedNames("D_B"), (Names{{"Name5", "Name6"}}));
    EXPECT_EQ(d.storedNames("D_C"), (Names{{"Name7", "Name8"}}));
    // The pairs are stored under the code of the own discipline chosen, not under the code they
    // had in the file.
    EXPECT_EQ(d.storedNames("D_E"), Names{});
}

TEST(ExchangeLoad, UnmarkingTheRowUnderTheArrowSkipsItAndAnOwnDisciplineIsFilledOnlyOnce) {
    Desk d;
    // two file disciplines under the own D_A's name: the second must not wipe the first's pairs
    writeLaptopFile(d.laptop, {d.pair("D_A", "Herren-Doppel", 5, 6), d.pair("D_C", "Herren-Doppel", 7, 8),
                               d.pair("D_D", "Mixed", 9, 10, false, false)});
    d.loadLaptopFile();
    // Row 0 goes into D_A by its name. Row 2 has the same name, but D_A is already filled in this
    // run, so it waits under the arrow together with row 3.
    d.take({0, 2, 3});
    ASSERT_TRUE(d.panel().wide);
    EXPECT_EQ(d.panel().arrowRow, 2);
    // Taking the mark away here means skipping the discipline: its row is locked and the arrow
    // goes on to the next marked one.
    d.x.checkRow(2, false);
    EXPECT_FALSE(d.panel().rows[2].enabled);
    EXPECT_EQ(d.panel().arrowRow, 3);
    // This was the last open row, so the panel closes by itself just as after an assignment.
    d.x.checkRow(3, false);
    EXPECT_FALSE(d.panel().shown);
    // Only the pair of row 0 arrived; 7/8 from the second discipline of that name was neither
    // added nor put in its place.
    EXPECT_EQ(d.storedNames("D_A"), (Names{{"Name5", "Name6"}}));
    EXPECT_EQ(d.storedNames("D_D"), Names{});
}

TEST(ExchangeLoad, ASecondLoadStartsClean) {
    Desk d;
    writeLaptopFile(d.laptop, {d.pair("D_A", "Herren-Doppel", 5, 6), d.pair("D_B", "Damen-Doppel", 7, 8)});
    d.loadLaptopFile();
    // The first load leaves marks, captions and the mark-all box set, so that the second one has
    // something to clear.
    d.x.checkAlle(true);
    EXPECT_TRUE(d.panel().rows[0].marked && d.panel().rows[1].marked);
    d.x.cmd_abbrechen();  // BEENDEN before taking: nothing taken, no check
    EXPECT_TRUE(d.boxes().isEmpty());
    EXPECT_EQ(d.storedNames("D_A"), (Names{{"Name1", "Name2"}}));

    // The same file is written again with just D_C in it. Rows 0 and 1 had pairs before and must
    // now be empty and locked.
    writeLaptopFile(d.laptop, {d.pair("D_C", "Mixed", 9, 10, false, false)});
    d.loadLaptopFile();
    for (int row = 0; row < doubles::kExchangeRows; ++row) {
        EXPECT_EQ(d.panel().rows[size_t(row)].enabled, row == 2) << row;
        EXPECT_FALSE(d.panel().rows[size_t(row)].marked) << row;
    }
    EXPECT_EQ(d.panel().rows[0].caption, "");
    EXPECT_FALSE(d.panel().checkAlle);
    EXPECT_TRUE(d.panel().cmdLoadEnabled);
}

TEST(ExchangeLoad, TheCheckCorrectsAndAddsPlayersAndCountsThemInItsBox) {
    Desk d;
    LaptopPair a = d.pair("D_A", "Herren-Doppel", 5, 6);
    // Number 77 is not in use here, so the unknown player keeps the number he has in the file.
    a.p1 = stranger(77, "Neu");  // added as 77
    a.p2 = participant(9);
    a.p2.nr = 400;  // missing here, found by his federation number
    // The federation number decides here: 400 is unknown, but NU-9 leads to participant 9, so the
    // pair's number is corrected and nobody is added.
    a.p2.internal = "NU-9";
    LaptopPair b = d.pair("D_A", "Herren-Doppel", 7, 8);
    // Number 5 belongs to Name5, so Anders cannot keep it. Neu was added before him as 77, and he
    // gets 78.
    b.p2 = stranger(5, "Anders");  // 5 is somebody else here: a new number
    // The own record needs the same federation number before the load, since the check compares
    // the file's player with it.
    d.s.teiln(9).setStr("internalnr", "NU-9");
    writeLaptopFile(d.laptop, {a, b});
    d.loadLaptopFile();
    d.take({0});
    const QStringList m = d.boxes();
    ASSERT_EQ(m.size(), 1);
    // Two were added, Neu as 77 and Anders as 78; one number was corrected, 400 to 9. The new
    // number for Anders counts as an addition and not as a correction.
    EXPECT_EQ(m[0],
              "Erledigt !  'Doppel_Mldg.dbf'  eingelesen.\n\n   2  Teilnehmer sind neu hinzugekommen !\n"
              "  1  LfdNr in Doppel-Mldg korrigiert !");
    EXPECT_EQ(d.desk().messages()[0].title, "INFO");
    EXPECT_EQ(d.x.counts().added, 2);
    // The pair of D_B comes first because it was left in place; the pairs of D_A were replaced and
    // follow behind it.
    EXPECT_EQ(d.s.stored(),
              (std::vector<std::tuple<QString, int, int>>{{"D_B", 3, 4}, {"D_A", 77, 9}, {"D_A", 7, 78}}));
    // the page's list holds the added players, and the other machines have them at once
    EXPECT_NE(d.s.recnoOf(77), 0);
    EXPECT_NE(d.s.recnoOf(78), 0);
    dbf::TablePtr ext = dbf::Table::open(d.s.dir.file("shared/_Ext_ko_Teiln.dbf"), dbf::OpenMode::Shared);
    // The last record is Anders, the later of the two additions.
    EXPECT_EQ(ext->row(ext->recordCount()).trimmed("name"), "Anders");
}

// Where the chosen path leads and which file is read there.
struct PathCase {
    const char* name;
    const char* chosen;   // {laptop} the other laptop's folder, {shared} the own shared folder
    const char* placeIn;  // where the file lies: "laptop" or "shared/DOPPEL_MELDUNGEN"
    const char* fileName;
};
// GoogleTest finds this function through the type's namespace and prints the case's name for a
// parameter instead of its raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ExchangePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExchangePaths, TheFolderOfTheChosenFileIsRead) {
    const PathCase& c = GetParam();
    Desk d;
    // The path of the own share case is written in lower case, so the computer's name has to be
    // recognised without regard to case.
    d.x.env().ownNetworkName = "KO-LAPTOP";
    // Stands in for reaching a network path: the share's prefix is cut off and the rest is looked
    // up in the laptop folder, so "//PC2/EXTERNE_v_ERGEBNISANZEIGE/other.dbf" becomes other.dbf
    // there. The own share cannot be reached this way, as its file lies in
    // shared/DOPPEL_MELDUNGEN.
    d.x.env().reach = [&d](const QString& p) {
        // the other computer's share is the test's laptop folder
        QString rest = p.mid(QStringLiteral("//PC2/EXTERNE_v_ERGEBNISANZEIGE/").size());
        return QDir(d.laptop).filePath(rest);
    };
    const QString folder = d.s.dir.file(QString::fromLatin1(c.placeIn));
    writeLaptopFile(folder, {d.pair("D_B", "Damen-Doppel", 5, 6, false, true)}, QString::fromLatin1(c.fileName));
    // The neighbouring table is empty. If the chosen other.dbf were read in place of the
    // registrations beside it, there would be no pairs and no panel.
    writeLaptopFile(folder, {}, "other.dbf");
    d.load(QString::fromLatin1(c.chosen).replace("{laptop}", d.laptop));
    ASSERT_TRUE(d.panel().shown) << d.boxes().join('|').toStdString();
    EXPECT_EQ(d.panel().rows[1].caption, "Damen-Doppel");
}

// The cases vary two things: the spelling of the file's name on the disk, and whether the chosen
// path is local, the own share or another computer's share.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangePaths,
    ::testing::Values(
        PathCase{"FileNameInLowerCase", "{laptop}/doppel_mldg.dbf", "laptop2", "doppel_mldg.dbf"},
        PathCase{"AnotherTableOfTheFolderChosen", "{laptop}/other.dbf", "laptop2", "Doppel_Mldg.DBF"},
        PathCase{"OwnShareOverTheNetwork", "//ko-laptop/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN/Doppel_Mldg.DBF",
                 "shared/DOPPEL_MELDUNGEN", "Doppel_Mldg.DBF"},
        PathCase{"AnotherComputersShare", "//PC2/EXTERNE_v_ERGEBNISANZEIGE/other.dbf", "laptop2", "DOPPEL_MLDG.DBF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExchangeLoad, AFileOfAnotherDayIsTakenOnlyAfterTheDateQuestion) {
    // A new desk for each answer, so that neither the boxes nor the panel of the first round reach
    // the second.
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        Desk d;
        const QString path = writeLaptopFile(d.laptop, {d.pair("D_B", "Damen-Doppel", 5, 6, false, true)});
        writeLaptopFile(d.laptop, {}, "other.dbf");
        QFile f(path);
        // The time can only be set on an open file, and ReadWrite keeps the contents where
        // WriteOnly would empty them.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 20), QTime(18, 0)), QFileDevice::FileModificationTime));
        f.close();
        // The answer has to be queued before the load, because the question comes up while load()
        // is running.
        d.desk().answers = {answer};
        d.load(QDir(d.laptop).filePath("other.dbf"));
        const std::vector<testing_support::Shown> m = d.desk().messages();
        ASSERT_EQ(m.size(), 1u);
        // The box names the registrations file that will be read, although other.dbf was the file
        // chosen.
        EXPECT_EQ(m[0].text, QDir(d.laptop).filePath("Doppel_Mldg.DBF") +
                                 "\n\nFILE: 'Doppel_Mldg.dbf'  wurde nicht heute gespeichert, sondern am: 20.12.26"
                                 "\n\nTrotzdem einbinden ?");
        EXPECT_EQ(m[0].title, "ACHTUNG:");
        EXPECT_EQ(m[0].defaultButton, 1);
        EXPECT_EQ(d.panel().shown, answer == platform::Answer::Yes);
    }
}

TEST(ExchangeLoad, TheOwnListAndAFolderWithoutTheFileAreNotRead) {
    Desk d;
    // The own list is recognised although its name is spelled here in lower case.
    d.load(d.s.dir.file("doppel_mldg.dbf"));
    d.load(d.s.dir.file("ko_teiln.dbf"));  // any table of the working folder means the own list
    EXPECT_EQ(d.boxes(),
              QStringList(2, "Nicht Externe sondern die Eigene Datei wurde gewählt !\n\n Vorgang wird abgebrochen !"));
    writeLaptopFile(d.laptop, {}, "other.dbf");
    d.load(QDir(d.laptop).filePath("other.dbf"));
    // The count stays at two: a folder without the registrations file ends the load without a
    // further box.
    EXPECT_EQ(d.boxes().size(), 2);
    EXPECT_FALSE(d.panel().shown);
    // a file without pairs
    writeLaptopFile(d.laptop, {});
    d.loadLaptopFile();
    EXPECT_EQ(d.boxes().last(), "Keine Doppelmeldungen in diesem File vorhanden !");
    EXPECT_FALSE(d.panel().shown);
    // The staging table must not stay open after a refused load.
    EXPECT_FALSE(d.s.tables().isOpen("__Doppel_Mldg"));
}

// A file the exchange cannot take and one it upgrades.
struct FileCase {
    const char* name;
    std::function<void(const QString& path)> spoil;
    bool taken;
};
// As with PathCase, this gives failures the case's name.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ExchangeFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ExchangeFiles, ADamagedOrForeignFileIsRefusedAndTheOwnListStaysAsItWas) {
    const FileCase& c = GetParam();
    Desk d;
    const QString path = writeLaptopFile(d.laptop, {d.pair("D_A", "Herren-Doppel", 5, 6)});
    // The spoiling starts from a valid file with one pair, so a refusal is due to that one change.
    c.spoil(path);
    // Taken after the page has opened and before the load, so a difference can only come from the
    // load itself.
    const QByteArray before = testing_support::fileBytes(d.s.dir.file("Doppel_Mldg.dbf"));
    d.loadLaptopFile();
    EXPECT_EQ(d.panel().shown, c.taken);
    if (!c.taken) {
        const std::vector<testing_support::Shown> m = d.desk().messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].title, "Datei fehlerhaft !");
        EXPECT_TRUE(m[0].text.startsWith("'" + QDir(d.laptop).filePath("Doppel_Mldg.DBF") + "'"))
            << m[0].text.toStdString();
        // Comparing the bytes also catches a rewrite that would leave the same pairs in the list.
        EXPECT_EQ(testing_support::fileBytes(d.s.dir.file("Doppel_Mldg.dbf")), before);
        return;
    }
    // The upgraded file must be usable and not just accepted, so its pair is taken into D_A.
    d.take({0});
    EXPECT_EQ(d.storedNames("D_A"), (Names{{"Name5", "Name6"}}));
}

void truncate(const QString& path) {
    QFile f(path);
    // ASSERT_TRUE leaves only this helper when it fails; the test that called it runs on with the
    // file as it is.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() - 100);
}
void garbage(const QString& path) {
    QFile f(path);
    // WriteOnly empties the file first, so nothing of the table's header is left.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2000, 'x'));
}
void foreign(const QString& path) {
    // A readable table with one record but other fields: it has to be refused for its structure,
    // not for being damaged or empty.
    dbf::TablePtr t = dbf::Table::create(path, store::def::ko_teiln());
    t->row(t->appendBlank()).setStr("name", "Meier");
}
void older(const QString& path) {
    // an older registration list without the last three fields
    dbf::TablePtr t = dbf::Table::open(path);
    dbf::Structure f = store::def::Doppel_Mldg();
    // Dropping the last three definitions gives the shorter structure; the pair is then copied
    // into a temporary table of that form.
    f.resize(f.size() - 3);
    dbf::TablePtr o = dbf::Table::createTemp(f);
    o->appendFrom(*t);
    // The source is closed before the shorter table is saved under the same path.
    t->close();
    o->saveAs(path);
}

// A list claiming more pairs than twelve disciplines of 999 participants hold, and one larger
// than such a list can be: refused before its records are read.
void pastTheLimit(const QString& path) { testing_support::claimRecords(path, 12 * 999 + 1); }
void sparse(const QString& path) { testing_support::claimRecords(path, 5'900'000); }

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeFiles,
                         ::testing::Values(FileCase{"Truncated", truncate, false}, FileCase{"NoTable", garbage, false},
                                           FileCase{"ParticipantsTable", foreign, false},
                                           FileCase{"OlderStructureIsUpgraded", older, true},
                                           FileCase{"MorePairsThanTheTournamentHolds", pastTheLimit, false},
                                           FileCase{"ASparseFileOfMillions", sparse, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExchangeLoad, UnsavedPairsAreAskedForBeforeThePanelShows) {
    for (const platform::Answer answer : {platform::Answer::Yes, platform::Answer::No}) {
        Desk d;
        // Two double clicks in a row form the pair 5/6 in D_A, the discipline field 1 opened, and
        // leave it unsaved.
        d.s.dblclick(5);
        d.s.dblclick(6);
        ASSERT_TRUE(*d.s.state.s_speichern);
        writeLaptopFile(d.laptop, {d.pair("D_C", "Mixed", 9, 10, false, false)});
        d.desk().answers = {answer};
        d.loadLaptopFile();
        ASSERT_TRUE(d.panel().shown);
        const std::vector<testing_support::Shown> m = d.desk().messages();
        ASSERT_GE(m.size(), 1u);
        EXPECT_EQ(m[0].text, "'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
        EXPECT_EQ(m[0].defaultButton, 1);
        // The mark is cleared by either answer, so closing the panel does not ask a second time.
        EXPECT_FALSE(*d.s.state.s_speichern);
        // Leaving without taking anything means that the stored list can differ only through the
        // answer given.
        d.x.cmd_abbrechen();
        // Ja kept the pair 5/6, Nein dropped it with the close
        const Names expected =
            answer == platform::Answer::Yes ? Names{{"Name1", "Name2"}, {"Name5", "Name6"}} : Names{{"Name1", "Name2"}};
        EXPECT_EQ(d.storedNames("D_A"), expected);
        EXPECT_FALSE(*d.s.state.s_speichern);
    }
}

TEST(ExchangeLoad, ALoadCancelledInItsFileDialogKeepsThePairsAndTheirMark) {
    Desk d;
    d.s.dblclick(5);
    d.s.dblclick(6);
    // No file was queued on the desk, which counts as a cancelled dialog.
    d.x.cmd_dmldg_laden();  // no file chosen
    EXPECT_TRUE(*d.s.state.s_speichern);
    EXPECT_EQ(d.s.pairsShown(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 6}}));
    // Not even the question about unsaved pairs came up, so it is asked only once a file has been
    // chosen. Asking earlier could drop the pair 5/6 for a load that never happens.
    EXPECT_TRUE(d.boxes().isEmpty());
    EXPECT_TRUE(d.covers.isEmpty());
}

TEST(ExchangeLoad, TheFileDialogAsksForTheOtherLaptopsFile) {
    Desk d;
    d.x.cmd_dmldg_laden();
    // The dialog is recorded even though it is cancelled, so its title and file label can be read
    // without any file on disk.
    ASSERT_EQ(d.desk().count("file"), 1);
    EXPECT_EQ(d.desk().shown.back().title, "\"Doppel_Mldg.DBF\" einlesen.    (vom KO-Setzprogr. des 2.Laptops)");
    ASSERT_EQ(d.desk().openChoices.size(), 1u);
    EXPECT_EQ(d.desk().openChoices[0].fileLabel, "Doppel_Mldg");
}

}  // namespace

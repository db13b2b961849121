// The page for taking in a bracket file: its list and toggle, the choice of a discipline with
// the overwrite question, the four sources with VYK's path, the file's name and date checks,
// the import's outcome on the page, and the way back.
#include "participants/extern_page.h"

#include "exchange/bracket_file.h"
#include "store/formset_state.h"
#include "support/held_table.h"
#include "support/test_support.h"

#include "import_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testing_support::HeldElsewhere;
using testing_support::ImportDesk;
using testing_support::Shown;

namespace {

// The own computer's name as the page is given it. Network paths are checked against it without
// regard to case and as a whole name: \\kolap is the own computer, \\KOLAP2 is not.
const QString kOwn = QStringLiteral("KOLAP");

struct Page5 : ::testing::Test {
    ImportDesk d;
    store::FormsetState state;
    std::vector<participants::ImportRequest> requests;
    // false: the import hook returns outcome without touching a table. true: it runs
    // extern_einbinden on the test's tables. In both cases the request is recorded first.
    bool realImport = false;
    participants::ImportOutcome outcome{true, {}, 0, 0};
    int shownPage = 0, startPage = 0;
    QString own = kOwn;
    QString floppy;
    // Declared last so that it is destroyed first, while the desk, the state and the members its
    // hooks reach through this still exist.
    std::unique_ptr<participants::ExternPage> page;

    Page5() {
        // Herren A has no bracket yet, Jungen U15 has one, Damen has one too
        d.t.participants(8);
        d.discipline("E_A", "Herren A");
        d.t.discipline("E_B", "Jungen U15", 16).discipline("E_C", "Damen", 16);
        d.t.fullBlock("E_B", 16, 8);
        d.t.fullBlock("E_C", 16, 8);
        // No table stays open from the seeding, so the page has to open what it needs itself, and
        // the tests can check later what it has closed.
        d.tables().closeAll();
    }

    // Builds a new page in place of the previous one; the desk, the recorded requests and the
    // counters live on. floppy goes into the context here, so a test sets it before calling make()
    // or chosen().
    participants::ExternPage& make() {
        participants::ExternPageHooks h;
        h.showPage = [this] { ++shownPage; };
        h.toStartPage = [this] { ++startPage; };
        h.einbinden = [this](const participants::ImportRequest& r) {
            requests.push_back(r);
            return realImport ? participants::extern_einbinden(d.ctx, r) : outcome;
        };
        page = std::make_unique<participants::ExternPage>(
            participants::ExternPageContext{d.t.env(d.run, state), own, floppy}, std::move(h));
        return *page;
    }
    const participants::ExternPageModel& m() const { return page->model(); }

    // Opened and the discipline chosen (an existing bracket agreed to be overwritten).
    participants::ExternPage& chosen(const QString& code) {
        make();
        page->open();
        page->check_ein_click(1);
        // The Yes is meant for the overwrite question. A discipline without a bracket asks nothing
        // and would leave the answer queued for the next box, which is why the answers are cleared
        // below together with the recorded boxes. Callers therefore queue their own answers after
        // this call.
        d.desk().answers = {platform::Answer::Yes};
        page->list1_choose(code);
        EXPECT_TRUE(m().con2) << code;
        d.desk().shown.clear();
        d.desk().answers.clear();
        return *page;
    }

    // Creates the folder when it is missing and returns its full path, so asking for a folder is
    // not a mere lookup: it exists from then on.
    QString folder(const QString& relative) {
        const QString f = d.dir.file(relative);
        QDir().mkpath(f);
        return f;
    }
    QString workSub() { return folder(exchange::kVykWorkSubfolder); }
    QString sharedSub() { return folder(QStringLiteral("shared/") + exchange::kVykSubfolder); }
    // A bracket file of 16 slots; daysOld back from today.
    QString file(const QString& in, const QString& name, const QString& code = QStringLiteral("E_A"), int daysOld = 0) {
        const QString p = QDir(in).filePath(name);
        testing_support::writeBracketFile(p, exchange::extKoFeldStructure(), code, 16);
        QFile f(p);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it as WriteOnly
        // would. The time comes from the test clock, so that "today" means the same day here as in
        // the expected texts.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(d.t.clock().now().addDays(-daysOld), QFileDevice::FileModificationTime));
        return p;
    }
    // VYK's path table with a decoy record before the path.
    void vykSays(const QString& path) {
        dbf::TablePtr t = dbf::Table::create(QDir(d.tables().sharedFolder()).filePath(exchange::kVykPathTable),
                                             {dbf::C("KO_VYK", 10), dbf::C("Zweck", 10), dbf::C("Daten", 120)});
        // Both records carry VYK, so the key in Zweck has to decide. It is written as " PFAD "
        // with a blank in front, which a comparison without trimming would miss. The empty third
        // value marks the record that gets the path.
        for (const auto& [who, what, data] : {std::tuple{"VYK", "DRUCKER", "LPT1"}, std::tuple{"VYK", " PFAD ", ""}}) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setStr("KO_VYK", QString::fromLatin1(who));
            r.setStr("Zweck", QString::fromLatin1(what));
            r.setStr("Daten", data[0] ? QString::fromLatin1(data) : path);
        }
        t->close();
    }
    QStringList texts() {
        QStringList out;
        // Title and text are joined with a colon and a blank. A title that ends in a colon gives
        // two, as in "ABBRUCH:: ", and a box without a title gives a text that starts with ": ".
        // The expected boxes below are written that way.
        for (const Shown& s : d.desk().messages()) out << s.title + QStringLiteral(": ") + s.text;
        return out;
    }
};

TEST_F(Page5, ListsTheDisciplinesWithoutBracketUntilTheFilterIsSwitchedOff) {
    make();
    ASSERT_TRUE(page->open());
    EXPECT_EQ(state.p_page, 5);
    EXPECT_EQ(shownPage, 1);
    ASSERT_EQ(m().list1.size(), 1u);
    EXPECT_EQ(m().list1[0].bemerkung, "Herren A");
    EXPECT_EQ(m().list1[0].disz, "E_A");
    EXPECT_FALSE(m().container1);
    EXPECT_EQ(m().checkCaption(), "AUS");

    // once Herren A has its bracket too, nothing is missing
    d.tables().use("ko_disz").table().row(1).setLogic("akt", true);
    page->open();
    EXPECT_TRUE(m().list1.empty());
    EXPECT_TRUE(m().container1);
    EXPECT_FALSE(m().con2);
    page->check_ein_click(1);
    EXPECT_EQ(m().checkCaption(), "EIN");
    EXPECT_FALSE(m().container1);
    QStringList codes;
    for (const auto& r : m().list1) codes << r.disz;
    EXPECT_EQ(codes.join(' '), "E_A E_B E_C");
    // a chosen discipline keeps its sources until the filter hides them all
    d.desk().answers = {platform::Answer::Yes};
    page->list1_choose("E_B");
    ASSERT_TRUE(m().con2);
    // With Herren A marked too, the filter leaves an empty list. The sources have to go with it,
    // since the discipline chosen before is no longer shown.
    page->check_ein_click(0);
    EXPECT_TRUE(m().container1);
    EXPECT_FALSE(m().con2);
}

TEST_F(Page5, ADisciplineWithABracketIsOfferedOnlyAfterTheOperatorAgreesToOverwriteIt) {
    // No comes first and Yes last, so the page left after the loop has Jungen U15 chosen with
    // overwrite "JA". The choice of E_A below then also shows that this agreement is not carried
    // over to another discipline.
    for (const platform::Answer a : {platform::Answer::No, platform::Answer::Yes}) {
        make();
        page->open();
        page->check_ein_click(1);
        d.desk().shown.clear();
        d.desk().answers = {a};
        page->list1_choose("E_B");
        const std::vector<Shown> shown = d.desk().messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "ACHTUNG:");
        EXPECT_EQ(shown[0].text, "KO-Feld  'Jungen U15'  existiert schon !\n\n'Jungen U15'  überschreiben ?");
        EXPECT_EQ(shown[0].defaultButton, 1);  // No
        EXPECT_EQ(shown[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(m().con2, a == platform::Answer::Yes);
        if (a == platform::Answer::Yes) {
            EXPECT_EQ(m().overwrite, "JA");
            EXPECT_EQ(m().lbl_disz, "E_B.dbf");
            EXPECT_EQ(m().chosenRow, 1);
        } else {
            EXPECT_EQ(m().chosenRow, -1);  // so that it can be chosen again
        }
    }
    // without a bracket there is nothing to ask
    d.desk().shown.clear();
    page->list1_choose("E_A");
    EXPECT_TRUE(d.desk().messages().empty());
    EXPECT_EQ(m().overwrite, "NEIN");
    EXPECT_TRUE(m().con2);
}

TEST_F(Page5, ParticipantsHeldByVykStopTheChoiceWithTheGuardsBox) {
    make();
    page->open();
    // Taken after open() on purpose: an exclusive hold succeeds just when nobody else has ko_teiln
    // open, so the assertion below also shows that opening the page leaves no hold on that table.
    HeldElsewhere vyk(d.tables().pathOf("ko_teiln"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(vyk.holding());
    d.desk().shown.clear();
    page->list1_choose("E_A");
    ASSERT_EQ(d.desk().messages().size(), 1u);
    EXPECT_TRUE(d.desk().messages()[0].text.contains("(KO-Teilnehmer Daten)"));
    EXPECT_FALSE(m().con2);
    EXPECT_FALSE(d.tables().isOpen("ko_disz"));
}

// The working-folder button and the shared-folder button, with what VYK's path says.
struct SourceCase {
    const char* what;
    bool sharedButton;    // Cmd1_Festplatte, else Cmd2_Festplatte
    // An empty string is a case of its own: the table exists but its path is empty. nullptr
    // creates no table at all.
    const char* vykPath;  // "<work>" = the working folder; nullptr = no path table
    const char* files;    // "w:" + name in the working folder's subfolder, "s:" in the shared one
    const char* taken;    // "w:..." / "s:..." as files; "" = nothing taken
    bool named;           // taken as the named form (m_di2)
    const char* box;      // the beginning of the one box, or "" for none
    const char* refusal;  // Cont_Fehler_Mdg's text, or ""
};

// googletest finds this by argument-dependent lookup and prints the case's words in a failure;
// without it the bytes of the struct would appear.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.what; }

class Source : public Page5, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(Source, LooksWhereVyksPathSaysAndTakesTheNamedFileFirst) {
    const SourceCase& c = GetParam();
    QString p = QString::fromUtf8(c.vykPath ? c.vykPath : "");
    p.replace(QStringLiteral("<work>"), d.tables().workFolder());
    if (c.vykPath) vykSays(p);
    // The subfolders come into being through workSub() and sharedSub(), that is, just for the
    // prefixes a case uses. The case without VYK's subfolder depends on this: it lists a "w:" file
    // alone, and an earlier call of sharedSub() would create the very folder it needs to be
    // absent.
    for (const QString& f : QString::fromUtf8(c.files).split(' ', Qt::SkipEmptyParts))
        file(f.startsWith("w:") ? workSub() : sharedSub(), f.mid(2));
    chosen("E_A");
    if (c.sharedButton)
        page->cmd1_festplatte();
    else
        page->cmd2_festplatte();

    const QString taken = QString::fromUtf8(c.taken);
    if (taken.isEmpty()) {
        EXPECT_TRUE(requests.empty());
    } else {
        ASSERT_EQ(requests.size(), 1u);
        const QString want = QDir(taken.startsWith("w:") ? workSub() : sharedSub()).filePath(taken.mid(2));
        // The request carries the path in one of two members: m_di2 for the named form, m_di1 for
        // the older form with just the code. The other one has to be empty.
        EXPECT_EQ(c.named ? requests[0].m_di2 : requests[0].m_di1, want);
        EXPECT_TRUE((c.named ? requests[0].m_di1 : requests[0].m_di2).isEmpty());
        EXPECT_FALSE(requests[0].x2oK);
        EXPECT_EQ(requests[0].diszRecno, 1);
        EXPECT_FALSE(requests[0].overwrite);
    }
    const QStringList shown = texts();
    if (QString::fromUtf8(c.box).isEmpty())
        EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ");
    else
        EXPECT_TRUE(shown.size() == 1 && shown[0].startsWith(QString::fromUtf8(c.box))) << shown.join(" | ");
    // In these cases a failure is told either by a box or by the two labels, not by both, so the
    // labels must stay hidden when refusal is empty.
    EXPECT_EQ(m().cont_fehler_mdg.shown, *c.refusal != 0);
    EXPECT_EQ(m().label_abbr.shown, *c.refusal != 0);
    if (*c.refusal) {
        EXPECT_EQ(m().cont_fehler_mdg.text, QString::fromUtf8(c.refusal));
    }
}

const char* const kNotHere =
    "KO-File: 'Herren A'  nicht vom VYK-Prg. auf diese Festplatte gespeichert !\n( KO-SubDir:  .\\vyk__n__ko\\ )";
const char* const kElsewhere = ": Die Pfadeingabe im zuletzt aufgerufenen VYK-Programm\nist nicht der eigene Rechner";

// For the working-folder button a missing path, an empty one, the working folder itself and
// another drive lead to the own subfolder. A path on C: through Externe_v_Ergebnisanzeige, in
// either spelling of its case, leads to the shared one, and a network path is refused even when it
// names the own computer. The shared-folder button reads that network path as local. Where both
// forms lie in the folder searched, the named one wins, whatever order they were written in. The
// words in what become the test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Folders, Source,
    ::testing::Values(
        SourceCase{"working folder, named before older", false, nullptr, "w:E_A__HERREN_A.DBF w:E_A.DBF s:E_A.DBF",
                   "w:E_A__HERREN_A.DBF", true, "", ""},
        SourceCase{"working folder, older form", false, "", "w:e_a.dbf", "w:e_a.dbf", false, "", ""},
        SourceCase{"working folder named by VYK", false, "<work>", "w:E_A__HERREN_A.DBF", "w:E_A__HERREN_A.DBF", true,
                   "", ""},
        SourceCase{"VYK names another drive", false, R"(D:\VYK\Daten)", "w:E_A__HERREN_A.DBF s:E_A__HERREN_A.DBF",
                   "w:E_A__HERREN_A.DBF", true, "", ""},
        SourceCase{"VYK names the shared folder", false,
                   R"(C:\Externe_v_Ergebnisanzeige\vom__VYK__erzeugte__KO-Endrunden)", "w:E_A__HERREN_A.DBF s:E_A.DBF",
                   "s:E_A.DBF", false, "", ""},
        SourceCase{"nothing in the working folder", false, nullptr, "s:E_A__HERREN_A.DBF", "", false, "", kNotHere},
        SourceCase{"nothing in the shared folder either", false, R"(C:\EXTERNE_v_ERGEBNISANZEIGE)",
                   "w:E_A__HERREN_A.DBF", "", false, "",
                   "KO-File: 'Herren A'  nicht vom VYK-Prg. auf diese Festplatte gespeichert !\n"
                   "( KO-SubDir:  .\\vyk__n__ko\\ )\nAuch nicht in C:Externe_v_Erg..."},
        SourceCase{"working folder refuses the own share", false, R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE)",
                   "w:E_A__HERREN_A.DBF s:E_A__HERREN_A.DBF", "", false, kElsewhere, ""},
        SourceCase{"shared folder, named before older", true, nullptr, "s:E_A.DBF s:E_A__HERREN_A.DBF",
                   "s:E_A__HERREN_A.DBF", true, "", ""},
        SourceCase{"shared folder reads the own share locally", true, R"(\\kolap\EXTERNE_v_ERGEBNISANZEIGE)",
                   "s:E_A.DBF", "s:E_A.DBF", false, "", ""},
        SourceCase{"shared folder refuses a computer whose name begins with the own", true,
                   R"(\\KOLAP2\EXTERNE_v_ERGEBNISANZEIGE)", "s:E_A__HERREN_A.DBF", "", false, kElsewhere, ""},
        SourceCase{
            "shared folder sends the working folder to the third button", true, "<work>",
            "s:E_A__HERREN_A.DBF w:E_A__HERREN_A.DBF", "", false,
            "ABBRUCH:: Bitte die 3. Möglichkeit wählen !\n\nPfad ist direktes Unterverzeichnis vom KO-Programm !", ""},
        SourceCase{"shared folder without VYK's subfolder", true, R"(D:\VYK)", "w:E_A__HERREN_A.DBF", "", false,
                   ": noch keine Daten vom VYK-Prg. gespeichert !", ""},
        SourceCase{"shared folder without the file", true, nullptr, "s:E_B__JUNGEN_U15.DBF", "", false,
                   "ABBRUCH:: HERREN_A  vom VYK noch nicht gespeichert !", ""}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

// Refusing the working folder leaves con2 on, because the operator is to press another button
// next, and the box has a timeout of 2000 ms. The working-folder button then finds no file, and
// that failure does hide the sources.
TEST_F(Page5, TheSharedFolderButtonKeepsItsSourcesOnlyForTheWorkingFolderRefusal) {
    vykSays(d.tables().workFolder());
    chosen("E_A");
    page->cmd1_festplatte();
    ASSERT_EQ(d.desk().messages().size(), 1u);
    EXPECT_EQ(d.desk().messages()[0].timeoutMs, 2000);
    EXPECT_TRUE(m().con2);
    page->cmd2_festplatte();
    EXPECT_FALSE(m().con2);
}

// The removable-drive button: the chosen file's name decides.
struct UsbCase {
    const char* what;
    const char* chosen;  // in the stick's folder; "" = cancelled
    bool taken;
    bool named;
    bool x2oK;
    const char* box;      // "" = none
    const char* refusal;  // Cont_Fehler_Mdg
};

void PrintTo(const UsbCase& c, std::ostream* os) { *os << c.what; }

class Usb : public Page5, public ::testing::WithParamInterface<UsbCase> {};

TEST_P(Usb, TakesOnlyTheChosenDisciplinesFile) {
    const UsbCase& c = GetParam();
    chosen("E_A");
    const QString stick = folder("stick");
    const QString path = *c.chosen ? file(stick, QString::fromUtf8(c.chosen)) : QString();
    d.desk().files = {path};
    page->cmd_usb();
    // shown is read here instead of messages() because it records the file dialog as well, and the
    // dialog comes first.
    const std::vector<Shown> shown = d.desk().shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].kind, "file");
    EXPECT_EQ(shown[0].title, "\"E_A__HERREN_A.DBF\" einlesen.    (vom VYK Progr. /KO-Setzprogr.)");
    EXPECT_TRUE(shown[0].text.startsWith("E_A__HERREN_A...")) << shown[0].text;
    if (!*c.chosen) {
        EXPECT_TRUE(m().con2);  // cancelled: the sources stay
        EXPECT_TRUE(requests.empty());
        return;
    }
    EXPECT_FALSE(m().con2);
    if (c.taken) {
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(c.named ? requests[0].m_di2 : requests[0].m_di1, path);
        EXPECT_EQ(requests[0].x2oK, c.x2oK);
    } else {
        EXPECT_TRUE(requests.empty());
    }
    const QStringList boxes = texts();
    if (*c.box) {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], QString::fromUtf8(c.box));
        EXPECT_EQ(d.desk().messages()[0].icon, platform::Icon::Stop);
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ");
    }
    EXPECT_EQ(m().cont_fehler_mdg.shown, *c.refusal != 0);
    if (*c.refusal) {
        EXPECT_EQ(m().cont_fehler_mdg.text, QString::fromUtf8(c.refusal));
        EXPECT_TRUE(m().label_abbr.shown);
    }
}

// Where the file name has a name part, that part decides, not the code: e_d__herren_a.dbf is taken
// for Herren A with x2oK set, and E_A__HERREN_B.DBF is refused although its code is right. The
// older form has no name part, so there the code has to match: E_A.DBF passes, E_D.DBF does not.
INSTANTIATE_TEST_SUITE_P(
    Files, Usb,
    ::testing::Values(
        UsbCase{"cancelled", "", false, false, false, "", ""},
        UsbCase{"the named file", "E_A__HERREN_A.DBF", true, true, false, "", ""},
        UsbCase{"the named file of another code", "e_d__herren_a.dbf", true, true, true, "", ""},
        UsbCase{"the older file", "E_A.DBF", true, false, false, "", ""},
        UsbCase{"the older file of another code", "E_D.DBF", false, false, false,
                "Falsche KO-Datei !: Falsche Datei ausgewählt !\nHerren A   ist die Datei 'E_A'",
                "   Datei:   'E_D.DBF'    ist nicht die gesuchte KO-Disziplin 'Herren A'"},
        UsbCase{"another discipline's name", "E_A__HERREN_B.DBF", false, false, false,
                "Falsche KO-Datei !: Falsche Datei ausgewählt !\nHerren A   ist die Datei 'E_A_Herren A'\n\n"
                "oder mindestens die Bezeichnung:  'HERREN_A'\nsollte übereinstimmen !\n\ngewählt wurde:  'HERREN_B'",
                "   Datei:   'E_A__HERREN_B.DBF  ist nicht die gesuchte KO-Disziplin 'Herren A'"}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST_F(Page5, TheFloppyButtonLooksOnlyForTheNamedFileOnDriveA) {
    // no drive A: on this system
    chosen("E_A");
    page->cmd_disk();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(m().cont_fehler_mdg.text, "KO-File: 'Herren A'  nicht auf dieser Diskette gespeichert !");
    EXPECT_TRUE(m().label_abbr.shown);

    floppy = folder("floppy");
    file(floppy, "E_A.DBF");
    chosen("E_A");
    page->cmd_disk();
    EXPECT_TRUE(requests.empty());  // the older form is not looked for
    const QString named = file(floppy, "E_A__HERREN_A.DBF");
    chosen("E_A");
    page->cmd_disk();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_di2, named);
}

TEST_F(Page5, AFileNotSavedTodayIsTakenOnlyAfterTheOperatorsYes) {
    for (const bool usb : {false, true}) {
        for (const platform::Answer a : {platform::Answer::No, platform::Answer::Yes}) {
            // The fixture lives through all four rounds, so the request of an earlier round must
            // go before the count below means anything.
            requests.clear();
            const QString path = file(usb ? folder("stick") : workSub(), "E_A__HERREN_A.DBF", "E_A", 1);
            chosen("E_A");
            d.desk().files = {path};
            // Queued after chosen(), which empties the queue. The file set above is there for the
            // removable-drive button; the working-folder button finds its file by itself.
            d.desk().answers = {a};
            if (usb)
                page->cmd_usb();
            else
                page->cmd2_festplatte();
            const std::vector<Shown> shown = d.desk().messages();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "ACHTUNG:");
            EXPECT_EQ(shown[0].text,
                      QDir::toNativeSeparators(path) + "\n\nKO-Feld wurde nicht heute gespeichert, sondern am: " +
                          d.t.clock().today().addDays(-1).toString("dd.MM.yy") + "\n\nTrotzdem einbinden ?");
            EXPECT_EQ(shown[0].defaultButton, 1);
            EXPECT_EQ(shown[0].icon, usb ? platform::Icon::Question : platform::Icon::Stop);
            EXPECT_EQ(requests.size(), a == platform::Answer::Yes ? 1u : 0u);
            // No: the sources hidden, no label changed
            EXPECT_FALSE(m().con2);
            EXPECT_EQ(m().label_ok.shown, a == platform::Answer::Yes);
            EXPECT_FALSE(m().label_abbr.shown);
        }
    }
}

TEST_F(Page5, ShowsTheImportsOutcome) {
    file(workSub(), "E_A__HERREN_A.DBF");
    // done, with the note that an unexpected block was overwritten
    outcome = {true, QStringLiteral("Disziplin war vorhanden, und wird jetzt überschrieben !"), 0, 0};
    chosen("E_A");
    // The hook reads outcome when the button is pressed, so it can be changed between two runs on
    // the same page.
    page->cmd2_festplatte();
    EXPECT_EQ(m().label_ok.text, "'Herren A'  erledigt !!");
    EXPECT_TRUE(m().label_ok.shown);
    EXPECT_TRUE(m().label_fehler.shown);
    EXPECT_EQ(m().label_fehler.text, "Disziplin war vorhanden, und wird jetzt überschrieben !");
    EXPECT_FALSE(m().label_abbr.shown);
    // given up
    outcome = {false, QStringLiteral("FILE: 'Herren A'  Datenfehler, File zu klein."), 0, 0};
    // The prepared outcome wrote nothing, so Herren A still has no bracket and choosing it again
    // raises no question.
    page->list1_choose("E_A");
    // the next choice hides the last outcome
    EXPECT_FALSE(m().label_ok.shown);
    EXPECT_FALSE(m().label_fehler.shown);
    page->cmd2_festplatte();
    EXPECT_FALSE(m().label_ok.shown) << "no success beside the abort";
    EXPECT_TRUE(m().label_abbr.shown);
    EXPECT_EQ(m().label_abbr.text, "Fehler:  Vorgang abgebrochen !");
    EXPECT_EQ(m().label_fehler.text, "FILE: 'Herren A'  Datenfehler, File zu klein.");
}

// Participants the file brings that the tournament lacks are added and named in a box: by then
// the page says the import is done.
TEST_F(Page5, TheBoxOfAddedPlayersComesAfterThePageSaysDone) {
    realImport = true;
    const QString p = QDir(workSub()).filePath("E_A__HERREN_A.DBF");
    testing_support::writeBracketFile(p, exchange::extKoFeldStructure(), "E_A", 16, [](const dbf::Row& r, int k) {
        // Slots above 2 stay as the writer made them; the lower ones get players named Neu with
        // the slot's number, whom the tournament does not have.
        if (k > 2) return;
        r.setStr("Spi", QStringLiteral("Neu%1 Gast").arg(k));
        r.setStr("Name", QStringLiteral("Neu%1").arg(k));
        r.setStr("Vorname", "Gast");
    });
    chosen("E_A");
    QStringList labelsAtBox;
    // The labels have to be read while the box is open, since afterwards they would look the same
    // in either order. Each matching box adds two entries, so a size of 2 also proves that there
    // was exactly one.
    d.desk().whileMessage = [&](const platform::Message& msg) {
        if (msg.text.contains(QStringLiteral("hinzugefügt")))
            labelsAtBox << (m().label_ok.shown ? m().label_ok.text : QString()) << (m().label_abbr.shown ? "abbr" : "");
    };
    page->cmd2_festplatte();
    ASSERT_EQ(labelsAtBox.size(), 2) << texts().join("|").toStdString();
    EXPECT_EQ(labelsAtBox[0], "'Herren A'  erledigt !!");
    EXPECT_EQ(labelsAtBox[1], "");
    EXPECT_EQ(m().label_ok.text, "'Herren A'  erledigt !!");
}

TEST_F(Page5, AFileOfAnotherCodeReplacesTheBracketItWasAgreedToOverwrite) {
    // Jungen U15 is E_B here and E_D on the laptop that seeded it; its old bracket has 16 places
    realImport = true;
    const QString stick = folder("stick");
    const QString path = QDir(stick).filePath("E_D__JUNGEN_U15.DBF");
    // 32 slots against the old 16, so an import that kept the old block or wrote just part of the
    // new one would show in the size. file() is not used because it writes 16.
    testing_support::writeBracketFile(path, exchange::extKoFeldStructure(), "E_D", 32);
    make();
    page->open();
    page->check_ein_click(0);
    ASSERT_EQ(m().list1.size(), 1u);  // only Herren A lacks a bracket
    page->check_ein_click(1);
    d.desk().answers = {platform::Answer::Yes};
    page->list1_choose("E_B");
    d.desk().files = {path};
    page->cmd_usb();
    ASSERT_EQ(requests.size(), 1u);
    // The code in the file name differs and the overwriting was agreed to, so both flags go along.
    // The block has to end up under the chosen code E_B, with nothing under E_D and the 16 slots
    // of E_C untouched.
    EXPECT_TRUE(requests[0].x2oK);
    EXPECT_TRUE(requests[0].overwrite);
    EXPECT_EQ(m().label_ok.text, "'Jungen U15'  erledigt !!");
    EXPECT_FALSE(m().label_fehler.shown);
    EXPECT_EQ(d.block("E_B").size(), 32u);
    EXPECT_TRUE(d.block("E_D").empty());
    EXPECT_EQ(d.block("E_C").size(), 16u);
    // the list was filtered again: all three, as the toggle is "EIN"
    EXPECT_EQ(m().list1.size(), 3u);
    page->check_ein_click(0);
    EXPECT_EQ(m().list1.size(), 1u);

    // and Herren A, taken in as well, leaves the list while the toggle is "AUS"
    file(workSub(), "E_A__HERREN_A.DBF");
    page->list1_choose("E_A");
    page->cmd2_festplatte();
    EXPECT_EQ(m().label_ok.text, "'Herren A'  erledigt !!");
    EXPECT_TRUE(m().list1.empty());
    EXPECT_TRUE(m().container1);
}

TEST_F(Page5, TheBackButtonEmptiesTheListAndClosesEveryTable) {
    make();
    page->open();
    // Choosing a discipline works with both ko_disz and ko_teiln, so both are checked after
    // leaving. p_page stays 5: the page itself does not reset it, and the change of page goes
    // through the toStartPage hook.
    page->list1_choose("E_A");
    page->cmd_zurueck();
    EXPECT_TRUE(m().list1.empty());
    EXPECT_EQ(state.p_page, 5);
    EXPECT_EQ(startPage, 1);
    EXPECT_FALSE(d.tables().isOpen("ko_disz"));
    EXPECT_FALSE(d.tables().isOpen("ko_teiln"));
}

}  // namespace

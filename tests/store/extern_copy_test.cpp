// The copies in the shared folder: which files each operation writes, the retries with their
// pauses, the one failure message, the flags the sites clear, and what the real writer leaves
// in the shared folder for the readers.
#include "store/extern_copy.h"
#include "dbf/table.h"
#include "platform/files.h"
#include "store/creators.h"
#include "store/definitions.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/failing_writes.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <map>

namespace {

namespace def = store::def;
using store::ExternSite;

// "_Ext_ko_Disz.dbf" -> "Disz": short names for readable expectations.
QString shortName(const QString& target) {
    // The folder is dropped first, so full target paths and bare names give the same result. The
    // removals work on what is left: "_Ext_ko_Spi_Langtext.dbf" becomes "ko_Spi_Langtext.dbf",
    // then "Spi_Langtext.dbf", then "Spi_Langtext". A name without "ko_", such as "_Ext_Zeit.dbf",
    // passes that step unchanged.
    QString s = QFileInfo(target).fileName();
    s.remove(QStringLiteral("_Ext_"));
    s.remove(QStringLiteral("ko_"));
    s.remove(QStringLiteral(".dbf"));
    return s;
}

// A writer that fails a given number of times per target before it writes, and records every try.
struct WriterScript {
    // Counts down while the writer runs, so a script that has been used no longer holds the
    // numbers it was given.
    std::map<QString, int> failures;  // short name -> failures left
    QStringList attempts;             // short names in the order tried

    // The returned function keeps a pointer to this script. The script must therefore outlive the
    // copier that holds the writer, and must not be moved or copied to another place in between;
    // in return the test can read the attempts afterwards.
    store::ExternWriter writer() {
        return [this](const dbf::Table& source, const QString& target) {
            const QString name = shortName(target);
            attempts << name;
            // A target the test did not list gets a new entry of 0 and is written at its first
            // try. The reference makes the countdown last from one try to the next.
            int& left = failures[name];
            if (left > 0) {
                // With 2 failures for "Zeit" the first two tries return false before the target is
                // touched, and the third reaches the real writer. A scripted failure thus leaves
                // an old copy exactly as it was.
                --left;
                return false;
            }
            return store::writeExternFile(source, target);
        };
    }
    // The 1000 only has to exceed the tries a site makes for one file, which are three at most in
    // the cases below, so the real writer is not reached. The script is returned before writer()
    // is called on it, so the pointer kept by the writer is that of the test's own object.
    static WriterScript alwaysFailing() {
        WriterScript s;
        for (const char* n : {"Zeit", "Teiln", "Disz", "Tisch", "cfg", "Spi_Langtext"}) s.failures[n] = 1000;
        return s;
    }
};

// The failure box of a copy: the file and the shared folder really written into.
const QString kFailure = QStringLiteral("Fehler beim kopieren von %1  nach %2 !");

// A complete tournament after a start, with federation data, and its shared folder.
class SharedFolder : public ::testing::Test {
protected:
    // The order of these members matters, because C++ initialises them as declared: the path of
    // the shared folder is built from home, and tables needs both work and that path. Moving
    // tables up would hand it a path that does not exist yet.
    testing_support::TempFolder work;
    testing_support::TempFolder home;
    const QString shared = home.file(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables{work.path(), shared};
    store::Settings settings;
    store::RunState run;

    // The player table has to lie in the work folder before startTables runs, as the start then
    // finds federation data there. The start also fills the shared folder: tests further down
    // remove or open the six copies without making any themselves.
    void SetUp() override {
        dbf::TablePtr ttr = dbf::Table::create(work.file("Spieler_ttr.dbf"), def::gnd_Player());
        ttr->row(ttr->appendBlank()).setStr("nachname", "Langname");
        ttr->close();
        ASSERT_TRUE(store::startTables(tables, settings, run, desk, clock));
        ASSERT_TRUE(desk.shown.empty());
        desk.shown.clear();
        // Pauses of the start must not count, since the tests compare the complete list of waits
        // with their own expectation.
        clock.waits.clear();
    }

    QString sharedFile(const QString& name) const { return QDir(shared).filePath(name); }
    // A file that cannot be opened reads as an empty array, the same as a file of length zero. A
    // test that relies on real content has to check for that first.
    QByteArray sharedBytes(const QString& name) const {
        QFile f(sharedFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The failure messages shown, by short name of the file they name.
    QStringList failureMessages() const {
        // Each box is compared with the complete expected sentence, built once for each of the six
        // copies with the shared folder filled in. A box with the right file but another folder is
        // therefore not recognised. The names keep the order in which the boxes appeared.
        QStringList out;
        for (const auto& m : desk.messages()) {
            EXPECT_EQ(m.title, "INFO:");
            bool known = false;
            for (const char* n : {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf",
                                  "_Ext_ko_cfg.dbf", "_Ext_ko_Spi_Langtext.dbf"})
                if (m.text == kFailure.arg(QLatin1String(n), shared)) {
                    out << shortName(QString::fromLatin1(n));
                    known = true;
                }
            // A box that matches no copy fails the test here instead of dropping out of the list,
            // so an expected empty list really means that no box was shown.
            if (!known) ADD_FAILURE() << "unknown box: " << m.text.toStdString();
        }
        return out;
    }
    // Calls the copier directly and not through run.changes, so the marks for changed tables have
    // no influence on what is copied. The copier is a temporary and is gone when the call returns;
    // only the script, the desk and the clock keep traces of it.
    void copy(ExternSite site, WriterScript& script) {
        store::ExternCopier(tables, desk, clock, script.writer()).copySite(site);
    }
};

// ---------------------------------------------------------------------------------------------
// Every site: files in order, one retry after its pause, messages, flags

constexpr int kBusy = -1;  // a short "busy" pause of the implementer's choice

// One row holds all that a site shows when nothing can be written. A file tried n times adds n
// names to attempts and n - 1 values to pauses, so the two columns have to be changed together.
struct SiteCase {
    const char* name;
    ExternSite site;
    const char* attempts;     // short names tried, with an always failing writer
    std::vector<int> pauses;  // before each retry
    const char* messages;     // files named by a failure message
    bool zeitChangedAfter;    // both flags set before
    bool teilnChangedAfter;
};

// Googletest finds this by its name and prints the row by its short name; without it a failure
// would show the bytes of the struct.
void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class Site : public SharedFolder, public ::testing::WithParamInterface<SiteCase> {};

// With a writer that always fails, every try, pause and box of a site becomes visible in one run.
// The exception to the two tries is Zeit at the start, which gets a third one.
TEST_P(Site, TriesEachFileTwiceWithItsPauseAndShowsOnlyItsMessages) {
    const SiteCase& c = GetParam();
    WriterScript script = WriterScript::alwaysFailing();
    // Both marks are set beforehand so that a row can show which one the site takes away.
    // SeedingLeft clears Zeit and ParticipantsClosed clears KoTeiln although their copies failed;
    // the other rows expect both marks to survive the failure.
    run.changes.mark(store::Changed::Zeit);
    run.changes.mark(store::Changed::KoTeiln);
    store::ExternCopier copier(tables, desk, clock, script.writer());
    // The call goes through the marks and not straight to copySite, because the marks are checked
    // afterwards and the copier itself is not given the run state.
    run.changes.flush(c.site, copier);

    EXPECT_EQ(script.attempts.join(' ').toStdString(), c.attempts);
    // Has to stop the test on a difference, because the loop below uses one index for both lists.
    ASSERT_EQ(clock.waits.size(), c.pauses.size());
    for (size_t i = 0; i < c.pauses.size(); ++i) {
        // The marker -1 is not a length: any pause from 1 to 300 is accepted in its place. All
        // other values have to match exactly.
        if (c.pauses[i] == kBusy) {
            EXPECT_GT(clock.waits[i], 0) << "pause " << i;
            EXPECT_LE(clock.waits[i], 300) << "pause " << i;
        } else {
            EXPECT_EQ(clock.waits[i], c.pauses[i]) << "pause " << i;
        }
    }
    // Compares names and order together. For DoublesLoaded the four tries give "Teiln Disz", one
    // box for each file given up and none for a single failed try.
    EXPECT_EQ(failureMessages().join(' ').toStdString(), c.messages);
    EXPECT_EQ(run.changes.marked(store::Changed::Zeit), c.zeitChangedAfter);
    EXPECT_EQ(run.changes.marked(store::Changed::KoTeiln), c.teilnChangedAfter);
    // the working tables are never affected, and none is left open
    EXPECT_FALSE(tables.isTableOpen("zeit"));
    EXPECT_FALSE(tables.isTableOpen("ko_teiln"));
}

// The rows can be checked by counting. Start tries Zeit three times and five other files twice,
// which makes 13 names, and it pauses 2 + 5 = 7 times. A file missing from the messages column is
// one that the site gives up without a box, as with all but Disz at the start.
INSTANTIATE_TEST_SUITE_P(
    Sites, Site,
    ::testing::Values(
        SiteCase{"Start",
                 ExternSite::Start,
                 "Zeit Zeit Zeit Teiln Teiln Disz Disz Tisch Tisch cfg cfg Spi_Langtext Spi_Langtext",
                 {300, 200, 300, 300, 300, 300, 300},
                 "Disz",
                 true,
                 true},
        SiteCase{"Drawing",
                 ExternSite::Drawing,
                 "Zeit Zeit Tisch Tisch",
                 {50, 50},
                 "",
                 true,
                 true},  // failed: stays set for the next drawing
        SiteCase{"TableChange", ExternSite::TableChange, "Tisch Tisch Zeit Zeit", {200, 50}, "", true, true},
        SiteCase{"RefereeChange", ExternSite::RefereeChange, "Tisch Tisch Zeit Zeit", {200, 50}, "", true, true},
        SiteCase{"BracketImport",
                 ExternSite::BracketImport,
                 "Disz Disz Zeit Zeit Teiln Teiln Spi_Langtext Spi_Langtext",
                 {kBusy, kBusy, kBusy, 300},
                 "",
                 true,
                 true},
        SiteCase{
            "SeedingLeft", ExternSite::SeedingLeft, "Disz Disz Zeit Zeit", {kBusy, kBusy}, "Disz Zeit", false, true},
        SiteCase{"FederationNew",
                 ExternSite::FederationNew,
                 "Disz Disz Zeit Zeit Teiln Teiln Spi_Langtext Spi_Langtext",
                 {kBusy, kBusy, kBusy, 300},
                 "",
                 true,
                 true},
        SiteCase{"FederationRefresh",
                 ExternSite::FederationRefresh,
                 "Disz Disz Zeit Zeit Tisch Tisch Teiln Teiln cfg cfg Spi_Langtext Spi_Langtext",
                 {100, 100, 100, 100, 100, 300},
                 "",
                 true,
                 true},
        SiteCase{
            "ConfigSaved", ExternSite::ConfigSaved, "Disz Disz Tisch Tisch cfg cfg", {200, 200, 200}, "", true, true},
        SiteCase{"ParticipantsClosed", ExternSite::ParticipantsClosed, "Teiln Teiln", {100}, "Teiln", true, false},
        SiteCase{"ParticipantsTaken", ExternSite::ParticipantsTaken, "Teiln Teiln", {100}, "Teiln", true, true},
        SiteCase{"DisciplinesTaken", ExternSite::DisciplinesTaken, "Disz Disz", {100}, "Disz", true, true},
        SiteCase{
            "DoublesLoaded", ExternSite::DoublesLoaded, "Teiln Teiln Disz Disz", {100, 100}, "Teiln Disz", true, true},
        SiteCase{"Restore",
                 ExternSite::Restore,
                 "Disz Disz Zeit Zeit Tisch Tisch Teiln Teiln cfg cfg",
                 {100, 100, 100, 100, 100},
                 "Disz Zeit Tisch Teiln cfg",
                 true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The start's copies against a writer that fails a few times

struct FlakyCase {
    const char* name;
    // Keyed by short name; files left out are written at their first try.
    std::map<QString, int> failures;
    const char* attempts;
    std::vector<int> pauses;
    const char* messages;
    const char* missing;  // copies not written in the end
};

void PrintTo(const FlakyCase& c, std::ostream* os) { *os << c.name; }

class FlakyStart : public SharedFolder, public ::testing::WithParamInterface<FlakyCase> {};

// The site is the same in each row and only the writer's failures differ, so a row shows that the
// tries spent on one file change nothing for the files after it.
TEST_P(FlakyStart, EachCopyIsRetriedOnItsOwnAndTheOthersGoOn) {
    const FlakyCase& c = GetParam();
    // The start in SetUp has already written these copies. They are removed so that a file found
    // at the end can only come from this run; otherwise a copy that was given up would still
    // appear to be there.
    for (const char* f : {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf",
                          "_Ext_ko_cfg.dbf", "_Ext_ko_Spi_Langtext.dbf"})
        ASSERT_TRUE(QFile::remove(sharedFile(QString::fromLatin1(f))));
    WriterScript script;
    script.failures = c.failures;
    copy(ExternSite::Start, script);

    EXPECT_EQ(script.attempts.join(' ').toStdString(), c.attempts);
    EXPECT_EQ(clock.waits, c.pauses);
    EXPECT_EQ(failureMessages().join(' ').toStdString(), c.messages);
    // Collected in the order of the list, which is also the order in which the start copies. Only
    // a copy given up for good belongs here, not one that needed a retry.
    QStringList missing;
    for (const char* f : {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf",
                          "_Ext_ko_cfg.dbf", "_Ext_ko_Spi_Langtext.dbf"})
        if (!QFile::exists(sharedFile(QString::fromLatin1(f)))) missing << shortName(QString::fromLatin1(f));
    EXPECT_EQ(missing.join(' ').toStdString(), c.missing);
}

// The Zeit rows mark the limit of its three tries: 2 failures end in a written file, 3 in a
// missing one, with the same tries and pauses in both. For Teiln 5 failures are scripted but only
// two are used up, since it gets no third try. Of the files given up, only Disz is reported in a
// box.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlakyStart,
    ::testing::Values(FlakyCase{"NothingFails", {}, "Zeit Teiln Disz Tisch cfg Spi_Langtext", {}, "", ""},
                      FlakyCase{"EachFailsOnce",
                                {{"Zeit", 1}, {"Teiln", 1}, {"Disz", 1}, {"Tisch", 1}, {"cfg", 1}, {"Spi_Langtext", 1}},
                                "Zeit Zeit Teiln Teiln Disz Disz Tisch Tisch cfg cfg Spi_Langtext Spi_Langtext",
                                {300, 300, 300, 300, 300, 300},
                                "",
                                ""},
                      FlakyCase{"ZeitWrittenAtItsThirdTry",
                                {{"Zeit", 2}},
                                "Zeit Zeit Zeit Teiln Disz Tisch cfg Spi_Langtext",
                                {300, 200},
                                "",
                                ""},
                      FlakyCase{"ZeitGivenUpSilently",
                                {{"Zeit", 3}},
                                "Zeit Zeit Zeit Teiln Disz Tisch cfg Spi_Langtext",
                                {300, 200},
                                "",
                                "Zeit"},
                      FlakyCase{"DiszGivenUpTheOthersGoOn",
                                {{"Disz", 2}},
                                "Zeit Teiln Disz Disz Tisch cfg Spi_Langtext",
                                {300},
                                "Disz",
                                "Disz"},
                      FlakyCase{"TeilnGivenUpSilently",
                                {{"Teiln", 5}},
                                "Zeit Teiln Teiln Disz Tisch cfg Spi_Langtext",
                                {300},
                                "",
                                "Teiln"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The real writer

TEST_F(SharedFolder, CopyIsATableWithoutIndexHoldingEveryRecordInRecordOrder) {
    {
        // numbers against record order, and the program's own view ordered by them
        dbf::Cursor& z = tables.open("zeit");
        // Record 1 gets number 40 and record 40 gets number 1. A writer that followed the view
        // instead of the record order would put "Platz 40" into the first record of the copy,
        // which the comparison further down would notice.
        for (int k = 1; k <= 40; ++k) {
            z.appendBlank();
            z.setStr("disz", "E_A");
            z.setNum("lfd_nr", 41 - k);
            z.setStr("spi", QStringLiteral("Platz %1").arg(k));
        }
        // The table stays open with this order set while the copy is made, so the test also covers
        // copying a table that the program is using at that moment.
        z.setOrder("n1");
        z.first();
        WriterScript script;
        copy(ExternSite::Drawing, script);
        EXPECT_EQ(script.attempts.join(' '), "Zeit Tisch");
    }
    const QByteArray bytes = sharedBytes("_Ext_Zeit.dbf");
    // The checks below read fixed places within the first 32 bytes of the header, so a missing or
    // shorter file has to end the test here.
    ASSERT_GT(bytes.size(), 32);
    EXPECT_EQ(quint8(bytes[0]), 0x30);
    // The lowest bit of byte 28 says that an index file belongs to the table. If the copy kept it
    // from the working table, a reader would look for a .cdx that is not in the shared folder.
    EXPECT_EQ(quint8(bytes[28]) & 0x01, 0) << "flagged for an index file";
    // The header length is stored as two bytes from offset 8. It is made up of 32 bytes of fixed
    // header, 32 for each field, one end mark and the 263 bytes a Visual FoxPro table reserves
    // after it. Ten fields, for example, would give 32 + 320 + 264 = 616.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 8), 32 + 32 * int(def::zeit().size()) + 264);
    EXPECT_FALSE(QFile::exists(sharedFile("_Ext_Zeit.cdx")));
    EXPECT_FALSE(QFile::exists(sharedFile("_Ext_ko_Tisch.cdx")));

    dbf::TablePtr copy = dbf::Table::open(sharedFile("_Ext_Zeit.dbf"), dbf::OpenMode::Shared);
    // The working table is still open, as nothing has closed it since the records were added, so
    // its records can be compared directly with those of the copy.
    dbf::Table& source = tables.cursor("zeit").table();
    ASSERT_EQ(copy->recordCount(), 40);
    for (int r = 1; r <= 40; ++r) {
        EXPECT_EQ(copy->row(r).trimmed("spi"), QStringLiteral("Platz %1").arg(r));
        // The text above shows the order; the raw comparison covers the remaining fields as well,
        // byte for byte at the same record number.
        EXPECT_EQ(copy->rawRecord(r), source.rawRecord(r)) << "record " << r;
    }
    EXPECT_TRUE(desk.shown.empty());
    EXPECT_FALSE(run.changes.marked(store::Changed::Zeit));
}

TEST_F(SharedFolder, LeftoversOfAnInterruptedCopyGoWithTheNextCopyAndNothingElseDoes) {
    // Some of these belong to copies that the operations below do not write: ParticipantsClosed
    // copies Teiln, and Drawing copies Zeit and Tisch. That the Disz leftover goes too shows that
    // the clearing is not limited to the operation's own files.
    const QStringList leftovers{"~ko_Zeit.tmp", "~ko_ko_Disz.tmp", "~ko_Zeit.tmp.~new", "~ko_Zeit.tmp.~rpl"};
    // files that other Parts and programs keep in the shared folder
    const QStringList others{"Langname_Spieler_fuer_Urkunden.xlsx", "Ext_Pfad__z__KO.dbf", "notizen.tmp"};
    // one copy, and all copies of a site
    const std::function<void()> ways[] = {
        [&] {
            // This site has a single copy, so front() is all of it. The call bypasses copySite and
            // shows that a copy made on its own clears the leftovers as well.
            store::ExternCopier(tables, desk, clock)
                .extern_kopieren(store::externCopies(ExternSite::ParticipantsClosed).front());
        },
        [&] { store::ExternCopier(tables, desk, clock).copySite(ExternSite::Drawing); },
    };
    // The files are planted anew for each way, since the first one has removed the leftovers.
    for (const auto& copyNow : ways) {
        for (const QString& f : leftovers + others) {
            QFile file(sharedFile(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The text is on disk before the copy starts, because the file object closes itself at
            // the end of each round of this inner loop.
            file.write("half a table");
        }
        copyNow();
        for (const QString& f : leftovers) EXPECT_FALSE(QFile::exists(sharedFile(f))) << f.toStdString();
        // "notizen.tmp" is the close call among these: the ending alone must not be enough for a
        // file to be removed.
        for (const QString& f : others) EXPECT_EQ(sharedBytes(f), "half a table") << f.toStdString();
    }
}

TEST_F(SharedFolder, ReaderHoldingTheOldCopyKeepsAWholeTableAndTheNextReaderSeesTheNewOne) {
    // Opened before the copy and kept open until the end of the test, in the role of a display
    // that is reading while the tournament goes on.
    dbf::TablePtr reader = dbf::Table::open(sharedFile("_Ext_Zeit.dbf"), dbf::OpenMode::Shared);
    const int before = reader->recordCount();
    {
        dbf::Cursor& z = tables.open("zeit");
        // The added records make old and new copy differ in their record count, which is all that
        // is needed to tell which of the two a reader sees.
        for (int k = 0; k < 16; ++k) z.appendBlank();
        tables.closeAll();
    }
    WriterScript script;
    copy(ExternSite::Drawing, script);
    EXPECT_TRUE(desk.shown.empty());
    // No wait means that the first try succeeded: a reader with the old file open does not cost
    // the site a retry.
    EXPECT_EQ(clock.waits.size(), 0u);
    EXPECT_EQ(reader->recordCount(), before);
    EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_Zeit.dbf"), dbf::OpenMode::Shared)->recordCount(), before + 16);
}

// The new file can be written here but not put in its place, so the failure comes at the last
// step. That is the moment when a finished temporary file exists and has to be cleared away.
TEST_F(SharedFolder, FailingRenameIsAFailedCopyThatIsRetriedAndLeavesNoTemporary) {
    // a target that cannot be replaced: a folder of that name
    for (const char* f : {"_Ext_Zeit.dbf", "_Ext_ko_Disz.dbf"}) {
        ASSERT_TRUE(QFile::remove(sharedFile(QString::fromLatin1(f))));
        // The inner folder keeps the obstacle from being empty, since an empty folder might be
        // easier to replace. The old copy had to go first, as a folder cannot be made under the
        // name of an existing file.
        ASSERT_TRUE(QDir(shared).mkpath(QStringLiteral("%1/inhalt").arg(QString::fromLatin1(f))));
    }
    store::ExternCopier(tables, desk, clock).copySite(ExternSite::Start);
    // Zeit accounts for 300 and 200 with its three tries, Disz for the last 300 with its two. The
    // other copies add nothing, so they succeeded at once.
    EXPECT_EQ(clock.waits, (std::vector<int>{300, 200, 300}));
    EXPECT_EQ(failureMessages().join(' '), "Disz");
    const QStringList temps = QDir(shared).entryList({"~*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(temps.isEmpty()) << temps.join(", ").toStdString();
    // the copies after them were written
    EXPECT_TRUE(QFileInfo(sharedFile("_Ext_ko_Tisch.dbf")).isFile());
    EXPECT_TRUE(QFileInfo(sharedFile("_Ext_ko_cfg.dbf")).isFile());
}

// A full disk while the configuration is saved: the good copy stays byte for byte, whichever step
// of the new file's write the disk refuses; no temporary file is left; the site retries.
TEST_F(SharedFolder, AFullDiskLeavesTheOldCopyWhole) {
    using platform::testing::WriteStep;
    {
        dbf::Cursor& d = tables.open("ko_disz");
        // The working table has to differ from its copy. Otherwise a copy written by mistake could
        // have the same content as the old one and the comparison of bytes would prove nothing.
        d.table().row(1).setStr("bemerkung", "Herren neu");
        tables.closeAll();
    }
    const QByteArray good = sharedBytes("_Ext_ko_Disz.dbf");
    // Guards the comparisons in the loop: a missing copy would read as empty both before and
    // after, and they would be equal.
    ASSERT_FALSE(good.isEmpty());
    for (WriteStep step : {WriteStep::LastBlock, WriteStep::Flush, WriteStep::Close}) {
        SCOPED_TRACE(int(step));
        clock.waits.clear();
        {
            // The refusal is limited to the discipline copy by its name, so Tisch and cfg of the
            // same site are still written. It ends with this block, before the results are looked
            // at.
            testing_support::FailingWrites full(step, "_Ext_ko_Disz");
            // One copy given up is enough for copySite to return false, even though the others
            // were written.
            EXPECT_FALSE(store::ExternCopier(tables, desk, clock).copySite(ExternSite::ConfigSaved));
        }
        EXPECT_EQ(sharedBytes("_Ext_ko_Disz.dbf"), good);
        EXPECT_EQ(clock.waits, (std::vector<int>{200})) << "one retry, for the discipline copy only";
        EXPECT_TRUE(QDir(shared).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        EXPECT_TRUE(desk.shown.empty()) << "the configuration's site is silent";
    }
    // With the disk accepting writes again the same site brings the changed remark into the
    // folder, so the failed rounds have left nothing behind that blocks a later copy.
    EXPECT_TRUE(store::ExternCopier(tables, desk, clock).copySite(ExternSite::ConfigSaved));
    EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_ko_Disz.dbf"), dbf::OpenMode::Shared)->row(1).trimmed("bemerkung"),
              "Herren neu");
}

// Links planted in the shared folder, under the copy's name and under the temporary names older
// versions used: the copy replaces the link, and what the links point to stays as it was.
TEST_F(SharedFolder, PlantedLinksAreNeverWrittenThrough) {
    testing_support::TempFolder elsewhere;
    elsewhere.write("brief.txt", "nicht anfassen");
    // The start has left a real copy under this name, and a link can only be made where no file
    // exists.
    ASSERT_TRUE(QFile::remove(sharedFile("_Ext_Zeit.dbf")));
    ASSERT_TRUE(QFile::link(elsewhere.file("brief.txt"), sharedFile("_Ext_Zeit.dbf")));
    ASSERT_TRUE(QFile::link(elsewhere.file("brief.txt"), sharedFile("~ko_Zeit.tmp")));
    ASSERT_TRUE(QFile::link(elsewhere.file("brief.txt"), sharedFile("~ko_Tisch.tmp")));
    store::ExternCopier(tables, desk, clock).copySite(ExternSite::Drawing);
    EXPECT_EQ(elsewhere.read("brief.txt"), "nicht anfassen");
    // The folder is checked besides the text, since a file created next to the target of the links
    // would also be a write through them.
    EXPECT_EQ(elsewhere.entries(), QStringList{"brief.txt"});
    // Asks about the entry itself and not about what it leads to. Together with the field count
    // below it shows that a real table now stands in place of the link.
    EXPECT_FALSE(QFileInfo(sharedFile("_Ext_Zeit.dbf")).isSymLink());
    EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_Zeit.dbf"), dbf::OpenMode::Shared)->fieldCount(),
              int(def::zeit().size()));
}

// The system's rename refused for every copy in the shared folder, as Windows refuses it while
// a reader holds the old file: the copy goes in place when the refusal says "in use" and the
// old file takes the bytes; any other refusal, or an old file that cannot be written either, is
// the failed copy that the site retries.
struct RefusedRename {
    const char* name;
    // Given as the answer to each replacement in the shared folder during the copy, not only to
    // the first one.
    platform::ReplaceResult refusal;
    bool targetIsFolder;  // _Ext_ko_Disz.dbf cannot be written in place either
    bool written;         // the other copies of the start hold the new tables
    const char* messages;
    // The complete list of pauses; empty when the first try of each file already ends in a written
    // copy.
    std::vector<int> waits;
};

void PrintTo(const RefusedRename& c, std::ostream* os) { *os << c.name; }

class RenameRefused : public SharedFolder, public ::testing::WithParamInterface<RefusedRename> {
protected:
    // The hook does not belong to the fixture and would stay in force for later tests, so it is
    // emptied after each test, also when one ends early.
    void TearDown() override { platform::testing::setReplaceHook({}); }
};

TEST_P(RenameRefused, WritesInPlaceOnlyOverAnOldCopyInUse) {
    const RefusedRename& c = GetParam();
    if (c.targetIsFolder) {
        ASSERT_TRUE(QFile::remove(sharedFile("_Ext_ko_Disz.dbf")));
        ASSERT_TRUE(QDir(shared).mkpath("_Ext_ko_Disz.dbf/inhalt"));
    }
    {
        dbf::Cursor& z = tables.open("zeit");
        // The start left zeit without records, so the new content is longer than the old copy.
        // Writing in place therefore has to extend the file, which the check of its size depends
        // on.
        for (int k = 1; k <= 20; ++k) z.table().row(z.appendBlank()).setStr("spi", QStringLiteral("Neu %1").arg(k));
        dbf::Cursor& d = tables.open("ko_disz");
        d.table().row(1).setStr("bemerkung", "Herren neu");
        tables.closeAll();
    }
    const QByteArray oldZeit = sharedBytes("_Ext_Zeit.dbf");
    QStringList refused;
    // Targets outside the shared folder get no answer, which leaves them to the real replacement;
    // only the copies are refused. Both paths are made absolute so that a different spelling of
    // the folder does not slip past the comparison.
    platform::testing::setReplaceHook([&](const QString&, const QString& to) -> std::optional<platform::ReplaceResult> {
        if (QFileInfo(to).absolutePath() != QFileInfo(shared).absoluteFilePath()) return std::nullopt;
        refused << QFileInfo(to).fileName();
        return c.refusal;
    });
    store::ExternCopier(tables, desk, clock).copySite(ExternSite::Start);
    platform::testing::setReplaceHook({});

    // Shows that the refusal was really met. Without it the test could pass although the copier
    // never asked for a replacement.
    EXPECT_TRUE(refused.contains("_Ext_Zeit.dbf"));
    EXPECT_EQ(failureMessages().join(' ').toStdString(), c.messages);
    EXPECT_EQ(clock.waits, c.waits);
    if (c.written) {
        dbf::TablePtr zeit = dbf::Table::open(sharedFile("_Ext_Zeit.dbf"), dbf::OpenMode::Shared);
        ASSERT_EQ(zeit->recordCount(), 20);
        EXPECT_EQ(zeit->row(20).trimmed("spi"), "Neu 20");
        const QByteArray whole = sharedBytes("_Ext_Zeit.dbf");
        // Header, 20 records and the one end mark must account for the whole file. With a header
        // of 616 and records of 50 bytes that would be 616 + 1000 + 1 = 1617. Opening the table
        // alone would not reveal surplus or missing bytes at the end.
        EXPECT_EQ(whole.size(), zeit->headerLength() + 20 * zeit->recordLength() + 1) << "the old length stayed";
        EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_ko_Tisch.dbf"), dbf::OpenMode::Shared)->recordCount(), 12);
    } else {
        // After any refusal other than "in use" the old copy must not even have been started on,
        // so its bytes are compared and not just its record count.
        EXPECT_EQ(sharedBytes("_Ext_Zeit.dbf"), oldZeit);
    }
    if (!c.targetIsFolder && c.written) {
        EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_ko_Disz.dbf"), dbf::OpenMode::Shared)->row(1).trimmed("bemerkung"),
                  "Herren neu");
    }
    const QStringList temps = QDir(shared).entryList({"~*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(temps.isEmpty()) << temps.join(", ").toStdString();
}

// In the first row the copies go in place at the first try, so there are no pauses. In the second
// only Disz fails, once with its retry, for 300. In the last all six fail as with a writer that
// never succeeds, which gives the same seven pauses and the one Disz box as the Start row above.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RenameRefused,
    ::testing::Values(RefusedRename{"InUse", platform::ReplaceResult::TargetInUse, false, true, "", {}},
                      RefusedRename{
                          "InUseAndNotWritable", platform::ReplaceResult::TargetInUse, true, true, "Disz", {300}},
                      RefusedRename{"OtherFailure",
                                    platform::ReplaceResult::Failed,
                                    false,
                                    false,
                                    "Disz",
                                    {300, 200, 300, 300, 300, 300, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// Readers that look for "_Ext_" names or for .dbf files must not come across a half-written copy.
// Case is ignored throughout because Windows treats names that differ only in case as the same
// file, so two temporaries could otherwise collide there.
TEST(ExternTempName, IsNeverACopyNameAndDiffersPerCopy) {
    QStringList seen;
    for (const char* t : {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf",
                          "_Ext_ko_cfg.dbf", "_Ext_ko_Spi_Langtext.dbf"}) {
        const QString temp = store::externTempName(QString::fromLatin1(t));
        SCOPED_TRACE(temp.toStdString());
        EXPECT_FALSE(temp.startsWith(QLatin1String("_Ext_"), Qt::CaseInsensitive));
        EXPECT_FALSE(temp.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive));
        EXPECT_FALSE(seen.contains(temp, Qt::CaseInsensitive));
        seen << temp;
    }
}

// ---------------------------------------------------------------------------------------------
// The sites' other effects

TEST_F(SharedFolder, BracketImportGivesVykTheSameDisciplinesInTheWorkingFolder) {
    {
        dbf::Cursor& d = tables.open("ko_disz");
        // Record 3 gets a text and a number that were not there at the start, so both files have
        // to be written by this import to show them.
        d.table().row(3).setStr("bemerkung", "Jugend U18");
        d.table().row(3).setNum("feld", 64);
        tables.closeAll();
    }
    WriterScript script;
    copy(ExternSite::BracketImport, script);
    // The same three checks run on the file in the work folder and on the shared copy; the path in
    // each message tells which one fell behind.
    for (const QString& path : {work.file("ko_disz_vyk.dbf"), sharedFile("_Ext_ko_Disz.dbf")}) {
        dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared);
        ASSERT_EQ(t->recordCount(), 27) << path.toStdString();
        EXPECT_EQ(t->row(3).trimmed("bemerkung"), "Jugend U18") << path.toStdString();
        EXPECT_EQ(t->row(3).integer("feld"), 64) << path.toStdString();
    }
}

TEST_F(SharedFolder, DrawingWritesOnlyZeitAndTheTableList) {
    // Taken before the working tables change, as the reference for copies the drawing must leave
    // alone.
    const QByteArray disz = sharedBytes("_Ext_ko_Disz.dbf");
    const QByteArray teiln = sharedBytes("_Ext_ko_Teiln.dbf");
    {
        dbf::Cursor& sp = tables.open("spiele");
        // The change is made in spiele and looked for in the Tisch copy, because that copy takes
        // its rows from there.
        sp.table().row(3).setStr("na_1", "Am Tisch");
        dbf::Cursor& d = tables.open("ko_disz");
        // A change that must not arrive. Without it a forbidden copy of the disciplines could end
        // up with the same bytes and go unnoticed.
        d.table().row(1).setStr("bemerkung", "Nicht kopiert");
        tables.closeAll();
    }
    WriterScript script;
    copy(ExternSite::Drawing, script);
    EXPECT_EQ(dbf::Table::open(sharedFile("_Ext_ko_Tisch.dbf"), dbf::OpenMode::Shared)->row(3).trimmed("na_1"),
              "Am Tisch");
    EXPECT_EQ(sharedBytes("_Ext_ko_Disz.dbf"), disz);
    EXPECT_EQ(sharedBytes("_Ext_ko_Teiln.dbf"), teiln);
}

// ---------------------------------------------------------------------------------------------
// A shared folder that cannot be made: the start goes on, only the disciplines' copy complains

TEST(SharedFolderMissing, StartGoesOnWithTheDisciplinesMessageOnly) {
    testing_support::TempFolder work, home;
    // A plain file takes the name of the parent folder, so the shared folder below it cannot be
    // created by any means.
    home.write("kein_ordner", "a file where the folder should be");
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables(work.path(), home.file("kein_ordner/EXTERNE_v_ERGEBNISANZEIGE"));
    store::Settings settings;
    store::RunState run;
    // The start reports success although none of its copies could be written: the shared folder is
    // not a condition for running the tournament.
    EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              kFailure.arg("_Ext_ko_Disz.dbf", home.file("kein_ordner/EXTERNE_v_ERGEBNISANZEIGE")));
    EXPECT_EQ(desk.messages()[0].title, "INFO:");
    // Zeit pauses twice and four more files once each, which makes six. That is one fewer than in
    // the Start row above, where the work folder also held Spieler_ttr.dbf.
    EXPECT_EQ(clock.waits, (std::vector<int>{300, 200, 300, 300, 300, 300}));
}

}  // namespace

// The change log of the shared copies: each table clean or marked on its own, the sites that
// flush a mark (and only when it is set), and what a failed copy leaves marked.
#include "store/change_log.h"
#include "dbf/table.h"
#include "store/extern_copy.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using store::Changed;
using store::ExternSite;

// A mark is a flag and not a counter: Zeit is marked twice here, yet a single clear() is enough to
// make it clean. The two tables are cleared and read separately, so a clear() that reset the whole
// log would fail on the KoTeiln checks.
TEST(ChangeLog, KeepsEachTablesMarkOnItsOwn) {
    store::ChangeLog log;
    EXPECT_FALSE(log.marked(Changed::Zeit));
    EXPECT_FALSE(log.marked(Changed::KoTeiln));
    log.mark(Changed::Zeit);
    log.mark(Changed::Zeit);
    EXPECT_TRUE(log.marked(Changed::Zeit));
    EXPECT_FALSE(log.marked(Changed::KoTeiln));
    log.mark(Changed::KoTeiln);
    log.clear(Changed::Zeit);
    EXPECT_FALSE(log.marked(Changed::Zeit));
    EXPECT_TRUE(log.marked(Changed::KoTeiln));
    log.clear(Changed::Zeit);  // clearing a clean table changes nothing
    EXPECT_TRUE(log.marked(Changed::KoTeiln));
}

// follows() returns a pointer so that it can answer "no table" with null. The three pointers are
// asserted before they are dereferenced, because a null one would otherwise crash the test instead
// of failing it.
TEST(ChangeLog, NamesTheTableEachSiteFollows) {
    const Changed* drawing = store::ChangeLog::follows(ExternSite::Drawing);
    const Changed* seeding = store::ChangeLog::follows(ExternSite::SeedingLeft);
    const Changed* closed = store::ChangeLog::follows(ExternSite::ParticipantsClosed);
    ASSERT_TRUE(drawing && seeding && closed);
    EXPECT_EQ(*drawing, Changed::Zeit);
    EXPECT_EQ(*seeding, Changed::Zeit);
    EXPECT_EQ(*closed, Changed::KoTeiln);
    // For these sites flush() has no mark to consult, so it writes whether or not anything is
    // marked.
    for (ExternSite s : {ExternSite::Start, ExternSite::TableChange, ExternSite::ConfigSaved, ExternSite::Restore,
                         ExternSite::ParticipantsTaken, ExternSite::FederationRefresh})
        EXPECT_EQ(store::ChangeLog::follows(s), nullptr);
}

// A started tournament and a writer that records the files it is given and fails on request.
class Flush : public ::testing::Test {
protected:
    // Declaration order matters from here on: tables takes its paths from the two folders, and
    // copier refers to tables, desk and clock. Members are destroyed in reverse order, so the
    // folders outlive the tables that have files in them.
    testing_support::TempFolder work;
    testing_support::TempFolder home;
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables{work.path(), home.file(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"))};
    store::Settings settings;
    store::RunState run;
    QStringList written;
    bool fails = false;
    // The name is recorded before the outcome is decided, so written lists attempts and not
    // successes. With fails set, the && stops before writeExternFile and no copy is written.
    store::ExternCopier copier{tables, desk, clock, [this](const dbf::Table& source, const QString& target) {
                                   written << QFileInfo(target).fileName();
                                   return !fails && store::writeExternFile(source, target);
                               }};

    // Start-up has to succeed before a flush can be judged; a fatal failure here keeps the test
    // body from running. Tables are then closed and both records emptied, so that a test sees just
    // what its own flush does.
    void SetUp() override {
        ASSERT_TRUE(store::startTables(tables, settings, run, desk, clock));
        tables.closeAll();
        written.clear();
        desk.shown.clear();
    }
};

struct FlushCase {
    const char* name;
    ExternSite site;
    Changed table;
    bool marked;        // before the flush
    bool fails;         // every copy fails
    // File names joined by single blanks, a repeated attempt included. An empty string means that
    // the copier was not called for any file.
    const char* files;  // the files tried, in order
    // Differs between sites after a failure: Drawing keeps its mark, so that a later flush tries
    // again, while SeedingLeft and ParticipantsClosed drop theirs.
    bool markedAfter;
};

void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class FlushSite : public Flush, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushSite, WritesOnlyWhatIsMarkedAndKeepsTheMarkAsTheSiteSays) {
    const FlushCase& c = GetParam();
    // The clean cases rely on the start in SetUp leaving the table unmarked, since nothing clears
    // it here.
    if (c.marked) run.changes.mark(c.table);
    // the other table's mark is never touched
    const Changed other = c.table == Changed::Zeit ? Changed::KoTeiln : Changed::Zeit;
    run.changes.mark(other);
    fails = c.fails;
    const bool ok = run.changes.flush(c.site, copier);
    EXPECT_EQ(written.join(' ').toStdString(), c.files);
    EXPECT_EQ(run.changes.marked(c.table), c.markedAfter);
    EXPECT_TRUE(run.changes.marked(other));
    // Having nothing to write counts as success, so flush() returns false just for a marked table
    // whose copies fail.
    EXPECT_EQ(ok, !(c.marked && c.fails));
}

// In the failed cases each file name appears twice, which is one retry per file. A file that fails
// both times does not stop the next one: DrawingFailed still goes on from _Ext_Zeit.dbf to
// _Ext_ko_Tisch.dbf.
INSTANTIATE_TEST_SUITE_P(
    Sites, FlushSite,
    ::testing::Values(FlushCase{"DrawingClean", ExternSite::Drawing, Changed::Zeit, false, false, "", false},
                      FlushCase{"DrawingWritten", ExternSite::Drawing, Changed::Zeit, true, false,
                                "_Ext_Zeit.dbf _Ext_ko_Tisch.dbf", false},
                      FlushCase{"DrawingFailed", ExternSite::Drawing, Changed::Zeit, true, true,
                                "_Ext_Zeit.dbf _Ext_Zeit.dbf _Ext_ko_Tisch.dbf _Ext_ko_Tisch.dbf", true},
                      FlushCase{"SeedingLeftClean", ExternSite::SeedingLeft, Changed::Zeit, false, false, "", false},
                      FlushCase{"SeedingLeftFailed", ExternSite::SeedingLeft, Changed::Zeit, true, true,
                                "_Ext_ko_Disz.dbf _Ext_ko_Disz.dbf _Ext_Zeit.dbf _Ext_Zeit.dbf", false},
                      FlushCase{"ParticipantsClosedClean", ExternSite::ParticipantsClosed, Changed::KoTeiln, false,
                                false, "", false},
                      FlushCase{"ParticipantsClosedWritten", ExternSite::ParticipantsClosed, Changed::KoTeiln, true,
                                false, "_Ext_ko_Teiln.dbf", false},
                      FlushCase{"ParticipantsClosedFailed", ExternSite::ParticipantsClosed, Changed::KoTeiln, true,
                                true, "_Ext_ko_Teiln.dbf _Ext_ko_Teiln.dbf", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flush, ASiteThatFollowsNoMarkWritesWhateverIsMarked) {
    const auto& copies = store::externCopies(ExternSite::TableChange);
    EXPECT_TRUE(run.changes.flush(ExternSite::TableChange, copier));
    // No copy fails here, so there are no retries and the number of attempts equals the number of
    // copies listed for the site.
    ASSERT_EQ(written.size(), int(copies.size()));
    EXPECT_FALSE(run.changes.marked(Changed::Zeit));
    run.changes.mark(Changed::Zeit);
    EXPECT_TRUE(run.changes.flush(ExternSite::TableChange, copier));
    EXPECT_TRUE(run.changes.marked(Changed::Zeit)) << "only the drawing flushes the zeit mark";
}

}  // namespace

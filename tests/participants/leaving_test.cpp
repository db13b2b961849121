// Leaving the participants form: numbers 0 become -1, number order on the first participant,
// and the shared copy only when participants were saved.
#include "participants/leaving.h"
#include "panel_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using testing_support::PanelFixture;

TEST(LeaveForm, TurnsNumbersZeroIntoMinusOneAndCopiesOnlyAfterASave) {
    // Each round builds a fresh fixture, so the copy written for one value of changed can't be
    // found by the other.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "saved" : "not saved");
        PanelFixture f;
        f.add({5, 0, 2, 0});
        f.teiln().setDeleted(4, true);  // a marked one too
        // Made in both rounds, so that a missing copy in the unsaved round comes from the unset
        // flag and not from a missing folder.
        QDir().mkpath(f.t.tables().sharedFolder());
        // Hides both records numbered 0; they must still become -1, so the renumbering may not
        // depend on the cursor's filter.
        f.cursor().setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") == 5; });
        f.cursor().setOrder("name");
        if (changed) f.run.changes.mark(store::Changed::KoTeiln);
        const bool copied = participants::leaveForm(f.t.tables(), f.run, f.t.desk(), f.t.clock());
        EXPECT_EQ(f.teiln().row(2).integer("lfd_nr"), -1);
        EXPECT_EQ(f.teiln().row(4).integer("lfd_nr"), -1);
        EXPECT_EQ(f.teiln().row(1).integer("lfd_nr"), 5);
        EXPECT_FALSE(f.cursor().hasFilter());
        EXPECT_EQ(f.cursor().order(), "lfd_nr");
        // Records 1 to 4 now hold 5, -1, 2, -1, so record 2 comes before record 3 (2) and record 1
        // (5).
        EXPECT_EQ(f.cursor().recno(), 2) << "first in number order";
        const QString copy = QDir(f.t.tables().sharedFolder()).filePath("_Ext_ko_Teiln.dbf");
        EXPECT_EQ(copied, changed);
        EXPECT_EQ(QFileInfo::exists(copy), changed);
        EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
        if (changed) {
            const dbf::TablePtr c = dbf::Table::open(copy, dbf::OpenMode::Shared);
            // The record marked as deleted is counted too.
            EXPECT_EQ(c->recordCount(), 4);
            // -1 in the copy shows that the renumbering ran before the copying.
            EXPECT_EQ(c->row(2).integer("lfd_nr"), -1);
        }
    }
}

TEST(LeaveForm, AFailedCopyIsTriedOnceMoreThenReportedAndTheFlagCleared) {
    PanelFixture f;
    f.add(1);
    f.run.changes.mark(store::Changed::KoTeiln);
    int tries = 0;
    // The copier passed in counts its calls and fails each time.
    const bool copied = participants::leaveForm(f.t.tables(), f.run, f.t.desk(), f.t.clock(),
                                                [&](const dbf::Table&, const QString&) { return ++tries, false; });
    EXPECT_FALSE(copied);
    EXPECT_EQ(tries, 2);
    // A single wait, between the two tries and not after the last.
    EXPECT_EQ(f.t.clock().waits, std::vector<int>{100});
    ASSERT_EQ(f.t.desk().messages().size(), 1u);
    EXPECT_EQ(f.t.desk().messages()[0].text,
              "Fehler beim kopieren von _Ext_ko_Teiln.dbf  nach " + f.t.tables().sharedFolder() + " !");
    EXPECT_EQ(f.t.desk().messages()[0].title, "INFO:");
    // With the flag gone, leaving again copies nothing until another save marks it.
    EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
}

}  // namespace

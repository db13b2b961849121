/*
 * Runs the repair program from korr_hpt_menu, once confirmed and once cancelled, on a block seeded
 * with wrong data. The Desk constructor writes the faulty rows, the test sets the page and scanner
 * state and queues the answer, and the call then runs through to its end. The checks compare the
 * page fields, the zeit rows, the change mark and the focus timer with what was planted. MiniSpy
 * stands in for the main object, so that the closing of the minis can be counted.
 */
#include "bracket_pages/pages.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QTimer>

#include "support/started_desk.h"

#include <gtest/gtest.h>

using platform::Answer;
using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// The override only counts and does not call the base method, so minisClosed tells how often the
// program asked for the closing.
struct MiniSpy : shell::Formset1 {
    using Formset1::Formset1;
    int minisClosed = 0;
    void mini_entfernen() override { ++minisClosed; }
};

// A started tournament whose E_A block carries a stale lock and a wrong state.
struct Desk : testing_support::StartedDesk<MiniSpy> {
    // Seeds sixteen E_A rows whose setz_nr runs from 1 to 16. Row 3 gets "r+" where the others
    // have "g+", and row 5 gets the lock ss with ns1 = 12; these are the two rows the tests look
    // at again.
    Desk()
        : StartedDesk({false, [](StartedDesk& t) {
                           dbf::Table& d = t.tables.open("ko_disz").table();
                           d.row(1).setStr("bemerkung", "Herren A");
                           d.row(1).setLogic("akt", true);
                           d.row(1).setNum("feld", 16);
                           dbf::Table& z = t.tables.open("zeit").table();
                           for (int k = 1; k <= 16; ++k) {
                               dbf::Row r = z.row(z.appendBlank());
                               r.setStr("disz", "E_A");
                               r.setNum("setz_nr", k);
                               r.setStr("farb1", k == 3 ? "r+" : "g+");
                               r.setStr("farb2", "g+");
                           }
                           z.row(5).setLogic("ss", true);
                           z.row(5).setNum("ns1", 12);
                           t.tables.closeAll();
                       }}) {
        fs->p.bar_code_aktiv = true;
        desk.shown.clear();
    }
    // Opens zeit under the alias dDisz only if that alias is not there yet, so it can be called
    // before and after the repair.
    dbf::Row zeit(int r) {
        if (!tables.find("dDisz")) tables.open("zeit", "dDisz");
        return tables.cursor("dDisz").table().row(r);
    }
};

}  // namespace

TEST(RepairMenu, OkEmptiesThePageRunsTheRepairAndResumesTheScanner) {
    Desk d;
    d.fs->p.m_disz = "E_A";
    // Starts from a paused scanner, so that the cleared flag at the end shows that the run itself
    // lifted the pause.
    d.fs->p.bar_code_pause = true;
    // Leftovers planted in a name field and a result field; both must be empty once the page has
    // been cleared.
    d.fs->brackets().page3().F[65].caption = "  5-Name5";
    d.fs->brackets().page3().E[66] = "5,5,5";
    d.desk.answers = {Answer::Ok};
    d.fs->korr_hpt_menu();

    const auto msgs = d.desk.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Korrektur-Programm starten ?\n\n(Wichtig wegen Aufhebung von Sperren.)");
    EXPECT_EQ(msgs[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(d.fs->minisClosed, 1);
    EXPECT_EQ(d.fs->currentPage(), 3);
    EXPECT_EQ(d.fs->p.p_page, 3);
    // the choice was cleared before the run, so no discipline is shown afterwards
    EXPECT_EQ(d.fs->p.m_disz, QString());
    EXPECT_FALSE(d.fs->brackets().shown());
    EXPECT_TRUE(d.fs->brackets().page3().F[65].caption.isEmpty());
    EXPECT_TRUE(d.fs->brackets().page3().E[66].isEmpty());
    // the repair ran: lock and the call without a table row are gone
    EXPECT_FALSE(d.zeit(5).logic("ss"));
    EXPECT_EQ(d.zeit(3).trimmed("farb1"), "g+");
    EXPECT_TRUE(d.run.changes.marked(store::Changed::Zeit));
    // Must hold before the search below, whose result is used without a test for the end of the
    // list.
    ASSERT_EQ(d.desk.count("info"), 1);
    const auto info =
        std::find_if(d.desk.shown.begin(), d.desk.shown.end(), [](const auto& s) { return s.kind == "info"; });
    EXPECT_EQ(info->text, "Programm ausgeführt !");
    EXPECT_EQ(info->timeoutMs, 700);
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    EXPECT_TRUE(d.fs->timerBarCode()->isActive());
    EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
}

TEST(RepairMenu, CancelChangesNothing) {
    Desk d;
    d.fs->p.m_disz = "E_A";
    d.desk.answers = {Answer::Cancel};
    d.fs->korr_hpt_menu();
    EXPECT_EQ(d.fs->minisClosed, 0);
    EXPECT_EQ(d.fs->p.m_disz, QString("E_A"));
    EXPECT_TRUE(d.zeit(5).logic("ss"));
    EXPECT_EQ(d.desk.count("info"), 0);
    EXPECT_FALSE(d.run.changes.marked(store::Changed::Zeit));
}

#include "bracket/block.h"
#include "seeding/seeding.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/formset_state.h"
#include "support/started_desk.h"
#include "ui/seeding_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// Participants 1..n registered for E_A, the discipline "Herren A" with a field of feld places
// whose first `placed` slots hold participants 1..placed (a first-round match decided).
void herrenA(StartedDesk<>& d, int n, int feld, int placed) {
    dbf::Cursor& t = d.tables.use("ko_teiln");
    for (int i = 1; i <= n; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        // Every third participant gets an association and the others an empty one, so both cases
        // occur in the data.
        r.setStr("verband", i % 3 == 0 ? QStringLiteral("BzN") : QString());
        r.setStr("geb_jahr", QString::number(1980 + i % 30));
        r.setStr(u"MÄ_L", "J");
        r.setStr("ttr", QString::number(1900 - 7 * i));
        r.setStr("e_a", "J");
    }
    // The discipline rows are overwritten in place, not appended; row 1 is the one the menu offers
    // as entry 0.
    dbf::Table& disz = d.tables.use("ko_disz").table();
    const dbf::Row a = disz.row(1);
    a.setStr("bemerkung", "Herren A");
    a.setNum("feld", feld);
    a.setLogic("akt", feld > 0);
    a.setNum("pap_farbe", 11206655);  // light yellow
    disz.row(2).setStr("bemerkung", "Damen");
    // Without a field there is no block to append and no match to decide, so the bracket table is
    // left alone.
    if (feld == 0) return;
    std::vector<bracket::Entrant> e;
    for (int i = 1; i <= placed; ++i)
        e.push_back({i, 0, bracket::singlesText(i, QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname%1").arg(i))});
    dbf::Table& z = d.tables.use("zeit").table();
    // The returned start record ties the decision to this block; match 1 needs its two entrants,
    // so placed should be at least 2 here.
    const int anf = bracket::appendBlock(z, "E_A", feld, e, false);
    bracket::writeDecision(z, anf, 1, true, "5,7,9");
    d.tables.closeAll();
}

StartedDesk<>::Options withHerrenA(int n, int feld, int placed) {
    StartedDesk<>::Options o;
    // Copies of the three numbers travel with the lambda, which is called only once the desk is
    // being set up.
    o.beforeWindow = [=](StartedDesk<>& d) { herrenA(d, n, feld, placed); };
    return o;
}

}  // namespace

// Opens the page directly through start_setzen and fills 32 of 64 places, so the screenshot shows
// both occupied and empty slots.
TEST(SeedingPage, ShowsAHalfFilledFieldOf64) {
    StartedDesk<> d(withHerrenA(40, 64, 32));
    d.fs->start_setzen();
    ASSERT_EQ(d.fs->currentPage(), 7);
    d.desk.menuChoices = {0};
    d.fs->seedingPage()->button("SAuswahl")->click();
    ui::SeedingPage* pg = d.fs->seedingPage();
    EXPECT_EQ(pg->slotLabel(1)->text(), "  1-Name1 Vorname1     ");
    d.fs->Form1()->resize(882, 872);
    // Pending resize and layout events are handled first, so that the picture shows the page at
    // its new size.
    QApplication::processEvents();
    d.fs->Form1()->grab().save("/tmp/seeding_64.png");
}

// Saving the work copy into zeit (one whole-file write, the block moved to the end, the other
// blocks whole, the four-set marks, the copy for VYK), doubling the field, paging its slots,
// the paper colour, and leaving the page with its repair run, size check and shared copies.
#include "seeding_fixture.h"

#include "bracket/model.h"
#include "dbf/replace.h"
#include "support/held_table.h"

#include <QFile>

using testing_support::SeedingDesk;

namespace {

using Blocks = std::vector<std::pair<QString, int>>;

// Herren A (16, entrants 1..4) between two other blocks; Herren A chosen and its field open.
void threeBlocks(SeedingDesk& d) {
    d.t.participants(40)
        .discipline("E_B", "Damen", 32)
        .discipline("E_A", "Herren A", 16)
        .discipline("E_C", "Jugend", 16);
    d.registered("E_A", {1, 2, 3, 4, 5, 6});
    d.t.fullBlock("E_B", 32, 20);
    d.t.fullBlock("E_A", 16, 4);
    d.t.fullBlock("E_C", 16, 8);
    d.enter();
    d.choose(0);  // the menu lists the disciplines in table order: E_A, E_B, E_C
    ASSERT_EQ(*d.state.s_disz, "E_A");
}

// The raw records of zeit of one code, in order.
std::vector<QByteArray> recordsOf(dbf::Table& z, const QString& code) {
    std::vector<QByteArray> out;
    for (int r = 1; r <= z.recordCount(); ++r)
        if (z.row(r).str("disz") == code) out.push_back(z.rawRecord(r));
    return out;
}

// Puts participant nr into slot k of the work copy, as placing does.
void place(SeedingDesk& d, int k, int nr) {
    const dbf::Row r = d.work().row(k);
    r.setNum("lfd_nr", nr);
    r.setStr("spi", bracket::singlesText(nr, QStringLiteral("Name%1").arg(nr), QStringLiteral("Vorname%1").arg(nr)));
    d.state.s_speichern = true;
}

}  // namespace

TEST(SeedingSave, MovesTheBlockToTheEndAndKeepsTheOthersWhole) {
    SeedingDesk d;
    threeBlocks(d);
    dbf::Table& z = d.zeit();
    const auto damen = recordsOf(z, "E_B"), jugend = recordsOf(z, "E_C");
    // leftovers of an interrupted save of an older program
    for (int i = 0; i < 3; ++i) z.row(z.appendBlank()).setStr("disz", "_D_");
    d.diszRow("E_A").setStr(u"SÄTZE_5_AB", "1/2 Finale");
    d.t.settings().platz_3_spiel = true;
    d.t.settings().mit = true;
    place(d, 6, 5);
    d.s.sStore_click();

    EXPECT_EQ(d.blocks(), (Blocks{{"E_B", 32}, {"E_C", 16}, {"E_A", 16}}));
    EXPECT_TRUE(recordsOf(z, "E_B") == damen) << "byte for byte";
    EXPECT_TRUE(recordsOf(z, "E_C") == jugend);
    const int anf = 48;
    for (int k = 1; k <= 16; ++k) {
        const dbf::Row r = z.row(anf + k);
        EXPECT_EQ(r.integer("setz_nr"), k);
        EXPECT_EQ(r.str("r1"), "*");
        EXPECT_EQ(r.str("r2"), "  ");
        // four winning sets from the semifinals: rounds 3 and 4 of a 16 field
        EXPECT_EQ(r.logic("satz_5"), r.integer("mal") == 3 || r.integer("mal") == 4) << k;
    }
    EXPECT_EQ(z.row(anf + 6).integer("lfd_nr"), 5);
    EXPECT_EQ(z.row(anf + 6).trimmed("spi"), "5-Name5 Vorname5");
    // the page's cursor keeps its filter on the discipline
    dbf::Cursor& dDisz = d.tables().cursor("dDisz");
    ASSERT_TRUE(dDisz.hasFilter());
    EXPECT_EQ(dDisz.count(), 16);
    EXPECT_EQ(dDisz.row().str("disz"), "E_A");
    // the discipline, the copy for VYK and the flags
    EXPECT_EQ(d.diszRow("E_A").integer("feld"), 16);
    EXPECT_TRUE(d.diszRow("E_A").logic("akt"));
    dbf::TablePtr vyk = dbf::Table::open(d.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(vyk->recordCount(), 27);
    EXPECT_FALSE(*d.state.s_speichern);
    EXPECT_TRUE(*d.state.s_speich_fkorr);
    EXPECT_TRUE(d.run.changes.marked(store::Changed::Zeit));
    ASSERT_EQ(d.desk().count("info"), 1);
    EXPECT_EQ(d.desk().shown.back().text, "Herren A gespeichert !");
    EXPECT_EQ(d.desk().shown.back().timeoutMs, 700);
    EXPECT_TRUE(seeding::workCopyOpen(d.tables())) << "the operator may go on and save again";

    // on disk as in memory
    d.t.closeAll();
    dbf::TablePtr disk = dbf::Table::open(d.dir.file("zeit.dbf"), dbf::OpenMode::Shared);
    ASSERT_EQ(disk->recordCount(), 64);
    EXPECT_EQ(disk->row(64).str("disz"), "E_A");
}

TEST(SeedingSave, DoesNothingWithoutChangesOrField) {
    SeedingDesk d;
    threeBlocks(d);
    d.t.closeAll();
    d.enter();
    d.choose(0);
    const QByteArray before = d.dir.read("zeit.dbf");
    d.desk().shown.clear();
    d.s.sStore_click();  // nothing changed since the opening
    EXPECT_TRUE(d.desk().shown.empty());
    place(d, 5, 6);
    d.s.sStore_click();
    d.desk().shown.clear();
    d.s.sStore_click();  // the second click without a change
    EXPECT_TRUE(d.desk().shown.empty());
    d.t.closeAll();
    EXPECT_NE(d.dir.read("zeit.dbf"), before);
}

TEST(SeedingSave, AnInterruptedSaveLeavesTheOldZeit) {
    SeedingDesk d;
    threeBlocks(d);
    d.t.closeAll();
    const QByteArray before = d.dir.read("zeit.dbf");
    d.enter();
    d.choose(0);
    place(d, 7, 6);
    {
        dbf::testing::stopReplacementAfterStep(1);
        EXPECT_THROW(d.s.sStore_click(), dbf::testing::StopForTest);
        dbf::testing::stopReplacementAfterStep(0);
    }
    EXPECT_EQ(d.blocks(), (Blocks{{"E_B", 32}, {"E_A", 16}, {"E_C", 16}})) << "memory as before";
    EXPECT_TRUE(*d.state.s_speichern);
    d.t.closeAll();
    dbf::TablePtr z = dbf::Table::open(d.dir.file("zeit.dbf"), dbf::OpenMode::Shared);
    z->close();
    EXPECT_EQ(d.dir.read("zeit.dbf"), before) << "the file as before, the discipline with its block";
}

TEST(SeedingSave, AHeldCopyForVykStopsNothing) {
    SeedingDesk d;
    threeBlocks(d);
    place(d, 8, 6);
    testing_support::HeldElsewhere vyk(d.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(vyk.holding());
    d.s.sStore_click();
    EXPECT_EQ(d.blocks(), (Blocks{{"E_B", 32}, {"E_C", 16}, {"E_A", 16}}));
    EXPECT_FALSE(*d.state.s_speichern);
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages()[0].contains("ko_disz_vyk.dbf"));
    EXPECT_EQ(d.desk().count("info"), 1) << "the save's own notice follows";
}

TEST(SeedingDoubling, Sixteen32KeepsOldOpponentsTogether) {
    SeedingDesk d;
    d.t.participants(16).discipline("E_A", "Herren A", 16);
    d.registered("E_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const int anf = d.t.fullBlock("E_A", 16, 16);
    d.t.decide(anf, 1).decide(anf, 3).decide(anf, 2, false);
    // planned tables, times and referees of three matches: first round, second round, third place
    auto plan = [&](int k, const char* tisch) {
        const dbf::Row r = d.zeit().row(anf + k);
        r.setStr("t_1", tisch);
        r.setStr("z_1", "1030");
        r.setNum("schi", k);
    };
    plan(5, "05");
    plan(6, "06");
    plan(16, "16");
    d.enter();
    d.choose(0);
    const QByteArray zeitBefore = (d.t.closeAll(), d.dir.read("zeit.dbf"));
    d.enter();
    d.choose(0);
    d.desk().answers = {platform::Answer::Yes};
    d.s.command4_click();

    dbf::Table& w = d.work();
    ASSERT_EQ(w.recordCount(), 32);
    for (int k = 1; k <= 16; ++k) {
        const int to = k % 2 == 0 ? 2 * k : 2 * k - 1;
        EXPECT_EQ(w.row(to).integer("lfd_nr"), k) << k;
        EXPECT_EQ(
            w.row(to).trimmed("spi"),
            bracket::singlesText(k, QStringLiteral("Name%1").arg(k), QStringLiteral("Vorname%1").arg(k)).trimmed());
    }
    for (int j = 1; j <= 8; ++j) {
        // the pair of slots 2j-1 and 2j stands in 4j-3 and 4j, the slots of round-2 node 4j-2,
        // each with an empty slot beside it
        EXPECT_EQ(w.row(4 * j - 3).integer("lfd_nr"), 2 * j - 1);
        EXPECT_EQ(w.row(4 * j).integer("lfd_nr"), 2 * j);
        EXPECT_EQ(w.row(4 * j - 2).integer("lfd_nr"), 0);
        EXPECT_EQ(w.row(4 * j - 1).integer("lfd_nr"), 0);
    }
    for (int r = 1; r <= 32; ++r) {
        const dbf::Row row = w.row(r);
        EXPECT_EQ(row.integer("mal"), bracket::malOf(r));
        EXPECT_EQ(row.integer("g_nr1"), 0);
        EXPECT_TRUE(row.trimmed("gew").isEmpty());
        EXPECT_TRUE(row.trimmed("ergebnis").isEmpty());
        EXPECT_EQ(row.str("farb1"), "g+ ");
        EXPECT_EQ(row.str("farb2"), "g+ ");
    }
    // each plan on its match's new node k -> 2k, nothing on the new first round
    EXPECT_EQ(w.row(10).str("t_1"), "05");
    EXPECT_EQ(w.row(12).str("t_1"), "06");
    EXPECT_EQ(w.row(32).str("t_1"), "16");
    EXPECT_EQ(w.row(32).integer("schi"), 16);
    for (int r : {5, 6, 16}) EXPECT_TRUE(w.row(r).trimmed("t_1").isEmpty()) << r;
    EXPECT_EQ(w.row(32).integer("mal"), 6);
    // the page, and nothing in zeit yet
    EXPECT_EQ(*d.state.s_feld, 32);
    EXPECT_EQ(d.m().label3, "  32-er Feld");
    EXPECT_EQ(d.state.ko_feld_bigger, "E_A");
    EXPECT_TRUE(*d.state.s_speichern);
    EXPECT_EQ(d.m().F[7].caption.trimmed(), "2-Name2 Vorname2") << "position 4 holds the old slot 2";
    EXPECT_EQ(d.messages().back(), "Herren A\n\nNeue Feldgröße =   32\n");
    d.t.closeAll();
    EXPECT_EQ(d.dir.read("zeit.dbf"), zeitBefore);
}

TEST(SeedingDoubling, IsRefusedAt512WithRunningMatchesAndWithoutField) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 256).discipline("E_B", "Damen", 16);
    d.t.fullBlock("E_A", 256, 4);
    const int anfB = d.t.fullBlock("E_B", 16, 4);
    d.zeit().row(anfB + 1).setStr("farb1", "r+");
    d.zeit().row(anfB + 2).setStr("farb1", "r+");
    d.enter();
    d.s.command4_click();
    EXPECT_EQ(d.desk().shown.back().text, "Zuerst Disziplin auswählen !");
    d.choose(0);
    d.desk().answers = {platform::Answer::Yes};
    d.s.command4_click();
    ASSERT_EQ(d.work().recordCount(), 512);
    EXPECT_EQ(d.work().row(512).integer("mal"), 0);
    EXPECT_EQ(d.work().row(8).integer("lfd_nr"), 4);
    d.s.command4_click();
    EXPECT_EQ(d.desk().shown.back().text, "max. Feldgröße von 512 erreicht.  Keine Vergrößerung mehr erlaubt !!");
    EXPECT_EQ(d.work().recordCount(), 512);

    d.desk().answers = {platform::Answer::No};  // the unsaved 512 field is dropped
    d.choose(1);
    d.s.command4_click();
    EXPECT_EQ(d.desk().shown.back().text,
              "Es gibt laufende Spiele in diesem Feld. Aufgerufene Spiele erst zurücknehmen !");
    EXPECT_EQ(d.work().recordCount(), 16);
    // No to the question changes nothing either
    d.zeit().row(anfB + 1).setStr("farb1", "g+");
    d.zeit().row(anfB + 2).setStr("farb1", "g+");
    d.choose(1);
    d.desk().answers = {platform::Answer::No};
    d.s.command4_click();
    EXPECT_EQ(d.work().recordCount(), 16);
    EXPECT_FALSE(*d.state.s_speichern);
}

TEST(SeedingDoubling, ASavedDoublingReplacesTheOldRecords) {
    SeedingDesk d;
    d.t.participants(32).discipline("E_A", "Herren A", 32).discipline("E_B", "Damen", 16);
    d.t.fullBlock("E_A", 32, 32);
    d.t.fullBlock("E_B", 16, 3);
    d.enter();
    d.choose(0);
    d.desk().answers = {platform::Answer::Yes};
    d.s.command4_click();
    EXPECT_EQ(d.work().row(4).integer("lfd_nr"), 2);
    EXPECT_EQ(d.work().row(5).integer("lfd_nr"), 3);
    EXPECT_EQ(d.work().row(64).integer("lfd_nr"), 32);
    EXPECT_EQ(d.work().row(64).integer("mal"), 7);
    d.s.sStore_click();
    EXPECT_EQ(d.blocks(), (Blocks{{"E_B", 16}, {"E_A", 64}}));
    EXPECT_EQ(d.diszRow("E_A").integer("feld"), 64);
}

TEST(SeedingPaging, PagesBy64AndWrapsAround) {
    SeedingDesk d;
    d.t.participants(3)
        .discipline("E_A", "Herren A", 128)
        .discipline("E_B", "Damen", 512)
        .discipline("E_C", "Jugend", 32);
    d.t.block("E_A", 128, {});
    d.t.block("E_B", 512, {});
    d.t.fullBlock("E_C", 32, 3);
    std::vector<int> e(128, 0);
    e[64] = 1;  // slot 65
    d.zeit().row(1 + 64).setNum("lfd_nr", 1);
    d.zeit().row(1 + 64).setStr("spi", "  1-Name1 Vorname1");
    d.enter();
    d.choose(0);
    EXPECT_TRUE(d.m().cmdGroup1);
    d.s.fTief();
    EXPECT_EQ(d.s.tstart, 65);
    EXPECT_EQ(d.state.s_64er_seite, 1);
    EXPECT_EQ(d.m().F[1].caption.trimmed(), "1-Name1 Vorname1");
    EXPECT_EQ(d.m().snr[1].caption, " 65");
    d.s.fTief();
    EXPECT_EQ(d.s.tstart, 1);
    EXPECT_EQ(d.state.s_64er_seite, 0);
    d.s.fHoch();
    EXPECT_EQ(d.s.tstart, 65);
    EXPECT_EQ(d.state.s_64er_seite, 1);

    d.choose(1);
    d.s.fHoch();
    EXPECT_EQ(d.s.tstart, 449);
    EXPECT_EQ(d.state.s_64er_seite, 7);
    EXPECT_EQ(d.m().snr[64].caption, "512");
    d.s.fTief();
    d.s.fTief();
    d.s.fTief();
    EXPECT_EQ(d.s.tstart, 129);
    // another field opens on its first page
    d.choose(2);
    EXPECT_EQ(d.state.s_64er_seite, 0);
    EXPECT_EQ(d.s.tstart, 1);
    EXPECT_FALSE(d.m().cmdGroup1);
    d.s.fTief();  // fewer than 128 slots: no paging
    EXPECT_EQ(d.s.tstart, 1);
    EXPECT_EQ(d.m().snr[33].caption, " 33");
}

TEST(SeedingColour, TheShapeWritesTheColourAtOnce) {
    SeedingDesk d;
    threeBlocks(d);
    d.colourAnswers = {16777215, 8454143};
    d.s.shape_farb_dblclick();  // the same colour: nothing to save
    EXPECT_FALSE(*d.state.s_speichern);
    d.s.shape_farb_dblclick();
    EXPECT_EQ(d.colourAsked, (std::vector<int>{16777215, 16777215}));
    EXPECT_EQ(d.m().shape_farb, 8454143);
    EXPECT_EQ(d.state.s_papfarbe, 8454143);
    EXPECT_TRUE(*d.state.s_speichern);
    EXPECT_EQ(d.diszRow("E_A").integer("pap_farbe"), 8454143);
    // without a discipline the dialog does not open
    SeedingDesk e;
    e.enter();
    e.s.shape_farb_dblclick();
    EXPECT_TRUE(e.colourAsked.empty());
}

TEST(SeedingLeaving, RepairRunSizeCheckMarksAndCopies) {
    struct Case {
        const char* name;
        bool mit;
        bool save;
        bool korr;
        bool copies;
    };
    for (const Case c :
         {Case{"saved with calling", true, true, true, true}, Case{"saved without calling", false, true, false, true},
          Case{"no change", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        SeedingDesk d;
        d.t.settings().mit = c.mit;
        d.t.settings().platz_3_spiel = true;
        threeBlocks(d);
        d.zeit().row(3).setStr("r1", "#");
        d.zeit().row(4).setStr("r1", " ");
        if (c.save) {
            place(d, 9, 6);
            d.s.sStore_click();
        }
        d.desk().shown.clear();
        d.s.sBeenden_click();
        EXPECT_EQ(d.korrHpt, c.korr ? 1 : 0);
        EXPECT_EQ(d.startPage, 1);
        EXPECT_EQ(d.state.p_page, 7);
        EXPECT_TRUE(d.messages().isEmpty()) << "no question";
        EXPECT_FALSE(d.tables().isOpen("sAuswahl"));
        EXPECT_FALSE(seeding::workCopyOpen(d.tables()));
        EXPECT_FALSE(d.run.changes.marked(store::Changed::Zeit));
        EXPECT_EQ(QFile::exists(d.dir.file("shared/_Ext_Zeit.dbf")), c.copies);
        EXPECT_EQ(QFile::exists(d.dir.file("shared/_Ext_ko_Disz.dbf")), c.copies);
        dbf::TablePtr z = dbf::Table::open(d.dir.file("zeit.dbf"), dbf::OpenMode::Shared);
        EXPECT_EQ(z->row(3).str("r1"), "#");
        EXPECT_EQ(z->row(4).str("r1"), "*") << "rewritten at every leaving";
        z->close();
        // a second leaving in the same run repairs again when the first save had calling on
        d.enter();
        d.s.sBeenden_click();
        EXPECT_EQ(d.korrHpt, c.korr ? 2 : 0);
    }
}

TEST(SeedingLeaving, NoToTheQuestionDropsTheDoublingAndChecksTheSize) {
    SeedingDesk d;
    threeBlocks(d);
    d.diszRow("E_A").setNum("feld", 32);       // a size that the block does not have
    d.run.changes.mark(store::Changed::Zeit);  // zeit changed earlier in this visit
    d.t.closeAll();
    d.enter();
    d.choose(0);                          // the block of 16 is taken over ...
    d.diszRow("E_A").setNum("feld", 32);  // ... and the recorded size damaged again
    d.desk().answers = {platform::Answer::Yes};
    d.s.command4_click();
    d.desk().answers = {platform::Answer::No};
    d.s.sBeenden_click();
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().last(), "Herren A  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    dbf::TablePtr disz = dbf::Table::open(d.dir.file("ko_disz.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(disz->row(1).integer("feld"), 16) << "the size of the unchanged block";
    EXPECT_TRUE(d.state.ko_feld_bigger.isEmpty());
    disz->close();
    EXPECT_EQ(d.blocks(), (Blocks{{"E_B", 32}, {"E_A", 16}, {"E_C", 16}}));
}

// The automatic seeding in the window: its button (picture, tip, enabled for a singles
// discipline and in pair mode only), a doubles field of 64 seeded from the pair list by a click
// (the pairs' texts on the slot labels, the counters, the emptied pair list, the closing box)
// and a singles field seeded the same way; the doubles field saved as a screenshot.
#include "bracket/block.h"
#include "seeding/seeding.h"
#include "shell/formset.h"
#include "support/seeding_window.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/seeding/seeding_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// Surnames of the lengths a hall sees, umlauts and hyphens among them.
const char* const kNames[] = {"Müller",       "Schäfer-Lüdenscheidt",
                              "Özdemir",      "Weißenbäumer",
                              "Lehmann",      "Krause",
                              "Großkopf",     "Nguyen",
                              "Brandstätter", "Yilmaz",
                              "Hoffmann",     "Käßbohrer",
                              "Di Stefano",   "Wagner",
                              "Pöhlmann-Ruß", "Schmidt",
                              "Ängström",     "Becker",
                              "Zimmermann",   "Fuchs"};

// Numbers start at 1; 0 would index before the list. The 20 names repeat, and past 20 the quotient
// is appended to keep them apart: 1 gives "Müller", 21 "Müller1", 40 "Fuchs2". Cutting to 14
// characters can lose that suffix, so 2 and 22 are both stored as "Schäfer-Lüdens", and checks
// that must tell participants apart need the number too.
QString surname(int i) {
    return QString::fromUtf8(kNames[(i - 1) % 20]) + (i > 20 ? QString::number(i / 20) : QString());
}
// The surname as the tables keep it (14 characters).
QString stored(int i) { return surname(i).left(14); }
// The remainder runs from 0 to 6, so 7 belongs to club 0 and 8 to club 1. Neighbouring numbers
// differ in club, hence the two partners of a pair do as well.
QString club(int i) { return QStringLiteral("TTC Verein %1").arg(i % 7); }

// Participants 1..88 of seven clubs with falling ratings, all registered for Herren A (E_A, an
// empty field of 32); Herren-Doppel (D_A, an empty field of 64) with 44 registered pairs
// 2k-1/2k, the rating sums falling.
void tournament(StartedDesk<>& d) {
    dbf::Table& t = d.tables.use("ko_teiln").table();
    for (int i = 1; i <= 88; ++i) {
        const dbf::Row r = t.row(t.appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", surname(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", club(i));
        r.setStr(u"MÄ_L", "J");
        // From 1990 for number 1 down to 1120 for number 88. Rating order is therefore number
        // order, which lets the tests name the expected participants outright.
        r.setStr("ttr", QString::number(2000 - 10 * i));
        r.setStr("e_a", "J");
    }
    dbf::Table& disz = d.tables.use("ko_disz").table();
    // The row's position ties it to a code: row 1 goes with E_A and row 16 with D_A, the codes of
    // the blocks appended below.
    const dbf::Row a = disz.row(1);
    a.setStr("bemerkung", "Herren A");
    a.setNum("feld", 32);
    a.setLogic("akt", true);
    const dbf::Row b = disz.row(16);
    b.setStr("bemerkung", "Herren-Doppel");
    b.setNum("feld", 64);
    b.setLogic("akt", true);
    b.setLogic("doppel", true);
    dbf::Table& z = d.tables.use("zeit").table();
    // The block sizes repeat the feld values set above; the same field is described in both
    // tables, so change them together.
    bracket::appendBlock(z, "E_A", 32, {}, false);
    bracket::appendBlock(z, "D_A", 64, {}, false);
    dbf::Table& p = d.tables.use("Doppel_Mldg").table();
    for (int k = 1; k <= 44; ++k) {
        const dbf::Row r = p.row(p.appendBlank());
        r.setStr("disz", "D_A");
        for (int side = 1; side <= 2; ++side) {
            // Pair k takes the numbers 2k-1 and 2k: 1 and 2 for k = 1, 87 and 88 for k = 44. All
            // 88 participants are thus used exactly once.
            const int nr = 2 * k - 2 + side;
            r.setNum(QStringLiteral("lfdnr%1").arg(side), nr);
            r.setStr(QStringLiteral("_name%1").arg(side), surname(nr));
            r.setStr(QStringLiteral("_vorname%1").arg(side), QStringLiteral("Vorname%1").arg(nr));
            r.setStr(QStringLiteral("_verein%1").arg(side), club(nr));
            r.setStr(QStringLiteral("_ttr%1").arg(side), QString::number(2000 - 10 * nr));
        }
        // Falls by 40 from pair to pair, from 3960 for k = 1 to 2240 for k = 44, so the pairs have
        // a strict order without ties.
        r.setStr("_ttrg", dbf::rightAligned(4000 - 40 * k, 4));
    }
    d.tables.closeAll();
}

// The base constructor receives tournament as its setup, so the tables are filled before a test
// touches the page. mode() gives null when the group has no such button, which the caller must
// check. text() reads the Qt property and so works for labels and buttons alike. work() is the
// working table with one record per slot, and it expects SetzDisz to be open already.
struct Page : testing_support::SeedingWindow<> {
    Page() : SeedingWindow([](StartedDesk<>& s) { tournament(s); }) {}
    QAbstractButton* mode(const char* name) { return pg->pairModeGroup()->findChild<QAbstractButton*>(name); }
    QString text(const char* control) { return pg->control(control)->property("text").toString(); }
    dbf::Table& work() { return d.tables.cursor("SetzDisz").table(); }
};

}  // namespace

TEST(SeedingAutomatic, TheButtonSeedsADoublesFieldOf64FromThePairList) {
    Page p;
    QPushButton* autom = p.pg->button("Cmd_Autom");
    EXPECT_FALSE(autom->isEnabled()) << "no discipline chosen";
    EXPECT_TRUE(autom->text().isEmpty());
    EXPECT_FALSE(autom->icon().isNull());
    EXPECT_TRUE(
        autom->toolTip().startsWith("Autom. Setzen  nach TTR-Werten. (beim Doppel nur nach vorheriger Aufnahme"));

    // Index 1 is the doubles, the second of the two disciplines that the setup made active.
    p.choose(1);
    EXPECT_FALSE(autom->isEnabled()) << "doubles placed player by player are not seeded";
    ASSERT_NE(p.mode("Option_gemeinsam"), nullptr);
    p.mode("Option_gemeinsam")->click();
    ASSERT_TRUE(autom->isEnabled());
    ASSERT_EQ(p.pg->pairList()->rowCount(), 44);
    EXPECT_EQ(p.text("TlnAnz").trimmed(), "44");
    EXPECT_EQ(p.pg->button("vs_CmdPlus")->text(), QStringLiteral("+%1").arg(p.d.fs->p.mskip_setz / 2))
        << "pairs page by half the step";

    autom->click();
    QApplication::processEvents();
    // An assertion rather than an expectation, since the next line reads the first message; it
    // also shows that choosing the discipline and the mode brought up none.
    ASSERT_EQ(p.d.desk.shown.size(), 1u);
    EXPECT_EQ(p.d.desk.shown[0].text, "Erledigt !");
    EXPECT_EQ(p.text("TlnAnz").trimmed(), "0");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 0) << "every pair is placed";

    // every slot label shows its pair whole, the record its first 22 characters
    int shown = 0;
    // 44 pairs in 64 slots leave 20 slots empty. Those must have a blank label and are skipped, so
    // the filled ones are counted and compared with 44 afterwards; otherwise an entirely empty
    // field would pass.
    for (int s = 1; s <= 64; ++s) {
        const dbf::Row slot = p.work().row(s);
        const int a = int(slot.integer("lfd_nr")), b = int(slot.integer("p_nr"));
        // Slots use the odd label numbers: slot 1 has label 1, slot 2 label 3 and slot 64 label
        // 127.
        const QString label = p.pg->slotLabel(2 * s - 1)->text();
        if (!a) {
            EXPECT_TRUE(label.trimmed().isEmpty()) << s;
            continue;
        }
        ++shown;
        EXPECT_EQ(b, a + 1) << "the pair stays together";
        EXPECT_EQ(label, bracket::pairLabelText(stored(a), stored(b))) << s;
        // The record's text has a fixed width, so a label shorter than 22 characters is padded
        // with blanks before comparing.
        EXPECT_EQ(slot.str("spi"), label.left(22).leftJustified(22)) << s;
        const QString tip = p.pg->drawNumber(s)->toolTip();
        EXPECT_TRUE(tip.startsWith(QString::number(a) + " " + stored(a) + " Vorname")) << tip.toStdString();
        EXPECT_TRUE(tip.contains("  /  " + dbf::rightAligned(b, 3) + " " + stored(b) + " Vorname"))
            << tip.toStdString();
    }
    EXPECT_EQ(shown, 44);
    EXPECT_EQ(p.work().row(1).integer("lfd_nr"), 1) << "the best pair on slot 1";
    // The second-best pair is made of numbers 3 and 4, and lfd_nr holds the first partner.
    EXPECT_EQ(p.work().row(64).integer("lfd_nr"), 3) << "the second on slot 64";
    p.d.fs->Form1()->grab().save("/tmp/seeding_auto_64_doubles.png");
}

TEST(SeedingAutomatic, TheButtonSeedsASinglesFieldAndTellsWhenItIsFull) {
    Page p;
    p.choose(0);
    QPushButton* autom = p.pg->button("Cmd_Autom");
    ASSERT_TRUE(autom->isEnabled());
    autom->click();
    QApplication::processEvents();
    ASSERT_EQ(p.d.desk.shown.size(), 1u);
    EXPECT_EQ(p.d.desk.shown[0].title, "INFO:");
    EXPECT_TRUE(p.d.desk.shown[0].text.startsWith("KO-Feld konnte nicht alle Teilnehmer aufnehmen !"));
    EXPECT_EQ(p.text("TlnAnz").trimmed(), "56") << "88 registered, 32 placed";
    EXPECT_EQ(p.pg->pickList()->rowCount(), 56);
    EXPECT_EQ(p.pg->slotLabel(1)->text(), bracket::singlesLabelText(1, stored(1), "Vorname1"));
    // Label 63 is 2 * 32 - 1, thus slot 32. The number is right-aligned to three places before the
    // hyphen, which makes four characters to compare.
    EXPECT_EQ(p.pg->slotLabel(63)->text().left(4), "  2-") << "the second on slot 32";
    // Numbers 1 to 32 have the best ratings and fill the field, so the best one left over is 33.
    EXPECT_EQ(p.pg->pickList()->item(0, 0)->text().trimmed(), "33") << "the list in rating order";
    p.d.fs->Form1()->grab().save("/tmp/seeding_auto_32_singles.png");
}

// The zoom views on the started demo tournament: opened by the further-functions menu, their
// labels by name, the participants' filter, and "OK" leaving tables and focus timer alone.
#include "ui/views/zoom_window.h"
#include "bracket_pages/pages.h"
#include "dbf/table.h"
#include "shell/formset.h"
#include "store/index_tags.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "support/started_desk.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The started tournament with settings.mit off and the main program running. The shown notices are
// cleared last, so a test finds in desk.shown only what its own calls added.
struct Desk : testing_support::StartedDesk<> {
    Desk() : StartedDesk({true, [](StartedDesk& d) { d.settings.mit = false; }}) {
        fs->start_hauptprogramm();
        desk.shown.clear();
    }
    void show(const QString& code) {
        // Pages on at most ten times, so a code that never turns up ends in a failed assertion and
        // not in an endless loop. The ASSERT leaves only show(); the calling test runs on.
        for (int k = 0; k < 10 && fs->p.m_disz.value_or(QString()) != code; ++k) fs->brackets().cmd_vorwaerts();
        ASSERT_EQ(fs->p.m_disz, code);
    }
    // Runs open() and, while the zoom window it opens is up, inspect(); then presses "OK".
    bool whileOpen(const std::function<void()>& open, const std::function<void(ui::ZoomWindow&)>& inspect) {
        bool seen = false;
        // The window is modal and holds open() until it is closed, so the look inside is queued
        // first and fires in the window's own event loop. The lambda refers to locals of this
        // call, so open() has to run such a loop before it returns.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<ui::ZoomWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            inspect(*w);
            // This click ends the modal loop and lets open() return, so inspect() copies out any
            // text that a test compares later.
            w->okButton()->click();
        });
        open();
        return seen;
    }
    dbf::Cursor& teiln() { return tables.use("ko_teiln"); }
    void screenshot(ui::ZoomWindow& w, const QString& name) {
        if (qEnvironmentVariableIsSet("KO_SCREENSHOTS"))
            w.grab().save(qEnvironmentVariable("KO_SCREENSHOTS") + "/" + name);
    }
};

}  // namespace

TEST(ZoomWindow, TheMenuOpensTheFormOfThePageWithItsLabelsByName) {
    Desk d;
    struct Form {
        const char* code;
        const char* name;
        int rows;
    };
    for (const Form f : {Form{"E_A", "ko_zoom", 32}, Form{"E_C", "ko_zoom16", 16}}) {
        SCOPED_TRACE(f.name);
        d.show(f.code);
        const bool opened = d.whileOpen(
            [&] {
                d.desk.treeChoices = {{10, -1}};
                d.fs->barcode_anhalten();
                d.fs->menu_sonstiges();
            },
            [&](ui::ZoomWindow& w) {
                EXPECT_EQ(w.objectName(), f.name);
                EXPECT_EQ(w.windowTitle(), "Teilnehmer Info:");
                EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                EXPECT_TRUE(w.isModal());
                for (int n = 1; n < 64; ++n) {
                    // Odd numbers below 2 * rows are there, and of the even ones just those that
                    // leave 2 when divided by 4. With 16 rows these are F1, F3 ... F31 and F2, F6
                    // ... F30, while F4 and everything from F32 on must be missing.
                    const bool has = n < 2 * f.rows && (n % 2 == 1 || n % 4 == 2);
                    EXPECT_EQ(w.findChild<QLabel*>(QString("F%1").arg(n)) != nullptr, has) << n;
                }
                for (int k = 1; k <= 32; ++k)
                    EXPECT_EQ(w.findChild<QLabel*>(QString("SNr%1").arg(k)) != nullptr, k <= f.rows) << k;
                EXPECT_EQ(w.findChild<QPushButton*>("OK")->text(), "OK");
                // the demo's fields are full at the top: the first row names a participant
                EXPECT_TRUE(w.nameLabel(1)->text().contains(" ,")) << w.nameLabel(1)->text();
                d.screenshot(w, QString("%1.png").arg(f.name));
            });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(d.desk.shown.empty() || d.desk.shown.back().kind == "menutree") << "no notice any more";
    }
}

TEST(ZoomWindow, OnAClubFilterOnlyTheSixteenRowFormFindsEveryName) {
    Desk d;
    ASSERT_EQ(d.fs->p.m_disz, QString("E_A"));
    const int tStart = *d.fs->p.tStart;
    dbf::Table& z = d.tables.cursor("dDisz").table();
    // the club of row 1 stays in the filter; find a row of another club
    dbf::Cursor& t = d.teiln();
    // The keys from teilnNrKey() belong to the lfd_nr order, so it has to be set before the first
    // seek.
    t.setOrder("lfd_nr");
    auto clubOf = [&](int nr) {
        EXPECT_TRUE(t.seek(store::teilnNrKey(nr), dbf::Match::Exact));
        return t.trimmed("verein");
    };
    const QString club = clubOf(int(z.row(tStart + 1).integer("lfd_nr")));
    int other = 0;
    // Stops at row 16 because the same row is looked up on the 16-row form later. An empty place
    // (number 0) is passed over without a seek, and other stays 0 if no second club turns up.
    for (int k = 2; k <= 16 && !other; ++k) {
        const int nr = int(z.row(tStart + k).integer("lfd_nr"));
        if (nr > 0 && clubOf(nr) != club) other = k;
    }
    ASSERT_NE(other, 0);
    // Row k of the form is table row tStart + k, and its name stands in label F(2k-1): row 3 is
    // read from F5.
    const QString stored = dbf::rtrim(z.row(tStart + other).str("spi"));
    // Read before the filter is set, since the filter hides the participants of every other club.
    const QString otherClub = clubOf(int(z.row(tStart + other).integer("lfd_nr")));
    t.setFilter([club](const dbf::Row& r) { return r.trimmed("verein") == club; });

    QString row1, shown32, shown16;
    EXPECT_TRUE(d.whileOpen([&] { d.fs->ko_zoom(0, 1, tStart, 32, false); },
                            [&](ui::ZoomWindow& w) {
                                row1 = w.nameLabel(1)->text();
                                shown32 = w.nameLabel(2 * other - 1)->text();
                            }));
    EXPECT_TRUE(row1.endsWith("," + club)) << row1;
    // The filter hides this participant, so the 32-row form falls back on the text kept in the spi
    // field of the bracket row.
    EXPECT_EQ(shown32, stored);
    EXPECT_TRUE(t.hasFilter()) << "the 32-row form keeps the filter";

    EXPECT_TRUE(d.whileOpen([&] { d.fs->ko_zoom16(0, 1, tStart, 16, false); },
                            [&](ui::ZoomWindow& w) { shown16 = w.nameLabel(2 * other - 1)->text(); }));
    // The 16-row form takes the filter off, finds the participant and shows his club; afterwards
    // the filter is gone while the order stays.
    EXPECT_TRUE(shown16.endsWith("," + otherClub)) << shown16;
    EXPECT_FALSE(t.hasFilter());
    EXPECT_EQ(t.order(), "lfd_nr");
}

TEST(ZoomWindow, OkChangesNoTableAndLeavesTheFocusTimerAlone) {
    Desk d;
    d.fs->p.bar_code_aktiv = true;
    d.fs->armBarCode(0);
    d.fs->p.bar_code_pause = true;
    const QByteArray zeit = d.tables.cursor("dDisz").table().fileImage();
    const QByteArray teiln = d.teiln().table().fileImage();
    // The mark may be set before the window opens, so the test compares it with this earlier value
    // and does not demand false.
    const bool changed = d.run.changes.marked(store::Changed::Zeit);
    // a round cut off on the 128 field, as the page's right arrow leaves it
    d.run.tversatz = 1;
    d.run.tskip = 2;
    QString cutRow1;
    EXPECT_TRUE(d.whileOpen([&] { d.fs->ko_zoom(1, 2, *d.fs->p.tStart, 32, false); },
                            [&](ui::ZoomWindow& w) {
                                cutRow1 = w.nameLabel(1)->text();
                                d.screenshot(w, "ko_zoom_cut.png");
                            }));
    EXPECT_FALSE(cutRow1.isEmpty());
    EXPECT_EQ(d.tables.cursor("dDisz").table().fileImage(), zeit);
    EXPECT_EQ(d.teiln().table().fileImage(), teiln);
    EXPECT_FALSE(d.fs->timerBarCode()->isActive());
    EXPECT_TRUE(d.fs->p.bar_code_pause);
    EXPECT_EQ(d.run.changes.marked(store::Changed::Zeit), changed);
}

TEST(ZoomWindow, DoublesRowsShowBothPartners) {
    Desk d;
    d.show("D_A");
    QString row1;
    // The last argument asks for doubles rows, whose two names are joined by a slash with two
    // blanks on each side.
    EXPECT_TRUE(d.whileOpen([&] { d.fs->ko_zoom(0, 1, *d.fs->p.tStart, 32, true); },
                            [&](ui::ZoomWindow& w) {
                                row1 = w.nameLabel(1)->text();
                                d.screenshot(w, "ko_zoom_doppel.png");
                            }));
    EXPECT_TRUE(row1.contains("  /  ")) << row1;
}

TEST(ZoomWindow, TheLabelsTakeTheirSidesColours) {
    Desk d;
    d.show("E_D");
    const int tStart = *d.fs->p.tStart;
    dbf::Table& z = d.tables.cursor("dDisz").table();
    // a match called to a table, a locked player and an open pair
    z.row(tStart + 1).setStr("farb1", "r+");
    z.row(tStart + 2).setStr("farb1", "r+");
    // Row 3 carries both the ss flag and g+, row 5 only g+. F5 comes out blue and F9 green, so ss
    // outranks the colour in farb1.
    z.row(tStart + 3).setLogic("ss", true);
    z.row(tStart + 3).setStr("farb1", "g+");
    z.row(tStart + 5).setStr("farb1", "g+");
    auto colour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_TRUE(d.whileOpen([&] { d.fs->ko_zoom(0, 1, tStart, 32, false); },
                            [&](ui::ZoomWindow& w) {
                                EXPECT_EQ(colour(w.nameLabel(1)), QColor(255, 128, 128));
                                EXPECT_EQ(colour(w.nameLabel(3)), QColor(255, 128, 128));
                                EXPECT_EQ(colour(w.nameLabel(5)), QColor(0, 120, 240));
                                EXPECT_EQ(colour(w.nameLabel(9)), QColor(0, 255, 0));
                                d.screenshot(w, "ko_zoom_farben.png");
                            }));
}

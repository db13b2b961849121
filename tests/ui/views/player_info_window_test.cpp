// The player information window on the started demo tournament: the three ways of choosing,
// the orders its controls set, the highlighted lines, and its end.
#include "ui/views/player_info_window.h"
#include "dbf/table.h"
#include "shell/formset.h"
#include "store/tables.h"
#include "support/started_desk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

template <class Base = testing_support::StartedDesk<>>
struct Desk : Base {
    explicit Desk(bool demo = true) : Base({demo, {}}) {
        this->fs->start_hauptprogramm();
        this->desk.shown.clear();
    }
    // Opens the window through the further-functions menu and runs inspect() while it is up;
    // inspect ends it itself (the button or Esc). False when no window came up.
    bool whileOpen(const std::function<void(ui::PlayerInfoWindow&)>& inspect) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<ui::PlayerInfoWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            // the controls act on getting the focus, which only an active window hands out
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "window not active";
            inspect(*w);
            if (w->isVisible()) w->endButton()->click();
        });
        this->desk.treeChoices = {{11, -1}};
        this->fs->barcode_anhalten();
        this->fs->menu_sonstiges();
        return seen;
    }
    dbf::Cursor& teiln() { return this->tables.use("ko_teiln"); }
};

QStringList lines(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// The lines shown on the highlight's background.
QStringList highlighted(QListWidget* l, const QColor& c) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->background().color() == c && l->item(i)->background().style() != Qt::NoBrush)
            out << l->item(i)->text();
    return out;
}

const QColor kGreen(0, 128, 64);

}  // namespace

TEST(PlayerInfoWindow, TheThreeWaysOfChoosingListThePlayer) {
    Desk<> d;
    bool opened = d.whileOpen([&](ui::PlayerInfoWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Spieler Info: ");
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(w.heading()->text(), "  Bitte Teilnehmer oben auswählen, oder  seine Lfd-Nr eingeben !!  ");
        EXPECT_EQ(w.nameShape()->toolTip(), "Keine Eingabe, Auswahl mit Drop-Down-Pfeil rechts.");
        EXPECT_EQ(w.searchField()->toolTip(), "Suchfeld: LfdNr");
        EXPECT_EQ(w.numberCombo()->maxVisibleItems(), 31);
        EXPECT_EQ(w.nameCombo()->maxVisibleItems(), 31);
        EXPECT_EQ(w.nameCombo()->model()->columnCount(), 4);
        EXPECT_FALSE(w.nameCombo()->isEditable());
        EXPECT_EQ(w.list()->count(), 0);

        // 1. the number drop-down: the first line is participant 1
        w.numberCombo()->setFocus();
        EXPECT_EQ(d.teiln().order(), "lfd_nr");
        QTest::keyClick(w.numberCombo(), Qt::Key_Down);
        EXPECT_EQ(w.searchField()->text(), "1");
        EXPECT_EQ(w.nameCombo()->currentIndex(), -1);
        EXPECT_TRUE(w.heading()->text().startsWith("  1 ")) << w.heading()->text();
        const QStringList one = lines(w.list());
        EXPECT_GE(one.size(), 3);
        EXPECT_EQ(one.front(), QString(79, '-'));
        EXPECT_FALSE(highlighted(w.list(), kGreen).isEmpty());

        // 2. the name drop-down, in name order; the focus goes to the hidden field
        w.nameCombo()->setFocus();
        EXPECT_EQ(d.teiln().order(), "name");
        QTest::keyClick(w.nameCombo(), Qt::Key_Down);
        const int byName = w.nameCombo()->itemData(0).toInt();
        EXPECT_TRUE(w.heading()->text().startsWith(QString("%1 ").arg(byName, 3))) << w.heading()->text();
        EXPECT_EQ(w.numberCombo()->currentText(), "");
        // the number field follows: it kept participant 1's number before
        EXPECT_NE(byName, 1);
        EXPECT_EQ(w.searchField()->text(), QString::number(byName));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Text_Fokus");

        // ... and with the mouse in its drop-down list: the chosen line stays shown
        w.nameCombo()->setFocus();
        w.nameCombo()->showPopup();
        QAbstractItemView* view = w.nameCombo()->view();
        const QModelIndex third = view->model()->index(2, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
        const int thirdNr = w.nameCombo()->itemData(2).toInt();
        EXPECT_EQ(w.nameCombo()->currentIndex(), 2);
        EXPECT_TRUE(w.heading()->text().startsWith(QString("%1 ").arg(thirdNr, 3))) << w.heading()->text();

        // 3. the search field: emptied and number order on focus, Enter lists
        w.searchField()->setText("1");
        w.searchField()->setFocus();
        EXPECT_EQ(w.searchField()->text(), "");
        EXPECT_EQ(d.teiln().order(), "lfd_nr");
        QTest::keyClicks(w.searchField(), "17");
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        EXPECT_TRUE(w.heading()->text().startsWith(" 17 ")) << w.heading()->text();
        EXPECT_TRUE(w.isVisible()) << "Enter belongs to the search field";
        const QStringList seventeen = lines(w.list());

        // an unknown number changes nothing
        w.searchField()->clear();
        QTest::keyClicks(w.searchField(), "998");
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        EXPECT_TRUE(w.heading()->text().startsWith(" 17 "));
        EXPECT_EQ(lines(w.list()), seventeen);
        // the masks: three and four digits
        w.searchField()->clear();
        QTest::keyClicks(w.searchField(), "12a345");
        EXPECT_EQ(w.searchField()->text(), "1234");
        if (qEnvironmentVariableIsSet("KO_SCREENSHOTS"))
            w.grab().save(qEnvironmentVariable("KO_SCREENSHOTS") + "/spi_info.png");
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(d.teiln().order(), "lfd_nr");
    EXPECT_TRUE(d.tables.isOpen("dDisz"));
}

TEST(PlayerInfoWindow, OpenPlacesOfEveryDisciplineAreHighlightedAtOnce) {
    Desk<> d;
    // the demo participant with the most open places: he plays in several disciplines
    dbf::Table& z = d.tables.cursor("dDisz").table();
    QHash<int, int> openPlaces;
    for (int r = 1; r <= z.recordCount(); ++r) {
        const dbf::Row row = z.row(r);
        if (row.trimmed("farb1") != "w")
            for (const char* f : {"lfd_nr", "p_nr"}) openPlaces[int(row.integer(f))] += 1;
        if (row.trimmed("farb2") != "w")
            for (const char* f : {"g_nr1", "g_nr2"}) openPlaces[int(row.integer(f))] += 1;
    }
    openPlaces.remove(0);
    int nr = 0, open = 0;
    for (auto it = openPlaces.begin(); it != openPlaces.end(); ++it)
        if (it.value() > open) nr = it.key(), open = it.value();
    ASSERT_GE(open, 2);
    EXPECT_TRUE(d.whileOpen([&](ui::PlayerInfoWindow& w) {
        w.searchField()->setFocus();
        QTest::keyClicks(w.searchField(), QString::number(nr));
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        EXPECT_EQ(highlighted(w.list(), kGreen).size(), open);
        EXPECT_EQ(w.list()->selectionMode(), QAbstractItemView::NoSelection);
        if (qEnvironmentVariableIsSet("KO_SCREENSHOTS")) {
            const QString dir = qEnvironmentVariable("KO_SCREENSHOTS");
            w.grab().save(dir + "/spi_info_offen.png");
            w.nameCombo()->setFocus();
            w.nameCombo()->showPopup();
            w.nameCombo()->view()->window()->grab().save(dir + "/spi_info_namen.png");
            w.nameCombo()->hidePopup();
        }
        QTest::keyClick(&w, Qt::Key_Escape);  // Esc ends it the button's way
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_EQ(d.teiln().order(), "lfd_nr");
}

TEST(PlayerInfoWindow, AnEmptyParticipantsTableLeavesBothDropDownsEmpty) {
    Desk<> d(false);
    EXPECT_TRUE(d.whileOpen([&](ui::PlayerInfoWindow& w) {
        w.numberCombo()->setFocus();
        w.nameCombo()->setFocus();
        EXPECT_EQ(w.numberCombo()->count(), 0);
        EXPECT_EQ(w.nameCombo()->count(), 0);
        QTest::keyClick(w.nameCombo(), Qt::Key_Down);
        EXPECT_EQ(w.list()->count(), 0);
    }));
}

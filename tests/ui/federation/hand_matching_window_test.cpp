// The manual matching window of the click-TT refresh, opened by the refresh on the fixture
// tournament and worked with the mouse: which rows it lists, which it proposes, the transfer
// with its question, closing, and what the refresh makes of it afterwards.
#include "ui/federation/hand_matching_window.h"

#include "federation/refresh_fixture.h"
#include "shell/main_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace refresh_fixture;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Gives the first row whose name begins with the text, so "Hand" finds "Hand Heinz". In
// Lst_tt_Alle the name stands in column 1 behind the number, in the download list in column 0. The
// result is null when no row fits, which the tests also use to show that a row has left its list.
QTreeWidgetItem* item(QTreeWidget* list, const QString& name) {
    const int col = list->objectName() == u"Lst_tt_Alle" ? 1 : 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(col).startsWith(name)) return list->topLevelItem(i);
    return nullptr;
}

// Returns the full names in the order shown, so a comparison with a fixed list checks content,
// order and number of rows at once.
QStringList names(QTreeWidget* list) {
    const int col = list->objectName() == u"Lst_tt_Alle" ? 1 : 0;
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(col);
    return out;
}

// The main window with the window drawn at its place over it, as the screen shows both.
QImage grabInside(QWidget& main, QWidget& w) {
    QImage img = main.grab().toImage();
    QPainter p(&img);
    // Both geometries are in screen coordinates and leave the frame out. Their difference is the
    // place in the main window's picture: a main window at (120, 90) and this one at (200, 150)
    // give (80, 60). grab() takes no title bar either, so a bar of 24 pixels is painted above that
    // point.
    const QPoint at = w.geometry().topLeft() - main.geometry().topLeft();
    p.fillRect(QRect(at - QPoint(0, 24), QSize(w.width(), 24)), QColor(60, 90, 150));
    p.setPen(Qt::white);
    p.drawText(QRect(at - QPoint(-6, 24), QSize(w.width() - 12, 24)), Qt::AlignVCenter, w.windowTitle());
    p.drawImage(at, w.grab().toImage());
    return img;
}

// Scrolls first, since a row outside the viewport has no place where a mouse click could hit it. A
// missing row fails the assertion, which leaves just this function; the calling test goes on.
void click(QTreeWidget* list, QTreeWidgetItem* it) {
    ASSERT_NE(it, nullptr);
    list->scrollToItem(it);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
}
// Looks the row up anew for each click, so no pointer is kept across a transfer that takes rows
// out of the lists.
void click(QTreeWidget* list, const QString& name) { click(list, item(list, name)); }

// A participant entered by hand without federation number, registered for Herren.
void byHand(Refresh& f, const char* name, const char* vorname, int lfd) {
    dbf::Table& teiln = f.t.tables().use(QStringLiteral("ko_teiln")).table();
    const dbf::Row h = teiln.row(teiln.appendBlank());
    h.setNum("lfd_nr", lfd);
    h.setStr("name", u8(name));
    h.setStr("vorname", u8(vorname));
    h.setStr("verein", QStringLiteral("TTC Nord"));
    h.setStr("geb_jahr", QStringLiteral("1990"));
    // The J in e_a is the registration for Herren. internalnr is left unset, which makes this a
    // hand entry for the refresh.
    h.setStr("e_a", QStringLiteral("J"));
    // Closes the table so that the refresh finds the row written and no handle of the fixture
    // open.
    f.t.closeAll();
}

// Compares the whole trimmed name, unlike item(), which accepts a beginning. Row numbers start at
// 1. A result of 2 tells that the download's person was appended beside the hand entry instead of
// being merged with it.
int count(const dbf::Table& teiln, const QString& name) {
    int n = 0;
    for (int r = 1; r <= teiln.recordCount(); ++r) n += teiln.str(r, teiln.fieldIndex(u"name")).trimmed() == name;
    return n;
}

// One case in three steps. setUp changes the tables and the download before the refresh starts,
// work runs while the refresh waits at the window, and after reads the tables once the refresh has
// finished. work has to close the window itself, because the shared test checks straight after it
// that curAlle is closed.
struct WindowCase {
    const char* what;
    std::function<void(Refresh&, fx::Download&)> setUp;
    std::function<void(ui::HandMatchingWindow&, Refresh&)> work;
    std::function<void(Refresh&)> after;
};

const WindowCase kCases[] = {
    {"a full first name agrees with a longer one and transfers without a question",
     [](Refresh& f, fx::Download& d) {
         // "Hans-Peter" has exactly ten characters, the length a first name is cut to here. The
         // download's "Hans-Peter Karl" is the same after the cut, so the two agree and the row is
         // proposed.
         byHand(f, "Lang", "Hans-Peter", 7);
         d.competitions[0].entries.push_back(fx::single("L1", man("Lang", "Hans-Peter Karl", "NU40")));
     },
     [](ui::HandMatchingWindow& w, Refresh& f) {
         click(w.participantList(), "Lang");
         EXPECT_TRUE(w.participantBox()->text().startsWith(u"Lang Hans-Peter TTC Nord"));
         // front() on an empty selection would be undefined, so the test stops here when nothing
         // was proposed.
         ASSERT_EQ(w.downloadList()->selectedItems().size(), 1);
         EXPECT_EQ(w.downloadList()->selectedItems().front()->text(0), "Lang Hans-Peter Karl") << "proposed";
         EXPECT_TRUE(w.downloadBox()->text().isEmpty()) << "a proposal fills nothing";
         // The proposal merely marks the row; it takes this click to fill the download box, which
         // the transfer needs beside the participant box.
         click(w.downloadList(), w.downloadList()->currentItem());
         w.grab().save(QStringLiteral("/tmp/i45_hand_matching_chosen.png"));
         QTest::mouseClick(w.transferButton(), Qt::LeftButton);
         // The refresh itself shows one message before the window opens. Messages of the window
         // therefore start at index 1, and a count of 1 means that it asked nothing.
         EXPECT_EQ(f.desk().messages().size(), 1u) << "no question: only Handabgleich";
         EXPECT_EQ(item(w.participantList(), "Lang"), nullptr);
         EXPECT_EQ(item(w.downloadList(), "Lang"), nullptr);
         EXPECT_TRUE(w.participantBox()->text().isEmpty());
         EXPECT_TRUE(w.downloadBox()->text().isEmpty());
         // hasFocus() is false in an inactive window whatever its focus widget is, so the focus is
         // demanded only when the window is active.
         EXPECT_TRUE(w.downloadList()->hasFocus() || !w.isActiveWindow());
         QTest::mouseClick(w.closeButton(), Qt::LeftButton);
     },
     [](Refresh& f) {
         dbf::TablePtr teiln = f.table("ko_teiln");
         EXPECT_EQ(count(*teiln, "Lang"), 1) << "not appended a second time";
         const dbf::Row p = teiln->row(Refresh::participant(*teiln, "Lang"));
         // The number 7 given by byHand is still there, so the existing row was completed and not
         // replaced by a new one.
         EXPECT_EQ(p.integer("lfd_nr"), 7);
         EXPECT_EQ(p.str("j"), "P");
         EXPECT_EQ(p.trimmed("internalnr"), "NU40");
         EXPECT_EQ(p.trimmed("vorname"), "Hans-Peter") << "cut to ten";
         EXPECT_EQ(p.str(u"MÄ_L"), "J");
         EXPECT_EQ(p.trimmed("player1"), "L1");
         EXPECT_EQ(p.trimmed("agegroup1"), "Herren");
     }},
    {"a short first name agrees only with the same one: the question, Yes transfers",
     [](Refresh& f, fx::Download& d) {
         // "Uwe" is shorter than the ten-character cut, so nothing can have been cut off it.
         // "Uwe-Jens" is thus a different first name, and the window must ask.
         byHand(f, "Berg", "Uwe", 7);
         d.competitions[0].entries.push_back(fx::single("B1", man("Berg", "Uwe-Jens", "NU41")));
     },
     [](ui::HandMatchingWindow& w, Refresh& f) {
         click(w.participantList(), "Berg");
         EXPECT_TRUE(w.downloadList()->selectedItems().isEmpty()) << "no proposal";
         click(w.downloadList(), "Berg");
         // The answer has to be waiting before the click, as the question comes up during the
         // transfer.
         f.desk().answers = {platform::Answer::Yes};
         QTest::mouseClick(w.transferButton(), Qt::LeftButton);
         const auto msgs = f.desk().messages();
         ASSERT_EQ(msgs.size(), 2u);
         EXPECT_EQ(msgs[1].text, "Die beiden Namen sind nicht identisch !\n\nIst das wirklich der selbe Spieler ??");
         EXPECT_EQ(msgs[1].title, "ACHTUNG:  NAME NICHT IDENTISCH !");
         EXPECT_EQ(msgs[1].buttons, platform::Buttons::YesNo);
         EXPECT_EQ(msgs[1].icon, platform::Icon::Question);
         EXPECT_EQ(item(w.participantList(), "Berg"), nullptr);
         w.closeButton()->click();
     },
     [](Refresh& f) {
         dbf::TablePtr teiln = f.table("ko_teiln");
         const dbf::Row p = teiln->row(Refresh::participant(*teiln, "Berg"));
         EXPECT_EQ(p.trimmed("internalnr"), "NU41");
         EXPECT_EQ(p.trimmed("vorname"), "Uwe-Jens");
         EXPECT_EQ(count(*teiln, "Berg"), 1);
     }},
    {"No to the name question keeps both choices; closing with both asks",
     [](Refresh& f, fx::Download& d) {
         byHand(f, "Berg", "Uwe", 7);
         d.competitions[0].entries.push_back(fx::single("B1", man("Berg", "Uwe-Jens", "NU41")));
     },
     [](ui::HandMatchingWindow& w, Refresh& f) {
         click(w.participantList(), "Berg");
         click(w.downloadList(), "Berg");
         const QString chosen = w.participantBox()->text(), row = w.downloadBox()->text();
         // Used up in this order: No to the name question, No to the first closing question, Yes
         // to the second. With the refresh's own message that makes the four counted below, and
         // index 2 is the first closing question.
         f.desk().answers = {platform::Answer::No, platform::Answer::No, platform::Answer::Yes};
         w.transferButton()->click();
         EXPECT_EQ(w.participantBox()->text(), chosen);
         EXPECT_EQ(w.downloadBox()->text(), row);
         EXPECT_NE(item(w.participantList(), "Berg"), nullptr);
         EXPECT_NE(item(w.downloadList(), "Berg"), nullptr);
         w.closeButton()->click();
         EXPECT_TRUE(w.isVisible()) << "No to the closing question";
         w.closeButton()->click();
         EXPECT_FALSE(w.isVisible());
         const auto msgs = f.desk().messages();
         ASSERT_EQ(msgs.size(), 4u);
         EXPECT_EQ(msgs[2].text, u8("Wirklich beenden ?\n\nEs stehen noch Daten zur Übergabe in den Feldern !\n\n"
                                    "Nachträglich keine Zuordnung mehr möglich !"));
         EXPECT_EQ(msgs[2].title, "ACHTUNG:");
         EXPECT_EQ(msgs[2].icon, platform::Icon::Stop);
         EXPECT_FALSE(f.t.tables().isOpen("ko_Teiln"));
     },
     [](Refresh& f) {
         dbf::TablePtr teiln = f.table("ko_teiln");
         EXPECT_EQ(count(*teiln, "Berg"), 2) << "the hand entry unchanged, the download's Berg new";
         EXPECT_TRUE(teiln->row(Refresh::participant(*teiln, "Berg")).isEmpty("internalnr"));
     }},
    {"a person with two singles rows is matched once and completed by the refresh",
     [](Refresh&, fx::Download& d) {
         // One person with one federation number in two competitions, as E8 in the first and S2 in
         // the second, which gives two rows in the download list but a single participant.
         const fx::Person weg = man("Weg", "Willi", "NU99");
         d.competitions[0].entries.push_back(fx::single("E8", weg));
         d.competitions[1].entries.push_back(fx::single("S2", weg));
     },
     [](ui::HandMatchingWindow& w, Refresh&) {
         EXPECT_EQ(names(w.downloadList()).count(u8("Weg Willi")), 2);
         click(w.participantList(), "Weg");
         ASSERT_NE(w.downloadList()->currentItem(), nullptr);
         click(w.downloadList(), w.downloadList()->currentItem());
         w.transferButton()->click();
         EXPECT_EQ(names(w.downloadList()).count(u8("Weg Willi")), 1) << "one row left its list";
         EXPECT_EQ(item(w.participantList(), "Weg"), nullptr) << "and the participant";
         w.closeButton()->click();
     },
     [](Refresh& f) {
         dbf::TablePtr teiln = f.table("ko_teiln");
         EXPECT_EQ(count(*teiln, "Weg"), 1);
         const dbf::Row p = teiln->row(Refresh::participant(*teiln, "Weg"));
         // One row was transferred by hand, yet both disciplines are registered and both player
         // ids are set: E8 in player1 and S2 in player3. The row left in the list was taken over
         // by the refresh after the window had closed.
         EXPECT_EQ(p.str("e_a") + p.str("e_c"), "JJ");
         EXPECT_EQ(p.trimmed("player1") + "," + p.trimmed("player3"), "E8,S2");
     }},
    {"doubles rows are never listed; a hand entry listed only in doubles stays and the person is new",
     [](Refresh& f, fx::Download&) { byHand(f, "Zweit", "Zeno", 7); },
     [](ui::HandMatchingWindow& w, Refresh&) {
         // Compares the complete list, so a doubles row slipping in would fail here even if it
         // were not the one of Zweit.
         EXPECT_EQ(names(w.downloadList()), (QStringList{"Neu Nina", "Ohne Otto"}));
         EXPECT_NE(item(w.participantList(), "Zweit"), nullptr);
         w.closeButton()->click();
     },
     [](Refresh& f) { EXPECT_EQ(count(*f.table("ko_teiln"), "Zweit"), 2); }},
    {"closing with one box filled asks nothing", [](Refresh&, fx::Download&) {},
     [](ui::HandMatchingWindow& w, Refresh& f) {
         click(w.participantList(), "Hand");
         EXPECT_FALSE(w.participantBox()->text().isEmpty());
         w.closeButton()->click();
         EXPECT_FALSE(w.isVisible());
         EXPECT_EQ(f.desk().messages().size(), 1u);
         EXPECT_FALSE(f.t.tables().isOpen("TTR"));
     },
     [](Refresh& f) {
         dbf::TablePtr teiln = f.table("ko_teiln");
         EXPECT_TRUE(teiln->row(Refresh::participant(*teiln, "Hand")).isEmpty("j"));
     }},
    {"an empty download list still shows the window",
     [](Refresh&, fx::Download& d) {
         // Replaces the newer download as a whole, then drops the third entry, index 2, of its
         // first competition. That leaves no row for the download list. Weg Willi is missing from
         // the participant list here, though he is in it with newer().
         d = tournament();
         d.competitions[0].entries.erase(d.competitions[0].entries.begin() + 2);
     },
     [](ui::HandMatchingWindow& w, Refresh&) {
         EXPECT_EQ(w.downloadList()->topLevelItemCount(), 0);
         EXPECT_EQ(names(w.participantList()), (QStringList{"Hand Heinz", "Ohne Otto"}));
         w.closeButton()->click();
         EXPECT_FALSE(w.isVisible());
     },
     [](Refresh&) {}},
};

// googletest finds this by the argument's type and prints the sentence of a failed case. Without
// it the parameter would appear as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class HandMatchingWindowCase : public testing::TestWithParam<WindowCase> {};

TEST_P(HandMatchingWindowCase, WorksAsTheOperatorExpects) {
    const WindowCase& c = GetParam();
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    c.setUp(f, d);
    bool shown = false;
    // The callback is run by the refresh at the point where the manual matching is due. The window
    // lives inside it and is gone before the refresh goes on with what was matched.
    const federation::RefreshOutcome out = f.refresh(d, [&] {
        ui::HandMatchingWindow w(f.t.tables(), f.desk());
        w.show();
        EXPECT_EQ(w.objectName(), "Form_Clicktt_Abgleich");
        shown = true;
        c.work(w, f);
        EXPECT_FALSE(f.t.tables().isOpen("curAlle")) << "every table closed with the window";
    });
    // Without this a refresh that skipped the callback would pass, as none of the checks in work
    // would have run.
    EXPECT_TRUE(shown);
    ASSERT_TRUE(out.complete);
    c.after(f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandMatchingWindowCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WindowCase>& i) {
                             // Test names may hold only letters, digits and underscores, while the
                             // case texts are sentences with blanks, colons and commas, so they
                             // are converted first.
                             return testing_support::caseName(i.param.what);
                         });

TEST(HandMatchingWindow, ShowsBothListsWithTheirHeadingsAndTips) {
    Refresh f;
    f.setUpTournament();
    f.refresh(newer(), [&] {
        ui::HandMatchingWindow w(f.t.tables(), f.desk());
        w.resize(1000, 560);
        w.show();
        EXPECT_EQ(w.windowTitle(), u8("Austausch der Teilnehmer die nicht von Click-TT importiert wurden  !"));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        QTreeWidget* alle = w.participantList();
        EXPECT_EQ(alle->headerItem()->text(0), "Nr.");
        EXPECT_EQ(alle->headerItem()->text(4), "Geb.Jahr");
        EXPECT_EQ(w.downloadList()->headerItem()->text(2), "AK");
        EXPECT_TRUE(alle->toolTip().startsWith(u"nur Spieler die nicht von tt-Click importiert"));
        EXPECT_EQ(w.transferButton()->text(), u8(" Daten Übertragen >>>"));
        EXPECT_EQ(w.transferButton()->toolTip(), "Spieler mit den aktuellen Click-tt Daten erg\xC3\xA4nzen.");
        // The button can be clicked but is left out of the Tab order.
        EXPECT_FALSE(w.transferButton()->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(w.participantBox()->isReadOnly());
        EXPECT_EQ(names(alle), (QStringList{"Hand Heinz", "Ohne Otto", "Weg Willi"}));
        EXPECT_EQ(alle->topLevelItem(0)->text(0), "6");
        EXPECT_EQ(w.downloadList()->topLevelItem(0)->columnCount(), 4);
        w.grab().save(QStringLiteral("/tmp/i45_hand_matching.png"));
        w.close();
    });
}

// Over the main window at its size, the window lies inside it, its title bar included, and shows
// every column of both lists whole at its field's width, also once a list has emptied.
TEST(HandMatchingWindow, LiesInsideTheMainWindowWithItsColumnsAtTheirWidths) {
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    // Hand and Weg get download rows of the same name; Ohne has one already. Each of the three
    // participants can then be transferred without a name question, and the participant list can
    // be emptied completely.
    d.competitions[0].entries.push_back(fx::single("H1", man("Hand", "Heinz", "NU60")));
    d.competitions[0].entries.push_back(fx::single("W1", man("Weg", "Willi", "NU61")));
    f.refresh(d, [&] {
        shell::MainWindow main;
        // Moved away from the screen's corner so that mixing up screen and window coordinates
        // would put the window visibly in the wrong place; at (0, 0) both would give the same
        // result.
        main.move(120, 90);
        main.show();
        ui::HandMatchingWindow w(f.t.tables(), f.desk(), &main);
        w.show();
        QTest::qWait(20);
        const QRect area = main.geometry();
        EXPECT_TRUE(area.contains(w.frameGeometry())) << "inside the main window";
        // geometry() leaves the frame out, so this asks for 32 pixels above the window even where
        // the platform reports no frame and the check before it could not notice a missing title
        // bar.
        EXPECT_GE(w.geometry().top(), area.top() + 32) << "room for its title bar";
        EXPECT_GT(w.height(), area.height() / 2) << "as large as the main window allows";

        auto widths = [](QTreeWidget* list) {
            std::vector<int> out;
            for (int c = 0; c < list->columnCount(); ++c) out.push_back(list->header()->sectionSize(c));
            return out;
        };
        // A column must be wider than its heading and than as many W, a broad letter, as chars
        // names for it: the name column of the participants has to hold 20 of them. chars needs
        // one number per column. The sum of the columns must still fit the viewport, or the list
        // would scroll sideways.
        auto whole = [](QTreeWidget* list, const std::vector<int>& chars) {
            // Both lists run through the same lines, so the trace adds the list's name to a
            // failure.
            SCOPED_TRACE(list->objectName().toStdString());
            const QFontMetrics fm(list->header()->font());
            for (int c = 0; c < list->columnCount(); ++c) {
                const int text = std::max(fm.horizontalAdvance(list->headerItem()->text(c)),
                                          fm.horizontalAdvance(QString(chars[size_t(c)], QLatin1Char('W'))));
                EXPECT_GT(list->header()->sectionSize(c), text) << "column " << c;
            }
            EXPECT_LE(list->header()->length(), list->viewport()->width()) << "no column cut or scrolled off";
        };
        // Taken while both lists are filled, for the comparison after the transfers.
        const std::vector<int> alle = widths(w.participantList()), ttr = widths(w.downloadList());
        whole(w.participantList(), {3, 20, 14, 5, 4});
        whole(w.downloadList(), {20, 14, 9, 4});
        grabInside(main, w).save(QStringLiteral("/work/shots/clicktt/hand_matching_in_main_window.png"));

        for (const char* name : {"Hand", "Ohne", "Weg"}) {
            click(w.participantList(), u8(name));
            click(w.downloadList(), u8(name));
            QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        }
        // The width checks below are about an empty list, so they make sense only once no
        // participant is left.
        ASSERT_EQ(w.participantList()->topLevelItemCount(), 0);
        EXPECT_EQ(widths(w.participantList()), alle) << "an empty list keeps its columns";
        EXPECT_EQ(widths(w.downloadList()), ttr);
        grabInside(main, w).save(QStringLiteral("/work/shots/clicktt/hand_matching_left_list_empty.png"));
        w.close();
    });
}

TEST(HandMatchingWindow, RefusesATransferWhoseAgeGroupNamesNoSinglesDiscipline) {
    Refresh f;
    f.setUpTournament();
    // A complete refresh without the window comes first, so that the tables hold the rows the
    // window is then opened on directly.
    ASSERT_TRUE(f.refresh(newer()).complete);
    {
        // Damen renamed since: the download row of Neu names no discipline
        dbf::TablePtr disz = f.writable("ko_disz");
        disz->row(2).setStr("bemerkung", QStringLiteral("Damen alt"));
    }
    // The raw bytes of the table file, compared again after closing, catch a change in any field
    // or row and not just in Hand's.
    const QByteArray teiln = f.dir.read("ko_teiln.dbf");
    f.desk().shown.clear();
    ui::HandMatchingWindow w(f.t.tables(), f.desk());
    w.show();
    click(w.participantList(), "Hand");
    click(w.downloadList(), "Neu");
    // Hand and Neu differ, so the name question comes first and needs this Yes. The refusal
    // follows as index 1. Index 0 is the name question here, since the record was cleared after
    // the refresh.
    f.desk().answers = {platform::Answer::Yes};
    w.transferButton()->click();
    const auto msgs = f.desk().messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1].text, u8("Keine Einzel-Disziplin für die Altersklasse 'Damen' – Spieler bitte von Hand melden."));
    EXPECT_NE(item(w.participantList(), "Hand"), nullptr) << "both rows stay";
    EXPECT_NE(item(w.downloadList(), "Neu"), nullptr);
    w.close();
    EXPECT_FALSE(f.t.tables().isOpen("ko_Teiln"));
    EXPECT_EQ(f.dir.read("ko_teiln.dbf"), teiln) << "nothing changed";
    dbf::TablePtr sp = f.table("Spieler_ttr");
    for (int r = 1; r <= sp->recordCount(); ++r)
        if (sp->row(r).trimmed("nachname") == u"Neu") {
            // The download's side must be untouched as well: a refused row may not carry the mark
            // P in utf8.
            EXPECT_NE(sp->row(r).str("utf8"), "P");
        }
}

}  // namespace

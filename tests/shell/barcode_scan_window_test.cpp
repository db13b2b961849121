// The hand scanner at the bracket page: a slip printed by the program, read by zbarimg and
// typed into the scanner field as a scanner types it; each code evaluated once however it
// ends; the keys of a next scan choosing nothing in the dialogs the first one opened; the
// scan display and the feedback popup as the operator sees them (screenshots under /tmp).
#include "bracket/lookup.h"
#include "bracket/selection.h"
#include "bracket_pages/focus_timer.h"
#include "calling/slips.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "referees/barcode_text.h"
#include "shell/barcode.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/qt_desk.h"
#include "shell/report.h"
#include "shell/slip_layouts.h"
#include "store/run_state.h"
#include "store/startup.h"
#include "support/slip_reader.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/bracket_pages/result_form.h"
#include "ui/bracket_pages/winner_form.h"
#include "ui/calling/barcode_mldg.h"
#include "ui/calling/referee_dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray bytesOf(dbf::Table& t) {
    QByteArray all = QByteArray::number(t.recordCount());
    for (int r = 1; r <= t.recordCount(); ++r) all += t.rawRecord(r);
    return all;
}

// Herren (E_A, 32, full) and Damen (E_B, 16, full), four tables, calling and scanning on; the
// bracket part opened on Herren. DeskT is the scripted desk or the real one.
template <class DeskT>
struct ScanWindow {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    DeskT desk;
    store::RunState run;
    std::unique_ptr<shell::Formset1> fs;
    int herren = 0, damen = 0;

    explicit ScanWindow(bool iri = false) {
        t.participants(60).discipline("E_A", "Herren", 32).discipline("E_B", "Damen", 16);
        herren = t.fullBlock("E_A", 32, 32);
        damen = t.fullBlock("E_B", 16, 16);
        t.playingTables(4);
        if (iri) t.poolRow(50, t.clock().current.addSecs(-600), 2, "Damen");
        t.closeAll();
        EXPECT_TRUE(store::startTables(t.tables(), t.settings(), run, t.desk(), t.clock()));
        t.settings().mit = true;
        t.settings().iri = iri;
        t.settings().mbarcode_ein = true;
        fs = std::make_unique<shell::Formset1>(t.tables(), t.settings(), run, desk, t.clock());
        if constexpr (std::is_same_v<DeskT, shell::QtDesk>) desk.setParent(fs->Form1());
        fs->showPage(1);
        fs->Form1()->show();
        fs->start_hauptprogramm();
        // the window system's answers to the start's windows (the table window among them)
        // before the main window takes the keyboard
        QCoreApplication::processEvents();
        activate();
    }
    void activate() {
        fs->Form1()->activateWindow();
        QApplication::setActiveWindow(fs->Form1());
    }
    dbf::Table& zeit() { return t.tables().cursor("dDisz").table(); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    QByteArray zeitSpiele() { return bytesOf(zeit()) + bytesOf(spiele()); }
    QLineEdit* field() { return fs->bracketPage(fs->p.p_page.value_or(3) == 4 ? 4 : 3)->scannerField(); }
    // The scanner types the code into the focused field and ends it with the key.
    void scan(const QString& code, Qt::Key end = Qt::Key_Return) {
        activate();
        field()->setFocus();
        QTest::keyClicks(field(), code);
        if (end != Qt::Key_unknown) QTest::keyClick(field(), end);
    }
    // The queued evaluation runs.
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Match k of Herren (or of Damen) (a first-round match) running at table 1, as a call leaves it.
    void running(int k, bool inDamen = false) {
        const int s = (inDamen ? damen : herren) + k;
        for (int r : {s, s + 1}) zeit().row(r).setStr("farb1", "r+");
        zeit().row(s).setStr("ztx", "10:00:00");
        zeit().row(s).setStr("t_1", " 1");
        dbf::Row row = spiele().row(1);
        row.setStr("ztx", "10:00:00");
        row.setStr("zeit", "10:00");
        row.setStr("feld", inDamen ? "Damen" : "Herren");
        row.setStr("disz", inDamen ? "E_B" : "E_A");
        row.setStr("kw", t.tables().cursor("ko_disz").table().row(inDamen ? 2 : 1).str("kurzbez"));
        row.setStr("na_1", zeit().row(s).str("spi"));
        row.setStr("na_2", zeit().row(s + 1).str("spi"));
        row.setNum("nr1", k);
        row.setNum("nr2", k + 1);
    }
};

using Scripted = ScanWindow<testing_support::ScriptedDesk>;
using Real = ScanWindow<shell::QtDesk>;

QString code(int nr1, int nr2) { return referees::schiri_barcode("E_A", nr1, nr2, QLatin1Char('B')); }

// Acts on the popups and dialogs of a running evaluation, one step each time the expected
// window is in front; a step returns whether it is done with that window. A popup or dialog
// still open after the last step was not expected: it is closed and counted.
class Operator {
public:
    using Step = std::function<bool()>;
    explicit Operator(std::vector<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_next < m_steps.size()) {
                if (m_steps[m_next]()) ++m_next;
                return;
            }
            if (QWidget* p = QApplication::activePopupWidget()) {
                ++m_unexpected;
                p->close();
            } else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_unexpected;
                d->reject();
            }
        });
        m_timer.start();
    }
    size_t done() const { return m_next; }
    int unexpected() const { return m_unexpected; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_unexpected = 0;
    QTimer m_timer;
};

// The next slip typed into whatever has the keyboard now.
void typeNextSlip(QWidget* window, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window;
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter);
    QTest::keyClick(target, Qt::Key_Return);
}

template <class W>
W* modal() {
    return qobject_cast<W*>(QApplication::activeModalWidget());
}

}  // namespace

// The slip printed from the name menu ("Direkt drucken"), rendered at 300 dpi as the label
// printer gets it and read by zbarimg, typed into the scanner field with Return: the first
// scan calls its ready match, the same slip scanned again opens its winner entry.
TEST(ScanWindow, APrintedSlipReadByTheScannerCallsItsMatchAndThenOpensItsWinnerEntry) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg missing: scripts/install-deps.sh installs zbar-tools";
    Scripted w;
    std::vector<referees::Slip> printed;
    const shell::Barcode39* generator = nullptr;
    shell::setPreviewHook([&](shell::PreviewKind, const QString&, const shell::ReportData& d) {
        if (const auto* sheet = std::any_cast<shell::SlipSheet>(&d.feed)) {
            printed = sheet->slips;
            generator = sheet->barcode;
        }
    });
    // match 2 of Herren: slots 3 and 4, labels 5 and 7; its slip from the lower player's label
    w.desk.treeChoices = {{8, 0}};
    QLabel* label = w.fs->bracketPage(3)->nameLabel(7);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(label, &e);
    shell::setPreviewHook({});
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_NE(generator, nullptr);

    const referees::Slip& slip = printed[0];
    const QImage bars = generator->render(slip.barcode.trimmed());
    ASSERT_FALSE(bars.isNull());
    const QImage img = testing_support::renderSlipLabel(slip, slip.satz_4 ? 4 : 3, &bars, 300);
    const QString png = w.dir.file("slip.png");
    ASSERT_TRUE(img.save(png));
    img.save("/tmp/scan_slip_300dpi.png");
    const QStringList read = testing_support::zbarCodes(png);
    ASSERT_EQ(read.size(), 1) << read.join('|').toStdString();
    ASSERT_TRUE(read[0].startsWith("CODE-39:"));
    const QString scanned = read[0].mid(8);
    EXPECT_EQ(scanned, code(3, 4));  // the upper side first, whichever label printed it

    w.desk.shown.clear();
    w.desk.menuChoices = {1};
    w.desk.answers = {platform::Answer::Ok};
    w.scan(scanned);
    EXPECT_TRUE(w.field()->text().isEmpty());
    w.settle();
    ASSERT_EQ(w.desk.count("menu"), 1);
    EXPECT_EQ(w.desk.shown[0].title, "Tisch:");
    EXPECT_TRUE(w.desk.shown[0].clickOnly);
    EXPECT_EQ(w.zeit().row(w.herren + 3).trimmed("farb1"), "r+");
    EXPECT_EQ(w.spiele().row(2).integer("nr1"), 3);
    EXPECT_FALSE(w.fs->bracketPage(3)->scanCallBox()->isVisible());
    EXPECT_TRUE(w.fs->timerBarCode()->isActive());
    EXPECT_EQ(w.fs->timerBarCode()->interval(), 150);

    w.desk.shown.clear();
    w.scan(scanned);
    w.settle();
    ASSERT_EQ(w.desk.count("gewinner"), 1);
    EXPECT_EQ(w.desk.count("menu"), 0);
}

// However a code ends (Return, Tab, or Return and then a click elsewhere), it is evaluated
// once: one table popup each. A field that loses the focus empty shows nothing and only
// re-arms the focus timer.
TEST(ScanWindow, EachCodeIsEvaluatedOnceHoweverItEnds) {
    Scripted w;
    QToolButton* elsewhere = w.fs->bracketPage(3)->dummyButton();
    const struct {
        const char* what;
        Qt::Key end;
        bool clickAfter;
    } cases[] = {{"Return", Qt::Key_Return, false},
                 {"Enter", Qt::Key_Enter, false},
                 {"Tab", Qt::Key_Tab, false},
                 {"Return, then a click elsewhere", Qt::Key_Return, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.desk.shown.clear();
        w.scan(code(1, 2), c.end);
        w.settle();
        if (c.clickAfter) {
            // the page's buttons take no focus by a click: the focus goes as a click on another
            // window's control takes it
            elsewhere->setFocus(Qt::MouseFocusReason);
            w.settle();
        }
        EXPECT_EQ(w.desk.count("menu"), 1);
        EXPECT_EQ(w.desk.shown.size(), 1u);
        EXPECT_TRUE(w.field()->text().isEmpty());
        EXPECT_FALSE(w.fs->scanBusy());
    }
    // empty: nothing shown, the timer at 150 ms
    w.desk.shown.clear();
    w.field()->setFocus();
    EXPECT_FALSE(w.fs->timerBarCode()->isActive());
    elsewhere->setFocus();
    w.settle();
    EXPECT_TRUE(w.desk.shown.empty());
    EXPECT_TRUE(w.fs->timerBarCode()->isActive());
    EXPECT_EQ(w.fs->timerBarCode()->interval(), 150);
    // a Return in the empty field starts nothing
    w.scan("");
    w.settle();
    EXPECT_TRUE(w.desk.shown.empty());
}

// While the first scan's winner form is open, the next slip with Return enters no winner, and
// the form stays open until "Abbrechen".
TEST(ScanWindow, TheNextScanEntersNoWinnerInTheWinnerForm) {
    Real w;
    w.running(1);
    const QByteArray before = w.zeitSpiele();
    bool stillOpen = false, timerWhileOpen = true;
    Operator op({[&] {
        auto* form = modal<ui::WinnerForm>();
        if (!form) return false;
        // the form took the focus from the scanner field: that re-armed nothing
        timerWhileOpen = w.fs->timerBarCode()->isActive();
        typeNextSlip(form, code(5, 6));
        stillOpen = form->isVisible() && form->chosen() == -1;
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        return true;
    }});
    w.scan(code(1, 2));
    w.settle();
    EXPECT_EQ(op.done(), 1u);
    EXPECT_EQ(op.unexpected(), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(timerWhileOpen);
    EXPECT_EQ(w.zeitSpiele(), before);
}

// While the table popup of a call by scan is open, the next slip with Return chooses no table;
// the popup closes only by Esc, and nothing is called.
TEST(ScanWindow, TheNextScanChoosesNoTableInThePopup) {
    Real w;
    const QByteArray before = w.zeitSpiele();
    bool stillOpen = false;
    Operator op({[&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        typeNextSlip(menu, code(5, 6));
        stillOpen = menu->isVisible();
        QTest::keyClick(menu, Qt::Key_Escape);
        return true;
    }});
    w.scan(code(1, 2));
    w.settle();
    EXPECT_EQ(op.done(), 1u);
    EXPECT_EQ(op.unexpected(), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(w.zeitSpiele(), before);
    EXPECT_FALSE(w.fs->bracketPage(3)->scanCallBox()->isVisible());
}

// With losers umpiring: a table clicked, then the next slip's Return in the referee dialog takes
// no referee (a line is marked), and in the confirmation box it cancels, the box's default.
TEST(ScanWindow, TheNextScanTakesNoRefereeAndCancelsTheConfirmation) {
    Real w(true);
    const QByteArray before = w.zeitSpiele();
    bool dialogOpen = false, displayAtTable = false;
    QString displayed;
    Operator op({[&] {
                     auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                     if (!menu) return false;
                     displayAtTable = w.fs->bracketPage(3)->scanCallBox()->isVisible();
                     for (int i = 1; i <= 3; ++i) displayed += w.fs->bracketPage(3)->scanCallLine(i)->text() + "|";
                     QAction* second = menu->actions().value(2);  // the title, " 1", " 2"
                     QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
                     return true;
                 },
                 [&] {
                     auto* dialog = modal<ui::RefereeDialog>();
                     if (!dialog) return false;
                     dialog->list()->setCurrentItem(dialog->list()->topLevelItem(0));
                     dialog->list()->topLevelItem(0)->setSelected(true);
                     dialog->list()->setFocus();
                     typeNextSlip(dialog, code(5, 6));
                     dialogOpen = dialog->isVisible();
                     QTest::keyClick(dialog, Qt::Key_Escape);
                     return true;
                 },
                 [&] {
                     auto* box = modal<QMessageBox>();
                     if (!box) return false;
                     // under load the box may not have the keyboard yet: its keys then go to the box
                     QWidget* keys = QApplication::focusWidget();
                     if (!keys || keys->window() != box) keys = box;
                     QTest::keyClicks(keys, code(5, 6));
                     QTest::keyClick(keys, Qt::Key_Return);
                     return true;
                 }});
    w.scan(code(1, 2));
    w.settle();
    EXPECT_EQ(op.done(), 3u);
    EXPECT_EQ(op.unexpected(), 0);
    EXPECT_TRUE(displayAtTable);
    EXPECT_EQ(displayed, dbf::rtrim(w.zeit().row(w.herren + 1).str("spi")) + "|" +
                             dbf::rtrim(w.zeit().row(w.herren + 2).str("spi")) + "|1. Runde|");
    EXPECT_TRUE(dialogOpen);
    EXPECT_EQ(w.zeitSpiele(), before);
    dbf::Table& pool = w.t.tables().cursor("schiris").table();
    for (int r = 1; r <= pool.recordCount(); ++r) {
        EXPECT_FALSE(pool.row(r).logic("spielt")) << r;
        EXPECT_FALSE(pool.row(r).logic("erl")) << r;
    }
}

namespace {

class LookingDesk : public testing_support::ScriptedDesk {
public:
    std::function<void()> atTablePopup;
    int clickMenu(const QStringList& items, const QString& title, const platform::Place& place) override {
        if (atTablePopup) atTablePopup();
        return ScriptedDesk::clickMenu(items, title, place);
    }
};

}  // namespace

// The bracket page while a call by scan waits for its table: the scan display in front with
// both names and the round whole; a name as wide as the field can hold fits as well. The
// screenshot is /tmp/scan_display_at_table.png.
TEST(ScanWindow, TheScanDisplayWhileTheCallWaitsForItsTable) {
    ScanWindow<LookingDesk> w;
    bool looked = false;
    w.desk.atTablePopup = [&] {
        looked = true;
        ui::BracketPage* page = w.fs->bracketPage(3);
        QWidget* box = page->scanCallBox();
        EXPECT_TRUE(box->isVisible());
        const QStringList expected{dbf::rtrim(w.zeit().row(w.herren + 31).str("spi")),
                                   dbf::rtrim(w.zeit().row(w.herren + 32).str("spi")), "1. Runde"};
        for (int i = 1; i <= 3; ++i) {
            QLabel* l = page->scanCallLine(i);
            EXPECT_EQ(l->text(), expected[i - 1]);
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << i;
            EXPECT_LE(l->fontMetrics().horizontalAdvance(QString(22, QLatin1Char('W'))), l->contentsRect().width());
            EXPECT_TRUE(box->rect().contains(l->geometry()));
        }
        w.fs->Form1()->grab().save("/tmp/scan_display_at_table.png");
    };
    w.scan(code(31, 32));
    w.settle();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(w.fs->bracketPage(3)->scanCallBox()->isVisible());
}

namespace {

// The popup menu in front: its item whose text begins so, clicked as the operator clicks it.
bool clickMenuItem(const QString& begins) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isEnabled() || !QString(a->text()).remove(QLatin1Char('&')).startsWith(begins))
            continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return true;
    }
    return false;
}
// The box in front answered with its button of that text.
bool pressInBox(const QString& text) {
    auto* box = modal<QMessageBox>();
    if (!box) return false;
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove(QLatin1Char('&')) == text) {
            b->click();
            return true;
        }
    box->reject();
    return true;
}
void rightClick(QLabel* label) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(label, &e);
}

}  // namespace

// After every operation that ends on a bracket page, the scanner field has the keyboard again
// and what the scanner types next lands in it, on the 32-place page as on the 16-place page.
TEST(ScanWindow, AfterEveryKindOfOperationTheNextScanReachesTheScannerField) {
    struct Operation {
        const char* what;
        std::function<void(Real&, int page)> run;
    };
    const Operation operations[] = {
        {"call from the name menu",
         [](Real& w, int page) {
             Operator op({[] { return clickMenuItem("Spiel aufrufen"); },
                          [] { return clickMenuItem(""); },  // the first free table
                          [] { return pressInBox("OK"); }});
             rightClick(w.fs->bracketPage(page)->nameLabel(5));
             EXPECT_EQ(op.done(), 3u);
             EXPECT_EQ(w.spiele().row(1).trimmed("ztx").isEmpty(), false) << "called to table 1";
         }},
        {"winner entry",
         [](Real& w, int page) {
             w.running(1, page == 4);
             w.fs->feld_anzeigen(page);
             Operator op({[] { return clickMenuItem("Gewinner eintragen"); },
                          [] {
                              auto* form = modal<ui::WinnerForm>();
                              if (!form) return false;
                              QTest::mouseClick(form->findChild<QLabel*>("Lbl_Spieler1"), Qt::LeftButton);
                              return true;
                          },
                          [] {
                              auto* form = modal<ui::ResultForm>();
                              if (!form) return false;
                              QTest::keyClicks(form->box(), "5,7,9");
                              form->button("CmdEnter")->click();
                              return true;
                          }});
             rightClick(w.fs->bracketPage(page)->nameLabel(1));
             EXPECT_EQ(op.done(), 3u);
             EXPECT_EQ(w.zeit().row((page == 4 ? w.damen : w.herren) + 1).trimmed("farb1"), "w")
                 << "the winner entered";
         }},
        {"match back",
         [](Real& w, int page) {
             w.running(1, page == 4);
             w.fs->feld_anzeigen(page);
             Operator op({[] { return clickMenuItem("Spiel geht zur"); }});
             rightClick(w.fs->bracketPage(page)->nameLabel(1));
             EXPECT_EQ(op.done(), 1u);
             EXPECT_EQ(w.zeit().row((page == 4 ? w.damen : w.herren) + 1).trimmed("farb1"), "g+") << "the match back";
         }},
        {"print",
         [](Real& w, int page) {
             Operator op({[] {
                 QWidget* preview = QApplication::activeModalWidget();
                 if (!preview || preview->objectName() != "PreviewForm") return false;
                 preview->findChild<QPushButton*>("Cmd_Schliessen")->click();
                 return true;
             }});
             w.fs->bracketPage(page)->button("Cmd_Druck")->click();
             EXPECT_EQ(op.done(), 1u);
         }},
        {"further-functions menu, closed",
         [](Real& w, int page) {
             Operator op({[] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (!menu) return false;
                 QTest::keyClick(menu, Qt::Key_Escape);
                 return true;
             }});
             w.fs->bracketPage(page)->button("Cmd_SMenu")->click();
             EXPECT_EQ(op.done(), 1u);
         }},
    };
    for (const char* code : {"E_A", "E_B"}) {
        {
            // the field as the operator finds it, with scanning on
            Real w;
            ASSERT_TRUE(bracket::Disz_x_wahl(w.fs->ctx(), w.t.tables().cursor("ko_disz"), code));
            QTest::qWait(300);
            EXPECT_TRUE(w.field()->isVisible());
            w.fs->Form1()->grab().save(QStringLiteral("/tmp/scanner_field_%1.png").arg(QLatin1String(code)));
        }
        for (const Operation& o : operations) {
            SCOPED_TRACE(std::string(code) + ": " + o.what);
            Real w;
            const int page = QLatin1String(code) == QLatin1String("E_A") ? 3 : 4;
            ASSERT_TRUE(bracket::Disz_x_wahl(w.fs->ctx(), w.t.tables().cursor("ko_disz"), code));
            ASSERT_EQ(w.fs->currentPage(), page);
            QTest::qWait(300);
            ASSERT_EQ(QApplication::focusWidget(), w.field()) << "before";
            if (o.run == nullptr) continue;
            o.run(w, page);
            QTest::qWait(500);
            EXPECT_EQ(QApplication::focusWidget(), w.field());
            if (!QApplication::focusWidget()) continue;
            QTest::keyClicks(QApplication::focusWidget(), "X");
            EXPECT_EQ(w.field()->text(), "X");
        }
    }
}

// Every table taken (four tables, four matches running): a fifth call by the name menu and by a
// scan shows the table popup at its place with its title "Tisch:" and no entries, so that the
// desk visibly waits; one key closes it (Esc; the Return of the next slip typed into it, which
// starts no evaluation), nothing changes and the scanner field is armed again.
TEST(ScanWindow, WithEveryTableTakenTheEmptyTablePopupShowsAndOneKeyClosesIt) {
    Real w;
    for (int table = 1; table <= 4; ++table) {
        const int k = 2 * table - 1, s = w.herren + k;
        const QString key = QStringLiteral("10:0%1:00").arg(table);
        for (int r : {s, s + 1}) w.zeit().row(r).setStr("farb1", "r+");
        w.zeit().row(s).setStr("ztx", key);
        w.zeit().row(s).setStr("t_1", dbf::rightAligned(table, 2));
        dbf::Row row = w.spiele().row(table);
        row.setStr("ztx", key);
        row.setStr("disz", "E_A");
        row.setStr("na_1", w.zeit().row(s).str("spi"));
        row.setStr("na_2", w.zeit().row(s + 1).str("spi"));
    }
    w.fs->feld_anzeigen(3);
    const QByteArray before = w.zeitSpiele();

    struct Seen {
        bool shown = false, titled = false, closedByOneKey = false;
        QRect place;
    };
    // the empty popup as it stands, then the one key
    auto emptyPopup = [](Seen& seen, const std::function<void(QMenu*)>& key, const QString& shot) {
        return [&seen, key, shot] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu->actions().size() != 1) return false;
            seen.shown = menu->isVisible() && menu->height() > 10 && menu->width() > 10;
            seen.titled = menu->actions()[0]->isSeparator() && menu->actions()[0]->text() == "Tisch:";
            seen.place = menu->geometry();
            menu->grab().save(shot);
            key(menu);
            seen.closedByOneKey = !menu->isVisible();
            if (!seen.closedByOneKey) menu->close();
            return true;
        };
    };

    // by the name menu: "Spiel aufrufen !" on the ready match of slots 9 and 10
    Seen byMenu;
    {
        Operator op(
            {[] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (!menu) return false;
                 QTest::keyClick(menu, Qt::Key_A);
                 return true;
             },
             emptyPopup(
                 byMenu, [](QMenu* m) { QTest::keyClick(m, Qt::Key_Escape); }, "/tmp/empty_table_popup_menu.png")});
        w.activate();
        QLabel* label = w.fs->bracketPage(3)->nameLabel(17);  // slot 9
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(label, &e);
        w.settle();
        EXPECT_EQ(op.done(), 2u);
        EXPECT_EQ(op.unexpected(), 0);
    }
    EXPECT_TRUE(byMenu.shown);
    EXPECT_TRUE(byMenu.titled);
    EXPECT_TRUE(byMenu.closedByOneKey);
    EXPECT_EQ(w.zeitSpiele(), before);

    // by a scan: the next slip typed meanwhile ends with the Return that closes the popup
    Seen byScan;
    {
        Operator op({emptyPopup(
            byScan,
            [](QMenu* m) {
                QTest::keyClicks(m, code(11, 12));
                QTest::keyClick(m, Qt::Key_Return);
            },
            "/tmp/empty_table_popup_scan.png")});
        w.scan(code(9, 10));
        w.settle();
        EXPECT_EQ(op.done(), 1u);
        EXPECT_EQ(op.unexpected(), 0);  // no feedback, no second call
    }
    EXPECT_TRUE(byScan.shown);
    EXPECT_TRUE(byScan.titled);
    EXPECT_TRUE(byScan.closedByOneKey);
    // the scan's popup stands where a call by scan puts it: screen row 3, column 100
    EXPECT_NE(byScan.place.topLeft(), byMenu.place.topLeft());
    EXPECT_EQ(w.zeitSpiele(), before);
    EXPECT_TRUE(w.field()->text().isEmpty());
    EXPECT_TRUE(w.fs->timerBarCode()->isActive() || w.field()->hasFocus());
    EXPECT_FALSE(w.fs->bracketPage(3)->scanCallBox()->isVisible());
}

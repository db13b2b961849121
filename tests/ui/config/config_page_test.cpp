#include "ui/config/config_page.h"
#include "config/dopp_valid.h"
#include "platform/desk.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// A main window object whose colour dialog answers with a set colour.
struct ColourFormset : shell::Formset1 {
    using Formset1::Formset1;
    QStringList colourCalls;
    int Farbe_mixen(int, const QString& shape, const QString& caller) override {
        colourCalls << shape + " " + caller;
        return 255;  // red
    }
};

// A started tournament in a temporary folder with its main window on the Start page.
struct Desk {
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    std::unique_ptr<ColourFormset> fs;

    explicit Desk(bool named = true) {
        EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
        if (named) name();
        fs = std::make_unique<ColourFormset>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
        desk.shown.clear();
    }
    void name() {
        dbf::Table& d = tables.open("ko_disz").table();
        const std::pair<int, const char*> rows[] = {
            {1, "Herren"},         {2, "Damen"},  {3, "Jungen 18"},    {4, "Seniorinnen/Senio"},
            {16, "Herren-Doppel"}, {17, "Mixed"}, {18, "Damen-Doppel"}};
        for (auto [rec, text] : rows) {
            d.row(rec).setStr("bemerkung", text);
            d.row(rec).setStr("SÄTZE_5_AB", rec == 1 ? "1/2 Finale" : "");
        }
        d.row(1).setLogic("akt", true);
        d.row(1).setNum("feld", 16);
        d.row(16).setLogic("MÄ_L", true);
        d.row(16).setLogic("diff", true);
        d.row(16).setStr("age_group", "Herren");
        d.row(17).setLogic("MÄ_L", true);
        d.row(17).setStr("age_group", "Jungen");
        d.row(2).setNum("pap_farbe", 0x80FFFF);  // light yellow
        dbf::Table& m = tables.open("Doppel_Mldg").table();
        for (int i = 0; i < 2; ++i) {
            const int r = m.appendBlank();
            m.row(r).setStr("disz", "D_A");
            m.row(r).setStr("bemerkung", "Herren-Doppel");
        }
        tables.closeAll();
    }
    ui::ConfigPage* page() { return fs->configPage(); }
    template <class T>
    T* w(const QString& name) {
        T* c = page()->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void open() {
        fs->startPage()->button("Start_Cmd5")->click();
        ASSERT_NE(page(), nullptr);
        QTest::qWait(20);
    }
};

}  // namespace

TEST(ConfigPageUi, StartButtonFillsAndShowsThePage) {
    Desk d;
    d.fs->p.turnier_name = "Stadtmeisterschaft 2026";
    d.fs->p.turnier_datum = "27.12.26";
    d.open();
    EXPECT_EQ(d.fs->currentPage(), 9);
    EXPECT_EQ(d.fs->p.p_page, 1);
    EXPECT_EQ(d.w<QComboBox>("Text1")->currentText(), "Herren");
    EXPECT_FALSE(d.w<QComboBox>("Text1")->isEnabled());
    EXPECT_EQ(d.w<QComboBox>("Text1")->toolTip(), "Aktive Felder können nicht mehr geändert werden !");
    EXPECT_TRUE(d.w<QComboBox>("Text2")->isEnabled());
    EXPECT_EQ(d.w<QComboBox>("Text2")->count(), 124);
    EXPECT_EQ(d.w<QComboBox>("Combo1")->currentText(), "1/2 Finale");
    EXPECT_EQ(d.w<QComboBox>("Combo5")->currentText(), "");
    EXPECT_EQ(d.w<QLineEdit>("Text16")->text(), "Herren-Doppel");
    EXPECT_TRUE(d.w<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(d.w<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(d.w<QCheckBox>("Check3")->isChecked());
    EXPECT_TRUE(d.w<QCheckBox>("Check4")->isChecked());
    EXPECT_EQ(d.w<QComboBox>("Cbo_ctt17")->currentText(), "Jungen");
    EXPECT_EQ(d.w<QLineEdit>("TName")->text(), "Stadtmeisterschaft 2026");
    EXPECT_EQ(d.w<QSpinBox>("TischSpinner")->value(), 12);
    EXPECT_TRUE(d.w<QCheckBox>("Check_Normal")->isChecked());
    EXPECT_FALSE(d.page()->helpOverlay()->isVisible());
    EXPECT_TRUE(QFile::exists(d.dir.file("__Doppel_Mldg.dbf")));
    d.fs->Form1()->grab().save("/tmp/config_page.png");
}

// The tip shown when the pointer rests on a place of a control of the page ("" for none). A
// marker tip is shown first, which any tip replaces at once, so that no earlier tip is read.
QString tipAt(QWidget* w, QPoint at) {
    const QString marker = QStringLiteral("(kein Tip)");
    QToolTip::showText(w->mapToGlobal(at), marker);
    QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    return shown == marker ? QString() : shown;
}

TEST(ConfigPageUi, TheFramesAroundTheListsCarryTheirTips) {
    Desk d;
    d.open();
    const QString names =
        "Auswahl mit Drop-Down-Pfeil rechts.  ( Änderungen nur solange Disziplin noch nicht erstellt. )";
    const QString lists = "Auswahl mit Drop-Down-Pfeil rechts ";
    struct Case {
        const char* list;
        QString tip;
    };
    // Text1 has a bracket: its own tip says why it cannot be changed
    const Case cases[] = {{"Text2", names},
                          {"Text15", names},
                          {"Combo1", lists},
                          {"Combo16", lists},
                          {"Cbo_ctt16", lists},
                          {"Cbo_ctt27", lists},
                          {"Text1", "Aktive Felder können nicht mehr geändert werden !"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QComboBox* list = d.w<QComboBox>(c.list);
        // on the list's text and on the frame's edge just left of it
        QWidget* inner = list->lineEdit() ? static_cast<QWidget*>(list->lineEdit()) : list;
        EXPECT_EQ(tipAt(inner, QPoint(5, inner->height() / 2)), c.tip);
        if (QString(c.list) != "Text1") {
            const QPoint edge = list->mapTo(d.page(), QPoint(-1, list->height() / 2));
            EXPECT_EQ(tipAt(d.page(), edge), c.tip);
        }
    }
    // the doubles names are typed, not picked: no list tip there
    EXPECT_EQ(tipAt(d.w<QLineEdit>("Text17"), QPoint(5, 5)).toStdString(), "");
    QToolTip::hideText();
}

TEST(ConfigPageUi, HelpOverlayOfAnEmptyTournamentHidesOnAClick) {
    Desk d(false);
    d.open();
    QWidget* help = d.page()->helpOverlay();
    ASSERT_TRUE(help->isVisible());
    d.fs->Form1()->grab().save("/tmp/config_page_help.png");
    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(help->isVisible());
}

TEST(ConfigPageUi, CallingSwitchesLosersAndScanning) {
    Desk d;
    d.settings.mit = false;
    d.settings.iri = true;
    d.open();
    auto* normal = d.w<QCheckBox>("Check_Normal");
    auto* zaehlt = d.w<QCheckBox>("Check_zaehlt");
    auto* bc = d.w<QCheckBox>("Check_BarCode_EIN");
    EXPECT_FALSE(zaehlt->isChecked());  // empty without calling, whatever koconfig holds
    EXPECT_FALSE(zaehlt->isEnabled());
    EXPECT_FALSE(bc->isEnabled());
    const bool before = bc->isChecked();
    d.w<QPushButton>("Image_BarCode")->click();  // also while the box is disabled
    EXPECT_NE(bc->isChecked(), before);
    normal->click();
    EXPECT_TRUE(zaehlt->isEnabled());
    EXPECT_TRUE(bc->isEnabled());
    normal->click();
    EXPECT_FALSE(zaehlt->isEnabled());
    EXPECT_FALSE(d.page()->model().normal);
    zaehlt->setEnabled(true);
    zaehlt->click();  // ticking losers umpire ticks calling too
    EXPECT_TRUE(normal->isChecked());
    EXPECT_TRUE(d.page()->model().normal);
}

TEST(ConfigPageUi, DoublesNameFieldTurnsTheFirstLetterUp) {
    Desk d;
    d.open();
    auto* f = d.w<QLineEdit>("Text19");
    f->setFocus();
    QTest::keyClicks(f, "jungen-doppel u18 und mehr");
    EXPECT_EQ(f->text(), "Jungen-doppel u18");
    EXPECT_EQ(d.page()->model().rows[18].name, "Jungen-doppel u18");
}

TEST(ConfigPageUi, PickingANameOrTheSeparator) {
    Desk d;
    d.open();
    auto* n = d.w<QComboBox>("Text2");
    const int sep = n->findText("--> sonstige Klassen");
    const int senio = n->findText("Seniorinnen/Senioren");
    ASSERT_GT(sep, 0);
    emit n->activated(sep);
    EXPECT_EQ(n->currentText(), "Damen");
    ASSERT_EQ(d.desk.messages().size(), 1u);
    emit n->activated(senio);
    EXPECT_EQ(n->currentText(), "Seniorinnen/Senioren");
    EXPECT_TRUE(d.w<QLineEdit>("Txt_Dummy")->hasFocus());
    auto* ctt = d.w<QComboBox>("Cbo_ctt18");
    emit ctt->activated(ctt->findText("Jungen | Jungen"));
    EXPECT_EQ(ctt->currentText(), "Jungen | Jungen");
    EXPECT_EQ(d.page()->model().rows[17].ageGroup, "Jungen");
}

TEST(ConfigPageUi, SwatchDoubleClickOpensTheColourDialog) {
    Desk d;
    d.open();
    QWidget* s = d.w<QWidget>("Shape17");
    QTest::mouseDClick(s, Qt::LeftButton);
    EXPECT_EQ(d.fs->colourCalls, QStringList{"Shape17 D_Cfg"});
    EXPECT_EQ(d.page()->model().rows[16].pap_farbe, 255);
    QTest::mouseDClick(d.w<QWidget>("Shape2"), Qt::LeftButton);
    EXPECT_EQ(d.fs->colourCalls.last(), "Shape2 E_Cfg");
}

TEST(ConfigPageUi, CancelKeepsEverythingAndOkStores) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbr.");
        Desk d;
        const QString tischForm = d.settings.mtisch_form;
        d.open();
        d.w<QSpinBox>("TischSpinner")->setValue(14);
        d.w<QCheckBox>("Check_Ext_Tische")->setChecked(false);
        d.w<QRadioButton>("Option2")->click();
        // leaving a renamed doubles field asks about the registered pairs
        auto* f = d.w<QLineEdit>("Text16");
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, "Herren-Doppel A");
        d.desk.answers = {platform::Answer::Yes};
        QTest::keyClick(f, Qt::Key_Return);  // leaves the field as far as the check goes
        d.w<QLineEdit>("TName")->setFocus();
        ASSERT_EQ(d.desk.messages().size(), 1u);
        EXPECT_EQ(d.desk.messages()[0].title, "ACHTUNG: Daten stimmen nicht mehr mit Doppel-Meldeliste überein !");
        EXPECT_EQ(d.fs->p.dopp_geaen, "JA");
        d.desk.shown.clear();
        d.w<QPushButton>(ok ? "Cmd_ok" : "Cmd_Abbr")->click();
        EXPECT_EQ(d.fs->currentPage(), 1);
        EXPECT_EQ(d.fs->p.p_page, 9);
        if (!ok) {
            ASSERT_EQ(d.desk.messages().size(), 1u);
            EXPECT_EQ(d.desk.messages()[0].text, "Abbruch, alle Eingaben zurückgesetzt !");
            EXPECT_EQ(d.desk.messages()[0].timeoutMs, 1300);
        }
        EXPECT_EQ(d.settings.tischanz, ok ? 14 : 12);
        EXPECT_EQ(d.settings.m_1er_2er, ok ? 2 : 1);
        EXPECT_EQ(d.settings.mtisch_form, ok ? QString() : tischForm);
        dbf::Table& m = d.tables.open("Doppel_Mldg").table();
        EXPECT_EQ(m.row(1).trimmed("bemerkung"), ok ? "Herren-Doppel A" : "Herren-Doppel");
        EXPECT_EQ(d.tables.open("ko_disz").table().row(16).trimmed("bemerkung"),
                  ok ? "Herren-Doppel A" : "Herren-Doppel");
        d.tables.closeAll();
    }
}

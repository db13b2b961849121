/*
 * Takes the configuration page through its whole life: loadConfig turns the stored tables into a
 * ConfigModel, a test edits the model as a user would, and cmd_ok writes it back, moves
 * registrations between columns, resizes spiele and makes the shared copies. The fixture closes
 * the tables before each load and save and hands the save a repair run that merely counts. Doubles
 * names take a second path: dopp_valid asks about a changed name and alters a work copy of
 * Doppel_Mldg, which replaces the stored list with the save. The last test shows that one table
 * held elsewhere stops the save as a whole.
 */
#include "config/config_save.h"
#include "config/config_model.h"
#include "config/dopp_valid.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "support/held_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using config::ConfigModel;
using testing_support::TempFolder;
using testing_support::Tournament;

namespace {

// One tournament in a temporary folder, its page model and the save with a counted repair run.
struct Cfg {
    // The folder comes before the tournament built in its path, so it is still there when the
    // tournament is destroyed.
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState p;
    // Runs of the repair callback that save() passes on: 1 after a completed save, 0 after a
    // refused one.
    int korr = 0;

    Cfg() {
        dbf::Cursor& s = t.tables().open(QStringLiteral("spiele"));
        // Fills up to twelve tables, whatever number the new table starts with. Each gets its
        // record number right-aligned in tisch, and tischanz below is set to the same count, so
        // that a page left unedited asks for no change.
        while (s.table().recordCount() < 12) {
            const int r = s.table().appendBlank();
            s.table().row(r).setStr("tisch", dbf::rightAligned(r, 2));
        }
        t.settings().tischanz = 12;
        t.closeAll();
        QDir().mkpath(dir.file("shared"));  // start-up makes it
    }

    // Uses the open cursor if there is one and opens the table otherwise, so the helpers work
    // before a load as well as after a save. What they open stays open until the next closeAll.
    dbf::Table& table(const QString& name) {
        dbf::Cursor* c = t.tables().find(name);
        return (c ? *c : t.tables().open(name)).table();
    }
    // Throws on an unknown code, so a mistyped one ends the test instead of handing back some
    // other row.
    dbf::Row disz(const QString& code) {
        dbf::Table& d = table(QStringLiteral("ko_disz"));
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return d.row(r);
        throw std::runtime_error("no such code");
    }
    // Names a discipline as the stored table had it before the page opened.
    Cfg& named(const QString& code, const QString& name, bool akt = false, int feld = 16) {
        dbf::Row r = disz(code);
        r.setStr("bemerkung", name);
        r.setLogic("akt", akt);
        // Without a bracket the size is stored as 0 and the feld argument has no effect.
        r.setNum("feld", akt ? feld : 0);
        // The age group equals the name by default. A test that needs them to differ overwrites it
        // afterwards.
        r.setStr("age_group", name);
        return *this;
    }
    // Participant lfd registered in singles column col (1..15).
    Cfg& registered(int lfd, int col, const QString& agegroup, const QString& player = {}) {
        dbf::Row r = table(QStringLiteral("ko_teiln")).row(lfd);
        // The registration field is chosen by letter, the other two by number: column 3 is e_c,
        // agegroup3 and player3, column 15 is e_o.
        r.setStr(QStringLiteral("e_") + QChar(u'a' + col - 1), QStringLiteral("J"));
        r.setStr(QStringLiteral("agegroup%1").arg(col), agegroup);
        r.setStr(QStringLiteral("player%1").arg(col), player);
        return *this;
    }
    // "J|agegroup|player" of each registered column of participant lfd, by column.
    std::map<int, QString> registrations(int lfd) {
        std::map<int, QString> out;
        dbf::Row r = table(QStringLiteral("ko_teiln")).row(lfd);
        for (int n = 1; n <= 15; ++n) {
            const QString e = r.trimmed(QStringLiteral("e_") + QChar(u'a' + n - 1));
            const QString a = r.trimmed(QStringLiteral("agegroup%1").arg(n));
            const QString pl = r.trimmed(QStringLiteral("player%1").arg(n));
            // One filled field is enough to report the column. A move that left an age group or a
            // player id behind therefore shows up as an extra entry.
            if (!e.isEmpty() || !a.isEmpty() || !pl.isEmpty()) out[n] = e + "|" + a + "|" + pl;
        }
        return out;
    }

    // Starts with no table open, whatever named() or registered() left behind.
    ConfigModel load() {
        t.closeAll();
        return config::loadConfig(t.tables(), t.settings(), p);
    }
    // Run state, page state and desk are the fixture's own, so a test can read them after the
    // save. Tables and rows have to be fetched anew afterwards, because closeAll ends the cursors
    // opened before.
    config::SaveResult save(const ConfigModel& m) {
        t.closeAll();
        config::SaveContext c{t.tables(), t.settings(), run, p, t.desk(), t.clock(), [this] { ++korr; }};
        return config::cmd_ok(m, c);
    }
    QStringList messageTexts() {
        QStringList out;
        for (const auto& s : t.desk().messages()) out << s.text;
        return out;
    }
};

// Keeps the braces of a map inside a function call. Bare braces in EXPECT_EQ would be split at
// their commas, as the preprocessor does not count braces as brackets.
std::map<int, QString> regs(std::initializer_list<std::pair<const int, QString>> l) { return l; }

}  // namespace

// --- opening the page -----------------------------------------------------------------------

TEST(ConfigPage, OpeningShowsTheStoredDefinitions) {
    Cfg f;
    // "Seniorinnen/Senio" is what 17 characters of bemerkung hold of "Seniorinnen/Senioren".
    f.named("E_A", "Herren", true).named("E_B", "Seniorinnen/Senio");
    f.disz("E_A").setStr("SÄTZE_5_AB", "1/2 Finale");
    f.named("D_A", "Herren-Doppel").disz("D_A").setLogic("MÄ_L", true);
    f.disz("D_A").setLogic("diff", true);
    f.named("D_B", "Damen-Doppel");  // diff and MÄ_L false: shown like women's doubles
    f.disz("D_B").setStr("age_group", "Jungen");
    f.disz("D_A").setStr("age_group", "Schüler");
    f.t.settings().mit = false;
    f.t.settings().iri = true;  // koconfig may hold it; without calling it is shown empty
    const ConfigModel m = f.load();

    EXPECT_EQ(m.akGroups.size(), 124);
    EXPECT_EQ(m.akGroups.first(), "");
    EXPECT_TRUE(QFile::exists(f.dir.file("tmp_AkCode.dbf")));
    // The rows follow ko_disz: singles at 0 to 14, doubles from 15 on. D_A is therefore row 15,
    // D_B row 16 and D_F row 20.
    EXPECT_EQ(m.rows[0].name, "Herren");
    EXPECT_TRUE(m.rows[0].akt);
    EXPECT_EQ(m.rows[0].saetze, "1/2 Finale");
    EXPECT_EQ(m.rows[1].name, "Seniorinnen/Senio");
    // A named discipline with nothing stored shows one blank, a row without a name an empty text.
    // The two are different values in the model.
    EXPECT_EQ(m.rows[1].saetze, " ");
    EXPECT_EQ(m.rows[2].saetze, "");  // no name: nothing shown
    EXPECT_TRUE(m.rows[15].m);
    EXPECT_FALSE(m.rows[15].w);
    EXPECT_FALSE(m.rows[16].m);
    EXPECT_TRUE(m.rows[16].w);
    // the exact age group, not the first line that merely begins with it
    EXPECT_EQ(m.rows[16].ageShown, "Jungen");
    EXPECT_EQ(m.rows[16].ageGroup, "Jungen");
    EXPECT_EQ(m.rows[15].ageShown, "Schüler");
    // A row without a name ticks neither box, although D_B above shows the women's box with both
    // of its flags false.
    EXPECT_FALSE(m.rows[17].m || m.rows[17].w);
    EXPECT_FALSE(m.helpShown);
    EXPECT_FALSE(m.normal);
    EXPECT_FALSE(m.zaehlt);
}

TEST(ConfigPage, HelpOverlayOnlyWithoutAnyName) {
    Cfg f;
    EXPECT_TRUE(f.load().helpShown);
    // D_L is the last of the twelve doubles rows; a single name there is enough to hide the
    // overlay.
    f.named("D_L", "Mixed");
    EXPECT_FALSE(f.load().helpShown);
}

TEST(ConfigPage, SeparatorLinesAreRefused) {
    Cfg f;
    f.named("E_A", "Herren");
    ConfigModel m = f.load();
    const int sep = int(m.akGroups.indexOf("--> sonstige Klassen"));
    // indexOf gives -1 for a missing text, and the picks below would then test nothing useful, so
    // the test stops here.
    ASSERT_GT(sep, 0);
    // A refused pick returns false, shows one box and leaves the row as it was. That makes two
    // boxes for the two picks.
    EXPECT_FALSE(m.pickName(0, sep, f.t.desk()));
    EXPECT_EQ(m.rows[0].name, "Herren");
    EXPECT_FALSE(m.pickAgeGroup(15, sep, f.t.desk()));
    EXPECT_EQ(m.rows[15].ageShown, "");
    ASSERT_EQ(f.t.desk().messages().size(), 2u);
    EXPECT_EQ(
        f.t.desk().messages()[0].text,
        "Dies ist keine Altersklasse !\n\nDient nur zur Info, daß hier die speziellen Kalvo-Altersklassen enden !");
    EXPECT_EQ(f.t.desk().messages()[0].title, "");

    const int senio = int(m.akGroups.indexOf("Seniorinnen/Senioren"));
    EXPECT_TRUE(m.pickName(0, senio, f.t.desk()));
    EXPECT_EQ(m.rows[0].name, "Seniorinnen/Senioren");  // shown whole, stored cut
    EXPECT_TRUE(m.pickAgeGroup(15, senio, f.t.desk()));
    EXPECT_EQ(m.rows[15].ageGroup, "Seniorinnen/Senioren");
    // The page shows the abbreviation in front of the group, while ageGroup holds the plain group
    // that the save stores.
    EXPECT_EQ(m.rows[15].ageShown, "Se'in/Sen | Seniorinnen/Senioren");
    EXPECT_TRUE(m.pickAgeGroup(15, 0, f.t.desk()));
    EXPECT_EQ(m.rows[15].ageGroup, "");
}

TEST(ConfigPage, CallingRulesOfTheSettings) {
    ConfigModel m;
    // Ticking zaehlt ticks normal as well, because counting by the losers needs calling.
    m.setZaehlt(true);
    EXPECT_TRUE(m.normal);
    m.toggleBarcode();
    EXPECT_TRUE(m.barcode);
    m.toggleBarcode();
    EXPECT_FALSE(m.barcode);
    // The first letter becomes a capital and the text is cut to 17 characters, the length of a
    // stored name: the "u" of "und" is the 17th.
    EXPECT_EQ(config::doppelMaske("herren-doppel a und mehr"), "Herren-doppel a u");
    EXPECT_EQ(config::doppelMaske(""), "");
}

// --- saving: disciplines ----------------------------------------------------------------------

TEST(ConfigSave, DuplicateSinglesNames) {
    struct Case {
        const char* what;
        bool aktA, aktC;
        const char* nameA;  // after the save
        const char* nameC;
        bool warning;
    };
    // The lower row gives way, unless it is the only one with a bracket, because a bracket must
    // not lose its name. With two brackets neither can give way, so the user is told instead.
    const Case cases[] = {
        {"neither has a bracket: the lower row loses the name", false, false, "Herren", "", false},
        {"only the lower has a bracket: it keeps the name", false, true, "", "Herren", false},
        {"only the upper has a bracket", true, false, "Herren", "", false},
        {"both have brackets: both keep it, with a warning", true, true, "Herren", "Herren", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg f;
        f.named("E_A", "Herren", c.aktA).named("E_C", "Herren", c.aktC);
        ConfigModel m = f.load();
        f.save(m);
        EXPECT_EQ(f.disz("E_A").trimmed("bemerkung"), c.nameA);
        EXPECT_EQ(f.disz("E_C").trimmed("bemerkung"), c.nameC);
        // A row that loses its name loses its age group with it. One expected value serves both,
        // since named() stored the same text in both fields.
        EXPECT_EQ(f.disz("E_C").trimmed("age_group"), c.nameC);
        const QStringList texts = f.messageTexts();
        EXPECT_EQ(texts.size(), c.warning ? 1 : 0) << texts.join("|").toStdString();
        if (c.warning) {
            EXPECT_TRUE(texts.first().contains("\"Herren\""));
        }
    }
}

TEST(ConfigSave, SinglesAndDoublesRowsAreWritten) {
    Cfg f;
    f.named("E_B", "Jungen");
    // This flag and the year filter of D_C below are set beforehand, so that the test can see them
    // cleared once the names are emptied.
    f.disz("E_B").setLogic("diff", true);
    f.named("D_C", "Alt");
    f.disz("D_C").setStr("jahrfilter", "2008");
    f.disz("D_C").setLogic("filter_akt", true);
    ConfigModel m = f.load();
    m.pickName(0, int(m.akGroups.indexOf("Seniorinnen/Senioren")), f.t.desk());
    m.rows[0].saetze = "Finale";
    m.rows[0].pap_farbe = 255;
    m.rows[1].name.clear();  // emptied: out of use
    m.rows[15].name = "  Herren-Doppel ";
    m.rows[15].m = true;
    m.rows[15].pap_farbe = 65280;
    m.rows[15].ageGroup = "Herren";
    m.rows[17].name.clear();
    f.save(m);

    dbf::Row a = f.disz("E_A");
    // The full name has 20 characters. bemerkung and auswahl take the first 17, age_group takes
    // all, so the age group is the place to find the whole name again.
    EXPECT_EQ(a.str("bemerkung"), "Seniorinnen/Senio");
    EXPECT_EQ(a.trimmed("age_group"), "Seniorinnen/Senioren");
    EXPECT_EQ(a.trimmed("auswahl"), "A Seniorinnen/Senio");
    EXPECT_EQ(a.trimmed("SÄTZE_5_AB"), "Finale");
    EXPECT_EQ(a.integer("pap_farbe"), 255);
    dbf::Row b = f.disz("E_B");
    EXPECT_EQ(b.trimmed("bemerkung"), "");
    EXPECT_EQ(b.trimmed("auswahl"), "");
    EXPECT_FALSE(b.logic("diff"));
    dbf::Row da = f.disz("D_A");
    EXPECT_EQ(da.trimmed("bemerkung"), "Herren-Doppel");
    // auswahl is a short mark and the name: a letter for singles, a number for doubles. The two
    // blanks typed in front of the name would stand behind the 1 if the save had not trimmed them.
    EXPECT_EQ(da.trimmed("auswahl"), "1 Herren-Doppel");
    EXPECT_EQ(da.trimmed("age_group"), "Herren");
    EXPECT_TRUE(da.logic("MÄ_L"));
    EXPECT_TRUE(da.logic("diff"));
    EXPECT_EQ(da.integer("pap_farbe"), 65280);
    dbf::Row dc = f.disz("D_C");
    EXPECT_EQ(dc.trimmed("jahrfilter"), "");
    EXPECT_FALSE(dc.logic("filter_akt"));
    // the copy for VYK is the new table
    dbf::TablePtr vyk = dbf::Table::open(f.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(vyk->row(1).trimmed("bemerkung"), "Seniorinnen/Senio");
    // Every discipline is copied, 15 singles and 12 doubles, not just the rows with a name.
    EXPECT_EQ(vyk->recordCount(), 27);
}

TEST(ConfigSave, DoublesFlagsFromTheBoxes) {
    struct Case {
        bool m, w, maennl, diff;
    };
    const Case cases[] = {
        {false, false, true, false}, {true, true, true, false}, {true, false, true, true}, {false, true, false, true}};
    for (const Case& c : cases) {
        // Equal boxes, both or neither, give maennl without diff. A single ticked box sets diff,
        // and maennl then tells which one it was: true for m, false for w.
        const config::DoppelFlags fl = config::flagsFromBoxes(c.m, c.w);
        EXPECT_EQ(fl.maennl, c.maennl) << c.m << c.w;
        EXPECT_EQ(fl.diff, c.diff) << c.m << c.w;
    }
}

TEST(ConfigSave, DoublesNameWarning) {
    struct Case {
        const char* name;
        bool m, w;
        bool warning;
    };
    // The warning takes two things together: exactly one box ticked and a name without a hint of
    // doubles. "Dopp." is hint enough; "Herren A" passes as soon as both boxes are ticked.
    const Case cases[] = {
        {"Herren A", true, false, true},
        {"Damen A", false, true, true},
        {"Herren-Doppel A", true, false, false},
        {"Herren-Dopp. A", true, false, false},
        {"Herren A", true, true, false},
        {"Mixed", false, false, false},
        {"", true, false, false},  // a row out of use warns about nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cfg f;
        ConfigModel m = f.load();
        m.rows[20].name = c.name;
        m.rows[20].m = c.m;
        m.rows[20].w = c.w;
        const config::SaveResult r = f.save(m);
        // The result reports the same warning as the box, so a caller can react to it without
        // looking at the messages.
        EXPECT_EQ(r.doppelWarnung, c.warning);
        const auto shown = f.t.desk().messages();
        ASSERT_EQ(shown.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(shown[0].text, config::doppelWarnText());
            EXPECT_EQ(shown[0].title, "Bezeichnung Doppel nicht eindeutig!");
        }
        EXPECT_EQ(f.disz("D_F").trimmed("bemerkung"), c.name);  // the name stays as saved
    }
}

// --- saving: settings, marks, tables, winning sets -----------------------------------------------

TEST(ConfigSave, SettingsGoIntoKoconfigAndTheRun) {
    struct Case {
        bool normal, zaehlt, barcode, ext;
        bool iri, barcod;
    };
    const Case cases[] = {
        {true, true, true, true, true, true},
        {false, true, true, false, false, false},  // losers umpire and scanning need calling
    };
    for (const Case& c : cases) {
        Cfg f;
        ConfigModel m = f.load();
        m.normal = c.normal;
        m.zaehlt = c.zaehlt;
        m.barcode = c.barcode;
        m.extTische = c.ext;
        m.tiReihen = 2;
        m.platz3 = true;
        m.tName = "  Stadtmeisterschaft ";
        m.tDatum = "27.12.26";
        f.save(m);
        dbf::Row cfg = f.table("koconfig").row(1);
        EXPECT_EQ(cfg.logic("mit_aufruf"), c.normal);
        EXPECT_TRUE(cfg.logic("mit_schiri"));  // kept as ticked
        // Unlike mit_schiri, this setting is stored after the rule is applied: in the second case
        // barcode is ticked, but without calling the field is written as false.
        EXPECT_EQ(cfg.logic("barcod_ein"), c.barcod);
        EXPECT_EQ(cfg.logic("tisch_ext"), c.ext);
        EXPECT_EQ(cfg.integer("ti_1er2er"), 2);
        EXPECT_EQ(cfg.trimmed("turnier_na"), "Stadtmeisterschaft");
        // The running program gets the effective value. In the second case the table keeps the
        // tick in mit_schiri while iri is false.
        EXPECT_EQ(f.t.settings().iri, c.iri);
        EXPECT_EQ(f.p.bar_code_aktiv, c.barcod);
        EXPECT_EQ(f.p.turnier_name, "Stadtmeisterschaft");
        EXPECT_EQ(f.t.settings().turnier_datum, "27.12.26");
        // The table holds a logical value, the running settings a text: "JA" or empty.
        EXPECT_EQ(f.t.settings().mtisch_form, c.ext ? "JA" : "");
        EXPECT_EQ(f.t.settings().m_1er_2er, 2);
        EXPECT_TRUE(f.t.settings().platz_3_spiel);
        // the repair run, the shared copies and the flag for the next drawing
        EXPECT_EQ(f.korr, 1);
        for (const char* file : {"_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_cfg.dbf"})
            EXPECT_TRUE(QFile::exists(f.dir.file(QStringLiteral("shared/") + file))) << file;
        // The save merely marks zeit as changed, so its shared copy must not be there yet.
        EXPECT_FALSE(QFile::exists(f.dir.file("shared/_Ext_Zeit.dbf")));
        EXPECT_TRUE(f.run.changes.marked(store::Changed::Zeit));
        EXPECT_FALSE(QFile::exists(f.dir.file("__Doppel_Mldg.dbf")));
        EXPECT_TRUE(f.t.desk().messages().empty());
    }
}

TEST(ConfigSave, TypedLettersTheTablesLackAreReplacedAndToldOnceAfterTheSave) {
    Cfg f;
    ConfigModel m = f.load();
    m.rows[15].name = QString::fromUtf8("Łódź-Doppel");
    m.rows[16].name = QString::fromUtf8("Dvořan ☺ Mixed");
    m.tName = QString::fromUtf8("Turnier in Łódź");
    f.save(m);
    // Letters the tables cannot store fall back to their base letter, while ó is stored as typed.
    // A sign without a base letter is dropped, which leaves two blanks in "Dvoran  Mixed".
    EXPECT_EQ(f.disz("D_A").trimmed("bemerkung"), QString::fromUtf8("Lódz-Doppel"));
    EXPECT_EQ(f.disz("D_B").trimmed("bemerkung"), QString::fromUtf8("Dvoran  Mixed"));
    EXPECT_EQ(f.table("koconfig").row(1).trimmed("turnier_na"), QString::fromUtf8("Turnier in Lódz"));
    EXPECT_EQ(f.p.turnier_name, QString::fromUtf8("Turnier in Lódz"));
    const QStringList boxes = f.messageTexts();
    // Ł and ź occur in two of the three texts, yet there is one box, and it lists each replaced
    // character once, in the order met.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(QString::fromUtf8("Ł → L, ź → z, ř → r, ☺ → entfernt"))) << boxes[0].toStdString();
}

TEST(ConfigSave, ThirdPlaceMarksKeepPrintedSlips) {
    for (bool on : {true, false}) {
        Cfg f;
        const int anf = f.t.fullBlock("E_A", 16, 16);
        dbf::Table& z = f.t.zeit();
        z.row(anf + 3).setStr("r1", "#");
        // The record starts with the opposite of the mark expected after the save, so leaving it
        // untouched would fail. The "#" two records earlier is the mark of a printed slip and has
        // to survive both settings.
        z.row(anf + 5).setStr("r1", on ? " " : "*");
        ConfigModel m = f.load();
        m.platz3 = on;
        f.save(m);
        // The save closed all tables, and z belongs to the one opened before it, so zeit is
        // fetched again.
        dbf::Table& z2 = f.t.zeit();
        EXPECT_EQ(z2.row(anf + 3).str("r1"), "#");
        EXPECT_EQ(z2.row(anf + 5).str("r1"), on ? "*" : " ");
        EXPECT_EQ(z2.row(anf + 16).str("r1"), on ? "*" : " ");
    }
}

TEST(ConfigSave, TableCountGrowsAndShrinks) {
    struct Case {
        const char* what;
        int want;
        int busy;         // table in play (0 = none)
        const char* how;  // "name" or "key"
        int count;        // afterwards
        int message;      // table named in the message (0 = none)
    };
    // Tables are taken away from the end, and the first busy one stops it. With 10 wanted and
    // table 11 busy, 12 goes and 11 stays, so the count is 11. With 12 busy none goes. A busy
    // table 3 does not matter, as it is within the 10 that remain.
    const Case cases[] = {
        {"grow", 14, 0, "", 14, 0},
        {"shrink free tables", 10, 0, "", 10, 0},
        {"table 11 busy, 12 free", 10, 11, "name", 11, 11},
        {"table 12 busy", 10, 12, "name", 12, 12},
        {"table 12 holds only a match key", 10, 12, "key", 12, 12},
        {"busy table below the new count", 10, 3, "name", 10, 0},
        {"same count", 12, 0, "", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg f;
        if (c.busy) {
            dbf::Row r = f.table("spiele").row(c.busy);
            // Either field alone makes a table busy: a name in na_1 or the match key in ztx.
            if (QString(c.how) == "name")
                r.setStr("na_1", "Name1, Vorname1");
            else
                r.setStr("ztx", "14:35:00");
        }
        ConfigModel m = f.load();
        m.tische = c.want;
        const config::SaveResult res = f.save(m);
        dbf::Table& s = f.table("spiele");
        EXPECT_EQ(s.recordCount(), c.count);
        // The count reached, not the one wanted, has to stand in the result, the running settings
        // and koconfig, in step with the records of spiele.
        EXPECT_EQ(res.tischanz, c.count);
        EXPECT_EQ(f.t.settings().tischanz, c.count);
        EXPECT_EQ(f.table("koconfig").row(1).integer("tisch_anz"), c.count);
        // Each table number must still equal its record number, for the added tables 13 and 14 as
        // well.
        for (int i = 1; i <= s.recordCount(); ++i) EXPECT_EQ(s.row(i).str("tisch"), dbf::rightAligned(i, 2));
        const auto shown = f.t.desk().messages();
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(shown[0].text, QStringLiteral("Auf Tisch  %1 wird noch gespielt !\nKleinere Tischanzahl erst "
                                                    "wenn Tisch wieder frei.")
                                         .arg(c.message));
            EXPECT_EQ(shown[0].title, "ACHTUNG:");
            EXPECT_EQ(shown[0].buttons, platform::Buttons::CancelTryContinue);
        }
    }
}

TEST(ConfigSave, FourWinningSetsInEveryExistingBracket) {
    Cfg f;
    f.named("E_A", "Herren", true, 16).named("E_B", "Damen");
    const int a = f.t.fullBlock("E_A", 16, 16);
    const int b = f.t.fullBlock("E_B", 16, 16);  // a block whose discipline has no bracket flag
    ConfigModel m = f.load();
    m.rows[0].saetze = "Finale";
    m.rows[1].saetze = "von Beginn";
    f.save(m);
    dbf::Table& z = f.t.zeit();
    // For "Finale" in a field of 16 the mark belongs on record 8 of the block and nowhere else.
    // The second block stays unmarked even with "von Beginn", since its discipline has no bracket.
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(z.row(a + k).logic("satz_5"), k == 8) << k;
        EXPECT_FALSE(z.row(b + k).logic("satz_5")) << k;
    }
}

// --- saving: moving singles registrations -------------------------------------------------------

TEST(ConfigSave, RegistrationsFollowTheirNames) {
    struct Case {
        const char* what;
        // the stored names of A, B, C before the page opened
        const char* before[3];
        // the names picked on the page
        const char* after[3];
        // participant 1's registrations before and after: column -> "J|agegroup|player"
        std::map<int, QString> regsBefore;
        std::map<int, QString> regsAfter;
    };
    // In a changed column the age group of an entry decides where it goes, and without one the old
    // name of its column. With the first two names swapped, "J|Herren|P1" leaves column 1 for
    // column 2, where Herren now stands. An entry whose name no row has any more is dropped. A
    // column whose name did not change keeps its entry, even with "Herren A" as its age group.
    const Case cases[] = {
        {"swapping two names moves registrations, ids and age groups",
         {"Herren", "Damen", ""},
         {"Damen", "Herren", ""},
         regs({{1, "J|Herren|P1"}, {2, "J|Damen|P2"}}),
         regs({{1, "J|Damen|P2"}, {2, "J|Herren|P1"}})},
        {"emptying a name drops its registrations",
         {"Herren", "Damen", ""},
         {"", "Damen", ""},
         regs({{1, "J|Herren|P1"}, {2, "J|Damen|P2"}}),
         regs({{2, "J|Damen|P2"}})},
        {"a name moved to another row takes its registrations along",
         {"Herren", "", ""},
         {"", "", "Herren"},
         regs({{1, "J|Herren|P1"}}),
         regs({{3, "J|Herren|P1"}})},
        {"an upgraded participants table without age groups moves by the old name",
         {"Herren", "Damen", ""},
         {"Damen", "Herren", ""},
         regs({{1, "J||"}, {2, "J||"}}),
         regs({{1, "J||"}, {2, "J||"}})},
        {"an unchanged discipline keeps its registrations whatever the age group says",
         {"Herren", "Damen", "Jungen"},
         {"Herren", "Damen", "Mädchen"},
         regs({{1, "J|Herren A|P1"}, {2, "J||"}, {3, "J|Jungen|P3"}}),
         regs({{1, "J|Herren A|P1"}, {2, "J||"}})},
        {"Seniorinnen/Senioren is matched on its first 17 characters",
         {"", "Seniorinnen/Senio", ""},
         {"Seniorinnen/Senioren", "", ""},
         regs({{2, "J|Seniorinnen/Senioren|P2"}}),
         regs({{1, "J|Seniorinnen/Senioren|P2"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg f;
        f.t.participants(3);
        for (int i = 0; i < 3; ++i) f.named(QStringLiteral("E_") + QChar(u'A' + i), c.before[i]);
        for (auto& [col, text] : c.regsBefore) {
            // split keeps empty parts, so "J||" still gives three and the indexes 1 and 2 exist.
            // The first part is not used, as registered() writes the J itself.
            const QStringList parts = text.split('|');
            f.registered(1, col, parts[1], parts[2]);
        }
        f.registered(2, 1, "Herren", "X");  // a second participant, whose line must not leak into the first
        ConfigModel m = f.load();
        for (int i = 0; i < 3; ++i) m.rows[size_t(i)].name = c.after[i];
        const config::SaveResult r = f.save(m);
        // Every case changes a singles name, and that alone sets this flag; it does not count
        // moved entries.
        EXPECT_TRUE(r.teilnBewegt);
        EXPECT_EQ(f.registrations(1), c.regsAfter);
    }
}

TEST(ConfigSave, UpgradedRegistrationsSwapToTheRightColumn) {
    // the old name of the column decides where an entry without age group goes
    Cfg f;
    f.t.participants(2);
    f.named("E_A", "Herren").named("E_B", "Damen");
    // Neither entry has an age group. Participant 1 stood in the column once called Herren, which
    // is now column 2; participant 2 goes the other way.
    f.registered(1, 1, "");
    f.registered(2, 2, "");
    ConfigModel m = f.load();
    m.rows[0].name = "Damen";
    m.rows[1].name = "Herren";
    f.save(m);
    EXPECT_EQ(f.registrations(1), regs({{2, "J||"}}));
    EXPECT_EQ(f.registrations(2), regs({{1, "J||"}}));
}

TEST(ConfigSave, DuplicateNameSendsTheLowerRowsRegistrationsToTheFirst) {
    Cfg f;
    f.t.participants(1);
    f.named("E_A", "Herren").named("E_C", "Jungen");
    f.registered(1, 3, "Jungen", "P3");
    ConfigModel m = f.load();
    m.rows[2].name = "Herren";  // C takes A's name: the lower row loses it
    f.save(m);
    EXPECT_EQ(f.disz("E_C").trimmed("bemerkung"), "");
    // "Jungen" is gone from every row: the registration goes with it
    EXPECT_TRUE(f.registrations(1).empty());
}

TEST(ConfigSave, WithoutNameChangesTheParticipantsStayUntouched) {
    Cfg f;
    f.t.participants(2);
    f.named("E_A", "Herren").named("D_A", "Herren-Doppel");
    f.registered(1, 1, "Herren A", "P1");  // stale age group: would be dropped by a move
    f.t.closeAll();
    // Read after closing, so that these are the bytes of the finished file. The comparison below
    // covers the whole file, not just the registrations.
    const QByteArray before = f.dir.read("ko_teiln.dbf");
    ConfigModel m = f.load();
    m.rows[15].name = "Herren-Doppel B";  // only a doubles name changes
    // Twelve is the count already stored, so spiele is not resized either.
    m.tische = 12;
    const config::SaveResult r = f.save(m);
    EXPECT_FALSE(r.teilnBewegt);
    EXPECT_EQ(f.dir.read("ko_teiln.dbf"), before);
    // The repair run belongs to every completed save, even if no registration moved.
    EXPECT_EQ(f.korr, 1);
}

// --- doubles registrations on renaming a doubles discipline -------------------------------------

namespace {

// Two pairs in D_A, one in D_B.
void pairs(Cfg& f) {
    dbf::Table& d = f.table("Doppel_Mldg");
    const std::pair<const char*, const char*> rows[] = {
        {"D_A", "Herren-Doppel"}, {"D_A", "Herren-Doppel"}, {"D_B", "Damen-Doppel"}};
    for (auto [code, name] : rows) {
        const int r = d.appendBlank();
        d.row(r).setStr("disz", code);
        d.row(r).setStr("bemerkung", name);
        d.row(r).setNum("lfdnr1", r);
    }
    // ko_disz gets the same names as the pairs, so both lists agree at the start and an unchanged
    // field raises no question.
    f.named("D_A", "Herren-Doppel").named("D_B", "Damen-Doppel");
    f.t.closeAll();
}

QStringList storedPairs(Cfg& f) {
    QStringList out;
    // Closing first makes sure that the list is read from its file. It closes the work copy too,
    // so a test has to look at the copy before it calls this.
    f.t.closeAll();
    dbf::Table& d = f.table("Doppel_Mldg");
    for (int r = 1; r <= d.recordCount(); ++r)
        if (!d.isDeleted(r)) out << d.row(r).trimmed("disz") + ":" + d.row(r).trimmed("bemerkung");
    f.t.closeAll();
    return out;
}

}  // namespace

TEST(DoppValid, AnswersOfTheCheck) {
    using platform::Answer;
    struct Case {
        const char* what;
        const char* code;
        const char* field;
        std::vector<Answer> answers;
        const char* fieldAfter;
        const char* title;  // of the one box shown ("" = none)
        bool geaen;
        QStringList copyAfter;
    };
    const QStringList untouched{"D_A:Herren-Doppel", "D_A:Herren-Doppel", "D_B:Damen-Doppel"};
    // No question comes up if the name is unchanged or the code has no pairs. A new name or an
    // empty field asks first, and No puts the old name back. A name that another discipline's
    // pairs carry is turned down with a notice and no choice, because the two groups of pairs
    // could no longer be told apart by name.
    const Case cases[] = {
        {"unchanged name", "D_A", "Herren-Doppel", {}, "Herren-Doppel", "", false, untouched},
        {"a discipline without pairs", "D_C", "Neu", {}, "Neu", "", false, untouched},
        {"rename accepted",
         "D_A",
         "Herren-Doppel A",
         {Answer::Yes},
         "Herren-Doppel A",
         "ACHTUNG: Daten stimmen nicht mehr mit Doppel-Meldeliste überein !",
         true,
         {"D_A:Herren-Doppel A", "D_A:Herren-Doppel A", "D_B:Damen-Doppel"}},
        {"rename declined",
         "D_A",
         "Herren-Doppel A",
         {Answer::No},
         "Herren-Doppel",
         "ACHTUNG: Daten stimmen nicht mehr mit Doppel-Meldeliste überein !",
         false,
         untouched},
        {"name of another discipline's pairs", "D_B", "Herren-Doppel", {}, "Damen-Doppel", "INFO:", false, untouched},
        {"deletion accepted", "D_A", "", {Answer::Yes}, "", "ACHTUNG:  Löschung !!", true, {"D_B:Damen-Doppel"}},
        {"deletion declined", "D_A", "", {Answer::No}, "Herren-Doppel", "ACHTUNG:  Löschung !!", false, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg f;
        pairs(f);
        config::DoppelArbeit w = config::doppelArbeitMachen(f.t.tables());
        for (Answer a : c.answers) f.t.desk().answers.push_back(a);
        QString field = c.field;
        // The field goes in by pointer, since the check may write to it: after No, "Herren-Doppel
        // A" is "Herren-Doppel" again.
        config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, c.code, &field);
        EXPECT_EQ(field, c.fieldAfter);
        const auto shown = f.t.desk().messages();
        ASSERT_EQ(shown.size(), QString(c.title).isEmpty() ? 0u : 1u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].title, c.title);
            EXPECT_EQ(shown[0].icon, platform::Icon::Stop);
        }
        // A text flag. An accepted rename or deletion sets "JA"; a check that changed nothing,
        // declined ones included, leaves "NEIN".
        EXPECT_EQ(f.p.dopp_geaen, c.geaen ? "JA" : "NEIN");
        QStringList copy;
        dbf::Table& d = f.t.tables().cursor(config::kDoppCopy).table();
        // Unlike storedPairs this does not skip records marked as deleted, so an accepted deletion
        // must have taken the pairs out of the copy altogether.
        for (int r = 1; r <= d.recordCount(); ++r)
            copy << d.row(r).trimmed("disz") + ":" + d.row(r).trimmed("bemerkung");
        EXPECT_EQ(copy, c.copyAfter);
        // the stored list changes only with the save
        EXPECT_EQ(storedPairs(f), untouched);
        // a repeated run without the field does nothing
        config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, c.code, nullptr);
        EXPECT_EQ(f.t.desk().messages().size(), shown.size());
    }
}

TEST(DoppValid, QuestionTexts) {
    Cfg f;
    pairs(f);
    config::DoppelArbeit w = config::doppelArbeitMachen(f.t.tables());
    // Two answers do for three checks, since the last one shows a notice and asks nothing. Each No
    // puts "Herren-Doppel" back and changes no pair, so every check starts from the stored name.
    f.t.desk().answers = {platform::Answer::No, platform::Answer::No};
    QString field = "Herren A";
    config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &field);
    field.clear();
    config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &field);
    field = "Damen-Doppel";
    config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &field);
    const auto shown = f.t.desk().messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Herren-Doppel      von der Doppel-Meldeliste ebenfalls ändern in:\nHerren A");
    EXPECT_EQ(shown[1].text, "Herren-Doppel     in Meldeliste ebenfalls löschen ?");
    EXPECT_EQ(shown[2].text,
              "Disziplin-Bezeichnung schon in Doppel-Meldeliste vorhanden.\n\n"
              "Umbenennung in Meldeliste deshalb nicht möglich !");
}

TEST(DoppValid, LaterFieldsCompareWithTheNamesAsChanged) {
    Cfg f;
    pairs(f);
    config::DoppelArbeit w = config::doppelArbeitMachen(f.t.tables());
    f.t.desk().answers = {platform::Answer::Yes};
    QString a = "Doppel A";
    config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &a);
    // D_B may now take the name D_A gave up
    f.t.desk().answers = {platform::Answer::Yes};
    QString b = "Herren-Doppel";
    // The check reads the work copy, where D_A's pairs are already called "Doppel A". Against the
    // stored list the name would still be taken and the answer would be the "INFO:" box.
    config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_B", &b);
    EXPECT_EQ(b, "Herren-Doppel");
    EXPECT_EQ(f.t.desk().messages().back().title, "ACHTUNG: Daten stimmen nicht mehr mit Doppel-Meldeliste überein !");
}

TEST(DoppValid, SavingRenamesThePairsAndCancellingKeepsThem) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Abbr.");
        Cfg f;
        pairs(f);
        ConfigModel m = f.load();
        config::DoppelArbeit w = config::doppelArbeitMachen(f.t.tables());
        // The first Yes accepts the new name for the two pairs of D_A, the second the deletion of
        // D_B's pair, because b is left empty.
        f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
        QString a = "Herren-Doppel A";
        config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &a);
        QString b;
        config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_B", &b);
        // The model gets the fields as the checks left them, so that ko_disz and the list of pairs
        // are saved with the same names.
        m.rows[15].name = a;
        m.rows[16].name = b;
        // The save is not given w, and it closes all tables before it starts. The accepted changes
        // reach it through the file of the work copy.
        if (ok)
            f.save(m);
        else
            f.t.closeAll();
        const QStringList renamed{"D_A:Herren-Doppel A", "D_A:Herren-Doppel A"};
        const QStringList kept{"D_A:Herren-Doppel", "D_A:Herren-Doppel", "D_B:Damen-Doppel"};
        EXPECT_EQ(storedPairs(f), ok ? renamed : kept);
        if (ok) {
            // The save uses the work copy up. A copy left lying there could replace the list again
            // at a later save.
            EXPECT_FALSE(QFile::exists(f.dir.file("__Doppel_Mldg.dbf")));
        }
    }
}

// --- a table held by another program ------------------------------------------------------------

// Each table the save writes held in turn by a second program: one box names it, nothing in the
// working folder or the shared folder changes, the running program keeps its settings, and the
// same entries save once the table is free. The participants count only when a singles name
// changes, the doubles registrations only when their work copy replaces them.
TEST(ConfigSave, ATableHeldByAnotherProgramRefusesTheWholeSave) {
    struct Case {
        QString held;
        bool renameSingles, renameDoubles;
        bool refused;
    };
    const Case cases[] = {
        {"ko_disz", false, false, true},    {"koconfig", false, false, true},     {"zeit", false, false, true},
        {"spiele", false, false, true},     {"ko_teiln", true, false, true},      {"ko_teiln", false, false, false},
        {"Doppel_Mldg", false, true, true}, {"Doppel_Mldg", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.held + (c.renameSingles ? " with a singles rename" : "") +
                      (c.renameDoubles ? " with a doubles rename" : ""))
                         .toStdString());
        Cfg f;
        // Participants, a registration and pairs are set up for every case, so that a rename has
        // something to move.
        f.t.participants(2);
        pairs(f);
        f.named("E_A", "Herren");
        f.registered(1, 1, "Herren");
        f.t.closeAll();
        ConfigModel m = f.load();
        if (c.renameSingles) m.rows[0].name = "Herren A";
        if (c.renameDoubles) {
            config::DoppelArbeit w = config::doppelArbeitMachen(f.t.tables());
            f.t.desk().answers = {platform::Answer::Yes};
            QString a = "Herren-Doppel A";
            config::dopp_valid(w, f.t.tables(), f.t.desk(), f.p, "D_A", &a);
            m.rows[15].name = a;
            f.t.closeAll();
        }
        // Both entries differ from the stored values, 14 tables instead of 12 and the third-place
        // match switched over, so the settings show afterwards whether the save took them.
        m.tische = 14;
        m.platz3 = !f.t.settings().platz_3_spiel;
        // A copy, not a reference: a reference would follow the save and the comparison below
        // would prove nothing.
        const store::Settings settings = f.t.settings();
        const std::map<QString, QByteArray> before = f.dir.snapshot();
        // Removes the question about the doubles rename, so that exactly one box is left to count
        // after the save.
        f.t.desk().shown.clear();
        config::SaveResult r;
        {
            // The second program holds the table for this inner block. It lets go at the closing
            // brace, and the later save finds the table free.
            testing_support::HeldElsewhere other(f.t.tables().pathOf(c.held), dbf::OpenMode::Exclusive);
            ASSERT_TRUE(other.holding());
            r = f.save(m);
        }
        EXPECT_EQ(r.refused, c.refused);
        // Without a rename the save has no need of ko_teiln or Doppel_Mldg, so holding them does
        // not stop it, and the checks for a refusal do not apply.
        if (!c.refused) {
            EXPECT_EQ(f.t.settings().tischanz, 14);
            continue;
        }
        const auto msgs = f.t.desk().messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].title, "ACHTUNG:");
        if (c.held == "ko_teiln")
            EXPECT_TRUE(msgs[0].text.contains("   (KO-Teilnehmer Daten)")) << msgs[0].text;
        else
            EXPECT_EQ(msgs[0].text, store::heldTableText(c.held));
        EXPECT_EQ(f.t.clock().waits, std::vector<int>{200});  // one more try after 0.2 s
        // The snapshot was taken after the doubles rename was accepted, so it also shows that a
        // refusal keeps the pending work copy for the next attempt.
        EXPECT_EQ(f.dir.snapshot(), before);
        EXPECT_EQ(f.korr, 0);
        EXPECT_EQ(f.t.settings().tischanz, settings.tischanz);
        EXPECT_EQ(f.t.settings().platz_3_spiel, settings.platz_3_spiel);
        // After giving up, the program must not keep the table open itself, or it would stand in
        // its own way on the next try.
        EXPECT_FALSE(f.t.tables().isTableOpen(c.held));
        // the same entries again, the table free now
        const config::SaveResult again = f.save(m);
        EXPECT_FALSE(again.refused);
        EXPECT_EQ(f.t.settings().tischanz, 14);
        EXPECT_EQ(f.korr, 1);
        // The refused attempt must not have used up the rename: the second save still sees the
        // changed singles name and moves the participants.
        EXPECT_EQ(again.teilnBewegt, c.renameSingles);
        if (c.renameDoubles) {
            EXPECT_EQ(storedPairs(f), (QStringList{"D_A:Herren-Doppel A", "D_A:Herren-Doppel A", "D_B:Damen-Doppel"}));
        }
    }
}

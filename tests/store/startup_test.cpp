// The start up to the main window: an empty working folder, the table list and the referee
// pool, the participants' sex marks, ko_disz against zeit, the shared folder and its copies,
// and tables that another program holds.
#include "store/startup.h"
#include "dbf/table.h"
#include "store/creators.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/held_table.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace def = store::def;
using testing_support::TempFolder;

const QStringList kCopies{"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf",
                          "_Ext_ko_cfg.dbf"};
const QString kLangtext = QStringLiteral("_Ext_ko_Spi_Langtext.dbf");

// A working folder and a home folder whose shared folder does not exist yet.
class StartFolder : public ::testing::Test {
protected:
    TempFolder work;
    TempFolder home;
    const QString shared = home.file(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables{work.path(), shared};
    store::Settings settings;
    store::RunState run;

    bool start() { return store::startTables(tables, settings, run, desk, clock); }

    // A table file as another program would find it after the start.
    dbf::TablePtr read(const QString& table) const {
        return dbf::Table::open(work.file(table + QStringLiteral(".dbf")), dbf::OpenMode::Shared);
    }
    dbf::TablePtr readShared(const QString& file) const {
        return dbf::Table::open(QDir(shared).filePath(file), dbf::OpenMode::Shared);
    }
    QStringList sharedEntries() const {
        return QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // The configuration record of a new tournament with another table count.
    void writeKoconfig(int tischAnz) {
        dbf::Cursor& c = store::createByName(tables, QStringLiteral("koconfig"));
        store::appendConfigDefaults(c);
        c.setNum("tisch_anz", tischAnz);
        tables.closeAll();
    }

    // The 27 built-in disciplines; `edit` changes rows before the start.
    void writeKoDisz(const std::function<void(dbf::Table&)>& edit = {}) {
        dbf::Cursor& c = store::Create_Disz(tables);
        for (int r = 1; r <= 27; ++r) store::writeDiszRow(c, c.table().appendBlank());
        if (edit) edit(c.table());
        tables.closeAll();
    }
};

// ---------------------------------------------------------------------------------------------
// An empty working folder

TEST_F(StartFolder, EmptyFolderGetsEveryTableTheTableListThePoolAndTheSharedCopies) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(desk.shown.empty()) << desk.shown.front().text.toStdString();

    dbf::TablePtr spiele = read("spiele");
    ASSERT_EQ(spiele->recordCount(), 12);
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(spiele->row(r).str("tisch"), dbf::rightAligned(r, 2));
    EXPECT_EQ(read("koconfig")->row(1).integer("tisch_anz"), 12);
    EXPECT_EQ(settings.tischanz, 12);
    EXPECT_EQ(run.ct, 0);

    dbf::TablePtr schiris = read("schiris");
    ASSERT_EQ(schiris->recordCount(), 1);
    for (const dbf::FieldDef& f : schiris->fields())
        EXPECT_TRUE(schiris->row(1).isEmpty(f.name)) << f.name.toStdString();

    // the export template, empty and in its whole structure
    dbf::TablePtr exp = read("gnd_ko_exp");
    EXPECT_EQ(exp->recordCount(), 0);
    EXPECT_EQ(exp->fieldCount(), 45);
    EXPECT_EQ(exp->fieldCount(), int(def::gnd_ko_exp().size()));

    // the shared folder holds the five copies and the subfolder, nothing else: no long names
    // without Spieler_ttr, no index file, no temporary file of a copy
    ASSERT_TRUE(QFileInfo(shared).isDir());
    EXPECT_TRUE(QFileInfo(QDir(shared).filePath("DOPPEL_MELDUNGEN")).isDir());
    QStringList want = kCopies;
    want << QStringLiteral("DOPPEL_MELDUNGEN");
    want.sort();
    EXPECT_EQ(sharedEntries().join(", ").toStdString(), want.join(", ").toStdString());

    // the copies were written after the table list was prepared
    dbf::TablePtr tisch = readShared("_Ext_ko_Tisch.dbf");
    ASSERT_EQ(tisch->recordCount(), 12);
    EXPECT_EQ(tisch->row(12).str("tisch"), "12");
    EXPECT_EQ(readShared("_Ext_ko_Disz.dbf")->recordCount(), 27);
    EXPECT_EQ(readShared("_Ext_ko_cfg.dbf")->row(1).integer("tisch_anz"), 12);

    // nothing is left open: the main window opens on closed tables
    for (const char* t : {"zeit", "ko_teiln", "ko_disz", "spiele", "schiris", "koconfig"})
        EXPECT_FALSE(tables.isTableOpen(QString::fromLatin1(t))) << t;
}

TEST_F(StartFolder, SecondStartKeepsThePoolAndTheTableListAsTheyAre) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(start());
    EXPECT_EQ(read("schiris")->recordCount(), 1);
    EXPECT_EQ(read("spiele")->recordCount(), 12);
    EXPECT_TRUE(desk.shown.empty());
}

// ---------------------------------------------------------------------------------------------
// The table list decides the table count; numbers follow the record; occupied tables counted

struct TableListCase {
    const char* name;
    int records;     // spiele before the start (0 = an empty table list)
    int configured;  // koconfig.tisch_anz before the start
    int occupied;    // records with a match key
    int want;        // records of spiele = tischanz = koconfig.tisch_anz afterwards
};

class TableList : public StartFolder, public ::testing::WithParamInterface<TableListCase> {};

TEST_P(TableList, CountFollowsTheRecordsTablesAreNumberedAndOccupiedOnesCounted) {
    const TableListCase& c = GetParam();
    writeKoconfig(c.configured);
    {
        dbf::Table& sp = store::Create_Spiele(tables).table();
        for (int r = 1; r <= c.records; ++r) {
            dbf::Row row = sp.row(sp.appendBlank());
            row.setStr("tisch", QStringLiteral("%1").arg(c.records + 1 - r));  // wrong on purpose
            if (r <= c.occupied) {
                row.setStr("ztx", QStringLiteral("14:0%1:00").arg(r));
                row.setStr("na_1", QStringLiteral("Spieler %1").arg(r));
            }
        }
        tables.closeAll();
    }
    ASSERT_TRUE(start());

    dbf::TablePtr sp = read("spiele");
    ASSERT_EQ(sp->recordCount(), c.want);
    for (int r = 1; r <= c.want; ++r) EXPECT_EQ(sp->row(r).str("tisch"), dbf::rightAligned(r, 2)) << "record " << r;
    EXPECT_EQ(settings.tischanz, c.want);
    EXPECT_EQ(read("koconfig")->row(1).integer("tisch_anz"), c.want);
    EXPECT_EQ(run.ct, c.occupied);
    // a running match keeps its row
    for (int r = 1; r <= c.occupied; ++r) EXPECT_EQ(sp->row(r).trimmed("na_1"), QStringLiteral("Spieler %1").arg(r));

    // the readers see the same
    dbf::TablePtr tisch = readShared("_Ext_ko_Tisch.dbf");
    ASSERT_EQ(tisch->recordCount(), c.want);
    if (c.want >= 7) {
        EXPECT_EQ(tisch->row(7).str("tisch"), " 7");
    }
    EXPECT_EQ(readShared("_Ext_ko_cfg.dbf")->row(1).integer("tisch_anz"), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableList,
                         ::testing::Values(TableListCase{"MoreTablesThanConfigured", 15, 12, 2, 15},
                                           TableListCase{"FewerTablesThanConfigured", 8, 12, 0, 8},
                                           TableListCase{"AsConfigured", 12, 12, 1, 12},
                                           TableListCase{"EmptyListGetsTwelve", 0, 5, 0, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Sex marks: anything but blank or "J" is made "J"

TEST_F(StartFolder, SexMarksOtherThanBlankBecomeJ) {
    struct Mark {
        const char* before;
        const char* after;
    };
    const std::vector<Mark> marks{{"j", "J"}, {"M", "J"}, {"3", "J"}, {" ", " "}, {"J", "J"}, {"w", "J"}};
    {
        dbf::Table& t = store::Create_teiln(tables).table();
        for (size_t i = 0; i < marks.size(); ++i) {
            dbf::Row row = t.row(t.appendBlank());
            // numbers against record order: the marks are set by record, whatever the order
            row.setNum("lfd_nr", double(marks.size() - i));
            row.setStr("name", QStringLiteral("Name%1").arg(i));
            row.setStr(u"MÄ_L", QString::fromLatin1(marks[i].before));
        }
        tables.closeAll();
    }
    ASSERT_TRUE(start());
    dbf::TablePtr t = read("ko_teiln");
    dbf::TablePtr copy = readShared("_Ext_ko_Teiln.dbf");
    ASSERT_EQ(t->recordCount(), int(marks.size()));
    ASSERT_EQ(copy->recordCount(), int(marks.size()));
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(marks[i].before);
        EXPECT_EQ(t->row(int(i) + 1).str(u"MÄ_L"), QString::fromLatin1(marks[i].after));
        EXPECT_EQ(copy->row(int(i) + 1).str(u"MÄ_L"), QString::fromLatin1(marks[i].after));
        EXPECT_EQ(t->row(int(i) + 1).trimmed("name"), QStringLiteral("Name%1").arg(i));
    }
}

// ---------------------------------------------------------------------------------------------
// ko_disz against zeit at the start, as the readers see it

TEST_F(StartFolder, FieldSizesAndChampionsAreCurrentInKoDiszAndInItsCopy) {
    writeKoDisz([](dbf::Table& d) {
        d.row(1).setStr("bemerkung", "Herren A");
        d.row(1).setNum("feld", 16);  // the block holds 32: the champion is found by the block's size
        d.row(2).setStr("bemerkung", "Damen");
        d.row(2).setLogic("akt", true);
        d.row(2).setLogic("sperre", true);
        d.row(2).setNum("feld", 16);
        d.row(2).setNum("g1_nr", 9);  // an earlier champion of a bracket that is gone
        d.row(2).setStr("gew1_name", "Alt, Ada");
    });
    {
        dbf::Table& z = store::Create_Zeit(tables).table();
        for (int k = 1; k <= 32; ++k) z.row(z.appendBlank()).setStr("disz", "E_A");
        dbf::Row final = z.row(16);
        final.setStr("gew", "Mustermann, Maximilian");
        final.setNum("g_nr1", 17);
        for (int k = 1; k <= 16; ++k) z.row(z.appendBlank()).setStr("disz", "D_B");
        tables.closeAll();
    }
    ASSERT_TRUE(start());
    for (const dbf::TablePtr& d : {read("ko_disz"), readShared("_Ext_ko_Disz.dbf")}) {
        SCOPED_TRACE(d->path().toStdString());
        dbf::Row a = d->row(1);
        EXPECT_TRUE(a.logic("akt"));
        EXPECT_EQ(a.integer("feld"), 32);
        EXPECT_EQ(a.integer("g1_nr"), 17);
        EXPECT_EQ(a.trimmed("gew1_name"), "Mustermann, Maxim");
        dbf::Row b = d->row(2);
        EXPECT_FALSE(b.logic("akt"));
        EXPECT_FALSE(b.logic("sperre"));
        EXPECT_EQ(b.integer("feld"), 0);
        EXPECT_EQ(b.trimmed("bemerkung"), "Damen");
        EXPECT_EQ(b.integer("g1_nr"), 0);
        EXPECT_EQ(b.trimmed("gew1_name"), "");
        dbf::Row db = d->row(17);  // D_B, no name before
        EXPECT_EQ(db.trimmed("bemerkung"), "D_B");
        EXPECT_EQ(db.integer("feld"), 16);
        EXPECT_TRUE(db.logic("akt"));
        EXPECT_TRUE(db.logic(u"MÄ_L"));
        EXPECT_FALSE(db.logic("diff"));
    }
}

// ---------------------------------------------------------------------------------------------
// The long names of the federation's players

TEST_F(StartFolder, LongNamesAreCopiedWithTheirFiveFieldsAndGoWithSpielerTtr) {
    const QStringList surnames{"Müller-Lüdenscheidt", "Schmidt", "Özdemir-Obermayer von Hohenstein"};
    {
        // Spieler_ttr has the structure of the player download; only five fields are copied
        dbf::TablePtr t = dbf::Table::create(work.file("Spieler_ttr.dbf"), def::gnd_Player());
        for (int i = 0; i < surnames.size(); ++i) {
            dbf::Row row = t->row(t->appendBlank());
            row.setStr("name", QStringLiteral("kurz %1").arg(i));
            row.setStr("nachname", surnames[i]);
            row.setStr("vorname", QStringLiteral("Vorname %1").arg(i));
            row.setStr("verein", QStringLiteral("TTC Verein mit langem Namen %1").arg(i));
            row.setStr("bezirk", QStringLiteral("Bezirk %1").arg(i));
            row.setStr("internalnr", QStringLiteral("NU%1").arg(1000 + i));
        }
    }
    ASSERT_TRUE(start());
    ASSERT_TRUE(QDir(shared).exists(kLangtext));
    {
        dbf::TablePtr lang = readShared(kLangtext);
        const dbf::Structure& want = def::spi_langtext();
        ASSERT_EQ(lang->fieldCount(), int(want.size()));
        for (int i = 0; i < lang->fieldCount(); ++i) {
            EXPECT_EQ(lang->field(i).name.toLower(), want[size_t(i)].name.toLower());
            EXPECT_EQ(lang->field(i).type, want[size_t(i)].type);
            EXPECT_EQ(lang->field(i).width, want[size_t(i)].width);
        }
        ASSERT_EQ(lang->recordCount(), surnames.size());
        for (int i = 0; i < surnames.size(); ++i) {
            EXPECT_EQ(lang->row(i + 1).trimmed("nachname"), surnames[i].left(30));
            EXPECT_EQ(lang->row(i + 1).trimmed("internalnr"), QStringLiteral("NU%1").arg(1000 + i));
        }
        EXPECT_FALSE(QDir(shared).exists("_Ext_ko_Spi_Langtext.cdx"));
    }

    // a later start without federation data leaves no long-names file
    ASSERT_TRUE(QFile::remove(work.file("Spieler_ttr.dbf")));
    ASSERT_TRUE(start());
    EXPECT_FALSE(QDir(shared).exists(kLangtext));
    EXPECT_TRUE(desk.shown.empty());
}

TEST_F(StartFolder, SpielerTtrHeldDamagedOrMissingStopsNothing) {
    enum class State { Missing, Held, Damaged };
    for (const State state : {State::Missing, State::Held, State::Damaged}) {
        TempFolder folder;
        const QString sharedHere = folder.file(QStringLiteral("shared"));
        store::Tables t{folder.path(), sharedHere};
        const QString path = folder.file(QStringLiteral("spieler_ttr.dbf"));
        if (state == State::Held) dbf::Table::create(path, def::spieler_ttr())->appendBlank();
        if (state == State::Damaged) folder.write(QStringLiteral("spieler_ttr.dbf"), QByteArray(700, '\x30'));
        const QByteArray before = folder.read(QStringLiteral("spieler_ttr.dbf"));
        std::optional<testing_support::HeldElsewhere> other;
        if (state == State::Held) {
            other.emplace(path, dbf::OpenMode::Exclusive);
            ASSERT_TRUE(other->holding());
        }

        testing_support::ScriptedDesk quiet;
        EXPECT_TRUE(store::startTables(t, settings, run, quiet, clock)) << int(state);
        EXPECT_TRUE(quiet.shown.empty()) << int(state);
        for (const QString& f : kCopies) EXPECT_TRUE(QDir(sharedHere).exists(f)) << f.toStdString();
        // the check neither made the table nor touched it
        EXPECT_EQ(folder.exists(QStringLiteral("spieler_ttr.dbf")), state != State::Missing);
        t.closeAll();
        other.reset();
        EXPECT_EQ(folder.read(QStringLiteral("spieler_ttr.dbf")), before);
    }
}

// ---------------------------------------------------------------------------------------------
// A table that another program holds ends the start with its box, before any copy

// Another program holding a table: a child process opens it and keeps it until the object goes.
// held by another program for the whole test
struct HeldByChild : testing_support::HeldElsewhere {
    explicit HeldByChild(const QString& path) : HeldElsewhere(path, dbf::OpenMode::Exclusive) {}
};

struct HeldCase {
    const char* table;
    bool late;  // seized while the structure check shows a box, after its look at the files
};

// Records the boxes; the first box lets the other program take the table.
class SeizingDesk : public testing_support::ScriptedDesk {
public:
    QString seize;  // path of the table to hand over, empty = none
    std::optional<HeldByChild> other;
    platform::Answer message(const platform::Message& m) override {
        if (!seize.isEmpty() && !other) other.emplace(seize);
        return ScriptedDesk::message(m);
    }
};

class HeldAtStart : public StartFolder, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldAtStart, EndsTheStartWithABoxNamingTheFileAndCopiesNothing) {
    const QString table = QString::fromLatin1(GetParam().table);
    const QString path = work.file(table + QStringLiteral(".dbf"));
    ASSERT_TRUE(start());  // a complete tournament
    for (const QString& f : kCopies) QFile::remove(QDir(shared).filePath(f));

    SeizingDesk seizing;
    std::optional<HeldByChild> early;
    if (GetParam().late) {
        // a spiele of the older structure makes the check show its box in the middle of the start
        dbf::Structure old = def::spiele();
        for (dbf::FieldDef& f : old)
            if (f.name == QLatin1String("na_1")) f.width = 16;
        tables.closeAll();
        dbf::Table::create(work.file("spiele.dbf"), old)->appendBlank();
        seizing.seize = path;
    } else {
        early.emplace(path);
        ASSERT_TRUE(early->holding());
    }
    EXPECT_FALSE(store::startTables(tables, settings, run, seizing, clock));
    if (GetParam().late) {
        ASSERT_TRUE(seizing.other.has_value());
        EXPECT_TRUE(seizing.other->holding());
        EXPECT_EQ(seizing.messages().front().text, "Structur von 'spiele.dbf' wurde geändert !");
    }
    seizing.other.reset();
    early.reset();

    std::vector<testing_support::Shown> boxes;
    for (const auto& b : seizing.messages())
        if (b.title == QLatin1String("ACHTUNG:")) boxes.push_back(b);
    ASSERT_GE(boxes.size(), 1u);
    ASSERT_LE(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_TRUE(box.text.contains(table + QStringLiteral(".dbf"), Qt::CaseInsensitive)) << box.text.toStdString();
        const char* words = table == QLatin1String("ko_teiln") ? "(KO-Teilnehmer Daten)" : "anderes Programm";
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(words))) << box.text.toStdString();
    }
    for (const QString& f : kCopies) EXPECT_FALSE(QDir(shared).exists(f)) << f.toStdString();
    EXPECT_FALSE(tables.isTableOpen(table));

    // once the other program has let go, the start goes through
    desk.shown.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(desk.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, HeldAtStart,
                         ::testing::Values(HeldCase{"zeit", false}, HeldCase{"spiele", false},
                                           HeldCase{"schiris", false}, HeldCase{"ko_teiln", false},
                                           HeldCase{"zeit", true}, HeldCase{"spiele", true}, HeldCase{"schiris", true},
                                           HeldCase{"ko_teiln", true}),
                         [](const auto& info) {
                             return std::string(info.param.table) + (info.param.late ? "_late" : "_early");
                         });

// ---------------------------------------------------------------------------------------------
// The two fixed boxes of the error handlers

TEST(FixedBoxes, ShowTheirTextTitleButtonsAndIconWhateverTheCallerPasses) {
    // the desk that records the whole message, default button included
    struct Desk : testing_support::ScriptedDesk {
        std::vector<platform::Message> raw;
        platform::Answer message(const platform::Message& m) override {
            raw.push_back(m);
            return ScriptedDesk::message(m);
        }
    };
    struct Case {
        const char* name;
        std::function<void(platform::Desk&)> call;
        const char* text;
        const char* title;
        platform::Buttons buttons;
        platform::Icon icon;
        int defaultButton;
    };
    const std::vector<Case> cases{
        {"error_disk", [](platform::Desk& d) { EXPECT_FALSE(store::error_disk(d, QStringLiteral("  'zeit.dbf'"))); },
         "Fehler beim kopieren auf Diskette !    FILE:  'zeit.dbf'", "FEHLER:", platform::Buttons::Ok,
         platform::Icon::Exclamation, 0},
        {"messagebox Grid", [](platform::Desk& d) { store::messagebox(d, QStringLiteral("Grid->Sperren")); },
         "Qel Fehler", "Fehler:", platform::Buttons::YesNo, platform::Icon::Question, 1},
        {"messagebox partner",
         [](platform::Desk& d) { store::messagebox(d, QStringLiteral("Doppelpartner nicht gefunden !")); },
         "Qel Fehler", "Fehler:", platform::Buttons::YesNo, platform::Icon::Question, 1},
        {"messagebox empty", [](platform::Desk& d) { store::messagebox(d, QString()); }, "Qel Fehler",
         "Fehler:", platform::Buttons::YesNo, platform::Icon::Question, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        desk.answers = {platform::Answer::Yes};  // the answer changes nothing
        c.call(desk);
        ASSERT_EQ(desk.raw.size(), 1u);
        const platform::Message& m = desk.raw[0];
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.title, QString::fromUtf8(c.title));
        EXPECT_EQ(m.buttons, c.buttons);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.defaultButton, c.defaultButton);  // YesNo: 1 is No
        EXPECT_FALSE(m.timeoutMs.has_value());
    }
}

}  // namespace

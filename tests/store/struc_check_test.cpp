// The structure check: a fresh folder, upgrades of older structures, the fix-ups of ko_disz and
// ko_Blocker, and the tables it must leave alone.
#include "store/store_fixture.h"

#include "store/definitions.h"

#include <set>

using namespace store_test;
namespace def = store::def;

namespace {

// Tables the check creates itself; the export template belongs to the start, the work tables
// of the possible-matches page to that page.
std::vector<const def::TableInfo*> checkedTables() {
    // The pointers lead into the list that allTables() hands out, so that list has to outlive the
    // result. A table left out here is neither expected in a fresh folder nor compared there.
    std::vector<const def::TableInfo*> out;
    for (const def::TableInfo& t : def::allTables())
        if (t.name != QLatin1String("gnd_ko_exp") && t.name != QLatin1String("ko_fbez") &&
            t.name != QLatin1String("ko_paare"))
            out.push_back(&t);
    return out;
}

// Record numbers start at 1 and the built-in rows at 0, so record 16 reads row 15. A number beyond
// the built-in rows must not be asked for; writeKoDisz stops at 27 for that reason.
QString kodiszCode(int recno) { return def::kodiszRows().at(size_t(recno - 1)).disz; }

// A current ko_disz with `rows` records carrying the right codes and a name per record.
void writeKoDisz(const QString& path, int rows, const std::function<void(const dbf::Row&)>& more = {}) {
    dbf::TablePtr t = dbf::Table::create(path, def::ko_disz());
    for (int r = 1; r <= rows; ++r) {
        dbf::Row row = t->row(t->appendBlank());
        // Records past the 27 fixed positions have no built-in code and get X28, X29 and so on,
        // which marks them as surplus.
        row.setStr("disz", r <= 27 ? kodiszCode(r) : QStringLiteral("X%1").arg(r));
        row.setStr("bemerkung", QStringLiteral("Disziplin %1").arg(r));
        // A different colour per record, and never 0, because the check replaces a 0. Record 3
        // gets 258, so a moved or overwritten record shows.
        row.setNum("pap_farbe", 255 + r);
        row.setNum("feld", 32);
        // Runs after the default values, so a test can overwrite any of them for chosen records by
        // looking at row.recno().
        if (more) more(row);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A pass in an empty folder

class FreshFolder : public StoreFolder {
protected:
    // The pass runs before each test body. A fatal failure in SetUp makes googletest skip the
    // body, so the tests below can rely on the tables being there.
    void SetUp() override { ASSERT_TRUE(check()); }
};

TEST_F(FreshFolder, CreatesEveryTableWithItsHeaderAndNothingElse) {
    // Starts with the one expected file that is no .dbf, the memo file beside Tournament.dbf.
    // Comparing sets makes the order of the folder listing irrelevant, while a missing file and an
    // extra one both fail.
    std::set<QString> want{QStringLiteral("Tournament.fpt")};
    for (const def::TableInfo* t : checkedTables()) want.insert(t->name + QStringLiteral(".dbf"));
    const QStringList entries = dir.entries();
    // no work table, no half-done replacement, no index file
    EXPECT_EQ(std::set<QString>(entries.begin(), entries.end()), want);

    for (const def::TableInfo* t : checkedTables()) {
        SCOPED_TRACE(t->name.toStdString());
        const int fields = int(t->fields->size());
        // The stored length is 32 bytes for the file head, 32 for each field and 264 for what
        // follows the fields. A table of 11 fields gives 32 + 352 + 264 = 648.
        EXPECT_EQ(storedHeaderLength(dir.read(t->name + QStringLiteral(".dbf"))), 32 + 32 * fields + 264);
        // Where a table carries a header length for the check, it must agree with its field list.
        // A field added to the definition without adjusting that number fails here.
        if (t->checkedHeader) {
            EXPECT_EQ(*t->checkedHeader, 32 + 32 * fields + 264);
        }
        expectStructure(path(t->name), *t->fields);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FreshFolder, KoconfigHoldsTheNewTableRecordAndTheSettingsReadIt) {
    // Opened afresh from disk, so the assertions see what the pass has stored and not something
    // still held in memory.
    dbf::TablePtr t = dbf::Table::open(path("koconfig"), dbf::OpenMode::Shared);
    ASSERT_EQ(t->recordCount(), 1);
    dbf::Row row = t->row(1);
    EXPECT_TRUE(row.logic("mit_aufruf"));
    EXPECT_TRUE(row.logic("mit_schiri"));
    EXPECT_EQ(row.integer("tisch_anz"), 12);
    EXPECT_TRUE(row.logic("tisch_ext"));
    for (const char* empty :
         {"ti_1er2er", "turnier_na", "turnier_da", "bezfilter", "verfilter", "platz_3", "barcod_ein"})
        EXPECT_TRUE(row.isEmpty(QString::fromLatin1(empty))) << empty;

    // The settings were filled by the same check() call in SetUp, from the record looked at above.
    EXPECT_TRUE(settings.mit);
    EXPECT_TRUE(settings.iri);
    EXPECT_EQ(settings.tischanz, 12);
    EXPECT_EQ(settings.mtisch_form, "JA");
    // The field ti_1er2er is blank in the new record, yet the setting is 1: blank does not come
    // through as 0.
    EXPECT_EQ(settings.m_1er_2er, 1);
    EXPECT_FALSE(settings.platz_3_spiel);
    EXPECT_FALSE(settings.mbarcode_ein);
    EXPECT_TRUE(settings.turnier_name.trimmed().isEmpty());
    EXPECT_TRUE(settings.turnier_datum.trimmed().isEmpty());
}

TEST_F(FreshFolder, KoDiszHasTheBuiltInRowsAndTheCopyForVykEqualsIt) {
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    ASSERT_EQ(d->recordCount(), 27);
    // One mark per record, in record order: A to O for records 1 to 15, 1 to 9 for records 16 to
    // 24, then #, + and - for 25 to 27.
    const QString marks = QStringLiteral("ABCDEFGHIJKLMNO123456789#+-");
    for (int r = 1; r <= 27; ++r) {
        SCOPED_TRACE(r);
        dbf::Row row = d->row(r);
        // The codes run in two groups, each with its own letters: E_A to E_O for records 1 to 15
        // and D_A to D_L for 16 to 27. Record 18, for example, is D_C.
        const QString code =
            r <= 15 ? QStringLiteral("E_") + QChar(u'A' + r - 1) : QStringLiteral("D_") + QChar(u'A' + r - 16);
        EXPECT_EQ(row.str("disz"), code);
        EXPECT_EQ(row.str("kurzbez"), marks.mid(r - 1, 1));
        EXPECT_EQ(row.integer("pap_farbe"), 16777215);
        // The doubles flag follows from the position alone: it is set from record 16 on, where the
        // D_ codes begin.
        EXPECT_EQ(row.logic("doppel"), r >= 16);
        EXPECT_TRUE(row.isEmpty("bemerkung"));
        EXPECT_TRUE(row.isEmpty("feld"));
        EXPECT_FALSE(row.logic("akt"));
    }
    dbf::TablePtr vyk = dbf::Table::open(path("ko_disz_vyk"), dbf::OpenMode::Shared);
    ASSERT_EQ(vyk->recordCount(), 27);
    // Comparing the raw records is stricter than comparing values, since a blank number and a
    // stored 0 would read alike through integer().
    for (int r = 1; r <= 27; ++r) EXPECT_EQ(vyk->rawRecord(r), d->rawRecord(r)) << r;
}

TEST_F(FreshFolder, AkCodeAndKoBlockerHaveTheirRows) {
    dbf::TablePtr ak = dbf::Table::open(path("ak_code"), dbf::OpenMode::Shared);
    // The row count and three samples, the first, one in the middle and the last, pin down the
    // order of the rows without listing them all.
    ASSERT_EQ(ak->recordCount(), 123);
    EXPECT_EQ(ak->row(1).trimmed("age_group"), "Jugend");
    EXPECT_EQ(ak->row(95).trimmed("age_group"), "Seniorinnen/Senioren");
    EXPECT_EQ(ak->row(95).trimmed("ak"), "Se'in/Sen");
    EXPECT_EQ(ak->row(123).trimmed("age_group"), "Seniorinnen 40 D");

    dbf::TablePtr b = dbf::Table::open(path("ko_Blocker"), dbf::OpenMode::Shared);
    ASSERT_EQ(b->recordCount(), 9);
    for (int r = 1; r <= 9; ++r) {
        // The marker is the record number as text, "1" to "9". The other two fields looked at stay
        // blank or false.
        EXPECT_EQ(b->row(r).str("mk"), QString::number(r));
        EXPECT_TRUE(b->row(r).isEmpty("lfd_nr"));
        EXPECT_FALSE(b->row(r).logic("aktiv"));
    }
}

TEST_F(FreshFolder, ASecondPassKeepsTheKeptTablesAndShowsNothing) {
    // give the kept tables some contents, so that a re-creation would show
    {
        dbf::Cursor& c = tables.open(QStringLiteral("ko_teiln"));
        fillRow(c.table().row(c.appendBlank()), 1);
        dbf::Cursor& z = tables.open(QStringLiteral("zeit"));
        fillRow(z.table().row(z.appendBlank()), 2);
        // Both cursors are done with before this call. The tables are closed so that the snapshot
        // reads finished files and check() starts with none of them open.
        tables.closeAll();
    }
    const Snapshot before = snapshot(dir);
    ASSERT_TRUE(check());
    const Snapshot after = snapshot(dir);
    // The list names tables whose contents must survive a pass. Tables that are made anew, such as
    // ak_code, ko_disz_vyk and schizetl, are not in it, because their bytes are not promised to
    // stay the same.
    for (const char* kept :
         {"koconfig.dbf", "ko_teiln.dbf", "ko_disz.dbf", "zeit.dbf", "spiele.dbf", "schiris.dbf", "schiri_log.dbf",
          "ko_Blocker.dbf", "Doppel_Mldg.dbf", "Tournament.dbf", "Tournament.fpt", "Players.dbf"})
        EXPECT_EQ(after.at(QString::fromLatin1(kept)), before.at(QString::fromLatin1(kept))) << kept;
    // For the tables outside the list this count is the remaining test: a left-over work file
    // would raise it.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// Upgrades of older structures: every row's values survive by field name

struct UpgradeCase {
    // The table's name without extension. It is looked up with def::findTable, becomes the file
    // name and also forms the first part of the test's name.
    const char* table;
    std::function<dbf::Structure()> oldStructure;
    const char* message;  // the one box the upgrade shows, or nullptr
};

// googletest finds this function through the type of its argument, so it has to stay in the
// namespace of UpgradeCase. Without it a failing case would be printed as the raw bytes of the
// struct.
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.table; }

// StoreFolder is already a googletest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Upgrade : public StoreFolder, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, BuildsTheCurrentStructureAndKeepsEveryValue) {
    const UpgradeCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const def::TableInfo* info = def::findTable(table);
    ASSERT_NE(info, nullptr);
    // Four records with their text fields filled to the old width. The file is closed at once,
    // because readRows opens it by path.
    writeTable(table, c.oldStructure(), 4)->close();
    // The values are read back from the old file instead of being computed again, so they are
    // exactly what that structure could hold.
    const std::vector<RowValues> before = readRows(path(table));

    ASSERT_TRUE(check());

    EXPECT_EQ(storedHeaderLength(dir.read(table + QStringLiteral(".dbf"))), 32 + 32 * int(info->fields->size()) + 264);
    expectStructure(path(table), *info->fields);
    // Compares fields present both before and after. Fields the upgrade adds are passed over here;
    // the entry time that schiris receives has its own tests below.
    expectKeptByName(before, readRows(path(table)));
    if (c.message) {
        // Must be fatal: with no box shown, boxes()[0] in the next lines would read past the end
        // of an empty vector.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes()[0].title, "INFO:");
    } else {
        EXPECT_TRUE(boxes().empty());
    }
    // the upgrade replaced the file once; none of the old program's work tables appear
    for (const QString& f : dir.entries())
        EXPECT_FALSE(f.contains(QLatin1Char('~')) || f.startsWith(QLatin1String("tmp"), Qt::CaseInsensitive) ||
                     f.startsWith(QLatin1String("_tmp"), Qt::CaseInsensitive) ||
                     f.startsWith(QLatin1String("cpy___"), Qt::CaseInsensitive) ||
                     f.startsWith(QLatin1String("xy____"), Qt::CaseInsensitive) ||
                     f.startsWith(QLatin1String("ko___zyx"), Qt::CaseInsensitive))
            << f.toStdString();

    // the next start finds the current structure: no box, the table stays as it is
    desk.shown.clear();
    // Taken after the first pass, so the comparison below concerns the second pass alone. Equal
    // bytes mean that the upgraded table is recognised as current and not converted again.
    const QByteArray upgraded = dir.read(table + QStringLiteral(".dbf"));
    ASSERT_TRUE(check());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(dir.read(table + QStringLiteral(".dbf")), upgraded);
}

// The running index is part of the test name because tables occur more than once, and googletest
// demands unique names. The two schiris cases become schiris2 and schiris3.
INSTANTIATE_TEST_SUITE_P(
    OlderStructures, Upgrade,
    ::testing::Values(
        UpgradeCase{"spiele", [] { return withWidth(withWidth(def::spiele(), "na_1", 16), "na_2", 16); },
                    "Structur von 'spiele.dbf' wurde geändert !"},
        UpgradeCase{"zeit", [] { return withWidth(def::zeit(), "ergebnis", 16); }, nullptr},
        UpgradeCase{"schiris",
                    [] {
                        return withoutFields(def::schiris(), {"disziplin", "uhrzeit"});
                    },
                    nullptr},
        UpgradeCase{"schiris", [] { return withoutFields(def::schiris(), {"uhrzeit"}); }, nullptr},
        UpgradeCase{"ko_teiln", [] { return withoutFields(def::ko_teiln(), {"ttr"}); }, nullptr},
        UpgradeCase{"ko_teiln",
                    [] {
                        return withoutFields(def::ko_teiln(), {"geb_jahr", "MÄ_L", "ttr", "e_a"});
                    },
                    nullptr},
        UpgradeCase{"koconfig",
                    [] {
                        return withoutFields(def::koconfig(), {"bezfilter", "verfilter"});
                    },
                    nullptr},
        UpgradeCase{"Doppel_Mldg", [] { return withoutFields(def::Doppel_Mldg(), {"age_group"}); }, nullptr},
        UpgradeCase{"Tournament", [] { return withoutFields(def::Tournament(), {"ttr_remark"}); }, nullptr},
        UpgradeCase{"Tournament",
                    [] {
                        return withoutFields(def::Tournament(), {"player_ges", "games_ges"});
                    },
                    nullptr}),
    [](const auto& info) { return std::string(info.param.table) + std::to_string(info.index); });

TEST_F(StoreFolder, UpgradedTournamentKeepsTheDownloadHeadBytes) {
    // The length is given because the text contains a zero byte, where a construction without a
    // length would stop. The 40 bytes include the literal's own closing zero. The bytes e4, 00 and
    // ff would suffer from any conversion to text on the way.
    const QByteArray head("<?xml version=\"1.0\"?>\r\n<tournament \xe4\x00\xff>", 40);
    {
        dbf::TablePtr t = dbf::Table::create(path("Tournament"), withoutFields(def::Tournament(), {"ttr_remark"}));
        dbf::Row row = t->row(t->appendBlank());
        row.setStr("age_group", "Herren");
        row.setBlob("file_kopf", head);
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("Tournament"), dbf::OpenMode::Shared);
    ASSERT_EQ(t->recordCount(), 1);
    // 776 is 32 + 32 * 15 + 264, the header of 15 fields. The table written above lacks one of
    // them and has 744.
    EXPECT_EQ(t->headerLength(), 776);
    EXPECT_EQ(t->row(1).blob("file_kopf"), head);
    EXPECT_EQ(t->row(1).trimmed("age_group"), "Herren");
}

TEST_F(StoreFolder, UpgradedSpieleKeepsNamesOfTheOldFullWidth) {
    {
        // Only na_1 gets the old width of 16 here while na_2 already has the current one. One
        // narrow field must be enough to bring the upgrade about.
        dbf::TablePtr t = dbf::Table::create(path("spiele"), withWidth(def::spiele(), "na_1", 16));
        dbf::Row row = t->row(t->appendBlank());
        row.setStr("na_1", "Müllerschön-Abc");  // 16 characters
        row.setStr("tisch", " 1");
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("spiele"), dbf::OpenMode::Shared);
    EXPECT_EQ(t->field(t->fieldIndex("na_1")).width, 28);
    // str() returns the text padded to the width of its field, so the expected name is filled up
    // with blanks to 28. This shows that the widened part holds blanks and no stray bytes.
    EXPECT_EQ(t->row(1).str("na_1"), QStringLiteral("Müllerschön-Abc").leftJustified(28));
}

// ---------------------------------------------------------------------------------------------
// schiris: upgraded records get an entry time from their display line

struct EntryTimeCase {
    // The date the clock shows during the pass. The display line holds just hours and minutes, so
    // the day of the entry time has to come from here.
    QDate today;
    const char* line;
    QDateTime want;
};

class SchirisEntryTime : public StoreFolder, public ::testing::WithParamInterface<EntryTimeCase> {};

TEST_P(SchirisEntryTime, IsThePreviousDayAtTheLinesTime) {
    const EntryTimeCase& c = GetParam();
    // Set before check(), which gets this clock. The hour does not decide the day: with the clock
    // at 9:00, a line of 14:35 and one that yields 0:00 both land on the previous day.
    clock.current = QDateTime(c.today, QTime(9, 0));
    {
        // Without uhrzeit there is no stored time to keep, so the pass has to work it out from the
        // text in name.
        dbf::TablePtr t = dbf::Table::create(path("schiris"), withoutFields(def::schiris(), {"disziplin", "uhrzeit"}));
        dbf::Row row = t->row(t->appendBlank());
        row.setNum("nrs", 17);
        row.setStr("name", QString::fromLatin1(c.line));
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("schiris"), dbf::OpenMode::Shared);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->row(1).dateTime("uhrzeit"), c.want);
    EXPECT_EQ(t->row(1).integer("nrs"), 17);
    // The time is read from the line but not cut out of it. Both sides are trimmed because the
    // field comes back padded with blanks.
    EXPECT_EQ(t->row(1).str("name").trimmed(), QString::fromLatin1(c.line).trimmed());
}

// The previous day needs calendar arithmetic, not day minus one: 1 March leads to 28 February in
// 2026 but to 29 February in 2024, and 1 January 2027 leads to 31 December 2026. An empty line
// counts as 0:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchirisEntryTime,
    ::testing::Values(
        EntryTimeCase{QDate(2026, 12, 27), "14:35  17 Meier Hans,TTC Au       3  E",
                      QDateTime(QDate(2026, 12, 26), QTime(14, 35, 0))},
        // the first day of a month: the last day of the previous month
        EntryTimeCase{QDate(2026, 3, 1), "14:35  17 Meier", QDateTime(QDate(2026, 2, 28), QTime(14, 35, 0))},
        EntryTimeCase{QDate(2024, 3, 1), "09:05  17 Meier", QDateTime(QDate(2024, 2, 29), QTime(9, 5, 0))},
        EntryTimeCase{QDate(2027, 1, 1), "23:59  17 Meier", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0))},
        // text that is no number counts as 0
        EntryTimeCase{QDate(2026, 12, 27), "ab:cd  17 Meier", QDateTime(QDate(2026, 12, 26), QTime(0, 0, 0))},
        EntryTimeCase{QDate(2026, 12, 27), "", QDateTime(QDate(2026, 12, 26), QTime(0, 0, 0))}));

TEST_F(StoreFolder, SchirisWithAnEntryTimeKeepsIt) {
    // eleven fields, uhrzeit present, disziplin missing: not old by either test
    const QDateTime kept(QDate(2026, 5, 4), QTime(10, 11, 12));
    {
        dbf::TablePtr t = dbf::Table::create(path("schiris"), def::schiris());
        dbf::Row row = t->row(t->appendBlank());
        row.setStr("name", "14:35  17 Meier");
        // Differs from the line's 14:35 in day, hour, minute and second, so a time derived from
        // the text could not pass for the stored one.
        row.setDateTime("uhrzeit", kept);
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("schiris"), dbf::OpenMode::Shared);
    EXPECT_EQ(t->row(1).dateTime("uhrzeit"), kept);
}

// ---------------------------------------------------------------------------------------------
// ko_disz: brought into its fixed shape of 27 records

TEST_F(StoreFolder, KoDiszOf30RecordsLosesTheSurplusAndGetsColourAndDoublesFlags) {
    // This runs after the defaults of writeKoDisz. Records 2 and 20 lose their colour, one in each
    // code group, and the doubles flag is off everywhere, so the flags expected below must come
    // from the pass.
    writeKoDisz(path("ko_disz"), 30, [](const dbf::Row& row) {
        if (row.recno() == 2 || row.recno() == 20) row.setNum("pap_farbe", 0);
        row.setLogic("doppel", false);
    });
    ASSERT_TRUE(check());
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    ASSERT_EQ(d->recordCount(), 27);
    for (int r = 1; r <= 27; ++r) {
        SCOPED_TRACE(r);
        dbf::Row row = d->row(r);
        EXPECT_EQ(row.str("disz"), kodiszCode(r));
        EXPECT_EQ(row.trimmed("bemerkung"), QStringLiteral("Disziplin %1").arg(r));
        // A colour of 0 counts as missing and becomes 16777215, and other values stay. Record 2
        // would have had 257 and gets 16777215; record 3 keeps 258.
        EXPECT_EQ(row.integer("pap_farbe"), (r == 2 || r == 20) ? 16777215 : 255 + r);
        EXPECT_EQ(row.logic("doppel"), r >= 16);
        // The built-in rows leave feld blank, so a 32 shows that the record was corrected in place
        // and not replaced by its built-in row.
        EXPECT_EQ(row.integer("feld"), 32);
    }
    dbf::TablePtr vyk = dbf::Table::open(path("ko_disz_vyk"), dbf::OpenMode::Shared);
    ASSERT_EQ(vyk->recordCount(), 27);
    // The copy equals the corrected table, so it has to be made after the surplus is gone and the
    // colours and flags are set. An earlier copy would still hold the old values.
    for (int r = 1; r <= 27; ++r) EXPECT_EQ(vyk->rawRecord(r), d->rawRecord(r)) << r;
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StoreFolder, KoDiszSurplusGoesWithoutShiftingAMarkedRecord) {
    // a deletion mark among the first 27 must not cost that position
    writeKoDisz(path("ko_disz"), 29);
    {
        dbf::TablePtr t = dbf::Table::open(path("ko_disz"));
        // Clearing the surplus by packing the table would remove this record too. Record 6 would
        // move up, position 5 would hold E_F, and 26 records would be left.
        t->setDeleted(5, true);
    }
    ASSERT_TRUE(check());
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    ASSERT_EQ(d->recordCount(), 27);
    for (int r = 1; r <= 27; ++r) {
        EXPECT_EQ(d->row(r).str("disz"), kodiszCode(r)) << r;
        EXPECT_EQ(d->row(r).trimmed("bemerkung"), QStringLiteral("Disziplin %1").arg(r)) << r;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StoreFolder, KoDiszCutShortGetsTheBuiltInRowsOfTheMissingPositions) {
    // Ends within the D_ group: records 16 to 20 exist, 21 to 27 are missing. writeKoDisz does not
    // set the doubles flag, so the pass has to set it for existing records and appended ones
    // alike.
    writeKoDisz(path("ko_disz"), 20);
    ASSERT_TRUE(check());
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    ASSERT_EQ(d->recordCount(), 27);
    const QString marks = QStringLiteral("3456789#+-");  // kurzbez of records 18..27
    for (int r = 1; r <= 27; ++r) {
        SCOPED_TRACE(r);
        dbf::Row row = d->row(r);
        EXPECT_EQ(row.str("disz"), kodiszCode(r));
        EXPECT_EQ(row.logic("doppel"), r >= 16);
        if (r <= 20) {
            EXPECT_EQ(row.trimmed("bemerkung"), QStringLiteral("Disziplin %1").arg(r));
            EXPECT_EQ(row.integer("pap_farbe"), 255 + r);
        } else {
            EXPECT_TRUE(row.isEmpty("bemerkung"));
            EXPECT_EQ(row.integer("pap_farbe"), 16777215);
            // The marks string begins at record 18, hence r - 18. The first appended record, 21,
            // takes index 3, which is "6".
            EXPECT_EQ(row.str("kurzbez"), marks.mid(r - 18, 1));
        }
    }
    EXPECT_EQ(dbf::Table::open(path("ko_disz_vyk"), dbf::OpenMode::Shared)->recordCount(), 27);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StoreFolder, KoDiszCodeOutOfPlaceIsReportedAndLeft) {
    // Record 3 should hold E_C and gets a code that no built-in row has. Record 17 should hold D_B
    // and gets D_A, a valid code that already stands at record 16. Codes are judged by position,
    // so both count as out of place.
    writeKoDisz(path("ko_disz"), 27, [](const dbf::Row& row) {
        if (row.recno() == 3) row.setStr("disz", "E_X");
        if (row.recno() == 17) row.setStr("disz", "D_A");
    });
    ASSERT_TRUE(check());
    // Two wrong codes, but one box for both.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "INFO:");
    EXPECT_TRUE(boxes()[0].text.contains("ko_disz.dbf"));
    // The message has to name the code that was found and the one that belongs there.
    EXPECT_TRUE(boxes()[0].text.contains("E_X") && boxes()[0].text.contains("E_C"));
    EXPECT_TRUE(boxes()[0].text.contains("D_B"));
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    ASSERT_EQ(d->recordCount(), 27);
    // Other rows and settings may refer to a code, so the pass reports it and does not overwrite
    // it; the names stay with their records as well.
    EXPECT_EQ(d->row(3).str("disz"), "E_X");
    EXPECT_EQ(d->row(17).str("disz"), "D_A");
    EXPECT_EQ(d->row(3).trimmed("bemerkung"), "Disziplin 3");
}

TEST_F(StoreFolder, KoDiszOfAnOlderStructureIsUpgradedWithItsNames) {
    {
        dbf::TablePtr t =
            dbf::Table::create(path("ko_disz"), withoutFields(def::ko_disz(), {"jahrfilter", "filter_akt"}));
        for (int r = 1; r <= 27; ++r) {
            dbf::Row row = t->row(t->appendBlank());
            row.setStr("disz", kodiszCode(r));
            row.setStr("bemerkung", QStringLiteral("Name %1").arg(r));
            // Record 4 has no colour, the others have one that must survive. The upgrade and the
            // filling in of colours and flags therefore both have to happen in one pass.
            row.setNum("pap_farbe", r == 4 ? 0 : 65280);
        }
    }
    ASSERT_TRUE(check());
    dbf::TablePtr d = dbf::Table::open(path("ko_disz"), dbf::OpenMode::Shared);
    // 968 is 32 + 32 * 21 + 264, so 21 fields. The table written above has two fewer and a header
    // of 904.
    EXPECT_EQ(d->headerLength(), 968);
    ASSERT_EQ(d->recordCount(), 27);
    for (int r = 1; r <= 27; ++r) {
        EXPECT_EQ(d->row(r).trimmed("bemerkung"), QStringLiteral("Name %1").arg(r));
        EXPECT_EQ(d->row(r).integer("pap_farbe"), r == 4 ? 16777215 : 65280);
        EXPECT_EQ(d->row(r).logic("doppel"), r >= 16);
    }
    EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// koconfig

TEST_F(StoreFolder, KoconfigOfAnOlderHeaderKeepsItsValues) {
    {
        dbf::TablePtr t =
            dbf::Table::create(path("koconfig"), withoutFields(def::koconfig(), {"bezfilter", "verfilter"}));
        dbf::Row row = t->row(t->appendBlank());
        row.setLogic("mit_aufruf", true);
        row.setLogic("mit_schiri", true);
        // From here on the values differ from those of a new table, for example 8 tables instead
        // of 12 and tisch_ext off instead of on. A table made anew instead of upgraded would show.
        row.setNum("tisch_anz", 8);
        row.setLogic("tisch_ext", false);
        row.setNum("ti_1er2er", 2);
        row.setStr("turnier_na", "Stadtmeisterschaft");
        row.setStr("turnier_da", "27.12.26");
        row.setLogic("platz_3", true);
        row.setLogic("barcod_ein", true);
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("koconfig"), dbf::OpenMode::Shared);
    // 648 stands for 11 fields; the old file had 9 and a header of 584.
    EXPECT_EQ(t->headerLength(), 648);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->row(1).integer("tisch_anz"), 8);
    EXPECT_TRUE(settings.mit);
    EXPECT_TRUE(settings.iri);
    EXPECT_EQ(settings.tischanz, 8);
    // The logical field tisch_ext becomes a word in the settings: false gives NEIN, true gives JA.
    EXPECT_EQ(settings.mtisch_form, "NEIN");
    EXPECT_EQ(settings.m_1er_2er, 2);
    EXPECT_TRUE(settings.platz_3_spiel);
    EXPECT_TRUE(settings.mbarcode_ein);
    EXPECT_EQ(settings.turnier_name.trimmed(), "Stadtmeisterschaft");
    EXPECT_EQ(settings.turnier_datum.trimmed(), "27.12.26");
}

TEST_F(StoreFolder, LosersUmpireOnlyWhenCallingIsOn) {
    {
        dbf::TablePtr t = dbf::Table::create(path("koconfig"), def::koconfig());
        dbf::Row row = t->row(t->appendBlank());
        row.setLogic("mit_aufruf", false);
        // The flag is on in the table, but with mit_aufruf off the setting iri must still come out
        // false.
        row.setLogic("mit_schiri", true);
        // The value 2 is taken over as it is, as the test above shows, while 3 falls back to 1,
        // just as a blank field does.
        row.setNum("ti_1er2er", 3);
    }
    ASSERT_TRUE(check());
    EXPECT_FALSE(settings.mit);
    EXPECT_FALSE(settings.iri);
    EXPECT_EQ(settings.m_1er_2er, 1);
}

TEST_F(StoreFolder, KoconfigWithoutARecordGetsTheNewTableRecord) {
    // Leaves a file with a current header and no record. The structure gives no reason for an
    // upgrade, so the missing record has to be noticed separately.
    dbf::Table::create(path("koconfig"), def::koconfig())->close();
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("koconfig"), dbf::OpenMode::Shared);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_TRUE(t->row(1).logic("mit_aufruf"));
    EXPECT_TRUE(t->row(1).logic("mit_schiri"));
    EXPECT_EQ(t->row(1).integer("tisch_anz"), 12);
    EXPECT_TRUE(t->row(1).logic("tisch_ext"));
    EXPECT_TRUE(settings.mit);
    EXPECT_TRUE(settings.iri);
    EXPECT_EQ(settings.tischanz, 12);
    EXPECT_EQ(settings.mtisch_form, "JA");
}

// ---------------------------------------------------------------------------------------------
// ak_code: re-created in its current structure, left in any other

TEST_F(StoreFolder, AkCodeOfTheCurrentStructureGetsItsBuiltInRowsAgain) {
    {
        dbf::TablePtr t = dbf::Table::create(path("ak_code"), def::ak_code());
        // Just age_group is filled; the remaining fields stay blank. The 124th row and the changed
        // row 7 below stand for a user's edits.
        for (const def::AkCodeRow& r : def::akCodeRows()) t->row(t->appendBlank()).setStr("age_group", r.age_group);
        t->row(t->appendBlank()).setStr("age_group", "Eigene Klasse");
        t->row(7).setStr("ak", "geändert");
    }
    ASSERT_TRUE(check());
    dbf::TablePtr t = dbf::Table::open(path("ak_code"), dbf::OpenMode::Shared);
    // The added row is gone and row 7 has its built-in text again, so edits to a table of the
    // current structure do not outlast a pass.
    ASSERT_EQ(t->recordCount(), 123);
    EXPECT_EQ(t->row(7).trimmed("ak"), "Jungen 18");
    EXPECT_EQ(t->row(95).trimmed("ak"), "Se'in/Sen");
}

TEST_F(StoreFolder, AkCodeOfAnOlderStructureIsNotTouched) {
    // One field fewer than the current structure and 124 rows, one more than the built-in list.
    // The bytes must stay equal, so no row may be added, dropped or rewritten.
    writeTable(QStringLiteral("ak_code"), withoutFields(def::ak_code(), {"geb_filter"}), 124)->close();
    const QByteArray before = dir.read("ak_code.dbf");
    ASSERT_TRUE(check());
    EXPECT_EQ(dir.read("ak_code.dbf"), before);
}

// ---------------------------------------------------------------------------------------------
// ko_Blocker, schiri_log, Players: never upgraded

TEST_F(StoreFolder, KoBlockerIsFilledUpToNineMarkers) {
    writeTable(QStringLiteral("ko_Blocker"), def::ko_Blocker(), 4)->close();
    const std::vector<RowValues> before = readRows(path("ko_Blocker"));
    ASSERT_TRUE(check());
    const std::vector<RowValues> after = readRows(path("ko_Blocker"));
    ASSERT_EQ(after.size(), 9u);
    // fillRow puts text beginning with "m" into mk, not the numbers 1 to 4. These records must
    // still stay as they are: the table is filled up by its number of records, without correcting
    // existing markers.
    for (size_t r = 0; r < 4; ++r) EXPECT_EQ(after[r], before[r]) << r + 1;
    for (size_t r = 4; r < 9; ++r) {
        // The appended markers continue with the record number, so the first new one is "5". The
        // keys are in upper case because readRows stores them so, and a blank number reads as "0"
        // through valueOf.
        EXPECT_EQ(after[r].at("MK"), QString::number(r + 1));
        EXPECT_EQ(after[r].at("LFD_NR"), "0");
        EXPECT_EQ(after[r].at("NAME"), "");
    }
}

struct NeverUpgradedCase {
    const char* table;
    std::function<dbf::Structure()> structure;
    // Decides whether ko_Blocker may grow: with 9 rows it is complete, with fewer the pass appends
    // the missing ones.
    int rows;
};

void PrintTo(const NeverUpgradedCase& c, std::ostream* os) { *os << c.table; }

class NeverUpgraded : public StoreFolder, public ::testing::WithParamInterface<NeverUpgradedCase> {};

TEST_P(NeverUpgraded, KeepsItsStructureAndRows) {
    const NeverUpgradedCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const dbf::Structure old = c.structure();
    writeTable(table, old, c.rows)->close();
    const QByteArray bytes = dir.read(table + QStringLiteral(".dbf"));
    const std::vector<RowValues> before = readRows(path(table));

    ASSERT_TRUE(check());

    expectStructure(path(table), old);
    const std::vector<RowValues> after = readRows(path(table));
    // At least as many, not equally many, because ko_Blocker may gain records. It is fatal so that
    // the loop below cannot index past the end.
    ASSERT_GE(after.size(), before.size());
    for (size_t r = 0; r < before.size(); ++r) EXPECT_EQ(after[r], before[r]);
    // A ko_Blocker with fewer than 9 rows has to change, so its bytes cannot be compared. In the
    // other cases the pass must not write to the file at all.
    if (c.rows >= 9 || table != QLatin1String("ko_Blocker")) {
        EXPECT_EQ(dir.read(table + QStringLiteral(".dbf")), bytes);
    }
    EXPECT_TRUE(boxes().empty());
}

// Older structures that the pass has to accept without a box. The index keeps names apart here
// too, as in schiri_log0 and schiri_log1.
INSTANTIATE_TEST_SUITE_P(
    OtherStructures, NeverUpgraded,
    ::testing::Values(NeverUpgradedCase{"schiri_log",
                                        [] {
                                            return withoutFields(def::schiri_log(), {"disz", "datum"});
                                        },
                                        3},
                      NeverUpgradedCase{"schiri_log", [] { return withWidth(def::schiri_log(), "spieler", 16); }, 3},
                      NeverUpgradedCase{"Players", [] { return withoutFields(def::Players(), {"internalnr"}); }, 3},
                      NeverUpgradedCase{"ko_Blocker", [] { return withoutFields(def::ko_Blocker(), {"akt_alt"}); }, 9},
                      // without the marker field the missing markers are still appended, blank
                      NeverUpgradedCase{"ko_Blocker", [] { return withoutFields(def::ko_Blocker(), {"mk"}); }, 3}),
    [](const auto& info) { return std::string(info.param.table) + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------------
// The per-run tables hold nothing: damaged ones are simply made again

TEST_F(StoreFolder, DamagedWorkTablesOfThePossibleMatchesPageDoNotStopTheStart) {
    // the page makes them anew when it opens; the start leaves them alone
    for (const char* t : {"ko_fbez", "ko_paare"}) {
        writeTable(QString::fromLatin1(t), *def::findTable(QString::fromLatin1(t))->fields, 2)->close();
        QByteArray b = dir.read(QString::fromLatin1(t) + ".dbf");
        // Bytes 4 to 7 of a table file hold the number of records, low byte first. The header now
        // claims 1000 records while the file has 2.
        qToLittleEndian<quint32>(1000, b.data() + 4);
        dir.write(QString::fromLatin1(t) + ".dbf", b);
    }
    // Taken after the damage, so the comparison at the end expects the damaged bytes and would
    // notice a repair.
    const Snapshot before = snapshot(dir);
    ASSERT_TRUE(check());
    EXPECT_TRUE(boxes().empty());
    for (const char* t : {"ko_fbez.dbf", "ko_paare.dbf"}) EXPECT_EQ(dir.read(t), before.at(t)) << t;
}

TEST_F(StoreFolder, DamagedPerRunTablesAreMadeAgain) {
    for (const char* t : {"schizetl", "schiz_einz", "gnd_Player", "ko_disz_vyk"}) {
        // All four files get the structure of schizetl, whatever their own is, so the pass must
        // rely neither on their contents nor on their fields.
        writeTable(QString::fromLatin1(t), def::schizetl(), 2)->close();
        QByteArray b = dir.read(QString::fromLatin1(t) + ".dbf");
        qToLittleEndian<quint32>(1000, b.data() + 4);  // records past the end
        dir.write(QString::fromLatin1(t) + ".dbf", b);
    }
    ASSERT_TRUE(check());
    EXPECT_TRUE(boxes().empty());
    // ko_disz_vyk is left out of this loop because it does not end up empty.
    for (const char* t : {"schizetl", "schiz_einz", "gnd_Player"}) {
        const def::TableInfo* info = def::findTable(QString::fromLatin1(t));
        expectStructure(path(QString::fromLatin1(t)), *info->fields);
        EXPECT_EQ(dbf::Table::open(path(QString::fromLatin1(t)), dbf::OpenMode::Shared)->recordCount(), 0) << t;
    }
    // The folder had no ko_disz, so the pass makes that table with its 27 built-in rows and the
    // copy replaces the damaged file.
    EXPECT_EQ(dbf::Table::open(path("ko_disz_vyk"), dbf::OpenMode::Shared)->recordCount(), 27);
}

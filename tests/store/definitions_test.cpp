/*
 * Pins down the fixed definitions that tables are created from and recognised by: the field
 * structures, the registry that ties a table name to its structure and an optional header length,
 * and the built-in rows of ko_disz and ak_code. Expected values are repeated here as literals, so
 * a deliberate change to a definition has to be made in both places. General rules, such as
 * storable names and patterned short forms, run over whole lists to catch slips that the picked
 * samples miss. Field positions count from 0, while records and rows count from 1. The tests just
 * read the definitions and share no changing state, so their order does not matter.
 */
#include "store/definitions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>
#include <string_view>

namespace {

using namespace store::def;

// Searches without regard to case and returns the first match as a pointer into the given
// structure, or null. The pointer is good for as long as the structure lives. Some callers
// dereference it at once and so depend on the field being there.
const dbf::FieldDef* fieldOf(const dbf::Structure& s, const QString& name) {
    for (const dbf::FieldDef& f : s)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

struct NamedStructure {
    const char* name;
    // A function and not a reference, so the structure is fetched when a test asks for it.
    const dbf::Structure& (*get)();
};

// Feeds the storability test. A structure is held to those naming and width rules by being listed
// here, so a new one needs an entry.
const std::vector<NamedStructure>& everyStructure() {
    static const std::vector<NamedStructure> all{
        {"koconfig", koconfig},       {"ko_teiln", ko_teiln},
        {"ko_disz", ko_disz},         {"zeit", zeit},
        {"spiele", spiele},           {"schiris", schiris},
        {"schizetl", schizetl},       {"schiri_log", schiri_log},
        {"ko_Blocker", ko_Blocker},   {"Doppel_Mldg", Doppel_Mldg},
        {"Tournament", Tournament},   {"gnd_Player", gnd_Player},
        {"Players", Players},         {"ak_code", ak_code},
        {"gnd_ko_exp", gnd_ko_exp},   {"spi_langtext", spi_langtext},
        {"dopp_fehler", dopp_fehler},
    };
    return all;
}

// --- structures ---

TEST(TableStructures, FieldCountsAndHeaderSizes) {
    // The header length follows from the number of fields: each size given here equals 296 + 32 *
    // count, for example 296 + 32 * 11 = 648 for koconfig and 296 + 32 * 21 = 968 for ko_disz.
    // Adding or removing a field therefore also changes the size by which a file is recognised.
    struct Case {
        const char* table;
        const dbf::Structure& fields;
        int count;
        int header;  // 0 where the size is not a recognised one
    };
    const Case cases[] = {
        {"koconfig", koconfig(), 11, 648},     {"ko_teiln", ko_teiln(), 60, 0},
        {"ko_disz", ko_disz(), 21, 968},       {"zeit", zeit(), 24, 0},
        {"spiele", spiele(), 15, 0},           {"schiris", schiris(), 12, 0},
        {"schizetl", schizetl(), 15, 0},       {"schiri_log", schiri_log(), 12, 0},
        {"ko_Blocker", ko_Blocker(), 9, 0},    {"Doppel_Mldg", Doppel_Mldg(), 26, 1128},
        {"Tournament", Tournament(), 15, 776}, {"gnd_Player", gnd_Player(), 23, 0},
        {"Players", Players(), 4, 424},        {"ak_code", ak_code(), 4, 424},
        {"gnd_ko_exp", gnd_ko_exp(), 45, 0},   {"spi_langtext", spi_langtext(), 5, 0},
        {"dopp_fehler", dopp_fehler(), 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(static_cast<int>(c.fields.size()), c.count);
        // With 0 there is no size to compare, and the field count alone is checked.
        if (c.header) {
            EXPECT_EQ(dbf::headerLengthFor(static_cast<int>(c.fields.size())), c.header);
        }
    }
}

TEST(TableStructures, FieldsAreStorable) {
    // Names the engine can write: at most 10 characters, unique regardless of case,
    // and only characters that survive the conversion to the file's code page.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z_][A-Za-z0-9_Ä]*$"));
    // Types whose width is set by the type itself. C and N are missing on purpose and fall to the
    // range check of 1 to 254 below.
    const std::map<char, int> fixedWidth{{'L', 1}, {'D', 8}, {'T', 8}, {'W', 4}};
    for (const NamedStructure& t : everyStructure()) {
        // Started afresh for each table, since a name has to be unique within its own table and
        // may occur in others.
        QSet<QString> seen;
        for (const dbf::FieldDef& f : t.get()) {
            SCOPED_TRACE(std::string(t.name) + "." + f.name.toStdString());
            EXPECT_LE(f.name.size(), 10);
            EXPECT_TRUE(allowed.match(f.name).hasMatch());
            // Compared in upper case because field names are looked up without regard to case; two
            // names that differ just in case could not be told apart.
            EXPECT_FALSE(seen.contains(f.name.toUpper())) << "duplicate name";
            seen.insert(f.name.toUpper());
            EXPECT_EQ(f.decimals, 0);
            // Fatal, so an unknown type ends the whole test here, and the width check that depends
            // on the type is not reached.
            ASSERT_NE(std::string_view("CNLDTW").find(f.type), std::string_view::npos);
            if (auto it = fixedWidth.find(f.type); it != fixedWidth.end())
                EXPECT_EQ(f.width, it->second);
            else
                EXPECT_TRUE(f.width >= 1 && f.width <= 254);
        }
    }
}

TEST(TableStructures, FieldsThatOtherCodeDependsOn) {
    // Position, type and width of fields that the structure check and the loop-built
    // ranges rely on (a slipped loop bound moves everything behind it).
    struct Case {
        const char* table;
        const dbf::Structure& fields;
        // Counted from 0, so the last field of ko_teiln, with its 60 fields, has index 59.
        int index;
        const char* name;
        char type;
        int width;
    };
    // Repeated fields are pinned at both ends of their range. In ko_teiln e_a to e_o take 8 to 22,
    // and the pairs player and agegroup start at 29 and 30, so the fifteenth pair is at 29 + 2 *
    // 14 = 57 and 58. Had a loop run once too often or too seldom, the end of the range or the
    // field behind it would no longer match.
    const Case cases[] = {
        {"spiele", spiele(), 2, "na_1", 'C', 28},
        {"zeit", zeit(), 14, "ergebnis", 'C', 24},
        {"ko_teiln", ko_teiln(), 6, "MÄ_L", 'C', 1},
        {"ko_teiln", ko_teiln(), 8, "e_a", 'C', 1},
        {"ko_teiln", ko_teiln(), 22, "e_o", 'C', 1},
        {"ko_teiln", ko_teiln(), 23, "GEÄN", 'L', 1},
        {"ko_teiln", ko_teiln(), 29, "player1", 'C', 10},
        {"ko_teiln", ko_teiln(), 30, "agegroup1", 'C', 20},
        {"ko_teiln", ko_teiln(), 57, "player15", 'C', 10},
        {"ko_teiln", ko_teiln(), 58, "agegroup15", 'C', 20},
        {"ko_teiln", ko_teiln(), 59, "j", 'C', 1},
        {"ko_disz", ko_disz(), 12, "SÄTZE_5_AB", 'C', 10},
        {"ko_disz", ko_disz(), 13, "pap_farbe", 'N', 8},
        {"Doppel_Mldg", Doppel_Mldg(), 7, "_MÄNL1", 'C', 1},
        {"Doppel_Mldg", Doppel_Mldg(), 9, "lfdnr2", 'N', 3},
        {"Doppel_Mldg", Doppel_Mldg(), 15, "_ttr2", 'C', 4},
        {"Doppel_Mldg", Doppel_Mldg(), 17, "_MÄ_L", 'L', 1},
        {"Tournament", Tournament(), 8, "competitio", 'C', 254},
        {"Tournament", Tournament(), 6, "file_kopf", 'W', 4},
        {"schiris", schiris(), 11, "uhrzeit", 'T', 8},
        {"gnd_ko_exp", gnd_ko_exp(), 12, "SÄTZE", 'N', 2},
        {"gnd_ko_exp", gnd_ko_exp(), 19, "satz_1", 'C', 4},
        {"gnd_ko_exp", gnd_ko_exp(), 27, "satz_9", 'C', 4},
        {"gnd_ko_exp", gnd_ko_exp(), 28, "verein_a", 'C', 14},
        {"gnd_Player", gnd_Player(), 5, "ak", 'C', 9},
        {"dopp_fehler", dopp_fehler(), 0, "type0", 'C', 8},
        {"dopp_fehler", dopp_fehler(), 5, "player1", 'C', 10},
        {"dopp_fehler", dopp_fehler(), 9, "player2", 'C', 10},
        {"dopp_fehler", dopp_fehler(), 10, "fehler", 'L', 1},
        {"schizetl", schizetl(), 11, "srecno", 'N', 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.name);
        // Fatal, because the next line would read past the end of a structure that has become too
        // short.
        ASSERT_LT(c.index, static_cast<int>(c.fields.size()));
        const dbf::FieldDef& f = c.fields[c.index];
        // Compares the exact spelling, unlike fieldOf, so a change of case shows up too. The
        // conversion from UTF-8 is needed for the names with Ä.
        EXPECT_EQ(f.name, QString::fromUtf8(c.name));
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.width, c.width);
    }
    // The structure check recognises ko_teiln by the upper-case name of its 9th field.
    EXPECT_TRUE(ko_teiln()[8].name.toUpper().startsWith(QLatin1String("E_A")));
}

TEST(TableStructures, LongNamesCopyMatchesThePlayerDownload) {
    // The shared-folder copy carries the unshortened texts, so its widths must be the
    // download's, not the shortened participant fields.
    for (const dbf::FieldDef& f : spi_langtext()) {
        SCOPED_TRACE(f.name.toStdString());
        const dbf::FieldDef* src = fieldOf(gnd_Player(), f.name);
        // Must stop the test before src is used: a field missing from gnd_Player gives null.
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(f.type, src->type);
        EXPECT_EQ(f.width, src->width);
    }
}

// --- registry ---

TEST(TableRegistry, ListsEveryTableWithItsCheckedHeader) {
    // The number is the header length that the registry records for checking, with 0 for none. One
    // structure may serve several names with different settings: ko_disz is checked for 968 and
    // ko_disz_vyk, with the same fields, is not checked. Players and ak_code both have four fields
    // and thus the same length of 424, but just ak_code has it recorded.
    const std::map<QString, std::pair<const dbf::Structure*, int>> expected{
        {"koconfig", {&koconfig(), 648}},
        {"ko_teiln", {&ko_teiln(), 0}},
        {"ko_disz", {&ko_disz(), 968}},
        {"ko_disz_vyk", {&ko_disz(), 0}},
        {"zeit", {&zeit(), 0}},
        {"spiele", {&spiele(), 0}},
        {"schiris", {&schiris(), 0}},
        {"schizetl", {&schizetl(), 0}},
        {"schiz_einz", {&schizetl(), 0}},
        {"schiri_log", {&schiri_log(), 0}},
        {"ko_Blocker", {&ko_Blocker(), 0}},
        {"Doppel_Mldg", {&Doppel_Mldg(), 1128}},
        {"Tournament", {&Tournament(), 776}},
        {"gnd_Player", {&gnd_Player(), 0}},
        {"Players", {&Players(), 0}},
        {"ak_code", {&ak_code(), 424}},
        {"gnd_ko_exp", {&gnd_ko_exp(), 0}},
        {"ko_fbez", {&ko_fbez(), 616}},
        {"ko_paare", {&ko_paare(), 968}},
    };
    // Catches a table left out of the registry, which the loop below would not notice because it
    // walks over the registered tables.
    ASSERT_EQ(allTables().size(), expected.size());
    for (const TableInfo& t : allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        auto it = expected.find(t.name);
        ASSERT_NE(it, expected.end()) << "unexpected table";
        // Compares addresses and not contents, so each structure function has to return the same
        // object on every call, and tables that share a structure must point to that one object.
        EXPECT_EQ(t.fields, it->second.first);
        // Turns a missing length into 0 so that it can be compared with the table above.
        EXPECT_EQ(t.checkedHeader.value_or(0), it->second.second);
        if (t.checkedHeader) {
            EXPECT_EQ(*t.checkedHeader, dbf::headerLengthFor(static_cast<int>(t.fields->size())));
        }
    }
}

TEST(TableRegistry, FindsTablesRegardlessOfCase) {
    const TableInfo* b = findTable(u"KO_BLOCKER");
    ASSERT_NE(b, nullptr);
    // The result carries the spelling of the registry and not that of the search text.
    EXPECT_EQ(b->name, QStringLiteral("ko_Blocker"));

    const TableInfo* p = findTable(u"players");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fields, &Players());  // not confused with ak_code despite the equal header

    // Apart from case the name has to match in full: an alias with a number behind it, a name with
    // its file extension and an empty name are all unknown.
    for (const char16_t* unknown : {u"", u"ko_export", u"ko_disz2", u"koconfig.dbf"}) {
        SCOPED_TRACE(QString::fromUtf16(unknown).toStdString());
        EXPECT_EQ(findTable(unknown), nullptr);
    }
}

// --- built-in rows of ko_disz ---

TEST(DisciplineRows, TwentySevenInFixedOrder) {
    // The order is part of the definition, because a discipline is addressed by its record number.
    // Index 17 is the third doubles row, doubles[2] is C, and so record 18 has to be D_C.
    const auto& rows = kodiszRows();
    ASSERT_EQ(rows.size(), 27u);
    const QString singles = QStringLiteral("ABCDEFGHIJKLMNO");
    const QString doubles = QStringLiteral("ABCDEFGHIJKL");
    for (int i = 0; i < 27; ++i) {
        SCOPED_TRACE(i + 1);
        const DiszRow& r = rows[i];
        const bool isDouble = i >= 15;
        EXPECT_EQ(r.doppel, isDouble);
        const QString code = isDouble ? QStringLiteral("D_") + doubles[i - 15] : QStringLiteral("E_") + singles[i];
        EXPECT_EQ(r.disz, code);
        EXPECT_EQ(r.kurzbez.size(), 1);
        // A code wider than the field could not be stored whole, and the match with the codes in
        // zeit would then fail.
        EXPECT_LE(r.disz.size(), fieldOf(ko_disz(), "disz")->width);
    }
    struct Mark {
        int record;
        const char* kurzbez;
    };
    // Samples from both ends of each stretch of marks: letters for the singles, digits for the
    // first nine doubles, and then three signs, since the digits 1 to 9 run out at record 24.
    for (const Mark m :
         {Mark{1, "A"}, Mark{15, "O"}, Mark{16, "1"}, Mark{24, "9"}, Mark{25, "#"}, Mark{26, "+"}, Mark{27, "-"}}) {
        SCOPED_TRACE(m.record);
        EXPECT_EQ(rows[m.record - 1].kurzbez, QString::fromLatin1(m.kurzbez));
    }
    // A set drops repeated marks, so fewer than 27 entries means that two disciplines share one.
    QSet<QString> marks;
    for (const DiszRow& r : rows) marks.insert(r.kurzbez);
    EXPECT_EQ(marks.size(), 27) << "marks must tell the disciplines apart";
}

// --- built-in rows of ak_code ---

TEST(AgeClassRows, CountWidthsAndDoubledKeys) {
    const auto& rows = akCodeRows();
    ASSERT_EQ(rows.size(), 123u);
    // Widths are taken from the structure, so the rows are measured against the fields that will
    // hold them. The two literal checks below make sure that a change of width is noticed as well.
    const int groupWidth = fieldOf(ak_code(), "age_group")->width;
    const int akWidth = fieldOf(ak_code(), "ak")->width;
    EXPECT_EQ(groupWidth, 20);
    EXPECT_EQ(akWidth, 9);

    // Counts how often each long name occurs. The map is sorted by key, which gives the list of
    // doubled names below a fixed order whatever the order of the rows.
    std::map<QString, int> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].age_group.toStdString());
        EXPECT_FALSE(rows[i].age_group.isEmpty());
        EXPECT_LE(rows[i].age_group.size(), groupWidth);
        EXPECT_LE(rows[i].ak.size(), akWidth);
        // A blank at either end would make a name differ from its trimmed form, and the field is
        // padded with blanks anyway.
        EXPECT_EQ(rows[i].age_group, rows[i].age_group.trimmed());
        ++seen[rows[i].age_group];
    }
    QStringList doubled;
    for (const auto& [key, n] : seen)
        if (n > 1) {
            EXPECT_EQ(n, 2) << key.toStdString();
            doubled << key;
        }
    // Exactly these four long names occur twice, so age_group is not a unique key. A new doubled
    // name fails here, and so does the loss of one of these.
    EXPECT_EQ(doubled, (QStringList{"Jugend", "Schüler", "Senioren 40 A", "Senioren 40 B"}));
}

TEST(AgeClassRows, SpotChecks) {
    struct Case {
        int row;
        const char* age_group;
        const char* ak;
    };
    // Rows are numbered from 1. Rows 75 and 116 show why a doubled name matters: both read
    // "Senioren 40 A", but their short forms are "Sen AK40A" and "Sen 40 A", so the row number
    // decides which is meant.
    const Case cases[] = {
        {1, "Jugend", "Jugend"},
        {2, "Jungen 19", "Jungen 19"},
        {3, "Jungen 19 A", "Jung. 19a"},
        {29, "Mädchen 18 C", "Mäd. 18c"},
        {23, "Mädchen 19", "Mäd. 19"},
        {41, "Herren S/A", "Herren SA"},
        {56, "Aktive Mixed", "Mixed"},
        {59, "Seniorinnen", "Seniorin"},
        {62, "Seniorinnen 40", "S'in AK40"},
        {69, "Senioren", "Senioren"},
        {73, "Senioren D", "SeniorenD"},
        {75, "Senioren 40 A", "Sen AK40A"},
        {83, "Senioren 65", "Sen AK65"},
        {88, "Senioren B Mixed", "S Mix B"},
        {90, "Schülerinnen", "Schü'in"},
        {92, "--> keine Click-tt K", "--> o.ctt"},
        {94, "Damen_Herren", "Da / He"},
        {95, "Seniorinnen/Senioren", "Se'in/Sen"},
        {104, "Klasse 9", "Klasse 9"},
        {105, "--> sonstige Klassen", "--> BYTTV"},
        {108, "Mädchen", "Mädchen"},
        {112, "Schüler C", "Schüler C"},
        {115, "Schülerinnen C", "Schü'in C"},
        {116, "Senioren 40 A", "Sen 40 A"},
        {117, "Senioren 40 B", "Sen 40 B"},
        {123, "Seniorinnen 40 D", "S'in 40 D"},
    };
    const auto& rows = akCodeRows();
    ASSERT_EQ(rows.size(), 123u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rows[c.row - 1].age_group, QString::fromUtf8(c.age_group));
        EXPECT_EQ(rows[c.row - 1].ak, QString::fromUtf8(c.ak));
    }
}

TEST(AgeClassRows, PatternRowsFollowTheirRule) {
    // Re-derive the patterned short forms from the long names so that a typo in any
    // single row of the literal table shows up, not only in the spot-checked ones.
    struct Rule {
        // Both ends are included and count from 1. Two rules may cover the same rows if their
        // patterns exclude each other.
        int first, last;  // rows the rule covers
        QRegularExpression pattern;
        // Builds the expected short form from the captured parts of the long name; std::function
        // lets lambdas of different types share one array.
        std::function<QString(const QRegularExpressionMatch&)> shortForm;
    };
    // For example, "Jungen 19 A" in row 3 gives "Jung. " + "19" + "a". Where the letter is
    // optional, an absent group is captured as an empty string, so "Mädchen 19" becomes "Mäd. 19"
    // and "Mädchen 18 C" becomes "Mäd. 18c". The patterns are anchored at both ends, which keeps
    // "Jungen 19 A" from also matching the rule for plain names.
    const Rule rules[] = {
        {1, 22, QRegularExpression("^Jungen (\\d\\d) ([A-D])$"),
         [](const auto& m) { return "Jung. " + m.captured(1) + m.captured(2).toLower(); }},
        {23, 38, QRegularExpression("^Mädchen (\\d\\d)(?: ([A-D]))?$"),
         [](const auto& m) { return "Mäd. " + m.captured(1) + m.captured(2).toLower(); }},
        {62, 68, QRegularExpression("^Seniorinnen (\\d\\d)$"), [](const auto& m) { return "S'in AK" + m.captured(1); }},
        {74, 86, QRegularExpression("^Senioren (\\d\\d)(?: ([A-D]))?$"),
         [](const auto& m) { return "Sen AK" + m.captured(1) + m.captured(2); }},
        {70, 73, QRegularExpression("^Senioren ([A-D])$"), [](const auto& m) { return "Senioren" + m.captured(1); }},
        {113, 115, QRegularExpression("^Schülerinnen ([A-C])$"),
         [](const auto& m) { return "Schü'in " + m.captured(1); }},
        {116, 119, QRegularExpression("^Senioren 40 ([A-D])$"),
         [](const auto& m) { return "Sen 40 " + m.captured(1); }},
        {120, 123, QRegularExpression("^Seniorinnen 40 ([A-D])$"),
         [](const auto& m) { return "S'in 40 " + m.captured(1); }},
        // Plain numbered classes keep their name.
        {1, 22, QRegularExpression("^Jungen \\d\\d$"), [](const auto& m) { return m.captured(0); }},
        {96, 104, QRegularExpression("^Klasse \\d$"), [](const auto& m) { return m.captured(0); }},
    };
    const auto& rows = akCodeRows();
    ASSERT_EQ(rows.size(), 123u);
    int rowsCovered = 0;
    for (const Rule& rule : rules) {
        for (int row = rule.first; row <= rule.last; ++row) {
            const AkCodeRow& r = rows[row - 1];
            const auto m = rule.pattern.match(r.age_group);
            // A row that does not match is no failure yet, because rows 1 to 22 are tried against
            // two rules and fit one at most. Row 1, "Jugend", fits neither. A row that should have
            // matched is missed in the final count instead.
            if (!m.hasMatch()) continue;
            SCOPED_TRACE(std::to_string(row) + " " + r.age_group.toStdString());
            EXPECT_EQ(r.ak, rule.shortForm(m));
            ++rowsCovered;
        }
    }
    // Rows 2-22 (Jungen), 23-38, 62-68, 70-86, 96-104 and 113-123 must each match a rule;
    // a row that matches none has a misspelt long name.
    EXPECT_EQ(rowsCovered, 21 + 16 + 7 + 17 + 9 + 11);
}

}  // namespace

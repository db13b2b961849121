// The reading of the participant download into the exchange tables: the staged Tournament,
// gnd_Player and Spieler_ttr with the file's bytes and the repaired texts, the join with the
// ranking table, the messages, the name question, and every refused file leaving every table
// byte for byte.
#include "federation/download_reading.h"

#include "dbf/codepage.h"
#include "federation/download_fixture.h"
#include "federation/outside_file.h"
#include "store/definitions.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace federation;
namespace fx = download_fixture;

namespace {

// Expected texts below are written as UTF-8 source literals or byte escapes; decoding them here
// lets them be compared as letters with what a table field yields.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Names, types and widths of a structure, to compare two.
QString layout(const dbf::Structure& fields) {
    // Upper-casing the names makes two structures equal when they differ only in the case of a
    // field name. The order of the fields does count, since the text is built in that order.
    QString s;
    for (const dbf::FieldDef& f : fields)
        s += QStringLiteral("%1 %2%3,").arg(f.name.toUpper()).arg(f.type).arg(f.width);
    return s;
}

// The member order matters: the folder is built first because the tournament takes its path, and
// it is destroyed last, so the tables go away before the directory under them.
struct Reading {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};

    // The desk belongs to the tournament; files and answers are queued on it beforehand, and what
    // was shown is read from it afterwards.
    testing_support::ScriptedDesk& desk() { return t.desk(); }

    // Writes the file into the tournament's folder and queues its path as the choice of the next
    // file dialog. A second call with the same name overwrites the file, which the tests that read
    // twice in one folder rely on.
    QString offer(const QByteArray& bytes, const QString& name = QStringLiteral("download.xml")) {
        dir.write(name, bytes);
        desk().files.push_back(dir.file(name));
        return dir.file(name);
    }
    // Yields no value when the download is refused, the dialog is cancelled or the question is
    // answered with No. On success the three tables exist only in the returned value until
    // replaceDownloadTables is called.
    std::optional<StagedDownload> read(const QByteArray& bytes, const QString& mode = kNeuesTurnier) {
        offer(bytes);
        return xml_ko_einlesen2(t.tables(), desk(), mode);
    }
    // A stored tournament of that name.
    void stored(const QString& name) {
        // The row is appended to the tournament's own table and everything is closed afterwards,
        // because later checks expect the reading to leave Tournament closed.
        dbf::Table& tour = t.tables().use("Tournament").table();
        tour.row(tour.appendBlank()).setStr("turn_name", name);
        t.closeAll();
    }
    // ttr_Tabelle with the conversion's fields; rows of (internal number, club, rating, district).
    void ranking(const std::vector<std::array<const char*, 4>>& rows, dbf::Structure fields = {}) {
        // An empty structure stands for the full set of columns. Nachname and Vorname are left
        // blank in the rows, so a join that succeeds cannot have used the names.
        if (fields.empty())
            fields = {dbf::C("Nachname", 30), dbf::C("Vorname", 20), dbf::C("Verein", 30),
                      dbf::C("Bezirk", 15),   dbf::C("TTR", 4),      dbf::C("InternalNr", 13)};
        dbf::TablePtr r = dbf::Table::createTemp(fields);
        for (const auto& row : rows) {
            // Each row brings four values whatever the structure is; a value whose column is
            // absent is dropped. That lets one row serve the cases that leave out a column.
            const dbf::Row x = r->row(r->appendBlank());
            if (r->hasField(u"InternalNr")) x.setStr("InternalNr", u8(row[0]));
            if (r->hasField(u"Verein")) x.setStr("Verein", u8(row[1]));
            if (r->hasField(u"TTR")) x.setStr("TTR", u8(row[2]));
            if (r->hasField(u"Bezirk")) x.setStr("Bezirk", u8(row[3]));
        }
        // Saved under the name the reading looks for. Deleting this file again is how a test
        // returns to the state without a ranking table.
        r->saveAs(dir.file("ttr_Tabelle.dbf"));
    }
    std::vector<testing_support::Shown> messages() const {
        std::vector<testing_support::Shown> m;
        // The desk records file dialogs beside messages, so the kind is filtered and the order
        // kept. The cast is needed because desk() is not const; nothing is changed through it.
        for (const auto& s : const_cast<Reading*>(this)->desk().shown)
            if (s.kind == "message") m.push_back(s);
        return m;
    }
};

// Two singles and one pair make three entries but four person rows: P1, P2 and twice P3. Müller
// and Kurz appear in both competitions with the same numbers, so rows must be kept per entry and
// not merged per person.
fx::Download twoCompetitions() {
    fx::Download d;
    fx::Person mueller = fx::person("M\xC3\xBCller", "J\xC3\xBCrgen", "NU1", "TSV Gr\xC3\xBCn-Wei\xC3\x9F");
    d.competitions = {
        {"Einzel", "Herren", "", {fx::single("P1", mueller), fx::single("P2", fx::person("Kurz", "Udo", "NU2"))}},
        {"Doppel", "Herren", "", {fx::pair("P3", mueller, fx::person("Kurz", "Udo", "NU2"))}}};
    return d;
}

TEST(ParticipantDownloadReading, StagesTheThreeTablesAndWritesNothingUntilTheSecondCall) {
    Reading r;
    const fx::Download d = twoCompetitions();
    const QByteArray bytes = fx::xml(d);
    // Taken before the file is offered, so the later count may grow by exactly one. A table
    // written too early would make it grow by more.
    const auto before = r.dir.snapshot();
    const auto staged = r.read(bytes);
    ASSERT_TRUE(staged);
    EXPECT_EQ(r.dir.snapshot().size(), before.size() + 1) << "only the offered file is new";
    EXPECT_FALSE(r.t.tables().isOpen("Tournament"));

    // the dialog
    ASSERT_EQ(r.desk().openChoices.size(), 1u);
    const platform::OpenChoice& dialog = r.desk().openChoices[0];
    EXPECT_EQ(dialog.title, u8("ÜBERNAHME der Teilnehmer-DownLoad-Datei aus CLICK-TT"));
    EXPECT_EQ(dialog.fileLabel, "Teiln. \"Click-TT\":");
    EXPECT_EQ(dialog.acceptLabel, "OK");
    EXPECT_TRUE(dialog.filter.contains("*.xml"));

    // Tournament: one row per competition, the first with the tournament's data
    dbf::Table& tour = *staged->tables.tournament;
    ASSERT_EQ(tour.recordCount(), 2);
    const dbf::Row first = tour.row(1);
    EXPECT_EQ(first.trimmed("turn_name"), "Kreis Turnier");
    EXPECT_EQ(first.trimmed("tour_id"), "TURN-4711");
    EXPECT_EQ(first.trimmed("filename"), "download.xml");
    // The head runs up to the first competition tag, including the indent before it. The blank in
    // the search text keeps it from matching a longer element name that begins the same way.
    EXPECT_EQ(first.blob("file_kopf"), bytes.left(bytes.indexOf("<competition ")));
    EXPECT_EQ(first.trimmed("type"), "Einzel");
    EXPECT_EQ(first.bytes("competitio").trimmed(), fx::competitionStartTag(d.competitions[0]));
    EXPECT_EQ(first.integer("c_leer_c"), 0);
    // The start tag of the first competition has 118 bytes and fits into the first field, which
    // holds 254, so the continuation field stays empty.
    EXPECT_TRUE(first.isEmpty("competit_1"));
    EXPECT_EQ(tour.row(2).trimmed("type"), "Doppel");
    // The tournament's name and the file head stand in the first row alone; the rows of further
    // competitions carry just their own data.
    EXPECT_TRUE(tour.row(2).isEmpty("turn_name"));
    EXPECT_TRUE(tour.row(2).isEmpty("file_kopf"));

    // gnd_Player: one row per person and entry; the file's bytes beside the repaired texts
    dbf::Table& gnd = *staged->tables.gndPlayer;
    ASSERT_EQ(gnd.recordCount(), 4);
    const dbf::Row m = gnd.row(1);
    // Two sets of fields hold one person: lastname, firstname and club_name keep the UTF-8 bytes
    // for the way back to click-TT, while nachname, vorname, name and verein hold the decoded text
    // for display.
    EXPECT_EQ(m.bytes("lastname").trimmed(), "M\xC3\xBCller");
    EXPECT_EQ(m.trimmed("nachname"), u8("Müller"));
    EXPECT_EQ(m.trimmed("vorname"), u8("Jürgen"));
    EXPECT_EQ(m.trimmed("name"), u8("Müller Jürgen"));
    EXPECT_EQ(m.trimmed("verein"), u8("TSV Grün-Weiß"));
    EXPECT_EQ(m.bytes("club_name").trimmed(), "TSV Gr\xC3\xBCn-Wei\xC3\x9F");
    EXPECT_EQ(m.str("utf8"), "x");
    EXPECT_EQ(m.trimmed("ak"), "Herren") << "from ak_code";
    EXPECT_EQ(m.trimmed("age_group"), "Herren");
    // type0 is the type of the competition and type is that of the entry, so a singles row has
    // Einzel beside single and a pair has Doppel beside double.
    EXPECT_EQ(m.trimmed("type0"), "Einzel");
    EXPECT_EQ(m.trimmed("type"), "single");
    EXPECT_EQ(m.trimmed("verband"), "BYTTV");
    EXPECT_EQ(gnd.row(2).str("utf8"), " ");
    // The two persons of a pair become two rows tied together by the same player id.
    for (int k : {3, 4}) {
        EXPECT_EQ(gnd.row(k).trimmed("player"), "P3");
        EXPECT_EQ(gnd.row(k).trimmed("type"), "double");
        EXPECT_EQ(gnd.row(k).trimmed("type0"), "Doppel");
    }

    // Spieler_ttr without a ranking table: gnd_Player's rows in their order, the store's widths
    dbf::Table& sp = *staged->tables.spielerTtr;
    ASSERT_EQ(sp.recordCount(), 4);
    EXPECT_EQ(layout(sp.fields()), layout(spielerTtrStructure(false)));
    EXPECT_EQ(sp.field(sp.fieldIndex(u"bezirk_2")).width, 5);
    EXPECT_EQ(sp.field(22).name.toLower(), "type0") << "the export relies on its place";
    EXPECT_EQ(sp.row(3).trimmed("nachname"), u8("Müller"));
    // The result is the number of persons without a rating, right-aligned in four characters. All
    // four rows carry the fixture's default of 1500, so it is zero.
    EXPECT_EQ(staged->result(), "   0");

    // the messages of the two competitions
    const auto msgs = r.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, "Einzel - Herren:         2  Teilnehmer hinzugef\xC3\xBCgt !");
    EXPECT_EQ(msgs[0].title, "IMPORT Teilnehmer aus CLICK-TT");
    EXPECT_EQ(msgs[0].icon, platform::Icon::Information);
    // The message counts person rows and not entries: the one pair of the doubles competition is
    // reported as 2.
    EXPECT_EQ(msgs[1].text, "Doppel - Herren:         2  Teilnehmer hinzugef\xC3\xBCgt !");

    // the second call replaces the three tables
    replaceDownloadTables(r.t.tables(), staged->tables);
    // The written tables are reopened from disk and compared with the staged ones, so the check
    // does not depend on anything still held in memory.
    dbf::TablePtr written = dbf::Table::open(r.dir.file("Tournament.dbf"), dbf::OpenMode::Shared);
    ASSERT_EQ(written->recordCount(), 2);
    // The start of the record is compared byte for byte, and the file head separately by its
    // content.
    EXPECT_EQ(written->rawRecord(1).mid(0, 100), tour.rawRecord(1).mid(0, 100));
    EXPECT_EQ(written->row(1).blob("file_kopf"), first.blob("file_kopf"));
    EXPECT_EQ(dbf::Table::open(r.dir.file("gnd_Player.dbf"), dbf::OpenMode::Shared)->recordCount(), 4);
    EXPECT_EQ(layout(dbf::Table::open(r.t.tables().pathOf("Spieler_ttr"), dbf::OpenMode::Shared)->fields()),
              layout(sp.fields()));
}

TEST(ParticipantDownloadReading, APairWhosePartnerIsMissingHasTwoRowsTheSecondEmpty) {
    Reading r;
    fx::Download d;
    // The type has to be given here: with an empty type and one person the fixture would write
    // single, and no partner would be missing.
    d.competitions = {{"Doppel", "Herren", "", {{"D7", {fx::person("Allein", "Al", "NU7")}, "double"}}}};
    const auto staged = r.read(fx::xml(d));
    ASSERT_TRUE(staged);
    const dbf::Table& gnd = *staged->tables.gndPlayer;
    ASSERT_EQ(gnd.recordCount(), 2);
    const auto g = [&gnd](int r, const char16_t* f) { return gnd.str(r, gnd.requireField(QStringView(f))).trimmed(); };
    for (int k : {1, 2}) {
        EXPECT_EQ(g(k, u"player"), "D7") << k;
        EXPECT_EQ(g(k, u"type"), "double") << k;
        EXPECT_EQ(g(k, u"type0"), "Doppel") << k;
        EXPECT_EQ(g(k, u"age_group"), "Herren") << k;
    }
    EXPECT_EQ(g(1, u"nachname"), "Allein");
    // The blank row must be empty in both sets of fields, the repaired texts and the file's bytes,
    // or the partner would appear to be the first person again.
    for (const char16_t* f : {u"nachname", u"vorname", u"name", u"verein", u"lastname", u"internalnr", u"licence_nr"})
        EXPECT_EQ(g(2, f), "") << QString::fromUtf16(f).toStdString();
    // The empty row is carried into Spieler_ttr and counted in the message, so a pair occupies two
    // rows in both tables.
    EXPECT_EQ(staged->tables.spielerTtr->recordCount(), 2);
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].text, "Doppel - Herren:         2  Teilnehmer hinzugef\xC3\xBCgt !");
}

TEST(ParticipantDownloadReading, ShowsLettersTheTablesLackAsTheirNearestLetterAndKeepsTheFilesBytes) {
    struct Case {
        QByteArray last, first, club;
        const char *nachname, *vorname, *name, *verein;
        const char* utf8;
    };
    // Some literals are split because a hex escape swallows each hex digit that follows: in Ayşe
    // the final e would otherwise become part of the escape. The last column is the expected utf8
    // mark. It follows the shown text: Popović ends as plain ASCII Popovic and gets a blank, while
    // Tomáš Jiří keeps á, š and í and gets x, although ř turns into r.
    const Case cases[] = {
        {"Popovi\xC4\x87", "Nikola", "TTC Nord", "Popovic", "Nikola", "Popovic Nikola", "TTC Nord", " "},
        {"Y\xC4\xB1lmaz",
         "Ay\xC5\x9F"
         "e",
         "\xC5\x9E"
         "ahin SK",
         "Yilmaz", "Ayse", "Yilmaz Ayse", "Sahin SK", " "},
        {"Tom\xC3\xA1\xC5\xA1", "Ji\xC5\x99\xC3\xAD", "TJ \xC3\x9Ast\xC3\xAD", "Tomáš", "Jirí", "Tomáš Jirí", "TJ Ústí",
         "x"},
        {"M\xC3\xBCller", "Ren\xC3\xA9", "TSV Gr\xC3\xBCn-Wei\xC3\x9F", "Müller", "René", "Müller René",
         "TSV Grün-Weiß", "x"},
    };
    // The tournament name and the age group go through the same repair as the persons: Łódź
    // becomes Lódz, since ó exists in the tables while Ł and ź do not, and Mädchen stays whole.
    fx::Download d;
    d.name =
        "Kreismeisterschaft \xC5\x81\xC3\xB3"
        "d\xC5\xBA";
    d.competitions = {{"Einzel",
                       "M\xC3\xA4"
                       "dchen",
                       "",
                       {}}};
    int n = 0;
    for (const Case& c : cases) {
        // The counter is raised before use, so case k, counted from zero, becomes person NU and
        // entry P with k + 1, and stands in row k + 1 of gnd_Player.
        fx::Person p = fx::person(c.last, c.first, "NU" + QByteArray::number(++n), c.club);
        d.competitions[0].entries.push_back(fx::single("P" + QByteArray::number(n), p));
    }
    Reading r;
    const auto staged = r.read(fx::xml(d));
    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->tables.tournament->row(1).trimmed("turn_name"), u8("Kreismeisterschaft Lódz"));
    EXPECT_EQ(staged->tables.tournament->row(1).trimmed("age_group"), u8("Mädchen"));
    const dbf::Table& gnd = *staged->tables.gndPlayer;
    ASSERT_EQ(gnd.recordCount(), int(std::size(cases)));
    for (int k = 0; k < int(std::size(cases)); ++k) {
        const Case& c = cases[k];
        const auto g = [&](const char16_t* f) { return gnd.str(k + 1, gnd.requireField(QStringView(f))); };
        EXPECT_EQ(g(u"nachname").trimmed(), u8(c.nachname));
        EXPECT_EQ(g(u"vorname").trimmed(), u8(c.vorname));
        EXPECT_EQ(g(u"name").trimmed(), u8(c.name));
        EXPECT_EQ(g(u"verein").trimmed(), u8(c.verein));
        // Compared without trimming, because a blank mark is a valid expected value and trimming
        // would turn it into an empty text.
        EXPECT_EQ(g(u"utf8"), c.utf8) << c.nachname;
        // what goes back to click-TT is the file's bytes
        EXPECT_EQ(gnd.bytes(k + 1, gnd.requireField(u"lastname")).trimmed(), c.last);
        EXPECT_EQ(gnd.bytes(k + 1, gnd.requireField(u"firstname")).trimmed(), c.first);
        EXPECT_EQ(gnd.bytes(k + 1, gnd.requireField(u"club_name")).trimmed(), c.club);
    }
}

// One download in three files: UTF-8, Latin-1 bytes declared ISO-8859-1 (a letter Latin-1 lacks
// as a character reference), and the UTF-8 bytes under the ISO-8859-1 declaration, as a peer
// program writes it.
QByteArray inLatin1(const QByteArray& utf8) {
    QByteArray out;
    // The loop runs over whole code points, so a letter outside the 16-bit range would give one
    // reference and not two halves. For example ü is U+00FC and becomes the single byte FC, while
    // ć is U+0107 and becomes &#263; in plain ASCII.
    for (char32_t u : QString::fromUtf8(utf8).toUcs4())
        out += u <= 0xFF ? QByteArray(1, char(u)) : "&#" + QByteArray::number(quint32(u)) + ";";
    return out;
}

TEST(ParticipantDownloadReading, ReadsTheSamePersonsFromLatin1BytesAndFromUtf8UnderEitherDeclaration) {
    fx::Download d;
    d.name = "Kreismeisterschaft F\xC3\xBCrth";
    // P3 has a surname of 24 letters, longer than the 20 characters of the name field. Its UTF-8
    // form has 26 bytes and its Latin-1 form 24, so the three files agree only if the text is
    // decoded before it is cut.
    d.competitions = {
        {"Einzel",
         "M\xC3\xA4"
         "dchen",
         "",
         {fx::single("P1", fx::person("M\xC3\xBCller", "J\xC3\xBCrgen", "NU1", "TSV Gr\xC3\xBCn-Wei\xC3\x9F")),
          fx::single("P2", fx::person("Popovi\xC4\x87", "Ana", "NU2", "TTC Nord")),
          fx::single("P3", fx::person("Gro\xC3\x9F-Lautensch\xC3\xA4gerhausen", "\xC3\x89lodie", "NU3",
                                      "SC \xC3\x96hringen"))}},
        {"Doppel",
         "M\xC3\xA4"
         "dchen",
         "",
         {fx::pair("D1", fx::person("M\xC3\xBCller", "J\xC3\xBCrgen", "NU1", "TSV Gr\xC3\xBCn-Wei\xC3\x9F"),
                   fx::person("Popovi\xC4\x87", "Ana", "NU2", "TTC Nord"))}}};
    // Built before the declaration is changed. The next call writes the same UTF-8 bytes under the
    // other declaration, and the Latin-1 file is converted from that one, so its bytes match what
    // it declares.
    const QByteArray utf8 = fx::xml(d);
    d.declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const QByteArray utf8Bytes = fx::xml(d);
    const QByteArray latin1 = inLatin1(utf8Bytes);

    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8", utf8}, {"Latin-1", latin1}, {"UTF-8 as Latin-1", utf8Bytes}};
    std::map<std::string, QStringList> shown;
    for (const auto& [what, bytes] : files) {
        // Each file gets its own folder and desk, so no table or message of an earlier pass can
        // influence the comparison.
        Reading r;
        const auto staged = r.read(bytes);
        ASSERT_TRUE(staged) << what;
        QStringList& s = shown[what];
        const dbf::Table& tour = *staged->tables.tournament;
        for (int k = 1; k <= tour.recordCount(); ++k)
            s << tour.str(k, tour.requireField(u"turn_name")).trimmed() + "|" +
                     tour.str(k, tour.requireField(u"age_group")).trimmed();
        const dbf::Table& sp = *staged->tables.spielerTtr;
        for (int k = 1; k <= sp.recordCount(); ++k) {
            QString row;
            for (const char16_t* f : {u"nachname", u"vorname", u"name", u"verein", u"age_group", u"type0", u"player"})
                row += sp.str(k, sp.requireField(QStringView(f))).trimmed() + "|";
            s << row;
        }
        // the bytes for click-TT are the file's own: its head and its values
        EXPECT_EQ(tour.blob(1, tour.requireField(u"file_kopf")), bytes.left(bytes.indexOf("<competition "))) << what;
        // In the Latin-1 file the stored surname holds the byte FC, in the two others C3 BC. The
        // check searches the offered bytes for the attribute, so it holds in all three without
        // naming an encoding.
        const QByteArray last = sp.bytes(1, sp.requireField(u"lastname")).toByteArray().trimmed();
        EXPECT_TRUE(bytes.contains("lastname=\"" + last + "\"")) << what;
    }
    // Two tournament rows, then three singles and the two persons of the pair.
    EXPECT_EQ(shown["UTF-8"].size(), 2 + 5);
    // The wording is pinned once, for the UTF-8 file; the two other lists are then compared with
    // it as a whole. The second entry begins with a bar because the tournament name is blank in
    // the second competition's row.
    EXPECT_EQ(shown["UTF-8"].mid(0, 4), (QStringList{u8("Kreismeisterschaft Fürth|Mädchen"), u8("|Mädchen"),
                                                     u8("Müller|Jürgen|Müller Jürgen|TSV Grün-Weiß|Mädchen|Einzel|P1|"),
                                                     u8("Popovic|Ana|Popovic Ana|TTC Nord|Mädchen|Einzel|P2|")}));
    EXPECT_EQ(shown["Latin-1"], shown["UTF-8"]);
    EXPECT_EQ(shown["UTF-8 as Latin-1"], shown["UTF-8"]);
}

TEST(ParticipantDownloadReading, JoinsTheRankingTableByNumberAndRepairedClub) {
    Reading r;
    // The rows cover one match each way: NU1 once, NU2 twice in the same club, NU3 without a
    // person in the file, and a blank number whose club does occur in the file.
    r.ranking({{"NU1", "TTC Rot & Weiß", "1650", "Oberbayern"},
               {"NU2", "SV A", "1400", "Mittelfranken"},
               {"NU2", "SV A", "1410", "Mittelfr.-Süd"},
               {"NU3", "Post SV", "1300", "Schwaben"},
               {"", "Post SV", "999", "Schwaben"}});
    // The file writes the club with &amp; and UTF-8 bytes, the ranking table with a plain
    // ampersand and its own letters. The two match only if the repaired club name is used for the
    // join.
    fx::Person rot = fx::person("Rot", "Rita", "NU1", "TTC Rot &amp; Wei\xC3\x9F");
    rot.withTtr = false;
    fx::Person a = fx::person("Alt", "Anna", "NU2", "SV A");
    // The club is in the ranking table but the number is not, so agreement of the club alone must
    // not yield a rating.
    fx::Person post = fx::person("Post", "Paul", "NU9", "Post SV");
    post.withTtr = false;
    // Number and club would both equal the last ranking row if a blank number were allowed to
    // match.
    fx::Person blank = fx::person("Ohne", "Otto", "", "Post SV");
    blank.withTtr = false;
    fx::Download d;
    d.competitions = {{"Einzel",
                       "Herren",
                       "",
                       {fx::single("P1", rot), fx::single("P2", a), fx::single("P3", post), fx::single("P4", blank)}}};
    const auto staged = r.read(fx::xml(d));
    ASSERT_TRUE(staged);
    dbf::Table& sp = *staged->tables.spielerTtr;
    // With a ranking table the structure is a different one: bezirk_2 must hold Mittelfr.-Süd with
    // its 13 letters, where the plain structure gives it 5.
    EXPECT_EQ(layout(sp.fields()), layout(spielerTtrStructure(true)));
    EXPECT_EQ(sp.field(sp.fieldIndex(u"verein_2")).width, 30);
    // ordered by club and name: Post SV (Ohne, Post), SV A twice, TTC Rot & Weiß
    ASSERT_EQ(sp.recordCount(), 5) << "a person matching two ranking rows has two rows";
    EXPECT_EQ(sp.row(1).trimmed("nachname"), "Ohne");
    EXPECT_TRUE(sp.row(1).isEmpty("ttr_2")) << "a blank number matches nobody";
    EXPECT_EQ(sp.row(2).trimmed("nachname"), "Post");
    EXPECT_EQ(sp.row(3).trimmed("bezirk"), "Mittelfranken");
    // The ranking table has 1400 for this row, but the file's own value takes precedence in ttr.
    // The ranking value is still kept beside it in ttr_2, as the next row shows with 1410.
    EXPECT_EQ(sp.row(3).trimmed("ttr"), "1500") << "the file's rating stays";
    EXPECT_EQ(sp.row(4).trimmed("ttr_2"), "1410");
    EXPECT_EQ(sp.row(4).trimmed("bezirk_2"), u8("Mittelfr.-Süd"));
    const dbf::Row rita = sp.row(5);
    EXPECT_EQ(rita.trimmed("verein"), u8("TTC Rot & Weiß"));
    EXPECT_EQ(rita.bytes("club_name").trimmed(), "TTC Rot &amp; Wei\xC3\x9F");
    EXPECT_EQ(rita.trimmed("ttr"), "1650") << "a missing rating comes from the ranking row";
    EXPECT_EQ(rita.trimmed("bezirk"), "Oberbayern");
    EXPECT_EQ(rita.trimmed("verein_2"), u8("TTC Rot & Weiß"));
    EXPECT_EQ(staged->result(), "   2") << "Post and Ohne have no rating";

    // without the ranking table the three have none
    QFile::remove(r.dir.file("ttr_Tabelle.dbf"));
    // The same download is read again with the ranking file gone. Rita, who had received 1650 from
    // it, now counts as unrated too, and the rows keep the order of the file because nothing was
    // joined.
    const auto plain = r.read(fx::xml(d));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->result(), "   3");
    EXPECT_EQ(plain->tables.spielerTtr->row(1).trimmed("nachname"), "Rot") << "file order";
}

TEST(ParticipantDownloadReading, ARankingTableLackingAColumnJoinsWhatItCan) {
    struct Case {
        const char* what;
        dbf::Structure fields;
        const char* ttr2;
        const char* bezirk2;
    };
    // Number and club are both needed for a match, so without either column both joined fields
    // stay blank. Without TTR or Bezirk the match still happens, and the other value arrives.
    const Case cases[] = {
        {"without InternalNr", {dbf::C("Verein", 30), dbf::C("TTR", 4), dbf::C("Bezirk", 15)}, "", ""},
        {"without Verein", {dbf::C("InternalNr", 13), dbf::C("TTR", 4), dbf::C("Bezirk", 15)}, "", ""},
        {"without TTR", {dbf::C("InternalNr", 13), dbf::C("Verein", 30), dbf::C("Bezirk", 15)}, "", "Schwaben"},
        {"without Bezirk", {dbf::C("InternalNr", 13), dbf::C("Verein", 30), dbf::C("TTR", 4)}, "1300", ""},
    };
    for (const Case& c : cases) {
        Reading r;
        r.ranking({{"NU1", "Post SV", "1300", "Schwaben"}}, c.fields);
        fx::Download d;
        d.competitions = {{"Einzel", "Herren", "", {fx::single("P1", fx::person("Post", "Paul", "NU1", "Post SV"))}}};
        const auto staged = r.read(fx::xml(d));
        ASSERT_TRUE(staged) << c.what;
        const dbf::Table& sp = *staged->tables.spielerTtr;
        ASSERT_EQ(sp.recordCount(), 1) << c.what;
        // The joined fields exist whatever the ranking table lacks; a missing column shows as a
        // blank value and does not refuse the download.
        EXPECT_EQ(sp.str(1, sp.fieldIndex(u"ttr_2")).trimmed(), c.ttr2) << c.what;
        EXPECT_EQ(sp.str(1, sp.fieldIndex(u"bezirk_2")).trimmed(), c.bezirk2) << c.what;
    }
}

TEST(ParticipantDownloadReading, KeepsWhatGoesBackWholeAndTellsWhatTheUploadCannotHold) {
    Reading r;
    fx::Person longName = fx::person(QByteArray(29, 'a') + "\xC3\x9F", "Maximilian", "NU1");  // 31 bytes
    // Fifteen letters, a blank and the first name make 26 characters, which lets the check of the
    // name field below show its cut at 20: Abcdefghijklmno Maxi.
    fx::Person fifteen = fx::person("Abcdefghijklmno", "Maximilian", "NU2");
    fx::Download d;
    // The remark C is appended to the shown age group, giving Herren C, while age_group0 and
    // ttr_remark keep the two parts apart.
    d.competitions = {{"Einzel", "Herren", "C", {fx::single("P1", longName), fx::single("P2", fifteen)}},
                      {"Einzel", "Damen", "", {fx::single("P3", fx::person("Frau", "Eva", "NU3"))}}};
    // The overlong tag is made by editing the finished bytes, since the fixture has no field for
    // an additional attribute.
    QByteArray bytes = fx::xml(d);
    // the second start tag over 508 bytes
    bytes.replace("age-group=\"Damen\"", "age-group=\"Damen\" info=\"" + QByteArray(500, 'i') + "\"");
    const auto staged = r.read(bytes);
    ASSERT_TRUE(staged);
    dbf::Table& t = *staged->tables.tournament;
    EXPECT_EQ(t.row(1).trimmed("age_group"), "Herren C");
    EXPECT_EQ(t.row(1).trimmed("bttv"), "BTTV");
    EXPECT_EQ(t.row(1).trimmed("ttr_remark"), "C");
    EXPECT_EQ(t.row(1).trimmed("age_group0"), "Herren");
    // The lengthened tag has 625 bytes: 117 for the usual Damen tag and 508 for the info
    // attribute. Two fields of 254 hold 508 of them, so the last 117 are lost, which is why the
    // user is warned.
    EXPECT_EQ(t.row(2).bytes("competitio").size(), 254);
    EXPECT_EQ(t.row(2).bytes("competit_1").size(), 254) << "cut to its field";

    dbf::Table& gnd = *staged->tables.gndPlayer;
    // The field holds 30 bytes and the ß takes bytes 30 and 31. Cutting at 30 would leave half a
    // letter, so the whole letter goes and a blank fills the field. The repaired nachname needs
    // one byte for it and stays complete.
    EXPECT_EQ(gnd.row(1).bytes("lastname"), QByteArray(29, 'a') + ' ') << "cut before the last character";
    EXPECT_EQ(gnd.row(1).trimmed("nachname"), QString(29, 'a') + u8("ß"));
    EXPECT_EQ(gnd.row(1).trimmed("age_group"), "Herren C");
    EXPECT_EQ(gnd.row(2).str("name"), "Abcdefghijklmno Maxi");

    const auto msgs = r.messages();
    // The warning about the long tag comes before the count of its own competition and does not
    // stop the reading.
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].text,
              "Einzel - Herren C" + QString(29, ' ') + ":         2  Teilnehmer hinzugef" + u8("ü") + "gt !");
    EXPECT_EQ(msgs[1].title, "ACHTUNG:  Turnier-Ergebnisse so nicht einspielbar !");
    EXPECT_EQ(msgs[1].text, "Competition-Daten von Click-tt zu gro" + u8("ß") + " (max = 508 Byte)\nUnn" + u8("ö") +
                                "tige Texte im Turnierantrag bitte weglassen ! (Damen)\n"
                                "Danach neu aktualisieren !");
    EXPECT_EQ(msgs[2].text, "Einzel - Damen:         1  Teilnehmer hinzugef" + u8("ü") + "gt !");
}

TEST(ParticipantDownloadReading, ARefreshReadsWithoutTheCompetitionsMessages) {
    // No tournament is stored here, so the refresh has no other name to ask about and the desk
    // must stay silent altogether.
    Reading r;
    const auto staged = r.read(fx::xml(twoCompetitions()), kNeuEinlesen);
    ASSERT_TRUE(staged);
    EXPECT_TRUE(r.messages().empty());
}

TEST(ParticipantDownloadReading, AsksWhenTheTournamentIsTheStoredOneOrAnotherAndStopsOnNo) {
    Reading r;
    r.stored("Kreis Turnier");
    fx::Download d = twoCompetitions();
    // The new name begins with the stored one and therefore counts as the same tournament, which
    // is what a new tournament asks about.
    d.name = "Kreis Turnier 2";
    const auto before = r.dir.snapshot();
    r.desk().answers = {platform::Answer::No};
    EXPECT_FALSE(r.read(fx::xml(d)));
    const auto msgs = r.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "ACHTUNG: ACHTUNG:");
    EXPECT_EQ(msgs[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(msgs[0].icon, platform::Icon::Stop);
    EXPECT_EQ(msgs[0].defaultButton, 0);
    EXPECT_TRUE(msgs[0].text.startsWith("ACHTUNG:  Dies ist das selbe Turnier !!\n\n"));
    auto after = r.dir.snapshot();
    // The offered download was written after the snapshot and is taken out, so what remains is a
    // comparison of the tables' own bytes.
    after.erase(r.dir.file("download.xml"));
    EXPECT_EQ(after, before);
    // Stopping on No must also release the tables that the question needed, not just leave their
    // contents alone.
    for (const char* t : {"Tournament", "ak_code", "ko_teiln"}) EXPECT_FALSE(r.t.tables().isOpen(t)) << t;

    // a refresh with a file of another name
    r.desk().shown.clear();
    // Kreis is shorter than the stored Kreis Turnier, so it does not begin with it and counts as
    // another tournament. The reverse order, a stored Kreis and a file Kreis Turnier, would match.
    d.name = "Kreis";
    r.desk().answers = {platform::Answer::No};
    EXPECT_FALSE(r.read(fx::xml(d), kNeuEinlesen));
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].title, "ACHTUNG vermutlich falsche Turnier-Daten !");
    EXPECT_EQ(r.messages()[0].text,
              "DIES SIND DATEN VON: \n\n       Kreis\n\nVORHANDENRS TURNIER :\n\n       Kreis "
              "Turnier\n\nTROTZDEM WEITERMACHEN ?");

    // Yes goes on
    r.desk().shown.clear();
    r.desk().answers = {platform::Answer::Yes};
    EXPECT_TRUE(r.read(fx::xml(d), kNeuEinlesen));
}

// Both modes take the file's tournament as the stored one when its repaired name begins with the
// stored name: a newer download named "... (neu)" is the same tournament to the refresh (no
// question) and to the new tournament (its question); an empty stored name matches every name.
TEST(ParticipantDownloadReading, TakesANameBeginningWithTheStoredOneAsTheSameTournamentInBothModes) {
    // The stored name comes first and the file's name second, as in sameTournament; the rule is
    // not symmetric, so swapping them changes the outcome. It also distinguishes upper and lower
    // case, as the last case shows.
    struct Case {
        const char* stored;
        const char* file;
        bool same;
    };
    const Case cases[] = {
        {"Kreis Turnier", "Kreis Turnier", true},
        {"Kreis Turnier", "Kreis Turnier 2", true},
        {"Bezirksmeisterschaft K\xC3\xB6ln 2024", "Bezirksmeisterschaft K\xC3\xB6ln 2024 (neu)", true},
        {"", "Bezirk", true},
        {"Kreis Turnier", "Kreis", false},
        {"Kreis Turnier", "Bezirk", false},
        {"Kreis Turnier", "kreis turnier", false},
    };
    for (const Case& c : cases) {
        for (const QString& mode : {kNeuEinlesen, kNeuesTurnier}) {
            SCOPED_TRACE(::testing::Message() << c.stored << " / " << c.file << " " << mode.toStdString());
            EXPECT_EQ(sameTournament(u8(c.stored), u8(c.file)), c.same);
            Reading r;
            r.stored(u8(c.stored));
            fx::Download d = twoCompetitions();
            d.name = c.file;
            // An answer is queued in each run, including those where no question is expected, so
            // the reading can go on and the number of questions alone decides the check.
            r.desk().answers = {platform::Answer::Yes};
            ASSERT_TRUE(r.read(fx::xml(d), mode));
            // the refresh asks about another tournament, the new tournament about the same one
            const bool asked = mode == kNeuEinlesen ? !c.same : c.same;
            const QString question =
                mode == kNeuEinlesen ? u8("ACHTUNG vermutlich falsche Turnier-Daten !") : u8("ACHTUNG: ACHTUNG:");
            int questions = 0;
            // Counted by title, because a new tournament also shows the messages of its
            // competitions.
            for (const auto& m : r.messages()) questions += m.title == question;
            EXPECT_EQ(questions, asked ? 1 : 0);
        }
    }
}

struct Refused {
    const char* what;
    QByteArray bytes;  // empty: a file over the size limit
    const char* begins;
    const char* title;
    platform::Icon icon;
};

class RefusedDownload : public testing::TestWithParam<Refused> {};

TEST_P(RefusedDownload, LeavesEveryTableByteForByte) {
    const Refused& c = GetParam();
    Reading r;
    // an old tournament with its federation tables
    r.stored("Altes Turnier");
    r.t.participants(3).discipline("E_A", "Herren", 16);
    r.t.fullBlock("E_A", 16, 3);
    r.t.tables().create("Spieler_ttr", store::def::spieler_ttr());
    // Closed before the snapshot, so the comparison starts from what is on disk and no table is
    // left open by the setup.
    r.t.closeAll();
    const auto before = r.dir.snapshot();
    if (c.bytes.isEmpty()) {
        QFile big(r.dir.file("download.xml"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Growing the file to one byte above the limit avoids building its content in memory, so
        // this case queues the path itself and does not go through offer().
        ASSERT_TRUE(big.resize(kDownloadFileLimit + 1));
        big.close();
        r.desk().files.push_back(r.dir.file("download.xml"));
    } else {
        r.offer(c.bytes);
    }
    EXPECT_FALSE(xml_ko_einlesen2(r.t.tables(), r.desk(), kNeuesTurnier));
    const auto msgs = r.messages();
    // One message means the refusal comes alone: neither a participant count nor a question about
    // the stored tournament may appear with it.
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].text.startsWith(u8(c.begins))) << msgs[0].text;
    EXPECT_EQ(msgs[0].title, u8(c.title));
    EXPECT_EQ(msgs[0].icon, c.icon);
    // The title test separates the kinds of refusal: the general one has two blanks after the
    // colon and must name the file and say that nothing changed. The missing age group has the
    // bare title, and the two wrong-file cases have no stop icon, so they are not held to that.
    if (c.icon == platform::Icon::Stop && QByteArray(c.title).startsWith("ACHTUNG:  ")) {
        EXPECT_TRUE(msgs[0].text.contains(r.dir.file("download.xml"))) << "names the file";
        EXPECT_TRUE(msgs[0].text.endsWith(nothingChanged()));
    }
    auto after = r.dir.snapshot();
    after.erase(r.dir.file("download.xml"));
    // The maps are compared as a whole, so an added or deleted file is noticed as well as a
    // changed one.
    EXPECT_EQ(after, before);
}

QByteArray withHead(const QByteArray& head) {
    QByteArray b = fx::xml(twoCompetitions());
    // Drops the first line, which is the declaration, up to and including its line feed. The new
    // head has to bring its own line end.
    return head + b.mid(b.indexOf('\n') + 1);
}

// The entities nest six times six, so the name would expand to 36 times haha, just 144 characters.
// The file must be refused even though the expanded text is small, so a limit on its size alone
// would not do.
QByteArray laughs() {
    QByteArray b = fx::xml(twoCompetitions());
    b.insert(b.indexOf("<tournament"),
             "<!DOCTYPE tournament [<!ENTITY a \"haha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]>\n");
    // The reference is placed in the tournament's name attribute, so the entities are really used
    // and not merely declared.
    b.replace("Kreis Turnier", "&c;");
    return b;
}

const char* const kDownload = "ACHTUNG:  Benötigt wird ein DownLoad-File von Click-tt";

// Most cases damage the valid two-competition download in one place. The NUL needs an explicit
// length of 4, since a C string would end at K. The nesting case puts 14 levels below players. The
// age group is removed from the doubles alone, so one faulty competition refuses the whole file
// although the singles before it are complete.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDownload,
    testing::Values(
        Refused{"billion laughs", laughs(), "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"an undeclared entity", QByteArray(fx::xml(twoCompetitions())).replace("Kreis Turnier", "Kreis&nbsp;T"),
                "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"a truncated file", fx::xml(twoCompetitions()).left(700), "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"ISO-8859-15",
                QByteArray(withHead("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"))
                    .replace("Meier",
                             "M\xFC"
                             "ller"),
                "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"a NUL", QByteArray(fx::xml(twoCompetitions())).replace("Kurz", QByteArray("K\0rz", 4)), "Die Datei",
                kDownload, platform::Icon::Stop},
        Refused{
            "nested too deep",
            QByteArray(fx::xml(twoCompetitions()))
                .replace("<players>", "<players>" + QByteArray("<p>").repeated(14) + QByteArray("</p>").repeated(14)),
            "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"invalid bytes", QByteArray(fx::xml(twoCompetitions())).replace("Kurz", "K\xFCrz"), "Die Datei",
                kDownload, platform::Icon::Stop},
        Refused{"over the limit", {}, "Die Datei", kDownload, platform::Icon::Stop},
        Refused{"no competition", "<tournament name=\"Kreis\"></tournament>",
                "Falsches XML-File:  Keine Teilnehmer aus click-tt vorhanden !", kDownload, platform::Icon::None},
        Refused{"an upload file",
                QByteArray(fx::xml(twoCompetitions())).replace("</players>", "</players><matches></matches>"),
                "Falsches XML-File: Dies ist ein UPLOAD-File (Ergebniss für click-tt)", kDownload,
                platform::Icon::None},
        Refused{
            "a competition without age group",
            QByteArray(fx::xml(twoCompetitions())).replace("age-group=\"Herren\" type=\"Doppel\"", "type=\"Doppel\""),
            "Import-Teilnehmer-Daten-File fehlerhaft !", "ACHTUNG:", platform::Icon::Stop}),
    [](const testing::TestParamInfo<Refused>& i) { return testing_support::caseName(i.param.what); });

TEST(ParticipantDownloadReading, ACancelledDialogReadsNothingAndSaysNothing) {
    Reading r;
    // No file was queued on the desk, which the dialog reports as a cancel. The count below shows
    // that the dialog did open once, so the silence is not due to the reading ending earlier.
    EXPECT_FALSE(xml_ko_einlesen2(r.t.tables(), r.desk(), kNeuesTurnier));
    EXPECT_EQ(r.desk().count("file"), 1);
    EXPECT_TRUE(r.messages().empty());
}

}  // namespace

// The result upload file: the document in the order click-TT reads it, the competitions' rows
// and players, the pair persons, the marks and tables written after the file, the refusals, and
// the broken inputs that must neither give a malformed file nor change anything.
#include "federation/upload_file.h"

#include "federation/doubles_check.h"
#include "federation/download_file.h"
#include "store/definitions.h"
#include "support/failing_writes.h"
#include "support/ko_export_fixture.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace federation;
using testing_support::ExportMatch;

namespace {

// Builds the tables of a small tournament in a temporary folder, runs xml_ko_erstellen2 with a
// prepared answer to the save dialog, and compares the file's bytes, the marks in ko_Export, the
// Players table and the messages. A test fills the tables through the Upload fixture first and
// calls run() last, since the run reads what those steps stored. The refusal and failure tests
// compare a snapshot of the folder from before the run with one from after it. The last test
// leaves the upload aside and calls doppFehlerRows directly on brackets and registrations it sets
// up itself.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Ends in a line break and two blanks on purpose: the upload must drop the blanks before the first
// competition and keep the line break.
const QByteArray kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tournament name=\"Kreis\" tournament-id=\"T-7\">\r\n  ";

// extra goes in unchanged before the closing bracket, so it has to bring its own leading blank.
QByteArray startTag(const QByteArray& ageGroup, const QByteArray& type, const QByteArray& extra = {}) {
    return "<competition start-date=\"2025-03-08 09:00\" ttr-remarks=\"\" age-group=\"" + ageGroup + "\" type=\"" +
           type + "\"" + extra + ">";
}

// The tag is what the upload has to repeat byte for byte; ageGroup and type are stored beside it
// and must be given to match it, as nothing here reads them out of the tag.
struct Competition {
    QByteArray tag;
    QString ageGroup, type;
};

// One person of Spieler_ttr; what a test does not name follows from the id.
struct Person {
    QByteArray player;
    QByteArray lastname, firstname, club;
    QByteArray internalnr, licence;
    // Also decides the stored type: "Einzel" becomes "single", anything else "double".
    QString type0 = QStringLiteral("Einzel");
    QString ageGroup = QStringLiteral("Herren");
};
// P1 gives the number NUP1 and the licence LNUP1. The two partners of a pair share the id and
// therefore the names, so a test tells them apart by passing internalnr.
Person person(const QByteArray& id, const QByteArray& internalnr = {}) {
    Person p;
    p.player = id;
    p.lastname = "Last" + id;
    p.firstname = "First" + id;
    p.club = "Club " + id;
    p.internalnr = internalnr.isEmpty() ? "NU" + id : internalnr;
    p.licence = "L" + p.internalnr;
    return p;
}

struct Upload {
    // Declared before the tournament, which takes its path from it; the tournament is then also
    // destroyed before the folder.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};

    void tournament(const std::vector<Competition>& comps, const QByteArray& head = kHead) {
        dbf::Table& tour = t.tables().use("Tournament").table();
        for (const Competition& c : comps) {
            const int r = tour.appendBlank();
            // The start tag is stored as two pieces and the number of blanks at the cut, because a
            // blank at the edge of a field could not be told from the field's padding.
            const StartTagPieces p = splitStartTag(c.tag);
            tour.setBytes(r, tour.requireField(u"competitio"), p.first);
            tour.setNum(r, tour.requireField(u"c_leer_c"), p.blanks);
            tour.setBytes(r, tour.requireField(u"competit_1"), p.second);
            tour.row(r).setStr("age_group", c.ageGroup);
            tour.row(r).setBytes("age_group0", c.ageGroup.toUtf8());
            tour.row(r).setStr("type", c.type);
            // The head of the file belongs to the whole download, so the first record alone
            // carries it.
            if (r == 1) tour.row(r).setBlob("file_kopf", head);
        }
        // Closes the tables so that the run, or a snapshot, starts from what is stored on disk.
        t.closeAll();
    }
    // Creates Spieler_ttr anew. A test that skips this call therefore runs without the table.
    void persons(const std::vector<Person>& persons) {
        dbf::TablePtr sp = dbf::Table::create(dir.file("Spieler_ttr.dbf"), store::def::spieler_ttr());
        for (const Person& p : persons) {
            const dbf::Row r = sp->row(sp->appendBlank());
            r.setBytes("player", p.player);
            r.setBytes("lastname", p.lastname);
            r.setBytes("firstname", p.firstname);
            r.setBytes("club_name", p.club);
            r.setBytes("internalnr", p.internalnr);
            r.setBytes("licence_nr", p.licence);
            r.setStr("club_nr", "101");
            r.setStr("sex", "1");
            r.setStr("geb_jahr", "1980");
            // Text fields are decoded from the same UTF-8 bytes that the byte fields take
            // unchanged.
            r.setStr("name", QString::fromUtf8(p.lastname + " " + p.firstname));
            r.setStr("verein", QString::fromUtf8(p.club));
            r.setStr("age_group", p.ageGroup);
            r.setStr("type0", p.type0);
            r.setStr("type", p.type0 == u"Einzel" ? "single" : "double");
        }
        sp->close();
    }
    // ko_Export with the rows; the points follow the sets.
    void rows(const std::vector<ExportMatch>& rows) {
        // Writes one record per match in the given order; the loop below relies on this when it
        // pairs record r with rows[r - 1].
        testing_support::writeExport(dir.path(), rows);
        dbf::TablePtr e = dbf::Table::open(dir.file("ko_Export.dbf"));
        for (int r = 1; r <= e->recordCount(); ++r) {
            // Equal sets count for side B here, because only a strict lead gives side A the point.
            const bool a = e->row(r).integer("satz_a") > e->row(r).integer("satz_b");
            e->row(r).setNum("punkt_a", a ? 1 : 0);
            e->row(r).setNum("punkt_b", a ? 0 : 1);
            e->row(r).setBytes("player_a", rows[size_t(r - 1)].player_a.toUtf8());
            e->row(r).setBytes("player_b", rows[size_t(r - 1)].player_b.toUtf8());
        }
        e->close();
    }
    QString path() const { return dir.file("upload.xml"); }
    // The answer has to be queued before the call, since the dialog is answered from the desk's
    // list. An empty answer means the usual path. The result is empty if the file cannot be
    // opened, and after a failed save it can be the content of an older file.
    QByteArray run(const QString& answer = {}) {
        t.desk().saveFiles.push_back(answer.isEmpty() ? path() : answer);
        xml_ko_erstellen2(t.tables(), t.desk());
        QFile f(answer.isEmpty() ? path() : answer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    dbf::TablePtr table(const char* name) { return dbf::Table::open(dir.file(name), dbf::OpenMode::Shared); }
    // The marks in record order: the tests expect 3 on a match assigned to a competition and 0 on
    // one that is not.
    std::vector<int> akTour() {
        std::vector<int> v;
        const dbf::TablePtr e = table("ko_Export.dbf");
        for (int r = 1; r <= e->recordCount(); ++r) v.push_back(int(e->row(r).integer("ak_tour")));
        return v;
    }
    // Returns the texts of plain messages without their titles; a test that needs the title reads
    // it from the desk.
    QStringList messages() {
        QStringList m;
        for (const auto& s : t.desk().shown)
            if (s.kind == "message") m << s.text;
        return m;
    }
};

// saetze is in the packed form, so 30 is 3:0 and 31 is 3:1, while 0 makes a match without a
// result. The set cells keep the fixture's defaults unless a test sets them.
ExportMatch row(int spiel, const char* a, const char* b, int saetze, int ok = 3) {
    ExportMatch m;
    m.spiel = spiel;
    m.bemerkung = "Herren";
    m.player_a = a;
    m.player_b = b;
    m.saetze = saetze;
    m.ok = ok;
    m.name_a = QStringLiteral("Name %1").arg(a);
    m.name_b = QStringLiteral("Name %1").arg(b);
    return m;
}

// Spells out the exact bytes, including the blank before the bracket that closes the player's
// start tag and the ttr of 0. It fits persons made by person() with the id alone.
QByteArray singlesElement(const QByteArray& id) {
    return "<player type=\"single\" id=\"" + id + "\" ><person licence-nr=\"LNU" + id + "\" lastname=\"Last" + id +
           "\" ttr=\"0\" club-name=\"Club " + id + "\" firstname=\"First" + id + "\" club-nr=\"101\" internal-nr=\"NU" +
           id + "\" sex=\"1\" birthyear=\"1980\"/></player>";
}

TEST(UploadFile, WritesHeadCompetitionsPlayersAndMatchesInClickTtsOrder) {
    Upload u;
    u.tournament(
        {{startTag("Herren", "Einzel"), "Herren", "Einzel"}, {startTag("Damen", "Einzel"), "Damen", "Einzel"}});
    u.persons({person("P1"), person("P2"), person("P3"), person("P8"), person("P9")});
    // The games are the sums over the cells: 11 + 11 + 11 = 33 for side A and 5 + 7 + 9 = 21 for
    // side B.
    ExportMatch three = row(1, "P1", "P2", 30);
    three.sets = {"11 5", "11 7", "11 9"};
    ExportMatch finale = row(2, "P2", "P3", 31);  // P2 on side A here: listed once
    finale.gruppe = "Finale";
    // P8 and P9 have person records, so their absence from the file can come only from the missing
    // result.
    ExportMatch noResult = row(3, "P8", "P9", 0);  // assigned, but neither written nor listed
    ExportMatch doubles = row(4, "P1", "P2", 30);  // no doubles competition
    doubles.type0 = "Doppel";
    // ok is 0 here; the match keeps the mark 0 although its ids and result equal those of the
    // first row.
    ExportMatch noIds = row(5, "P1", "P2", 30, 0);
    u.rows({three, finale, noResult, doubles, noIds});

    const QByteArray file = u.run();
    // The Damen competition has no matches and is still written, with empty players and matches
    // elements. Attribute order and blanks count, since the comparison is of whole files.
    const QByteArray want =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tournament name=\"Kreis\" tournament-id=\"T-7\">\r\n" +
        startTag("Herren", "Einzel") + "<players>" + singlesElement("P1") + singlesElement("P2") +
        singlesElement("P3") +
        "</players><matches>"
        "<match games-b=\"21\" matches-b=\"0\" sets-b=\"0\" games-a=\"33\" matches-a=\"1\" sets-a=\"3\" "
        "set-b-7=\"0\" set-b-6=\"0\" set-b-5=\"0\" set-b-4=\"0\" set-b-3=\"9\" set-b-2=\"7\" set-b-1=\"5\" "
        "set-a-7=\"0\" set-a-6=\"0\" set-a-5=\"0\" set-a-4=\"0\" set-a-3=\"11\" set-a-2=\"11\" set-a-1=\"11\" "
        "player-b=\"P2\" player-a=\"P1\" scheduled=\"\" group=\"Runde 1\" nr=\"1\"/>"
        "<match games-b=\"32\" matches-b=\"0\" sets-b=\"1\" games-a=\"41\" matches-a=\"1\" sets-a=\"3\" "
        "set-b-7=\"0\" set-b-6=\"0\" set-b-5=\"0\" set-b-4=\"7\" set-b-3=\"9\" set-b-2=\"11\" set-b-1=\"5\" "
        "set-a-7=\"0\" set-a-6=\"0\" set-a-5=\"0\" set-a-4=\"11\" set-a-3=\"11\" set-a-2=\"8\" set-a-1=\"11\" "
        "player-b=\"P3\" player-a=\"P2\" scheduled=\"\" group=\"Finale\" nr=\"2\"/>"
        "</matches></competition>" +
        startTag("Damen", "Einzel") + "<players></players><matches></matches></competition></tournament>";
    EXPECT_EQ(file, want);
    // The third match is marked although it is not in the file: the mark records the assignment to
    // a competition, not the writing.
    EXPECT_EQ(u.akTour(), (std::vector<int>{3, 3, 3, 0, 0}));

    const dbf::TablePtr players = u.table("Players.dbf");
    QStringList ids;
    for (int r = 1; r <= players->recordCount(); ++r)
        ids << players->row(r).trimmed("player") + "/" + players->row(r).trimmed("internalnr");
    // P2 plays in both written matches, once on each side, and may appear only once.
    EXPECT_EQ(ids, (QStringList{"P1/NUP1", "P2/NUP2", "P3/NUP3"}));
    EXPECT_EQ(u.messages(),
              QStringList{u8("E R L E D I G T  !!\n\nErgebnisse als XML-Datei fürs Click-tt gespeichert!\n\n") +
                          QDir::toNativeSeparators(u.path())});
    const auto& save = u.t.desk().saveChoices.at(0);
    EXPECT_EQ(save.prompt, "Click-tt Upload Datei");
    EXPECT_EQ(save.proposedName, "KO_Turnier_Ergebnisse.xml");
    EXPECT_EQ(save.types, QStringList{"xml"});
}

TEST(UploadFile, APairIsWrittenOnlyWithTwoDifferentPersons) {
    Upload u;
    u.tournament({{startTag("Herren", "Doppel"), "Herren", "Doppel"}});
    // Sets the type to doubles, because a person with the default type would be registered for the
    // singles.
    auto pairPerson = [](const QByteArray& id, const QByteArray& nr) {
        Person p = person(id, nr);
        p.type0 = "Doppel";
        return p;
    };
    // Pairs are told apart by the federation number. D4 is complete because its third record
    // brings a second number, NU6, after NU5 came twice; D3 never gets one.
    u.persons({pairPerson("D1", "NU1"), pairPerson("D1", "NU2"),
               // D2: one person only; D3: the same person twice; D4: a repeat before the partner
               pairPerson("D2", "NU3"), pairPerson("D3", "NU4"), pairPerson("D3", "NU4"), pairPerson("D4", "NU5"),
               pairPerson("D4", "NU5"), pairPerson("D4", "NU6")});
    ExportMatch a = row(1, "D1", "D2", 30), b = row(2, "D3", "D4", 30);
    a.type0 = b.type0 = "Doppel";
    u.rows({a, b});
    const QByteArray file = u.run();
    EXPECT_TRUE(xmlProblem(file).isEmpty()) << xmlProblem(file).toStdString();
    EXPECT_TRUE(file.contains("<player type=\"double\" id=\"D1\" ><person licence-nr=\"LNU1\""));
    EXPECT_TRUE(file.contains("internal-nr=\"NU1\" sex=\"1\" birthyear=\"1980\"/><person licence-nr=\"LNU2\""));
    EXPECT_TRUE(file.contains("internal-nr=\"NU6\" sex=\"1\" birthyear=\"1980\"/></player>"));
    EXPECT_FALSE(file.contains("id=\"D2\""));
    EXPECT_FALSE(file.contains("id=\"D3\""));
    // Leaving out the player element does not remove the match, so the result still goes up.
    EXPECT_TRUE(file.contains("player-b=\"D2\""));  // the match still names the pair
    // Two persons each for D1 and D4. The incomplete pairs D2 and D3 contribute none, not even the
    // one person that is known.
    EXPECT_EQ(file.count("<person "), 4);

    // the players list takes side A's ids first: D3 before D2
    const QStringList m = u.messages();
    // One message for each incomplete pair and the closing one, which gives their number and the
    // path.
    ASSERT_EQ(m.size(), 3);
    // The message names the match in which the pair plays, not the pair's id.
    EXPECT_EQ(m[0], u8("Datenfehler im Doppel oder Mixed: Herren\n\nRunde 1    Name D3 - Name D4\n\n"
                       "Bitte mit Click-tt XML-Teilnehmerfile aktualisieren !"));
    EXPECT_TRUE(m[1].startsWith(u8("Datenfehler im Doppel oder Mixed: Herren\n\nRunde 1    Name D1 - Name D2")));
    EXPECT_TRUE(m[2].endsWith(u8("2 Datenfehler – siehe Meldungen !\n\n") + QDir::toNativeSeparators(u.path())));
    EXPECT_EQ(u.table("Players.dbf")->recordCount(), 4);
}

TEST(UploadFile, AMissingSinglesPersonLeavesTheMatchAndCountsAsDataError) {
    Upload u;
    u.tournament({{startTag("Herren", "Einzel"), "Herren", "Einzel"}});
    // P7 gets no person record, while the match below names it as side B.
    u.persons({person("P1")});
    u.rows({row(1, "P1", "P7", 30)});
    const QByteArray file = u.run();
    // The check passes although the match refers to a player that is not listed, so this case
    // needs its own message and count.
    EXPECT_TRUE(xmlProblem(file).isEmpty());
    EXPECT_FALSE(file.contains("id=\"P7\""));
    EXPECT_TRUE(file.contains("player-b=\"P7\""));
    const QStringList m = u.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(u8("Datenfehler in der Einzel-Disziplin: Herren\n\nRunde 1    Name P1 - Name P7\n\n")));
    EXPECT_TRUE(m[1].contains(u8("\n\n1 Datenfehler – siehe Meldungen !\n\n")));
}

TEST(UploadFile, ACompetitionWhoseStartTagWasCutIsLeftOutAndNamed) {
    Upload u;
    // The 560 filler bytes alone exceed the 508 bytes that can be stored, so the tag in the table
    // is incomplete and cannot be repeated.
    const QByteArray longTag = startTag("Senioren", "Einzel", " info=\"" + QByteArray(560, 'x') + "\"");
    u.tournament({{startTag("Herren", "Einzel"), "Herren", "Einzel"}, {longTag, "Senioren", "Einzel"}});
    // S1 and S2 are registered, so the cut tag is the only reason for leaving their match out.
    u.persons({person("P1"), person("P2"), person("S1"), person("S2")});
    ExportMatch sen = row(1, "S1", "S2", 30);
    sen.bemerkung = "Senioren";
    u.rows({row(1, "P1", "P2", 30), sen});
    const QByteArray file = u.run();
    EXPECT_TRUE(xmlProblem(file).isEmpty());
    EXPECT_FALSE(file.contains("Senioren"));
    EXPECT_EQ(file.count("<competition "), 1);
    // The match of the omitted competition keeps 0, like one without any competition.
    EXPECT_EQ(u.akTour(), (std::vector<int>{3, 0}));
    // The omission is reported twice: in a message of its own and by name in the closing message,
    // where it does not count as a data error.
    const QStringList m = u.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], u8("Competition-Daten von Click-tt zu groß (max = 508 Byte)\n"
                       "Unnötige Texte im Turnierantrag bitte weglassen ! (Senioren)\nDanach neu aktualisieren !"));
    EXPECT_TRUE(
        m[1].contains(u8("gespeichert!\n\nNicht übertragen (Competition-Daten zu groß): Einzel - Senioren\n\n") +
                      QDir::toNativeSeparators(u.path())));
}

TEST(UploadFile, StoredValuesThatWouldBreakTheMarkupAreWrittenAsReferences) {
    struct Case {
        QByteArray stored, written;
    };
    // A complete reference stays as it is, so "&amp;" is not escaped twice. An ampersand that
    // starts no complete reference becomes "&amp;": "&am" lacks its semicolon, and "&;", "&#;" and
    // "&#x;" have nothing to refer to.
    const Case cases[] = {{"TTC \"Nord\"", "TTC &quot;Nord&quot;"},
                          {"A<B", "A&lt;B"},
                          {"Grün & Weiß", "Grün &amp; Weiß"},
                          {"Grün &amp; Weiß", "Grün &amp; Weiß"},
                          {"SV &#252;ber &#xFC;", "SV &#252;ber &#xFC;"},
                          {"TTC Blau &am", "TTC Blau &amp;am"},
                          {"a &; b &#; c &#x;", "a &amp;; b &amp;#; c &amp;#x;"}};
    for (const Case& c : cases) EXPECT_EQ(attributeBytes(c.stored), c.written) << c.stored.constData();

    Upload u;
    u.tournament({{startTag("Herren", "Einzel"), "Herren", "Einzel"}});
    Person p = person("P1");
    p.club = "TTC Blau &am";  // a reference cut at its field's width
    p.lastname = "O\"Neil";
    u.persons({p, person("P2")});
    ExportMatch m = row(1, "P1", "P2", 30);
    // A cell is cut after its second character, whatever it holds: 7"11 gives 7" for side A and 11
    // for side B, and 11<5 gives 11 and <5.
    m.sets = {"7\"11", "11<5", "11 9"};  // cells and group of an export made before the split took digits only
    m.gruppe = "Runde \"1\"";
    u.rows({m});
    const QByteArray file = u.run();
    // Stored values must not break the document; the checks after this one show that they arrive
    // escaped and are not dropped.
    EXPECT_TRUE(xmlProblem(file).isEmpty()) << xmlProblem(file).toStdString();
    EXPECT_TRUE(file.contains("lastname=\"O&quot;Neil\" ttr=\"0\" club-name=\"TTC Blau &amp;am\""));
    EXPECT_TRUE(file.contains("set-a-2=\"11\" set-a-1=\"7&quot;\""));
    EXPECT_TRUE(file.contains("set-b-2=\"&lt;5\""));
    EXPECT_TRUE(file.contains("group=\"Runde &quot;1&quot;\""));
}

TEST(UploadFile, RefusalsAndACancelledDialogChangeNothing) {
    struct Case {
        const char* name;
        // The first two flags say which tables get filled; cancel leaves the dialog without an
        // answer.
        bool spielerTtr, tournament, cancel;
        // Null stands for a run that must end without a message, as after a cancelled dialog.
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"Cancelled", true, true, true, nullptr, nullptr},
        {"NoSpielerTtr", false, true, false,
         "Datei: 'Spieler_ttr.dbf' fehlt !  Vermutlich kein Click-tt Turnier.\n\n     Vorgang abgebrochen !",
         "ABBRUCH:"},
        {"NoTournament", true, false, false,
         "Das KO-Programm wurde überhaupt noch nicht mit den \n Click-tt Turnierteilnehmer.xml File aktualisiert !\n\n"
         "BITTE AKTUALISIEREN und Vorgang wiederhohlen !",
         "Tournament-Daten fehlen komplett !"},
    };
    for (const Case& c : cases) {
        Upload u;
        if (c.tournament) u.tournament({{startTag("Herren", "Einzel"), "Herren", "Einzel"}});
        if (c.spielerTtr) u.persons({person("P1"), person("P2")});
        u.rows({row(1, "P1", "P2", 30)});
        // Has to come before the snapshot, so that nothing from the setup is still waiting to be
        // written when the folder is compared.
        u.t.closeAll();
        const auto before = u.dir.snapshot();
        if (!c.cancel) u.t.desk().saveFiles.push_back(u.path());
        xml_ko_erstellen2(u.t.tables(), u.t.desk());
        EXPECT_EQ(u.dir.snapshot(), before) << c.name;
        const QStringList m = u.messages();
        if (c.text) {
            ASSERT_EQ(m.size(), 1) << c.name;
            EXPECT_EQ(m[0], u8(c.text));
            // The title is not part of messages(), so it is taken from the last thing shown.
            EXPECT_EQ(u.t.desk().shown.back().title, u8(c.title));
        } else {
            EXPECT_TRUE(m.isEmpty());
        }
    }
}

TEST(UploadFile, ATextThatDoesNotReadBackOrAFailedWriteLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        bool damagedTag;
        // Saves into a folder that does not exist, while the old upload.xml stays in its usual
        // place.
        bool missingFolder;
        bool diskFull;
        const char* why;  // "%1": the folder
    };
    // The expected reason breaks off after "Zeile " because only the start of the message is
    // compared; the position behind it is left open.
    const Case cases[] = {{"DamagedStartTag", true, false, false,
                           "Der erzeugte Text ist kein gültiges XML: Der Text ist nicht wohlgeformt (Zeile "},
                          {"FolderMissing", false, true, false, "Den Ordner %1 gibt es nicht."},
                          {"DiskFull", false, false, true, "Der Datenträger ist voll."}};
    for (const Case& c : cases) {
        // Optional, so that writes fail in the disk-full case alone and work again once the loop
        // body ends. It is armed before the tables are filled, so the setup has to succeed under
        // it.
        std::optional<testing_support::FailingWrites> full;
        if (c.diskFull) full.emplace(platform::testing::WriteStep::LastBlock, "upload");
        Upload u;
        // a damaged start tag of the table still ends in a double quote and ">"
        const QByteArray tag =
            c.damagedTag ? QByteArray("<competition start-date=\"1\" <age=\"x\">") : startTag("Herren", "Einzel");
        u.tournament({{tag, "Herren", "Einzel"}});
        u.persons({person("P1"), person("P2")});
        u.rows({row(1, "P1", "P2", 30)});
        // Puts a doubles table in place beforehand, so the snapshot also shows whether a failed
        // run replaced it.
        testing_support::writeDoppFehler(u.dir.path(), {{"A", "B", "D1", "D1", false}});
        // An earlier upload under the same name has to survive the failure with its content.
        u.dir.write("upload.xml", "old file");
        u.t.closeAll();
        const auto before = u.dir.snapshot();
        const QString target = c.missingFolder ? u.dir.file("gone/upload.xml") : u.path();
        // The returned bytes are ignored: after a failure they are at best those of the old file.
        u.run(target);
        EXPECT_EQ(u.dir.snapshot(), before) << c.name;
        const QStringList m = u.messages();
        ASSERT_EQ(m.size(), 1) << c.name;
        // Changes the text of the missing-folder case only; the other reasons hold no placeholder.
        const QString why = u8(c.why).replace("%1", QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        EXPECT_TRUE(m[0].startsWith(u8("Die Click-tt Upload Datei wurde nicht gespeichert:\n\n") +
                                    QDir::toNativeSeparators(target) + "\n\n" + why))
            << m[0].toStdString();
        EXPECT_TRUE(m[0].endsWith(u8("Eine bisherige Datei dieses Namens bleibt unverändert.")));
    }
}

TEST(DoublesCheck, EveryPlacedPairWithItsClickTtIdsAndTheMark) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    t.participants(6).discipline("D_A", "Dopp.Herren", 16, true).discipline("D_B", "Mix.Herren", 16, true);
    dbf::Table& disz = t.tables().use("ko_disz").table();
    // The two disciplines created above are records 16 and 17 of the table. A different number of
    // records before them would shift both.
    disz.row(16).setStr("age_group", "Herren");
    disz.row(16).setLogic("diff", true);
    disz.row(17).setStr("age_group", "Herren");
    dbf::Table& teiln = t.tables().use("ko_teiln").table();
    // Stops at 5 on purpose: participant 6 keeps an empty federation number.
    for (int r = 1; r <= 5; ++r) teiln.row(r).setStr("internalnr", QStringLiteral("NU%1").arg(r));
    // Seeds a bracket of 16 for the discipline. The pairs are given as participant numbers, and a
    // number without a participant, such as 9, is accepted here.
    auto pairs = [&](const QString& code, const std::vector<std::pair<int, int>>& p) {
        std::vector<bracket::Entrant> e;
        for (auto [a, b] : p) e.push_back({a, b, QStringLiteral("Pair %1").arg(a)});
        bracket::appendBlock(t.zeit(), code, 16, e, false);
    };
    // D_A: 1/2 registered together, 3/4 with other partners, 5 with 9 (not a participant);
    // D_B: 1/6, where 6 has no federation number and 1 only a doubles entry
    pairs("D_A", {{1, 2}, {3, 4}, {5, 9}});
    pairs("D_B", {{1, 6}});
    // A temporary table handed over by pointer, so this test needs no Spieler_ttr in the folder.
    dbf::TablePtr sp = dbf::Table::createTemp(store::def::spieler_ttr());
    auto reg = [&](const char* id, const char* nr, const char* type0, const char* name) {
        const dbf::Row r = sp->row(sp->appendBlank());
        r.setStr("player", id);
        r.setStr("internalnr", nr);
        r.setStr("age_group", "Herren");
        r.setStr("type0", type0);
        r.setStr("name", QString::fromUtf8(name));
        r.setStr("verein", "Langer Vereinsname e.V.");
        r.setStr("geb_jahr", "1977");
    };
    reg("D12", "NU1", "Doppel", "Müller Hans");
    reg("D12", "NU2", "Doppel", "Maier Udo");
    reg("D3", "NU3", "Doppel", "Kurz Tim");
    reg("D4", "NU4", "Doppel", "Lang Ulf");
    reg("D5", "NU5", "Doppel", "Weiß Max");
    // An entry without id and number. Participant 6 has an empty number too, and the two must not
    // be matched: the expected row shows "Name6 Vorname6", not "Ohne Nummer".
    reg("", "", "Mixed", "Ohne Nummer");
    const dbf::TablePtr out = doppFehlerRows(disz, t.zeit(), teiln, sp.get());
    QStringList got;
    for (int r = 1; r <= out->recordCount(); ++r) {
        const dbf::Row x = out->row(r);
        got << QStringList{x.trimmed("type0"),  x.trimmed("_name1"),  x.trimmed("player1"),
                           x.trimmed("_name2"), x.trimmed("player2"), x.logic("fehler") ? "F" : "-"}
                   .join('|');
    }
    // The mark is off only for the first pair, whose partners share the id D12. Different ids, a
    // missing partner and missing ids all set it. In the mixed row participant 1 has no id, since
    // NU1 is registered for the doubles only, and the name then comes from the participants'
    // table.
    EXPECT_EQ(got, (QStringList{u8("Doppel|Müller Hans|D12|Maier Udo|D12|-"), "Doppel|Kurz Tim|D3|Lang Ulf|D4|F",
                                u8("Doppel|Weiß Max|D5|||F"), "Mixed|Name1 Vorname1||Name6 Vorname6||F"}));
    // The club is cut to 20 characters, which drops ".V." from its end.
    EXPECT_EQ(out->row(1).trimmed("verein1"), "Langer Vereinsname e");
    // Without a registration the club, like the name, is the participant's own.
    EXPECT_EQ(out->row(4).trimmed("verein2"), "Verein1");
}

}  // namespace

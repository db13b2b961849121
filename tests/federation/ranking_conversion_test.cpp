// The ranking-list conversion of the deletion page on files in a temporary working folder: the
// header's score with its warning or refusal, the tables it leaves, and the refused files that
// change nothing.
#include "federation/ranking_conversion.h"

#include "dbf/codepage.h"
#include "dbf/table.h"
#include "federation/outside_file.h"
#include "store/tables.h"
#include "support/held_table.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

using platform::Icon;

namespace {

struct Conversion {
    testing_support::TempFolder dir;
    store::Tables tables{dir.path(), dir.file("shared")};
    testing_support::ScriptedDesk desk;

    // Converts a file holding these bytes.
    void run(const QByteArray& bytes, const QString& name = QStringLiteral("liste.csv")) {
        dir.write(name, bytes);
        desk.files.push_back(dir.file(name));
        federation::cmd_convert_csv(tables, desk);
    }
    QStringList titles() const {
        QStringList t;
        for (const auto& s : desk.messages()) t << s.title;
        return t;
    }
    // "name:width" of each field of a table file in the working folder.
    QStringList fieldsOf(const QString& table) const {
        QStringList f;
        for (const dbf::FieldDef& d : dbf::Table::readHeader(tables.pathOf(table)).fields)
            f << d.name + ":" + QString::number(d.width);
        return f;
    }
    QStringList describedIn(const QString& table) const {
        QStringList f;
        for (const dbf::FieldDef& d : dbf::structureFromDescription(*dbf::Table::open(tables.pathOf(table))))
            f << d.name + ":" + QString::number(d.width);
        return f;
    }
};

enum class Outcome { Silent, Warning, Refused };

struct HeaderCase {
    const char* what;
    QByteArray header;  // without its line end
    int score;
    QStringList fields;  // of ttr_Tabelle, in order, as "name:width"
    Outcome outcome;
};

class Headers : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, ScoreAndMakeTheirFieldsInFileOrder) {
    const HeaderCase& c = GetParam();
    const QByteArray file = c.header + "\r\nA;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T\r\n";
    EXPECT_EQ(federation::readRankingList(file).score, c.score);

    Conversion t;
    t.run(file);
    const QStringList names = [&] {
        QStringList n;
        for (const QString& f : c.fields) n << f.section(':', 0, 0);
        return n;
    }();
    switch (c.outcome) {
    case Outcome::Refused: {
        EXPECT_EQ(t.titles(), QStringList{"ABBRUCH:"});
        EXPECT_EQ(t.desk.messages()[0].text, "Falsches oder Fehlerhaftes File gewählt !");
        EXPECT_EQ(t.desk.messages()[0].icon, Icon::Stop);
        EXPECT_FALSE(t.tables.exists("ttr_Tabelle"));
        // csv_Dat describes the refused header, fillers included
        EXPECT_EQ(t.describedIn("csv_Dat").size(), c.header.count(';') + 1);
        return;
    }
    case Outcome::Warning:
        ASSERT_EQ(t.titles(), (QStringList{"ACHTUNG:", "INFO:"}));
        EXPECT_EQ(t.desk.messages()[0].text, "Nicht alle Felder gefunden. Allerdings die Wichtigsten !");
        EXPECT_EQ(t.desk.messages()[0].icon, Icon::Stop);
        break;
    case Outcome::Silent: ASSERT_EQ(t.titles(), QStringList{"INFO:"}); break;
    }
    QStringList upper;  // the file keeps field names in capitals
    for (const QString& f : c.fields) upper << f.toUpper();
    EXPECT_EQ(t.fieldsOf("ttr_Tabelle"), upper);
    EXPECT_EQ(t.describedIn("csv_Dat"), c.fields) << "csv_Dat keeps the recognised columns without fillers";
    QStringList shown = names;
    shown.replaceInStrings(QRegularExpression("^InternalNr$"), "InterneNr");
    EXPECT_TRUE(t.desk.messages().back().text.endsWith("( " + shown.join(", ") + " )"))
        << t.desk.messages().back().text;
    EXPECT_EQ(dbf::Table::open(t.tables.pathOf("ttr_Tabelle"))->recordCount(), 1);
}

const QStringList kAll{"Nachname:30", "Vorname:20", "Verein:30",  "Bezirk:15",
                       "TTR:4",       "Sex:1",      "Geb_Jahr:4", "InternalNr:13"};

INSTANTIATE_TEST_SUITE_P(
    RankingLists, Headers,
    ::testing::Values(
        HeaderCase{"the federation's eight columns",
                   "Nachname;Vorname;VereinName;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr", 570, kAll,
                   Outcome::Silent},
        HeaderCase{"all nine",
                   "Vorname;Nachname;Geburtsjahr;Q-TTR;InterneNr;Verein;Geschlecht;Bezirk;Verband",
                   571,
                   {"Vorname:20", "Nachname:30", "Geb_Jahr:4", "TTR:4", "InternalNr:13", "Verein:30", "Sex:1",
                    "Bezirk:15", "Verband:20"},
                   Outcome::Silent},
        HeaderCase{
            "all but the federation number",
            "Vorname;Nachname;Geburtsjahr;TTR;Verein;Geschlecht;Bezirk;Verband",
            471,
            {"Vorname:20", "Nachname:30", "Geb_Jahr:4", "TTR:4", "Verein:30", "Sex:1", "Bezirk:15", "Verband:20"},
            Outcome::Silent},
        HeaderCase{
            "twenty columns, eight recognised",
            "Lfd;Nachname;Vorname;Titel;Geschlecht;Geburtsjahr;;VereinName;VereinNr;Staffel;Region;Liga;TTRWert;"
            "Datum;Spiele;InterneNr;Land;Kreis;Nation;Bemerkung",
            570,
            {"Nachname:30", "Vorname:20", "Sex:1", "Geb_Jahr:4", "Verein:30", "Bezirk:15", "TTR:4", "InternalNr:13"},
            Outcome::Silent},
        HeaderCase{"the four most important",
                   "Vorname;Nachname;Geburtsjahr;TTR",
                   400,
                   {"Vorname:20", "Nachname:30", "Geb_Jahr:4", "TTR:4"},
                   Outcome::Warning},
        HeaderCase{"without birth year and number",
                   "Vorname;Nachname;TTR;Verein;Geschlecht;Region;Verband",
                   371,
                   {},
                   Outcome::Refused},
        HeaderCase{"\"TTR-Wert\" is a filler, no rating to blank",
                   "Vorname;Nachname;Geburtsjahr;TTR-Wert;InterneNr",
                   400,
                   {"Vorname:20", "Nachname:30", "Geb_Jahr:4", "InternalNr:13"},
                   Outcome::Warning},
        HeaderCase{"\"Verein Name\" is the club",
                   "Nachname;Vorname;Verein Name;Geburtsjahr;TTR;InterneNr",
                   550,
                   {"Nachname:30", "Vorname:20", "Verein:30", "Geb_Jahr:4", "TTR:4", "InternalNr:13"},
                   Outcome::Silent},
        HeaderCase{"\"vorname\" in small letters is a filler",
                   "Nachname;vorname;Geburtsjahr;TTR;InterneNr",
                   400,
                   {"Nachname:30", "Geb_Jahr:4", "TTR:4", "InternalNr:13"},
                   Outcome::Warning},
        HeaderCase{"a byte order mark before the first column",
                   "\xEF\xBB\xBFNachname;Vorname;Geburtsjahr;TTR",
                   400,
                   {"Nachname:30", "Vorname:20", "Geb_Jahr:4", "TTR:4"},
                   Outcome::Warning},
        HeaderCase{"\"TTR\" and \"Q-TTR\": the second is a filler",
                   "Nachname;Vorname;Geburtsjahr;TTR;Q-TTR",
                   400,
                   {"Nachname:30", "Vorname:20", "Geb_Jahr:4", "TTR:4"},
                   Outcome::Warning},
        HeaderCase{"quoted names with blanks around them",
                   "\" Nachname \";\"Vorname\";Geburtsjahr ; TTR;\"Verein;Name\"",
                   400,
                   {"Nachname:30", "Vorname:20", "Geb_Jahr:4", "TTR:4"},
                   Outcome::Warning}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(RankingConversion, WritesTheTablesAndNamesTheFieldsInItsClosingMessage) {
    Conversion t;
    t.run(
        "Nachname;Vorname;VereinName;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr;Spielklasse\r\n"
        "M\xFCller;J\xF6rg;TTC Wei\xDF;;-;1;1980;NU100;Herren\r\n"
        "Schmidt;Anna;\"SV Grün; Nord\";Süd;1432;2;1995;NU200;Damen\r\n");
    ASSERT_EQ(t.desk.messages().size(), 1u);
    const auto& m = t.desk.messages()[0];
    EXPECT_EQ(m.text,
              " ERLEDIGT:  QTTR csv-Datei umgewandelt nach 'ttr_Tabelle.dbf' ! \n\n"
              "( Nachname, Vorname, Verein, Bezirk, TTR, Sex, Geb_Jahr, InterneNr )");
    EXPECT_EQ(m.title, "INFO:");
    EXPECT_EQ(m.icon, Icon::Information);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    EXPECT_EQ(t.desk.shown[0].kind, "file");
    EXPECT_TRUE(t.desk.shown[0].text.contains("*.csv"));

    dbf::TablePtr ttr = dbf::Table::open(t.tables.pathOf("ttr_Tabelle"));
    ASSERT_EQ(ttr->recordCount(), 2);
    EXPECT_EQ(ttr->row(1).trimmed("Nachname"), "Müller");  // a Windows-1252 file: "Grün" below is no UTF-8
    EXPECT_EQ(ttr->row(1).trimmed("Bezirk"), "-");
    EXPECT_EQ(ttr->row(1).str("TTR"), "    ");
    EXPECT_EQ(ttr->row(2).trimmed("Verein"), QString::fromLatin1("SV Gr\xC3\xBCn; Nord"));
    EXPECT_EQ(ttr->row(2).trimmed("InternalNr"), "NU200");

    // csv_Dat stays, without the filler, and nothing else is left behind
    dbf::TablePtr d = dbf::Table::open(t.tables.pathOf("csv_Dat"));
    ASSERT_EQ(d->recordCount(), 8);
    EXPECT_EQ(d->row(8).trimmed("field_name"), "InternalNr");
    EXPECT_EQ(d->row(8).trimmed("field_type"), "C");
    EXPECT_EQ(d->row(8).integer("field_len"), 13);
    EXPECT_EQ(t.dir.entries(), (QStringList{"csv_Dat.dbf", "liste.csv", "ttr_Tabelle.dbf"}));
    EXPECT_FALSE(t.tables.isTableOpen("csv_Dat"));
}

TEST(RankingConversion, TheSecondRatingColumnOfAHeaderIsNotRead) {
    Conversion t;
    t.run("Nachname;Vorname;Geburtsjahr;TTR;Q-TTR\r\nA;B;1980;1500;1400\r\n");
    EXPECT_EQ(dbf::Table::open(t.tables.pathOf("ttr_Tabelle"))->row(1).trimmed("TTR"), "1500");
}

TEST(RankingConversion, TheSameListInEveryEncodingGivesTheSameTableBytes) {
    const QString text = QStringLiteral(
        "Nachname;Vorname;VereinName;Region;TTRWert;Geschlecht;Geburtsjahr;InterneNr\r\n"
        "Müller;Jörg;TTC Weiß;Süd;1500;1;1980;NU1\r\nÖzdemir;Ärne;SV Grün;;;2;1990;NU2\r\n");
    QByteArray first;
    for (const QByteArray& bytes : {dbf::toCp1252(text), text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8()}) {
        Conversion t;
        t.run(bytes);
        EXPECT_EQ(t.titles(), QStringList{"INFO:"});
        const QByteArray image = t.dir.read("ttr_Tabelle.dbf");
        EXPECT_TRUE(image.contains("M\xFCller")) << "Windows-1252 in the table";
        EXPECT_TRUE(image.contains("TTC Wei\xDF"));
        if (first.isEmpty()) first = image;
        EXPECT_EQ(image, first);
    }
}

struct RefusedFile {
    const char* what;
    std::function<void(testing_support::TempFolder&)> make;  // writes "neu.csv"
    QString text;                                            // the message, %1 the file's path
};

class Refused : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(Refused, LeavesBothTablesByteForByte) {
    Conversion t;
    t.run("Nachname;Vorname;Geburtsjahr;TTR;InterneNr\r\nAlt;A;1970;1200;NU9\r\n", "alt.csv");
    const QByteArray ttr = t.dir.read("ttr_Tabelle.dbf"), csv = t.dir.read("csv_Dat.dbf");
    ASSERT_FALSE(ttr.isEmpty());
    t.desk.shown.clear();

    GetParam().make(t.dir);
    t.desk.files.push_back(t.dir.file("neu.csv"));
    federation::cmd_convert_csv(t.tables, t.desk);

    ASSERT_EQ(t.desk.messages().size(), 1u);
    EXPECT_EQ(t.desk.messages()[0].text,
              QString(GetParam().text).replace("%1", QDir::toNativeSeparators(t.dir.file("neu.csv"))));
    EXPECT_EQ(t.desk.messages()[0].title, "ABBRUCH:");
    EXPECT_EQ(t.desk.messages()[0].icon, Icon::Stop);
    EXPECT_EQ(t.dir.read("ttr_Tabelle.dbf"), ttr);
    EXPECT_EQ(t.dir.read("csv_Dat.dbf"), csv);
    EXPECT_FALSE(t.tables.isTableOpen("csv_Dat"));
}

std::function<void(testing_support::TempFolder&)> writing(QByteArray bytes) {
    return [bytes](testing_support::TempFolder& d) { d.write("neu.csv", bytes); };
}

QByteArray utf16(const QString& s) {
    QByteArray b("\xFF\xFE");
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return b;
}

const QByteArray kGood = "Nachname;Vorname;Geburtsjahr;TTR;InterneNr\r\nNeu;N;1990;1500;NU1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    ::testing::Values(RefusedFile{"UTF-16", writing(utf16(QString::fromUtf8(kGood))),
                                  "Die Datei ist keine Textdatei (erwartet: Windows-1252 oder UTF-8)."},
                      RefusedFile{"NUL bytes", writing(kGood + QByteArray("Neu;\0;1990;1;1\r\n", 16)),
                                  "Die Datei ist keine Textdatei (erwartet: Windows-1252 oder UTF-8)."},
                      RefusedFile{"an open quote", writing(kGood + "Neu;\"N;1990;1;1\r\n" + kGood.repeated(100)),
                                  "Zeile 3: Anführungszeichen nicht geschlossen !"},
                      RefusedFile{"a header without line end", writing(kGood.left(kGood.indexOf('\r'))),
                                  "Kopfzeile zu lang oder nicht mit Zeilenende abgeschlossen !"},
                      RefusedFile{"a header over 64 KB",
                                  writing(QByteArray("Nachname;") + QByteArray(65536, 'x') + "\r\nA\r\n"),
                                  "Kopfzeile zu lang oder nicht mit Zeilenende abgeschlossen !"},
                      RefusedFile{"an empty file", writing({}), "Die Datei '%1' ist leer."},
                      RefusedFile{"a file over the limit",
                                  [](testing_support::TempFolder& d) {
                                      QFile f(d.file("neu.csv"));
                                      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                      f.write(kGood);
                                      ASSERT_TRUE(
                                          f.resize(federation::kOutsideFileLimit + 1));  // sparse: written in no time
                                  },
                                  "Die Datei '%1' ist zu groß (mehr als 128 MB)."},
                      RefusedFile{"a folder", [](testing_support::TempFolder& d) { QDir(d.path()).mkdir("neu.csv"); },
                                  "Die Datei '%1' kann nicht gelesen werden."}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(RankingConversion, ACancelledDialogChangesNothing) {
    Conversion t;
    federation::cmd_convert_csv(t.tables, t.desk);
    EXPECT_EQ(t.desk.count("file"), 1);
    EXPECT_TRUE(t.desk.messages().empty());
    EXPECT_TRUE(t.dir.entries().isEmpty());
}

TEST(RankingConversion, ALowScoreRebuildsCsvDatButKeepsTheRankingTable) {
    Conversion t;
    t.run("Nachname;Vorname;Geburtsjahr;TTR\r\nAlt;A;1970;1200\r\n", "alt.csv");
    const QByteArray ttr = t.dir.read("ttr_Tabelle.dbf");
    t.run("Name;Vorname;Klub\r\nNeu;N;TTC\r\n");
    EXPECT_EQ(t.desk.messages().back().text, "Falsches oder Fehlerhaftes File gewählt !");
    EXPECT_EQ(t.dir.read("ttr_Tabelle.dbf"), ttr);
    EXPECT_EQ(t.describedIn("csv_Dat"), (QStringList{"F1:1", "Vorname:20", "F3:1"}));
}

TEST(RankingConversion, ARankingTableHeldByAnotherProgramStaysAndTheBoxSaysSo) {
    Conversion t;
    t.run("Nachname;Vorname;Geburtsjahr;TTR\r\nAlt;A;1970;1200\r\n", "alt.csv");
    const QByteArray ttr = t.dir.read("ttr_Tabelle.dbf");
    testing_support::HeldElsewhere held(t.tables.pathOf("ttr_Tabelle"), dbf::OpenMode::Shared);
    ASSERT_TRUE(held.holding());
    t.desk.shown.clear();
    t.run("Nachname;Vorname;Geburtsjahr;TTR\r\nNeu;N;1990;1500\r\n");
    ASSERT_FALSE(t.desk.messages().empty());
    EXPECT_TRUE(t.desk.messages().back().text.contains("ttr_Tabelle.dbf")) << t.desk.messages().back().text;
    EXPECT_NE(t.desk.messages().back().title, "INFO:");
    EXPECT_EQ(t.dir.read("ttr_Tabelle.dbf"), ttr);
    EXPECT_FALSE(t.tables.isTableOpen("csv_Dat"));
}

}  // namespace

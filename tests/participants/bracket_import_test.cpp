// Taking a bracket file into the tournament: a field exported on one machine and taken in on
// another, the files refused before anything changes, the overwriting of a block, the
// four-winning-sets marks, a file made under another code, and the long names of Spieler_ttr.
#include "import_fixture.h"

#include "seeding/seeding_fixture.h"
#include "support/held_table.h"
#include "support/sparse_table.h"

#include <QFile>
#include <QFileInfo>

using testing_support::ImportDesk;
using testing_support::SeedingDesk;
using testing_support::writeBracketFile;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. The tests compare
// whole contents taken before and after an import, so a single changed byte shows.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A participant of the exporting machine with all the data the file carries.
void exporting(SeedingDesk& a, int nr, const char* name, const char* vorname, const char* verein, const char* fed) {
    dbf::Table& p = a.tables().use("ko_teiln").table();
    // Several values are derived from the number so that the importing side can be checked against
    // them: number 3 gives J for being odd, 1503 for ttr and 2010 + 3 % 3 = 2010 for geb_jahr.
    const dbf::Row r = p.row(p.appendBlank());
    r.setNum("lfd_nr", nr);
    r.setStr("name", QString::fromUtf8(name));
    r.setStr("vorname", QString::fromUtf8(vorname));
    r.setStr("verein", QString::fromUtf8(verein));
    r.setStr("verband", "BzNord");
    r.setStr(u"MÄ_L", nr % 2 ? "J" : " ");
    r.setStr("ttr", QString::number(1500 + nr));
    r.setStr("geb_jahr", QString::number(2010 + nr % 3));
    r.setStr("internalnr", QString::fromUtf8(fed));
    r.setStr("e_c", "J");
}

}  // namespace

// Data passes from machine A to machine B through the exported file alone. Machine A seeds five
// entrants, decides a match and saves; machine B matches the entrants against its own
// participants, renumbers the slots, adds the unmatched ones and has the block repaired. Its
// participants are chosen so that different outcomes of the matching occur side by side.
TEST(BracketImport, AFieldExportedOnOneMachineIsTakenInOnAnotherWithItsPlayersMatchedAndAdded) {
    ImportDesk b;
    const QString file = b.dir.file("E_C__JUNGEN_U15.DBF");
    {
        // machine A: the field seeded and its first match played, exported onto a stick
        SeedingDesk a;
        exporting(a, 1, "Meier", "Hans", "TTC Nord", "NU1");
        exporting(a, 2, "Schulz", "Eva", "SV Süd", "");
        exporting(a, 3, "Krause", "Tim", "TSV Ost", "");
        exporting(a, 4, "Lange", "Ute", "TTC Nord", "NU4");
        exporting(a, 5, "Vogel", "Kai", "SV Süd", "NU5");
        a.t.discipline("E_C", "Jungen U15", 16);
        std::vector<bracket::Entrant> e;
        for (const auto& [nr, n, v] : {std::tuple{1, "Meier", "Hans"},
                                       {2, "Schulz", "Eva"},
                                       {3, "Krause", "Tim"},
                                       {4, "Lange", "Ute"},
                                       {5, "Vogel", "Kai"}})
            e.push_back({nr, 0, bracket::singlesText(nr, n, v)});
        // anf is the record before the block, so anf + 1 is the first slot: the time written there
        // is found again in slot 1 on machine B.
        const int anf = bracket::appendBlock(a.zeit(), "E_C", 16, e, false);
        bracket::writeDecision(a.zeit(), anf, 1, true, "5,7,9");
        a.zeit().row(anf + 1).setNum("schi", 7);
        a.zeit().row(anf + 1).setStr("ztx", "10:00:00");
        a.enter();
        a.choose(0);
        a.desk().menuChoices = {0};
        a.desk().saveFiles = {file};
        a.s.cmd_ext_speichern({});
        ASSERT_TRUE(QFile::exists(file));
    }
    const QByteArray fileBefore = bytesOf(file);

    // machine B knows some of them under other numbers, one under another federation number
    b.person(40, "Meier", "Hans", "TTC Nord", "NU1");
    b.person(1, "Zander", "Zoe", "TSV Ost");
    b.person(2, "Schulz", "Eva", "SV Süd");
    b.person(3, "Bauer", "Max", "TSV Ost");
    b.person(4, "Lange", "Ute", "TTC Nord");
    b.person(5, "Vogel", "Kai", "SV Süd", "NU99");
    b.discipline("E_C", "Jungen U15");
    const participants::ImportOutcome out = b.import(file, "E_C");

    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.error, "");
    // Krause and Vogel are added. The new numbers go on from the highest one here, 40, so they
    // become 41 and 42.
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.firstNewNumber, 41);
    EXPECT_EQ(b.repairs, 1);
    EXPECT_EQ(b.messages(),
              QStringList{"  2  Spieler unter den KO-Teilnehmern nicht gefunden.\n"
                          "Spieler ab LfdNr:  41  hinzugefügt !\n\n"
                          "Sind die Spieler doch vorhanden, ist ein Austausch mit dem Setzprogramm möglich."});
    ASSERT_EQ(b.block("E_C").size(), 16u);
    const struct {
        int k, nr;
        const char* text;
    } expected[] = {
        {1, 40, " 40-Meier Hans"},  // the same federation number here: the own number, also in front
        {2, 2, "  2-Schulz Eva"},   // number and names agree
        {3, 41, " 41-Krause Tim"},  // number 3 is somebody else here: added
        {4, 4, "  4-Lange Ute"},    // number and names agree, no federation number here yet
        {5, 42, " 42-Vogel Kai"},   // the same names under another federation number: added
        {6, 0, ""},
    };
    for (const auto& s : expected) {
        EXPECT_EQ(b.slot("E_C", s.k).integer("lfd_nr"), s.nr) << s.k;
        EXPECT_EQ(b.slot("E_C", s.k).trimmed("spi"), QString(s.text).trimmed()) << s.k;
    }
    // the decided first match: its winner under the own number, its referee nobody here
    const dbf::Row node = b.slot("E_C", 1);
    // Number 1 in the file has become 40 in the winner fields as well, in the number and in the
    // text. Renumbering the slots alone would leave the match with a stranger as its winner.
    EXPECT_EQ(node.integer("g_nr1"), 40);
    EXPECT_EQ(node.trimmed("gew"), "40-Meier Hans");
    EXPECT_EQ(node.integer("s_nr"), 1);
    EXPECT_EQ(node.integer("schi"), 0);
    EXPECT_EQ(node.str("ztx"), "10:00:00");
    EXPECT_EQ(node.trimmed("ergebnis"), "5,7,9");
    EXPECT_EQ(b.slot("E_C", 1).trimmed("farb1"), "w");  // the repair run's states
    EXPECT_EQ(b.slot("E_C", 3).trimmed("farb1"), "g+");

    // the added participants with the data the file carries
    const dbf::Row krause = b.participant(41);
    EXPECT_EQ(krause.trimmed("name"), "Krause");
    EXPECT_EQ(krause.trimmed("vorname"), "Tim");
    EXPECT_EQ(krause.trimmed("verein"), "TSV Ost");
    EXPECT_EQ(krause.trimmed("verband"), "BzNo");
    EXPECT_EQ(krause.trimmed(u"MÄ_L"), "J");
    EXPECT_EQ(krause.trimmed("ttr"), "1503");
    EXPECT_EQ(krause.trimmed("geb_jahr"), "2010");
    // The added Vogel brings NU5 along, while the Vogel already here keeps NU99: a differing
    // federation number makes two people, and the existing record is not altered to fit.
    EXPECT_EQ(b.participant(42).trimmed("internalnr"), "NU5");
    EXPECT_EQ(b.participant(5).trimmed("internalnr"), "NU99");
    // registered for the discipline: the matched and the added, nobody else
    for (int nr : {40, 2, 41, 4, 42}) {
        EXPECT_EQ(b.participant(nr).trimmed("e_c"), "J") << nr;
        EXPECT_EQ(b.participant(nr).trimmed("agegroup3"), "Jungen U15") << nr;
    }
    // These numbers occur in the file too, but here they belong to other people, or to the other
    // Vogel. Registering by the file's numbers instead of the translated ones would mark them.
    for (int nr : {1, 3, 5}) EXPECT_EQ(b.participant(nr).trimmed("e_c"), "") << nr;
    const dbf::Row disc = b.disz().row(b.diszRecord("E_C"));
    EXPECT_EQ(disc.integer("feld"), 16);
    EXPECT_TRUE(disc.logic("akt"));
    EXPECT_EQ(disc.integer("anz"), 5);
    EXPECT_EQ(b.tables().cursor("ko_disz").recno(), b.diszRecord("E_C"));

    // the shared copies and VYK's discipline copy; the file itself untouched
    for (const char* f : {"_Ext_Zeit.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Teiln.dbf"})
        EXPECT_TRUE(QFile::exists(QDir(b.tables().sharedFolder()).filePath(f))) << f;
    const dbf::TablePtr copy =
        dbf::Table::open(QDir(b.tables().sharedFolder()).filePath("_Ext_Zeit.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(copy->recordCount(), 16);
    const dbf::TablePtr vyk = dbf::Table::open(b.dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(vyk->row(b.diszRecord("E_C")).integer("feld"), 16);
    EXPECT_EQ(bytesOf(file), fileBefore);
    EXPECT_TRUE(QFile::exists(b.dir.file("Dat_Copy.dbf")));
}

// The field is built from the same generated names and numbers that the desk's participants have,
// so the matching has nothing to translate. Slot texts are compared untrimmed, padding included.
TEST(BracketImport, AFileWhoseNumbersAndNamesAgreeChangesNoSlotAndAddsNobody) {
    ImportDesk b;
    b.t.participants(6);
    b.discipline("E_C", "Jungen U15");
    // the other laptop's field of the same participants
    dbf::TablePtr field = dbf::Table::createTemp(store::def::zeit());
    std::vector<bracket::Entrant> e;
    // The 0 becomes an empty Entrant, a free slot in the middle of the field that must stay at its
    // place. Numbers 4 and 5 are left out and so must not be registered below.
    for (int nr : {3, 1, 0, 6, 2})
        e.push_back(nr ? bracket::Entrant{nr, 0,
                                          bracket::singlesText(nr, QStringLiteral("Name%1").arg(nr),
                                                               QStringLiteral("Vorname%1").arg(nr))}
                       : bracket::Entrant{});
    bracket::appendBlock(*field, "E_C", 16, e, false);
    const QString file = b.dir.file("E_C__JUNGEN_U15.DBF");
    exchange::buildBracketFile(*field, b.teiln(), "Jungen U15")->saveAs(file);

    const participants::ImportOutcome out = b.import(file, "E_C");
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.added, 0);
    EXPECT_TRUE(b.desk().shown.empty());
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(b.slot("E_C", k).integer("lfd_nr"), field->row(k).integer("lfd_nr")) << k;
        EXPECT_EQ(b.slot("E_C", k).str("spi"), field->row(k).str("spi")) << k;
    }
    for (int nr = 1; nr <= 6; ++nr) EXPECT_EQ(b.participant(nr).trimmed("e_c"), nr == 4 || nr == 5 ? "" : "J") << nr;
    EXPECT_EQ(b.teiln().recordCount(), 6);
}

// Each case brings one fault into an otherwise fitting file: a record count that is no bracket
// size, or a wrong field in a single record. The refusal has to come before the first change, so
// the three tables are compared byte for byte, and neither a repair run nor a message box may have
// happened.
TEST(BracketImport, ABadFileChangesNothingAndNamesItsFault) {
    const QString sizeLabel = "FILE: 'Jungen U15'  Datenfehler, File zu klein.";
    const QString fieldLabel = "ACHTUNG  'Jungen U15' Fehler bei Feldgröße. ";
    const QString existingLabel = "ACHTUNG  'Herren A' Fehler bei Feldgröße. ";
    const struct Case {
        const char* what;
        const char* code;  // the discipline chosen
        int records;
        // Alters the one record whose k it looks for. It is left empty where the number of records
        // is the fault by itself, and is therefore tested before the call, since calling an empty
        // std::function throws.
        std::function<void(const dbf::Row&, int)> spoil;
        QString label;
    } cases[] = {
        {"48 records", "E_C", 48, {}, sizeLabel},
        {"40 records", "E_C", 40, {}, sizeLabel},
        {"no record", "E_C", 0, {}, sizeLabel},
        {"the last Setz_Nr differs", "E_C", 32,
         [](const dbf::Row& r, int k) {
             // The last Setz_Nr has to equal the field size: 32 records ending in 31 are refused.
             if (k == 32) r.setNum("Setz_Nr", 31);
         },
         fieldLabel},
        {"a foreign code", "E_C", 16,
         [](const dbf::Row& r, int k) {
             if (k == 5) r.setStr("Disz", "E_B");
         },
         fieldLabel},
        {"over an existing bracket", "E_A", 16,
         [](const dbf::Row& r, int k) {
             if (k == 16) r.setNum("Setz_Nr", 1);
         },
         existingLabel},
    };
    for (const Case& c : cases) {
        ImportDesk b;
        b.t.participants(8).discipline("E_A", "Herren A", 16);
        b.t.fullBlock("E_A", 16, 8);
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("bad.dbf");
        writeBracketFile(file, exchange::extKoFeldStructure(), c.code, c.records, [&](const dbf::Row& r, int k) {
            // With strangers in the slots, an import that went too far would add them to ko_teiln,
            // and the unchanged table rules that out.
            r.setNum("Lfd_Nr", k);  // somebody nobody here knows
            r.setStr("Spi", bracket::singlesText(k, "Unbekannt", "Ute"));
            r.setStr("Name", "Unbekannt");
            if (c.spoil) c.spoil(r, k);
        });
        // The tables are closed before their files are read, here and after the import, so that
        // the bytes compared are those of closed tables and not of files still in use.
        b.tables().closeAll();
        const QByteArray zeit = bytesOf(b.dir.file("zeit.dbf")), teiln = bytesOf(b.dir.file("ko_teiln.dbf")),
                         disz = bytesOf(b.dir.file("ko_disz.dbf"));

        const participants::ImportOutcome out = b.import(file, c.code, QString(c.code) == "E_A");
        EXPECT_FALSE(out.done) << c.what;
        EXPECT_EQ(out.error, c.label) << c.what;
        EXPECT_EQ(out.added, 0) << c.what;
        EXPECT_EQ(b.repairs, 0) << c.what;
        EXPECT_TRUE(b.desk().shown.empty()) << c.what;
        b.tables().closeAll();
        EXPECT_TRUE(bytesOf(b.dir.file("zeit.dbf")) == zeit) << c.what << ": zeit field for field as it was";
        EXPECT_TRUE(bytesOf(b.dir.file("ko_teiln.dbf")) == teiln) << c.what;
        EXPECT_TRUE(bytesOf(b.dir.file("ko_disz.dbf")) == disz) << c.what << ": akt and feld untouched";
        EXPECT_TRUE(QDir(b.tables().sharedFolder()).isEmpty()) << c.what;
    }
}

// Two ways of failing to open: the file is held exclusively elsewhere, or it is no table. In both
// the message comes from a box on the desk, so done is false while error stays empty.
TEST(BracketImport, AFileThatCannotBeOpenedGetsTheGuardsBoxNamingIt) {
    for (const bool held : {false, true}) {
        ImportDesk b;
        b.t.participants(4);
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("E_C__JUNGEN_U15.DBF");
        std::unique_ptr<testing_support::HeldElsewhere> holder;
        if (held) {
            writeBracketFile(file, exchange::extKoFeldStructure(), "E_C", 16);
            holder = std::make_unique<testing_support::HeldElsewhere>(file, dbf::OpenMode::Exclusive);
            ASSERT_TRUE(holder->holding());
        } else {
            b.dir.write("E_C__JUNGEN_U15.DBF", QByteArray("\x30 this is no table at all", 26) + QByteArray(600, 'x'));
        }
        const int zeitBefore = b.zeit().recordCount();
        const participants::ImportOutcome out = b.import(file, "E_C");
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.error, "");
        ASSERT_EQ(b.desk().messages().size(), 1u) << held;
        const auto box = b.desk().messages()[0];
        EXPECT_TRUE(box.text.contains("E_C__JUNGEN_U15.DBF")) << box.text;
        if (held) {
            EXPECT_EQ(box.title, "ACHTUNG:");
            EXPECT_TRUE(box.text.contains("(KO-Feld)")) << box.text;
        } else {
            EXPECT_TRUE(box.text.startsWith("Fehlernummer: ")) << box.text;
        }
        EXPECT_EQ(b.zeit().recordCount(), zeitBefore);
        EXPECT_FALSE(b.disz().row(b.diszRecord("E_C")).logic("akt"));
    }
}

// A file from a stick whose header claims more records than a bracket has: refused by its
// header, nothing of it read or copied into the working folder.
TEST(BracketImport, AFileOfMoreRecordsThanABracketIsRefusedBeforeAnythingIsCopied) {
    struct Case {
        const char* what;
        quint32 records;
    };
    const Case cases[] = {{"a sparse file of millions", 5'900'000}, {"one record past 512", 513}};
    for (const Case& c : cases) {
        ImportDesk b;
        b.t.participants(4);
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("E_C__JUNGEN_U15.DBF");
        writeBracketFile(file, exchange::extKoFeldStructure(), "E_C", 16);
        // The file is written properly with 16 records and its record count raised afterwards, so
        // the refusal has to rest on the number in the header. 513 pins the boundary, and the
        // message gives the count in plain digits, 5900000 without separators.
        testing_support::claimRecords(file, c.records);
        b.tables().closeAll();
        const QByteArray zeit = bytesOf(b.dir.file("zeit.dbf"));
        const participants::ImportOutcome out = b.import(file, "E_C");
        EXPECT_FALSE(out.done) << c.what;
        ASSERT_EQ(b.desk().messages().size(), 1u) << c.what;
        const QString text = b.desk().messages()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("sie hat %1 Sätze, höchstens 512 sind möglich").arg(c.records)))
            << text.toStdString();
        EXPECT_TRUE(text.contains("E_C__JUNGEN_U15.DBF")) << text.toStdString();
        b.tables().closeAll();
        // Dat_Copy.dbf is the working copy that a successful import leaves in the folder; its
        // absence shows that the check came before the copying.
        EXPECT_FALSE(QFileInfo::exists(b.dir.file("Dat_Copy.dbf"))) << c.what << ": nothing copied";
        EXPECT_TRUE(bytesOf(b.dir.file("zeit.dbf")) == zeit) << c.what;
    }
}

// The old block holds records 1 to 16 and E_A 17 to 32. After the import E_A has moved up to 1 to
// 16 and the new 32 records stand behind it from 17. The blocks come out the same with and without
// the overwrite flag; the difference is the notice in error.
TEST(BracketImport, ReplacesTheDisciplinesBlockWhetherOrNotTheOperatorWasAsked) {
    for (const bool overwrite : {true, false}) {
        ImportDesk b;
        b.t.participants(20).discipline("E_C", "Jungen U15", 16).discipline("E_A", "Herren A", 16);
        b.t.fullBlock("E_C", 16, 8);
        b.t.fullBlock("E_A", 16, 4);
        // without the overwrite the discipline's row said there was no bracket
        if (!overwrite) b.disz().row(b.diszRecord("E_C")).setLogic("akt", false);
        const QString file = b.dir.file("E_C__JUNGEN_U15.DBF");
        // Slots 1 to 3 get participants 11 to 13 and the rest stay free. Name, first name and club
        // repeat what the desk generated for these numbers, 11 % 5 giving Verein1, so they are
        // recognised and nobody is added.
        writeBracketFile(file, exchange::extKoFeldStructure(), "E_C", 32, [](const dbf::Row& r, int k) {
            if (k > 3) return;
            r.setNum("Lfd_Nr", 10 + k);
            r.setStr("Spi", bracket::singlesText(10 + k, QStringLiteral("Name%1").arg(10 + k),
                                                 QStringLiteral("Vorname%1").arg(10 + k)));
            r.setStr("Name", QStringLiteral("Name%1").arg(10 + k));
            r.setStr("Vorname", QStringLiteral("Vorname%1").arg(10 + k));
            r.setStr("Verein", QStringLiteral("Verein%1").arg((10 + k) % 5));
        });
        const participants::ImportOutcome out = b.import(file, "E_C", overwrite);
        EXPECT_TRUE(out.done);
        // Here error can carry a notice although the import went through: done is what tells
        // success from refusal, not an empty error.
        EXPECT_EQ(out.error, overwrite ? "" : "Disziplin war vorhanden, und wird jetzt überschrieben !");
        EXPECT_EQ(out.added, 0);
        // the old block gone, the other whole, the new one at the end
        const std::vector<int> a = b.block("E_A"), c = b.block("E_C");
        ASSERT_EQ(a.size(), 16u);
        ASSERT_EQ(c.size(), 32u);
        EXPECT_EQ(a.front(), 1);
        EXPECT_EQ(c.front(), 17);
        EXPECT_EQ(b.slot("E_C", 2).integer("lfd_nr"), 12);
        EXPECT_EQ(b.slot("E_C", 5).integer("lfd_nr"), 0);
        EXPECT_EQ(b.disz().row(b.diszRecord("E_C")).integer("feld"), 32);
    }
}

// The setting names the round from which four winning sets count, and it has to be turned into a
// round number for the field size. A field of 64 shrinks 64, 32, 16, 8, so the quarter-finals are
// round 4 and rounds 4, 5 and 6 are marked; with 16 the final is round 4. An empty setting marks
// nothing.
TEST(BracketImport, MarksTheFourWinningSetsRoundsFromTheDisciplinesSetting) {
    const struct {
        int n;
        const char* setting;
        std::vector<int> rounds;  // mal of the records marked
        bool thirdPlace;
    } cases[] = {
        {64, "1/4 Finale", {4, 5, 6}, false},
        {16, "Finale", {4}, false},
        {16, "von Beginn", {1, 2, 3, 4, 5}, true},
        {32, "", {}, false},
    };
    for (const auto& c : cases) {
        ImportDesk b;
        b.discipline("E_C", "Jungen U15");
        b.disz().row(b.diszRecord("E_C")).setStr(u"SÄTZE_5_AB", c.setting);
        const QString file = b.dir.file("f.dbf");
        // the other machine's marks mean nothing here
        writeBracketFile(file, exchange::extKoFeldStructure(), "E_C", c.n,
                         [](const dbf::Row& r, int) { r.setLogic("Satz_5", true); });
        ASSERT_TRUE(b.import(file, "E_C").done);
        for (int k = 1; k <= c.n; ++k) {
            const dbf::Row r = b.slot("E_C", k);
            const int mal = int(r.integer("mal"));
            // The last record of a block is the match for third place and is judged by its own
            // column, whatever its mal: of these settings, just the one from the beginning marks
            // it.
            const bool want =
                k == c.n ? c.thirdPlace : std::find(c.rounds.begin(), c.rounds.end(), mal) != c.rounds.end();
            EXPECT_EQ(r.logic("satz_5"), want) << c.setting << " " << c.n << " record " << k;
        }
        // Record 8 of 16 is the final. Checking it by its place guards against a wrong mal, from
        // which the expectation above is derived.
        if (QString(c.setting) == "Finale") {
            EXPECT_TRUE(b.slot("E_C", 8).logic("satz_5"));
        }
    }
}

// The flag x2oK is the permission to take a file made for E_D as E_C. With it the whole block
// arrives under E_C; without it nothing is imported. E_D must not turn up in either case.
TEST(BracketImport, AFileMadeUnderAnotherCodeIsTakenOnlyWhenTheCodeIsRewritten) {
    for (const bool x2oK : {true, false}) {
        ImportDesk b;
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("E_D__JUNGEN_U15.DBF");
        writeBracketFile(file, exchange::extKoFeldStructure(), "E_D", 16);
        const QByteArray before = bytesOf(file);
        const participants::ImportOutcome out = b.import(file, "E_C", false, x2oK);
        EXPECT_EQ(out.done, x2oK);
        EXPECT_EQ(b.block("E_C").size(), x2oK ? 16u : 0u);
        EXPECT_TRUE(b.block("E_D").empty());
        EXPECT_EQ(bytesOf(file), before);  // only the working copy gets the code
    }
}

// The longer surnames of the file are carried into Spieler_ttr by federation number, and the table
// is taken in the shape it has. Where it is missing it is not created and the import still
// succeeds; where it exists it keeps its fields, whichever widths the last two have.
TEST(BracketImport, AddsTheLongNamesOfNewerVykFilesToSpielerTtrAsItStands) {
    enum class Ttr { Missing, WithoutRankingTable, WithRankingTable };
    for (const Ttr state : {Ttr::Missing, Ttr::WithoutRankingTable, Ttr::WithRankingTable}) {
        ImportDesk b;
        b.discipline("E_C", "Jungen U15");
        if (state != Ttr::Missing) {
            dbf::Structure s = store::def::spieler_ttr();
            if (state == Ttr::WithRankingTable) {
                s[s.size() - 2].width = 15;  // bezirk_2 and verein_2 as the ranking table gives them
                s[s.size() - 1].width = 30;
            }
            dbf::TablePtr t = dbf::Table::create(b.dir.file("Spieler_ttr.dbf"), s);
            const dbf::Row known = t->row(t->appendBlank());
            known.setStr("internalnr", "NU2");
            known.setStr("nachname", "Schon Da");
            t->close();
        }
        const QString file = b.dir.file("f.dbf");
        writeBracketFile(file, testing_support::vykStructure(true), "E_C", 16, [](const dbf::Row& r, int k) {
            if (k > 3) return;
            // Name holds surname and first name together without the long ending, while Nachname
            // has the long surname. The checks below show which is used: nachname is
            // Spieler1-Lang, and name is put together anew from it and Vorname.
            r.setStr("Spi", QStringLiteral("Spieler%1 Ulrike").arg(k));
            r.setStr("Name", QStringLiteral("Spieler%1 Ulrike").arg(k));
            r.setStr("Nachname", QStringLiteral("Spieler%1-Lang").arg(k));
            r.setStr("Vorname", "Ulrike");
            r.setStr("Verein", "TTV Weit");
            // The third player goes without a federation number, which is the key here, and so
            // gets no record. NU2 is already known and is not added a second time. Of the three,
            // NU1 alone is new.
            r.setStr("InternalNr", k == 3 ? QString() : QStringLiteral("NU%1").arg(k));
        });
        ASSERT_TRUE(b.import(file, "E_C").done);
        if (state == Ttr::Missing) {
            EXPECT_FALSE(QFile::exists(b.dir.file("Spieler_ttr.dbf")));
            continue;
        }
        b.tables().closeAll();
        const dbf::TablePtr t = dbf::Table::open(b.dir.file("Spieler_ttr.dbf"), dbf::OpenMode::Shared);
        ASSERT_EQ(t->recordCount(), 2);  // NU2 was there; the third player has no number
        const dbf::Row r = t->row(2);
        EXPECT_EQ(r.trimmed("internalnr"), "NU1");
        EXPECT_EQ(r.trimmed("nachname"), "Spieler1-Lang");
        EXPECT_EQ(r.trimmed("vorname"), "Ulrike");
        EXPECT_EQ(r.trimmed("verein"), "TTV Weit");
        EXPECT_EQ(r.trimmed("name"), "Spieler1-Lang Ulrike");
        EXPECT_EQ(r.trimmed("type"), "single");
        EXPECT_EQ(r.trimmed("type0"), "Einzel");
        EXPECT_EQ(t->fieldCount(), 26);
        // the long names go to the shared folder for the certificates
        EXPECT_TRUE(QFile::exists(QDir(b.tables().sharedFolder()).filePath("_Ext_ko_Spi_Langtext.dbf")));
    }
}

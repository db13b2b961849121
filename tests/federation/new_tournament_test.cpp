// The new tournament from the participant download: the disciplines per competition, the
// participants with their numbers and singles registrations, the pairs in Doppel_Mldg, the name,
// the shared copies and the messages; every failing check leaving the old tournament whole.
#include "federation/new_tournament.h"

#include "federation/download_entries.h"
#include "federation/download_fixture.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace federation;
namespace fx = download_fixture;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

fx::Person man(const QByteArray& last, const QByteArray& first, const QByteArray& nr, const QByteArray& club) {
    return fx::person(last, first, nr, club);
}
// A sex of "2" marks a woman. man() keeps the fixture's default, which the import turns into J in
// MÄ_L.
fx::Person woman(const QByteArray& last, const QByteArray& first, const QByteArray& nr, const QByteArray& club) {
    fx::Person p = fx::person(last, first, nr, club);
    p.sex = "2";
    return p;
}

// The Part's four competitions: Einzel Herren, Doppel Herren, Mixed Herren, Einzel Damen.
fx::Download fourCompetitions() {
    // Meier enters three competitions, Kurz and Frau two each and Berg one, so eight registrations
    // come from four persons and the import has to merge them.
    const fx::Person meier = man("Meier", "Hans", "NU1", "TTC b");
    fx::Person kurz = man("Kurz", "Udo", "NU2", "SV A");
    kurz.ttr = "1400";
    const fx::Person frau = woman("Frau", "Eva", "NU4", "SV A");
    fx::Person berg = woman("Berg", "Lea", "NU5", "TTC b");
    // Berg is the one participant without a rating, whom the closing message counts.
    berg.withTtr = false;
    fx::Download d;
    d.competitions = {{"Einzel", "Herren", "", {fx::single("E1", meier), fx::single("E2", kurz)}},
                      {"Doppel", "Herren", "", {fx::pair("D1", meier, kurz)}},
                      {"Mixed", "Herren", "", {fx::pair("X1", meier, frau)}},
                      {"Einzel", "Damen", "", {fx::single("E3", frau), fx::single("E4", berg)}}};
    return d;
}

// A folder holding an old tournament, into which a test imports a download. dir stands before t
// because t is built from its path, and run outlives the environment that each click makes from
// it.
struct NewTournament {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;

    NewTournament() {
        QDir(dir.path()).mkdir("shared");
        // the old tournament: participants, a bracket, a name
        t.participants(3).discipline("E_A", "Altes Feld", 16);
        // The three entrants put rows into zeit, so the later count of 0 proves that they were
        // removed.
        t.fullBlock("E_A", 16, 3);
        dbf::Cursor& cfg = t.tables().use("koconfig");
        cfg.first();
        cfg.setStr("turnier_na", "Altes Turnier");
        // The name lives in koconfig and in the settings. Both start with the old value, so that a
        // change, or its absence, shows in each.
        t.settings().turnier_name = "Altes Turnier";
        t.closeAll();
    }
    testing_support::ScriptedDesk& desk() { return t.desk(); }
    // Saves the download, queues it as the answer to the file dialog and runs the import. If the
    // import stops before the dialog, the queued file stays in the desk's list.
    NewTournamentOutcome click(const QByteArray& bytes) {
        dir.write("download.xml", bytes);
        desk().files.push_back(dir.file("download.xml"));
        maintenance::Env env = t.env(run);
        frozen.clear();
        // The callback records each switch of the frozen state; a full run must give true and then
        // false, so that it ends released.
        return ctt_neues_turnier(env, [this](bool f) { frozen.push_back(f); });
    }
    dbf::TablePtr table(const char* name) {
        return dbf::Table::open(t.tables().pathOf(QString::fromLatin1(name)), dbf::OpenMode::Shared);
    }
    // Participant by surname (0 when none).
    int participant(const dbf::Table& teiln, const char* name) {
        // Returns the record number, which need not equal lfd_nr. Records count from 1, which
        // leaves 0 free for a name that is not found.
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (teiln.str(r, teiln.fieldIndex(u"name")).trimmed() == u8(name)) return r;
        return 0;
    }
    std::vector<testing_support::Shown> messages() {
        std::vector<testing_support::Shown> m;
        for (const auto& s : desk().shown)
            if (s.kind == "message") m.push_back(s);
        return m;
    }
    std::vector<bool> frozen;
};

TEST(NewClickTtTournament, MakesDisciplinesParticipantsAndPairsFromTheDownload) {
    NewTournament n;
    const NewTournamentOutcome out = n.click(fx::xml(fourCompetitions()));
    EXPECT_TRUE(out.deleted);
    EXPECT_TRUE(out.complete);
    EXPECT_EQ(out.turnierName, "Kreis Turnier");
    EXPECT_EQ(n.frozen, (std::vector<bool>{true, false}));

    // disciplines: records 1 Herren, 2 Damen, 16 Dopp.Herren, 17 Mix.Herren; the old one gone
    dbf::TablePtr disz = n.table("ko_disz");
    struct Want {
        int recno;
        const char* bemerkung;
        const char* ageGroup;
        const char* auswahl;
        bool maennl, diff;
    };
    // Singles take records from 1 and letters in auswahl, pairs take records from 16 and digits.
    // diff is true for the doubles and false for the mixed.
    const Want want[] = {{1, "Herren", "Herren", "A Herren", false, false},
                         {2, "Damen", "Damen", "B Damen", false, false},
                         {16, "Dopp.Herren", "Herren", "1 Dopp.Herren", true, true},
                         {17, "Mix.Herren", "Herren", "2 Mix.Herren", true, false}};
    for (const Want& w : want) {
        const dbf::Row r = disz->row(w.recno);
        EXPECT_EQ(r.trimmed("bemerkung"), w.bemerkung) << w.recno;
        EXPECT_EQ(r.trimmed("age_group"), w.ageGroup) << w.recno;
        EXPECT_EQ(r.trimmed("auswahl"), w.auswahl) << w.recno;
        EXPECT_EQ(r.logic(u"MÄ_L"), w.maennl) << w.recno;
        EXPECT_EQ(r.logic("diff"), w.diff) << w.recno;
        EXPECT_EQ(r.integer("feld"), 0);
        EXPECT_FALSE(r.logic("akt"));
    }
    // 3 and 15 are the first free and the last singles record, 18 and 27 the same for the pairs.
    // That leaves room for 15 singles and 12 pair disciplines.
    for (int r : {3, 15, 18, 27}) EXPECT_TRUE(disz->row(r).isEmpty("bemerkung")) << r;
    EXPECT_EQ(n.table("zeit")->recordCount(), 0);

    // participants numbered by club, then name: SV A before TTC b
    dbf::TablePtr teiln = n.table("ko_teiln");
    ASSERT_EQ(teiln->recordCount(), 4);
    // Frau and Kurz are in SV A, Berg and Meier in TTC b, so the surname decides only within a
    // club.
    const char* order[] = {"Frau", "Kurz", "Berg", "Meier"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(teiln->row(n.participant(*teiln, order[i])).integer("lfd_nr"), i + 1) << order[i];
    const dbf::Row meier = teiln->row(n.participant(*teiln, "Meier"));
    EXPECT_EQ(meier.trimmed("vorname"), "Hans");
    EXPECT_EQ(meier.trimmed("verein"), "TTC b");
    EXPECT_EQ(meier.str(u"MÄ_L"), "J");
    EXPECT_EQ(meier.trimmed("internalnr"), "NU1");
    // The flag e_a and the columns player1 and agegroup1 belong to the first singles discipline,
    // e_b and the columns numbered 2 to the second.
    EXPECT_EQ(meier.str("e_a"), "J");
    EXPECT_EQ(meier.str("e_b"), " ");
    EXPECT_EQ(meier.trimmed("player1"), "E1");
    EXPECT_EQ(meier.trimmed("agegroup1"), "Herren");
    const dbf::Row frau = teiln->row(n.participant(*teiln, "Frau"));
    EXPECT_EQ(frau.str(u"MÄ_L"), " ");
    EXPECT_EQ(frau.str("e_b"), "J");
    // Her one singles entry is in the second discipline, so the id goes into player2 and not into
    // the first free column.
    EXPECT_EQ(frau.trimmed("player2"), "E3");
    EXPECT_EQ(frau.trimmed("agegroup2"), "Damen");

    // pairs: the doubles in Dopp.Herren, the mixed in Mix.Herren
    dbf::TablePtr doppel = n.table("Doppel_Mldg");
    ASSERT_EQ(doppel->recordCount(), 2);
    // The order of the two rows is left open, so they are found by their code. The size check
    // catches two rows with the same code.
    std::map<QString, int> byCode;
    for (int r = 1; r <= 2; ++r) byCode[doppel->row(r).trimmed("disz")] = r;
    ASSERT_EQ(byCode.size(), 2u);
    const dbf::Row dd = doppel->row(byCode.at("D_A"));
    EXPECT_EQ(dd.trimmed("bemerkung"), "Dopp.Herren");
    EXPECT_TRUE(dd.logic("_diff"));
    EXPECT_EQ(dd.trimmed("age_group"), "Herren");
    EXPECT_EQ(dd.trimmed("_name1"), "Meier") << "the rows of an entry in the order of Spieler_ttr";
    // These are the participant numbers given above, Meier 4 and Kurz 2, so the partners are not
    // ordered by number.
    EXPECT_EQ(dd.integer("lfdnr1"), 4);
    EXPECT_EQ(dd.trimmed("_name2"), "Kurz");
    EXPECT_EQ(dd.integer("lfdnr2"), 2);
    EXPECT_EQ(dd.str("_ttrg"), "2900");
    const dbf::Row mx = doppel->row(byCode.at("D_B"));
    EXPECT_EQ(mx.trimmed("bemerkung"), "Mix.Herren");
    EXPECT_FALSE(mx.logic("_diff"));
    // Each isEmpty() counts as 0 or 1. A sum of 1 means that exactly one of the two fields is
    // blank, whichever partner comes first.
    EXPECT_EQ(mx.str(u"_MÄNL1").trimmed().isEmpty() + mx.str(u"_MÄNL2").trimmed().isEmpty(), 1) << "a man and a woman";

    // the name, the copies, the exchange tables
    dbf::TablePtr cfg = n.table("koconfig");
    EXPECT_EQ(cfg->row(1).trimmed("turnier_na"), "Kreis Turnier");
    EXPECT_EQ(n.t.settings().turnier_name, "Kreis Turnier");
    for (const char* f : {"_Ext_ko_Disz.dbf", "_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Spi_Langtext.dbf"})
        EXPECT_TRUE(QFile::exists(n.dir.file(QStringLiteral("shared/") + f))) << f;
    EXPECT_EQ(dbf::Table::open(n.dir.file("shared/_Ext_ko_Spi_Langtext.dbf"), dbf::OpenMode::Shared)->recordCount(), 8);
    EXPECT_EQ(n.table("ko_disz_vyk")->row(17).trimmed("bemerkung"), "Mix.Herren");
    EXPECT_EQ(n.table("Tournament")->recordCount(), 4);
    EXPECT_EQ(n.table("Spieler_ttr")->recordCount(), 8);
    EXPECT_FALSE(n.t.tables().isOpen("ko_teiln"));
    EXPECT_FALSE(n.t.tables().isOpen("ko_disz"));

    // the question first, then the reading's messages, the pairs' and the closing message
    const auto msgs = n.messages();
    // The indexes below are fixed, so a differing count must end the test here. The reading's four
    // messages, 1 to 4, are not looked at.
    ASSERT_EQ(msgs.size(), 1u + 4u + 3u);
    EXPECT_EQ(msgs[0].text, "Daten wirklich l\xC3\xB6schen ?");
    EXPECT_EQ(msgs[0].defaultButton, 1);
    EXPECT_EQ(msgs[5].text, "Doppelmeldungen werden in Meldeliste aufgenommen.");
    EXPECT_EQ(msgs[5].title, "Doppel-Meldungen:");
    EXPECT_EQ(msgs[5].timeoutMs, 1500);
    EXPECT_EQ(msgs[6].text, "  2  Doppelmeldungen wurden in Meldeliste eingetragen !");
    EXPECT_EQ(msgs[6].icon, platform::Icon::Exclamation);
    EXPECT_EQ(msgs[6].timeoutMs, 2500);
    EXPECT_EQ(msgs[7].title, "XML-Datei-IMPORT aus Click-tt abgeschlossen !");
    EXPECT_EQ(msgs[7].icon, platform::Icon::Question);
    EXPECT_EQ(msgs[7].text, u8("Die Teilnehmer stehen fürs Turnier zur Verfügung !\n\n"
                               "für   1  Teilnehmer ist kein TTR-Wert vorhanden !"));
}

TEST(NewClickTtTournament, SharesASinglesDisciplineAndKeepsEachRegistration) {
    NewTournament n;
    fx::Download d;
    const fx::Person meier = man("Meier", "Hans", "NU1", "TTC");
    // The bemerkung takes 17 characters, and both Kreisklasse names shorten to "Jugend
    // Kreisklass". They therefore share record 1 and E_A, and Senioren 40 becomes the second
    // discipline instead of the third.
    d.competitions = {
        {"Einzel", "Jugend Kreisklasse A", "", {fx::single("A1", meier)}},
        {"Einzel", "Jugend Kreisklasse B", "", {fx::single("B1", man("Kurz", "Udo", "NU2", "TTC"))}},
        {"Einzel", "Senioren 40", "", {fx::single("S1", meier)}},
        {"Doppel", "Damen", "", {fx::pair("D1", woman("A", "a", "NU3", "TTC"), woman("B", "b", "NU4", "TTC"))}}};
    d.competitions[3].entries[0].persons[1].withTtr = false;
    d.name = "Offene Kreismeisterschaften der Jugend und Senioren im Landkreis Musterstadt";  // 76
    const NewTournamentOutcome out = n.click(fx::xml(d));
    ASSERT_TRUE(out.complete);
    EXPECT_EQ(out.turnierName, QString::fromLatin1(d.name)) << "the window's heading whole";
    EXPECT_EQ(n.table("koconfig")->row(1).trimmed("turnier_na"), QString::fromLatin1(d.name.left(60)));
    dbf::TablePtr disz = n.table("ko_disz");
    EXPECT_EQ(disz->row(1).trimmed("bemerkung"), "Jugend Kreisklass");
    EXPECT_EQ(disz->row(2).trimmed("bemerkung"), "Senioren 40");
    // diff is true as for Dopp.Herren, but MÄ_L stays false because the competition is for women.
    EXPECT_FALSE(disz->row(16).logic(u"MÄ_L")) << "Damen";
    EXPECT_TRUE(disz->row(16).logic("diff"));
    dbf::TablePtr teiln = n.table("ko_teiln");
    ASSERT_EQ(teiln->recordCount(), 4);
    const dbf::Row meierRow = teiln->row(n.participant(*teiln, "Meier"));
    EXPECT_EQ(meierRow.str("e_a"), "J");
    EXPECT_EQ(meierRow.str("e_b"), "J");
    EXPECT_EQ(meierRow.trimmed("player1"), "A1");
    EXPECT_EQ(meierRow.trimmed("player2"), "S1");
    const dbf::Row kurz = teiln->row(n.participant(*teiln, "Kurz"));
    EXPECT_EQ(kurz.str("e_a"), "J");
    // The registration keeps the full age group although the discipline's name is cut, so classes
    // A and B can still be told apart.
    EXPECT_EQ(kurz.trimmed("agegroup1"), "Jugend Kreisklasse B");
    dbf::TablePtr doppel = n.table("Doppel_Mldg");
    ASSERT_EQ(doppel->recordCount(), 1);
    EXPECT_EQ(doppel->row(1).str("_ttrg"), "1500") << "a blank rating counts nothing";
}

TEST(NewClickTtTournament, TellsPersonsWithoutNumberApartAndKeepsPairsInStep) {
    NewTournament n;
    fx::Download d;
    // Neither has a number, and name and club are the same, so the birth year alone separates
    // them: 1990 by default and 1960.
    const fx::Person ohne1 = man("Ohne", "Otto", "", "TTC");
    fx::Person ohne2 = man("Ohne", "Otto", "", "TTC");
    ohne2.birthyear = "1960";  // another person of the same name
    const fx::Person lone = man("Allein", "Al", "NU7", "TTC");
    // D1 has a single person. If rows were simply taken two at a time, Allein would be paired with
    // Otto and the next pair would be torn apart, so the rows must be grouped by their entry.
    d.competitions = {
        {"Einzel", "Herren", "", {fx::single("E1", ohne1), fx::single("E2", ohne2)}},
        {"Doppel", "Herren", "", {{"D1", {lone}, "double"}, fx::pair("D2", ohne1, man("Kurz", "Udo", "NU2", "TTC"))}}};
    ASSERT_TRUE(n.click(fx::xml(d)).complete);
    dbf::TablePtr teiln = n.table("ko_teiln");
    ASSERT_EQ(teiln->recordCount(), 4) << "two Ottos, Allein, Kurz";
    dbf::TablePtr doppel = n.table("Doppel_Mldg");
    ASSERT_EQ(doppel->recordCount(), 2);
    EXPECT_EQ(doppel->row(1).trimmed("_name1"), "Allein");
    EXPECT_TRUE(doppel->row(1).isEmpty("_name2")) << "the partner is missing";
    EXPECT_EQ(doppel->row(2).trimmed("_name1"), "Ohne");
    EXPECT_EQ(doppel->row(2).trimmed("_geb_jahr1"), "1990") << "the Otto of the singles, not the other";
    EXPECT_EQ(doppel->row(2).trimmed("_name2"), "Kurz");
}

// A download that has to be refused. what names the test case, and texts are matched against the
// last messages shown, so the earlier ones need no listing.
struct Stop {
    const char* what;
    fx::Download download;
    std::vector<const char*> texts;  // the beginnings of the messages after the reading's
};

// The age groups AK 1, AK 2 and so on are short enough to stay distinct, so each makes a
// discipline of its own. The persons share a name and are told apart by their number.
fx::Download singlesCompetitions(int n) {
    fx::Download d;
    for (int i = 1; i <= n; ++i)
        d.competitions.push_back(
            {"Einzel",
             "AK " + QByteArray::number(i),
             "",
             {fx::single("E" + QByteArray::number(i), fx::person("P", "p", "NU" + QByteArray::number(i)))}});
    return d;
}

fx::Download doublesCompetitions(int n) {
    fx::Download d;
    for (int i = 1; i <= n; ++i) {
        const QByteArray k = QByteArray::number(i);
        d.competitions.push_back({"Doppel",
                                  "AK " + k,
                                  "",
                                  {fx::pair("D" + k, fx::person("A", "a", "A" + k), fx::person("B", "b", "B" + k))}});
    }
    return d;
}

// D1 is a one-person entry inside the Doppel competition for Senioren. The sole singles discipline
// is Herren, so the entry finds none to be registered in.
fx::Download singlesInDoubles() {
    fx::Download d;
    d.competitions = {{"Einzel", "Herren", "", {fx::single("E1", fx::person("A", "a", "NU1"))}},
                      {"Doppel", "Senioren", "", {fx::single("D1", fx::person("B", "b", "NU2"))}}};
    return d;
}

// c * 250 + i runs from 0 to 999, which makes 1000 different persons, one more than the highest
// lfd_nr allows. Four competitions stay below the limit on singles disciplines, so that check
// cannot stop the import first.
fx::Download thousandPersons() {
    fx::Download d;
    d.compact = true;
    for (int c = 0; c < 4; ++c) {
        fx::Competition comp{"Einzel", "AK " + QByteArray::number(c), "", {}};
        for (int i = 0; i < 250; ++i) {
            const QByteArray k = QByteArray::number(c * 250 + i);
            comp.entries.push_back(fx::single("E" + k, fx::person("P" + k, "p", "NU" + k)));
        }
        d.competitions.push_back(comp);
    }
    return d;
}

class NewTournamentStop : public testing::TestWithParam<Stop> {};

TEST_P(NewTournamentStop, LeavesTheOldTournamentWhole) {
    const Stop& c = GetParam();
    NewTournament n;
    const auto before = n.dir.snapshot();
    const NewTournamentOutcome out = n.click(fx::xml(c.download));
    EXPECT_FALSE(out.deleted);
    auto after = n.dir.snapshot();
    // click() itself wrote the download into the folder, so it is left out of the comparison.
    after.erase(n.dir.file("download.xml"));
    EXPECT_EQ(after, before) << "every table, Tournament and Spieler_ttr included";
    EXPECT_EQ(n.t.settings().turnier_name, "Altes Turnier");
    const auto msgs = n.messages();
    // Without this stop the unsigned subtraction below could wrap when too few messages came.
    ASSERT_GE(msgs.size(), c.texts.size());
    // Counts back from the end: with two expected texts and seven messages, indexes 5 and 6 are
    // compared.
    for (size_t i = 0; i < c.texts.size(); ++i)
        EXPECT_TRUE(msgs[msgs.size() - c.texts.size() + i].text.startsWith(u8(c.texts[i])))
            << msgs[msgs.size() - c.texts.size() + i].text;
    EXPECT_FALSE(n.t.tables().isOpen("ko_disz"));
}

// Each limit is passed by exactly one: 16 singles against records 1 to 15, 13 doubles against
// records 16 to 27, and 1000 persons against 999.
INSTANTIATE_TEST_SUITE_P(
    Checks, NewTournamentStop,
    testing::Values(
        Stop{"sixteen singles",
             singlesCompetitions(16),
             {"ACHTUNG Einzel - Disziplin: 'AK 16'   konnte nicht eingetragen werden.\n\nEs wurden zu viele",
              "Einlesen XML-Datei abgebrochen.\nNach Löschung"}},
        Stop{"thirteen doubles",
             doublesCompetitions(13),
             {"ACHTUNG Doppel - Disziplin: 'AK 13'   konnte", "Einlesen XML-Datei abgebrochen."}},
        Stop{"a singles entry without its discipline", singlesInDoubles(), {"Error , Abbruch der Aktualisierung !"}},
        Stop{"a thousand persons",
             thousandPersons(),
             {"LfdNr 999 = Max  ist erreicht !\nEinlesen XML-Datei abgebrochen."}}),
    [](const testing::TestParamInfo<Stop>& i) { return testing_support::caseName(i.param.what); });

TEST(NewClickTtTournament, NoToTheQuestionOrAReadingThatStopsDeletesNothing) {
    NewTournament n;
    const auto before = n.dir.snapshot();
    // Answers the question about deleting, which comes before the file dialog.
    n.desk().answers = {platform::Answer::No};
    EXPECT_FALSE(n.click(fx::xml(fourCompetitions())).deleted);
    EXPECT_EQ(n.desk().count("file"), 0) << "no file asked for";
    // click() queued a file that was never asked for. It has to go, or the second run would
    // receive it instead of a cancelled dialog.
    n.desk().files.clear();
    // a cancelled dialog
    maintenance::Env env = n.t.env(n.run);
    // Called directly, since click() would queue a file again. The freeze callback is left empty
    // here.
    EXPECT_FALSE(ctt_neues_turnier(env, {}).deleted);
    auto after = n.dir.snapshot();
    after.erase(n.dir.file("download.xml"));
    EXPECT_EQ(after, before);
}

TEST(DownloadEntries, APersonIsHerNumberOrHerNameClubAndYear) {
    // Both carry NU1, so differing names still give the same key. Once the numbers are blank, a
    // difference in name or birth year gives different keys.
    ParticipantPerson a{"Meier", "Hans", "TTC", "", "1990", "J", "1500", "NU1"};
    ParticipantPerson b = a;
    b.name = "Anders";
    EXPECT_EQ(personKey(a), personKey(b)) << "the number decides";
    a.internalnr = b.internalnr = "";
    EXPECT_NE(personKey(a), personKey(b));
    b.name = "Meier";
    EXPECT_EQ(personKey(a), personKey(b));
    b.gebJahr = "1991";
    EXPECT_NE(personKey(a), personKey(b));
    // Ratings are added as text that may have leading blanks: 1500 and 1400 give 2900. A blank
    // partner leaves the other value as it is, padding included.
    EXPECT_EQ(ttrSum("1500", " 1400"), "2900");
    EXPECT_EQ(ttrSum(" 980", ""), " 980");
    EXPECT_TRUE(mixedEntry("Mixed"));
    EXPECT_FALSE(mixedEntry("Doppel"));
}

}  // namespace

// The refresh from a newer click-TT download on one fixture tournament: what every participant,
// registration, pair and done mark is afterwards, the messages, the shared copies, and the
// refusals that leave every table as it was.
#include "federation/refresh.h"

#include "federation/hand_matching.h"
#include "federation/refresh_disciplines.h"
#include "federation/refresh_fixture.h"
#include "store/definitions.h"
#include "support/held_table.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace federation;
using namespace refresh_fixture;

namespace {

// Converts UTF-8 bytes to a QString. The parentheses matter at the call: u8("x") calls this
// function, while u8"x" without them would be the language's own prefixed literal and would not
// give a QString.
QString u8(const char* s) { return QString::fromUtf8(s); }

// A participant after the refresh: number, done mark, registrations of Herren, Damen and
// Senioren with their entry ids and age groups.
struct After {
    // Goes into SCOPED_TRACE, so that a failing check names the case and not just a line of the
    // loop that the cases share.
    const char* what;
    // The surname as stored after the refresh, which is also the search key. A name cut to the
    // field width has to be given in its cut form, or Refresh::participant finds no record and
    // returns 0.
    const char* name;
    // Numbers 1 to 5 come from the first download in surname order and 6 from the entry by hand.
    // The refresh continues with 7 to 10 in the order of the download: Neu from the singles, then
    // Lone, Neumann and Zweit from the doubles.
    int lfd;
    // "P" for a participant recognised by federation number, blank otherwise. Persons appended in
    // this refresh stay blank even when they have a number; a further refresh would recognise
    // them.
    const char* j;
    // Compared untrimmed, so the position counts: "J J" means registered in the first and third
    // singles discipline and not in the second.
    const char* marks;  // e_a, e_b, e_c: "J" or " "
    // Entry ids of the download, one per discipline. An id disappears when its entry does,
    // although the registration mark stays: Frau loses E4 but keeps her J for Damen.
    const char* players[3];
    const char* ageGroups[3];
};

// One row for each of the ten participants expected after the refresh, so the loop over this table
// together with the record count leaves no participant unchecked. The first surname is cut to 14
// characters: "Meier-Lüdenscheidt" becomes "Meier-Lüdensch".
const After kAfter[] = {
    {"recognised: number, registration and bracket place kept, person data cut to width",
     "Meier-L\xC3\xBC"
     "densch",
     3,
     "P",
     "J  ",
     {"E1", "", ""},
     {"Herren", "", ""}},
    {"two singles rows", "Kurz", 2, "P", "J J", {"E2", "", "S1"}, {"Herren", "", "Senioren"}},
    {"withdrawn from singles, now only in the mixed: keeps the mark",
     "Frau",
     1,
     "P",
     " J ",
     {"", "", ""},
     {"", "Damen", ""}},
    {"without federation number: matched by name, never changed",
     "Ohne",
     4,
     " ",
     "J  ",
     {"", "", ""},
     {"Herren", "", ""}},
    {"number gone from the download: kept, offered by hand", "Weg", 5, " ", "J  ", {"", "", ""}, {"Herren", "", ""}},
    {"entered by hand: left alone, age group from the discipline",
     "Hand",
     6,
     " ",
     "J  ",
     {"", "", ""},
     {"Herren", "", ""}},
    {"new singles person, numbered after the highest", "Neu", 7, " ", " J ", {"", "E7", ""}, {"", "Damen", ""}},
    {"new person of an entry of one row", "Lone", 8, " ", "   ", {"", "", ""}, {"", "", ""}},
    {"new person only in doubles", "Neumann", 9, " ", "   ", {"", "", ""}, {"", "", ""}},
    {"new partner of a person without number", "Zweit", 10, " ", "   ", {"", "", ""}, {"", "", ""}},
};

// The main scenario: one refresh from newer(), then a check of each table it touches. The manual
// matching is opened but nothing is transferred there, so the results show what the refresh does
// by itself.
TEST(ClickTtRefresh, BringsTheTournamentUpToDateKeepingNumbersRegistrationsAndBrackets) {
    Refresh f;
    f.setUpTournament();
    {
        // the mixed pair's age group, to see it written again
        dbf::TablePtr doppel = f.writable("Doppel_Mldg");
        // Record 2 is the pair Meier/Frau. Its partners are unchanged in the newer download, so
        // the "Herren" expected there later can come only from the refresh. The inner block lets
        // go of the table before the refresh runs.
        doppel->row(2).blank("age_group");
    }
    // Taken before the refresh, because the check further down compares the file's bytes and not
    // just its records.
    const QByteArray zeit = f.dir.read("zeit.dbf");
    std::vector<HandMatching::Line> offered, rows;
    // Runs inside the handMatching hook, the one moment when the window's lists exist in their
    // intermediate state. It copies the lists out, so that the assertions can run after the
    // refresh has finished.
    const RefreshOutcome out = f.refresh(newer(), [&] {
        HandMatching m(f.t.tables(), f.desk());
        offered = m.participants();
        rows = m.downloadRows();
    });
    ASSERT_TRUE(out.complete);
    // The freeze hook is called exactly twice, on and then off. A missing second call would leave
    // the caller frozen after a successful refresh.
    EXPECT_EQ(f.frozen, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.windows, 1);
    // Neu, Lone, Neumann and Zweit. Ohne also comes without a federation number but is found by
    // name, so he is not counted as new.
    EXPECT_EQ(out.added, 4);
    // Only D3 (Ohne/Zweit) becomes a new pair. D0 has a single row, D1 names another partner than
    // the entry list, and X1 is already registered.
    EXPECT_EQ(out.pairs, 1);
    EXPECT_EQ(f.dir.read("zeit.dbf"), zeit) << "zeit byte for byte";

    // the manual matching was offered the three nobody recognised, and the download's two
    // unclaimed singles rows (doubles rows never)
    ASSERT_EQ(offered.size(), 3u);
    // The list is in order of names, not of numbers: Hand 6, Ohne 4, Weg 5.
    EXPECT_EQ(offered[0].columns, (QStringList{"6", "Hand Heinz", u8("TTC Süd"), "", "1970"}));
    EXPECT_EQ(offered[1].columns.at(1), "Ohne Otto");
    EXPECT_EQ(offered[2].columns.at(1), "Weg Willi");
    ASSERT_EQ(rows.size(), 2u);
    // Lone, Neumann and Zweit are new as well but have doubles rows only, so they are missing from
    // this list.
    EXPECT_EQ(rows[0].columns.at(0), "Neu Nina");
    EXPECT_EQ(rows[1].columns.at(0), "Ohne Otto");

    dbf::TablePtr teiln = f.table("ko_teiln");
    // Six participants before the refresh plus four new ones. Weg is gone from the download but
    // his record is not deleted.
    ASSERT_EQ(teiln->recordCount(), 10);
    for (const After& a : kAfter) {
        SCOPED_TRACE(a.what);
        const int r = Refresh::participant(*teiln, u8(a.name));
        ASSERT_GT(r, 0);
        const dbf::Row p = teiln->row(r);
        EXPECT_EQ(p.integer("lfd_nr"), a.lfd);
        EXPECT_EQ(p.str("j"), u8(a.j));
        EXPECT_EQ(p.str("e_a") + p.str("e_b") + p.str("e_c"), u8(a.marks));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.trimmed(QStringLiteral("player%1").arg(k + 1)), u8(a.players[k])) << k + 1;
            EXPECT_EQ(p.trimmed(QStringLiteral("agegroup%1").arg(k + 1)), u8(a.ageGroups[k])) << k + 1;
        }
    }
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBCd"
    // would be read as one longer escape, since d is a hex digit.
    const dbf::Row meier = teiln->row(Refresh::participant(*teiln, u8("Meier-L\xC3\xBC"
                                                                      "densch")));
    // "TTC Nord Musterstadt" cut to the 14 characters of the club field.
    EXPECT_EQ(meier.trimmed("verein"), "TTC Nord Muste");
    EXPECT_EQ(meier.trimmed("ttr"), "1620");
    // The newer download gives Meier the sex "2", the value the fixture uses for women. For a
    // known participant the refresh keeps the stored mark, while his name, club and rating are
    // taken over.
    EXPECT_EQ(meier.str(u"MÄ_L"), "J") << "the sex mark stays";
    EXPECT_EQ(meier.trimmed("internalnr"), "NU1");
    const dbf::Row hand = teiln->row(Refresh::participant(*teiln, "Hand"));
    EXPECT_EQ(hand.trimmed("verein"), u8("TTC Süd"));
    EXPECT_TRUE(hand.isEmpty("internalnr"));
    const dbf::Row neu = teiln->row(Refresh::participant(*teiln, "Neu"));
    // A new person does get the sex from the download: Neu comes with "2" and her mark stays
    // blank, where a man's is "J".
    EXPECT_EQ(neu.str(u"MÄ_L"), " ");
    EXPECT_EQ(neu.trimmed("internalnr"), "NU10");
    EXPECT_EQ(teiln->row(Refresh::participant(*teiln, "Ohne")).trimmed("geb_jahr"), "1990");

    // disciplines: Senioren in the first free singles record, the doubles and the mixed kept
    // apart, each in a record of its kind
    dbf::TablePtr disz = f.table("ko_disz");
    // Herren and Damen hold records 1 and 2, so Senioren goes to record 3. The same position gives
    // the letter C in "C Senioren" and the columns e_c, player3 and agegroup3.
    EXPECT_EQ(disz->row(3).trimmed("bemerkung"), "Senioren");
    EXPECT_EQ(disz->row(3).trimmed("auswahl"), "C Senioren");
    // Doubles and mixed share the records from 16 on, and both competitions here have the age
    // group Herren. The flag diff tells them apart: true for doubles, false for mixed.
    EXPECT_TRUE(disz->row(16).logic("diff")) << "Dopp.Herren";
    EXPECT_FALSE(disz->row(17).logic("diff")) << "Mix.Herren";
    EXPECT_EQ(f.table("ko_disz_vyk")->row(3).trimmed("bemerkung"), "Senioren");

    // pairs: the same two partners (the other way round) keep their record and take the age
    // group, another partner changes nothing, the new pair goes into the doubles record
    dbf::TablePtr doppel = f.table("Doppel_Mldg");
    ASSERT_EQ(doppel->recordCount(), 3);
    struct Pair {
        const char* disz;
        int first, second;
        const char* ageGroup;
    };
    // Record 1 stays 3/2 although D1 now names Kurz and Neumann. Record 2 stays 3/1 although X1
    // now lists Frau before Meier, so the order of the partners does not count as a change. Record
    // 3 is the new pair, Ohne with number 4 and Zweit with 10.
    const Pair pairs[] = {{"D_A", 3, 2, "Herren"}, {"D_B", 3, 1, "Herren"}, {"D_A", 4, 10, "Herren"}};
    for (int r = 1; r <= 3; ++r) {
        const Pair& w = pairs[r - 1];
        const dbf::Row p = doppel->row(r);
        EXPECT_EQ(p.trimmed("disz"), w.disz) << r;
        EXPECT_EQ(p.integer("lfdnr1"), w.first) << r;
        EXPECT_EQ(p.integer("lfdnr2"), w.second) << r;
        EXPECT_EQ(p.trimmed("age_group"), w.ageGroup) << r;
    }
    EXPECT_TRUE(doppel->row(3).logic("_diff"));
    EXPECT_EQ(doppel->row(3).trimmed("_name1"), "Ohne") << "the person without number as the partner";
    EXPECT_EQ(doppel->row(3).trimmed("_name2"), "Zweit");

    // the done marks of the download rows: those applied by number
    dbf::TablePtr sp = f.table("Spieler_ttr");
    // Collected in record order, so the list also fixes which row of a pair was applied. Of D1
    // only Kurz is marked: Neumann has a number too, but he was appended and not recognised.
    // Surnames are shortened to four letters to avoid the umlaut and the cut.
    QStringList done;
    for (int r = 1; r <= sp->recordCount(); ++r)
        if (sp->row(r).str("utf8") == u"P")
            done << sp->row(r).trimmed("type0") + ":" + sp->row(r).trimmed("player") + ":" +
                        sp->row(r).trimmed("nachname").left(4);
    EXPECT_EQ(done, (QStringList{"Einzel:E1:Meie", "Einzel:E2:Kurz", "Einzel:S1:Kurz", "Doppel:D1:Kurz",
                                 "Mixed:X1:Frau", "Mixed:X1:Meie"}));

    // the messages in their order
    const auto msgs = f.desk().messages();
    // Needed only for the failure text of the size check, which stops the test before msgs is
    // indexed.
    QStringList texts;
    for (const auto& m : msgs) texts << m.text.left(40);
    ASSERT_EQ(msgs.size(), 6u) << texts.join(" | ").toStdString();
    EXPECT_EQ(msgs[0].text, u8("Handabgleich nötig !"));
    EXPECT_EQ(msgs[0].title, "");
    EXPECT_EQ(msgs[1].text, "  4 Spieler aus Click-TT neu hinzugekommen.");
    EXPECT_EQ(msgs[1].title, "INFO:");
    // Neumann already appears with number 9, so new persons are numbered before the pairs are
    // compared. The entry list side still shows Meier with his earlier name and club.
    EXPECT_EQ(msgs[2].text, u8("Doppel-Meldung Click-tt und Melde-Liste stimmen nicht überein.\n\n"
                               "Click-tt:      2-Kurz (TTC Nord)   /   9-Neumann (TTC Nord)\n"
                               "Meldeliste:   3-Meier (TTC Nord)   /   2-Kurz (TTC Nord)\n\n"
                               "INFO:\nFür die Erstellung der XML-Upload-Datei zählen die tatsächlichen KO-Felder\n"
                               "und nicht die Melde-Liste. Für die Ergebn.Übernahme muss dann Click-tt mit dem "
                               "KO-Feld übereinstimmen."));
    // The incomplete entry is passed over as a pair, yet its one person is still taken in as
    // participant 8.
    EXPECT_EQ(msgs[3].text, u8("Doppelmeldung(en) mit unvollständigen Partnerdaten übergangen: Doppel D0 (Lone Lars)"));
    EXPECT_EQ(msgs[4].text, "  1  Doppelmeldungen wurden aus Click-tt der Meldeliste zugef\xC3\xBCgt !");
    EXPECT_EQ(msgs[4].icon, platform::Icon::Exclamation);
    EXPECT_EQ(msgs[4].timeoutMs, 2500);
    EXPECT_EQ(msgs[5].text, "Aktualisierung abgeschlossen !");
    EXPECT_EQ(msgs[5].title, "INFO:");

    // the shared copies, the configuration and the long names among them
    for (const char* file :
         {"_Ext_ko_Disz.dbf", "_Ext_Zeit.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_cfg.dbf"})
        EXPECT_TRUE(QFile::exists(f.dir.file(QStringLiteral("shared/") + file))) << file;
    // Ten records show that the shared copy was written after the new participants were appended
    // and not before.
    EXPECT_EQ(dbf::Table::open(f.dir.file("shared/_Ext_ko_Teiln.dbf"), dbf::OpenMode::Shared)->recordCount(), 10);
    EXPECT_EQ(dbf::Table::open(f.dir.file("shared/_Ext_ko_Spi_Langtext.dbf"), dbf::OpenMode::Shared)->recordCount(),
              sp->recordCount());
    EXPECT_FALSE(f.t.tables().isOpen("ko_teiln"));
    EXPECT_FALSE(f.t.tables().isOpen("ttr"));
}

// Guards against duplicates: whatever the first refresh appended must be found again by the
// second, including Ohne, who can be matched by name only.
TEST(ClickTtRefresh, ASecondRefreshOfTheSameDownloadAppendsNobody) {
    Refresh f;
    f.setUpTournament();
    ASSERT_TRUE(f.refresh(newer()).complete);
    const QByteArray teiln = f.dir.read("ko_teiln.dbf");
    // Without this the first run's message about four new persons would still be in the list and
    // fail the check below.
    f.desk().shown.clear();
    const RefreshOutcome again = f.refresh(newer());
    ASSERT_TRUE(again.complete);
    EXPECT_EQ(again.added, 0);
    // Ohne/Zweit is now in the entry list and is recognised there. D1 still differs from the list
    // and D0 still lacks a partner, so neither is added this time either.
    EXPECT_EQ(again.pairs, 0);
    EXPECT_EQ(f.table("ko_teiln")->recordCount(), 10);
    EXPECT_EQ(f.table("Doppel_Mldg")->recordCount(), 3);
    for (const auto& m : f.desk().messages()) EXPECT_FALSE(m.text.contains(u"neu hinzugekommen")) << m.text;
    dbf::TablePtr now = dbf::Table::fromBytes(f.dir.read("ko_teiln.dbf"), {}, "ko_teiln");
    dbf::TablePtr first = dbf::Table::fromBytes(teiln, {}, "ko_teiln");
    ASSERT_EQ(now->recordCount(), first->recordCount());
    // the same numbers, marks, ids and age groups as after the first; only those appended then
    // are now recognised by their number
    for (int r = 1; r <= now->recordCount(); ++r)
        for (int c = 0; c < now->fieldCount(); ++c) {
            // The mark j is the one column that may differ: the persons appended by the first
            // refresh had it blank and are now recognised by number. Records count from 1 here,
            // fields from 0.
            if (now->field(c).name.compare(u"j", Qt::CaseInsensitive) == 0) continue;
            EXPECT_EQ(now->str(r, c), first->str(r, c)) << r << " " << now->field(c).name;
        }
    EXPECT_EQ(now->row(Refresh::participant(*now, "Neu")).str("j"), "P");
}

// Uses setUp and not setUpTournament, because the participant entered by hand has no federation
// number and would open the window by himself.
TEST(ClickTtRefresh, NoManualMatchingWhenEveryoneIsRecognised) {
    Refresh f;
    fx::Download d = tournament();
    // Index 2 of the Herren entries is E3. The persons left, Meier, Kurz, Weg and Frau, all have a
    // number.
    d.competitions[0].entries.erase(d.competitions[0].entries.begin() + 2);  // Ohne, who has no number
    f.setUp(d);
    const RefreshOutcome out = f.refresh(d);
    ASSERT_TRUE(out.complete);
    EXPECT_EQ(f.windows, 0);
    EXPECT_EQ(out.added, 0);
    const auto msgs = f.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Aktualisierung abgeschlossen !");
}

TEST(ClickTtRefresh, NumbersNewPersonsUpTo999AndNoFurther) {
    Refresh f;
    f.setUpTournament();
    {
        dbf::TablePtr teiln = f.writable("ko_teiln");
        // Makes 998 the highest number in use, which leaves exactly one free number below the
        // limit for four new persons.
        teiln->row(Refresh::participant(*teiln, "Hand")).setNum("lfd_nr", 998);
    }
    const RefreshOutcome out = f.refresh(newer());
    ASSERT_TRUE(out.complete);
    dbf::TablePtr teiln = f.table("ko_teiln");
    // Neu comes first in the download's order and takes 998 + 1 = 999. The other three are still
    // appended as participants but with an empty number.
    EXPECT_EQ(teiln->row(Refresh::participant(*teiln, "Neu")).integer("lfd_nr"), 999);
    for (const char* name : {"Lone", "Neumann", "Zweit"})
        EXPECT_TRUE(teiln->row(Refresh::participant(*teiln, name)).isEmpty("lfd_nr")) << name;
    int limit = 0;
    // Adds 1 for each matching message. The total has to be 1, so the limit is told once and not
    // for each of the three persons left without a number.
    for (const auto& m : f.desk().messages()) limit += m.text == u"LfdNr 999 = Max  ist erreicht !";
    EXPECT_EQ(limit, 1);
    // D3 would be the third pair, but Zweit got no number and a pair is stored by the numbers of
    // its partners.
    EXPECT_EQ(f.table("Doppel_Mldg")->recordCount(), 2) << "a partner without number is not registered";
}

// Weg was read in with NU9 and now comes with NU99, so the number no longer leads to him. One
// transfer by hand must be enough for the refresh to find his other registration too.
TEST(ClickTtRefresh, MatchedByHandTheRefreshAddsThePersonsFurtherRegistrations) {
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    // Weg has a new federation number now, and a second singles registration
    fx::Person weg = man("Weg", "Willi", "NU99");
    // In newer() index 0 is Herren and index 1 is Senioren, so the two entries belong to the
    // columns player1 and player3.
    d.competitions[0].entries.push_back(fx::single("E8", weg));
    d.competitions[1].entries.push_back(fx::single("S2", weg));
    const RefreshOutcome out = f.refresh(d, [&] {
        HandMatching m(f.t.tables(), f.desk());
        int wegRow = 0, wegDownload = 0;
        for (const auto& l : m.participants())
            if (l.columns.at(1).startsWith(u"Weg")) wegRow = l.row;
        // A result above 0 means that a fitting download row was found for the chosen participant.
        // The test still picks the row itself below, as an operator would.
        EXPECT_GT(m.chooseParticipant(wegRow), 0) << "the agreeing download row is proposed";
        for (const auto& l : m.downloadRows())
            if (l.columns.at(0).startsWith(u"Weg")) wegDownload = l.row;
        m.chooseDownloadRow(wegDownload);
        EXPECT_EQ(m.transfer(), HandMatching::Transfer::Done);
        EXPECT_TRUE(m.beenden());
    });
    ASSERT_TRUE(out.complete);
    // The same four as without Weg. Were the link made by hand not used, he would be counted here
    // as a fifth.
    EXPECT_EQ(out.added, 4) << "Weg is not appended a second time";
    dbf::TablePtr teiln = f.table("ko_teiln");
    const dbf::Row p = teiln->row(Refresh::participant(*teiln, "Weg"));
    EXPECT_EQ(p.integer("lfd_nr"), 5);
    EXPECT_EQ(p.str("j"), "P");
    EXPECT_EQ(p.trimmed("internalnr"), "NU99");
    EXPECT_EQ(p.str("e_a") + p.str("e_c"), "JJ");
    // E8 and S2 both arrive on the one record, with its old number 5 and the new federation
    // number.
    EXPECT_EQ(p.trimmed("player1") + "," + p.trimmed("player3"), "E8,S2");
    EXPECT_EQ(p.trimmed("agegroup3"), "Senioren");
}

// The fifteenth singles record (E_O) is a discipline like every other: a person recognised by
// number, one matched by hand and a new person each get its registration in the last columns.
TEST(ClickTtRefresh, TheLastSinglesRecordTakesRegistrationsByNumberByHandAndForNewPersons) {
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    // Herren, Damen and Senioren hold records 1 to 3; AK 1 to AK 12 fill records 4 to 15
    for (int i = 1; i <= 12; ++i)
        d.competitions.push_back({"Einzel",
                                  "AK " + QByteArray::number(i),
                                  "",
                                  {fx::single("K" + QByteArray::number(i), man("Kurz", "Udo", "NU2"))}});
    fx::Competition& last = d.competitions.back();
    // Hand has no federation number in the tournament, so NU50 cannot match him and he has to be
    // joined by hand. Letzt is unknown and is appended.
    last.entries.push_back(fx::single("H12", man("Hand", "Heinz", "NU50")));
    last.entries.push_back(fx::single("L12", man("Letzt", "Lea", "NU51")));
    bool transferred = false;
    const RefreshOutcome out = f.refresh(d, [&] {
        HandMatching m(f.t.tables(), f.desk());
        for (const auto& l : m.participants())
            if (l.columns.at(1).startsWith(u"Hand")) m.chooseParticipant(l.row);
        for (const auto& l : m.downloadRows())
            if (l.columns.at(0).startsWith(u"Hand")) m.chooseDownloadRow(l.row);
        transferred = m.transfer() == HandMatching::Transfer::Done;
        EXPECT_TRUE(m.beenden());
    });
    EXPECT_TRUE(transferred);
    ASSERT_TRUE(out.complete);
    dbf::TablePtr disz = f.table("ko_disz");
    // Stops the test if the record was assigned differently, since the checks of the fifteenth
    // columns below would then mean nothing.
    ASSERT_EQ(disz->row(15).trimmed("bemerkung"), "AK 12");
    dbf::TablePtr teiln = f.table("ko_teiln");
    const struct {
        const char* name;
        const char* player;
    } people[] = {{"Kurz", "K12"}, {"Hand", "H12"}, {"Letzt", "L12"}};
    for (const auto& p : people) {
        SCOPED_TRACE(p.name);
        const int r = Refresh::participant(*teiln, u8(p.name));
        ASSERT_GT(r, 0);
        EXPECT_EQ(teiln->row(r).str("e_o"), "J");
        EXPECT_EQ(teiln->row(r).trimmed("player15"), p.player);
        EXPECT_EQ(teiln->row(r).trimmed("agegroup15"), "AK 12");
    }
    EXPECT_EQ(teiln->row(Refresh::participant(*teiln, "Hand")).integer("lfd_nr"), 6) << "matched, not appended";
    for (const auto& m : f.desk().messages()) EXPECT_NE(m.title, "ACHTUNG:") << m.text.toStdString();
}

// The refusal has to come before the first write, because by then the download itself has been
// read without trouble.
TEST(ClickTtRefresh, TooManyDisciplinesChangesNoTableAtAll) {
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    // with Herren and Damen, fourteen more singles competitions than the fifteen records hold
    for (int i = 1; i <= 14; ++i)
        d.competitions.push_back(
            {"Einzel",
             "AK " + QByteArray::number(i),
             "",
             {fx::single("A" + QByteArray::number(i), man("P", "p", "NX" + QByteArray::number(i)))}});
    // Leaves out the two download files, since refresh() writes newer.xml into the same folder and
    // the comparison would fail on that alone.
    const auto before = f.tables();
    const RefreshOutcome out = f.refresh(d);
    EXPECT_FALSE(out.read);
    EXPECT_EQ(f.tables(), before) << "Tournament, gnd_Player and Spieler_ttr included";
    const auto msgs = f.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    // Herren, Damen and Senioren take records 1 to 3 and AK 1 to AK 12 take 4 to 15, so AK 13 is
    // the first without a place. AK 14 is not reported separately.
    EXPECT_EQ(msgs[0].text, u8("ACHTUNG Einzel - Disziplin: 'AK 13'   konnte nicht eingetragen werden.\n\n"
                               "Es wurden zu viele Diszipline vordefiniert. Bitte nicht benötigte Löschen und "
                               "Einlesen wiederhohlen."));
    EXPECT_EQ(msgs[0].title, "ACHTUNG zu viele Diszipline definiert !");
    EXPECT_EQ(msgs[0].icon, platform::Icon::Stop);
    EXPECT_EQ(f.windows, 0);
}

TEST(ClickTtRefresh, ACancelledOrRefusedReadingChangesNothing) {
    Refresh f;
    f.setUpTournament();
    const auto before = f.tables();
    maintenance::Env e = f.env();
    // No file is queued at the desk after setUpTournament, which acts as a cancelled file dialog.
    // The empty hooks are enough because the refresh ends before it needs them.
    EXPECT_FALSE(ctt_aktualisieren(e, {}).read) << "dialog cancelled";
    fx::Download other = newer();
    other.name = "Ganz anderes Turnier";
    // The changed tournament name raises a question, and this queued answer declines it.
    f.desk().answers = {platform::Answer::No};
    EXPECT_FALSE(f.refresh(other).read) << "No to the other tournament's question";
    EXPECT_EQ(f.desk().messages().back().title, "ACHTUNG vermutlich falsche Turnier-Daten !");
    EXPECT_EQ(f.tables(), before);
}

TEST(ClickTtRefresh, ParticipantsHeldByAnotherProgramStopItBeforeTheDownloadReplacesAnything) {
    Refresh f;
    f.setUpTournament();
    const auto before = f.tables();
    // Held until the end of the test, so the comparison below also runs while the other holder is
    // still there. The snapshot was taken before.
    testing_support::HeldElsewhere held(f.t.tables().pathOf("ko_teiln"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    const RefreshOutcome out = f.refresh(newer());
    EXPECT_FALSE(out.read);
    EXPECT_EQ(f.tables(), before);
    ASSERT_FALSE(f.desk().messages().empty());
    EXPECT_EQ(f.windows, 0);
}

// An unassigned doubles competition does not stop the refresh, unlike too many singles
// disciplines: the run is complete and only the pairs concerned are left out.
TEST(ClickTtRefresh, ADoublesCompetitionWithoutDisciplineIsToldAndItsPairsWait) {
    Refresh f;
    f.setUpTournament();
    fx::Download d = newer();
    d.competitions.push_back(
        {"Doppel", "Jugend", "", {fx::pair("J1", man("Jung", "Jan", "NU30"), man("Jung", "Jens", "NU31"))}});
    ASSERT_TRUE(f.refresh(d).complete);
    const auto msgs = f.desk().messages();
    ASSERT_FALSE(msgs.empty());
    // First in the list, so the disciplines are settled before the matching of persons reports
    // anything.
    EXPECT_EQ(msgs[0].text, u8("ACHTUNG   Doppel - Altersklasse:  'Jugend'   konnte nicht autom. zugeordnet werden.\n\n"
                               " Bitte bei Doppel/Mix unter Einstellungen die Altersklasse zuordnen."));
    EXPECT_EQ(msgs[0].title, "Achtung Altersklasse konnte nicht zugeordnet werden !");
    // The two pairs from before and Ohne/Zweit, as in the main scenario.
    EXPECT_EQ(f.table("Doppel_Mldg")->recordCount(), 3) << "no pair of Jugend";
}

// The doubles disciplines' step on its own: a record found by age group has its sex setting
// written again; one named like the type's first letters and the age group but without age
// group takes the download's.
struct DoublesCase {
    const char* what;
    const char* type;
    const char* ageGroup;
    // Name and age group of record 16 before the step. Record 16 is D_A, the first one for doubles
    // and mixed.
    const char* bemerkung16;
    const char* ageGroup16;
    // The settings expected afterwards. They start unset in disciplines(), so a true value here
    // must have been written by the step.
    bool maennl, diff;
    const char* ageGroupAfter;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const DoublesCase& c, std::ostream* os) { *os << c.what; }

class RefreshDoublesDiscipline : public testing::TestWithParam<DoublesCase> {};

// Tournament rows of the competitions given as type and age group, and ko_disz with its codes.
dbf::TablePtr competitions(std::initializer_list<std::pair<const char*, const char*>> rows) {
    dbf::TablePtr tour = dbf::Table::createTemp(store::def::Tournament());
    for (const auto& [type, ageGroup] : rows) {
        const dbf::Row tr = tour->row(tour->appendBlank());
        tr.setStr("type", u8(type));
        tr.setStr("age_group", u8(ageGroup));
    }
    return tour;
}
dbf::TablePtr disciplines() {
    // Builds 27 records with nothing but their codes: 1 to 15 become E_A to E_O, and 16 to 27
    // become D_A to D_L, as 'A' + 27 - 16 is L.
    dbf::TablePtr disz = dbf::Table::createTemp(store::def::ko_disz());
    for (int r = 1; r <= 27; ++r)
        disz->row(disz->appendBlank())
            .setStr("disz",
                    r <= 15 ? QString("E_%1").arg(QChar('A' + r - 1)) : QString("D_%1").arg(QChar('A' + r - 16)));
    return disz;
}

TEST_P(RefreshDoublesDiscipline, IsFoundAndSet) {
    const DoublesCase& c = GetParam();
    const dbf::TablePtr tour = competitions({{c.type, c.ageGroup}});
    const dbf::TablePtr disz = disciplines();
    disz->row(16).setStr("bemerkung", u8(c.bemerkung16));
    disz->row(16).setStr("age_group", u8(c.ageGroup16));
    const RefreshDisciplines plan = planRefreshDisciplines(*tour, *disz);
    EXPECT_FALSE(plan.refused);
    EXPECT_TRUE(plan.messages.empty());
    // The outcome is read from the plan's own koDisz and not from the table handed in.
    const dbf::Row d = plan.koDisz->row(16);
    EXPECT_EQ(d.logic(u"MÄ_L"), c.maennl);
    EXPECT_EQ(d.logic("diff"), c.diff);
    EXPECT_EQ(d.trimmed("age_group"), u8(c.ageGroupAfter));
    EXPECT_EQ(d.trimmed("bemerkung"), u8(c.bemerkung16)) << "never renamed";
}

// Both calls start from one record set for doubles. Which kind ends up with it depends on whether
// a doubles competition of that age group is in the download too.
TEST(RefreshDisciplines, ARecordOfTheOtherKindIsTakenOnlyWhenNoCompetitionOfItsKindClaimsIt) {
    const dbf::TablePtr disz = disciplines();
    disz->row(16).setStr("bemerkung", "Dopp.Herren");
    disz->row(16).setStr("age_group", "Herren");
    disz->row(16).setLogic("diff", true);
    disz->row(16).setLogic(u"MÄ_L", true);
    // the doubles keeps its record; the mixed finds none of its own and is told
    RefreshDisciplines both = planRefreshDisciplines(*competitions({{"Doppel", "Herren"}, {"Mixed", "Herren"}}), *disz);
    EXPECT_TRUE(both.koDisz->row(16).logic("diff"));
    ASSERT_EQ(both.messages.size(), 1u);
    EXPECT_TRUE(both.messages[0].text.startsWith(u"ACHTUNG   Mixed - Altersklasse:  'Herren'"));
    // a mixed competition alone takes the record of its age group and sets it for mixed pairs
    RefreshDisciplines mixed = planRefreshDisciplines(*competitions({{"Mixed", "Herren"}}), *disz);
    // The flag turns from true to false: with no doubles competition claiming Herren, the record
    // is switched to mixed and no message is needed.
    EXPECT_FALSE(mixed.koDisz->row(16).logic("diff"));
    EXPECT_TRUE(mixed.messages.empty());
}

// The names follow the pattern of the type's first letters, a dot and the age group, as in
// "Dopp.Senioren". The two cases with an empty age group can be found by that name only; the male
// flag is false for Damen and Mädchen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshDoublesDiscipline,
    testing::Values(
        DoublesCase{"by age group, women", "Doppel", "Damen", "Dopp.Damen", "Damen", false, true, "Damen"},
        DoublesCase{"by age group, mixed", "Mixed", "Herren", "Mix.Herren", "Herren", true, false, "Herren"},
        DoublesCase{"by name, age group taken", "Doppel", "Senioren", "Dopp.Senioren", "", true, true, "Senioren"},
        DoublesCase{"by name, girls", "Doppel",
                    "M\xC3\xA4"
                    "dchen",
                    "Dopp.M\xC3\xA4"
                    "dchen",
                    "", false, true,
                    "M\xC3\xA4"
                    "dchen"}),
    [](const testing::TestParamInfo<DoublesCase>& i) { return testing_support::caseName(i.param.what); });

}  // namespace

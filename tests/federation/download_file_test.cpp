// click-TT's participant download read from its bytes: the competitions and persons found by
// structure, the bytes kept for the upload, the stops of the examination, the files refused,
// and the rules on the values (the UTF-8 repair, the BTTV class rule, the split of a start tag).
#include "federation/download_file.h"

#include "dbf/codepage.h"
#include "federation/download_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace federation;
namespace fx = download_fixture;

namespace {

// Decodes the expected texts explicitly as UTF-8, so umlauts compare as characters. Inputs stay
// QByteArray, often with hex escapes, because the reader under test works on exact bytes.
QString cp(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds the smallest useful download, a single "Einzel" competition for "Herren", so a test has
// to spell out no more than its entries. The entries are taken by value and moved into the
// competition.
fx::Download herren(std::vector<fx::Entry> entries) {
    fx::Download d;
    d.competitions = {{"Einzel", "Herren", "", std::move(entries)}};
    return d;
}

// Reads bytes from memory under a fixed path. The path matters because refusal texts quote it: the
// tests below compare against '/tmp/teilnehmer.xml' literally, so changing it here breaks those
// expectations.
DownloadFile read(const QByteArray& bytes) { return readDownload(bytes, QStringLiteral("/tmp/teilnehmer.xml")); }

// Pins both results of the repair: the decoded text, and a flag telling whether the raw input held
// byte 195 (0xC3). The two are independent, since input can be decoded fully without the flag
// being set.
TEST(Utf8Repair, DecodesWholeSequencesIntoTheCodePageOrTheirNearestLetter) {
    struct Case {
        QByteArray raw;
        const char* text;  // UTF-8 here, one code-page character each
        bool met195;
    };
    // The flag follows the byte and not the outcome: "Tomáš" sets it through á (C3 A1), while
    // "Popovic" does not, as its ć is C4 87. "&#233;" also gives é without setting it, because no
    // 0xC3 stands in the input. Some literals are split in two because a hex escape takes every
    // hex digit after it: "\xB3d" would be one escape, not a byte followed by d.
    const Case cases[] = {
        {"M\xC3\xBCller", "Müller", true},
        {"\xC3\xB6\xC3\xBC\xC3\xA4\xC3\x9F\xC3\x96\xC3\x9C\xC3\x84\xC3\xA9\xC3\x89", "öüäßÖÜÄéÉ", true},
        {"\xC3\xB1", "ñ", true},  // a letter of the tables beyond the nine
        {"Tom\xC3\xA1\xC5\xA1", "Tomáš", true},
        {"Popovi\xC4\x87", "Popovic", false},  // letters the tables lack: the nearest Latin letter
        {"Y\xC4\xB1lmaz", "Yilmaz", false},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Lódz", true},
        {"\xC5\x82", "l", false},
        {"Ping\xF0\x9F\x8F\x93pong", "Pingpong", false},  // no Latin letter at all: left out
        {"\xE2\x82\xAC 5", "€ 5", false},
        {"ab\xC3", "ab_", true},  // nothing after 195
        {"\xC3"
         "A-",
         "_-", true},                           // 195 starting no sequence takes the byte after it
        {"M\xFCller \xC9", "Müller É", false},  // Latin-1 bytes pass as the letters they are
        {"TTC Rot &amp; Wei\xC3\x9F", "TTC Rot & Weiß", true},
        {"&lt;&gt;&quot;&apos;", "<>\"'", false},
        {"Ren&#233;e &#xE9;&#x20AC;", "Renée é€", false},
        {"&#322;&#x1F3D3;", "l", false},  // references the same way
        {"A & B; C &unknown;", "A & B; C &unknown;", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const Repaired r = utf8_korrektur(c.raw);
        EXPECT_EQ(r.text, cp(c.text)) << c.raw.toStdString();
        EXPECT_EQ(r.met195, c.met195) << c.raw.toStdString();
    }
}

// The class letter is appended only in combinations the rule knows; otherwise the age group comes
// back without it. "Mädchen" with B becomes "Mädchen 18 B", yet with C it stays "Mädchen", and
// "Jungen U18" loses its U when A is added.
TEST(BayernTest, AppendsTheClassToTheAgeGroupsItKnows) {
    struct Case {
        const char* ageGroup;
        const char* remark;
        bool bttv;
        const char* result;
    };
    // The flag also decides what happens to a slash: "Herren/Damen" becomes "Herren_Damen" when it
    // is false, but keeps the slash in "Herren/Damen A" when it is true. "Jugend" shows that a
    // true flag and a valid letter alone do not force a suffix.
    const Case cases[] = {
        {"Herren", "C", true, "Herren C"},
        {"Damen", "A", true, "Damen A"},
        {"Mädchen", "C", true, "Mädchen"},
        {"Mädchen", "B", true, "Mädchen 18 B"},
        {"Jungen U18", "A", true, "Jungen 18 A"},
        {"Senioren 40", "D", true, "Senioren 40 D"},
        {"Seniorinnen 40", "B", true, "Seniorinnen 40 B"},
        {"Senioren 40", "E", false, "Senioren 40"},
        {"Herren/Damen", "", false, "Herren_Damen"},
        {"Herren/Damen", "A", true, "Herren/Damen A"},
        {"Jugend", "A", true, "Jugend"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bayern_test(cp(c.ageGroup), cp(c.remark), c.bttv), cp(c.result)) << c.ageGroup << " " << c.remark;
}

// Two results are checked separately, because a remark can be stored without marking a BTTV class:
// E is kept for "Senioren 40" but leaves the flag false. An age group already ending in a single
// class letter, such as "Herren A", drops the remark altogether.
TEST(RemarkRule, KeepsOneLetterAndMarksTheClassesOnlyOfAnAgeGroupWithoutOne) {
    struct Case {
        QByteArray remark;
        const char* ageGroup;
        QByteArray stored;
        bool bttv;
    };
    // " C " is recognised as one letter but stored with its blanks, so the raw bytes survive.
    // "Herren AB" does not count as already having a class, since its last word has two letters,
    // and the remark A therefore still applies.
    const Case cases[] = {
        {"A", "Herren", "A", true},   {" C ", "Herren", " C ", true}, {"E", "Senioren 40", "E", false},
        {"AB", "Herren", "", false},  {"", "Herren", "", false},      {"A", "Herren A", "", false},
        {"B", "Jugend D", "", false}, {"A", "Herren AB", "A", true},
    };
    for (const Case& c : cases) {
        const RemarkRule r = remarkRule(c.remark, cp(c.ageGroup));
        EXPECT_EQ(r.remark, c.stored) << c.remark.toStdString() << " / " << c.ageGroup;
        EXPECT_EQ(r.bttv, c.bttv) << c.remark.toStdString() << " / " << c.ageGroup;
    }
}

// The pieces must rebuild the tag byte for byte. Blanks at the cut are counted apart from the
// first piece, so joining the first piece, that many blanks and the second piece gives the
// original back.
TEST(StartTagSplit, CutsAt254BytesAndGivesTheTagBackWhole) {
    // 300 bytes whose 254th is a blank and 253rd is not
    QByteArray tag = "<competition a=\"" + QByteArray(253 - 16 - 1, 'x') + "\" " + QByteArray(44, 'y') + "\">";
    // These guards check the construction itself: 16 bytes of opening, 236 x and a closing quote
    // make 253, and the blank is byte 254. If they failed, the split below would be testing a
    // different boundary.
    ASSERT_EQ(tag.size(), 300);
    ASSERT_EQ(tag[253], ' ');
    ASSERT_NE(tag[252], ' ');
    const StartTagPieces p = splitStartTag(tag);
    // The first 254 bytes end in the blank, so the piece keeps 253 and one blank is counted. The
    // remaining 46 bytes are the 44 y and the closing "\">", and 253 + 1 + 46 is 300 again.
    EXPECT_EQ(p.first.size(), 253);
    EXPECT_EQ(p.blanks, 1);
    EXPECT_EQ(p.second.size(), 46);
    EXPECT_FALSE(p.tooLong);
    EXPECT_EQ(p.first + QByteArray(p.blanks, ' ') + p.second, tag);

    const StartTagPieces small = splitStartTag("<competition type=\"Einzel\">");
    EXPECT_EQ(small.first, "<competition type=\"Einzel\">");
    EXPECT_EQ(small.blanks, 0);
    EXPECT_TRUE(small.second.isEmpty());

    // This tag has 603 bytes, more than two pieces of 254 can hold (508). The second piece is then
    // capped at 254 and the flag reports the loss, so the pieces no longer rebuild the tag.
    const StartTagPieces big = splitStartTag("<c" + QByteArray(600, 'z') + ">");
    EXPECT_TRUE(big.tooLong);
    EXPECT_EQ(big.second.size(), 254);
}

// The limit is counted in bytes, but a cut falling inside a unit moves back to that unit's start.
// The result may therefore be shorter than the limit, though never longer.
TEST(RawCut, NeverSplitsACharacterOrAReference) {
    // 31 bytes ending in "ß": the cut at 30 would leave half of it
    const QByteArray name = QByteArray(29, 'a') + "\xC3\x9F";
    EXPECT_EQ(cutWhole(name, 30), QByteArray(29, 'a'));
    EXPECT_EQ(cutWhole(name, 31), name);
    // Each euro sign takes three bytes, so a limit of 5 lands inside the second one and leaves the
    // first.
    EXPECT_EQ(cutWhole("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
    EXPECT_EQ(cutWhole("abc", 2), "ab");
    // "TTC Rot " is 8 bytes and "&amp;" reaches to byte 13. A limit of 11 would split the
    // reference and falls back to 8, whereas 13 just fits it.
    EXPECT_EQ(cutWhole("TTC Rot &amp; Weiss", 11), "TTC Rot ");
    EXPECT_EQ(cutWhole("TTC Rot &amp; Weiss", 13), "TTC Rot &amp;");
    EXPECT_EQ(cutWhole("A&amp;B&lt;C", 9), "A&amp;B");
    // in a single-byte file every byte is a character, also one that would start a UTF-8 pair
    for (XmlEncoding e : {XmlEncoding::Latin1, XmlEncoding::Windows1252}) {
        // With a single-byte encoding the 30th byte stays even when it is 0xC3. Using the UTF-8
        // rule here would drop a complete letter. References are still kept whole, as the last
        // check in the loop shows.
        EXPECT_EQ(cutWhole(name, 30, e), QByteArray(29, 'a') + "\xC3");
        EXPECT_EQ(cutWhole(QByteArray(29, 'a') + "\xDF\xFC", 30, e), QByteArray(29, 'a') + "\xDF");
        EXPECT_EQ(cutWhole("TTC Rot &amp; Weiss", 11, e), "TTC Rot ");
    }
}

// Follows one file from its head down to the persons of a pair, then reads the same data without
// line breaks to show that the layout does not influence what is found.
TEST(DownloadReading, FindsCompetitionsEntriesAndPersonsByStructure) {
    fx::Download d;
    d.competitions = {{"Einzel", "Herren", "", {fx::single("P1", fx::person("Meier", "Hans", "NU1"))}},
                      {"Doppel",
                       "Herren",
                       "",
                       {fx::pair("P2", fx::person("Meier", "Hans", "NU1"), fx::person("Kurz", "Udo", "NU2"))}}};
    const QByteArray bytes = fx::xml(d);
    const DownloadFile f = read(bytes);
    ASSERT_EQ(f.outcome, DownloadFile::Outcome::Read) << f.refusal;
    EXPECT_EQ(f.name, "Kreis Turnier");
    EXPECT_EQ(f.id, "TURN-4711");
    EXPECT_TRUE(f.head.endsWith("tournament-id=\"TURN-4711\">\r\n  "));
    // The head is everything before the first competition, including the line break and
    // indentation after the tournament tag. Trimming it would change the bytes kept for the
    // upload.
    EXPECT_EQ(f.head.size(), bytes.indexOf("<competition "));
    ASSERT_EQ(f.competitions.size(), 2u);
    EXPECT_EQ(f.competitions[0].startTag, fx::competitionStartTag(d.competitions[0]));
    EXPECT_EQ(f.competitions[1].type, "Doppel");
    ASSERT_EQ(f.competitions[1].entries.size(), 1u);
    const DownloadEntry& e = f.competitions[1].entries[0];
    EXPECT_EQ(e.type, "double");
    EXPECT_EQ(e.id, "P2");
    ASSERT_EQ(e.persons.size(), 2u);
    EXPECT_EQ(e.persons[1].lastname, "Kurz");
    EXPECT_EQ(e.persons[1].internalNr, "NU2");
    EXPECT_EQ(e.persons[1].federation, "BYTTV");

    // the same file without a line break reads the same
    d.compact = true;
    const DownloadFile compact = read(fx::xml(d));
    ASSERT_EQ(compact.competitions.size(), 2u);
    EXPECT_EQ(compact.competitions[1].entries[0].persons[1].lastname, "Kurz");
}

// Guards against searching for attribute names as plain text: xtype='Team' must not be taken for
// the type, and the second person's rating must not slip into the first person, who has none.
TEST(DownloadReading, TakesEachAttributeFromItsOwnElementByExactName) {
    // reordered, single quotes, a double quote inside, an attribute whose name ends like another,
    // a person without rating followed by one with
    const QByteArray bytes =
        "<tournament tournament-id='T' name='Kreis'>"
        "<competition age-group='Damen' ttr-remarks='' start-date='2024' type='Einzel' xtype='Team'><players>"
        "<player id='P1' type='single'><person birthyear='1980' sex='2' firstname='Eva' "
        "lastname='O\"Neil' club-name='SV &amp; Co' licence-nr='L' internal-nr='NU9' club-nr='1'/></player>"
        "<player type='single' id='P2'><person licence-nr='M' lastname='B' ttr='1700' firstname='C' club-name='D' "
        "internal-nr='NU8' sex='1' birthyear='1970' club-nr='2' club-federation-nickname='WTTV'/></player>"
        "</players></competition></tournament>";
    const DownloadFile f = read(bytes);
    ASSERT_EQ(f.outcome, DownloadFile::Outcome::Read) << f.refusal;
    ASSERT_EQ(f.competitions.size(), 1u);
    const DownloadCompetition& c = f.competitions[0];
    EXPECT_EQ(c.type, "Einzel");
    EXPECT_EQ(c.ageGroup, "Damen");
    ASSERT_EQ(c.entries.size(), 2u);
    const DownloadPerson& eva = c.entries[0].persons.at(0);
    // Values keep their XML form instead of being decoded: "&amp;" stays as it is, and the bare
    // double quote, legal between single quotes, becomes "&quot;" so that the value fits between
    // double quotes.
    EXPECT_EQ(eva.lastname, "O&quot;Neil") << "written back between double quotes";
    EXPECT_EQ(eva.clubName, "SV &amp; Co");
    EXPECT_EQ(eva.ttr, "") << "a missing rating is empty, not the next person's";
    EXPECT_EQ(eva.federation, "");
    EXPECT_EQ(c.entries[1].persons.at(0).ttr, "1700");
    EXPECT_EQ(c.entries[1].id, "P2");
}

TEST(DownloadReading, KeepsAByteOrderMarkInTheHead) {
    fx::Download d = herren({fx::single("P1", fx::Person{})});
    const QByteArray bytes = "\xEF\xBB\xBF" + fx::xml(d);
    const DownloadFile f = read(bytes);
    ASSERT_EQ(f.outcome, DownloadFile::Outcome::Read) << f.refusal;
    EXPECT_TRUE(f.head.startsWith("\xEF\xBB\xBF<?xml"));
}

// Covers two ways the examination ends early while the outcome is still Read: the cap of 71
// competitions, and a competition that is too short. Competitions already gathered before the stop
// are kept.
TEST(DownloadReading, ExaminesAtMost71CompetitionsAndStopsAtAShortOne) {
    fx::Download d;
    for (int i = 1; i <= 72; ++i)
        d.competitions.push_back(
            {"Einzel", "AK " + QByteArray::number(i), "", {fx::single("P" + QByteArray::number(i), fx::Person{})}});
    DownloadFile f = read(fx::xml(d));
    ASSERT_EQ(f.outcome, DownloadFile::Outcome::Read);
    ASSERT_EQ(f.competitions.size(), 71u) << "the 72nd is never read";
    EXPECT_EQ(f.competitions.back().ageGroup, "AK 71");

    // a competition under 90 bytes ends the reading
    QByteArray bytes = fx::xml(d);
    // Finds the start tag of the third competition by stepping back from its age group. The
    // closing quote in the search text keeps "AK 30" to "AK 39" from matching.
    const qsizetype third = bytes.indexOf("<competition ", bytes.indexOf("AK 3\"") - 80);
    // The inserted element is 58 bytes long, below the 90 needed. It stands before "AK 3", so the
    // two competitions ahead of it remain and neither it nor any later one gets a row.
    bytes.insert(third, "<competition type=\"Einzel\" age-group=\"Kurz\"></competition>");
    f = read(bytes);
    ASSERT_EQ(f.competitions.size(), 2u);
    EXPECT_EQ(f.competitions[1].ageGroup, "AK 2");

    // a short first competition still has its row, and nothing is read
    f = read("<tournament name=\"T\"><competition type=\"Einzel\" age-group=\"Kurz\"></competition>" +
             fx::xml(d).mid(fx::xml(d).indexOf("<competition ")));
    ASSERT_EQ(f.competitions.size(), 1u);
    EXPECT_EQ(f.competitions[0].ageGroup, "Kurz");
    EXPECT_FALSE(f.competitions[0].read);
}

// The first competition has a row even if it is not read, so callers must look at the read flag
// and not just at the presence of a row. Later ones that are not read leave no row, which moves
// "Mixed" from fourth place to index 1.
TEST(DownloadReading, GivesARowOnlyToCompetitionsThatAreRead) {
    fx::Download d;
    d.competitions = {{"Team", "Herren", "", {fx::single("P1", fx::Person{})}},  // the first: always a row
                      {"Team", "Damen", "", {fx::single("P2", fx::Person{})}},
                      {"Einzel", "Jugend", "", {}},  // an empty players element
                      {"Mixed", "Senioren", "", {fx::pair("P3", fx::Person{}, fx::Person{})}}};
    QByteArray bytes = fx::xml(d);
    // 18 blanks between the tags of an empty players element are still too few
    bytes.replace("<players>\r\n    </players>", "<players>" + QByteArray(18, ' ') + "</players>");
    const DownloadFile f = read(bytes);
    ASSERT_EQ(f.competitions.size(), 2u);
    EXPECT_EQ(f.competitions[0].type, "Team");
    EXPECT_FALSE(f.competitions[0].read);
    EXPECT_EQ(f.competitions[1].type, "Mixed");
    EXPECT_TRUE(f.competitions[1].read);
}

// The number of persons follows the entry's type, not the elements present: a single drops its
// second person, and a double is filled up to two with empty ones. Code handling pairs can
// therefore rely on two persons.
TEST(DownloadReading, TakesOnePersonForASingleAndAlwaysTwoForAPair) {
    fx::Download d = herren({{"P1", {fx::person("A", "a", "1"), fx::person("B", "b", "2")}, "single"},
                             {"P2", {fx::person("C", "c", "3")}, "double"},
                             {"P3", {}, "double"}});
    const DownloadFile f = read(fx::xml(d));
    ASSERT_EQ(f.competitions.at(0).entries.size(), 3u);
    const auto& e = f.competitions[0].entries;
    ASSERT_EQ(e[0].persons.size(), 1u);
    EXPECT_EQ(e[0].persons[0].lastname, "A");
    ASSERT_EQ(e[1].persons.size(), 2u) << "a partner missing still has his row";
    EXPECT_EQ(e[1].persons[0].lastname, "C");
    EXPECT_EQ(e[1].persons[1].lastname, "");
    EXPECT_EQ(e[1].persons[1].internalNr, "");
    EXPECT_EQ(e[2].persons.size(), 2u);
}

// Blanks after the root element are legal XML, so the padding changes nothing but the size. The
// limit is inclusive: a file of exactly that many bytes is read, and one more blank gets it
// refused.
TEST(DownloadReading, ReadsAFileUpToItsSizeLimitAndRefusesOneByteMore) {
    QByteArray b = fx::xml(herren({fx::single("P1", fx::Person{})}));
    b += QByteArray(kDownloadFileLimit - b.size(), ' ');
    EXPECT_EQ(read(b).outcome, DownloadFile::Outcome::Read);
    b += ' ';
    const DownloadFile f = read(b);
    EXPECT_EQ(f.outcome, DownloadFile::Outcome::Refused);
    EXPECT_EQ(f.refusal, cp("Die Datei '/tmp/teilnehmer.xml' ist zu groß (mehr als 16 MB)."
                            "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
}

// Separates the outcomes of a file that cannot be used. No competitions are handed out for any of
// them, and the refusal text is checked for Refused, where it must name the file and end with the
// notice that nothing was changed.
TEST(DownloadReading, RefusesWhatIsNoDownload) {
    struct Case {
        const char* what;
        QByteArray bytes;
        DownloadFile::Outcome outcome;
    };
    fx::Download upload = herren({fx::single("P1", fx::Person{})});
    QByteArray uploadBytes = fx::xml(upload);
    // Adding a Matches element is enough to turn an otherwise valid download into an upload file,
    // so it is recognised by its content while the XML stays well-formed.
    uploadBytes.replace("</players>", "</players><Matches></Matches>");
    const Case cases[] = {
        {"no competition", "<tournament name=\"T\"></tournament>", DownloadFile::Outcome::NoCompetition},
        {"an upload file", uploadBytes, DownloadFile::Outcome::UploadFile},
        {"no age group",
         "<tournament><competition start-date=\"1\" type=\"Einzel\"><players><player type=\"single\" id=\"1\">"
         "<person lastname=\"Meier\"/></player></players></competition></tournament>",
         DownloadFile::Outcome::Faulty},
        {"players outside <players>",
         "<tournament><competition start-date=\"1\" age-group=\"Herren\" type=\"Einzel\"><player type=\"single\" "
         "id=\"1\"><person lastname=\"Meier\" firstname=\"Hans\" "
         "club-name=\"TTC\"/></player></competition></tournament>",
         DownloadFile::Outcome::Faulty},
        {"another root", "<turnier><competition type=\"Einzel\"/></turnier>", DownloadFile::Outcome::Refused},
        {"no XML", "Nachname;Vorname\r\nMeier;Hans\r\n", DownloadFile::Outcome::Refused},
    };
    for (const Case& c : cases) {
        const DownloadFile f = read(c.bytes);
        EXPECT_EQ(f.outcome, c.outcome) << c.what;
        EXPECT_TRUE(f.competitions.empty()) << c.what;
        if (c.outcome == DownloadFile::Outcome::Refused) {
            EXPECT_TRUE(f.refusal.contains("'/tmp/teilnehmer.xml'")) << c.what;
            EXPECT_TRUE(f.refusal.endsWith(nothingChanged())) << c.what;
        }
    }
    // Well-formed XML with another root gets its own text, distinct from that for a syntax error.
    EXPECT_EQ(read("<turnier/>").refusal,
              cp("Die Datei '/tmp/teilnehmer.xml' enthält kein Turnier (ihr äußerstes Element ist nicht "
                 "'tournament').\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    EXPECT_EQ(
        read(QByteArray("<tournament>\n <a>\0</a></tournament>", 30)).refusal,
        cp("Die Datei '/tmp/teilnehmer.xml' enthält ein Zeichen, das in XML nicht erlaubt ist (Zeile 2, Spalte 5)."
           "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    // The declared encoding alone decides: the bytes here are plain ASCII and would read the same
    // as UTF-8, but the name is not one of the three accepted.
    EXPECT_EQ(
        read("<?xml version='1.0' encoding='US-ASCII'?><tournament/>").refusal,
        cp("Die Datei '/tmp/teilnehmer.xml' ist in einer Kodierung geschrieben, die nicht gelesen wird (angegeben "
           "ist US-ASCII; gelesen werden UTF-8, ISO-8859-1 und windows-1252)."
           "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    // Tournament, competition and players are three levels, so the 14th "<p>" is the 17th and
    // breaks the limit of 16. It starts at column 53: four blanks, nine bytes of "<players>" and
    // 13 tags of three bytes come before it. Reading stops there, so the unclosed tags are never
    // reported.
    EXPECT_EQ(
        read(fx::xml(herren({})).replace("<players>", "<players>" + QByteArray("<p>").repeated(14))).refusal,
        cp("Die Datei '/tmp/teilnehmer.xml' ist keine Teilnehmer-Datei von click-TT: ihre Elemente stecken tiefer "
           "als 16 Ebenen ineinander (Zeile 4, Spalte 53)."
           "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    // The root counts as an element too, so the last "<p/>" is number 200001. Before it stand 12
    // bytes of root tag and 199999 tags of 4 bytes, 800008 in all, hence column 800009.
    EXPECT_EQ(read("<tournament>" + QByteArray("<p/>").repeated(kDownloadLimits.elements) + "</tournament>").refusal,
              cp("Die Datei '/tmp/teilnehmer.xml' ist keine Teilnehmer-Datei von click-TT: sie enthält mehr als 200000 "
                 "Elemente (Zeile 1, Spalte 800009)."
                 "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    QByteArray person = "<tournament><p";
    // The inclusive bound produces 65 attributes, one over the limit of 64. Their names are
    // numbered because repeated names would themselves be an XML error. The reported column 13 is
    // where the element starts, not the attribute in excess.
    for (int i = 0; i <= kDownloadLimits.attributes; ++i) person += " a" + QByteArray::number(i) + "=''";
    EXPECT_EQ(read(person + "/></tournament>").refusal,
              cp("Die Datei '/tmp/teilnehmer.xml' ist keine Teilnehmer-Datei von click-TT: ein Element hat mehr als 64 "
                 "Attribute (Zeile 1, Spalte 13)."
                 "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
    // The syntax error wins over the wrong root name, since "a" is not a tournament either. Column
    // 10 is the final ">" of "</a>", the point where the end tag is complete and does not match
    // the open "b".
    EXPECT_EQ(read("<a><b></a>").refusal,
              cp("Die Datei '/tmp/teilnehmer.xml' ist keine fehlerfreie XML-Datei (Fehler in Zeile 1, Spalte 10)."
                 "\n\nEs wurde nichts geändert; das bisherige Turnier bleibt erhalten."));
}

}  // namespace

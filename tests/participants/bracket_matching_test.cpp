// The participant matching of a bracket file taken in: surname-first names, VYK's slots without
// numbers, the identification question, doubles from VYK, the partners of this program's
// doubles files and the numbers given to added participants.
#include "import_fixture.h"

#include "participants/bracket_matching.h"

using testing_support::ImportDesk;
using testing_support::writeBracketFile;

namespace {

// A VYK file of 16 slots for the code: slot k's text and surname-first name, club and
// federation number; empty slots past the list.
struct VykSlot {
    // A text such as "  7-Meier Hans" goes into Spi as it stands, while Name gets it without the
    // number.
    const char* text;
    const char* verein;
    const char* internalnr = "";
    // No list below sets it, so each entry is written with number 0 and a match has to come from
    // the text, the club or the federation number.
    int lfd_nr = 0;
};
// The callback fills one slot at a time. Slots count from 1 and the list from 0, so slot 1 takes
// entries[0].
void vykFile(const QString& path, const QString& code, const std::vector<VykSlot>& entries) {
    writeBracketFile(path, testing_support::vykStructure(false), code, 16, [&](const dbf::Row& r, int k) {
        // With two entries, slot 3 and those after it return here and get no values from the list.
        if (k > int(entries.size())) return;
        const VykSlot& s = entries[size_t(k - 1)];
        QString name = QString::fromUtf8(s.text);
        // The prefix is four characters, three places for the number and the hyphen, so "  7-Meier
        // Hans" leaves "Meier Hans".
        if (participants::hasNumberPrefix(name)) name = name.mid(4);
        r.setNum("Lfd_Nr", s.lfd_nr);
        r.setStr("Spi", QString::fromUtf8(s.text));
        r.setStr("Name", name);
        r.setStr("Verein", QString::fromUtf8(s.verein));
        r.setStr("InternalNr", QString::fromUtf8(s.internalnr));
    });
}

}  // namespace

TEST(SurnameFirst, SplitsAtTheLastBlankElseAtTheLastComma) {
    const struct {
        const char* text;
        const char* surname;
        const char* vorname;
    } cases[] = {
        {"Meier Hans", "Meier", "Hans"},
        {"  von Berg Anna  ", "von Berg", "Anna"},
        {"Meier,Hans", "Meier", "Hans"},
        {"Meier, Hans", "Meier,", "Hans"},  // a blank and a comma: at the blank
        {"Lang,Ute,Eva", "Lang,Ute", "Eva"},
        {"Meier", "Meier", ""},
        {"", "", ""},
    };
    // The outer blanks of "  von Berg Anna  " must go before the split, or the last blank would be
    // the one at the end and the first name would come out empty.
    for (const auto& c : cases) {
        const participants::SplitName s = participants::splitSurnameFirst(QString::fromUtf8(c.text));
        EXPECT_EQ(s.surname, QString::fromUtf8(c.surname)) << c.text;
        EXPECT_EQ(s.vorname, QString::fromUtf8(c.vorname)) << c.text;
    }
    // An old number is replaced, not kept behind the new one. Numbers are padded to three places:
    // 412 fills them, 12 gets one blank and 5 gets two.
    EXPECT_EQ(participants::withOwnNumber("  7-Meier Hans", 412), "412-Meier Hans");
    EXPECT_EQ(participants::withOwnNumber("Meier Hans", 12), " 12-Meier Hans");
    // "  5-" takes 4 characters and the surname 18, which makes the full 22 of a slot text, so
    // nothing of the first name is left, nor the blank before it.
    EXPECT_EQ(participants::withOwnNumber("Schmidt-Langenbach Maximilian", 5), "  5-Schmidt-Langenbach");
    EXPECT_EQ(participants::leadingNumber(" 17-x"), 17);
    // 0 stands for "no number", so it can't be a participant's number.
    EXPECT_EQ(participants::leadingNumber("Meier"), 0);
}

TEST(BracketMatching, FindsVyksPlayersBySurnameFirstNameAndClubAndAddsTheOthersWithTheirNewNumberInFront) {
    ImportDesk b;
    // Participants 7 to 9 differ from one another in just the first name or just the club, so a
    // match that ignores either one could land on the wrong Meier.
    b.person(7, "Meier", "Hans", "TTC Nord");
    b.person(8, "Meier", "Hanna", "TTC Nord");
    b.person(9, "Meier", "Hans", "SV Süd");
    b.person(10, "Müller", "Jan", "SV Süd");
    b.person(11, "Schmidt-Langen", "Maximilian", "TTC Nord");
    b.person(12, "Graf", "Udo", "TTC Nord", "NU12");
    // Number 12 is the highest here, so the first participant added by the import has to become
    // 13.
    b.discipline("E_C", "Jungen U15");
    const QString file = b.dir.file("f.dbf");
    vykFile(file, "E_C",
            {{"Meier Hans", "SV Süd"},
             {"Meier Hanna", "TTC Nord"},
             {"Meier,Hans", "TTC Nord"},
             {"Mueller Jan", "SV Süd"},               // nobody of that spelling
             {"Schmidt-Langen Maximil", "TTC Nord"},  // VYK cut the first name
             {"Neu Otto", "TSV Ost"},
             {"Graf Udo", "", "NU12"}});
    const participants::ImportOutcome out = b.import(file, "E_C");
    ASSERT_TRUE(out.done);

    const struct {
        int k, nr;
        const char* text;
    } expected[] = {
        {1, 9, "  9-Meier Hans"},   {2, 8, "  8-Meier Hanna"},         {3, 7, "  7-Meier,Hans"},
        {4, 13, " 13-Mueller Jan"}, {5, 11, " 11-Schmidt-Langen Max"},  // cut to the 22 characters of a slot text
        {6, 14, " 14-Neu Otto"},    {7, 12, " 12-Graf Udo"},            // by the federation number
    };
    for (const auto& e : expected) {
        // The slot's number and the number in its text are checked separately, since both have to
        // name the same participant.
        EXPECT_EQ(b.slot("E_C", e.k).integer("lfd_nr"), e.nr) << e.k;
        EXPECT_EQ(b.slot("E_C", e.k).str("spi").trimmed(), QString::fromUtf8(e.text).trimmed()) << e.k;
    }
    // The two are Mueller Jan and Neu Otto, numbered 13 and 14 in the order of their slots.
    EXPECT_EQ(out.added, 2);
    // split at the last blank; VYK knows no sex and no rating
    const dbf::Row neu = b.participant(14);
    EXPECT_EQ(neu.trimmed("name"), "Neu");
    EXPECT_EQ(neu.trimmed("vorname"), "Otto");
    EXPECT_EQ(neu.trimmed("verein"), "TSV Ost");
    EXPECT_EQ(neu.trimmed(u"MÄ_L"), "J");
    EXPECT_EQ(neu.trimmed("ttr"), "");
    // The field named after the discipline's code holds the registration, so being added also
    // enters him for E_C.
    EXPECT_EQ(neu.trimmed("e_c"), "J");
    // "Mueller" is stored as the file spells it, beside participant 10, "Müller", who stays a
    // different person.
    EXPECT_EQ(b.participant(13).trimmed("name"), "Mueller");
}

TEST(BracketMatching, ASlotTextWithANumberIsCheckedAgainstThatParticipantAndAskedAbout) {
    const struct Case {
        const char* what;
        const char* fed;                         // the file's federation number
        // His first name is Otto and his club TTC Nord in every case, while the file says Hans of
        // SV Süd. With the surname Meier the number is accepted without a question all the same;
        // with Bauer it has to be asked about.
        const char* seven;                       // the surname of participant 7 here
        std::optional<platform::Answer> answer;  // the identification question, when asked
        // After No the slot gets the new number 13. It doesn't fall back on 12, who is also a
        // Meier Hans but plays for another club.
        int nr;
        const char* text;
    } cases[] = {
        {"federation number found", "NU12", "Meier", std::nullopt, 12, " 12-Meier Hans"},
        {"its number names him", "NUxx", "Meier", std::nullopt, 7, "  7-Meier Hans"},
        {"another name: Yes", "NUxx", "Bauer", platform::Answer::Yes, 7, "  7-Meier Hans"},
        {"another name: No", "NUxx", "Bauer", platform::Answer::No, 13, " 13-Meier Hans"},
    };
    for (const Case& c : cases) {
        // Each case gets its own desk, so neither added participants nor message boxes carry over
        // to the next one.
        ImportDesk b;
        b.person(7, QString::fromUtf8(c.seven), "Otto", "TTC Nord");
        b.person(12, "Meier", "Hans", "TTC Nord", "NU12");
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("f.dbf");
        vykFile(file, "E_C", {{"  7-Meier Hans", "SV Süd", c.fed}});
        // An answer is laid ready just for the cases that expect the question.
        if (c.answer) b.desk().answers = {*c.answer};
        ASSERT_TRUE(b.import(file, "E_C").done) << c.what;
        EXPECT_EQ(b.slot("E_C", 1).integer("lfd_nr"), c.nr) << c.what;
        EXPECT_EQ(b.slot("E_C", 1).str("spi").trimmed(), QString(c.text).trimmed()) << c.what;
        const auto boxes = b.desk().messages();
        // The title decides, because an import can show other boxes too. The check for an empty
        // list has to stand before boxes[0].
        const bool asked = !boxes.empty() && boxes[0].title == "IDENTIFIZIERUNG Teilnehmer:";
        EXPECT_EQ(asked, c.answer.has_value()) << c.what;
        // The two Bauer cases alone get here, which is why his name can stand fixed in the
        // expected text. Names are padded to 20 characters and clubs to 14.
        if (asked) {
            // the file's name and club as stored, the participant here with his club
            EXPECT_EQ(boxes[0].text, "  7-" + QString("Meier Hans").leftJustified(20) + "  " +
                                         QString("SV Süd").leftJustified(14) + "\n  7-Bauer Otto  " +
                                         QString("TTC Nord").leftJustified(14) +
                                         "\n\n        Ist das die selbe Person ?");
            EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
            EXPECT_EQ(boxes[0].icon, platform::Icon::Question);
        }
    }
}

TEST(BracketMatching, APairOfAVykDoublesFileIsOneParticipantAndKeepsItsText) {
    ImportDesk b;
    b.discipline("D_A", "Mixed", true);
    const QString file = b.dir.file("f.dbf");
    vykFile(file, "D_A", {{"Meier/Schulz", "TTC Nord"}, {"Lang/Kurz", "SV Süd"}});
    const participants::ImportOutcome out = b.import(file, "D_A");
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.added, 2);
    // No participant exists beforehand, so the pairs are numbered from 1 and slot k holds number
    // k. The partner number stays 0 because the pair is a single record.
    for (int k : {1, 2}) {
        EXPECT_EQ(b.slot("D_A", k).integer("lfd_nr"), k) << k;
        EXPECT_EQ(b.slot("D_A", k).integer("p_nr"), 0) << k;
    }
    // Unlike a singles slot, the text gets no number put in front.
    EXPECT_EQ(b.slot("D_A", 1).trimmed("spi"), "Meier/Schulz");
    EXPECT_EQ(b.participant(1).trimmed("name"), "Meier/Schulz");
    EXPECT_EQ(b.participant(1).trimmed("e_a"), "");  // doubles register nobody
}

TEST(BracketMatching, MatchesThePartnersOfThisProgramsDoublesFiles) {
    ImportDesk b;
    b.person(1, "Meier", "Hans", "TTC Nord");
    b.person(2, "Schulz", "Eva", "TTC Nord");
    b.person(3, "Lang", "Ute", "SV Süd");
    // The file below calls this partner number 4. Nobody here bears a 4, so the federation number
    // NU4 has to lead to 30.
    b.person(30, "Kurz", "Kai", "SV Süd", "NU4");
    b.person(5, "Bach", "Ida", "SV Süd");
    b.discipline("D_A", "Mixed", true);
    const QString file = b.dir.file("f.dbf");
    // Only the partner varies from pair to pair: nr is the first player, pnr the partner's number
    // in the file, which need not be the number here.
    const struct {
        int nr, pnr;
        const char *pname, *pvorname, *pverein, *pfed, *psex;
    } pairs[] = {
        {1, 2, "Schulz", "Eva", "TTC Nord", "", " "},  // number and names agree
        {3, 4, "Kurz", "Kai", "SV Süd", "NU4", "J"},   // the federation number here under 30
        {5, 6, "Neu", "Nina", "SV Süd", "NU6", " "},   // nobody here: added
    };
    writeBracketFile(file, exchange::extKoFeldStructure(), "D_A", 16, [&](const dbf::Row& r, int k) {
        if (k > 3) return;
        const auto& p = pairs[k - 1];
        r.setNum("Lfd_Nr", p.nr);
        r.setNum("P_Nr", p.pnr);
        r.setStr("Spi", QStringLiteral("Pair%1").arg(k));
        // The first player's name and club are copied from the participant here, so he agrees in
        // all fields and an added participant can only be a partner.
        for (const char* f : {"Name", "Vorname", "Verein"})
            r.setStr(f, b.participant(p.nr).str(QString::fromLatin1(f).toLower()));
        r.setStr("PName", p.pname);
        r.setStr("PVorname", p.pvorname);
        r.setStr("PVerein", p.pverein);
        r.setStr("InterneNr2", p.pfed);
        r.setStr(u"PMä_l", p.psex);
        r.setStr("TTR2", "1420");
    });
    const participants::ImportOutcome out = b.import(file, "D_A");
    ASSERT_TRUE(out.done);
    // Neu Nina is the one added. Her number 6 from the file isn't taken over: she becomes 31, one
    // above the highest number here, 30.
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(b.slot("D_A", 1).integer("p_nr"), 2);
    EXPECT_EQ(b.slot("D_A", 2).integer("p_nr"), 30);
    EXPECT_EQ(b.slot("D_A", 3).integer("p_nr"), 31);
    // The slot texts stay as the file has them, even where the partner's number changed from 4 to
    // 30 or from 6 to 31.
    for (int k : {1, 2, 3}) EXPECT_EQ(b.slot("D_A", k).trimmed("spi"), QStringLiteral("Pair%1").arg(k));
    const dbf::Row neu = b.participant(31);
    EXPECT_EQ(neu.trimmed("name"), "Neu");
    EXPECT_EQ(neu.trimmed("internalnr"), "NU6");
    // Read untrimmed on purpose, since the blank itself is the value to be carried over.
    EXPECT_EQ(neu.str(u"MÄ_L"), " ");  // this program's files carry the sex mark
    EXPECT_EQ(neu.trimmed("ttr"), "1420");
}

TEST(BracketMatching, AnAddedParticipantGetsTheNextNumberOrTheHighestFreeBelow999) {
    const struct Case {
        const char* what;
        // The last three cases leave this empty and have it filled by the loop below.
        std::vector<int> taken;  // numbers borne here
        int marked;              // a marked participant's number (0 = none)
        int nr;                  // the added participant's number
    } cases[] = {
        {"gaps below the highest", {1, 2, 5, 250}, 0, 251},
        {"the highest is marked", {1, 2}, 7, 8},
        {"999 in use, 998 free", {}, 0, 998},
        {"999 and 998 in use, 500 free", {}, 0, 500},
        {"every number in use", {}, 0, -1},
    };
    for (const Case& c : cases) {
        ImportDesk b;
        std::vector<int> taken = c.taken;
        const QString what = c.what;
        // The wording of the case selects its data, so rewording "999", "every", "998 free" or
        // "500 free" changes what is tested.
        if (what.startsWith("999") || what.startsWith("every")) {
            // All numbers from 1 to 999 are taken except the one the case calls free, if it names
            // one.
            for (int n = 1; n <= 999; ++n)
                if (!(what.contains("998 free") && n == 998) && !(what.contains("500 free") && n == 500))
                    taken.push_back(n);
        }
        for (int n : taken) b.person(n, QStringLiteral("P%1").arg(n), "X");
        // Number 7 is hidden from the import once marked, yet it still counts as used: the
        // newcomer becomes 8 and not 3.
        if (c.marked) b.teiln().setDeleted(b.person(c.marked, "Marked", "X"), true);
        dbf::setHideDeleted(true);
        b.discipline("E_C", "Jungen U15");
        const QString file = b.dir.file("f.dbf");
        // Two newcomers come in, but the cases with 998 or 500 free have one gap between them. The
        // first one takes it, and both still count as added.
        vykFile(file, "E_C", {{"Neu Otto", "TSV Ost"}, {"Bach Ida", "SV Süd"}});
        const participants::ImportOutcome out = b.import(file, "E_C");
        // The switch is global, so it is turned back before the first ASSERT, which could leave
        // the test early and keep it on for later tests.
        dbf::setHideDeleted(false);
        ASSERT_TRUE(out.done) << c.what;
        EXPECT_EQ(out.added, 2) << c.what;
        EXPECT_EQ(out.firstNewNumber, c.nr) << c.what;
        // With no number left the participant record holds -1 but the slot holds 0, hence the max:
        // -1 becomes 0 and 251 stays 251.
        EXPECT_EQ(b.slot("E_C", 1).integer("lfd_nr"), std::max(c.nr, 0)) << c.what;
        if (c.nr > 0) {
            EXPECT_EQ(b.slot("E_C", 1).str("spi").trimmed(), QStringLiteral("%1-Neu Otto").arg(c.nr)) << c.what;
            continue;
        }
        // no number left: stored with -1, the slot empty, and the box
        EXPECT_EQ(b.slot("E_C", 1).trimmed("spi"), "") << c.what;
        // The last record is the newcomer added last, so he too is stored without a valid number.
        EXPECT_EQ(b.teiln().row(b.teiln().recordCount()).integer("lfd_nr"), -1);
        const QStringList boxes = b.messages();
        // Guards the indexing below: the first box is about Neu Otto, the last one sums up the
        // import.
        ASSERT_GE(boxes.size(), 2);
        EXPECT_EQ(boxes[0],
                  "FEHLER: Keine Lfd-Nr für 'Neu Otto' mehr frei '001-999\nSpieler wurde aus Disziplin gelöscht !!");
        EXPECT_EQ(b.desk().messages()[0].icon, platform::Icon::Stop);
        EXPECT_TRUE(
            boxes.back().startsWith("  2  Spieler unter den KO-Teilnehmern nicht gefunden.\nSpieler ab LfdNr:  -1"))
            << boxes.back();
    }
}

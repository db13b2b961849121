// Player mode of a doubles field: the pick list's placed marks rebuilt from the work copy
// (sperren_doppel) and the counters of Option_getrennt; the late singles registration of a
// participant placed while the pick list offers the unregistered too.
#include "seeding_fixture.h"

#include "store/index_tags.h"

using seeding::DropEnd;
using testing_support::SeedingDesk;

namespace {

// Doppel D_A (mixed, or for women only), a field of 16 with pairs in the given slots;
// participants 1..8, the odd ones men.
struct Doubles : SeedingDesk {
    // The position in the list of pairs is the slot record, and {0, 0} keeps a record without
    // players. The block is written to the tables before enter() and choose(0), so the page opens
    // on a field that is already filled.
    explicit Doubles(const std::vector<std::pair<int, int>>& pairs, bool women = false) {
        t.participants(8).discipline("D_A", "Doppel", 16, true);
        if (women) diszRow("D_A").setLogic("diff", true);
        for (int i = 1; i <= 8; ++i) person(i, i % 2 ? "J" : "", "1990");
        std::vector<bracket::Entrant> e;
        for (const auto& [a, b] : pairs)
            e.push_back({a, b, bracket::pairText(QStringLiteral("Name%1").arg(a), QStringLiteral("Name%1").arg(b))});
        bracket::appendBlock(zeit(), "D_A", 16, e, false);
        enter();
        choose(0);
        desk().shown.clear();
    }
    // Sets the placed mark straight in the table, past the page, to imitate a mark that no slot
    // backs up.
    void markedBefore(int nr) { tables().cursor("sAuswahl").table().row(recnoOf(nr)).setLogic("sperre", true); }
};

}  // namespace

TEST(SeedingPlayerMode, TheMarksFollowTheWorkCopy) {
    {
        Doubles d({});
        // The stale mark must go even though the field is empty, so the rebuild has to clear old
        // marks and not merely add those it finds.
        d.markedBefore(3);
        d.s.sperren_doppel();
        EXPECT_EQ(d.placedMarks(), std::set<int>{}) << "no slot filled";
    }
    {
        // The empty record between the pairs checks that the rebuild goes on past a gap: stopping
        // there would leave 3 and 4 unmarked and on offer.
        Doubles d({{1, 2}, {0, 0}, {3, 4}});
        d.markedBefore(7);
        d.s.sperren_doppel();
        EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2, 3, 4})) << "two pairs; 7 was marked and is not placed";
        EXPECT_EQ(d.listed(), (std::vector<int>{5, 6, 7, 8}));
    }
    {
        // a man in the women's bracket: the list does not show him, so he stays unmarked
        Doubles d({{2, 3}, {4, 6}}, true);
        d.s.sperren_doppel();
        // Of the four placed players, 3 is odd and so a man. The marks are set through the women's
        // list, which does not contain him, and he is passed over without disturbing his partner
        // 2.
        EXPECT_EQ(d.placedMarks(), (std::set<int>{2, 4, 6}));
    }
    {
        SeedingDesk d;
        d.t.participants(4).discipline("E_A", "Herren A", 16);
        d.registered("E_A", {1, 2, 3, 4});
        d.t.fullBlock("E_A", 16, 2);
        d.enter();
        d.choose(0);
        // The field holds participants 1 and 2, so the mark on 4 has no slot behind it. In doubles
        // the rebuild would remove it; its survival shows that nothing was touched.
        d.tables().cursor("sAuswahl").table().row(d.recnoOf(4)).setLogic("sperre", true);
        d.s.sperren_doppel();
        EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2, 4})) << "a singles discipline is left alone";
    }
}

TEST(SeedingPlayerMode, PlayerModeCountsWhatTheListOffersAndBringsBackAWaitingFirstPlayer) {
    Doubles d({{1, 2}});
    EXPECT_EQ(d.m().tlnAnz, " - ");
    EXPECT_EQ(d.m().tlnGes, "/   8 ") << "the players counted before the opening locked the pair";
    d.place(3, 3);  // a first player whose partner never comes
    EXPECT_EQ(d.m().tlnAnz, "        -1 ");
    d.s.option_getrennt();
    // Placing 3 had taken him off the list, but he waits for a partner and the work copy does not
    // hold him yet. Rebuilding the marks from that copy therefore frees him again.
    EXPECT_FALSE(d.placedMarks().count(3)) << "he is in no slot record";
    EXPECT_EQ(d.listed(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    // Eight participants less the pair 1 and 2 leave six, with the waiting 3 among them. The same
    // number goes to the stored state and to the counter.
    EXPECT_EQ(d.state.setz_anz1, 6);
    EXPECT_EQ(d.m().tlnAnz, "   6");
    EXPECT_EQ(d.m().tlnGes, "/   8 ");
    EXPECT_EQ(d.m().lblCaption, "Teiln.:");
    EXPECT_EQ(d.m().optionGetrenntColour, seeding::kChosenMode);
    EXPECT_EQ(d.m().optionGemeinsamColour, seeding::kWhite);
    EXPECT_EQ(d.state.s_auswahl_dbf, "sAuswahl");
    EXPECT_FALSE(d.m().cmdAutom) << "doubles seed automatically from the pair list only";
    EXPECT_TRUE(d.m().cmdGebJ && d.m().checkFMenuVisible);
}

// --- late registration ---------------------------------------------------------------------

namespace {

// Herren A (E_A) and "Seniorinnen/Senio" (E_C), fields of 16; participants 1..5, 1 and 2
// registered for both.
struct Late : SeedingDesk {
    // No discipline is chosen here, because some tests go through choose() while others set the
    // discipline in the state and call the registration directly.
    Late() {
        t.participants(5).discipline("E_A", "Herren A", 16).discipline("E_C", "Seniorinnen/Senio", 16);
        registered("E_A", {1, 2});
        registered("E_C", {1, 2});
        t.fullBlock("E_A", 16, 0);
        t.fullBlock("E_C", 16, 0);
        enter();
    }
    // A filter or another order left on this shared cursor could hide the participant from the
    // search, so both are reset first. The cursor stays changed and moved afterwards. A miss is
    // reported without stopping, as a fatal check cannot be used in a function that returns a
    // value.
    dbf::Row teiln(int nr) {
        dbf::Cursor& c = tables().use("ko_teiln");
        c.clearFilter();
        c.setOrder("lfd_nr");
        EXPECT_TRUE(c.seek(store::teilnNrKey(nr), dbf::Match::Exact)) << nr;
        return c.row();
    }
    dbf::Row pick(int nr) { return tables().cursor("sAuswahl").table().row(recnoOf(nr)); }
};

}  // namespace

TEST(SeedingLateRegistration, APlacedParticipantIsRegisteredWhenTheSwitchIsTicked) {
    Late d;
    d.choose(0);
    d.s.check_fmenu_click(true);
    d.s.check_efilter_click(true);
    ASSERT_TRUE(d.m().checkTln) << "ticked when \"F\" goes on";
    // The placing has to write three things: the mark in the pick list, the mark in the
    // participants' table and the age group there. The slot record follows as usual.
    d.place(5, 1);
    EXPECT_EQ(d.pick(5).str("e_a"), "J");
    EXPECT_EQ(d.teiln(5).str("e_a"), "J");
    EXPECT_EQ(d.teiln(5).trimmed("agegroup1"), "Herren A");
    EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 5);
    d.place(1, 3);
    EXPECT_TRUE(d.teiln(1).trimmed("agegroup1").isEmpty()) << "a registered participant is left as he is";

    d.s.check_tln_click(false);
    d.place(4, 5);
    // A record holds two neighbouring slots, so slot 5 is in record 3, just as slot 1 is in record
    // 1. The placing itself works with the switch off; only the registration is left out.
    EXPECT_EQ(d.work().row(3).integer("lfd_nr"), 4);
    EXPECT_TRUE(d.pick(4).trimmed("e_a").isEmpty());
    EXPECT_TRUE(d.teiln(4).trimmed("e_a").isEmpty());
    EXPECT_TRUE(d.desk().messages().empty());
}

TEST(SeedingLateRegistration, TheRegistrationCases) {
    struct Case {
        const char* what;
        const char* code;
        const char* bem;
        int nr;
        const char* spi;  // the name text handed over
        const char* ageField;
        const char* ageGroup;  // written, or empty for none
        bool message;
    };
    // The age field goes with the discipline's letter: E_A writes agegroup1 and E_C agegroup3. A
    // shortened heading is stored in full, and an age group already there, "Alt", is not
    // overwritten. The last two cases write nothing to the participants.
    const Case cases[] = {
        {"an unregistered participant", "E_A", "Herren A", 3, "Name3", "agegroup1", "Herren A", false},
        {"the third discipline", "E_C", "Damen C", 3, "Name3", "agegroup3", "Damen C", false},
        {"the age group written out", "E_C", "Seniorinnen/Senio", 3, "Name3", "agegroup3", "Seniorinnen/Senioren",
         false},
        {"registered in the participants only", "E_A", "Herren A", 4, "Name4", "agegroup1", "Alt", false},
        {"a name that does not fit", "E_A", "Herren A", 3, "Anders", "agegroup1", "", true},
        {"a number the participants lack", "E_A", "Herren A", 77, "Name3", "agegroup1", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new desk for each case, since the marks and age groups written by one would change the
        // outcome of the next.
        Late d;
        d.teiln(4).setStr(c.code, "J");
        d.teiln(4).setStr(c.ageField, "Alt");
        d.state.s_disz = QString::fromLatin1(c.code);
        d.state.s_bem = QString::fromLatin1(c.bem);
        const int participant = c.nr == 77 ? 3 : c.nr;
        // Renumbering the pick list's row of 3 gives a number that exists there and not in the
        // participants' table. Participant 3 is then the one to check for having stayed
        // unregistered.
        if (c.nr == 77) d.pick(3).setNum("lfd_nr", 77);
        dbf::Cursor& s = d.tables().cursor("sAuswahl");
        // The registration works on the pick list's current row, so the cursor must stand on the
        // participant before the call. The check after it reads the same cursor and relies on it
        // not having moved.
        s.go(d.recnoOf(c.nr));
        d.s.setz_filter_1(c.nr, c.spi);
        EXPECT_EQ(s.str(c.code), "J") << "the pick list's mark is set in every case";
        dbf::Row t = d.teiln(participant);
        EXPECT_EQ(t.trimmed(c.ageField), c.ageGroup);
        // An expected age group also means an expected mark: if the text is empty, no registration
        // may have reached the participants' table.
        EXPECT_EQ(t.trimmed(c.code), QString::fromLatin1(*c.ageGroup ? "J" : ""));
        EXPECT_EQ(d.desk().messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(d.messages()[0],
                      "Index-Datei Fehler: Bitte KO-Programm beenden, und neu starten\n"
                      "Datei wird dann neu erstellt.");
        }
    }
}

TEST(SeedingLateRegistration, ARegisteredRowOfThePickListIsLeftAlone) {
    Late d;
    d.state.s_disz = QStringLiteral("E_A");
    d.state.s_bem = QStringLiteral("Herren A");
    // The two tables are made to disagree to show which one decides. The pick list's mark alone
    // counts as registered, so the missing one in the participants' table is not restored.
    d.teiln(1).setStr("e_a", "");  // the participants' mark gone, the pick list's still there
    dbf::Cursor& s = d.tables().cursor("sAuswahl");
    s.go(d.recnoOf(1));
    d.s.setz_filter_1(1, "Name1");
    EXPECT_TRUE(d.teiln(1).trimmed("e_a").isEmpty());
    EXPECT_TRUE(d.teiln(1).trimmed("agegroup1").isEmpty());
    EXPECT_TRUE(d.desk().messages().empty());
}

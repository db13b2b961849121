// A changed name handed on to the brackets: singles and doubles blocks with the participant as
// first player and as partner, on slot and winner sides, a partner that is gone, and the save
// that starts it only when the name or first name changed.
#include "participants/name_hand_off.h"
#include "bracket/block.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using testing_support::PanelFixture;

// Participant 12 "Schulz" in a singles block (slot 3, winner of its first two matches) and in
// two doubles blocks: with partner 3 "Meier" as partner (slot 1, winner of its match), with
// partner 4 as first player (slot 5), and in pairs whose partners 77 and 88 are no participants.
struct Brackets : PanelFixture {
    int ea = 0, da = 0, db = 0;
    std::map<int, QString> before;  // spi and gew of every record, joined by "|"

    Brackets() {
        add({3, 4, 5, 12, 1, 2});
        teiln().row(1).setStr("name", "Meier");
        teiln().row(4).setStr("name", "Schulz");
        dbf::Table& z = t.zeit();
        auto single = [](int nr, const char* name) {
            return bracket::Entrant{nr, 0, bracket::singlesText(nr, name, "Vorname")};
        };
        ea = bracket::appendBlock(
            z, "E_A", 16, {single(1, "Name1"), single(2, "Name2"), single(12, "Schulz"), single(5, "Name5")}, false);
        bracket::writeDecision(z, ea, 1, true);
        bracket::writeDecision(z, ea, 3, true);
        bracket::writeDecision(z, ea, 2, false);  // 12 wins round 2
        z.row(ea + 4).setNum("p_nr", 12);         // a singles side never names a partner
        da = bracket::appendBlock(z, "D_A", 16,
                                  {{3, 12, "Meier/Schulz"},
                                   {1, 2, bracket::pairText("Name1", "Name2")},
                                   {},
                                   {},
                                   {12, 4, bracket::pairText("Schulz", "Name4")}},
                                  false);
        bracket::writeDecision(z, da, 1, true);
        db = bracket::appendBlock(z, "D_B", 16, {{12, 77, "Schulz / Weg"}, {}, {12, 88, "Schulz"}}, false);
        for (int r = 1; r <= z.recordCount(); ++r) before[r] = text(r);
    }
    QString text(int r) {
        return dbf::rtrim(t.zeit().row(r).str("spi")) + "|" + dbf::rtrim(t.zeit().row(r).str("gew"));
    }
};

TEST(NameInZeit, RewritesEverySlotAndWinnerTextOfTheParticipant) {
    struct Case {
        const char* name;
        const char* vorname;
        std::map<QString, QString> want;  // "E_A 3" -> "spi|gew"
    };
    const Case cases[] = {
        {"Schmitz",
         "Eva",
         {{"E_A 3", " 12-Schmitz Eva| 12-Schmitz Eva"},
          {"E_A 2", "  2-Name2 Vorname| 12-Schmitz Eva"},
          {"D_A 1", "Meier/Schmitz|Meier/Schmitz"},
          {"D_A 5", "Schmitz/Name4|"},
          {"D_B 1", "Schmitz/ Weg|"},
          {"D_B 3", "Schmitz|"}}},
        // the first 10 characters of a long name before the "/", texts cut to 22
        {"Schmidt-Lüdens",
         "Maximilian",
         {{"E_A 3", " 12-Schmidt-Lüdens Max| 12-Schmidt-Lüdens Max"},
          {"E_A 2", "  2-Name2 Vorname| 12-Schmidt-Lüdens Max"},
          {"D_A 1", "Meier/Schmidt-Lüdens|Meier/Schmidt-Lüdens"},
          {"D_A 5", "Schmidt-Lü/Name4|"},
          {"D_B 1", "Schmidt-Lü/ Weg|"},
          {"D_B 3", "Schmidt-Lü|"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brackets b;
        dbf::Table& z = b.t.zeit();
        const int n = participants::name_in_zeit(z, b.teiln(), 12, c.name, c.vorname);
        int changed = 0;
        for (int r = 1; r <= z.recordCount(); ++r) {
            const QString key = z.row(r).str("disz") + " " + QString::number(z.row(r).integer("setz_nr"));
            const auto w = c.want.find(key);
            if (w != c.want.end()) {
                EXPECT_EQ(b.text(r), w->second) << key;
            } else {
                EXPECT_EQ(b.text(r), b.before[r]) << key << " is not the participant's";
            }
            changed += b.text(r) != b.before[r];
        }
        EXPECT_EQ(changed, int(c.want.size()));
        EXPECT_EQ(n, 8) << "texts written: 3 singles, 3 as first player of a pair, 2 as partner";
    }
}

TEST(NameInZeit, DoublesTextsOfTheHandOffHaveNoBlankAtTheSlash) {
    const QString partner = "Schulz        ";
    EXPECT_EQ(participants::pairTextFirst("Neumann", &partner, "egal"), "Neumann/Schulz");
    EXPECT_EQ(bracket::pairText("Neumann", "Schulz"), "Neumann / Schulz") << "the slot writers' form";
    EXPECT_EQ(participants::pairTextFirst("Neumann", nullptr, "Alt / Schulz  "), "Neumann/ Schulz");
    EXPECT_EQ(participants::pairTextFirst("Neumann", nullptr, "Alt"), "Neumann");
    EXPECT_EQ(participants::pairTextPartner("Meier / Schulz", "Schmitz"), "Meier /Schmitz");
    EXPECT_EQ(participants::pairTextPartner("Meier", "Schmitz"), "Schmitz");
}

TEST(NameInZeit, RunsFromTheSaveOnlyWhenNameOrFirstNameChanged) {
    struct Case {
        const char* name;
        const char* vorname;
        bool handedOn;
    };
    const Case cases[] = {
        {"Schulz", "Vorname12", false},    // unchanged
        {"Schulz  ", "Vorname12", false},  // trailing blanks do not count
        {"SCHULZ", "Vorname12", true},     // case counts
        {"Schulz", "Eva", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.vorname);
        Brackets b;
        b.t.closeAll();  // as the form finds the tables: zeit closed
        b.t.tables().use("ko_teiln");
        b.t.tables().use("ko_disz");
        participants::EntryPanel& p = b.open();
        b.cursor().go(4);
        p.griddat_in_input();
        p.fields.name = c.name;
        p.fields.vorname = c.vorname;
        EXPECT_EQ(p.cmd_ok(), participants::SaveOutcome::Changed);
        dbf::Table& z = b.t.zeit();
        EXPECT_EQ(b.text(b.ea + 3) != b.before[b.ea + 3], c.handedOn);
        EXPECT_EQ(b.run.changes.marked(store::Changed::Zeit), c.handedOn)
            << "the bracket copy follows at the next drawing";
        EXPECT_EQ(z.recordCount(), int(b.before.size()));
    }
}

}  // namespace

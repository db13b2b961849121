#include "views/zoom.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <optional>

using bracket_pages::Rgb;
using views::ZoomForm;

namespace {

const Rgb kBlue{0, 120, 240}, kGreen{0, 255, 0}, kPink{255, 128, 128}, kGrey{196, 196, 196};

// One zeit with three blocks:
//  A  E_A 64, participants 1..64, slot 4 an empty place with the text "Freilos", slot 8 a
//     participant 900 who is not in ko_teiln; round 1 played, node 2 won by player 1;
//     player 5's winner side locked, player 6's slot side locked, player 7's slot side locked.
//  B  E_C 16, players 1..16, slot 2 empty with "Freilos"; slots 3 and 4 called to a table.
//  C  D_A 16 doubles: (10, 11) with a long first name, (13, 12) whose partner has no club,
//     (14, 900) with a missing partner, (15, 16); the last block of zeit.
struct Zoom : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    int anfA = 0, anfB = 0, anfC = 0;

    dbf::Row rec(int r) { return t.zeit().row(r); }
    dbf::Row person(int nr) { return t.tables().cursor("ko_teiln").table().row(nr); }

    Zoom() {
        t.participants(64);
        person(3).setStr("verband", "BY");
        person(10).setStr("name", "Zimmermann-Sch");
        person(10).setStr("vorname", "Maximilian");
        person(10).setStr("verein", "TTC Grünweiß");
        person(12).setStr("verein", "");

        std::vector<int> a;
        for (int i = 1; i <= 64; ++i) a.push_back(i == 4 ? 0 : i == 8 ? 900 : i);
        anfA = t.block("E_A", 64, a);
        rec(anfA + 4).setStr("spi", "Freilos");
        rec(anfA + 8).setStr("spi", "900-Ghost");
        t.playRound(anfA, 64, 1).decide(anfA, 2);
        rec(anfA + 5).setLogic("sg", true);
        rec(anfA + 6).setLogic("ss", true);
        rec(anfA + 7).setLogic("ss", true);

        std::vector<int> b;
        for (int i = 1; i <= 16; ++i) b.push_back(i == 2 ? 0 : i);
        anfB = t.block("E_C", 16, b);
        rec(anfB + 2).setStr("spi", "Freilos");
        rec(anfB + 3).setStr("farb1", "r+");
        rec(anfB + 4).setStr("farb1", "r+");

        auto pair = [](int nr, int pnr) {
            return bracket::Entrant{
                nr, pnr, bracket::pairText(QStringLiteral("Name%1").arg(nr), QStringLiteral("Name%1").arg(pnr))};
        };
        anfC =
            bracket::appendBlock(t.zeit(), "D_A", 16, {pair(10, 11), pair(13, 12), pair(14, 900), pair(15, 16)}, false);
    }

    views::ZoomView zoom(ZoomForm form, const views::ZoomArgs& a) {
        dbf::Cursor& teiln = t.tables().cursor("ko_teiln");
        teiln.setOrder("lfd_nr");
        return views::zoom_disziplin(form, t.zeit(), teiln, a);
    }
};

// What one label must show: "F5" or "SNr3", its caption and, for names, its colour.
struct Expect {
    const char* label;
    QString caption;
    std::optional<Rgb> colour = std::nullopt;
};

struct ZoomCase {
    const char* name;
    ZoomForm form;
    char block;  // 'A', 'B', 'C'
    int offset;  // tStart = anf + offset
    int tVersatz, tSkip, rows;
    bool dopp;
    std::vector<Expect> expect;
};

struct ZoomCases : Zoom, ::testing::WithParamInterface<ZoomCase> {};

const QString kP1 = "  1 Name1 Vorname1 ,Verein1";
const QString kP3 = "  3 Name3 Vorname3 ,Verein3  (BY)";

const ZoomCase kCases[] = {
    {"FirstRoundOfA32Page",
     ZoomForm::Rows32,
     'A',
     0,
     0,
     1,
     32,
     false,
     {{"F1", kP1, kGrey},
      {"F3", "  2 Name2 Vorname2 ,Verein2", kGrey},
      {"F5", kP3},
      {"F2", "  1-Name1 Vorname1", kGrey},  // stored winner text, decided on in round 2
      {"F6", "  3-Name3 Vorname3", kGrey},
      {"F10", "  5-Name5 Vorname5", kBlue},   // locked winner side
      {"F14", "  7-Name7 Vorname7", kGreen},  // ready; the slot side's lock is not his
      {"F13", "  7 Name7 Vorname7 ,Verein2", kBlue},
      {"F11", "  6 Name6 Vorname6 ,Verein1", kBlue},  // locked slot side, decided
      {"F7", "", kGrey},                              // the empty place
      {"F15", "900-Ghost"},                           // not in ko_teiln: the stored text
      {"F63", " 32 Name32 Vorname32 ,Verein2"},
      {"F62", " 31-Name31 Vorname31"},
      {"SNr1", "         1"},
      {"SNr32", "        32"}}},
    {"EmptyPlaceShowsItsStoredTextIn16Rows",
     ZoomForm::Rows16,
     'A',
     0,
     0,
     1,
     16,
     false,
     {{"F7", "Freilos", kGrey}, {"F1", kP1}, {"F15", "900-Ghost"}, {"SNr16", "        16"}}},
    {"OneRoundCutOff",
     ZoomForm::Rows32,
     'A',
     0,
     1,
     2,
     32,
     false,
     {{"F1", kP1, kGrey},                             // record +1: player 1 of round 2, decided
      {"F2", kP1, kGreen},                            // record +2: he won node 2
      {"F3", kP3, kGrey},                             // record +3: player 3 past the empty place
      {"F5", "  5 Name5 Vorname5 ,Verein0", kBlue},   // the winner side's lock
      {"F7", "  7 Name7 Vorname7 ,Verein2", kGreen},  // the slot side's lock does not count
      {"F6", "", kGreen},                             // node 6 open: no winner yet
      {"F63", " 63 Name63 Vorname63 ,Verein3"},
      {"F62", ""},
      {"SNr1", "         1"},
      {"SNr2", "         3"},
      {"SNr4", "         7"},
      {"SNr32", "        63"}}},
    {"CutViewIn16RowsShowsStoredWinners",
     ZoomForm::Rows16,
     'A',
     0,
     1,
     2,
     16,
     false,
     {{"F1", "  1-Name1 Vorname1", kGrey}, {"F2", "  1-Name1 Vorname1", kGreen}, {"F6", ""}}},
    {"SixteenFieldIn16Rows",
     ZoomForm::Rows16,
     'B',
     0,
     0,
     1,
     16,
     false,
     {{"F1", kP1, kGreen},
      {"F3", "Freilos", kGreen},
      {"F5", kP3, kPink},
      {"F7", "  4 Name4 Vorname4 ,Verein4", kPink},
      {"F2", "", kGreen},
      {"F31", " 16 Name16 Vorname16 ,Verein1"},
      {"SNr2", "         2"}}},
    {"ByeIn32Rows", ZoomForm::Rows32, 'B', 0, 0, 1, 16, false, {{"F3", "", kGreen}, {"F5", kP3}}},
    {"PairsCutTheFirstPlayerAt28",
     ZoomForm::Rows32,
     'C',
     0,
     0,
     1,
     32,
     true,
     {{"F1", " 10 Zimmermann-Sch Maximilia  /   11 Name11 Vorname11,Verein1", kGreen},
      {"F3", " 13 Name13 Vorname13,Verein3  /   12 Name12 Vorname12,"},
      {"F5", "Name14 / Name900"},  // the partner is missing
      {"F7", " 15 Name15 Vorname15,Verein0  /   16 Name16 Vorname16,Verein1"}}},
    {"WindowNearTheEndOfZeit",
     ZoomForm::Rows32,
     'C',
     11,
     0,
     1,
     32,
     true,
     {{"SNr1", "        12"},
      {"SNr5", "        16"},
      {"F10", "", kGreen},  // record 16, the block's last: its stored winner
      {"F11", "", kGrey},   // rows 6..32 are not reached
      {"F63", ""},
      {"SNr6", "6"},
      {"SNr32", "32"}}},
};

}  // namespace

TEST_P(ZoomCases, LabelsShowTextAndColourOfTheirSide) {
    const ZoomCase& c = GetParam();
    const int anf = c.block == 'A' ? anfA : c.block == 'B' ? anfB : anfC;
    const views::ZoomView v = zoom(c.form, {c.tVersatz, c.tSkip, anf + c.offset, c.rows, c.dopp});
    for (const Expect& e : c.expect) {
        const QString label = QString::fromLatin1(e.label);
        SCOPED_TRACE(label);
        if (label.startsWith("SNr")) {
            EXPECT_EQ(v.SNr[size_t(label.mid(3).toInt())], e.caption);
            continue;
        }
        const views::ZoomLabel& l = v.F[size_t(label.mid(1).toInt())];
        EXPECT_EQ(l.caption, e.caption);
        if (e.colour) {
            EXPECT_EQ(l.colour, *e.colour);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Zoom, FirstRoundViewWalksRowsAfterTStartAndTheSixteenStoredWinners) {
    // a section lower down the 64 block: rows are records tStart+1..tStart+32
    const views::ZoomView v = zoom(ZoomForm::Rows32, {0, 1, anfA + 32, 32, false});
    for (int k = 1; k <= 32; ++k) {
        const int r = anfA + 32 + k;
        SCOPED_TRACE(k);
        const int nr = r - anfA;
        EXPECT_EQ(v.F[size_t(2 * k - 1)].caption,
                  QStringLiteral("%1 Name%2 Vorname%2 ,Verein%3").arg(nr, 3).arg(nr).arg(nr % 5));
        EXPECT_EQ(v.SNr[size_t(k)], QStringLiteral("%1").arg(nr, 10));
        if (k % 2 == 1) {
            EXPECT_EQ(v.F[size_t(2 * k)].caption, dbf::rtrim(rec(r).str("gew")));
        }
    }
    int winners = 0;
    for (int n = 2; n < 64; n += 4) winners += v.F[size_t(n)].caption.isEmpty() ? 0 : 1;
    EXPECT_EQ(winners, 16);
}

TEST_F(Zoom, TheFilterOfTheParticipantsDecidesWhoIsFound) {
    dbf::Cursor& teiln = t.tables().cursor("ko_teiln");
    teiln.setOrder("lfd_nr");
    teiln.setFilter([](const dbf::Row& r) { return r.trimmed("verein") == "Verein1"; });
    const views::ZoomView v = views::zoom_disziplin(ZoomForm::Rows32, t.zeit(), teiln, {0, 1, anfB, 16, false});
    EXPECT_EQ(v.F[1].caption, kP1);
    EXPECT_EQ(v.F[5].caption, "  3-Name3 Vorname3");  // another club: the stored text
    EXPECT_TRUE(teiln.hasFilter());
}

/*
 * Checks the nine-character text that names a match on a referee's barcode, first whole, with the
 * round caption turned into its letter by rundenBuchstabe and handed to schiri_barcode, then
 * through the letter functions alone.
 */
#include "referees/barcode_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace referees;

namespace {

struct BarcodeCase {
    const char* disz;
    int nr1, nr2;
    const char* runde;
    const char* expected;
};

class BarcodeText : public ::testing::TestWithParam<BarcodeCase> {};

}  // namespace

// The text is a discipline letter, three letters per player number, a hyphen and the round letter:
// E_C, 5, 123 and "1/8 Finale" give C, AAF, BCD, - and I.
TEST_P(BarcodeText, NineCharacters) {
    const BarcodeCase& c = GetParam();
    const QString text = schiri_barcode(c.disz, c.nr1, c.nr2, rundenBuchstabe(QString::fromUtf8(c.runde)));
    EXPECT_EQ(text, QString::fromLatin1(c.expected));
    EXPECT_EQ(text.size(), 9);
}

INSTANTIATE_TEST_SUITE_P(Examples, BarcodeText,
                         ::testing::Values(BarcodeCase{"E_C", 5, 123, "1/8 Finale", "CAAFBCD-I"},
                                           BarcodeCase{"D_B", 12, 7, "Finale", "QABCAAH-F"},
                                           BarcodeCase{"E_A", 3, 44, "3. Platz", "AAADAEE-A"},
                                           BarcodeCase{"E_O", 999, 0, "1/16 Finale", "OJJJAAA-J"},
                                           BarcodeCase{"D_A", 1, 2, "1. Runde", "PAABAAC-B"},
                                           BarcodeCase{"D_K", 100, 10, "4. Runde", "ZBAAABA-E"},
                                           BarcodeCase{"D_L", 20, 30, "1/2 Finale", "-ACAADA-G"},
                                           // the round bars' captions have no blank after the point
                                           BarcodeCase{"E_B", 8, 9, "1.Runde", "BAAIAAJ-Z"},
                                           BarcodeCase{"E_B", 8, 9, "", "BAAIAAJ-Z"}));

// The E_ codes run from A to O and the D_ codes go on from P to Z, so D_K takes the last letter;
// D_L, E_P, an empty code and an unknown prefix give a hyphen.
TEST(BarcodeLetters, Disciplines) {
    const struct {
        const char* disz;
        char letter;
    } cases[] = {{"E_A", 'A'}, {"E_H", 'H'}, {"E_O", 'O'}, {"D_A", 'P'}, {"D_F", 'U'},
                 {"D_K", 'Z'}, {"D_L", '-'}, {"E_P", '-'}, {"", '-'},    {"X_A", '-'}};
    for (const auto& c : cases) EXPECT_EQ(disziplinBuchstabe(c.disz), QLatin1Char(c.letter)) << c.disz;
}

TEST(BarcodeLetters, RoundNamesAreExact) {
    EXPECT_EQ(rundenBuchstabe("Finale"), QLatin1Char('F'));
    // One trailing blank or a lower-case initial is enough to make a caption unknown, which gives
    // Z.
    EXPECT_EQ(rundenBuchstabe("Finale "), QLatin1Char('Z'));
    EXPECT_EQ(rundenBuchstabe("finale"), QLatin1Char('Z'));
    // Each decimal digit maps to A for 0 up to J for 9, zero-padded to three places: 7 is read as
    // 007.
    EXPECT_EQ(nummerBuchstaben(7), "AAH");
    EXPECT_EQ(nummerBuchstaben(0), "AAA");
}

// Typed letters the tables' code page lacks: the nearest Latin letter, or left out, and said once.
#include "dbf/codepage.h"

#include <gtest/gtest.h>

using dbf::LetterChange;

namespace {

struct Case {
    const char* typed;
    const char* stored;
    const char* told;
};

class TableLetters : public ::testing::TestWithParam<Case> {};

TEST_P(TableLetters, BecomeTheNearestLetterOrAreLeftOut) {
    const Case& c = GetParam();
    QList<LetterChange> changes;
    const QString stored = dbf::toTableLetters(QString::fromUtf8(c.typed), &changes);
    EXPECT_EQ(stored, QString::fromUtf8(c.stored));
    EXPECT_EQ(dbf::describeLetterChanges(changes), QString::fromUtf8(c.told));
    // what comes out is held by the code page byte for byte
    EXPECT_EQ(dbf::fromCp1252(dbf::toCp1252(stored)), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableLetters,
    ::testing::Values(
        Case{"Łabęcki", "Labecki", "Ł → L, ę → e"},
        Case{"Dvořan", "Dvoran", "ř → r"},
        Case{"KS Łódź", "KS Lódz", "Ł → L, ź → z"},
        Case{"ěśżćńąőşğ", "eszcnaosg", "ě → e, ś → s, ż → z, ć → c, ń → n, ą → a, ő → o, ş → s, ğ → g"},
        Case{"Đorđe Yılmaz ł", "Dorde Yilmaz l", "Đ → D, đ → d, ı → i, ł → l"},
        // letters of the code page stay, among them the Czech and French ones it has
        Case{"Tomáš Šťastný Müller Œuvre €", "Tomáš Štastný Müller Œuvre €", "ť → t"},
        // no Latin base letter: left out, each character named once
        Case{"A☺B☺C😀", "ABC", "☺ → entfernt, 😀 → entfernt"},
        Case{"Ωmega", "mega", "Ω → entfernt"},
        Case{"", "", ""}));

}  // namespace

// Typed letters the tables' code page lacks: the nearest Latin letter, or left out, and said once.
#include "dbf/codepage.h"

#include <gtest/gtest.h>

#include <vector>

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
    ::testing::Values(Case{"Łabęcki", "Labecki", "Ł → L, ę → e"}, Case{"Dvořan", "Dvoran", "ř → r"},
                      Case{"KS Łódź", "KS Lódz", "Ł → L, ź → z"},
                      Case{"ěśżćńąőşğ", "eszcnaosg", "ě → e, ś → s, ż → z, ć → c, ń → n, ą → a, ő → o, ş → s, ğ → g"},
                      Case{"Đorđe Yılmaz ł", "Dorde Yilmaz l", "Đ → D, đ → d, ı → i, ł → l"},
                      // letters of the code page stay, among them the Czech and French ones it has
                      Case{"Tomáš Šťastný Müller Œuvre €", "Tomáš Štastný Müller Œuvre €", "ť → t"},
                      // no Latin base letter: left out, each character named once
                      Case{"A☺B☺C😀", "ABC", "☺ → entfernt, 😀 → entfernt"}, Case{"Ωmega", "mega", "Ω → entfernt"},
                      Case{"", "", ""}));

}  // namespace

// Short texts are handed out shared: every byte pattern reads as fromCp1252 gives it, also after
// its place was taken by others, and a changed copy leaves the next reading alone.
TEST(SharedTexts, ReadAsConvertedWhateverCameBefore) {
    std::vector<QByteArray> texts;
    for (int i = 0; i < 20000; ++i) {
        QByteArray t = QByteArray::number(i * 7919 % 100003).rightJustified(1 + i % 8, ' ');
        if (i % 5 == 0) t[0] = char(0x80 + i % 32);  // the code page's own range
        texts.push_back(t.left(1 + i % 8));
    }
    texts.push_back({});
    texts.push_back(QByteArray(8, ' '));
    texts.push_back(QByteArray("\x9f\xff\0x", 4));
    for (int round = 0; round < 2; ++round)
        for (const QByteArray& t : texts)
            ASSERT_EQ(dbf::fromCp1252Shared(t.constData(), int(t.size())), dbf::fromCp1252(t))
                << t.toHex().toStdString();
    QString a = dbf::fromCp1252Shared(" 42", 3);
    a += QStringLiteral("x");
    a[0] = QLatin1Char('#');
    EXPECT_EQ(dbf::fromCp1252Shared(" 42", 3), QStringLiteral(" 42"));
    const QByteArray longer = "0123456789";  // longer texts are converted each time
    EXPECT_EQ(dbf::fromCp1252Shared(longer.constData(), 10), QStringLiteral("0123456789"));
}

// libFuzzer target for the scanned referee slip: the text a hand scanner types into the scanner
// field, judged as this program's slip, one of VYK's or a damaged code.
//
// What counts as a finding, besides a crash or a sanitizer report: a slip whose discipline,
// numbers and round do not give its code back, a number outside 0..999, a refusal without its
// popup text and time, a popup for a blank text.
//
// Input: the typed text in UTF-8 (a scanner types what the keyboard layout makes of it).
// --seed=DIR writes the seeds and exits.

#include "fuzz_support.h"
#include "referees/barcode_text.h"

#include <cstdint>

namespace {

void makeSeeds(const QString& dir) {
    using referees::schiri_barcode;
    fuzz_support::writeSeed(dir, QStringLiteral("singles"),
                            schiri_barcode(QStringLiteral("E_A"), 12, 345, QLatin1Char('C')).toUtf8());
    fuzz_support::writeSeed(dir, QStringLiteral("pairs"),
                            schiri_barcode(QStringLiteral("D_L"), 999, 1, QLatin1Char('F')).toUtf8());
    fuzz_support::writeSeed(dir, QStringLiteral("vyk"), QByteArrayLiteral("B12-34/O"));
    fuzz_support::writeSeed(dir, QStringLiteral("blank"), QByteArrayLiteral("  \t"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const referees::ScanCheck c = referees::checkScan(text);
    switch (c.verdict) {
    case referees::ScanVerdict::Empty: FUZZ_CHECK(text.trimmed().isEmpty() && c.message.isEmpty()); break;
    case referees::ScanVerdict::Slip: {
        const referees::SlipCode& s = c.slip;
        FUZZ_CHECK(s.nr1 >= 0 && s.nr1 <= 999 && s.nr2 >= 0 && s.nr2 <= 999);
        FUZZ_CHECK(referees::schiri_barcode(s.disz, s.nr1, s.nr2, s.runde) == text.trimmed());
        FUZZ_CHECK(c.message.isEmpty());
        (void)referees::rundenName(s.runde);
        break;
    }
    default: FUZZ_CHECK(!c.message.isEmpty() && c.zehntel > 0); break;
    }
    return 0;
}

// The text of a referee slip's barcode (schiri_barcode): nine characters that a hand scanner
// reads back to find the match: the discipline letter, the two first players' numbers with
// each digit written as a letter, a hyphen and the round letter. And the way back: what a
// scanned text is, a slip of this program, one of VYK's or a damaged code (checkScan).
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace referees {

// "E_A".."E_O" -> "A".."O"; "D_A".."D_K" -> "P".."Z"; "D_L" and anything else -> "-".
QChar disziplinBuchstabe(const QString& disz);
// A participant number as three letters, digit d written as the letter d places after "A".
QString nummerBuchstaben(int nr);
// The letter of a round name, looked up exactly among the round names; "Z" when unknown.
QChar rundenBuchstabe(const QString& rundenName);
// The nine characters of the barcode.
QString schiri_barcode(const QString& disz, int nr1, int nr2, QChar runde);

// The way back, as the scanner reads a slip.
// "A".."O" -> "E_A".."E_O"; "P".."Z" -> "D_A".."D_K"; "-" -> "D_L"; nothing for any other character.
std::optional<QString> disziplinAusBuchstabe(QChar c);
// Three letters "A".."J" as the digits of a number 0..999; nothing when another character is there.
std::optional<int> nummerAusBuchstaben(QStringView letters);
// The round name of a letter, looked up exactly; empty when no round has it.
QString rundenName(QChar letter);

// A slip of this program as its barcode names it.
struct SlipCode {
    QString disz;  // "E_A".."E_O", "D_A".."D_L"
    int nr1 = 0;   // the upper side's first player
    int nr2 = 0;   // the lower side's first player
    QChar runde;   // the round letter, taken as it is
    bool operator==(const SlipCode&) const = default;
};

enum class ScanVerdict {
    Empty,         // nothing typed: no popup
    Vyk,           // a slip of the sibling program
    WrongCode,     // not nine characters with "-" at position 8
    NoDiscipline,  // first character neither "A".."Z" nor "-"
    WrongPlayer1,  // positions 2-4 not all "A".."J"
    WrongPlayer2,  // positions 5-7 not all "A".."J"
    Slip,          // a slip of this program
};

// What a scanned text is, in the order of the checks, with the popup a refusal shows.
struct ScanCheck {
    ScanVerdict verdict = ScanVerdict::Empty;
    QString message;  // the popup's text; empty: no popup
    int zehntel = 0;  // its display time in tenths of a second
    SlipCode slip;    // for ScanVerdict::Slip
};
// The text is taken without leading and trailing blanks.
ScanCheck checkScan(const QString& text);

}  // namespace referees

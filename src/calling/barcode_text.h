// The text of a referee slip's barcode (schiri_barcode): nine characters that a hand scanner
// reads back to find the match: the discipline letter, the two first players' numbers with
// each digit written as a letter, a hyphen and the round letter.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace calling {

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

}  // namespace calling

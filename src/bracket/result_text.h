// The result text ergebnis of a match node and the rules of the result form's keypad: the
// sets in the order played, joined by "," without blanks, each the points of that set's loser,
// with a leading "-" when the match winner lost the set. The form calls these; it keeps only
// the widgets.
#pragma once

#include <QString>

#include <vector>

namespace bracket {

// A digit button pressed on the text: a right-button press enters a lost set ("-" and the
// digit), any other a won set. Commas are set by themselves, except after a "1" (1 and 0 give 10).
QString ergebnisZiffer(const QString& text, int digit, bool rightButton);
// The "-" button: the trimmed text with "-", and a "," in front of every "-" after a digit.
QString ergebnisMinus(const QString& text);
// The "," button.
QString ergebnisKomma(const QString& text);

// The live check after a digit: the last set lost (as many "-" as winning sets), the winning
// sets just reached, or nothing to say.
enum class Pruefung { Nichts, LetzterSatzNegativ, Erreicht };
Pruefung eingabe_pruefen(const QString& text, int gewinnSaetze);
inline const QString kLetzterSatzText = QStringLiteral("Letzter Satz muß immer Positiv sein !");

// ENTER: the normalised text ("." as ",", one outer "," removed at each end, "," in front of a
// "-" after a digit), or, when the match winner would have more sets than needed, no text and
// the refusal's message.
struct EnterErgebnis {
    bool angenommen = false;
    QString text;     // the result to return when accepted
    QString meldung;  // "3-Satz Gewinneinstellung überschritten !!" when refused
};
EnterErgebnis ergebnisEnter(const QString& text, int gewinnSaetze);

// A stored result read back set by set, from the match winner's side.
struct Satz {
    int gewinner = 0;  // the match winner's points in the set
    int gegner = 0;
};
// Empty when the text is not a result (an entry that is no number).
std::vector<Satz> saetzeAus(const QString& ergebnis);

}  // namespace bracket

/*
 * Edits and reads a match result typed as a comma-separated list of sets, where each entry is the
 * set loser's points and a leading "-" marks a lost set. The button functions extend the text
 * piece by piece, eingabe_pruefen tells whether the match is decided, ergebnisEnter normalises the
 * finished line, and saetzeAus turns it into points per set. Nothing is stored between calls; the
 * text carries the whole state.
 */
#include "bracket/result_text.h"

#include <QStringList>

namespace bracket {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A "," in front of every "-" that directly follows a digit: "8-6" is two sets.
QString commaBeforeMinus(const QString& s) {
    QString out;
    out.reserve(s.size() + 4);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A minus at the start or after a comma gets none, so a second pass changes nothing.
        if (s[i] == QLatin1Char('-') && i > 0 && isAsciiDigit(s[i - 1])) out += QLatin1Char(',');
        out += s[i];
    }
    return out;
}

}  // namespace

QString ergebnisZiffer(const QString& text, int digit, bool rightButton) {
    const QString d = QString::number(digit);
    const QString v = rightButton ? QStringLiteral("-") + d : d;
    const QString t = text.trimmed();
    if (t.isEmpty()) return v;
    const QChar last = t.back();
    const QString comma = QStringLiteral(",");
    // a set is complete after every digit but 1
    if (isAsciiDigit(last) && last != QLatin1Char('1')) return t + comma + v;
    // after "-" or "," the set is being begun: no second sign, no empty set
    if (last == QLatin1Char('-')) return t + d;
    if (last == QLatin1Char(',')) return t + v;
    // A final 1 is ambiguous: "1" plus 0 grows to "10", but "11" plus 5 gives "11,5".
    const bool twoDigitSet =
        t.size() >= 2 && isAsciiDigit(t[t.size() - 2]) && isAsciiDigit(last) && t.right(2).toInt() > 9;
    if (twoDigitSet || (rightButton && (digit == 1 || digit == 0))) return t + comma + v;
    return t + v;
}

QString ergebnisMinus(const QString& text) { return commaBeforeMinus(text.trimmed() + QLatin1Char('-')); }

QString ergebnisKomma(const QString& text) { return text + QLatin1Char(','); }

Pruefung eingabe_pruefen(const QString& text, int w) {
    const qsizetype minus = text.count(QLatin1Char('-'));
    // Every "-" is one lost set, so w of them lose the match.
    if (minus == w) return Pruefung::LetzterSatzNegativ;
    // Sets won are commas + 1 - minus: for w = 3, "8,-6,9,7" has 3 - 1 = 2, which is w - 1, so
    // three sets are won.
    if (text.count(QLatin1Char(',')) - minus == w - 1) return Pruefung::Erreicht;
    return Pruefung::Nichts;
}

EnterErgebnis ergebnisEnter(const QString& text, int w) {
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.size() > 1) {
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
        if (t.startsWith(QLatin1Char(','))) t.remove(0, 1);
    }
    t = commaBeforeMinus(t);
    EnterErgebnis e;
    // Reached only with more than w sets won: "8,6,9,7" has 3 commas and is refused for w = 3.
    if (t.count(QLatin1Char(',')) - t.count(QLatin1Char('-')) >= w) {
        e.meldung = QString::number(w) + QStringLiteral("-Satz Gewinneinstellung überschritten !!");
        return e;
    }
    e.angenommen = true;
    e.text = t;
    return e;
}

std::vector<Satz> saetzeAus(const QString& ergebnis) {
    std::vector<Satz> saetze;
    const QString t = ergebnis.trimmed();
    if (t.isEmpty()) return saetze;
    for (const QString& entry : t.split(QLatin1Char(','))) {
        const bool lost = entry.startsWith(QLatin1Char('-'));
        const QString digits = lost ? entry.mid(1) : entry;
        bool ok = !digits.isEmpty();
        for (QChar c : digits) ok = ok && isAsciiDigit(c);
        // One malformed or empty entry discards the whole result, including sets already read.
        if (!ok) return {};
        const int n = digits.toInt();
        // From 10 points on the winner leads by two: "8" gives 11:8, "-12" gives 12:14.
        const int setWinner = n >= 10 ? n + 2 : 11;
        saetze.push_back(lost ? Satz{n, setWinner} : Satz{setWinner, n});
    }
    return saetze;
}

}  // namespace bracket

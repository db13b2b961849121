#include "federation/result_split.h"

namespace federation {

namespace {

QString two(const QString& s) { return s.rightJustified(2, QLatin1Char(' '), true); }

// The ten digits only: other scripts' digits are no points either.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool onlyResultCharacters(QStringView ergebnis) {
    for (QChar c : ergebnis)
        if (!isDigit(c) && c != QLatin1Char('-') && c != QLatin1Char(',') && c != QLatin1Char(' ')) return false;
    return true;
}

// The value of the number's leading digits, as a number field reads its text.
int valueOf(const QString& number) {
    int v = 0;
    for (QChar c : number) {
        if (!isDigit(c)) break;
        v = v * 10 + c.digitValue();
        if (v > 99999) break;
    }
    return v;
}

}  // namespace

QString tauschen(const QString& ergebnis) {
    QString out;
    bool atStart = true;
    for (QChar c : ergebnis) {
        if (c == QLatin1Char(' ')) continue;
        if (c == QLatin1Char(',')) {
            out += c;
            atStart = true;
        } else if (atStart) {
            if (c.isDigit()) out += QLatin1Char('-') + QString(c);
            atStart = false;
        } else if (c != QLatin1Char('-')) {
            out += c;
        }
    }
    return out;
}

SetSplit aufteilen(const QString& ergebnis) {
    SetSplit s;
    QString number;
    bool lost = false;
    auto close = [&] {
        const int p = valueOf(number);
        const QString w = QString::number(p <= 9 ? 11 : p + 2);
        const QString loser = two(number.right(2));
        if (s.sets < 7) s.cells[size_t(s.sets)] = lost ? loser + two(w) : two(w) + loser;
        ++s.sets;
        if (lost)
            ++s.wonB;
        else
            ++s.wonA;
        number.clear();
        lost = false;
    };
    for (QChar c : ergebnis) {
        if (c == QLatin1Char(',')) {
            close();
        } else if (c == QLatin1Char('-')) {
            lost = true;
        } else if (isDigit(c)) {
            number += c;
        }
    }
    if (!number.isEmpty()) close();
    s.trailingComma = ergebnis.trimmed().endsWith(QLatin1Char(','));
    s.foreign = !onlyResultCharacters(ergebnis);
    return s;
}

RowResult satz_berechn(const QString& ergebnis, bool bWon) {
    RowResult r;
    r.ergebnis = ergebnis;
    if (ergebnis.count(QLatin1Char(',')) < 2) return r;
    r.split = true;
    if (bWon) r.ergebnis = tauschen(ergebnis);
    const SetSplit s = aufteilen(r.ergebnis);
    r.cells = s.cells;
    // turning drops what stands at a set's start, so the text as it came is judged
    if (!s.counted() || !onlyResultCharacters(ergebnis)) return r;
    r.satz_a = s.wonA;
    r.satz_b = s.wonB;
    r.satz_diff = s.wonA - s.wonB;
    // the sets name the winner (A on equal sets); a result that names the node's loser is no
    // result click-TT may take
    const bool bByResult = s.wonB > s.wonA;
    if (bByResult != bWon) return r;
    r.saetze = 10 * s.wonA + s.wonB;
    r.punkt_a = bByResult ? 0 : 1;
    r.punkt_b = bByResult ? 1 : 0;
    return r;
}

}  // namespace federation

/*
 * Builds the slip text from fixed-width parts, so a barcode is nine characters long whatever comes
 * in: a value that cannot be coded becomes a placeholder or the nearest limit instead of an error.
 */
#include "calling/barcode_text.h"

#include "store/formset_state.h"

#include <algorithm>

namespace calling {

QChar disziplinBuchstabe(const QString& disz) {
    const QString d = disz.trimmed();
    if (d.size() != 3 || d[1] != QLatin1Char('_')) return QLatin1Char('-');
    const char16_t last = d[2].unicode();
    if (d[0] == QLatin1Char('E') && last >= u'A' && last <= u'O') return QChar(last);
    // doubles move 15 letters up so that they never meet the singles
    if (d[0] == QLatin1Char('D') && last >= u'A' && last <= u'K') return QChar(char16_t(last + 15));
    // D_L ends here because L moved up by 15 would pass Z.
    return QLatin1Char('-');
}

QString nummerBuchstaben(int nr) {
    // The limits hold the width at three letters: 47 becomes 047 and then AEH, 1234 becomes 999
    // and JJJ, and a negative number gives AAA.
    const QString digits = QString::number(std::clamp(nr, 0, 999)).rightJustified(3, QLatin1Char('0'));
    QString out;
    for (QChar c : digits) out += QChar(char16_t(u'A' + (c.unicode() - u'0')));
    return out;
}

QChar rundenBuchstabe(const QString& rundenName) {
    for (const store::RoundName& r : store::runden_bez)
        if (rundenName == QLatin1String(r.name)) return QLatin1Char(r.letter[0]);
    return QLatin1Char('Z');
}

QString schiri_barcode(const QString& disz, int nr1, int nr2, QChar runde) {
    return disziplinBuchstabe(disz) + nummerBuchstaben(nr1) + nummerBuchstaben(nr2) + QLatin1Char('-') + runde;
}

}  // namespace calling

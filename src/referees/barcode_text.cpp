/*
 * Turns a match into the nine characters of its barcode and reads them back. Discipline and player
 * numbers are converted by shifting letters, rounds by looking them up in the store's table.
 * checkScan cuts a scanned text at fixed places, passes the pieces to the reverse conversions and
 * stops at the first that fails, so each refusal names one cause.
 */
#include "referees/barcode_text.h"

#include "store/formset_state.h"

#include <algorithm>

namespace referees {

QChar disziplinBuchstabe(const QString& disz) {
    const QString d = disz.trimmed();
    if (d.size() != 3 || d[1] != QLatin1Char('_')) return QLatin1Char('-');
    const char16_t last = d[2].unicode();
    if (d[0] == QLatin1Char('E') && last >= u'A' && last <= u'O') return QChar(last);
    // doubles move 15 letters up so that they never meet the singles
    if (d[0] == QLatin1Char('D') && last >= u'A' && last <= u'K') return QChar(char16_t(last + 15));
    // "D_L" ends here too: 15 places after "L" lies "[", beyond the alphabet.
    return QLatin1Char('-');
}

QString nummerBuchstaben(int nr) {
    // Clamping and padding keep the result at three letters, which the fixed positions in the
    // barcode rely on: 7 becomes "007" and "AAH", 1200 becomes 999 and "JJJ", a negative number
    // "AAA".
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

std::optional<QString> disziplinAusBuchstabe(QChar c) {
    const char16_t u = c.unicode();
    if (c == QLatin1Char('-')) return QStringLiteral("D_L");
    if (u >= u'A' && u <= u'O') return QStringLiteral("E_") + c;
    // Undoes the shift by 15: "P" gives "D_A", "Z" gives "D_K".
    if (u >= u'P' && u <= u'Z') return QStringLiteral("D_") + QChar(char16_t(u - 15));
    return std::nullopt;
}

std::optional<int> nummerAusBuchstaben(QStringView letters) {
    if (letters.size() != 3) return std::nullopt;
    int nr = 0;
    for (QChar c : letters) {
        if (c.unicode() < u'A' || c.unicode() > u'J') return std::nullopt;
        // Decimal places build up from the left: "BCD" gives 1, 12, 123.
        nr = nr * 10 + (c.unicode() - u'A');
    }
    return nr;
}

QString rundenName(QChar letter) {
    for (const store::RoundName& r : store::runden_bez)
        if (letter == QLatin1Char(r.letter[0])) return QString::fromUtf8(r.name);
    return {};
}

ScanCheck checkScan(const QString& text) {
    const QString code = text.trimmed();
    const auto refused = [](ScanVerdict v, const char* message, int zehntel) {
        return ScanCheck{v, QString::fromUtf8(message), zehntel, {}};
    };
    if (code.isEmpty()) return {};
    // VYK's slips carry a hyphen further in, with "/" or "+" or fewer characters; a hyphen in
    // the first place is this program's "D_L"
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    // Must come before the length check, which would report a short foreign slip as a wrong code.
    // The hyphen alone does not decide, since this program's slips have one at index 7: "AAB-12"
    // is refused here for its six characters, "AAAHAAB-A" passes on.
    if (dash >= 1 && (code.endsWith(QLatin1String("/O")) || code.endsWith(QLatin1Char('/')) || code.size() < 9 ||
                      code.contains(QLatin1Char('+'))))
        return refused(ScanVerdict::Vyk, "Falsch:    VYK - Schiri-Zettel !", 25);
    // From here on the length is nine, so the fixed cuts below stay inside the text.
    if (code.size() != 9 || code[7] != QLatin1Char('-'))
        return refused(ScanVerdict::WrongCode, "Falscher  Code  !", 15);
    const auto disz = disziplinAusBuchstabe(code[0]);
    if (!disz) return refused(ScanVerdict::NoDiscipline, "Fehler:   fehlende Disziplin !", 25);
    const auto nr1 = nummerAusBuchstaben(QStringView(code).mid(1, 3));
    if (!nr1) return refused(ScanVerdict::WrongPlayer1, "Fehler-Code:   1.Spieler !", 25);
    const auto nr2 = nummerAusBuchstaben(QStringView(code).mid(4, 3));
    if (!nr2) return refused(ScanVerdict::WrongPlayer2, "Fehler-Code:   2.Spieler !", 25);
    // The round letter is not checked; rundenName gives an empty name for one that no round has.
    return {ScanVerdict::Slip, {}, 0, {*disz, *nr1, *nr2, code[8]}};
}

}  // namespace referees

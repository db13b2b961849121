/*
 * Turns a discipline's setting into the satz_5 mark of its zeit records. Each record of the code
 * is rewritten, true or false, so marks of an earlier setting do not survive. The cursor overload
 * clears the filter, then hands its table on.
 */
#include "bracket/winning_sets.h"

#include "bracket/model.h"
#include "dbf/table.h"
#include "store/tables.h"

namespace bracket {

bool fourWinningSets(const QString& value, int mal, int n) {
    if (value.trimmed().isEmpty()) return false;
    auto is = [&](const char* text) {
        return dbf::textMatches(value, QString::fromUtf8(text), dbf::Match::BeginsWith);
    };
    if (is("von Beginn")) return true;
    // the final's round: 4 for a 16 field up to 9 for 512
    int f = 4;
    while ((1 << f) < n) ++f;
    // The first round that counts, taken back from the final's round f: with n = 32, f is 5, so
    // "1/4 Finale" gives 3 and rounds 3 to 5 qualify.
    int from;
    if (is("Finale"))
        from = f;
    else if (is("1/2 Finale"))
        from = f - 1;
    else if (is("1/4 Finale"))
        from = f - 2;
    else if (is("1/8 Finale"))
        from = f - 3;
    else
        return false;
    return mal >= from && mal <= f;
}

void gew_saetze_4ab(store::Tables& tables, const QString& value, const QString& code, int feld) {
    dbf::Cursor& zeit = tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.clearFilter();
    gew_saetze_4ab(zeit.table(), value, code, feld);
}

void gew_saetze_4ab(dbf::Table& z, const QString& value, const QString& code, int feld) {
    const int fDisz = z.requireField(u"disz");
    const int fMal = z.requireField(u"mal");
    const int fSatz = z.requireField(u"satz_5");
    for (int r = 1; r <= z.recordCount(); ++r) {
        if (z.str(r, fDisz) != code) continue;
        z.setLogic(r, fSatz, fourWinningSets(value, int(z.integer(r, fMal)), feld));
    }
}

}  // namespace bracket

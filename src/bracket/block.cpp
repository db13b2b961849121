/*
 * Lays out a bracket as n consecutive zeit records and enters decisions into it by position
 * arithmetic alone. Record anf + k holds two things at once: the slot side of place k and the
 * winner side of match node k. appendBlock returns the anf that writeDecision needs to find both,
 * and the text helpers build names in the form an Entrant carries.
 */
#include "bracket/block.h"

#include "bracket/model.h"
#include "bracket/winning_sets.h"
#include "dbf/table.h"

namespace bracket {

QString singlesLabelText(int nr, const QString& name, const QString& vorname) {
    return dbf::rightAligned(nr, 3) + QLatin1Char('-') + name.trimmed() + QLatin1Char(' ') + vorname.trimmed();
}

QString pairLabelText(const QString& name1, const QString& name2) {
    const QString a = name1.trimmed();
    const QString first = a.size() < 10 ? a + QLatin1Char(' ') : a.left(10);
    return first + QStringLiteral("/ ") + name2.trimmed();
}

QString singlesText(int nr, const QString& name, const QString& vorname) {
    return singlesLabelText(nr, name, vorname).left(22);
}

QString pairText(const QString& name1, const QString& name2) { return pairLabelText(name1, name2).left(22); }

int appendBlock(dbf::Table& zeit, const QString& code, int n, const std::vector<Entrant>& entrants, bool platz3,
                const QString& saetze5ab) {
    // Taken before the first append, so place k ends up at record anf + k: with 64 records
    // present, place 1 is record 65.
    const int anf = zeit.recordCount();
    for (int k = 1; k <= n; ++k) {
        dbf::Row r = zeit.row(zeit.appendBlank());
        r.setStr("disz", code);
        r.setNum("setz_nr", k);
        r.setNum("mal", malOf(k));
        r.setStr("farb1", QStringLiteral("g+"));
        r.setStr("farb2", QStringLiteral("g+"));
        r.setStr("r1", platz3 ? QStringLiteral("*") : QStringLiteral(" "));
        r.setLogic("satz_5", fourWinningSets(saetze5ab, malOf(k), n));
        if (size_t(k - 1) < entrants.size()) {
            const Entrant& e = entrants[size_t(k - 1)];
            r.setNum("lfd_nr", e.nr);
            r.setNum("p_nr", e.pnr);
            r.setStr("spi", e.text);
        }
    }
    return anf;
}

bool writeDecision(dbf::Table& zeit, int anf, int k, bool upperWins, const QString& ergebnis) {
    const bool first = k % 2 == 1;
    // An odd k pairs two slots, so k = 3 reads records anf + 3 and anf + 4. An even k pairs the
    // winner sides of the nodes f_berech(k) before and after it.
    const SideFields& f = first ? kSlotSide : kWinnerSide;
    const int upper = anf + (first ? k : k - f_berech(k));
    const int lower = anf + (first ? k + 1 : k + f_berech(k));
    dbf::Row u = zeit.row(upper), l = zeit.row(lower);
    const bool uNamed = !u.trimmed(f.name).isEmpty(), lNamed = !l.trimmed(f.name).isEmpty();
    // From here on at most one side is empty, so the two bye overrides below cannot contradict
    // each other.
    if (!uNamed && !lNamed) return false;
    // a bye: the named side goes through
    if (!uNamed) upperWins = false;
    if (!lNamed) upperWins = true;
    dbf::Row w = upperWins ? u : l;
    dbf::Row node = zeit.row(anf + k);
    node.setNum("g_nr1", double(w.integer(f.nr)));
    node.setNum("g_nr2", double(w.integer(f.pnr)));
    // The seed number starts as the slot's own setz_nr and is then carried from node to node in
    // s_nr.
    node.setNum("s_nr", double(first ? w.integer("setz_nr") : w.integer("s_nr")));
    node.setStr("gew", w.str(f.name));
    node.setStr("farb2", QStringLiteral("g+"));
    // A bye leaves the result field as it was.
    if (uNamed && lNamed) node.setStr("ergebnis", ergebnis);
    u.setStr(f.farb, QStringLiteral("w"));
    l.setStr(f.farb, QStringLiteral("w"));
    return true;
}

}  // namespace bracket

/*
 * Turns one discipline's records into numbered bracket positions and participant numbers into
 * display texts. A block notes its record numbers once when it is built; its values are then read
 * straight from the table by record number, wherever the cursor stands. Names are sought in
 * ko_teiln instead, so prepareTeiln must run before NameTexts is used, and the table must stay
 * open as long as names are looked up. The third-place search works on the stored winner numbers
 * and moves the block's cursor, so a caller that needs its old position has to restore it.
 */
#include "output/bracket_reader.h"

#include "store/index_tags.h"
#include "store/tables.h"

namespace output {

PreparedTeiln prepareTeiln(store::Tables& tables) {
    PreparedTeiln t;
    // Asked before use(), which opens the table: asked afterwards, releaseTeiln could not tell a
    // table opened here from one that was already open.
    t.openedHere = !tables.isOpen(QStringLiteral("ko_teiln"));
    t.cursor = &tables.use(QStringLiteral("ko_teiln"));
    // A filter left on could hide participants from the seek in person(), and that seek passes a
    // participant-number key, so it relies on the lfd_nr order set next.
    t.cursor->clearFilter();
    t.cursor->setOrder(QStringLiteral("lfd_nr"));
    t.cursor->first();
    return t;
}

void releaseTeiln(store::Tables& tables, const PreparedTeiln& teiln) {
    if (teiln.openedHere) tables.close(QStringLiteral("ko_teiln"));
}

void filterToDiscipline(dbf::Cursor& dDisz, const QString& code) {
    const int disz = dDisz.table().requireField(u"disz");
    const QString wanted = code.trimmed();
    // The field index and the code are captured by value because the filter is still evaluated
    // after this function has returned.
    dDisz.setFilter([disz, wanted](const dbf::Row& r) { return r.table().str(r.recno(), disz).trimmed() == wanted; });
    dDisz.first();
}

// --- the block -------------------------------------------------------------------------------

BracketBlock BracketBlock::fromRecord(dbf::Cursor& cursor, int before, int n) {
    std::vector<int> recnos;
    // With before = 32 and n = 16 the block is records 33 to 48; if the table ends at record 40 it
    // has only 8 positions, and recno(9) gives 0.
    const int last = std::min(before + n, cursor.table().recordCount());
    for (int r = std::max(before + 1, 1); r <= last; ++r) recnos.push_back(r);
    return BracketBlock(cursor, std::move(recnos));
}

BracketBlock BracketBlock::fromAlias(dbf::Cursor& alias) {
    std::vector<int> recnos;
    if (alias.first()) {
        do recnos.push_back(alias.recno());
        while (alias.next());
        alias.first();
    }
    return BracketBlock(alias, std::move(recnos));
}

bool BracketBlock::go(int k) {
    const int r = recno(k);
    if (r == 0) {
        m_cursor->goEof();
        return false;
    }
    return m_cursor->go(r);
}

QString BracketBlock::gewAt(int recno) const {
    return recno == 0 ? QString() : m_cursor->table().str(recno, m_cursor->table().requireField(u"gew"));
}

// Node semi is fed by the nodes n/8 to its left and right: for n = 16 the upper semifinal 4 by 2
// and 6, the lower one 12 by 10 and 14. If node 2 has the same g_nr1 as node 4, its winner went on
// to the final, so node 6 holds the loser.
int BracketBlock::semifinalLoser(int semi, int n) {
    dbf::Table& t = m_cursor->table();
    const int s = recno(semi);
    if (s == 0) return 0;
    int found = s;
    if (!t.row(s).trimmed("gew").isEmpty()) {
        // the loser is the quarterfinal winner the semifinal winner did not come from
        const long long winner = t.row(s).integer("g_nr1");
        const int left = recno(semi - n / 8), right = recno(semi + n / 8);
        found = left != 0 && t.row(left).integer("g_nr1") == winner ? right : left;
    }
    if (found != 0) m_cursor->go(found);
    return found;
}

int BracketBlock::spi1_3Platz(int n) { return semifinalLoser(n / 4, n); }
int BracketBlock::spi2_3platz(int n) { return semifinalLoser(3 * n / 4, n); }

Platz3Texts BracketBlock::Platz3_Berechnung(int n) {
    Platz3Texts p;
    p.oben = gewAt(spi1_3Platz(n));
    p.unten = gewAt(spi2_3platz(n));
    // In a block shorter than n there is no third-place record, and the winner and result stay
    // empty.
    if (const int last = recno(n)) {
        p.sieger = gewAt(last);
        p.ergebnis = m_cursor->table().row(last).trimmed("ergebnis");
    }
    return p;
}

// --- name texts ------------------------------------------------------------------------------

const NameTexts::Person& NameTexts::person(int nr) {
    auto it = m_people.find(nr);
    if (it != m_people.end()) return *it;
    Person p;
    // a participant still without a number is no one's name
    if (nr > 0 && m_teiln.seek(store::teilnNrKey(nr), dbf::Match::Exact)) {
        const dbf::Row r = m_teiln.row();
        p = {true, r.trimmed("name"), r.trimmed("vorname"), r.trimmed("verein"), r.trimmed("verband")};
    }
    // A number that was not found is cached too, with found false, so it is sought only once.
    return *m_people.insert(nr, p);
}

QString NameTexts::Such_Einz(int nr, bool lang, const QString& stored) {
    const Person& p = person(nr);
    if (!p.found) return stored;
    QString text = QStringLiteral("(") + dbf::zeroPadded(nr, 3) + QStringLiteral(") ") + p.name;
    if (!p.vorname.isEmpty()) text += QLatin1Char(' ') + p.vorname;
    if (lang) {
        if (!p.verein.isEmpty()) text += QLatin1Char(',') + p.verein;
        if (!p.verband.isEmpty()) text += QStringLiteral(" (") + p.verband + QLatin1Char(')');
    }
    return text;
}

QString NameTexts::Such_Dopp(int nr1, int nr2, bool lang, const QString& stored) {
    const Person& p1 = person(nr1);
    if (!p1.found) return stored;
    // Copied, not referenced: the next person() call may insert into the hash and move its
    // entries, which would leave p1 dangling.
    const QString name1 = p1.name;
    const Person& p2 = person(nr2);
    if (!p2.found) return stored;
    const QString& name2 = p2.name;
    if (!lang) {
        const QString text = name1 + QLatin1Char('/') + name2;
        return text.size() > 20 ? stored : text;
    }
    const QString part1 = QStringLiteral("(%1) ").arg(nr1) + name1;
    const QString part2 = QStringLiteral("(%1) ").arg(nr2) + name2;
    const QString text = part1 + QStringLiteral("  / ") + part2;
    // Two parts of 16 characters make 16 + 4 + 16 = 36, so they are cut; neither loses a
    // character, only the separator shrinks and the text is 34 long. The longest cut text is 17 +
    // 2 + 17 = 36.
    return text.size() > 35 ? part1.left(17) + QStringLiteral("/ ") + part2.left(17) : text;
}

QString NameTexts::slotSide(const dbf::Row& r, bool dopp, bool lang) {
    const int nr = int(r.integer("lfd_nr"));
    return dopp ? Such_Dopp(nr, int(r.integer("p_nr")), lang, r.str("spi")) : Such_Einz(nr, lang, r.str("spi"));
}

QString NameTexts::winnerSide(const dbf::Row& r, bool dopp, bool lang) {
    const int nr = int(r.integer("g_nr1"));
    return dopp ? Such_Dopp(nr, int(r.integer("g_nr2")), lang, r.str("gew")) : Such_Einz(nr, lang, r.str("gew"));
}

QString NameTexts::Spi_Daten(const dbf::Row& r, bool dopp, const QString& placeholder) {
    return r.trimmed("spi").isEmpty() ? placeholder : slotSide(r, dopp, true);
}

QString NameTexts::Gew_Daten(const dbf::Row& r, bool dopp, const QString& placeholder) {
    return r.trimmed("gew").isEmpty() ? placeholder : winnerSide(r, dopp, false);
}

}  // namespace output

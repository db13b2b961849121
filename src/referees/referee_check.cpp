/*
 * Collects who is still open in which discipline and turns that into a short letter text per
 * person number. The caller asks indexOf for a code, registers an unknown one with addDiscipline
 * and passes the index to ready(); letters() is called once everything has been reported.
 * checkedRow then joins one person's letters with the busy test for a single pool row.
 */
#include "referees/referee_check.h"

#include <algorithm>
#include <numeric>

namespace referees {

int StillIn::indexOf(const QString& code) const {
    const auto it = std::find(m_codes.begin(), m_codes.end(), code);
    return it == m_codes.end() ? -1 : int(it - m_codes.begin());
}

int StillIn::addDiscipline(const QString& code, int champion, int partner) {
    m_codes.push_back(code);
    m_champions.push_back({champion, partner});
    return int(m_codes.size()) - 1;
}

void StillIn::readyBeyond(int nr, int i) { m_openBeyond[nr].insert(i); }

void StillIn::thirdPlace(int nr, const QString& code) { m_thirdPlace.emplace_back(nr, code.left(1)); }

std::map<int, QString> StillIn::letters(const std::vector<bool>& inPool) const {
    // one letter per discipline, in the order of the codes (doubles before singles)
    std::vector<int> byName(m_codes.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](int a, int b) { return m_codes[size_t(a)] < m_codes[size_t(b)]; });
    std::map<int, QString> letters;
    for (int nr = 1; nr < 1000; ++nr) {
        const quint64 bits = m_openBits[size_t(nr)];
        const auto beyond = m_openBeyond.find(nr);
        if (size_t(nr) >= inPool.size() || !inPool[size_t(nr)] || (bits == 0 && beyond == m_openBeyond.end())) continue;
        QString& l = letters[nr];
        for (int i : byName) {
            if (l.size() == 2) break;
            if ((i < 64 && (bits & (quint64(1) << i))) || (beyond != m_openBeyond.end() && beyond->second.count(i)))
                if (!m_codes[size_t(i)].isEmpty()) l += m_codes[size_t(i)].front();
        }
    }
    // the third place's letters come after a row's two
    for (const auto& [nr, letter] : m_thirdPlace) letters[nr] += letter;
    return letters;
}

CheckedRow checkedRow(int nr, const QString& ztx, const std::set<int>& onTable, const QString& key,
                      const std::map<int, QString>& letters) {
    CheckedRow c;
    // A blank key must match nothing, or every row with an empty ztx would turn busy whenever the
    // check runs without a call.
    c.busy = onTable.count(nr) || (!key.trimmed().isEmpty() && ztx == key);
    const auto it = letters.find(nr);
    if (nr > 0 && it != letters.end()) c.letters = it->second.left(2);
    return c;
}

}  // namespace referees

// The rules of the referee check (sql_schiri_pruefen) on plain numbers and codes. A pool row is
// busy when its person stands at a table or it is tied to the match being called. Its letters
// say in which disciplines the person is still in the tournament: one letter, the code's first,
// for every discipline in which he stands on a ready side and is not its champion, in the
// order of the codes, at most two; then the letter of every discipline whose third place he
// may still play, as a semifinal loser; a row keeps two letters. The check reads zeit once and
// hands in what it meets; nothing here reads or writes a table.
#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <set>
#include <vector>

namespace referees {

class StillIn {
public:
    // The index of a discipline met before, -1 for a new one.
    int indexOf(const QString& code) const;
    // A discipline met for the first time, with its recorded champion and partner (0 for none).
    int addDiscipline(const QString& code, int champion, int partner);
    // Person nr stands on a ready side of discipline i. Numbers outside 1..999 are no person.
    void ready(long long nr, int i) {
        if (nr <= 0 || nr > 999) return;
        const Champion& c = m_champions[size_t(i)];
        if (c.nr == nr || c.pnr == nr) return;
        if (i < 64)
            m_openBits[size_t(nr)] |= quint64(1) << i;
        else
            readyBeyond(int(nr), i);
    }
    // Person nr lost a semifinal of the discipline, whose third place is not decided yet.
    void thirdPlace(int nr, const QString& code);

    // The letters of everyone given one: the disciplines' letters only for the people of the
    // pool (inPool by number, 0..999), the third place's for anyone. Not cut to two yet.
    std::map<int, QString> letters(const std::vector<bool>& inPool) const;

private:
    // kept out of line, so that the walk's calls stay small
    void readyBeyond(int nr, int i);

    struct Champion {
        int nr = 0, pnr = 0;
    };
    std::vector<QString> m_codes;  // by index, in the order met
    std::vector<Champion> m_champions;
    // person -> disciplines open: a bit each for the first 64 (there are 27), a set beyond
    std::vector<quint64> m_openBits = std::vector<quint64>(1000, 0);
    std::map<int, std::set<int>> m_openBeyond;
    std::vector<std::pair<int, QString>> m_thirdPlace;  // person, letter, in the order met
};

// What a pool row shows after the check.
struct CheckedRow {
    bool busy = false;
    QString letters;  // at most two
};
// The row of person nr, tied to ztx: onTable holds everyone at a table, key is the key of the
// match being called (blank for none), letters what StillIn gave.
CheckedRow checkedRow(int nr, const QString& ztx, const std::set<int>& onTable, const QString& key,
                      const std::map<int, QString>& letters);

}  // namespace referees

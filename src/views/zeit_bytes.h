// Reading zeit's fields as their stored bytes: the mini windows and the markers scan every
// record of zeit after each bracket change, so they compare codes, states and numbers without
// making a text of each field first. Codes, states, keys and numbers are plain ASCII.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace views::zeit_bytes {

// Without trailing blanks.
inline QByteArrayView trimmedRight(QByteArrayView b) {
    qsizetype n = b.size();
    while (n > 0 && (b[n - 1] == ' ' || b[n - 1] == '\0')) --n;
    return b.first(n);
}
inline bool isBlank(QByteArrayView b) { return trimmedRight(b).isEmpty(); }
// A stored code equals the wanted one (blanks on either side do not count).
inline bool sameText(QByteArrayView stored, QByteArrayView wanted) {
    QByteArrayView s = trimmedRight(stored);
    while (!s.isEmpty() && s.front() == ' ') s = s.sliced(1);
    return s == trimmedRight(wanted);
}
// A side state that still has a match to play: anything but "w".
inline bool open(QByteArrayView state) { return !sameText(state, "w"); }
// A whole number as the engine stores it (blanks, an optional sign, digits); blank = 0. Anything
// else gives -1, which is no participant.
inline int number(QByteArrayView b) {
    qsizetype i = 0;
    while (i < b.size() && b[i] == ' ') ++i;
    bool minus = false;
    if (i < b.size() && b[i] == '-') {
        minus = true;
        ++i;
    }
    long long v = 0;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) v = v * 10 + (b[i] - '0');
    while (i < b.size() && b[i] == ' ') ++i;
    if (i != b.size() || v > 1000000) return -1;
    return int(minus ? -v : v);
}

}  // namespace views::zeit_bytes

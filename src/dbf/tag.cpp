// Index tags in memory: keys in binary or German collation, built on first read and kept
// current on every change, seeks; and the text helpers the keys are made with.
#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/internal.h"

#include <QCollator>

#include <algorithm>
#include <cstring>

namespace dbf {

using namespace detail;

namespace detail {

QCollator& germanCollator() {
    static QCollator c = [] {
        QCollator k{QLocale(QLocale::German, QLocale::Germany)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

}  // namespace detail

bool textMatches(QStringView text, QStringView wanted, Match mode) {
    if (mode == Match::Exact) return text == wanted;
    if (wanted.isEmpty()) return true;
    return text.size() >= wanted.size() && text.left(wanted.size()) == wanted;
}

namespace {

// The number's digits right-aligned in width, filled with fill (a minus goes before the fill
// characters for ' ', after them for '0'); wider when the number needs more. Short results
// are shared texts: the keys of every tag are made with these.
QString padded(long long number, int width, char fill) {
    const bool negative = number < 0;
    if (width > 32) {
        if (fill == '0' && negative)
            return QLatin1Char('-') + QString::number(-number).rightJustified(width - 1, QLatin1Char('0'));
        return QString::number(number).rightJustified(width, QLatin1Char(fill));
    }
    char buf[40];
    char* const end = buf + sizeof buf;
    char* p = end;
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative && fill == ' ') *--p = '-';
    const int sign = negative && fill == '0' ? 1 : 0;
    while (end - p < width - sign) *--p = fill;
    if (sign) *--p = '-';
    return fromCp1252Shared(p, int(end - p));
}

}  // namespace

QString rightAligned(long long number, int width) { return padded(number, width, ' '); }
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

QString zeroPadded(long long number, int width) { return padded(number, width, '0'); }

void Table::addTag(const TagDef& def) {
    auto tag = std::make_unique<Tag>(this, def);
    if (m_count > 0) {
        // Built on first read. The key is tried on one record now, so that a key that cannot
        // work (a field missing) fails here and leaves no tag behind.
        (void)tag->keyOf(1);
        tag->markStale();
    } else {
        tag->rebuild();
    }
    for (auto& t : m_tags) {
        if (t->name().compare(def.name, Qt::CaseInsensitive) == 0) {
            t = std::move(tag);
            return;
        }
    }
    m_tags.push_back(std::move(tag));
}

void Table::removeTags() { m_tags.clear(); }

void Table::reindex() {
    for (auto& tag : m_tags) tag->rebuild();
}

const Tag* Table::tag(QAnyStringView name) const {
    for (auto& t : m_tags)
        if (QAnyStringView::compare(t->name(), name, Qt::CaseInsensitive) == 0) return t.get();
    return nullptr;
}

QStringList Table::tagNames() const {
    QStringList l;
    for (auto& t : m_tags) l << t->name();
    return l;
}

Tag::Tag(Table* table, TagDef def) : m_table(table), m_def(std::move(def)) {
    if (m_def.numberField >= 0 && !m_def.key)
        m_def.key = [field = m_def.numberField, width = m_def.numberWidth](const Row& r) {
            return rightAligned(r.table().integer(r.recno(), field), width);
        };
}

QString Tag::keyOf(int recno) const { return m_def.key(Row(m_table, recno)); }

namespace {

int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Bytes after the head of two keys longer than eight, then the lengths.
int compareTails(const QByteArray& a, const QByteArray& b) {
    const int c = std::memcmp(a.constData() + 8, b.constData() + 8, size_t(std::min(a.size(), b.size()) - 8));
    return c != 0 ? c : sign(a.size() - b.size());
}

}  // namespace

Tag::Key Tag::makeKey(const QString& text) const {
    Key k;
    if (binary()) {
        const qsizetype n = text.size();
        const QChar* d = text.constData();
        for (qsizetype i = 0; i < 8; ++i)
            k.bin.head = (k.bin.head << 8) | (i < n ? quint8(cp1252Char(d[i].unicode())) : 0u);
        k.bin.length = int(n);
        if (n > 8) k.bin.bytes = toCp1252(text);
    } else {
        k.ger.text = text;
        k.ger.col = germanCollator().sortKey(text);
    }
    return k;
}

Tag::Key Tag::keyFor(int recno) const {
    if (m_def.numberField < 0 || !binary()) return makeKey(keyOf(recno));
    // rightAligned's characters, straight into the key's head
    const long long number = m_table->integer(recno, m_def.numberField);
    char digits[24];
    int d = 0;
    unsigned long long v =
        number < 0 ? 0ull - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    do {
        digits[d++] = char('0' + v % 10);  // from the last
        v /= 10;
    } while (v != 0);
    if (number < 0) digits[d++] = '-';
    const int n = std::max(d, m_def.numberWidth);
    if (n > 8) return makeKey(rightAligned(number, m_def.numberWidth));
    Key k;
    quint64 head = 0;
    for (int i = n; i > d; --i) head = head << 8 | quint8(' ');
    while (d > 0) head = head << 8 | quint8(digits[--d]);
    k.bin.head = n == 0 ? 0 : head << (8 * (8 - n));
    k.bin.length = n;
    return k;
}

void Tag::store(int recno, Key&& key) {
    const size_t i = size_t(recno - 1);
    if (binary()) {
        if (i == m_bin.size())
            m_bin.push_back(std::move(key.bin));
        else
            m_bin[i] = std::move(key.bin);
    } else {
        if (i == m_ger.size())
            m_ger.push_back(std::move(key.ger));
        else
            m_ger[i] = std::move(key.ger);
    }
}

Tag::Entry Tag::entryOf(int recno) const {
    if (!binary()) return {0, recno, 0};
    const BinKey& k = m_bin[size_t(recno - 1)];
    return {k.head, recno, k.length};
}

bool Tag::sameKey(int recno, const Key& k) const {
    if (binary()) {
        const BinKey& a = m_bin[size_t(recno - 1)];
        return a.head == k.bin.head && a.length == k.bin.length && a.bytes == k.bin.bytes;
    }
    return m_ger[size_t(recno - 1)].text == k.ger.text;
}

// Binary keys of two entries, ascending; their bytes are looked at only when both heads are
// equal and both keys longer.
inline int Tag::compareBin(const Entry& a, const Entry& b) const {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    // the shorter key is all of the head: it is the other's beginning
    if (a.length <= 8 || b.length <= 8) return sign(a.length - b.length);
    return compareTails(m_bin[size_t(a.recno - 1)].bytes, m_bin[size_t(b.recno - 1)].bytes);
}

int Tag::compare(const Entry& a, const Entry& b) const {
    const int c =
        binary() ? compareBin(a, b) : m_ger[size_t(a.recno - 1)].col->compare(*m_ger[size_t(b.recno - 1)].col);
    if (c != 0) return m_def.descending ? -c : c;
    return sign(a.recno - b.recno);
}

int Tag::compareTo(const Entry& e, const Key& w) const {
    int c;
    if (binary()) {
        if (e.head != w.bin.head)
            c = e.head < w.bin.head ? -1 : 1;
        else if (e.length <= 8 || w.bin.length <= 8)
            c = sign(e.length - w.bin.length);
        else
            c = compareTails(m_bin[size_t(e.recno - 1)].bytes, w.bin.bytes);
    } else {
        c = m_ger[size_t(e.recno - 1)].col->compare(*w.ger.col);
    }
    return m_def.descending ? -c : c;
}

bool Tag::keyMatches(const Entry& e, const Key& w, Match mode) const {
    if (binary()) {
        const BinKey& wb = w.bin;
        if (mode == Match::Exact)
            return e.head == wb.head && e.length == wb.length &&
                   (e.length <= 8 || m_bin[size_t(e.recno - 1)].bytes == wb.bytes);
        if (wb.length == 0) return true;
        if (e.length < wb.length) return false;
        // the wanted bytes within the head, then any after it
        const quint64 mask = wb.length >= 8 ? ~quint64(0) : ~(~quint64(0) >> (8 * wb.length));
        if (((e.head ^ wb.head) & mask) != 0) return false;
        return wb.length <= 8 || std::memcmp(m_bin[size_t(e.recno - 1)].bytes.constData() + 8, wb.bytes.constData() + 8,
                                             size_t(wb.length - 8)) == 0;
    }
    const GerKey& k = m_ger[size_t(e.recno - 1)];
    const GerKey& wg = w.ger;
    if (mode == Match::Exact) return k.text.size() == wg.text.size() && k.col->compare(*wg.col) == 0;
    if (wg.text.isEmpty()) return true;
    return k.text.size() >= wg.text.size() && germanCollator().compare(k.text.left(wg.text.size()), wg.text) == 0;
}

namespace {

// A stable sort of order entries by their whole key when every key is at most eight bytes
// long: by length, then byte by byte of the head from its end, each a counting pass; bytes
// that are the same in every key need none. Descending sorts the flipped digits. Entries of
// equal keys keep their order.
template <typename Entry>
void sortShortKeys(std::vector<Entry>& v, bool descending) {
    std::vector<Entry> out(v.size());
    const unsigned flip = descending ? 0xFF : 0;
    auto pass = [&](const auto& digit) {
        size_t start[257] = {};
        for (const Entry& e : v) ++start[digit(e) + 1];
        for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
        for (const Entry& e : v) out[start[digit(e)]++] = e;
        v.swap(out);
    };
    int minLength = 8, maxLength = 0;
    quint64 anyBits = 0, allBits = ~quint64(0);
    for (const Entry& e : v) {
        minLength = std::min(minLength, e.length);
        maxLength = std::max(maxLength, e.length);
        anyBits |= e.head;
        allBits &= e.head;
    }
    if (minLength != maxLength) pass([&](const Entry& e) { return unsigned(e.length) ^ flip; });
    for (int b = 0; b < 8; ++b) {
        const int shift = 8 * b;
        if (((anyBits ^ allBits) >> shift & 0xFF) == 0) continue;
        pass([&](const Entry& e) { return unsigned(e.head >> shift & 0xFF) ^ flip; });
    }
}

}  // namespace

void Tag::rebuild() {
    // built aside and taken over at the end: a key that throws leaves the tag as it was
    Tag fresh(m_table, m_def);
    const int n = m_table->recordCount();
    if (binary())
        fresh.m_bin.reserve(size_t(n));
    else
        fresh.m_ger.reserve(size_t(n));
    fresh.m_order.reserve(size_t(n));
    bool shortKeys = true;
    for (int r = 1; r <= n; ++r) {
        fresh.store(r, keyFor(r));
        fresh.m_order.push_back(fresh.entryOf(r));
        shortKeys &= fresh.m_order.back().length <= 8;
    }
    std::vector<Entry>& order = fresh.m_order;  // in record order
    if (binary() && shortKeys && n >= 256) {
        sortShortKeys(order, m_def.descending);
    } else if (binary()) {
        const bool down = m_def.descending;
        std::sort(order.begin(), order.end(), [&fresh, down](const Entry& a, const Entry& b) {
            const int c = fresh.compareBin(a, b);
            return c != 0 ? (down ? c > 0 : c < 0) : a.recno < b.recno;
        });
    } else {
        std::sort(order.begin(), order.end(), [&fresh](const Entry& a, const Entry& b) { return fresh.less(a, b); });
    }
    m_order.swap(fresh.m_order);
    m_bin.swap(fresh.m_bin);
    m_ger.swap(fresh.m_ger);
    m_stale = false;
}

int Tag::findPosition(int recno) const {
    const Entry probe = entryOf(recno);
    auto it = std::lower_bound(m_order.begin(), m_order.end(), probe,
                               [this](const Entry& a, const Entry& b) { return less(a, b); });
    if (it == m_order.end() || it->recno != recno) return -1;
    return int(it - m_order.begin());
}

int Tag::positionOf(int recno) const {
    ensureBuilt();
    if (recno < 1 || recno > known()) return -1;
    return findPosition(recno);
}

void Tag::insertEntry(int recno) {
    const Entry e = entryOf(recno);
    m_order.insert(std::lower_bound(m_order.begin(), m_order.end(), e,
                                    [this](const Entry& a, const Entry& b) { return less(a, b); }),
                   e);
}

void Tag::update(int recno) {
    if (m_stale) return;  // the build will read the record as it is then
    Key key = keyFor(recno);
    if (recno <= known()) {
        if (sameKey(recno, key)) return;
        const int pos = findPosition(recno);  // found by the old key
        store(recno, std::move(key));
        if (pos < 0) {
            insertEntry(recno);
            return;
        }
        // to its new place, moving only the entries in between
        const Entry e = entryOf(recno);
        const auto at = m_order.begin() + pos;
        *at = e;
        auto cmp = [this](const Entry& a, const Entry& b) { return less(a, b); };
        if (at != m_order.begin() && less(e, *(at - 1)))
            std::rotate(std::lower_bound(m_order.begin(), at, e, cmp), at, at + 1);
        else
            std::rotate(at, at + 1, std::lower_bound(at + 1, m_order.end(), e, cmp));
        return;
    }
    // a record appended past the ones known; any between get their keys too
    while (known() < recno - 1) {
        const int r = known() + 1;
        store(r, keyFor(r));
        insertEntry(r);
    }
    store(recno, std::move(key));
    insertEntry(recno);
}

void Tag::addRecords(int firstRecno) {
    if (m_stale) return;
    const int n = m_table->recordCount();
    if (firstRecno != known() + 1 || firstRecno > n + 1) {
        rebuild();
        return;
    }
    auto cmp = [this](const Entry& a, const Entry& b) { return less(a, b); };
    const size_t old = m_order.size();
    for (int r = firstRecno; r <= n; ++r) store(r, keyFor(r));
    if (size_t(n - firstRecno + 1) * 32 < old) {
        // a few: each into its place (a merge would compare every key)
        for (int r = firstRecno; r <= n; ++r) insertEntry(r);
        return;
    }
    // many: sorted by themselves, then merged
    for (int r = firstRecno; r <= n; ++r) m_order.push_back(entryOf(r));
    std::sort(m_order.begin() + qsizetype(old), m_order.end(), cmp);
    std::inplace_merge(m_order.begin(), m_order.begin() + qsizetype(old), m_order.end(), cmp);
}

bool Tag::matches(int position, const QString& wanted, Match mode) const {
    if (position < 0 || position >= size()) return false;
    return keyMatches(m_order[size_t(position)], makeKey(wanted), mode);
}

std::pair<int, int> Tag::candidates(const QString& wanted, Match mode) const {
    ensureBuilt();
    const Key w = makeKey(wanted);
    auto firstWhere = [&](const auto& before) {
        return int(std::partition_point(m_order.begin(), m_order.end(), before) - m_order.begin());
    };
    // first position not before the bound, first position after it
    auto before = [&](const Key& bound) { return firstWhere([&](const Entry& e) { return compareTo(e, bound) < 0; }); };
    auto after = [&](const Key& bound) { return firstWhere([&](const Entry& e) { return compareTo(e, bound) <= 0; }); };
    if (!binary() && mode == Match::Exact) {
        // the keys that collate equal; an equal key of another length does not match
        return {before(w), after(w)};
    }
    if (!binary() && !wanted.isEmpty()) {
        // Keys that begin with the wanted text collate between it and the text followed by
        // U+FFFF (the collator's highest weight). Among them may be keys whose beginning differs
        // from it in accents only ("Mü" between "Mu" and "Muster"), so each needs its test.
        const Key hi = makeKey(wanted + QChar(0xFFFF));
        if (m_def.descending) return {before(hi), after(w)};
        return {before(w), before(hi)};
    }
    // The matching keys form one run in the tag's order, and every key before the run sorts
    // before the wanted value without matching it (in a descending tag the longer keys with
    // the wanted beginning come first, which the same test covers).
    const int first = firstWhere([&](const Entry& e) { return compareTo(e, w) < 0 && !keyMatches(e, w, mode); });
    int end = first;
    while (end < size() && keyMatches(m_order[size_t(end)], w, mode)) ++end;
    return {first, end};
}

int Tag::find(const QString& wanted, Match mode) const {
    const Key w = makeKey(wanted);
    const auto [a, b] = candidates(wanted, mode);
    for (int p = a; p < b; ++p)
        if (keyMatches(m_order[size_t(p)], w, mode)) return p;
    return -1;
}

}  // namespace dbf

// Cursors: an alias's record pointer walking a table in record or tag order past hidden and
// filtered records, seeks and locates.
#include "dbf/table.h"

#include "dbf/internal.h"

namespace dbf {

using namespace detail;

// Moves a record pointer through a table, in record order or by a tag, and stops on records that
// are in range, not hidden and accepted by the filter. Steps turn the current record into a
// position counted from 0, and moveFrom searches from there in one direction. The state is the
// record number with its end and beginning flags; past the end it is the record count plus one.
// Changing the order or filter leaves the pointer where it is, so call first, last or seek
// afterwards.
Cursor::Cursor(TablePtr table, QString alias) : m_table(std::move(table)), m_alias(std::move(alias)) { first(); }

void Cursor::setOrder(const QString& tagName) {
    if (!tagName.isEmpty() && !m_table->tag(tagName))
        throw Error(ErrorKind::NoSuchTag,
                    QStringLiteral("Die Tabelle %1 hat keinen Index %2.").arg(m_table->name(), tagName),
                    m_table->path());
    // The name is kept and looked up again at each use. An unknown tag has thrown by now, leaving
    // the old order in force.
    m_order = tagName;
}

void Cursor::setFilter(Predicate filter) { m_filter = std::move(filter); }

const Tag* Cursor::currentTag() const { return m_order.isEmpty() ? nullptr : m_table->tag(m_order); }

bool Cursor::visible(int recno) const {
    if (recno < 1 || recno > m_table->recordCount()) return false;
    if (m_table->isHidden(recno)) return false;
    return !m_filter || m_filter(Row(m_table.get(), recno));
}

// Record 5 is position 4 in record order; a negative result means the record has no place in the
// order.
int Cursor::positionOfCurrent() const {
    if (const Tag* t = currentTag()) return t->positionOf(m_rec);
    return m_rec - 1;
}

// Walks from a position in the current order in the given direction to the first visible record.
bool Cursor::moveFrom(int position, int stepDir) {
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    // The bounds are tested before the first read, so callers may pass -1 or the size itself, as
    // on an empty table.
    for (int p = position; p >= 0 && p < n; p += stepDir) {
        const int r = t ? t->recnoAt(p) : p + 1;
        if (visible(r)) {
            m_rec = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    if (stepDir > 0) {
        goEof();
    } else {
        // before the beginning: stay on the first visible record, flagged
        const bool any = moveFrom(0, +1);
        // Set after the inner walk, which clears the flag whether it finds a record or not.
        m_bof = true;
        if (!any) m_rec = 0;
    }
    return false;
}

bool Cursor::first() { return moveFrom(0, +1); }

bool Cursor::last() {
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    if (moveFrom(n - 1, -1)) return true;
    goEof();
    return false;
}

bool Cursor::next() {
    if (m_eof) return false;
    int pos = positionOfCurrent();
    // A record missing from the tag has no neighbour to go on to.
    if (pos < 0) {
        goEof();
        return false;
    }
    return moveFrom(pos + 1, +1);
}

bool Cursor::prev() {
    if (m_eof) return last();
    int pos = positionOfCurrent();
    // The pointer stays on its record here, even one the filter rejects.
    if (pos <= 0) {
        m_bof = true;
        return false;
    }
    return moveFrom(pos - 1, -1);
}

bool Cursor::skip(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = next();
    for (int i = 0; i > n && ok; --i) ok = prev();
    return ok;
}

// Neither the filter nor hiding is asked, so the pointer can stand on a record the steps would
// pass over.
bool Cursor::go(int recno) {
    if (recno < 1 || recno > m_table->recordCount()) {
        goEof();
        return false;
    }
    m_rec = recno;
    m_eof = m_bof = false;
    return true;
}

void Cursor::goEof() {
    m_rec = m_table->recordCount() + 1;
    m_eof = true;
    m_bof = false;
}

bool Cursor::seek(const QString& key, Match mode) {
    const Tag* t = currentTag();
    if (!t)
        throw Error(ErrorKind::NoSuchTag,
                    QStringLiteral("Für die Tabelle %1 ist kein Index gesetzt.").arg(m_table->name()), m_table->path());
    // the first visible record among the matching keys
    const auto [from, to] = t->candidates(key, mode);
    // The range excludes its end, and its keys are tested again with matches.
    for (int p = from; p < to; ++p) {
        const int r = t->recnoAt(p);
        if (t->matches(p, key, mode) && visible(r)) {
            m_rec = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    goEof();
    return false;
}

bool Cursor::locate(const Predicate& cond) {
    if (!first()) return false;
    do {
        if (!cond || cond(row())) return true;
    } while (next());
    return false;
}

bool Cursor::locateNext(const Predicate& cond) {
    // Stepping first keeps the current record from being found twice.
    while (next()) {
        if (!cond || cond(row())) return true;
    }
    return false;
}

int Cursor::count(const Predicate& cond) const {
    int n = 0;
    for (int r = 1; r <= m_table->recordCount(); ++r)
        if (visible(r) && (!cond || cond(Row(m_table.get(), r)))) ++n;
    return n;
}

std::vector<int> Cursor::visibleOrder() const {
    std::vector<int> out;
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    for (int p = 0; p < n; ++p) {
        int r = t ? t->recnoAt(p) : p + 1;
        if (visible(r)) out.push_back(r);
    }
    return out;
}

void Cursor::forEach(const std::function<void(const Row&)>& fn) {
    // The list is complete before the first call, so fn may change keys without disturbing the
    // walk.
    for (int r : visibleOrder()) fn(Row(m_table.get(), r));
}

Row Cursor::row() const {
    if (m_eof || m_rec < 1 || m_rec > m_table->recordCount())
        throw Error(ErrorKind::BadRecord,
                    QStringLiteral("Die Tabelle %1 steht auf keinem Satz (Dateiende).").arg(m_alias), m_table->path());
    return Row(m_table.get(), m_rec);
}

int Cursor::appendBlank() {
    int r = m_table->appendBlank();
    go(r);
    return r;
}

void Cursor::deleteRecord() { m_table->setDeleted(row().recno(), true); }
void Cursor::recall() { m_table->setDeleted(row().recno(), false); }

}  // namespace dbf

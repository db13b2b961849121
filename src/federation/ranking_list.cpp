#include "federation/ranking_list.h"

#include "dbf/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace federation {

namespace {

struct Known {
    std::array<const char16_t*, 3> names;  // unused slots nullptr
    const char16_t* field;
    int width;
    int score;
};

// The header names a ranking list may use, with the field each becomes.
const std::array<Known, 9> kKnown{{
    {{u"Vorname", nullptr, nullptr}, u"Vorname", 20, 100},
    {{u"Nachname", nullptr, nullptr}, u"Nachname", 30, 100},
    {{u"Geburtsjahr", nullptr, nullptr}, u"Geb_Jahr", 4, 100},
    {{u"TTR", u"TTRWert", u"Q-TTR"}, u"TTR", 4, 100},
    {{u"InterneNr", nullptr, nullptr}, u"InternalNr", 13, 100},
    {{u"Verein", u"VereinName", nullptr}, u"Verein", 30, 50},
    {{u"Geschlecht", nullptr, nullptr}, u"Sex", 1, 10},
    {{u"Bezirk", u"Region", nullptr}, u"Bezirk", 15, 10},
    {{u"Verband", nullptr, nullptr}, u"Verband", 20, 1},
}};

bool namedAs(QStringView cell, QStringView name) {
    return cell == name || (cell.startsWith(name) && cell.size() > name.size() && cell[name.size()] == u' ');
}

// Longer than the widest field of the ranking table.
constexpr qsizetype kLongestValue = 255;

// One cell of a line as read: its value and whether nothing at all stood between its separators.
// A value that stands in the text in one piece (nearly every one) is a view on the text; only a
// value in pieces (doubled quotes, text after a closing quote) is put together.
struct Cell {
    QStringView view;
    QString pieces;
    bool inPieces = false;
    bool bare = true;

    QStringView value() const { return inPieces ? QStringView(pieces) : view; }
    // A value keeps no more than any field can hold, however long the cell is.
    void add(const QChar* text, qsizetype n) {
        if (!inPieces && (view.isEmpty() || view.data() + view.size() == text)) {
            const QChar* start = view.isEmpty() ? text : view.data();
            view = QStringView(start, std::min(view.size() + n, kLongestValue));
            return;
        }
        if (!inPieces) {
            pieces = view.toString();
            inPieces = true;
        }
        pieces.append(text, std::min(n, kLongestValue - pieces.size()));
    }
};

// Walks the text line by line. A line end is LF, CR or CR LF outside quotes.
class Lines {
public:
    explicit Lines(QStringView text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool atEnd() const { return m_p == m_end; }
    int line() const { return m_line; }  // the physical line the next character stands on

    enum class Result { Line, OpenQuote, TooLong };
    // Reads the next line's cells; cells holds at least one cell afterwards. limit: the most
    // characters the line may take before its end (0 = no limit; with a limit, the line must
    // end in a line end). At OpenQuote, quoteLine() is the line on which the open quote stands.
    // At most maxCells cells are kept: the last one then stands for all that follow, so that a
    // line of a million separators costs no memory.
    Result read(std::vector<Cell>& cells, qsizetype limit = 0, size_t maxCells = SIZE_MAX) {
        cells.clear();
        cells.emplace_back();
        const QChar* start = m_p;
        while (m_p != m_end) {
            Cell& cell = cells.back();
            if (cell.bare && *m_p == u'"') {
                cell.bare = false;
                m_quoteLine = m_line;
                ++m_p;
                if (!quoted(cell)) return Result::OpenQuote;
                continue;
            }
            // plain text up to the next separator or line end
            const QChar* run = m_p;
            while (m_p != m_end && *m_p != u';' && *m_p != u'\n' && *m_p != u'\r') ++m_p;
            if (m_p != run) {
                cell.bare = false;
                cell.add(run, m_p - run);
            }
            if (limit && m_p - start > limit) return Result::TooLong;
            if (m_p == m_end) break;
            if (*m_p == u';') {
                ++m_p;
                if (cells.size() < maxCells)
                    cells.emplace_back();
                else
                    cells.back() = Cell{};
                continue;
            }
            endOfLine();
            return Result::Line;
        }
        return limit ? Result::TooLong : Result::Line;
    }
    int quoteLine() const { return m_quoteLine; }

private:
    void endOfLine() {
        if (*m_p == u'\r' && m_p + 1 != m_end && m_p[1] == u'\n') ++m_p;
        ++m_p;
        ++m_line;
    }
    // Inside quotes up to the closing one; false when the text ends first.
    bool quoted(Cell& cell) {
        while (m_p != m_end) {
            const char16_t c = m_p->unicode();
            if (c == u'"') {
                if (m_p + 1 != m_end && m_p[1] == u'"') {
                    cell.add(m_p, 1);
                    m_p += 2;
                    continue;
                }
                ++m_p;
                return true;
            }
            if (c == u'\n' || (c == u'\r' && (m_p + 1 == m_end || m_p[1] != u'\n'))) ++m_line;
            cell.add(m_p, 1);
            ++m_p;
        }
        return false;
    }

    const QChar* m_p;
    const QChar* m_end;
    int m_line = 1;
    int m_quoteLine = 0;
};

}  // namespace

QString notATextFile() { return QStringLiteral("Die Datei ist keine Textdatei (erwartet: Windows-1252 oder UTF-8)."); }
QString headerTooLong() { return QStringLiteral("Kopfzeile zu lang oder nicht mit Zeilenende abgeschlossen !"); }
QString openQuote(int line) { return QStringLiteral("Zeile %1: Anführungszeichen nicht geschlossen !").arg(line); }

RankingColumn rankingColumn(QStringView cell, int position, const std::vector<RankingColumn>& earlier) {
    const QStringView name = cell.trimmed();
    for (const Known& k : kKnown) {
        bool match = false;
        for (const char16_t* n : k.names)
            if (n && namedAs(name, QStringView(n))) match = true;
        if (!match) continue;
        const QString field = QString::fromUtf16(k.field);
        bool taken = false;
        for (const RankingColumn& e : earlier) taken |= e.field == field;
        // a second column for one field would name it twice in the table
        if (taken) break;
        return {field, k.width, k.score};
    }
    return {QStringLiteral("F") + QString::number(position), 1, 0};
}

QString rankingText(const QByteArray& bytes, QString* refusal) {
    refusal->clear();
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16 || bytes.contains('\0')) {
        *refusal = notATextFile();
        return {};
    }
    const QByteArrayView body =
        bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    return dbf::fromCp1252(body.data(), int(body.size()));
}

RankingList readRankingList(const QByteArray& bytes, int headerLimit) {
    RankingList list;
    const QString text = rankingText(bytes, &list.refusal);
    if (!list.refusal.isEmpty()) return list;

    Lines lines(text);
    std::vector<Cell> cells;
    switch (lines.read(cells, headerLimit)) {
    case Lines::Result::TooLong: list.refusal = headerTooLong(); return list;
    case Lines::Result::OpenQuote: list.refusal = openQuote(lines.quoteLine()); return list;
    case Lines::Result::Line: break;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        list.columns.push_back(rankingColumn(cells[i].value(), int(i) + 1, list.columns));
        list.score += list.columns.back().score;
    }

    // with no column recognised there is no table, but the lines are read all the same
    const dbf::Structure structure = rankingStructure(list.columns);
    dbf::TablePtr rows = structure.empty() ? nullptr : dbf::Table::createTemp(structure);
    std::vector<int> fieldOf;  // column -> field of rows, -1 for a filler
    int next = 0;
    for (const RankingColumn& c : list.columns) fieldOf.push_back(c.filler() ? -1 : next++);

    while (!lines.atEnd()) {
        // one cell beyond the columns tells whether the last column's cell is an inner one
        if (lines.read(cells, 0, fieldOf.size() + 1) == Lines::Result::OpenQuote) {
            list.refusal = openQuote(lines.quoteLine());
            return list;
        }
        // an empty line is no player
        if (!rows || (cells.size() == 1 && cells[0].bare)) continue;
        const int r = rows->appendBlank();
        const size_t n = std::min(cells.size(), fieldOf.size());
        for (size_t c = 0; c < n; ++c) {
            if (fieldOf[c] < 0) continue;
            // an empty cell between two others holds "-"; a line's first and last stay empty
            const bool inner = c > 0 && c + 1 < cells.size();
            rows->setStr(r, fieldOf[c], cells[c].bare && inner ? QStringView(u"-") : cells[c].value());
        }
    }
    list.rows = rows;
    return list;
}

dbf::Structure rankingStructure(const std::vector<RankingColumn>& columns) {
    dbf::Structure s;
    for (const RankingColumn& c : columns)
        if (!c.filler()) s.push_back(dbf::C(c.field, c.width));
    return s;
}

namespace {

void blankNegativeTtr(dbf::Table& t) {
    const int ttr = t.fieldIndex(u"TTR");
    if (ttr >= 0)
        for (int r = 1; r <= t.recordCount(); ++r)
            if (t.bytes(r, ttr).startsWith('-')) t.blank(r, ttr);
}

bool sameStructure(const dbf::Structure& a, const dbf::Structure& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const dbf::FieldDef& x, const dbf::FieldDef& y) {
        // names are matched without regard to case and stored in upper case
        return x.name.compare(y.name, Qt::CaseInsensitive) == 0 && x.type == y.type && x.width == y.width &&
               x.decimals == y.decimals;
    });
}

}  // namespace

dbf::TablePtr rankingTable(const dbf::Structure& structure, const dbf::Table& rows) {
    dbf::TablePtr t = dbf::Table::createTemp(structure);
    t->appendFrom(rows);
    blankNegativeTtr(*t);
    return t;
}

dbf::TablePtr rankingTable(const dbf::Structure& structure, const dbf::TablePtr& rows) {
    if (!rows->isTemporary() || !sameStructure(structure, rows->fields())) return rankingTable(structure, *rows);
    blankNegativeTtr(*rows);
    return rows;
}

}  // namespace federation

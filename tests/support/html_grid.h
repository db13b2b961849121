// Reading a written HTML page back as a browser lays out its tables: the tables with their rows
// and cells (with rowspans), and a table laid out on its grid, so that a test can ask for the
// cell in row r and column c and see whether every place of the grid is covered exactly once.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace testing_support {

struct HtmlCell {
    int rowspan = 1;
    QString html;  // the content up to the next tag of the table's structure
};
struct HtmlTable {
    std::vector<std::vector<HtmlCell>> rows;
};

// Every table of the page in the order of their opening tags (a nested one after its parent).
// A row ends at its end tag or at the next row's start tag, and a cell outside a row opens one;
// a cell ends at the next structure tag.
inline std::vector<HtmlTable> htmlTables(const QString& page) {
    static const QRegularExpression tag(QStringLiteral("<(/?)(TABLE|TR|TD)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression span(QStringLiteral("ROWSPAN=\"?(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::vector<HtmlTable> tables;
    std::vector<size_t> open;   // indexes into tables
    std::vector<bool> rowOpen;  // per open table: its last row takes further cells
    HtmlCell* cell = nullptr;
    qsizetype cellStart = 0;
    auto endCell = [&](qsizetype at) {
        if (cell) cell->html = page.mid(cellStart, at - cellStart);
        cell = nullptr;
    };
    for (auto it = tag.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toUpper();
        endCell(m.capturedStart());
        if (name == QLatin1String("TABLE")) {
            if (closing) {
                if (!open.empty()) {
                    open.pop_back();
                    rowOpen.pop_back();
                }
            } else {
                tables.emplace_back();
                open.push_back(tables.size() - 1);
                rowOpen.push_back(false);
            }
            continue;
        }
        if (open.empty()) continue;
        HtmlTable& t = tables[open.back()];
        if (name == QLatin1String("TR")) {
            if (!closing) t.rows.emplace_back();
            rowOpen.back() = !closing;
        }
        if (name == QLatin1String("TD") && !closing) {
            // a cell outside a row opens one, as a browser does
            if (!rowOpen.back()) {
                t.rows.emplace_back();
                rowOpen.back() = true;
            }
            HtmlCell c;
            const QRegularExpressionMatch s = span.match(m.captured(3));
            if (s.hasMatch()) c.rowspan = s.captured(1).toInt();
            t.rows.back().push_back(c);
            cell = &t.rows.back().back();
            cellStart = m.capturedEnd();
        }
    }
    return tables;
}

// A table laid out: every cell at the first free column of its row, covering rowspan rows.
struct HtmlGrid {
    int columns = 0;
    std::vector<std::vector<int>> cover;     // [row][column]: how many cells cover the place
    std::vector<std::vector<QString>> html;  // [row][column]: the content of the cell starting there
    int rows() const { return int(cover.size()); }
    // Every place of rows × columns is covered exactly once and nothing lies outside.
    bool coveredOnce(int wantRows, int wantColumns) const {
        if (rows() != wantRows || columns != wantColumns) return false;
        for (const auto& r : cover)
            for (int c = 0; c < columns; ++c)
                if (c >= int(r.size()) || r[size_t(c)] != 1) return false;
        return true;
    }
    QString at(int row, int column) const {
        if (row < 0 || row >= rows() || column < 0 || column >= int(html[size_t(row)].size())) return {};
        return html[size_t(row)][size_t(column)];
    }
};

inline HtmlGrid layOut(const HtmlTable& t) {
    HtmlGrid g;
    auto ensure = [&g](size_t r, size_t c) {
        if (g.cover.size() <= r) {
            g.cover.resize(r + 1);
            g.html.resize(r + 1);
        }
        if (g.cover[r].size() <= c) {
            g.cover[r].resize(c + 1, 0);
            g.html[r].resize(c + 1);
        }
    };
    for (size_t r = 0; r < t.rows.size(); ++r) {
        ensure(r, 0);
        size_t c = 0;
        for (const HtmlCell& cell : t.rows[r]) {
            while (c < g.cover[r].size() && g.cover[r][c] > 0) ++c;
            for (int k = 0; k < cell.rowspan; ++k) {
                ensure(r + size_t(k), c);
                ++g.cover[r + size_t(k)][c];
            }
            g.html[r][c] = cell.html;
            ++c;
        }
    }
    for (const auto& r : g.cover) g.columns = std::max(g.columns, int(r.size()));
    return g;
}

// A cell's text without its tags (entities stay as written).
inline QString visibleText(const QString& html) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString s = html;
    return s.remove(tags);
}

}  // namespace testing_support

// A tournament whose brackets the tests write as HTML pages through html_1, and the pages read
// back: the file's lines and the bracket tables laid out as a browser does.
#pragma once

#include "bracket/block.h"
#include "dbf/codepage.h"
#include "output/bracket_reader.h"
#include "output/html_page.h"
#include "support/html_grid.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QFile>

namespace testing_support {

struct HtmlDesk {
    TempFolder dir;
    Tournament t{dir.path()};
    QString turnier = QStringLiteral("Stadtmeisterschaft");

    // The working alias dDisz filtered to the code, at its top, as the callers hand it over.
    dbf::Cursor& alias(const QString& code) {
        dbf::Cursor& d = t.tables().use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
        output::filterToDiscipline(d, code);
        return d;
    }
    bool write(const QString& path, const QString& code, const QString& title, int n, bool dopp = false,
               bool append = false) {
        output::HtmlContext ctx{t.tables(), t.desk(), turnier, t.settings().platz_3_spiel};
        return output::html_1(ctx, alias(code), path, title, n, dopp, append);
    }

    // A doubles block: slot k holds the pair pairs[k-1] (participant numbers; {0, 0} = empty).
    int pairBlock(const QString& code, int n, const std::vector<std::pair<int, int>>& pairs) {
        std::vector<bracket::Entrant> e;
        for (auto [a, b] : pairs)
            e.push_back(a == 0 ? bracket::Entrant{}
                               : bracket::Entrant{a, b, bracket::pairText(nameOf(a), nameOf(b))});
        return bracket::appendBlock(t.zeit(), code, n, e, t.settings().platz_3_spiel);
    }
    QString nameOf(int nr) {
        dbf::Cursor& c = t.tables().use(QStringLiteral("ko_teiln"));
        for (int r = 1; r <= c.table().recordCount(); ++r)
            if (c.table().row(r).integer("lfd_nr") == nr) return c.table().row(r).trimmed("name");
        return {};
    }
    // Participant nr gets these texts.
    void person(int nr, const QString& name, const QString& vorname, const QString& verein = {},
                const QString& verband = {}) {
        dbf::Cursor& c = t.tables().use(QStringLiteral("ko_teiln"));
        for (int r = 1; r <= c.table().recordCount(); ++r) {
            dbf::Row row = c.table().row(r);
            if (row.integer("lfd_nr") != nr) continue;
            row.setStr("name", name);
            row.setStr("vorname", vorname);
            row.setStr("verein", verein);
            row.setStr("verband", verband);
        }
    }

    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines; the first is the empty one before the first CR LF.
    static QStringList lines(const QString& path) { return dbf::fromCp1252(bytes(path)).split(QStringLiteral("\r\n")); }
    // The bracket tables of the file's pages (the tables captioned "1.Runde"), laid out.
    static std::vector<HtmlGrid> brackets(const QString& path) {
        std::vector<HtmlGrid> out;
        for (const HtmlTable& t : htmlTables(dbf::fromCp1252(bytes(path))))
            if (!t.rows.empty() && t.rows[0].size() > 1 && t.rows[0][1].html.contains(QStringLiteral("1.Runde")))
                out.push_back(layOut(t));
        return out;
    }
    // The grid's columns: 0 the number, 1 the slot, 2 the first-round bars, then round i's winners
    // in 1 + 2i and its bars in 2 + 2i; the champion in 1 + 2 (imax + 1).
    static int winnerColumn(int i) { return 1 + 2 * i; }
};

}  // namespace testing_support

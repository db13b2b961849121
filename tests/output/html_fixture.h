// A tournament whose brackets the tests write as HTML pages through html_1, and the pages read
// back: the file's lines and the bracket tables laid out as a browser does.
#pragma once

#include "dbf/codepage.h"
#include "output/bracket_output_fixture.h"
#include "output/html_page.h"
#include "support/html_grid.h"

#include <QFile>

namespace testing_support {

struct HtmlDesk : BracketOutputDesk {
    QString turnier = QStringLiteral("Stadtmeisterschaft");

    bool write(const QString& path, const QString& code, const QString& title, int n, bool dopp = false,
               bool append = false) {
        output::HtmlContext ctx{t.env(), turnier, t.settings().platz_3_spiel};
        return output::html_1(ctx, alias(code), path, title, n, dopp, append);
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

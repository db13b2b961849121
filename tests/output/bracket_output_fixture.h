// A tournament whose brackets the tests hand to the bracket outputs (the HTML page, the
// spreadsheet): the working alias filtered to one discipline as the callers hand it over, doubles
// blocks and participants with texts of their own.
#pragma once

#include "bracket/block.h"
#include "output/bracket_reader.h"
#include "support/test_support.h"
#include "support/tournament.h"

namespace testing_support {

struct BracketOutputDesk {
    TempFolder dir;
    Tournament t{dir.path()};

    // The working alias dDisz filtered to the code, at its top, as the callers hand it over.
    dbf::Cursor& alias(const QString& code) {
        dbf::Cursor& d = t.tables().use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
        output::filterToDiscipline(d, code);
        return d;
    }

    // A doubles block: slot k holds the pair pairs[k-1] (participant numbers; {0, 0} = empty).
    int pairBlock(const QString& code, int n, const std::vector<std::pair<int, int>>& pairs) {
        std::vector<bracket::Entrant> e;
        for (auto [a, b] : pairs)
            e.push_back(a == 0 ? bracket::Entrant{} : bracket::Entrant{a, b, bracket::pairText(nameOf(a), nameOf(b))});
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
};

}  // namespace testing_support

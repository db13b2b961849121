/*
 * Works out who came first, second and third in the named disciplines and turns the result into a
 * report or a spreadsheet. turniersieger_langv drives the run: winnerRows groups the records of
 * zeit into one block per discipline, Discipline finds the places by their position in that block,
 * and Lookup turns participant numbers into names. The rows are saved as turnier_gew; the report
 * reads that saved file, while winnersSheet lays out the table winnerRows returned. Since the
 * bracket is addressed by position alone, the record order of zeit decides who is found.
 */
#include "output/winners_list.h"

#include "output/xlsx_file.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QHash>
#include <QLocale>

#include <optional>
#include <vector>

namespace output {

namespace {

const QString kDiszAlias = QStringLiteral("Disz_Gew");
const QString kZeitAlias = QStringLiteral("Zeit_Gew");
const QString kTurnierGew = QStringLiteral("turnier_gew");
const QString kSpielerTtr = QStringLiteral("Spieler_ttr");

// The second handles on ko_disz and zeit, closed again however the run ends.
class OwnHandles {
public:
    explicit OwnHandles(store::Tables& tables) : m_tables(tables) {}
    ~OwnHandles() {
        // Runs on every way out of winnerRows, exceptions included. On the early return without
        // named disciplines Zeit_Gew has not been opened yet, so close has to cope with that.
        m_tables.close(kDiszAlias);
        m_tables.close(kZeitAlias);
    }
    dbf::Cursor& disz() { return m_tables.use(QStringLiteral("ko_disz"), kDiszAlias); }
    dbf::Cursor& zeit() { return m_tables.use(QStringLiteral("zeit"), kZeitAlias); }

private:
    store::Tables& m_tables;
};

// such_teiln: the names of a participant number, from Spieler_ttr's long names where the
// participant has a federation number found there, else from ko_teiln.
class Lookup {
public:
    explicit Lookup(store::Tables& tables) : m_teiln(tables.use(QStringLiteral("ko_teiln")).table()) {
        // read by record, so that the participants' alias keeps its filter, order and pointer
        const int nr = m_teiln.requireField(u"lfd_nr");
        // Counting down lets the lowest record win, because insert replaces an existing key: with
        // number 7 in records 3 and 9, record 9 goes in first and record 3 overwrites it.
        for (int r = m_teiln.recordCount(); r >= 1; --r)
            if (!m_teiln.isHidden(r)) m_byNr.insert(int(m_teiln.integer(r, nr)), r);  // the first one counts
        // m_spieler then stays null, which such_teiln takes as the sign to use the names in
        // ko_teiln.
        if (!tables.exists(kSpielerTtr)) return;
        if (dbf::Cursor* open = tables.find(kSpielerTtr))
            m_spieler = open->tablePtr();
        else
            m_spieler = dbf::Table::open(tables.pathOf(kSpielerTtr), dbf::OpenMode::Shared);
        const int id = m_spieler->requireField(u"internalnr");
        // The key loses only its trailing blanks. such_teiln cuts its search key the same way, and
        // the two must stay alike for a number to be found.
        for (int r = m_spieler->recordCount(); r >= 1; --r)
            if (!m_spieler->isHidden(r)) m_byId.insert(dbf::rtrim(m_spieler->str(r, id)), r);
    }

    // The number leads through m_byNr to the ko_teiln record, and that record's internalnr leads
    // through m_byId to the long names. A number that is not in ko_teiln leaves only the fallback
    // text in name.
    void such_teiln(const dbf::Row& out, int nr, const QString& fallback) const {
        const auto it = m_byNr.constFind(nr);
        if (nr <= 0 || it == m_byNr.cend()) {
            out.setStr("name", fallback);
            return;
        }
        const dbf::Row p = m_teiln.row(*it);
        out.setStr("verband", p.str("verband"));
        const QString id = dbf::rtrim(p.str("internalnr"));
        // A blank internalnr must not be looked up: it could match a Spieler_ttr row whose own
        // number is blank and give a stranger's names.
        if (m_spieler && !id.trimmed().isEmpty()) {
            if (const auto s = m_byId.constFind(id); s != m_byId.cend()) {
                const dbf::Row l = m_spieler->row(*s);
                out.setStr("name", l.str("nachname"));
                out.setStr("vorname", l.str("vorname"));
                out.setStr("verein", l.str("verein"));
                return;
            }
        }
        out.setStr("name", p.str("name"));
        out.setStr("vorname", p.str("vorname"));
        out.setStr("verein", p.str("verein"));
    }

private:
    // Only a reference: ko_teiln has to stay open as long as the Lookup is in use, since
    // such_teiln reads its records on demand.
    dbf::Table& m_teiln;
    QHash<int, int> m_byNr;
    dbf::TablePtr m_spieler;
    QHash<QString, int> m_byId;  // the first row of each federation number
};

// A node's winner side; no winner outside the block.
struct Winner {
    // nr1 of 0 or less means that no winner is known. nr2 is the partner and is used only in
    // doubles; gew is the name to fall back on.
    int nr1 = 0, nr2 = 0;
    QString gew;
};

// Appends the rows of one discipline. With n as the field size, the semifinals stand at positions
// n/4 and 3n/4 of the block, and the matches feeding a semifinal n/8 to either side of it: for 16
// these are 4 and 12, fed by 2 and 6 and by 10 and 14.
class Discipline {
public:
    Discipline(dbf::Table& out, const Lookup& lookup, const dbf::Row& d, dbf::Table& zeit, std::vector<int> block)
        : m_out(out), m_lookup(lookup), m_zeit(zeit), m_block(std::move(block)) {
        m_disziplin = d.str("bemerkung");
        m_disz = d.str("disz");
        m_doppel = m_disz.startsWith(QLatin1String("D_"));
        m_n = int(d.integer("feld"));
    }

    // The order of the calls is the order of the rows in the report and the sheet. Singles give
    // four rows (1., 2., 3., 3.), doubles with every place filled eight.
    void places(const dbf::Row& d) {
        const int g1 = int(d.integer("g1_nr")), g1p = int(d.integer("g1_pnr"));
        const QString name = d.str("gew1_name");
        const int n = m_n;
        if (g1 > 0) {
            person(QStringLiteral("1."), g1, name);
            // The partner's row is written even when g1_pnr is 0; it then has no names, but the
            // pair still takes two rows.
            if (m_doppel) person(QStringLiteral("1."), g1p, name);
            // Platz_2: the other finalist
            const Winner upper = at(n / 4);
            // The semifinal winner who is not the champion lost the final. In a field of 16, if
            // the champion won position 4, second place goes to the winner at 12, otherwise to the
            // winner at 4.
            placeOf(QStringLiteral("2."), upper.nr1 == g1 ? at(3 * n / 4) : upper);
        } else {
            nobody(QStringLiteral("1."));
            // Without a recorded champion the two finalists cannot be told apart, so second place
            // stays empty even when both semifinals have winners.
            nobody(QStringLiteral("2."));
        }
        // Platz_3: the loser of each semifinal
        for (const int semi : {n / 4, 3 * n / 4}) {
            const Winner s = at(semi);
            if (s.nr1 <= 0) {
                nobody(QStringLiteral("3."));
                continue;
            }
            // The same comparison one round earlier: for the semifinal at 12 of 16, if the winner
            // at 10 also won the semifinal, the loser is the winner at 14.
            const Winner left = at(semi - n / 8);
            placeOf(QStringLiteral("3."), left.nr1 == s.nr1 ? at(semi + n / 8) : left);
        }
    }

private:
    Winner at(int p) const {
        // Positions count from 1. The check also covers an empty block and a position of 0, which
        // n/4 gives for a field of 2.
        if (p < 1 || p > int(m_block.size())) return {};
        const dbf::Row r = m_zeit.row(m_block[size_t(p - 1)]);
        return {int(r.integer("g_nr1")), int(r.integer("g_nr2")), r.str("gew")};
    }

    dbf::Row row(const QString& platz) {
        const dbf::Row r = m_out.row(m_out.appendBlank());
        r.setStr("disziplin", m_disziplin);
        r.setStr("platz", platz);
        r.setStr("disz", m_disz);
        return r;
    }
    // Namen_eintr of one player (none: the row stays without names)
    void person(const QString& platz, int nr, const QString& fallback) {
        const dbf::Row r = row(platz);
        if (nr > 0) m_lookup.such_teiln(r, nr, fallback);
    }
    // Platzhalter: a place without a player, two rows in doubles
    void nobody(const QString& platz) {
        row(platz);
        if (m_doppel) row(platz);
    }
    // The rows of a node's winner; one row without names when it has none, also in doubles
    void placeOf(const QString& platz, const Winner& w) {
        if (w.nr1 <= 0) {
            row(platz);
            return;
        }
        person(platz, w.nr1, w.gew);
        if (m_doppel) person(platz, w.nr2, w.gew);
    }

    dbf::Table& m_out;
    const Lookup& m_lookup;
    dbf::Table& m_zeit;
    std::vector<int> m_block;
    QString m_disziplin, m_disz;
    bool m_doppel = false;
    int m_n = 0;
};

}  // namespace

dbf::TablePtr winnerRows(store::Tables& tables) {
    OwnHandles own(tables);
    dbf::Table& disz = own.disz().table();
    std::vector<int> named;
    for (int r = 1; r <= disz.recordCount(); ++r)
        if (!disz.isHidden(r) && !disz.row(r).trimmed("bemerkung").isEmpty()) named.push_back(r);
    if (named.empty()) return nullptr;

    dbf::TablePtr out = dbf::Table::createTemp(store::def::turnier_gew());
    dbf::Table& zeit = own.zeit().table();
    // each discipline's block: its records in record order
    QHash<QString, std::vector<int>> blocks;
    const int code = zeit.requireField(u"disz");
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (!zeit.isHidden(r)) blocks[zeit.str(r, code).trimmed()].push_back(r);
    const Lookup lookup(tables);
    for (int r : named) {
        const dbf::Row d = disz.row(r);
        // If this skips every named discipline, the result is an empty table and not nullptr.
        if (d.integer("feld") <= 0) continue;
        Discipline(*out, lookup, d, zeit, blocks.value(d.trimmed("disz"))).places(d);
    }
    return out;
}

Sheet winnersSheet(const dbf::Table& t, const QString& turnier_name, const QDate& today) {
    Sheet s;
    s.page.orientation = PageSetup::Orientation::Portrait;
    s.page.rightHeader = QLocale(QLocale::German).toString(today, QStringLiteral("dd.MM.yy"));
    s.page.rightFooter = QStringLiteral("&P of &N");
    s.page.printGridlines = true;
    s.page.centredHorizontally = true;
    s.page.repeatRows = 1;

    const QString heading = turnier_name.trimmed();
    const int headingColumn = heading.isEmpty() ? 2 : 1;
    s.setText(1, headingColumn, heading.isEmpty() ? QStringLiteral("Turnier - Sieger") : heading);
    s.setFontSize(1, headingColumn, 16);
    s.setFontName(1, headingColumn, QStringLiteral("Arial"));
    s.setBold(1, headingColumn);
    s.setUnderline(1, headingColumn);

    const char* headings[] = {"Platz", "Name", "Vorname", "Verein"};
    for (int i = 0; i < 4; ++i) s.setText(3, i + 2, QString::fromLatin1(headings[i]));
    // Reaches from A to F, so that the line also runs under the discipline and association
    // columns, which have no heading text.
    const Range headingRow = Range::parse(u"A3:F3");
    s.setFontName(headingRow, QStringLiteral("Arial"));
    s.setBold(headingRow);
    s.setBorder(headingRow, Edge::Bottom, Line::Thick);

    const int disz = t.requireField(u"disz"), disziplin = t.requireField(u"disziplin");
    // columns B to F: place, name, first name, club, association
    const int fields[] = {t.requireField(u"platz"), t.requireField(u"name"), t.requireField(u"vorname"),
                          t.requireField(u"verein"), t.requireField(u"verband")};
    int row = 4;
    // Holds no value before the first visible record, so that even a blank code counts as a new
    // discipline there.
    std::optional<QString> current;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r)) continue;
        const QString code = t.str(r, disz);
        if (code != current) {
            // A first discipline of four rows fills rows 4 to 7 and leaves row at 8; the step to 9
            // keeps row 8 empty.
            if (current) ++row;  // an empty row before each discipline after the first
            s.setText(row, 1, t.str(r, disziplin) + QStringLiteral("   "));
            s.setBold(row, 1);
            current = code;
        }
        for (int i = 0; i < 5; ++i) s.setText(row, i + 2, t.str(r, fields[i]));
        s.setBold(row, 2);
        ++row;
    }
    // from row 2 down to the row after the last one written, the headings included
    const Range body = Range::of(2, 1, row, 26);
    // Row 1 lies outside this range, so the heading keeps its 16 points.
    s.setFontSize(body, 9);
    s.fitColumns(body);
    return s;
}

bool turniersieger_langv(WinnersContext& ctx, const QString& art) {
    try {
        ctx.tables.use(QStringLiteral("ko_teiln"));
    } catch (const dbf::Error& e) {
        store::error_ko_tln(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_teiln.dbf")));
        return false;
    }
    dbf::TablePtr rows;
    try {
        rows = winnerRows(ctx.tables);
        if (!rows) return false;
        // made anew through one whole-file write
        ctx.tables.closeTable(kTurnierGew);
        rows->saveAs(ctx.tables.pathOf(kTurnierGew));
    } catch (const dbf::Error& e) {
        store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Turnier-Sieger ermitteln")));
        return false;
    }
    if (art == QLatin1String("Bericht")) {
        try {
            dbf::Cursor& gew = ctx.tables.open(kTurnierGew);
            gew.first();
            if (ctx.report) ctx.report(gew);
        } catch (const dbf::Error& e) {
            ctx.tables.close(kTurnierGew);
            store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von turnier_gew.dbf")));
            return false;
        }
        ctx.tables.close(kTurnierGew);
        return true;
    }
    const Sheet sheet = winnersSheet(*rows, ctx.turnier_name, ctx.clock.today());
    // The path is empty only when nothing was written; a workbook that was saved but that no
    // program opened still counts as shown.
    return !showWorkbook(sheet, workbookFolder(ctx.tables.workFolder()), QStringLiteral("Turnier_Sieger"), ctx.desk,
                         ctx.clock)
                .isEmpty();
}

}  // namespace output

/*
 * Reads the brackets out of zeit, turns their decided matches into export rows and writes these as
 * ko_Export. ko_export_ctt drives it: disciplines and blockStarts say what to read and where, a
 * Block answers for the places and nodes of one bracket, and the Collector walks the rounds and
 * gathers the rows. The rows then go through the result split and the id passes before
 * writeExportTable makes the table. The source tables are held by reference, so they must stay
 * open until the rows are complete.
 */
#include "federation/export_matches.h"

#include "bracket/model.h"
#include "federation/export_ids.h"
#include "federation/result_split.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/tables.h"

#include <set>
#include <unordered_map>

namespace federation {

namespace {

// click-TT's group names of the rounds, one row per field size (afinale).
const QStringList& labelsOf(int n) {
    // Entry m - 1 belongs to round m, so a list needs as many entries as the field has rounds: 4
    // for 16 places, 9 for 512. For another size the list is empty, and so is the label from
    // roundLabel.
    static const QStringList r16{"Runde 1", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList r32{"Runde 1", "Runde 2", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList r64{"Runde 1", "Runde 2", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList r128{"Runde 1", "Runde 2", "Runde 3", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList r256{"Runde 1",    "Runde 2",    "Runde 3",    "Runde 4",
                                  "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList r512{"Runde 1",    "Runde 2",    "Runde 3",    "Runde 4", "1/16 Finale",
                                  "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"};
    static const QStringList none;
    switch (n) {
    case 16: return r16;
    case 32: return r32;
    case 64: return r64;
    case 128: return r128;
    case 256: return r256;
    case 512: return r512;
    default: return none;
    }
}

// One discipline as the export reads it.
struct Discipline {
    // Trimmed, so it has to be padded to 3 bytes again before it is compared with zeit.
    QString code;
    QString text;  // bemerkung of its rows
    QString type;  // "Einzel", "Doppel", "Mixed"
    int n = 0;
    bool doubles = false;
};

// One side of a match: nr is the player or the pair's first player, pnr the partner. A default
// Side has number 0 and stands for nobody.
struct Side {
    int nr = 0, pnr = 0;
    QString name;
    bool named() const { return nr != 0 && !name.trimmed().isEmpty(); }
};

// Positions 1..n of a discipline's block in zeit: record anf + k when it is of the discipline.
class Block {
public:
    // anf is the record before the block, so that position 1 is record anf + 1. The code is filled
    // or cut to 3 Latin-1 bytes because recno compares it with the raw field.
    Block(const dbf::Table& zeit, const QString& code, int anf, int n)
        : m_z(zeit), m_code(code.toLatin1().leftJustified(3, ' ', true)), m_anf(anf), m_n(n) {
        m_disz = zeit.requireField(u"disz");
        m_lfd = zeit.requireField(u"lfd_nr"), m_pnr = zeit.requireField(u"p_nr"), m_spi = zeit.requireField(u"spi");
        m_g1 = zeit.requireField(u"g_nr1"), m_g2 = zeit.requireField(u"g_nr2"), m_gew = zeit.requireField(u"gew");
        m_erg = zeit.requireField(u"ergebnis");
    }
    // Returns 0 for a position outside 1..n, a record outside the table or one of another
    // discipline. A block shorter than its field therefore ends in empty sides and does not run
    // into the next discipline's records.
    int recno(int k) const {
        const int r = m_anf + k;
        if (k < 1 || k > m_n || r < 1 || r > m_z.recordCount()) return 0;
        return m_z.bytes(r, m_disz) == m_code ? r : 0;
    }
    // The same record k serves twice: here lfd_nr, p_nr and spi say who stands in place k, while
    // winner() reads from g_nr1, g_nr2 and gew who won node k.
    Side slot(int k) const {
        const int r = recno(k);
        if (r == 0) return {};
        return {int(m_z.integer(r, m_lfd)), int(m_z.integer(r, m_pnr)), m_z.str(r, m_spi)};
    }
    Side winner(int k) const {
        const int r = recno(k);
        if (r == 0) return {};
        return {int(m_z.integer(r, m_g1)), int(m_z.integer(r, m_g2)), m_z.str(r, m_gew)};
    }
    QString ergebnis(int k) const {
        const int r = recno(k);
        return r == 0 ? QString() : m_z.str(r, m_erg);
    }
    const dbf::Table& zeit() const { return m_z; }
    int anf() const { return m_anf; }

private:
    const dbf::Table& m_z;
    QByteArray m_code;  // as stored
    int m_anf, m_n;
    int m_disz, m_lfd, m_pnr, m_spi, m_g1, m_g2, m_gew, m_erg;
};

class Collector {
public:
    // Holds references to teiln and desk, which must outlive the collecting. Rows pile up in the
    // order of the discipline() calls.
    Collector(const dbf::Table& teiln, platform::Desk& desk) : m_teiln(teiln), m_desk(desk) {
        const int nr = teiln.requireField(u"lfd_nr");
        m_name = teiln.requireField(u"name"), m_vorname = teiln.requireField(u"vorname");
        m_verein = teiln.requireField(u"verein");
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (!teiln.isHidden(r)) m_byNr.try_emplace(int(teiln.integer(r, nr)), r);
    }

    // Spi_einlesen for every round, then Spi_Platz_3.
    void discipline(const Discipline& d, const Block& b) {
        const int rounds = bracket::finalRound(d.n);
        for (int m = 1; m <= rounds; ++m) {
            const QString label = roundLabel(d.n, m);
            for (int k : roundNodes(d.n, m)) {
                // The two matches feeding node k lie 2^(m-2) to either side of it. With 16 places,
                // node 6 of round 2 is played by the winners of nodes 5 and 7, and the final, node
                // 8, by those of 4 and 12. Round 1 has no earlier matches and takes places k and k
                // + 1.
                const int half = m == 1 ? 0 : 1 << (m - 2);
                const Side a = m == 1 ? b.slot(k) : b.winner(k - half);
                const Side bs = m == 1 ? b.slot(k + 1) : b.winner(k + half);
                const Side node = b.winner(k);
                // A match with an unfilled side or without a winner makes no row.
                if (!a.named() || node.name.trimmed().isEmpty() || !bs.named()) continue;
                append(d, label, m, a, bs, node, b.ergebnis(k));
            }
        }
        // the third place, whatever the setting, when its match has a winner
        const Side third = b.winner(d.n);
        if (third.name.trimmed().isEmpty()) return;
        const bracket::ThirdPlacePair p = bracket::thirdPlacePair(b.zeit(), b.anf(), d.n);
        // A missing loser becomes an empty Side and the row is written all the same. It carries
        // the final's round number, so the label is what tells the two apart.
        auto loser = [](const std::optional<bracket::Loser>& l) { return l ? Side{l->nr, l->pnr, l->name} : Side{}; };
        append(d, kPlatz3, rounds, loser(p.first), loser(p.second), third, b.ergebnis(d.n));
    }

    std::vector<ExportRow>& rows() { return m_rows; }

private:
    void append(const Discipline& d, const QString& label, int m, const Side& a, const Side& b, const Side& node,
                const QString& ergebnis) {
        ExportRow r;
        // The id passes reckon with this cut: singlesGroup restores the one name it knows to be
        // shortened, and candidatesOf compares by prefix.
        r.bemerkung = d.text.left(17);
        r.gruppe = label;
        r.type0 = d.type;
        r.runde = m;
        r.ergebnis = ergebnis.trimmed();
        r.gewinner = node.name.left(10);
        r.g_nr = node.nr;
        r.nr_a = a.nr;
        r.nr_b = b.nr;
        r.pnr_a2 = a.pnr;
        // Pairs keep the name text of the bracket and get no club; a single player's name and club
        // come from his participant record.
        if (d.doubles) {
            r.pnr_b2 = b.pnr;
            r.name_a = a.name.trimmed();
            r.name_b = b.name.trimmed();
        } else {
            person(a.nr, r.name_a, r.verein_a);
            person(b.nr, r.name_b, r.verein_b);
        }
        m_rows.push_back(std::move(r));
    }

    // For an unknown number name and club stay empty and the row is kept. m_missing lasts as long
    // as the Collector, so a player missing in several rounds or disciplines is reported once.
    void person(int nr, QString& name, QString& verein) {
        const auto it = m_byNr.find(nr);
        if (it == m_byNr.end()) {
            // one message per missing number
            if (m_missing.insert(nr).second)
                m_desk.ok(dbf::rightAligned(nr, 3) + QStringLiteral("  fehlt in Teilnehmer-File"));
            return;
        }
        const int r = it->second;
        name = (m_teiln.str(r, m_name).trimmed() + QLatin1Char(' ') + m_teiln.str(r, m_vorname)).left(19);
        verein = m_teiln.str(r, m_verein);
    }

    const dbf::Table& m_teiln;
    platform::Desk& m_desk;
    int m_name, m_vorname, m_verein;
    std::unordered_map<int, int> m_byNr;
    std::set<int> m_missing;
    std::vector<ExportRow> m_rows;
};

}  // namespace

// Rounds count from 1 and the list from 0, so the range is tested before m - 1 is used as an
// index.
QString roundLabel(int n, int m) {
    const QStringList& l = labelsOf(n);
    return m >= 1 && m <= l.size() ? l[m - 1] : QString();
}

// Starts at 2^(m-1) and goes on in steps of twice that. For n = 16, round 1 gives 1, 3, 5 up to
// 15, round 2 gives 2, 6, 10, 14 and round 4 just 8. Round 9 is the last of the largest labelled
// field, 512, and an m below 1 would make the shift count negative.
std::vector<int> roundNodes(int n, int m) {
    if (m < 1 || m > 9) return {};
    std::vector<int> k;
    const int step = 1 << (m - 1);
    for (int node = step; node < n; node += 2 * step) k.push_back(node);
    return k;
}

namespace {

// The named disciplines in the export's order: singles, then doubles, each in table order; only
// the field sizes a bracket can have.
std::vector<Discipline> disciplines(const dbf::Table& disz) {
    // Two lists are filled in one run through the table and joined at the end, which puts singles
    // first and keeps the table order within both.
    std::vector<Discipline> singles, doubles;
    const int code = disz.requireField(u"disz"), bem = disz.requireField(u"bemerkung");
    const int feld = disz.requireField(u"feld"), ag = disz.requireField(u"age_group");
    const int diff = disz.requireField(u"diff");
    for (int r = 1; r <= disz.recordCount(); ++r) {
        if (disz.isHidden(r) || disz.str(r, bem).trimmed().isEmpty()) continue;
        const int n = int(disz.integer(r, feld));
        if (!bracket::isFieldSize(n)) continue;
        const QString c = disz.str(r, code).trimmed();
        // The prefix of the code decides the kind, and a code with neither prefix is left out.
        // Doubles take their text from age_group instead of bemerkung, because player_hinzu_dop
        // looks it up among the age groups of Spieler_ttr. For them diff tells "Doppel" (true)
        // from "Mixed" (false).
        if (c.startsWith(u"E_"))
            singles.push_back({c, disz.str(r, bem), QStringLiteral("Einzel"), n, false});
        else if (c.startsWith(u"D_"))
            doubles.push_back({c, disz.str(r, ag).left(17),
                               disz.logic(r, diff) ? QStringLiteral("Doppel") : QStringLiteral("Mixed"), n, true});
    }
    singles.insert(singles.end(), doubles.begin(), doubles.end());
    return singles;
}

// The first record of each discipline's block.
std::unordered_map<QByteArray, int> blockStarts(const dbf::Table& zeit) {
    // The key is the field as stored, padding included, so a search must bring the code in the
    // same form. Later records of a discipline do not move its start.
    std::unordered_map<QByteArray, int> first;
    const int code = zeit.requireField(u"disz");
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (!zeit.isHidden(r)) first.try_emplace(zeit.bytes(r, code).toByteArray(), r);
    return first;
}

// Comparing nr_b with g_nr tells satz_berechn whether side B won. A row without a result keeps its
// defaults; where the split fails, the text stays as it was and the set fields are not filled.
void satzBerechn(std::vector<ExportRow>& rows) {
    for (ExportRow& r : rows) {
        if (r.ergebnis.isEmpty()) continue;
        const RowResult res = satz_berechn(r.ergebnis, r.nr_b == r.g_nr);
        if (!res.split) {
            r.saetze = 0;
            r.ok = 0;
            continue;
        }
        r.ergebnis = res.ergebnis;
        r.sets = res.cells;
        r.saetze = res.saetze;
        r.satz_a = res.satz_a;
        r.satz_b = res.satz_b;
        r.punkt_a = res.punkt_a;
        r.punkt_b = res.punkt_b;
        r.satz_diff = res.satz_diff;
    }
}

}  // namespace

void ko_export_ctt(store::Tables& tables, platform::Desk& desk) {
    tables.closeAll();
    // Closes the tables however the function is left, by an exception too.
    struct Closer {
        store::Tables& t;
        ~Closer() { t.closeAll(); }
    } closer{tables};
    const dbf::Table& teiln = tables.open(QStringLiteral("ko_teiln")).table();
    const dbf::Table& zeit = tables.open(QStringLiteral("zeit")).table();
    const dbf::Table& disz = tables.open(QStringLiteral("ko_disz")).table();

    Collector c(teiln, desk);
    const auto starts = blockStarts(zeit);
    for (const Discipline& d : disciplines(disz)) {
        // A discipline with no record in zeit is passed over. The start is handed on less 1: for a
        // block beginning at record 17, anf is 16 and place 1 is record 17 again.
        const auto it = starts.find(d.code.toLatin1().leftJustified(3, ' ', true));
        if (it == starts.end()) continue;
        c.discipline(d, Block(zeit, d.code, it->second - 1, d.n));
    }
    std::vector<ExportRow>& rows = c.rows();
    // With no rows the operator is told, but the run goes on and replaces ko_Export by an empty
    // table. The doubles pass may still rebuild Spieler_ttr then.
    if (rows.empty())
        desk.ok(QStringLiteral("Keine Spiele vorhanden !"));
    else
        satzBerechn(rows);
    // The split has to come first: it sets ok to 0 on a row it cannot split, the id passes set 3,
    // and the later write stands. Among themselves the three passes fill different rows, as they
    // go by type0.
    player_hinzu(rows, teiln);
    player_hinzu_dop(rows, teiln, tables, desk, QStringLiteral("DOPPEL"));
    player_hinzu_dop(rows, teiln, tables, desk, QStringLiteral("MIXED"));

    // The table is complete in memory before ko_Export's file is touched, and all tables are
    // closed so that the file is not open when it is replaced. After closeAll, teiln, zeit and
    // disz must not be used any more.
    const dbf::TablePtr exp = writeExportTable(rows);
    const QString path = tables.pathOf(QStringLiteral("ko_Export"));
    tables.closeAll();
    exp->saveAs(path);
}

dbf::TablePtr writeExportTable(const std::vector<ExportRow>& rows) {
    dbf::TablePtr t = dbf::Table::createTemp(store::def::gnd_ko_exp());
    dbf::Table& e = *t;
    // Columns are looked up once, ahead of the loop, and the records follow the order of rows.
    auto f = [&e](const char* name) { return e.requireField(QAnyStringView(name)); };
    const int bemerkung = f("bemerkung"), gruppe = f("gruppe"), spiel = f("spiel"), runde = f("runde");
    const int nr_a = f("nr_a"), name_a = f("name_a"), nr_b = f("nr_b"), name_b = f("name_b"), g_nr = f("g_nr");
    // The one name with a letter outside ASCII, so it is given as a UTF-16 literal and not through
    // the char pointer of f.
    const int gewinner = f("gewinner"), ergebnis = f("ergebnis"), saetze = e.requireField(u"SÄTZE");
    const int satz_a = f("satz_a"), satz_b = f("satz_b"), punkt_a = f("punkt_a"), punkt_b = f("punkt_b");
    const int satz_diff = f("satz_diff"), sperr = f("sperr"), verein_a = f("verein_a"), verein_b = f("verein_b");
    const int ak_a = f("ak_group_a"), ak_b = f("ak_group_b"), player_a = f("player_a"), player_b = f("player_b");
    const int internr_a = f("internr_a"), internr_b = f("internr_b"), ok = f("ok"), ak_tour = f("ak_tour");
    const int type0 = f("type0"), internr_a2 = f("internr_a2"), internr_b2 = f("internr_b2");
    const int pnr_a2 = f("pnr_a2"), pnr_b2 = f("pnr_b2");
    int sets[7];
    // Index 0 is satz_1 and index 6 satz_7, the same shift as in the row's own array.
    for (int n = 0; n < 7; ++n) sets[n] = e.requireField(QStringLiteral("satz_%1").arg(n + 1));
    // a new record is blank: only what it holds is written
    auto text = [&e](int r, int field, const QString& v) {
        if (!v.isEmpty()) e.setStr(r, field, v);
    };
    // Ids are written as bytes, so they pass from the source table to ko_Export without a
    // conversion to text and back.
    auto bytes = [&e](int r, int field, const QByteArray& v) {
        if (!v.isEmpty()) e.setBytes(r, field, v);
    };
    for (const ExportRow& row : rows) {
        const int r = e.appendBlank();
        text(r, bemerkung, row.bemerkung);
        text(r, gruppe, row.gruppe);
        // Unlike texts, numbers are written when they are 0 as well.
        e.setNum(r, spiel, row.spiel);
        e.setNum(r, runde, row.runde);
        e.setNum(r, nr_a, row.nr_a);
        text(r, name_a, row.name_a);
        e.setNum(r, nr_b, row.nr_b);
        text(r, name_b, row.name_b);
        e.setNum(r, g_nr, row.g_nr);
        text(r, gewinner, row.gewinner);
        text(r, ergebnis, row.ergebnis);
        e.setNum(r, saetze, row.saetze);
        e.setNum(r, satz_a, row.satz_a);
        e.setNum(r, satz_b, row.satz_b);
        e.setNum(r, punkt_a, row.punkt_a);
        e.setNum(r, punkt_b, row.punkt_b);
        e.setNum(r, satz_diff, row.satz_diff);
        e.setLogic(r, sperr, false);
        for (int n = 0; n < 7; ++n) text(r, sets[n], row.sets[size_t(n)]);
        text(r, verein_a, row.verein_a);
        text(r, verein_b, row.verein_b);
        text(r, ak_a, row.ak_group_a);
        text(r, ak_b, row.ak_group_b);
        bytes(r, player_a, row.player_a);
        bytes(r, player_b, row.player_b);
        text(r, internr_a, row.internr_a);
        text(r, internr_b, row.internr_b);
        e.setNum(r, ok, row.ok);
        e.setNum(r, ak_tour, 0);
        text(r, type0, row.type0);
        text(r, internr_a2, row.internr_a2);
        text(r, internr_b2, row.internr_b2);
        e.setNum(r, pnr_a2, row.pnr_a2);
        e.setNum(r, pnr_b2, row.pnr_b2);
    }
    return t;
}

}  // namespace federation

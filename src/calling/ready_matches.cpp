/*
 * Pairs neighbouring records of zeit into matches held in memory, and touches ko_paare only once a
 * finished list is written. readyMatches runs paare_suchen, which walks all visible records once
 * and then the records split by mal, and adds the third-place rows when the settings ask for them.
 * Discipline data from ko_disz and round names from ko_fbez are read into maps before the walks.
 * writeKoPaare stores a list and paarOfKey reads one row back by its key0. The functions share the
 * cursors of store::Tables, so the filter put on ko_disz outlasts the call that set it.
 */
#include "calling/ready_matches.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "store/settings.h"
#include "store/tables.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace calling {

namespace {

// Fields are compared by position, so the same columns in another order count as another
// structure. The size check comes first and keeps b[i] in range.
bool sameStructure(const dbf::Structure& a, const dbf::Structure& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 || a[i].type != b[i].type ||
            a[i].width != b[i].width)
            return false;
    return true;
}

// The work table as it stands when it fits, else made anew (fresh = true). A table another
// program holds is not taken from it: that error goes to the caller.
dbf::Cursor& workTable(store::Tables& tables, const QString& name, const dbf::Structure& fields, bool& fresh) {
    // Cleared before the first return, so that a caller fills the table only when it was really
    // created here.
    fresh = false;
    const int header = dbf::headerLengthFor(int(fields.size()));
    if (dbf::Cursor* c = tables.find(name)) {
        if (c->table().headerLength() == header && sameStructure(c->table().fields(), fields)) return *c;
        tables.closeTable(name);
    } else if (tables.exists(name)) {
        try {
            // Only the header is read at first; the table is opened under its name once header
            // length and fields both fit. The open stands inside the try as well, so an error
            // there is handled like an unreadable header.
            const dbf::HeaderInfo h = dbf::Table::readHeader(tables.pathOf(name));
            // the header size tells a foreign table; the fields themselves are what we write
            if (h.headerLength == header && sameStructure(h.fields, fields)) return tables.open(name);
        } catch (const dbf::Error& e) {
            // InUse is passed on; a dbf::Error of another kind drops through to the create below,
            // which costs the old content but not the call.
            if (e.kind() == dbf::ErrorKind::InUse) throw;
        }
        tables.closeTable(name);
    }
    fresh = true;
    return tables.create(name, fields);
}

// The visible records of zeit, in record order.
std::vector<int> allRecords(const dbf::Table& zeit) {
    // Record numbers start at 1 and come out ascending. The pairing walk needs that to find the
    // two sides of a match as neighbours, and the third-place search needs it to find the first
    // and last record of a discipline.
    std::vector<int> recs;
    recs.reserve(size_t(zeit.recordCount()));
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (!zeit.isHidden(r)) recs.push_back(r);
    return recs;
}

// ko_disz filtered to the disciplines with a bracket; the first record of each code.
ReadyDisciplines disciplinesWithBracket(bracket::Context& ctx, std::vector<QString>* order = nullptr) {
    dbf::Cursor& disz = ctx.tables.use(QStringLiteral("ko_disz"));
    const int akt = disz.table().requireField(u"akt");
    // akt is captured by value because the filter stays on the cursor after this function has
    // returned; a reference to the local would dangle by then.
    disz.setFilter([akt](const dbf::Row& r) { return r.table().logic(r.recno(), akt); });
    ReadyDisciplines out;
    disz.forEach([&](const dbf::Row& r) {
        const QString code = r.str("disz");
        // A repeated code is skipped for the map and for order alike, so order names each code
        // once, in the sequence of the cursor, which the map sorted by code cannot give back.
        if (out.count(code)) return;
        out[code] = {r.str("bemerkung"), int(r.integer("feld")), r.logic("sperre")};
        if (order) order->push_back(code);
    });
    disz.first();
    return out;
}

// The names of ko_fbez by field size: the columns _1 to _9.
std::map<int, std::array<QString, 9>> roundNames(store::Tables& tables) {
    dbf::Cursor& c = prepareFbez(tables);
    dbf::Table& t = c.table();
    std::map<int, std::array<QString, 9>> names;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r)) continue;
        const dbf::Row row = t.row(r);
        const int feld = int(row.integer("feld"));
        // The first visible row of a field size wins; a later row with the same feld is ignored.
        if (names.count(feld)) continue;
        std::array<QString, 9>& n = names[feld];
        // Slot i holds the column for round i + 1: "_1" goes to slot 0 and "_9" to slot 8. Readers
        // of the map have to subtract one from the round.
        for (int i = 0; i < 9; ++i) n[size_t(i)] = row.str(QStringLiteral("_%1").arg(i + 1));
    }
    return names;
}

// r1 can also hold "*" or a blank after a mark was taken back, so only an exact "#" counts as a
// printed slip.
bool slipMark(const dbf::Table& zeit, int rec) { return zeit.str(rec, zeit.fieldIndex(u"r1")) == QLatin1String("#"); }

}  // namespace

// "DA" gives "X_A", while a code such as "HE" stays as it is. Only the last character of a code
// beginning with D survives, so two such codes with the same ending share a sort code and are
// counted in one run.
QString sortCode(const QString& disz) {
    return disz.startsWith(QLatin1Char('D')) ? QStringLiteral("X_") + disz.right(1) : disz;
}

dbf::Cursor& prepareFbez(store::Tables& tables) {
    bool fresh = false;
    dbf::Cursor& c = workTable(tables, QStringLiteral("ko_fbez"), store::def::ko_fbez(), fresh);
    // Only a newly created table is filled. One that already fitted keeps its rows, even where
    // their names differ from koFbezRows.
    if (fresh) {
        for (const store::def::FbezRow& f : store::def::koFbezRows()) {
            dbf::Row row = c.table().row(c.table().appendBlank());
            row.setNum("feld", f.feld);
            for (size_t i = 0; i < f.names.size(); ++i) row.setStr(QStringLiteral("_%1").arg(i + 1), f.names[i]);
        }
        c.first();
    }
    return c;
}

QString roundName(store::Tables& tables, int feld, int mal) {
    // mal is checked before it serves as an index into nine names: 1 reads slot 0 and 9 reads slot
    // 8.
    if (mal < 1 || mal > 9) return {};
    const std::map<int, std::array<QString, 9>> names = roundNames(tables);
    const auto it = names.find(feld);
    return it == names.end() ? QString() : it->second[size_t(mal - 1)].trimmed();
}

dbf::Cursor& preparePaare(store::Tables& tables) {
    bool fresh = false;
    // fresh is not looked at here: an existing list is kept as it is, and a new table simply
    // starts empty.
    return workTable(tables, QStringLiteral("ko_paare"), store::def::ko_paare(), fresh);
}

void paare1_suche(const dbf::Table& zeit, const std::vector<int>& visible, const bracket::SideFields& side, int level,
                  const ReadyDisciplines& disciplines, std::vector<PaarRow>& rows) {
    // Level 3 takes the winner sides of the nodes whose mal is 3 and gives rows of round "_4".
    // Level 9 would give round 10, so that call returns without a row.
    const int round = level + 1;
    if (round > 9) return;  // the round code has one digit; only a damaged zeit pairs there
    const int fDisz = zeit.requireField(u"disz"), fFarb = zeit.requireField(QString::fromLatin1(side.farb)),
              fName = zeit.requireField(QString::fromLatin1(side.name)),
              fLock = zeit.requireField(QString::fromLatin1(side.lock)),
              fNr = zeit.requireField(QString::fromLatin1(side.nr)),
              fPnr = zeit.requireField(QString::fromLatin1(side.pnr)), fT1 = zeit.requireField(u"t_1"),
              fZ1 = zeit.requireField(u"z_1");
    // Every record of zeit is looked at: its stored bytes, and texts only for the matches found.
    const auto ready = [&](int r) {
        // Only the start of the colour field is compared, so characters after "g+" do not matter.
        // Both sides of a pair must pass this test.
        return zeit.bytes(r, fFarb).startsWith("g+") && !zeit.isEmpty(r, fName) && !zeit.logic(r, fLock);
    };
    const QString runde = QLatin1Char('_') + QString::number(round);
    const size_t n = visible.size();
    size_t i = 0;
    while (i < n) {
        const int a = visible[i];
        const QByteArrayView code = zeit.bytes(a, fDisz);
        ++i;
        // i already points past a, so this is false at the end of the list and at a change of
        // discipline. Five records with the codes A A A B B give the pairs 1-2 and 4-5, and record
        // 3 stays alone.
        const bool nextSameDiscipline = i < n && zeit.bytes(visible[i], fDisz) == code;
        if (!ready(a)) {
            // The partner is stepped over even though a is not ready. Otherwise it would be paired
            // with the first side of the next match, and the later pairs of the run would shift by
            // one.
            if (nextSameDiscipline) ++i;
            continue;
        }
        // a run's last record without a partner: the next discipline starts a new pairing
        if (!nextSameDiscipline) continue;
        const int b = visible[i];
        ++i;
        if (!ready(b)) continue;
        const QString d = zeit.str(a, fDisz);
        const auto disc = disciplines.find(d);
        // A ready pair is still dropped when its discipline is not among those with a bracket or
        // has a blank name.
        if (disc == disciplines.end() || disc->second.name.trimmed().isEmpty()) continue;
        PaarRow row;
        row.disz = d;
        row.spieler1 = zeit.str(a, fName).left(16);
        row.spieler2 = zeit.str(b, fName).left(16);
        row.disziplin = disc->second.name;
        row.runde = runde;
        row.feld = disc->second.feld;
        row.sperre = disc->second.sperre;
        row.spNr1 = int(zeit.integer(a, fNr));
        row.pNr1 = int(zeit.integer(a, fPnr));
        row.recno1 = a;
        row.spNr2 = int(zeit.integer(b, fNr));
        row.pNr2 = int(zeit.integer(b, fPnr));
        row.recno2 = b;
        // The round stands in front, so sorting groups by round first: "_1" with the code "DA"
        // becomes "_1X_A".
        row.sort0 = runde + sortCode(d);
        // In later rounds the node is a third record between the two sides; paare_suchen fills
        // these three fields for them afterwards.
        if (level == 0) {
            // the odd slot is the node of a first-round match
            row.schizetl = slipMark(zeit, a);
            row.tisch = zeit.str(a, fT1);
            row.zeit = zeit.str(a, fZ1);
        }
        rows.push_back(std::move(row));
    }
}

std::vector<PaarRow> paare_suchen(bracket::Context& ctx) {
    const std::map<int, std::array<QString, 9>> names = roundNames(ctx.tables);
    const ReadyDisciplines disciplines = disciplinesWithBracket(ctx);
    // The walks go by record number and not through this cursor, so the order dDisz has no
    // influence on which records are paired.
    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zc.clearFilter();
    const dbf::Table& zeit = zc.table();

    std::vector<PaarRow> rows;
    const std::vector<int> all = allRecords(zeit);
    paare1_suche(zeit, all, bracket::kSlotSide, 0, disciplines, rows);
    // the winners of the level-L nodes meet in round L + 1
    std::array<std::vector<int>, 10> byLevel;
    const int fMal = zeit.requireField(u"mal");
    // Values outside 1 to 9 are left out, which keeps the index within the ten lists and leaves
    // list 0 empty. Each list stays in ascending record order, so the two sides of a match follow
    // each other.
    for (int r : all)
        if (const long long mal = zeit.integer(r, fMal); mal >= 1 && mal <= 9) byLevel[size_t(mal)].push_back(r);
    for (int level = 1; level <= 9; ++level)
        paare1_suche(zeit, byLevel[size_t(level)], bracket::kWinnerSide, level, disciplines, rows);

    const int fT1 = zeit.requireField(u"t_1"), fZ1 = zeit.requireField(u"z_1");
    for (PaarRow& row : rows) {
        if (row.runde != QLatin1String("_1")) {
            // The node lies midway between its two sides: winner sides in records 33 and 35 meet
            // in node 34.
            const int node = (row.recno1 + row.recno2) / 2;
            row.schizetl = slipMark(zeit, node);
            row.tisch = zeit.str(node, fT1);
            row.zeit = zeit.str(node, fZ1);
        }
        // the round names of exactly this field size; none for another size
        const auto n = names.find(row.feld);
        // "_4" gives 4, which reads slot 3 of the names.
        const int round = row.runde.mid(1).toInt();
        if (n != names.end() && round >= 1 && round <= 9) row.ruBez = n->second[size_t(round - 1)];
    }

    // the count on the first row of each run of equal sort0
    const std::vector<size_t> order = sortOrder(rows);
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && rows[order[j]].sort0 == rows[order[i]].sort0) ++j;
        rows[order[i]].paCount = int(j - i);
        i = j;
    }
    zc.first();
    return rows;
}

void paare_3platz_su(bracket::Context& ctx, std::vector<PaarRow>& rows) {
    std::vector<QString> order;
    const ReadyDisciplines disciplines = disciplinesWithBracket(ctx, &order);
    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zc.clearFilter();
    dbf::Table& zeit = zc.table();
    const int fDisz = zeit.requireField(u"disz");
    std::map<QString, std::pair<int, int>> span;  // code -> first and last record
    for (int r : allRecords(zeit)) {
        // The first record of a code enters as both ends of its span; each later one only moves
        // the last end.
        auto [it, fresh] = span.try_emplace(zeit.str(r, fDisz), r, r);
        if (!fresh) it->second.second = r;
    }
    for (const QString& code : order) {
        const auto s = span.find(code);
        if (s == span.end()) continue;
        const ReadyDiscipline& d = disciplines.at(code);
        // anf is the record before the block, so that anf + k is position k of the bracket: a
        // first record 33 gives anf 32. The last visible record of the discipline serves as the
        // node of the third-place match.
        const int last = s->second.second, anf = s->second.first - 1, n = d.feld;
        const dbf::Row node = zeit.row(last);
        // not decided and not on a table
        if (!node.trimmed("gew").isEmpty() || node.str("farb2").startsWith(QLatin1String("r+"))) continue;
        // The block from anf + 1 to anf + n has to lie within zeit before thirdPlacePair is called
        // on it; fields below 16 get no row.
        if (n < 16 || anf + n > zeit.recordCount()) continue;
        const bracket::ThirdPlacePair pair = bracket::thirdPlacePair(zeit, anf, n);
        const auto playable = [](const std::optional<bracket::Loser>& l) {
            return l && !l->name.trimmed().isEmpty() && !l->locked;
        };
        // One missing, nameless or locked loser is enough to leave the match out.
        if (!playable(pair.first) || !playable(pair.second)) continue;
        PaarRow row;
        row.disz = code;
        row.spieler1 = pair.first->name.left(16);
        row.spNr1 = pair.first->nr;
        row.pNr1 = pair.first->pnr;
        row.spieler2 = pair.second->name.left(16);
        row.spNr2 = pair.second->nr;
        row.pNr2 = pair.second->pnr;
        row.disziplin = d.name;
        // "Z" sorts after the digits, so in sort0 order these rows follow rounds "_1" to "_9".
        row.runde = QStringLiteral("_Z");
        row.feld = n;
        row.sperre = d.sperre;
        row.recno1 = last;
        row.recno2 = 0;
        row.ruBez = QStringLiteral("3.Platz");
        // paare_suchen has finished its counting before these rows exist, so each brings its own
        // count.
        row.paCount = 1;
        row.sort0 = QStringLiteral("_Z") + sortCode(code);
        row.tisch = node.str("t_1");
        row.zeit = node.str("z_1");
        row.schizetl = slipMark(zeit, last);
        rows.push_back(std::move(row));
    }
    zc.clearFilter();
}

std::vector<PaarRow> readyMatches(bracket::Context& ctx) {
    std::vector<PaarRow> rows = paare_suchen(ctx);
    if (ctx.settings.platz_3_spiel) paare_3platz_su(ctx, rows);
    return rows;
}

std::vector<size_t> sortOrder(const std::vector<PaarRow>& rows) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].sort0 < rows[b].sort0; });
    return order;
}

void writeKoPaare(store::Tables& tables, const std::vector<PaarRow>& rows) {
    // a table another program holds stops here, before anything is built
    preparePaare(tables);
    // built in memory and written in one piece; the fields found once
    dbf::TablePtr tmp = dbf::Table::createTemp(store::def::ko_paare());
    dbf::Table& t = *tmp;
    const auto f = [&](const char* name) { return t.requireField(QString::fromLatin1(name)); };
    const int fDisz = f("Disz"), fS1 = f("Spieler_1"), fS2 = f("Spieler_2"), fDisziplin = f("Disziplin"),
              fRunde = f("Runde"), fFeld = f("Feld"), fSperre = f("Sperre"), fNr1 = f("SpNr1"), fP1 = f("P_Nr1"),
              fRec1 = f("Recno1"), fNr2 = f("SpNr2"), fP2 = f("P_nr2"), fRec2 = f("Recno2"), fZettel = f("schizetl"),
              fRuBez = f("RuBez"), fCount = f("paCount"), fTisch = f("Tisch"), fZeit = f("Zeit"), fSort = f("sort0"),
              fKey = f("key0");
    // each record put together in memory, with the bytes the setters would give it
    dbf::RecordBuilder rec(t);
    for (const PaarRow& p : rows) {
        // One builder serves all rows; clearing it keeps values of the previous row out of the
        // next record.
        rec.clear();
        rec.setStr(fDisz, p.disz);
        rec.setStr(fS1, p.spieler1);
        rec.setStr(fS2, p.spieler2);
        rec.setStr(fDisziplin, p.disziplin);
        rec.setStr(fRunde, p.runde);
        rec.setNum(fFeld, p.feld);
        rec.setLogic(fSperre, p.sperre);
        rec.setNum(fNr1, p.spNr1);
        rec.setNum(fP1, p.pNr1);
        rec.setNum(fRec1, p.recno1);
        rec.setNum(fNr2, p.spNr2);
        rec.setNum(fP2, p.pNr2);
        rec.setNum(fRec2, p.recno2);
        rec.setLogic(fZettel, p.schizetl);
        rec.setStr(fRuBez, p.ruBez);
        rec.setNum(fCount, p.paCount);
        rec.setStr(fTisch, p.tisch);
        rec.setStr(fZeit, p.zeit);
        rec.setStr(fSort, p.sort0);
        // The walks leave key0 empty. paarOfKey can find only rows that were given a key before
        // this call.
        rec.setStr(fKey, p.key0);
        t.appendRecord(rec);
    }
    // the whole file replaced at once: a crash leaves the old list or the new one
    tables.closeTable(QStringLiteral("ko_paare"));
    // The file is written over the path the table was opened from, hence the close before and the
    // new open after it.
    t.saveAs(tables.pathOf(QStringLiteral("ko_paare")));
    dbf::Cursor& c = tables.open(QStringLiteral("ko_paare"));
    c.setOrder(QStringLiteral("sort0"));
    c.first();
}

std::optional<PaarRow> paarOfKey(store::Tables& tables, const QString& key) {
    // Rows without a key hold a blank key0, so a blank search key could match one of them and is
    // refused.
    if (key.trimmed().isEmpty()) return std::nullopt;
    dbf::Cursor& c = tables.use(QStringLiteral("ko_paare"));
    dbf::Table& t = c.table();
    const dbf::Tag* tag = t.tag(u"key0");
    // The key is brought to exactly six characters for the exact search: "A1" gets four blanks,
    // and a longer key is cut, which the last argument allows.
    const QString wanted = key.leftJustified(6, QLatin1Char(' '), true);
    int rec = 0;
    if (tag) {
        const int pos = tag->find(wanted, dbf::Match::Exact);
        // The position is used only if it lies within the index and holds the wanted key itself,
        // so a neighbouring entry is not taken for a hit.
        if (pos >= 0 && pos < tag->size() && tag->matches(pos, wanted, dbf::Match::Exact)) rec = tag->recnoAt(pos);
    }
    // Record numbers start at 1, so 0 stands for a missing tag as well as for a key that was not
    // found.
    if (rec == 0 || t.isHidden(rec)) return std::nullopt;
    const dbf::Row r = t.row(rec);
    PaarRow p;
    p.disz = r.str("Disz");
    p.spieler1 = r.str("Spieler_1");
    p.spieler2 = r.str("Spieler_2");
    p.disziplin = r.str("Disziplin");
    p.runde = r.str("Runde");
    p.feld = int(r.integer("Feld"));
    p.sperre = r.logic("Sperre");
    p.spNr1 = int(r.integer("SpNr1"));
    p.pNr1 = int(r.integer("P_Nr1"));
    p.recno1 = int(r.integer("Recno1"));
    p.spNr2 = int(r.integer("SpNr2"));
    p.pNr2 = int(r.integer("P_nr2"));
    p.recno2 = int(r.integer("Recno2"));
    p.schizetl = r.logic("schizetl");
    p.ruBez = r.str("RuBez");
    p.paCount = int(r.integer("paCount"));
    p.tisch = r.str("Tisch");
    p.zeit = r.str("Zeit");
    p.sort0 = r.str("sort0");
    p.key0 = r.str("key0");
    return p;
}

}  // namespace calling

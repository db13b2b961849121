#include "bracket/repair.h"

#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/model.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace bracket {

namespace {

const QString kZeitAlias = QStringLiteral("dDisz");

dbf::Cursor& zeitCursor(Context& ctx) { return ctx.tables.use(QStringLiteral("zeit"), kZeitAlias); }
dbf::Cursor& diszCursor(Context& ctx) { return ctx.tables.use(QStringLiteral("ko_disz")); }
dbf::Cursor& spieleCursor(Context& ctx) { return ctx.tables.use(QStringLiteral("spiele")); }

// Where a code's records stand in zeit: the first one, how many there are, and the lengths of
// the runs of consecutive records they form (one run for a sound block).
struct BlockInfo {
    int first = 0;
    int count = 0;
    std::vector<int> runs;
    int anf() const { return first - 1; }
    bool sound() const { return runs.size() == 1 && isFieldSize(count); }
    // The size the tree arithmetic uses: the block's own length, 0 for a block that has no tree.
    int n() const { return sound() ? count : 0; }
};

std::map<QString, BlockInfo> blocksOf(const dbf::Table& zeit) {
    std::map<QString, BlockInfo> blocks;
    const int fDisz = zeit.requireField(u"disz");
    // a record of the code before it (the same stored bytes) only lengthens the run
    QByteArrayView previous;
    BlockInfo* run = nullptr;
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const QByteArrayView bytes = zeit.bytes(r, fDisz);
        if (run && bytes == previous) {
            ++run->count;
            ++run->runs.back();
            continue;
        }
        run = nullptr;
        if (zeit.isEmpty(r, fDisz)) continue;
        BlockInfo& b = blocks[zeit.str(r, fDisz)];
        if (b.first == 0) b.first = r;
        ++b.count;
        b.runs.push_back(1);
        run = &b;
        previous = bytes;
    }
    return blocks;
}

// The ko_disz row of a code (exact comparison), 0 when there is none.
int diszRow(const dbf::Table& disz, const QString& code) {
    const int f = disz.requireField(u"disz");
    for (int r = 1; r <= disz.recordCount(); ++r)
        if (disz.str(r, f) == code) return r;
    return 0;
}

// The fields of a cleared table row; tisch and erl stay.
void clearTableRow(dbf::Row row) {
    for (const char* f :
         {"zeit", "na_1", "na_2", "feld", "schiri", "ztx", "nr1", "nr1p", "nr2", "nr2p", "nrs", "disz", "kw"})
        row.blank(f);
}

bool sameNumbers(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

// Steps 4 and 5: every side ready and unlocked, invalid names emptied. Every record is looked
// at: fields by index, marks and names as their stored bytes.
void resetSides(dbf::Table& zeit) {
    const int fSs = zeit.requireField(u"ss"), fSg = zeit.requireField(u"sg"), fNs1 = zeit.requireField(u"ns1"),
              fNs2 = zeit.requireField(u"ns2"), fFarb1 = zeit.requireField(u"farb1"),
              fFarb2 = zeit.requireField(u"farb2"), fGew = zeit.requireField(u"gew"), fSpi = zeit.requireField(u"spi");
    // a name of number zero, or a pair without names (plain ASCII, so compared as bytes)
    auto invalidBytes = [](QByteArrayView b) { return b.startsWith("  0-") || b.startsWith("/          "); };
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        if (zeit.logic(r, fSs)) zeit.setLogic(r, fSs, false);
        if (zeit.logic(r, fSg)) zeit.setLogic(r, fSg, false);
        if (zeit.integer(r, fNs1) != 0) zeit.setNum(r, fNs1, 0);
        if (zeit.integer(r, fNs2) != 0) zeit.setNum(r, fNs2, 0);
        for (int f : {fFarb1, fFarb2})
            if (zeit.bytes(r, f) != QByteArrayView("g+ ")) zeit.setStr(r, f, QStringLiteral("g+"));
        for (int f : {fGew, fSpi})
            if (invalidBytes(zeit.bytes(r, f))) zeit.blank(r, f);
    }
}

// Step 6: the running matches of the table list, their states and locks. A row whose match no
// bracket holds is emptied and the pool rows of its key are done.
void rebuildRunning(Context& ctx, const std::map<QString, BlockInfo>& blocks) {
    dbf::Table& zeit = zeitCursor(ctx).table();
    dbf::Table& disz = diszCursor(ctx).table();
    dbf::Table& sp = spieleCursor(ctx).table();
    dbf::Table& pool = referees::schiris(ctx).table();
    store::FormsetState& v = ctx.view;
    store::RunState& run = ctx.run;

    for (int t = 1; t <= sp.recordCount(); ++t) {
        dbf::Row row = sp.row(t);
        const QString key = row.str("ztx");
        const QString code = row.str("disz");
        const int nr1 = int(row.integer("nr1")), nr2 = int(row.integer("nr2"));
        if (key.trimmed().isEmpty() || code.trimmed().isEmpty() || nr1 == 0 || nr2 == 0) {
            clearTableRow(row);
            continue;
        }
        v.m_disz = code;
        if (const int d = diszRow(disz, code)) {
            v.dopp = disz.row(d).logic("doppel");
            v.m_feld = int(disz.row(d).integer("feld"));
        } else {
            v.m_feld = 0;
            v.dopp = row.integer("nr1p") > 0 && row.integer("nr2p") > 0;
        }

        // The node: a record of the row's own block with the key whose sides carry the row's
        // players. A key alone may also stand on a decided node of another discipline.
        const auto b = blocks.find(code);
        const int n = b == blocks.end() ? 0 : b->second.n();
        auto inBlock = [&](int r) { return r >= 1 && r <= zeit.recordCount() && zeit.row(r).str("disz") == code; };
        int node = 0;
        bool third = false;
        int s1 = 0, s2 = 0;
        ThirdPlacePair pair;
        if (b != blocks.end()) {
            for (int r = b->second.first; r <= zeit.recordCount() && node == 0; ++r) {
                dbf::Row z = zeit.row(r);
                if (z.str("disz") != code || z.str("ztx") != key) continue;
                const int k = int(z.integer("setz_nr"));
                const int f = f_berech(k);
                if (n > 0 && k == n && f > 0 && r - n == b->second.anf()) {
                    pair = thirdPlacePair(zeit, r - n, n);
                    if (pair.first && pair.second && sameNumbers(pair.first->nr, pair.second->nr, nr1, nr2)) {
                        node = r;
                        third = true;
                    }
                    continue;
                }
                if (k < 1) continue;
                const int a = f == 0 ? r : r - f, c = f == 0 ? r + 1 : r + f;
                if (!inBlock(a) || !inBlock(c)) continue;
                const char* nrField = f == 0 ? "lfd_nr" : "g_nr1";
                if (!sameNumbers(int(zeit.row(a).integer(nrField)), int(zeit.row(c).integer(nrField)), nr1, nr2))
                    continue;
                node = r;
                s1 = a;
                s2 = c;
            }
        }
        if (node == 0) {
            for (int p = 1; p <= pool.recordCount(); ++p)
                if (pool.row(p).str("ztx") == key && !pool.row(p).logic("erl")) pool.row(p).setLogic("erl", true);
            clearTableRow(row);
            continue;
        }

        run.sp_ein = true;
        if (third) {
            v.anf = node - n;
            zeit.row(node).setStr("farb2", QStringLiteral("r+"));
            v.platz3_spi1 = pair.first->name;
            v.platz3_spi_nr1 = pair.first->nr;
            v.platz3_par_nr1 = pair.first->pnr;
            v.platz3_spi2 = pair.second->name;
            v.platz3_spi_nr2 = pair.second->nr;
            v.platz3_par_nr2 = pair.second->pnr;
            run.s3 = node;
            if (ctx.settings.iri) sperre2(ctx, int(zeit.row(node).integer("schi")), true);
            sperre2(ctx, pair.first->nr, false);
            sperre2(ctx, pair.second->nr, false);
            if (v.dopp.value_or(false)) {
                sperre2(ctx, pair.first->pnr, false);
                sperre2(ctx, pair.second->pnr, false);
            }
        } else {
            run.s3 = node;
            run.s1 = s1;
            run.s2 = s2;
            run.farb = s1 == node ? QStringLiteral("farb1") : QStringLiteral("farb2");
            zeit.row(s1).setStr(run.farb, QStringLiteral("r+"));
            zeit.row(s2).setStr(run.farb, QStringLiteral("r+"));
            sperre0(ctx);
        }
    }
    int occupied = 0;
    for (int t = 1; t <= sp.recordCount(); ++t)
        if (!sp.row(t).trimmed("ztx").isEmpty()) ++occupied;
    run.ct = occupied;
}

// The view of before the run: the discipline again when its block is still sound, otherwise none.
struct ViewBefore {
    std::optional<QString> m_disz;
    std::optional<bool> dopp;
    QString farb;
    std::optional<int> tStart, anf, m_bild, m_Ausschn;
    int tversatz = 0, tskip = 1;
};

void restoreView(Context& ctx, const ViewBefore& before) {
    store::FormsetState& v = ctx.view;
    ctx.run.farb = before.farb;
    v.dopp = before.dopp;
    const QString code = before.m_disz.value_or(QString());
    dbf::Cursor& disz = diszCursor(ctx);
    disz.clearFilter();
    const std::map<QString, BlockInfo> blocks = blocksOf(zeitCursor(ctx).table());
    const auto b = blocks.find(code);
    const int d = code.trimmed().isEmpty() ? 0 : diszRow(disz.table(), code);
    if (d > 0 && b != blocks.end() && b->second.sound() && disz.table().row(d).integer("feld") == b->second.count) {
        disz.go(d);
        if (Disz_0_Wahl(ctx, disz)) {
            // the block did not move: the window stays where the operator had it
            if (before.anf && *before.anf == *v.anf && before.tStart) {
                v.tStart = before.tStart;
                v.m_bild = before.m_bild;
                v.m_Ausschn = before.m_Ausschn;
                ctx.run.tversatz = before.tversatz;
                ctx.run.tskip = before.tskip;
            }
            return;
        }
    }
    v.m_disz = QString();
    v.tStart.reset();
    v.anf.reset();
    v.ende.reset();
}

}  // namespace

void korr_w_setzen(Context& ctx) {
    dbf::Table& zeit = zeitCursor(ctx).table();
    dbf::Table& disz = diszCursor(ctx).table();
    const std::map<QString, BlockInfo> blocks = blocksOf(zeit);
    // every record is looked at: fields by index, codes and marks as their stored bytes
    const int fDisz = zeit.requireField(u"disz"), fGew = zeit.requireField(u"gew"),
              fFarb1 = zeit.requireField(u"farb1"), fFarb2 = zeit.requireField(u"farb2"),
              fSetz = zeit.requireField(u"setz_nr");
    auto sameCode = [&](int r, const QString& code) {
        return r >= 1 && r <= zeit.recordCount() && zeit.str(r, fDisz) == code;
    };
    auto hasWinner = [&](int r) { return !zeit.isEmpty(r, fGew); };
    auto readyAt = [&](int r, int field) { return zeit.bytes(r, field).startsWith("g+"); };

    // First pass: first-round pairs that are not running. Both passes visit the records that
    // were in the state when the pass began.
    std::vector<int> snapshot;
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (readyAt(r, fFarb1)) snapshot.push_back(r);
    for (int r : snapshot) {
        const QString code = zeit.str(r, fDisz);
        const int k = int(zeit.integer(r, fSetz));
        if (k < 1) continue;
        int other = 0;
        if (k % 2 == 0) {
            if (hasWinner(r) || (sameCode(r - 1, code) && hasWinner(r - 1))) other = r - 1;
        } else if (hasWinner(r)) {
            other = r + 1;
        }
        if (other == 0 || !sameCode(other, code)) continue;
        zeit.row(r).setStr("farb1", QStringLiteral("w"));
        zeit.row(other).setStr("farb1", QStringLiteral("w"));
    }

    // Second pass: winner sides that are not running, decided when their parent is.
    struct Entry {
        int recno;
        bool winner;
    };
    std::vector<Entry> winners;
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (readyAt(r, fFarb2)) winners.push_back({r, hasWinner(r)});
    // codes compared as their stored bytes (the code page maps each byte to its own character);
    // the records of a code stand together, so its look-ups are made once per run of them
    const int fMal = zeit.requireField(u"mal");
    QByteArray codeBytes;
    bool known = false, inDisz = false;
    auto block = blocks.end();
    auto sameBytes = [&](int r) {
        return r >= 1 && r <= zeit.recordCount() && zeit.bytes(r, fDisz) == QByteArrayView(codeBytes);
    };
    for (const Entry& e : winners) {
        if (!known || zeit.bytes(e.recno, fDisz) != QByteArrayView(codeBytes)) {
            const QString code = zeit.str(e.recno, fDisz);
            codeBytes = zeit.bytes(e.recno, fDisz).toByteArray();
            inDisz = diszRow(disz, code) != 0;
            block = blocks.find(code);
            known = true;
        }
        if (!inDisz || block == blocks.end()) continue;
        // the tree is the block's own: a stored size that is wrong is corrected only later
        const int n = block->second.n();
        const int k = int(zeit.integer(e.recno, fSetz));
        if (n > 0 && k == n / 2) continue;  // the champion's side stays ready
        if (n > 0 && k == n) {
            if (e.winner) zeit.setStr(e.recno, fFarb2, QStringLiteral("w"));
            continue;
        }
        const int m = int(zeit.integer(e.recno, fMal));
        if (m < 1 || m > 10) continue;
        const int step = 1 << (m - 1);
        int parent = e.recno + step;
        if (!sameBytes(parent) || zeit.integer(parent, fMal) != m + 1) parent = e.recno - step;
        if (!sameBytes(parent)) continue;
        if (!zeit.bytes(parent, fFarb2).startsWith('w') && !hasWinner(parent)) continue;
        for (int feeder : {parent - step, parent + step})
            if (sameBytes(feeder)) zeit.setStr(feeder, fFarb2, QStringLiteral("w"));
    }
}

void korr_schi_im_tur(Context& ctx) {
    dbf::Table& zeit = zeitCursor(ctx).table();
    dbf::Table& pool = referees::schiris(ctx).table();
    // per person the first letter found and the last one
    struct Letters {
        QChar first, last;
        int count = 0;
    };
    std::map<int, Letters> found;
    auto add = [&](int nr, QChar letter) {
        if (nr <= 0) return;
        Letters& l = found[nr];
        if (l.count == 0) l.first = letter;
        l.last = letter;
        ++l.count;
    };
    const int fDisz = zeit.requireField(u"disz");
    for (const SideFields* side : {&kSlotSide, &kWinnerSide}) {
        const int fFarb = zeit.requireField(QLatin1String(side->farb)),
                  fName = zeit.requireField(QLatin1String(side->name)),
                  fNr = zeit.requireField(QLatin1String(side->nr)), fPnr = zeit.requireField(QLatin1String(side->pnr));
        for (int r = 1; r <= zeit.recordCount(); ++r) {
            if (!zeit.bytes(r, fFarb).startsWith("g+") || zeit.isEmpty(r, fName)) continue;
            const QChar letter = zeit.str(r, fDisz).at(0);
            add(int(zeit.integer(r, fNr)), letter);
            add(int(zeit.integer(r, fPnr)), letter);
        }
    }
    for (int p = 1; p <= pool.recordCount(); ++p) {
        dbf::Row row = pool.row(p);
        QString letters;
        const auto it = found.find(int(row.integer("nrs")));
        if (it != found.end()) {
            letters = QString(it->second.first);
            if (it->second.count > 1) letters += it->second.last;
        }
        row.setStr("im_turnier", letters);
        row.setStr("name", row.str("name").left(37).leftJustified(37) + letters);
    }
}

void korr_schi_sperr(Context& ctx) {
    dbf::Cursor& spc = spieleCursor(ctx);
    dbf::Table& sp = spc.table();
    dbf::Table& pool = referees::schiris(ctx).table();
    std::set<int> busy;
    for (int t = 1; t <= sp.recordCount(); ++t)
        for (const char* f : {"nrs", "nr1", "nr2", "nr1p", "nr2p"})
            if (const int nr = int(sp.row(t).integer(f)); nr > 0) busy.insert(nr);
    for (int p = 1; p <= pool.recordCount(); ++p) {
        const bool b = busy.count(int(pool.row(p).integer("nrs"))) > 0;
        if (pool.row(p).logic("spielt") != b) pool.row(p).setLogic("spielt", b);
    }
    spc.clearFilter();
    spc.first();
}

namespace {

// Platz3_Berechn on the blocks of zeit as they stand (the pool is all it changes).
void platz3Berechn(Context& ctx, const QString& code, int feld, const std::map<QString, BlockInfo>& blocks) {
    dbf::Table& zeit = zeitCursor(ctx).table();
    dbf::Table& pool = referees::schiris(ctx).table();
    const auto b = blocks.find(code);
    if (b == blocks.end() || !isFieldSize(feld)) return;
    const int anf = b->second.anf();
    // the tree must lie inside the code's own records
    for (int r = anf + 1; r <= anf + feld; ++r)
        if (r > zeit.recordCount() || zeit.row(r).str("disz") != code) return;
    if (!zeit.row(anf + feld).trimmed("gew").isEmpty()) return;
    const ThirdPlacePair pair = thirdPlacePair(zeit, anf, feld);
    const QChar letter = code.at(0);
    auto append = [&](int nr) {
        if (nr <= 0) return;
        for (int p = 1; p <= pool.recordCount(); ++p) {
            dbf::Row row = pool.row(p);
            if (row.integer("nrs") != nr) continue;
            row.setStr("im_turnier", (row.trimmed("im_turnier") + letter).left(2));
        }
    };
    for (const std::optional<Loser>& loser : {pair.first, pair.second}) {
        if (!loser || loser->name.trimmed().isEmpty()) continue;
        append(loser->nr);
        append(loser->pnr);
    }
}

}  // namespace

void Platz3_Berechn(Context& ctx, const QString& code, int feld) {
    platz3Berechn(ctx, code, feld, blocksOf(zeitCursor(ctx).table()));
}

void Platz3_pruefen(Context& ctx) {
    if (!ctx.settings.platz_3_spiel) return;
    dbf::Table& disz = diszCursor(ctx).table();
    const std::map<QString, BlockInfo> blocks = blocksOf(zeitCursor(ctx).table());
    for (int d = 1; d <= disz.recordCount(); ++d) {
        dbf::Row row = disz.row(d);
        if (row.trimmed("bemerkung").isEmpty()) continue;
        const QString code = row.str("disz");
        const auto b = blocks.find(code);
        // the block's own length: the stored size may still be wrong at this point
        if (b == blocks.end() || !b->second.sound()) continue;
        platz3Berechn(ctx, code, b->second.count, blocks);
    }
}

void korr_feldgroesse(Context& ctx) {
    dbf::Table& zeit = zeitCursor(ctx).table();
    dbf::Table& disz = diszCursor(ctx).table();
    // the runs in record order; a record without a code ends the walk
    struct Run {
        QString code;
        int count;
    };
    std::vector<Run> runs;
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const QString code = zeit.row(r).str("disz");
        if (code.trimmed().isEmpty()) break;
        if (!runs.empty() && runs.back().code == code)
            ++runs.back().count;
        else
            runs.push_back({code, 1});
    }
    std::map<QString, std::vector<int>> byCode;
    std::vector<QString> order;
    for (const Run& run : runs) {
        if (!byCode.count(run.code)) order.push_back(run.code);
        byCode[run.code].push_back(run.count);
    }
    QStringList refused;
    for (const QString& code : order) {
        const int d = diszRow(disz, code);
        if (d == 0) continue;
        dbf::Row row = disz.row(d);
        if (row.trimmed("bemerkung").isEmpty()) row.setStr("bemerkung", code);
        if (!row.logic("akt")) row.setLogic("akt", true);
        const std::vector<int>& lengths = byCode[code];
        if (lengths.size() == 1 && isFieldSize(lengths.front())) {
            if (row.integer("feld") != lengths.front()) row.setNum("feld", lengths.front());
            continue;
        }
        QStringList parts;
        for (int l : lengths) parts << QString::number(l);
        QString line = row.trimmed("bemerkung") + QStringLiteral(" (") + code.trimmed() + QStringLiteral("): ") +
                       parts.join(QStringLiteral(" + ")) + QStringLiteral(" Plätze");
        if (lengths.size() > 1)
            line += QStringLiteral(" in ") + QString::number(lengths.size()) + QStringLiteral(" getrennten Teilen");
        refused << line;
    }
    if (refused.isEmpty()) return;
    ctx.desk.stop(QStringLiteral("Ungültige Feldgröße (zulässig sind 16, 32, 64, 128, 256 oder 512 Plätze):\n\n") +
                      refused.join(QLatin1Char('\n')) +
                      QStringLiteral("\n\nDie gespeicherte Feldgröße bleibt. Bitte das Feld löschen "
                                     "(\"Neues Turnier   -  Daten Löschen.\") und neu setzen."),
                  QStringLiteral("Disziplin-Daten-Fehler:"));
}

void korr_hpt(Context& ctx) {
    // 1. every table closed, the index files rebuilt; the participants may fail alone
    ctx.tables.closeAll();
    store::i_teiln(ctx.tables, ctx.desk);
    if (!store::i_zeit(ctx.tables, ctx.desk) || !store::i_spiele(ctx.tables, ctx.desk) ||
        !store::i_schiris(ctx.tables, ctx.desk)) {
        // the guarded opening has shown its box; nothing was changed
        ctx.tables.closeAll();
        return;
    }

    // 2. the view of before the run
    store::FormsetState& v = ctx.view;
    const ViewBefore before{v.m_disz, v.dopp,      ctx.run.farb,     v.tStart,     v.anf,
                            v.m_bild, v.m_Ausschn, ctx.run.tversatz, ctx.run.tskip};

    try {
        dbf::Cursor& zc = zeitCursor(ctx);
        zc.setOrder({});
        zc.clearFilter();
        diszCursor(ctx).clearFilter();
        referees::schiris(ctx).clearFilter();
        referees::schiris(ctx).setOrder({});
        dbf::Table& zeit = zc.table();

        resetSides(zeit);  // 4, 5
        const std::map<QString, BlockInfo> blocks = blocksOf(zeit);
        // 6. without brackets no table row can hold a match: they are freed whatever the setting
        if (ctx.settings.mit || zeit.recordCount() == 0) rebuildRunning(ctx, blocks);
        korr_w_setzen(ctx);     // 7
        korr_schi_im_tur(ctx);  // 8
        // 9. champions: their letters without the disciplines that have a champion
        dbf::Cursor& disz = diszCursor(ctx);
        for (int d = 1; d <= disz.table().recordCount(); ++d) {
            const int g1 = int(disz.table().row(d).integer("g1_nr"));
            if (g1 <= 0) continue;
            disz.go(d);
            referees::schi_im_turn_2(ctx, disz, g1, int(disz.table().row(d).integer("g1_pnr")));
        }
        korr_schi_sperr(ctx);      // 10
        Platz3_pruefen(ctx);       // 11
        korr_feldgroesse(ctx);     // 12
        restoreView(ctx, before);  // 13

        // 14. the table list on its first row, the participants in number order
        spieleCursor(ctx).clearFilter();
        spieleCursor(ctx).first();
        referees::schiris(ctx).first();
        zc.setOrder({});
        zc.clearFilter();
        zc.first();
        diszCursor(ctx).clearFilter();
        diszCursor(ctx).first();
        ctx.run.changes.mark(store::Changed::Zeit);
        try {
            dbf::Cursor& teiln = ctx.tables.use(QStringLiteral("ko_teiln"));
            teiln.clearFilter();
            teiln.setOrder(QStringLiteral("lfd_nr"));
            teiln.first();
        } catch (const dbf::Error&) {
            // the index rebuild has told the operator already; the run itself is done
        }
    } catch (const dbf::Error& e) {
        store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Korrekturprogramm")));
        ctx.tables.closeAll();
    }
}

}  // namespace bracket

/*
 * Carries a referee duty through the table schiris. enterIntoPool writes the row, preparePool
 * tidies and ties the players' rows to a call, and takeReferee hands the call's key to
 * sql_schiri_pruefen through the view state before the dialog chooses by way of SchiriAuswahl. The
 * state sits in four fields: nrs 0 means released, erl used, spielt busy, and ztx holds the match
 * key. A row is offered while its number is above 0 and both flags are off. cancelCall takes a
 * call back, and the functions around lettersAtWinnerEntry renew the letters after a result.
 */
#include "referees/referee_pool.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "referees/referee_check.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>
#include <set>

namespace referees {

namespace {

dbf::Table& zeitTable(const Context& ctx) {
    return ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz")).table();
}
dbf::Table& spieleTable(const Context& ctx) { return ctx.tables.use(QStringLiteral("spiele")).table(); }
dbf::Table& diszTable(const Context& ctx) { return ctx.tables.use(QStringLiteral("ko_disz")).table(); }

bool ready(const QString& farb) { return farb.startsWith(QLatin1String("g+")); }

// The number a text begins with (leading blanks skipped); 0 when there is none.
int leadingNumber(const QString& s) {
    const QString t = s.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

// The first letters of codes, kept to the two characters of im_turnier.
QString two(const QString& letters) { return letters.left(2); }

}  // namespace

QString schiriZeile(const QString& hhmm, int nr, const QString& name, const QString& vorname, const QString& verein,
                    const QString& tisch, const QString& letters) {
    // The widths are a contract with the code that cuts this line up again. Counted from 0: time
    // 0-4, number 6-8, text 10-32, table 34-35, letters 37-38. Hence mid(5, 29), mid(34, 2) and
    // left(37) elsewhere; changing one width here means changing all of those.
    const QString text = (name.trimmed() + QLatin1Char(' ') + vorname.trimmed() + QLatin1Char(',') + verein.trimmed())
                             .left(23)
                             .leftJustified(23);
    return hhmm.left(5).leftJustified(5) + QLatin1Char(' ') + dbf::rightAligned(nr, 3) + QLatin1Char(' ') + text +
           QLatin1Char(' ') + tisch.left(2).rightJustified(2) + QLatin1Char(' ') + letters.left(2).leftJustified(2);
}

QString nameVerein(int nr, const QString& name, const QString& vorname, const QString& verein) {
    return dbf::rightAligned(nr, 3) + QLatin1Char('-') + name.trimmed() + QLatin1Char(' ') + vorname.trimmed() +
           QLatin1Char(',') + verein.trimmed();
}

QString refereeFullText(const QString& zeile, const QString& nameverein, int nrs) {
    // The long text is used only when it belongs to the number asked for. Since nrs must be above
    // 0, a released row falls back to the display line. Trimming drops the padding of a short
    // number, so " 12-Name" reads "12-Name".
    if (nrs > 0 && leadingNumber(nameverein) == nrs) return nameverein.trimmed();
    return zeile.mid(6, 27);
}

QString refereeText(const QString& zeile, const QString& nameverein, int nrs) {
    return refereeFullText(zeile, nameverein, nrs).left(30);
}

dbf::Cursor& schiris(const Context& ctx) { return ctx.tables.use(QStringLiteral("schiris")); }

void poolTidy(const Context& ctx) {
    dbf::Table& t = schiris(ctx).table();
    const QDateTime now = ctx.clock.now();
    bool any = false;
    for (int r = 1; r <= t.recordCount(); ++r) {
        dbf::Row row = t.row(r);
        // a used row without a time of entry counts as old; the time is read for used rows only
        const auto old = [&] {
            const QDateTime entry = row.dateTime("uhrzeit");
            // The limit is exclusive: an entry exactly 7200 seconds old stays, and so does one
            // whose time lies ahead of the clock, as secsTo is then negative.
            return !entry.isValid() || entry.secsTo(now) > 7200;
        };
        if ((row.logic("erl") && old()) || row.integer("nrs") == 0) {
            t.setDeleted(r, true);
            any = true;
        }
    }
    // Rows are only marked in the loop and removed together here, because packing renumbers the
    // records and would upset the walk. Record numbers noted before this call no longer hold
    // afterwards.
    if (any) t.pack();
}

void tiePlayers(const Context& ctx, const std::vector<int>& members, const QString& key, bool skipUsed) {
    dbf::Table& t = schiris(ctx).table();
    for (int nr : members) {
        if (nr <= 0) continue;
        for (int r = 1; r <= t.recordCount(); ++r) {
            dbf::Row row = t.row(r);
            // A row already busy keeps the key it has, so a tie to another match is not
            // overwritten. It also makes a number listed twice in members harmless: the second
            // pass finds its rows busy and skips them.
            if (row.integer("nrs") != nr || row.logic("spielt") || (skipUsed && row.logic("erl"))) continue;
            row.setLogic("spielt", true);
            row.setStr("ztx", key);
        }
    }
}

void preparePool(const Context& ctx, PoolPreparation prep, const std::vector<int>& members, const QString& key) {
    dbf::Cursor& pool = schiris(ctx);
    pool.clearFilter();
    if (prep == PoolPreparation::Tidy) {
        // The order is taken off before the rows are deleted and packed, and tying comes last so
        // that it only meets rows that survive the tidy.
        pool.setOrder({});
        poolTidy(ctx);
        tiePlayers(ctx, members, key);
        return;
    }
    // the pool's tags (time of entry, number) are kept current on every change: nothing to rebuild
    tiePlayers(ctx, members, key, true);
    // Without that tag the pool keeps whatever order it had.
    if (pool.table().tag(u"name")) pool.setOrder(QStringLiteral("name"));
}

void sql_schiri_pruefen(const Context& ctx) {
    dbf::Table& pool = schiris(ctx).table();

    // busy: everyone on a table, and the members of the match being called
    std::set<int> onTable;
    dbf::Table& sp = spieleTable(ctx);
    for (int r = 1; r <= sp.recordCount(); ++r)
        for (const char* f : {"nrs", "nr1", "nr2", "nr1p", "nr2p"})
            if (const int nr = int(sp.row(r).integer(f)); nr > 0) onTable.insert(nr);
    // The key is good for one check. It is copied and emptied at once, so that a later check
    // outside a call does not hold the rows of this match busy again.
    const QString key = ctx.view.ztx_time;
    ctx.view.ztx_time.clear();

    // letters: who still stands on a ready side, by discipline
    dbf::Table& disz = diszTable(ctx);
    std::map<QString, std::pair<int, int>> champions;
    for (int r = 1; r <= disz.recordCount(); ++r)
        champions[disz.row(r).str("disz")] = {int(disz.row(r).integer("g1_nr")), int(disz.row(r).integer("g1_pnr"))};
    dbf::Table& zeit = zeitTable(ctx);
    // The one walk reads every record of zeit at every opening of the dialog: fields by index
    // and as stored bytes, and each discipline code once per block (the codes stand together).
    const int fDisz = zeit.requireField(u"disz"), fFarb1 = zeit.requireField(u"farb1"),
              fFarb2 = zeit.requireField(u"farb2"), fLfd = zeit.requireField(u"lfd_nr"),
              fPnr = zeit.requireField(u"p_nr"), fG1 = zeit.requireField(u"g_nr1"), fG2 = zeit.requireField(u"g_nr2");
    StillIn stillIn;
    std::map<QString, int> firstRec;  // the first record of each code
    auto readyBytes = [](QByteArrayView farb) { return farb.startsWith("g+"); };
    QByteArrayView lastCode;
    int code = -1;
    for (int r = 1; r <= zeit.recordCount(); ++r) {
        const QByteArrayView bytes = zeit.bytes(r, fDisz);
        // The code is looked up again only when its stored bytes differ from the previous
        // record's; code < 0 forces the lookup on the first record. lastCode is a view and owns
        // nothing, so zeit must stay unchanged while this walk runs.
        if (code < 0 || bytes != lastCode) {
            const QString c = zeit.str(r, fDisz);
            code = stillIn.indexOf(c);
            if (code < 0) {
                const auto ch = champions.find(c);
                code = ch == champions.end() ? stillIn.addDiscipline(c, 0, 0)
                                             : stillIn.addDiscipline(c, ch->second.first, ch->second.second);
                // Remembers where the discipline's block begins. The third place below counts its
                // records from here, which works because the records of one code stand together in
                // bracket order.
                firstRec.emplace(c, r);
            }
            lastCode = bytes;
        }
        if (readyBytes(zeit.bytes(r, fFarb1))) {
            // Side one is the pair lfd_nr and p_nr, side two the pair g_nr1 and g_nr2. An empty
            // partner field is 0, which ready() drops, so singles need no case of their own.
            stillIn.ready(zeit.integer(r, fLfd), code);
            stillIn.ready(zeit.integer(r, fPnr), code);
        }
        if (readyBytes(zeit.bytes(r, fFarb2))) {
            stillIn.ready(zeit.integer(r, fG1), code);
            stillIn.ready(zeit.integer(r, fG2), code);
        }
    }

    // third place: the semifinal losers are still in until its winner is entered
    if (ctx.settings.platz_3_spiel) {
        // Record positions follow from the field size n. With n = 16 and the block starting at
        // record 101, anf is 100: record 116 holds the third place, 104 and 112 hold the two
        // semifinal winners, and each semifinal is fed from two records before and after it, 102
        // and 106 or 110 and 114.
        for (int d = 1; d <= disz.recordCount(); ++d) {
            dbf::Row dr = disz.row(d);
            if (dr.trimmed("bemerkung").isEmpty()) continue;
            const QString code = dr.str("disz");
            const int n = int(dr.integer("feld"));
            const auto it = firstRec.find(code);
            if (it == firstRec.end() || n < 16) continue;
            const int anf = it->second - 1;
            // The first test keeps the row access inside the table when the block is shorter than
            // the recorded size. A filled gew in the last record means the third place is settled,
            // so nobody is still in on its account.
            if (anf + n > zeit.recordCount() || !zeit.row(anf + n).trimmed("gew").isEmpty()) continue;
            for (const int q : {n / 4, 3 * n / 4}) {
                const int semi = anf + q;
                const long long winner = zeit.row(semi).integer("g_nr1");
                if (winner == 0) continue;
                // Of the two feeding records, one carries the semifinal's winner and the other the
                // loser. The lower one is tried first; if it names the winner, the loser must be
                // in the upper one. With the winner of 104 also in 102, the loser is read from
                // 106.
                int feeder = semi - n / 8;
                if (zeit.row(feeder).integer("g_nr1") == winner) feeder = semi + n / 8;
                dbf::Row loser = zeit.row(feeder);
                if (loser.trimmed("gew").isEmpty()) continue;
                stillIn.thirdPlace(int(loser.integer("g_nr1")), code);
                if (const int p = int(loser.integer("g_nr2")); p != 0) stillIn.thirdPlace(p, code);
            }
        }
    }

    // Only the pool's people are given the disciplines' letters.
    std::vector<bool> inPool(1000, false);
    const int fNrs = pool.requireField(u"nrs");
    for (int r = 1; r <= pool.recordCount(); ++r)
        if (const long long nr = pool.integer(r, fNrs); nr > 0 && nr < 1000) inPool[size_t(nr)] = true;
    const std::map<int, QString> letters = stillIn.letters(inPool);

    // Every row gets its busy flag and its letters anew; a row is written only where they
    // change, since every write goes to the file at once.
    for (int r = 1; r <= pool.recordCount(); ++r) {
        dbf::Row row = pool.row(r);
        const CheckedRow c = checkedRow(int(row.integer("nrs")), row.str("ztx"), onTable, key, letters);
        if (row.logic("spielt") != c.busy) row.setLogic("spielt", c.busy);
        // Both sides are compared trimmed, so a stored text that differs only in padding causes no
        // write. Only im_turnier is renewed here; the letters inside the display line in name stay
        // as they were.
        if (row.trimmed("im_turnier") != c.letters.trimmed()) row.setStr("im_turnier", c.letters);
    }
    schiris(ctx).first();
}

namespace {

// The rows sql_schiriliste lists, in record order.
std::vector<int> freeRows(dbf::Table& pool) {
    const int nrs = pool.requireField(u"nrs"), spielt = pool.requireField(u"spielt"), erl = pool.requireField(u"erl");
    std::vector<int> rows;
    for (int r = 1; r <= pool.recordCount(); ++r)
        if (!pool.isHidden(r) && pool.integer(r, nrs) > 0 && !pool.logic(r, spielt) && !pool.logic(r, erl))
            rows.push_back(r);
    return rows;
}

}  // namespace

std::vector<platform::RefereeLine> sql_schiriliste(const Context& ctx, FreeOrder order) {
    dbf::Table& pool = schiris(ctx).table();
    struct Free {
        QDateTime at;
        QString key;
        int recno;
    };
    const char* keyField = order == FreeOrder::Spieler ? "spieler" : "disziplin";
    std::vector<Free> free;
    for (int r : freeRows(pool)) {
        dbf::Row row = pool.row(r);
        free.push_back({row.dateTime("uhrzeit"), order == FreeOrder::Uhrzeit ? QString() : row.str(keyField), r});
    }
    if (order == FreeOrder::Uhrzeit) {
        // newest entry first; of two entries of the same moment the later row
        std::stable_sort(free.begin(), free.end(), [](const Free& a, const Free& b) {
            if (a.at != b.at) return a.at > b.at;
            return a.recno > b.recno;
        });
    } else {
        // names sort as the participants' name order does
        QCollator german(QLocale(QLocale::German, QLocale::Germany));
        german.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(free.begin(), free.end(),
                         [&german](const Free& a, const Free& b) { return german.compare(a.key, b.key) < 0; });
    }
    std::vector<platform::RefereeLine> lines;
    for (const Free& f : free) {
        dbf::Row row = pool.row(f.recno);
        const QString z = row.str("name");
        // The time, the number with the name, and the table are cut from the display line. The
        // letters come from im_turnier instead, because sql_schiri_pruefen refreshes that field
        // and not the copy at the end of the line.
        lines.push_back(
            {z.mid(0, 5), row.str("im_turnier"), z.mid(5, 29), z.mid(34, 2), row.trimmed("disziplin"), f.recno});
    }
    return lines;
}

// Looks at the tables again at the moment of choosing, since the busy flags date from the opening
// of the dialog and a match may have been put on a table since. It only warns and reports; marking
// the row is left to choose().
bool schiri_spielt_pruef(const Context& ctx, int recno) {
    dbf::Table& pool = schiris(ctx).table();
    if (recno < 1 || recno > pool.recordCount()) return false;
    const int nr = int(pool.row(recno).integer("nrs"));
    if (nr == 0) return false;
    const QString who = pool.row(recno).str("name").mid(6, 28);
    dbf::Table& sp = spieleTable(ctx);
    for (int r = 1; r <= sp.recordCount(); ++r) {
        dbf::Row t = sp.row(r);
        // An empty na_1 marks a table without a match, so numbers still standing in such a row do
        // not count.
        if (t.trimmed("na_1").isEmpty()) continue;
        QString as;
        if (t.integer("nr1") == nr || t.integer("nr1p") == nr || t.integer("nr2") == nr || t.integer("nr2p") == nr)
            as = QStringLiteral("   ist schon als Spieler auf Platte ");
        else if (t.integer("nrs") == nr)
            as = QStringLiteral("   ist schon als Schiedsrichter auf Platte ");
        else
            continue;
        ctx.desk.warning(who + as + t.str("tisch") + QStringLiteral("  eingesetzt.") + QStringLiteral("\n\n") +
                             QStringLiteral("Schiri wird aus Liste entfernt. Bitte neuen Schiri wählen !"),
                         QStringLiteral("ACHTUNG:"));
        return true;
    }
    return false;
}

void releaseRow(const Context& ctx, int recno) {
    dbf::Table& pool = schiris(ctx).table();
    if (recno < 1 || recno > pool.recordCount()) return;
    dbf::Row row = pool.row(recno);
    // A released row is shut out twice, by the used flag and by number 0. The zero also lets
    // poolTidy delete it at any age and lets enterIntoPool take it for a new entry. The display
    // line keeps the person's number and name.
    row.setLogic("erl", true);
    row.setNum("nrs", 0);
    row.setStr("ztx", QString());
}

QString elapsedText(const QString& endHhmm, const QString& nowHhmm) {
    // Blank or unreadable parts count as 0, since toInt fails to 0; a leading blank as in " 9:05"
    // is trimmed away.
    const int eh = endHhmm.left(2).trimmed().toInt(), em = endHhmm.mid(3, 2).trimmed().toInt();
    const int ch = nowHhmm.left(2).trimmed().toInt(), cm = nowHhmm.mid(3, 2).trimmed().toInt();
    if (ch < eh) return {};
    // From 14:50 to 16:05 this gives 2 * 60 + 5 - 50 = 75, shown as "(1:15)"; from 14:50 to 15:05
    // it gives 15, shown as "(0:15)".
    const int minutes = (ch - eh) * 60 + cm - em;
    // an end later in the same hour can only be a match of an earlier day: no time is given
    if (minutes < 0) return {};
    if (minutes >= 60) return QStringLiteral("(%1:%2)").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("(0:%1)").arg(minutes, 2, 10, QLatin1Char('0'));
}

void schiriInfo(const Context& ctx, int nr, bool todayOnly) {
    if (nr <= 0) return;
    dbf::Table& log = ctx.tables.use(QStringLiteral("schiri_log")).table();
    const QDate today = ctx.clock.today();
    QString title, duties;
    bool any = false;
    for (int r = 1; r <= log.recordCount(); ++r) {
        dbf::Row row = log.row(r);
        if (row.table().isHidden(row.recno())) continue;
        if (row.integer("nrs") != nr || (todayOnly && row.date("datum") != today)) continue;
        if (!any) title = row.trimmed("schiri");
        any = true;
        duties += row.str("zeit") + QStringLiteral(" - ") + row.str("zeit2") + QStringLiteral("   ") +
                  row.trimmed("disziplin") + QStringLiteral("\n");
    }
    // Without a duty the operator gets just this short notice; the last match is then not looked
    // up at all.
    if (!any) {
        ctx.desk.ok(QStringLiteral("keine Schiri-Einsätze !!"), QString(), platform::Icon::None, 600);
        return;
    }
    // the last singles match as a player: a singles side's text begins with the number
    const QString prefix = dbf::rightAligned(nr, 3);
    int last = 0;
    for (int r = 1; r <= log.recordCount(); ++r) {
        dbf::Row row = log.row(r);
        if (row.table().isHidden(row.recno())) continue;
        if (!row.str("spieler").startsWith(prefix) && !row.str("gegner").startsWith(prefix)) continue;
        // End times are compared as text, which orders hh:mm correctly while the hours have two
        // digits. Of equal times the earlier record stays.
        if (last == 0 || row.str("zeit2") > log.row(last).str("zeit2")) last = r;
    }
    QString text;
    if (last > 0) {
        dbf::Row m = log.row(last);
        const QString end = m.str("zeit2");
        text = QStringLiteral("Letztes Spiel beendet um:  ") + end + QStringLiteral("  ") +
               elapsedText(end, ctx.clock.time().toString(QStringLiteral("HH:mm"))) + QStringLiteral("\n") +
               m.trimmed("spieler") + QStringLiteral("-") + m.trimmed("gegner") + QStringLiteral("  (") +
               m.trimmed("disziplin") + QStringLiteral(")") + QStringLiteral("\n\n");
    }
    text += QStringLiteral("Schiri-Einsätze:") + QStringLiteral("\n\n") + duties;
    ctx.desk.ok(text, title);
}

void schi_im_turn_2(const Context& ctx, dbf::Cursor& disz, int player, int partner) {
    dbf::Table& zeit = zeitTable(ctx);
    dbf::Table& d = disz.table();
    // The row under the cursor is asked first, as it is the discipline whose result just changed;
    // the table is searched only for other codes. The bounds are tested beforehand because the
    // cursor may stand before the first or after the last row.
    auto hasChampion = [&](const QString& code) {
        if (!disz.eof() && !disz.bof() && disz.recno() >= 1 && disz.recno() <= d.recordCount() &&
            disz.str("disz") == code)
            return disz.integer("g1_nr") > 0;
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return d.row(r).integer("g1_nr") > 0;
        return false;  // a discipline without a row counts
    };
    auto lettersOf = [&](int nr, const char* slotField, const char* winnerField) {
        QString letters;
        // Sides in farb1 are gathered before those in farb2, so they take precedence when the text
        // is cut to two on writing. Each open side adds a letter, so one discipline can appear
        // twice, unlike in StillIn, which gives one per discipline.
        for (const auto& [farb, field] : {std::pair{"farb1", slotField}, std::pair{"farb2", winnerField}}) {
            for (int r = 1; r <= zeit.recordCount() && letters.size() < 3; ++r) {
                dbf::Row z = zeit.row(r);
                if (!ready(z.str(farb)) || z.integer(field) != nr) continue;
                const QString code = z.str("disz");
                if (!hasChampion(code)) letters += code.left(1);
            }
        }
        return letters.left(3);
    };
    dbf::Table& pool = schiris(ctx).table();
    auto write = [&](int nr, const QString& letters) {
        for (int r = 1; r <= pool.recordCount(); ++r) {
            dbf::Row row = pool.row(r);
            if (row.integer("nrs") != nr) continue;
            const QString l = two(letters).leftJustified(2);
            row.setStr("im_turnier", l);
            // The first 37 columns are kept and padded if short, so the letters land in columns
            // 38-39 and the line keeps its length of 39.
            row.setStr("name", row.str("name").left(37).leftJustified(37) + l);
        }
    };
    if (player > 0) write(player, lettersOf(player, "lfd_nr", "g_nr1"));
    if (partner > 0) write(partner, lettersOf(partner, "p_nr", "g_nr2"));
}

// --- the dialog's logic -------------------------------------------------------------------------

SchiriAuswahl::SchiriAuswahl(const Context& ctx) : m_ctx(ctx) {}

bool SchiriAuswahl::returnChooses() const { return !m_ctx.view.bar_code_aktiv; }

std::vector<platform::RefereeLine> SchiriAuswahl::lines() { return sql_schiriliste(m_ctx); }

bool SchiriAuswahl::choose(int recno) {
    // An empty list ends the choice with true but without a row, which schiedsrichter reports as
    // no referee. It also guarantees that front() below has a line to return.
    if (freeRows(schiris(m_ctx).table()).empty()) {
        m_result.clear();
        m_chosen = 0;
        return true;
    }
    // without a marked line the top line, the newest entry
    if (recno <= 0) recno = lines().front().recno;
    dbf::Cursor& pool = schiris(m_ctx);
    if (recno > pool.table().recordCount()) return false;
    pool.go(recno);
    m_result = pool.str("name");
    m_chosen = recno;
    // The result is set before the final check and taken back if the person turns out to be at a
    // table. Marking the row busy removes it from lines(), so the next look at the list no longer
    // offers it; false says that a choice is still due.
    if (schiri_spielt_pruef(m_ctx, recno)) {
        pool.table().row(recno).setLogic("spielt", true);
        m_result.clear();
        m_chosen = 0;
        return false;
    }
    return true;
}

void SchiriAuswahl::noReferee() {
    m_result.clear();
    m_chosen = 0;
}

void SchiriAuswahl::release(int recno) {
    if (recno > 0) releaseRow(m_ctx, recno);
}

void SchiriAuswahl::info(int recno) { rowInfo(m_ctx, recno, false); }

void rowInfo(const Context& ctx, int recno, bool todayOnly) {
    dbf::Table& pool = schiris(ctx).table();
    if (recno < 1 || recno > pool.recordCount()) return;
    // The number is read from the display line and not from nrs, because a released row has nrs 0
    // while its line still names the person.
    const int nr = leadingNumber(pool.row(recno).str("name").mid(5, 29));
    if (nr > 0) schiriInfo(ctx, nr, todayOnly);
}

std::optional<Referee> schiedsrichter(const Context& ctx) {
    // This has to run before the dialog opens, since the list it shows depends on the busy flags
    // and letters written here. It also uses up the key in ztx_time.
    sql_schiri_pruefen(ctx);
    SchiriAuswahl auswahl(ctx);
    const QString line = ctx.desk.schiedsrichter(auswahl);
    const int recno = auswahl.chosenRecno();
    // Chosen only if the dialog, the stored result and the row number all agree. choose() and
    // noReferee() clear the last two together, so a withdrawn choice cannot slip through.
    if (line.isEmpty() || auswahl.result().isEmpty() || recno <= 0) return std::nullopt;
    dbf::Cursor& pool = schiris(ctx);
    if (recno > pool.table().recordCount()) return std::nullopt;
    pool.go(recno);
    Referee r;
    r.recno = recno;
    r.nrs = int(pool.integer("nrs"));
    r.line = pool.str("name");
    r.text = refereeText(r.line, pool.str("nameverein"), r.nrs);
    r.fullText = refereeFullText(r.line, pool.str("nameverein"), r.nrs);
    return r;
}

std::optional<Referee> takeReferee(const Context& ctx, const QString& key) {
    // Must be set before schiedsrichter, whose check reads the key to keep the match's own players
    // busy and out of the list.
    ctx.view.ztx_time = key;
    std::optional<Referee> r = schiedsrichter(ctx);
    // Without a referee nothing more is written; rows that preparePool tied to the key stay tied
    // and busy until cancelCall frees them.
    if (!r) return r;
    dbf::Table& pool = schiris(ctx).table();
    // Only the chosen row becomes used, because one duty is being served. The person's other rows
    // are merely made busy in the loop and remain owed.
    pool.row(r->recno).setLogic("erl", true);
    pool.row(r->recno).setStr("ztx", key);
    for (int row = 1; row <= pool.recordCount(); ++row) {
        if (pool.row(row).integer("nrs") != r->nrs) continue;
        pool.row(row).setLogic("spielt", true);
        pool.row(row).setStr("ztx", key);
    }
    schiris(ctx).go(r->recno);
    return r;
}

void cancelCall(const Context& ctx, const QString& key, int refereeRecno) {
    dbf::Table& pool = schiris(ctx).table();
    for (int r = 1; r <= pool.recordCount(); ++r)
        if (pool.row(r).str("ztx") == key) pool.row(r).setLogic("spielt", false);
    if (refereeRecno >= 1 && refereeRecno <= pool.recordCount()) pool.row(refereeRecno).setLogic("erl", false);
}

// --- the winner entry and the match back ---------------------------------------------------

namespace {

// The records of zeit whose number field holds p, in record order (through the tag when it
// is there: the pool bookkeeping runs after every winner entry on the whole table).
std::vector<int> recordsOf(dbf::Table& zeit, const char* tag, const char* field, int p) {
    std::vector<int> recs;
    const int f = zeit.requireField(QString::fromLatin1(field));
    if (const dbf::Tag* t = zeit.tag(QString::fromLatin1(tag))) {
        const QString key = store::nr3Key(p);
        // The tag keeps equal keys together, so the walk starts at the first hit and stops at the
        // first key that differs. The number is compared once more in the record itself, and the
        // sort restores record order, so both ways return the same list.
        for (int pos = t->find(key, dbf::Match::Exact);
             pos >= 0 && pos < t->size() && t->matches(pos, key, dbf::Match::Exact); ++pos)
            if (zeit.integer(t->recnoAt(pos), f) == p) recs.push_back(t->recnoAt(pos));
        std::sort(recs.begin(), recs.end());
        return recs;
    }
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (zeit.integer(r, f) == p) recs.push_back(r);
    return recs;
}

}  // namespace

int participantRecord(const Context& ctx, int nr) {
    if (nr <= 0) return 0;
    dbf::Table& t = ctx.tables.use(QStringLiteral("ko_teiln")).table();
    if (const dbf::Tag* tag = t.tag(u"lfd_nr")) {
        const int pos = tag->find(store::teilnNrKey(nr), dbf::Match::Exact);
        // With the tag present its answer is final: a miss returns 0 without a search through the
        // table. The position is checked before use and the number compared in the record found.
        if (pos >= 0 && pos < tag->size() && t.row(tag->recnoAt(pos)).integer("lfd_nr") == nr) return tag->recnoAt(pos);
        return 0;
    }
    for (int r = 1; r <= t.recordCount(); ++r)
        if (!t.isHidden(r) && t.row(r).integer("lfd_nr") == nr) return r;
    return 0;
}

QString lettersAtWinnerEntry(const Context& ctx, int p) {
    if (p <= 0) return {};
    dbf::Table& zeit = zeitTable(ctx);
    const int fDisz = zeit.requireField(u"disz");
    QString letters;
    struct Pass {
        const char* tag;
        const char* field;
        const char* farb;
    };
    // The order of the passes decides which letters survive: three are collected at most and
    // writeLetters keeps two, so "DEE" is written as "DE". A code beginning with neither E nor D
    // adds nothing.
    for (const Pass& pass : {Pass{"n1", "lfd_nr", "farb1"}, Pass{"n2", "p_nr", "farb1"}, Pass{"g1", "g_nr1", "farb2"},
                             Pass{"g2", "g_nr2", "farb2"}}) {
        const int fFarb = zeit.requireField(QString::fromLatin1(pass.farb));
        for (int r : recordsOf(zeit, pass.tag, pass.field, p)) {
            if (letters.size() >= 3) return letters;
            if (!ready(zeit.str(r, fFarb))) continue;
            const QString code = zeit.str(r, fDisz);
            if (code.startsWith(QLatin1Char('E')))
                letters += QLatin1Char('E');
            else if (code.startsWith(QLatin1Char('D')))
                letters += QLatin1Char('D');
        }
    }
    return letters.left(3);
}

void writeLetters(const Context& ctx, int p, const QString& letters) {
    if (p <= 0) return;
    dbf::Table& pool = schiris(ctx).table();
    // Padding to two characters lets an empty text overwrite old letters with blanks.
    const QString l = two(letters).leftJustified(2);
    for (int r = 1; r <= pool.recordCount(); ++r) {
        dbf::Row row = pool.row(r);
        if (row.integer("nrs") != p) continue;
        row.setStr("im_turnier", l);
        row.setStr("name", row.str("name").left(37).leftJustified(37) + l);
    }
}

int enterIntoPool(const Context& ctx, int nr, const QString& tisch, const QString& key, const QString& disziplin,
                  ReuseRow reuse) {
    // The participant is looked up first, so an unknown number returns before the pool is touched
    // and no blank row is left behind.
    const int tr = participantRecord(ctx, nr);
    if (tr == 0) return 0;
    dbf::Row person = ctx.tables.use(QStringLiteral("ko_teiln")).table().row(tr);
    dbf::Table& pool = schiris(ctx).table();
    int r = 0;
    for (int i = 1; i <= pool.recordCount() && r == 0; ++i) {
        if (pool.isHidden(i)) continue;
        // releaseRow also sets the used flag, so under ReuseRow::Used a released row fits as well,
        // whichever comes first in record order.
        const bool fits = reuse == ReuseRow::Released ? pool.row(i).integer("nrs") == 0 : pool.row(i).logic("erl");
        if (fits) r = i;
    }
    if (r == 0) r = pool.appendBlank();
    dbf::Row row = pool.row(r);
    // a reused row keeps nothing of its former entry
    for (int f = 0; f < pool.fieldCount(); ++f) pool.blank(r, f);
    // A row taken over with its deletion mark would vanish at the next pack.
    if (pool.isDeleted(r)) pool.setDeleted(r, false);
    // The clock is read once, so the time shown in the display line and the one in uhrzeit, by
    // which rows are sorted and aged, are the same moment.
    const QDateTime now = ctx.clock.now();
    const QString name = person.str("name"), vorname = person.str("vorname"), verein = person.str("verein");
    row.setNum("nrs", nr);
    row.setStr("name", schiriZeile(now.time().toString(QStringLiteral("HH:mm")), nr, name, vorname, verein, tisch));
    row.setLogic("erl", false);
    row.setLogic("spielt", false);
    row.setStr("ztx", key);
    row.setDateTime("uhrzeit", now);
    row.setStr("disziplin", disziplin);
    // Built with the same number as nrs, which is what refereeFullText checks before it prefers
    // this text to the shorter display line.
    row.setStr("nameverein", nameVerein(nr, name, vorname, verein));
    return r;
}

}  // namespace referees

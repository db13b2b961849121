/*
 * Rebuilds a field in a temporary table and hands it over with replaceRecords as the last step.
 * writeBlock keeps the other disciplines' records, appends the work copy behind them and stamps
 * the new rows. doubleField takes record number and slot number as the same: it clears results,
 * appends the second half, then moves planning and entrants, which use separate fields and follow
 * different rules.
 */
#include "exchange/block_write.h"

#include "bracket/model.h"
#include "bracket/winning_sets.h"
#include "dbf/table.h"

namespace exchange {

void writeBlock(dbf::Table& zeit, const dbf::Table& work, const QString& code, bool platz3, const QString& saetze5ab) {
    const int fDisz = zeit.requireField(u"disz");
    dbf::Query others;
    others.where = [fDisz, code](const dbf::Row& r) {
        if (r.deleted()) return false;
        const QString d = r.table().str(r.recno(), fDisz);
        return d != code && d != QLatin1String("_D_");
    };
    dbf::TablePtr next = dbf::select(zeit, others);
    // With 40 records kept, first is 41, and a work copy of 16 is stamped in rows 41 to 56 while
    // the other disciplines stay untouched.
    const int first = next->recordCount() + 1;
    next->appendFrom(work);
    const int nDisz = next->requireField(u"disz"), nR1 = next->requireField(u"r1"), nR2 = next->requireField(u"r2");
    const QString mark = platz3 ? QStringLiteral("*") : QStringLiteral(" ");
    for (int r = first; r <= next->recordCount(); ++r) {
        next->setStr(r, nDisz, code);
        next->setStr(r, nR1, mark);
        next->blank(r, nR2);
    }
    // Done on next before the replacement, so that satz_5 reaches zeit in the same write.
    bracket::gew_saetze_4ab(*next, saetze5ab, code, work.recordCount());
    zeit.replaceRecords(*next);
}

namespace {

// The fields of a slot side that move with its entrant.
const char* const kEntrant[] = {"lfd_nr", "p_nr", "farb1", "spi", "ns1", "ss", "verein1", "verein2"};
// The fields a match's planning gives it.
const char* const kPlanned[] = {"t_1", "z_1", "schi"};

void copyFields(dbf::Table& t, int from, int to, const char* const* names, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int f = t.requireField(QString::fromLatin1(names[i]));
        const dbf::FieldDef& d = t.field(f);
        // Numeric fields pass through integer(), so the name lists may hold only whole-number
        // fields.
        if (d.type == 'L')
            t.setLogic(to, f, t.logic(from, f));
        else if (d.type == 'N')
            t.setNum(to, f, double(t.integer(from, f)));
        else
            t.setStr(to, f, t.str(from, f));
    }
}

// Leaves disz, setz_nr, mal and the planning fields alone: they belong to the position, not to the
// entrant who left it.
void emptySlot(dbf::Table& t, int r) {
    for (const char* f : {"lfd_nr", "p_nr", "g_nr1", "g_nr2", "s_nr", "ns1", "ns2"})
        t.setNum(r, t.requireField(QString::fromLatin1(f)), 0);
    for (const char* f : {"ss", "sg"}) t.setLogic(r, t.requireField(QString::fromLatin1(f)), false);
    for (const char* f : {"spi", "gew", "ztx", "ergebnis", "verein1", "verein2"})
        t.blank(r, t.requireField(QString::fromLatin1(f)));
    t.setStr(r, t.requireField(u"farb1"), QStringLiteral("g+"));
    t.setStr(r, t.requireField(u"farb2"), QStringLiteral("g+"));
}

}  // namespace

void doubleField(dbf::Table& work, const QString& code) {
    const int n = work.recordCount();
    dbf::TablePtr t = dbf::select(work, {});
    // every winner side cleared, every side ready
    for (int r = 1; r <= n; ++r) {
        for (const char* f : {"g_nr1", "g_nr2", "s_nr", "ns2"})
            t->setNum(r, t->requireField(QString::fromLatin1(f)), 0);
        t->blank(r, t->requireField(u"gew"));
        t->setLogic(r, t->requireField(u"sg"), false);
        t->setStr(r, t->requireField(u"farb1"), QStringLiteral("g+"));
        t->setStr(r, t->requireField(u"farb2"), QStringLiteral("g+"));
    }
    const int fDisz = t->requireField(u"disz"), fSetz = t->requireField(u"setz_nr"), fMal = t->requireField(u"mal");
    for (int k = n + 1; k <= 2 * n; ++k) {
        const int r = t->appendBlank();
        t->setStr(r, fDisz, code);
        t->setNum(r, fSetz, k);
        t->setStr(r, t->requireField(u"farb1"), QStringLiteral("g+"));
        t->setStr(r, t->requireField(u"farb2"), QStringLiteral("g+"));
    }
    for (int r = 1; r <= 2 * n; ++r) t->setNum(r, fMal, bracket::malOf(int(t->integer(r, fSetz))));
    // node k of the old field is node 2k of the new one; targets above k are moved first
    for (int k = n; k >= 1; --k) copyFields(*t, k, 2 * k, kPlanned, std::size(kPlanned));
    // With N = 8, planning went from node 3 to 6 and from 8 to 16; odd nodes still hold old values
    // until cleared here.
    for (int r = 1; r <= 2 * n; r += 2) {
        t->blank(r, t->requireField(u"t_1"));
        t->blank(r, t->requireField(u"z_1"));
        t->setNum(r, t->requireField(u"schi"), 0);
    }
    // from the last slot down, so that every target has been emptied before it is filled
    for (int k = n; k >= 2; --k) {
        // With N = 8, slots 3 and 4 go to 5 and 8. Slot 1 maps to itself and would be emptied
        // after its copy, so the loop stops at 2.
        const int target = k % 2 == 0 ? 2 * k : 2 * k - 1;
        copyFields(*t, k, target, kEntrant, std::size(kEntrant));
        emptySlot(*t, k);
    }
    // Slot 1 keeps its entrant and skips emptySlot, so its old result fields are cleared
    // separately.
    t->blank(1, t->requireField(u"ergebnis"));
    t->blank(1, t->requireField(u"ztx"));
    work.replaceRecords(*t);
}

}  // namespace exchange

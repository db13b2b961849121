/*
 * Builds the work copy in a temporary table, either as n empty slots or from chosen records of
 * zeit, then closes the open copy, saves the new table under the copy's path and reopens it. Both
 * ways end in the same positioning step, which hands the caller a cursor in slot order. The Tables
 * object holds the open copy, and the small functions further down ask it by name.
 */
#include "seeding/work_copy.h"

#include "bracket/model.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "store/tables.h"

namespace seeding {

const dbf::Structure& setzDiszStructure() {
    static const dbf::Structure s = [] {
        const dbf::Structure& z = store::def::zeit();
        dbf::Structure w;
        w.reserve(24);
        for (size_t i = 0; i < 22; ++i) w.push_back(z[i]);  // without r1 and r2
        for (const char* club : {"verein1", "verein2"}) w.push_back(dbf::C(QString::fromLatin1(club), 14));
        return w;
    }();
    return s;
}

namespace {

dbf::Cursor& opened(store::Tables& tables) {
    dbf::Cursor& c = tables.cursor(kSetzDisz);
    // The order is set before first(), which goes to the first record of the current order.
    c.setOrder(QStringLiteral("Setz_nr"));
    c.first();
    return c;
}

}  // namespace

dbf::Cursor& newWorkCopy(store::Tables& tables, const QString& code, int n) {
    dbf::TablePtr t = dbf::Table::createTemp(setzDiszStructure());
    const int fDisz = t->requireField(u"disz"), fSetz = t->requireField(u"setz_nr"), fMal = t->requireField(u"mal");
    const int fFarb1 = t->requireField(u"farb1"), fFarb2 = t->requireField(u"farb2");
    for (int k = 1; k <= n; ++k) {
        const int r = t->appendBlank();
        t->setStr(r, fDisz, code);
        t->setNum(r, fSetz, k);
        t->setNum(r, fMal, bracket::malOf(k));
        t->setStr(r, fFarb1, QStringLiteral("g+"));
        t->setStr(r, fFarb2, QStringLiteral("g+"));
    }
    // The name may still be bound to an earlier copy, so that is closed before its file is
    // replaced.
    tables.close(kSetzDisz);
    t->saveAs(tables.pathOf(kSetzDisz));
    tables.open(kSetzDisz);
    return opened(tables);
}

dbf::Cursor& workCopyFromBlock(store::Tables& tables, const dbf::Table& zeit, const std::vector<int>& records) {
    dbf::TablePtr t = dbf::Table::createTemp(setzDiszStructure());
    // the records in the order given: a block is contiguous and in slot order
    std::vector<char> wanted(size_t(zeit.recordCount()) + 1, 0);
    // The flags carry no order: 7, 5, 6 marks the same rows as 5, 6, 7, and a repeated number
    // marks one row. Each number must lie in 1..recordCount, the range the flags are sized for.
    for (int r : records) wanted[size_t(r)] = 1;
    t->appendFrom(zeit, [&wanted](const dbf::Row& r) { return wanted[size_t(r.recno())] != 0; });
    tables.close(kSetzDisz);
    t->saveAs(tables.pathOf(kSetzDisz));
    tables.open(kSetzDisz);
    return opened(tables);
}

bool workCopyOpen(store::Tables& tables) { return tables.isOpen(kSetzDisz); }
dbf::Cursor* workCopy(store::Tables& tables) { return tables.find(kSetzDisz); }
void closeWorkCopy(store::Tables& tables) { tables.close(kSetzDisz); }

bool hasRunningMatch(const dbf::Table& work) {
    const int f1 = work.requireField(u"farb1"), f2 = work.requireField(u"farb2");
    for (int r = 1; r <= work.recordCount(); ++r)
        if (work.str(r, f1).startsWith(QLatin1String("r+")) || work.str(r, f2).startsWith(QLatin1String("r+")))
            return true;
    return false;
}

}  // namespace seeding

/*
 * Adds or removes a person's number in the lock sums of the bracket sides where he stands. sperre0
 * takes the people from the match in hand, sperre2 runs through the four number fields for one
 * person, and sperre1 changes the records found by one index tag. The direction comes from
 * run.sp_ein, which must be set before the call, as must s1, s2, s3 and farb. A lock and its
 * release have to be paired, because the sums carry over from call to call.
 */
#include "bracket/locks.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/index_tags.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <algorithm>
#include <vector>

namespace bracket {

namespace {}  // namespace

void sperre1(Context& ctx, const char* tag, const char* nrField, const char* sumField, const char* flagField, int p,
             bool iri_nr) {
    if (p == 0) return;
    dbf::Table& zeit = zeitTable(ctx);
    const dbf::Tag* t = zeit.tag(QString::fromLatin1(tag));
    if (!t) return;
    const int fNr = zeit.requireField(QString::fromLatin1(nrField));
    const int fSum = zeit.requireField(QString::fromLatin1(sumField));
    const int fFlag = zeit.requireField(QString::fromLatin1(flagField));
    const int fDisz = zeit.requireField(u"disz");
    const QString own = ctx.view.m_disz.value_or(QString());
    const bool lock = ctx.run.sp_ein;
    // the records of one key stand together in the tag; the sums are no part of the key
    std::vector<int> recs;
    const QString key = store::nr3Key(p);
    // Collects the record numbers first and writes afterwards, so the walk along the tag is
    // finished before a record changes.
    for (int pos = t->find(key, dbf::Match::Exact);
         pos >= 0 && pos < t->size() && t->matches(pos, key, dbf::Match::Exact); ++pos)
        recs.push_back(t->recnoAt(pos));
    for (int rec : recs) {
        // A matching key alone is not enough; the number field itself must hold p.
        if (zeit.integer(rec, fNr) != p) continue;
        if (!iri_nr && zeit.str(rec, fDisz) == own) continue;
        const long long sum = zeit.integer(rec, fSum);
        if (lock) {
            zeit.setNum(rec, fSum, double(sum + p));
            zeit.setLogic(rec, fFlag, true);
        } else if (sum > 0) {
            // If 5 and 7 are both busy the sum is 12. Releasing 5 leaves 7 and the flag stays;
            // releasing 7 then gives 0 and clears it. The sum never drops below 0.
            const long long rest = std::max(0LL, sum - p);
            zeit.setNum(rec, fSum, double(rest));
            zeit.setLogic(rec, fFlag, rest != 0);
        } else {
            zeit.setNum(rec, fSum, 0);
            zeit.setLogic(rec, fFlag, false);
        }
    }
}

void sperre2(Context& ctx, int p, bool iri_nr) {
    if (p == 0) return;
    // Both members of a side share one sum and one flag, so a pair is locked as soon as either of
    // them is busy.
    sperre1(ctx, "n1", "lfd_nr", "ns1", "ss", p, iri_nr);
    sperre1(ctx, "n2", "p_nr", "ns1", "ss", p, iri_nr);
    sperre1(ctx, "g1", "g_nr1", "ns2", "sg", p, iri_nr);
    sperre1(ctx, "g2", "g_nr2", "ns2", "sg", p, iri_nr);
}

void sperre0(Context& ctx) {
    dbf::Table& zeit = zeitTable(ctx);
    const store::RunState& r = ctx.run;
    const SideFields& f = sideFields(r.farb);
    const int a1 = int(zeit.row(r.s1).integer(f.nr)), a2 = int(zeit.row(r.s1).integer(f.pnr));
    const int b1 = int(zeit.row(r.s2).integer(f.nr)), b2 = int(zeit.row(r.s2).integer(f.pnr));
    // The referee's number is stored in the match node s3, not with the two sides.
    if (ctx.settings.iri) sperre2(ctx, int(zeit.row(r.s3).integer("schi")), true);
    sperre2(ctx, a1, false);
    sperre2(ctx, b1, false);
    if (ctx.view.dopp.value_or(false)) {
        sperre2(ctx, a2, false);
        sperre2(ctx, b2, false);
    }
}

}  // namespace bracket

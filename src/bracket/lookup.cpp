/*
 * Converts label numbers of a bracket page into record numbers of zeit by arithmetic alone,
 * without reading the table. labelTag finds the opposing label, and BerechRecno takes both labels
 * and fills s1, s2, s3 and farb in the run state for the operations that follow.
 */
#include "bracket/lookup.h"

#include "bracket/context.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"

namespace bracket {

int labelTag(int n, int root) {
    if (n <= 0 || n == root) return 0;
    const int p = n & -n;
    const int q = n / p;
    // Label 2 gives 6 and label 6 gives 2, so the tags of a pair point at each other.
    return q % 4 == 1 ? n + 2 * p : n - 2 * p;
}

bool BerechRecno(Context& ctx, int n, int t) {
    if (!ctx.view.tStart) {
        ctx.desk.waitNotice(QStringLiteral("Zuerst Disziplin auswählen !"), 1000);
        return false;
    }
    const int tStart = *ctx.view.tStart;
    const int tversatz = ctx.run.tversatz;
    const int tskip = ctx.run.tskip;
    store::RunState& r = ctx.run;
    // Labels 2 and 6 give node 2, with sides 1 and 3 when tversatz is 0.
    const int f = (n + t) / 4;
    int i, o;
    if (n % 2 == 1) {
        i = (n + 1) / 2;
        o = (t + 1) / 2;
        r.farb = tversatz == 0 ? QStringLiteral("farb1") : QStringLiteral("farb2");
    } else {
        i = n / 2;
        o = t / 2;
        r.farb = QStringLiteral("farb2");
    }
    if (tversatz == 0) {
        r.s1 = tStart + i;
        r.s2 = tStart + o;
        r.s3 = tStart + f;
    } else {
        r.s3 = tStart + f * tskip;
        if (n % 2 == 0) {
            r.s1 = tStart + i * tskip;
            r.s2 = tStart + o * tskip;
        } else if (i < o) {
            r.s1 = r.s3 - tskip / 2;
            r.s2 = r.s3 + tskip / 2;
        } else {
            r.s1 = r.s3 + tskip / 2;
            r.s2 = r.s3 - tskip / 2;
        }
    }
    return true;
}

}  // namespace bracket

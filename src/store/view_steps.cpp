#include "store/view_steps.h"

#include "store/formset_state.h"
#include "store/run_state.h"

namespace store {

void v_rechts(FormsetState& v, RunState& run) {
    if (v.m_bild.value_or(0) <= 32) return;
    run.tskip *= 2;
    *v.m_bild /= 2;
    // the twice as wide window is the one that contains the old window
    if (v.tStart && v.anf && (*v.tStart - *v.anf) % (32 * run.tskip) != 0) *v.tStart -= 16 * run.tskip;
    ++run.tversatz;
}

}  // namespace store

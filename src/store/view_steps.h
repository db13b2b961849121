// The steps of the bracket pages' window that the bracket engine takes too, on the view state
// alone: the engine moves the window onto a match it calls or takes back without building a
// page, and the pages draw what the step left. A step writes only the view state and the run
// values; nothing is drawn.
#pragma once

namespace store {

struct FormsetState;
struct RunState;

// v_rechts: one more round cut off at the left while m_bild is above 32: tskip doubles, m_bild
// halves, tversatz counts the cut, and a start tStart off the twice as wide window's grid moves
// back by 16 * tskip onto the window that contains the old one. At 32 or below nothing changes.
void v_rechts(FormsetState& view, RunState& run);

}  // namespace store

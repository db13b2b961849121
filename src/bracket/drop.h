// The drop dispatcher of the bracket labels: a name dropped on its winner label enters a bye,
// a winner or a winner correction; a winner dropped back on a feeder label takes it back.
// What a drop changes marks zeit in the change log; the shared copies follow the redraw.
#pragma once

#include <QString>

#include <functional>

namespace bracket {

struct Context;

// The caption that name label n of the page shows now.
using CaptionOf = std::function<QString(int n)>;

// drop_haupt: name label `source` dropped on name label `target` of page 3 or 4. Labels outside
// the page's tree (the third-place box) never act.
void drop_haupt(Context& ctx, int page, int source, int target, const CaptionOf& caption);

}  // namespace bracket

// The double-click on a group of a mini bracket window (grossbild): while a bracket page is in
// front, the window's discipline becomes the shown one and the page shows the part of the
// bracket that holds the clicked group: the whole 16 field on the 16-place page, the whole 32
// field, or from 64 places the 32 positions of the clicked group's section on the 32-place page.
#pragma once

#include <QString>

namespace bracket {
struct Context;
}  // namespace bracket

namespace views {

// currentPage: the page in front; windowSize: the window's field size; n32: n32Mini of the
// clicked group. Returns whether the page was drawn.
bool grossbild(bracket::Context& ctx, int currentPage, const QString& code, int windowSize, int n32);

}  // namespace views

// The paper colour of a discipline: one number red + green * 256 + blue * 65536 (each part 0 to
// 255, white 16777215 by default), mixed in the colour dialog from its three parts or picked
// from twelve swatches. The printing routines do not read it; it tells the operator which
// paper to load.
#pragma once

#include <QString>

#include <array>

namespace output {

struct Parts {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Parts&) const = default;
};

// blue = colour / 65536, green = the rest / 256, red = what remains; each part kept to 0..255,
// so that a damaged stored value still opens the dialog on a colour it can show.
Parts splitColour(int colour);
int mixColour(const Parts& p);

struct Swatch {
    const char* shape;  // the swatch's name in the dialog
    Parts colour;
};
const std::array<Swatch, 12>& swatches();

}  // namespace output

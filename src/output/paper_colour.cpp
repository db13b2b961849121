/*
 * Converts a colour number into three parts and back by base-256 arithmetic, and hands out a fixed
 * swatch table by reference.
 */
#include "output/paper_colour.h"

#include <algorithm>

namespace output {

Parts splitColour(int colour) {
    const long long c = std::max(0, colour);
    // 9089279 gives blue 138 and rest 45311, which splits into green 176 and red 255. Above
    // 16777215 blue would exceed 255 and is cut.
    const int blue = int(c / 65536), rest = int(c % 65536);
    return {std::clamp(rest % 256, 0, 255), std::clamp(rest / 256, 0, 255), std::clamp(blue, 0, 255)};
}

int mixColour(const Parts& p) { return p.red + p.green * 256 + p.blue * 65536; }

const std::array<Swatch, 12>& swatches() {
    static const std::array<Swatch, 12> s{{
        {"Shape_blau", {0, 0, 255}},
        {"Shape_rot", {247, 0, 0}},
        {"Shape_grün", {0, 221, 0}},
        {"Shape_gelb", {251, 251, 0}},
        {"Shape_orange", {249, 124, 0}},
        {"Shape_horange", {255, 176, 138}},
        {"Shape_hgrün", {187, 255, 119}},
        {"Shape_hgelb", {255, 255, 170}},
        {"Shape_hrot", {255, 140, 140}},
        {"Shape_ws", {255, 255, 255}},
        {"Shape_hblau", {0, 255, 255}},
        {"Shape_grau", {205, 205, 205}},
    }};
    return s;
}

}  // namespace output

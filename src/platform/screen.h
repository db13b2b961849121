// The size of the screen and of its work area (what a maximised window covers), as the window
// system reports them. The mini brackets and the table windows place and size themselves by
// these figures; the tests set them.
#pragma once

namespace platform {

struct ScreenMetrics {
    int width = 1280;  // the whole screen
    int height = 1024;
    int workWidth = 1280;  // a maximised window
    int workHeight = 964;
    bool operator==(const ScreenMetrics&) const = default;
};

}  // namespace platform

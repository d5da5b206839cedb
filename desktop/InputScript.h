#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace desktop {

// A recorded session: one event per line, either a touch "<frame> began|moved|ended <x> <y>" (x and y
// in design points), the application leaving and coming back, "<frame> background|foreground", or a
// key pressed, "<frame> key <name>" (SDL's one-word key name: "F3", "Space", "R"). Blank lines and
// lines starting with '#' are skipped.
struct ScriptedTouch {
    uint64_t frame;
    engine::TouchPhase phase;
    engine::Point location;
};

struct ScriptedLifecycle {
    uint64_t frame;
    bool background;  // false: foreground
};

struct ScriptedKey {
    uint64_t frame;
    std::string name;
};

struct InputScript {
    std::vector<ScriptedTouch> touches;        // in frame order
    std::vector<ScriptedLifecycle> lifecycle;  // in frame order
    std::vector<ScriptedKey> keys;             // in frame order
    std::string error;  // "line N: reason" for the first bad line; empty when the script is good
};

InputScript parseInputScript(const std::string& text);

}  // namespace desktop

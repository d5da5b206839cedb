#pragma once
#include <cstdint>

namespace desktop {

// What one frame cost, as the frame-time overlay shows it.
struct FrameStats {
    double frameMs = 0;      // the director's work on the frame (the pacing wait not counted)
    double physicsMs = 0;    // the running world's last step, by Box2D's own profile
    uint64_t drawCalls = 0;  // the scene's, the overlay's own not counted
    int bodies = 0;          // in the running world
};

}  // namespace desktop

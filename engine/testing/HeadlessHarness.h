#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Geometry.h"
#include "engine/core/LogCapture.h"
#include "engine/testing/BridgeRecorder.h"

namespace engine {

class Scene;

struct HarnessOptions {
    Size frameSize{640, 1136};  // pixels
    Language language = Language::English;
    uint32_t seed = 1;
    int64_t clockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
};

// Boots the director headless for a test: a view of the given frame size with the game's design
// resolution (320 x 568, fixed width), a fresh temporary writable directory, a fixed language, a
// seeded random source, particle systems seeded as at process start, a manual clock, settings that
// start empty, sounds found through the search paths as the runner finds them, and a recorder standing
// in for the Java side. Frames advance only through `step`, at 1/60 s each. Captures the log while it lives;
// ends every scene and removes the directory when it goes.
class HeadlessHarness {
public:
    static constexpr float kFrameTime = 1.0f / 60;

    explicit HeadlessHarness(const HarnessOptions& options = {});
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    void runScene(Scene* scene);
    void step(int frames = 1);

    // Touches in design points, delivered in the next frame's event phase.
    void touchBegan(const Point& location, int id = 0);
    void touchMoved(const Point& location, int id = 0);
    void touchEnded(const Point& location, int id = 0);
    // The platform took the touch away (a call, a system gesture): no end comes for it.
    void touchCancelled(const Point& location, int id = 0);
    // Began, one frame, ended, one frame. The point is copied: it often belongs to the node the tap
    // removes.
    void tap(Point location, int id = 0);

    // Ends with "/".
    const std::string& writableDir() const { return writableDir_; }
    LogCapture& log() { return *log_; }
    // Every call the game made to the Java side, in order.
    BridgeRecorder& bridge() { return *bridge_; }

private:
    std::string writableDir_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<BridgeRecorder> bridge_;
};

}  // namespace engine

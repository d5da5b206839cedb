#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/LogCapture.h"
#include "engine/input/Touch.h"

class GameScene;

namespace engine {
class SdlFrameRenderer;
}

namespace autoplay {

// How a run starts: as `zorvel --headless --stage <stage> --data <dataDir> --seed <seed> --clock <clock>`
// does, so that the touches it records replay the same run through the runner.
struct AutoplayOptions {
    std::string stage;    // "area1-4"
    std::string dataDir;  // the writable directory (progress, settings); ends with "/"
    std::string assetsDir;
    uint32_t seed = 1;
    int64_t clock = 1767225600;
    engine::Size frame{320, 568};  // pixels; the content folder follows as in the runner
    uint64_t frameCap = 60 * 60 * 5;
    // Empty: nothing is drawn. Otherwise every frame is drawn headless on this backend ("software",
    // "opengles2", "opengl" or "auto", as the runner's --renderer), so that the last one can be saved.
    std::string renderer;
};

// One shot: fired when the gun's sweep shows `degree` (even, -90..90). The jet may be opened
// `jetAfterFrames` into the flight and fired when its arrow shows `jetDegree`. The finger may be held
// down over frames of the flight, counted from the shot or from the jet's touch (it sticks the mold to
// what it hits); where the jet is allowed, a hold before the jet would open it instead (an error).
struct Shot {
    int degree = 0;
    int delayFrames = 0;  // frames waited before the sweep is watched (moving parts move on meanwhile)
    std::optional<std::pair<int, int>> holdFrames;  // from, to
    std::optional<int> jetDegree;
    int jetAfterFrames = 10;
    uint64_t frameLimit = 0;  // frames this shot may take; 0: only the run's cap
};

struct FlightEnd {
    uint64_t frame;
    std::string how;  // "aiming", "clear", "frame cap"
};

// Runs one stage headless on the real screens, frame by frame at 1/60 s, tapping the real buttons and
// recording every touch as a replayable `--input` script. One run per process at a time: the
// catalogs, the game data store and the director are per process, and each run starts them afresh.
class StageAutoplay {
public:
    // A fresh writable directory in which the player holds `molds` molds, none on the tree, the
    // tree's growth clock at `clock`. False when it cannot be written.
    static bool prepareDataDir(const std::string& dir, int molds, int64_t clock);

    explicit StageAutoplay(AutoplayOptions options);
    ~StageAutoplay();
    StageAutoplay(const StageAutoplay&) = delete;
    StageAutoplay& operator=(const StageAutoplay&) = delete;

    // Opens the stage and taps through its introduction to aiming; false (see error()) otherwise.
    bool start();
    // Fires one shot and steps until aiming returns, the clear starts or the frame cap is reached.
    bool play(const Shot& shot);

    bool cleared() const;
    int moldsUsed() const;
    double playTime() const;  // milliseconds
    uint64_t frames() const { return frame_; }
    const std::vector<FlightEnd>& flightEnds() const { return flightEnds_; }
    const std::string& error() const { return error_; }
    // The touches so far, one "<frame> began|moved|ended|cancelled <x> <y>" a line.
    std::string inputScript() const;
    // What the stage logged under its tag, in order.
    std::vector<std::string> stageLog() const { return log_->messages("stage"); }
    GameScene* scene() const;
    // One frame, touches queued for it first.
    void step();
    // Steps until the gun aims again or the clear starts (a robot may still be falling); false at the
    // cap.
    bool awaitAiming();
    // The last frame drawn, as PNG; false (see error()) without drawing or when it cannot be written.
    bool savePicture(const std::string& path);

private:
    void touch(engine::TouchPhase phase, const engine::Point& at);
    void tap(const engine::Point& at);
    bool passIntroduction();
    bool waitForDegree(int degree, bool arrow);
    bool fail(const std::string& why);
    bool startDrawing();

    AutoplayOptions options_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::SdlFrameRenderer> renderer_;
    bool videoStarted_ = false;
    uint64_t frame_ = 0;
    std::vector<std::string> script_;
    std::vector<FlightEnd> flightEnds_;
    std::string error_;
};

}  // namespace autoplay

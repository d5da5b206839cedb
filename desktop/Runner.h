#pragma once
#include <chrono>
#include <memory>

#include "desktop/FrameStatsOverlay.h"
#include "desktop/InputScript.h"
#include "desktop/PhysicsSession.h"
#include "desktop/RunnerOptions.h"
#include "desktop/ScratchFolder.h"

namespace engine {
class SdlFrameRenderer;
}

namespace desktop {

// The desktop program around the engine: opens a window (or runs headless), wires the mouse, the
// window's lifecycle and the runner's options to the engine, and drives the director's loop.
class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The process exit code.
    int run();

private:
    bool startVideo();
    bool startRenderer();
    bool prepareDataFolder();
    bool useScratchData();
    bool loadInputScript();
    void configureEngine();
    bool startContent();
    bool startGame();
    bool startDeveloperScene();
    bool isPhysicsScene() const;
    bool startPhysicsScene();
    // The stage of --stage, opened as stage select opens it.
    bool startStage();
    // The content folders for the frame size: HD pictures on frames wider than 1.5 x 320 pixels.
    void useContentFolders();
    void loop();
    void waitInBackground(uint64_t& frame, std::chrono::steady_clock::time_point& last);
    void playScriptedLifecycle(uint64_t frame);
    bool pumpEvents();  // false once the window is closed
    void handleMouse(int windowX, int windowY, engine::TouchPhase phase);
    void playScriptedTouches(uint64_t frame);
    void playScriptedKeys(uint64_t frame);
    // A key by SDL's name for it, from the keyboard or the input script.
    void handleKey(const std::string& name);
    void toggleLanguage();
    void toggleFrameStats();
    void shutDown();

    RunnerOptions options_;
    InputScript script_;
    size_t nextScripted_ = 0;
    size_t nextLifecycle_ = 0;
    size_t nextKey_ = 0;
    std::unique_ptr<engine::SdlFrameRenderer> renderer_;
    std::unique_ptr<FrameStatsOverlay> frameStats_;  // between the director and renderer_
    std::unique_ptr<PhysicsSession> physics_;        // with --scene physics only
    ScratchFolder scratchData_;                      // the physics scene's saves, unless --data is given
    engine::Language language_ = engine::Language::English;
    bool mouseDown_ = false;
    bool videoStarted_ = false;
};

}  // namespace desktop

#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

class GameScene;
class StageData;

namespace desktop {

class PhysicsDebugLayer;

// The physics scene for level designers: one stage screen, built by the real stage code from a stage
// file, with Box2D's debug view over its pictures and keys (below) to pause, step one frame, restart
// and reload the file after editing it. Shots are fired with the mouse as in the game; the player
// holds the 50 molds of a full tree at the start, and each stage starts at aiming, without the
// introduction panel, tutorial or message.
//
// The file is the stage's own ("area1-3" reads "area1-3.json" through the search paths) or any
// R.U.B.E. scene file; a file without a stage is shown in the first stage's frame (background, gun,
// robot pictures). Restart builds the stage again from the text last read; reload reads the file
// again first, and a file that no longer loads keeps the last good text running.
class PhysicsSession {
public:
    // Key names as SDL names them; case does not matter.
    static constexpr const char* kPauseKey = "Space";
    static constexpr const char* kStepKey = "N";
    static constexpr const char* kRestartKey = "R";
    static constexpr const char* kReloadKey = "F5";
    // Shows or hides the debug view, to see the pictures alone.
    static constexpr const char* kDebugViewKey = "D";

    // `stage` "area1-3" or empty; `file` a scene file path or empty (then the stage's own file).
    PhysicsSession(std::string stage, std::string file);

    // Reads and checks the file and runs the stage screen; false with `error` ("<file>: <reason>")
    // when the stage or the file cannot be used.
    bool start(std::string& error);
    // Whether `key` is one of the scene's keys (then it has acted on it).
    bool handleKey(const std::string& key);
    // After each frame: lays the debug view over a newly built stage and ends a single step.
    void afterFrame();

    // The stage screen shown.
    GameScene* game() const;
    const std::string& filePath() const { return path_; }

private:
    bool findStage(std::string& error);
    bool findFile(std::string& error);
    // The file's text, checked by loading it into a scratch world; false with `error` otherwise.
    bool readFile(std::string& text, std::string& error) const;
    void loadResources(GameScene* game);
    void fillHand();
    // A new stage screen from the text last read, shown at once.
    void runStage();
    void togglePause();
    void step();
    void restart();
    void reload();
    void skipIntroduction(GameScene* shown);
    void toggleDebugView();

    std::string stageName_;
    std::string path_;
    std::string text_;
    StageData* stage_ = nullptr;
    engine::RefPtr<engine::Scene> scene_;
    PhysicsDebugLayer* debugLayer_ = nullptr;  // in scene_'s graph once built
    bool stepping_ = false;
    bool debugShown_ = true;
};

}  // namespace desktop

/*
 * Plays a whole run inside the constructor and leaves the resulting world in place to be measured.
 * Failures do not throw: they set the error text and end the constructor early, so callers check
 * ready() before using the run. The counting methods return 0 while there is no run or scene.
 */
#include "HeavyStage.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "GameScene.h"
#include "engine/core/Clock.h"
#include "vaskel/GameData.h"

HeavyStage::HeavyStage(int molds, const engine::Size& frame) {
    dataDir_ = (std::filesystem::temp_directory_path() / ("zorvel-heavy-stage-" + std::to_string(getpid())))
                   .string() +
               "/";
    // The process id keeps simultaneous processes apart, but ids get reused, so leftovers of an
    // earlier run are cleared first.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    autoplay::AutoplayOptions options;
    options.stage = kStage;
    options.dataDir = dataDir_;
    options.assetsDir = ZORVEL_ASSETS_DIR;
    options.frame = frame;
    options.frameCap = 60 * 60 * 60;  // an hour of frames: a hundred shots take about ten minutes
    if (!autoplay::StageAutoplay::prepareDataDir(dataDir_, std::min(molds, GameData::kFullMolds),
                                                 options.clock)) {
        error_ = "cannot write " + dataDir_;
        return;
    }
    run_ = std::make_unique<autoplay::StageAutoplay>(options);
    if (!run_->start()) {
        error_ = run_->error();
        return;
    }
    for (int shot = 0; shot < molds && !run_->cleared(); ++shot) {
        // The last shot skips the refill, as no later shot needs a mold. Shots alternate between
        // -8 and 8 degrees, and clearing the stage ends the loop early, so molds() can be below
        // the number asked for.
        if (shot + 1 < molds) refillHandBeforeTheLast();
        autoplay::Shot held;
        held.degree = shot % 2 ? 8 : -8;
        held.holdFrames = std::make_pair(1, 600);
        if (!run_->play(held)) {
            error_ = "shot " + std::to_string(shot + 1) + ": " + run_->error();
            return;
        }
    }
}

void HeavyStage::refillHandBeforeTheLast() {
    // A player holds at most 50 molds, and aiming with none left opens a dialog. Past 50 shots, an
    // hour passes for the tree (it grows one a minute) and the player harvests it all.
    GameData* data = GameData::getInstance();
    if (data->getCurMolds() > 1) return;
    engine::Clock::advance(60.0 * 60);
    data->updateMold();
    data->moveMoldToCur(data->getWaitMolds());
}

HeavyStage::~HeavyStage() {
    // Members are destroyed only after this body, so the run is ended explicitly before its data
    // directory is deleted.
    run_.reset();
    std::filesystem::remove_all(dataDir_);
}

// The scene keeps ownership of the world; the pointer must not outlive this object.
b2World* HeavyStage::world() const {
    GameScene* scene = run_ ? run_->scene() : nullptr;
    return scene ? scene->world.get() : nullptr;
}

int HeavyStage::molds() const {
    return run_ ? run_->moldsUsed() : 0;
}

int HeavyStage::bodies() const {
    return world() ? world()->GetBodyCount() : 0;
}

int HeavyStage::joints() const {
    return world() ? world()->GetJointCount() : 0;
}

int HeavyStage::awakeBodies() const {
    int awake = 0;
    if (!world()) return 0;
    // Static bodies are left out, so the count covers only bodies that can move.
    for (b2Body* body = world()->GetBodyList(); body; body = body->GetNext())
        if (body->IsAwake() && body->GetType() != b2_staticBody) ++awake;
    return awake;
}

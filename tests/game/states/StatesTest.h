#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameScene.h"
#include "engine/core/Device.h"
#include "engine/core/Geometry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace statestest {

// A headless director on the game's own content (SD, 320 x 568 points on a 320 x 568 frame) with the
// catalogs, the store and the caches fresh for each test. The player holds 10 molds.
class StatesTest : public ::testing::Test {
protected:
    void TearDown() override;

    void boot(engine::Language language = engine::Language::English, int molds = 10);
    // Opens the stage ("area1-4") as stage select does and steps until its first state has started.
    GameScene* openStage(const std::string& name);
    // Steps until the running state is a T, at most `frames` frames; whether it got there.
    template <typename T>
    bool stepUntilState(int frames);
    template <typename T>
    T* state() const {
        return scene ? dynamic_cast<T*>(scene->getCurrentState()) : nullptr;
    }
    // What a new process would see: the store read again from the settings and files on disk.
    void restartStore();

    engine::HeadlessHarness& harness() const { return *harness_; }
    // Whether the sprite shows that frame of the cache.
    static bool shows(const engine::Node* node, const std::string& frame);
    // The children of `parent` that show that frame.
    static std::vector<engine::Node*> childrenShowing(const engine::Node* parent, const std::string& frame);
    size_t bridgeCalls(const std::string& method) const;

    GameScene* scene = nullptr;

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
};

template <typename T>
bool StatesTest::stepUntilState(int frames) {
    for (int i = 0; i <= frames; ++i) {
        if (state<T>()) return true;
        if (i < frames) harness().step();
        scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    }
    return false;
}

}  // namespace statestest

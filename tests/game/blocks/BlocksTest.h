#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/game/TouchesBeneath.h"

namespace blockstest {

// A booted headless director (320 x 568 points on a 320 x 568 frame, content scale 1) whose content
// comes from tests/data/blocks (atlases, the dialog background) and tests/data/labels (a bitmap
// font), with empty sprite-frame and texture caches before and after each test.
class BlocksTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::HeadlessHarness& harness() { return *harness_; }
    engine::LogCapture& log() { return harness_->log(); }
    // Adds the frames of blocks.plist to the sprite-frame cache.
    void loadBlocksAtlas();
    // Runs an empty scene and returns it, for tests that place nodes on a running scene.
    engine::Scene* runEmptyScene();
    // A fixed-priority listener that claims every touch reaching it (what lies beneath), counting them.
    int* countTouchesBeneath();

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
    gametest::TouchesBeneath beneath_;
};

}  // namespace blockstest

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "B2BodyNode.h"
#include "FixtureStage.h"
#include "GameScene.h"
#include "engine/core/Geometry.h"
#include "engine/testing/HeadlessHarness.h"

namespace stagetest {

// A headless director on a content folder laid out as assets/ (the game's own unless contentRoot says
// otherwise; SD pictures, content scale 1), with every catalog, the game data store and the
// body-shape catalog fresh for each test and the trail countdown at 0. The player holds `molds` molds
// when the store is first read.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the harness on a frame of that many pixels (design width 320).
    void boot(const engine::Size& frame = engine::Size(320, 568), int molds = 10);
    // Opens the stage ("area1-3") as the runner's --stage does and steps until it is aiming (its
    // explain, tutorial or dialog has handed over, see passIntroduction) and touches reach it (the fade
    // is over).
    GameScene* openStage(const std::string& name);
    // Through the stage's introduction panel, message and tutorial to aiming; whether it got there.
    bool passIntroduction();
    // Opens the stage and steps only until its screen is built (no world step has run yet).
    GameScene* openStageFirstFrame(const std::string& name);
    // Steps until the running state is a T, at most `frames` frames; whether it got there.
    template <typename T>
    bool stepUntilState(int frames);
    // Steps until the running state is a T, at most `frames` frames; the frames it took, or -1.
    template <typename T>
    int framesUntil(int frames);
    const char* stateName() const;
    // The content folder the stage screen reads (laid out as assets/): the game's own.
    virtual std::string contentRoot() const;
    // The fixture folder, searched before the content; written by the test.
    std::string fixtureDir() const;
    // Writes a file into the fixture folder.
    void writeFixture(const std::string& name, const std::string& text);
    // The fixture stage replaces the game's stage file of that name ("area1-4").
    void writeStage(const std::string& name, const std::vector<FixtureBody>& bodies);
    // Takes over the stage screen: a state that does nothing, so a test drives the rules itself.
    void holdStates();
    // The nodes of the world's bodies of that type, in body order.
    std::vector<B2BodyNode*> nodesOfType(const std::string& type) const;
    // The node of the body whose x is `x` metres (fixture bodies are told apart by position).
    B2BodyNode* nodeAtX(float x) const;

    engine::HeadlessHarness& harness() { return *harness_; }
    // Lines logged at warning or error level.
    std::vector<std::string> problems() const;
    std::vector<std::string> stageLines() const;
    size_t stageLinesContaining(const std::string& part) const;

    GameScene* scene = nullptr;

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
};

template <typename T>
bool StageTest::stepUntilState(int frames) {
    for (int i = 0; i <= frames; ++i) {
        if (scene && dynamic_cast<T*>(scene->getCurrentState())) return true;
        if (i < frames) harness().step();
    }
    return false;
}

template <typename T>
int StageTest::framesUntil(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (dynamic_cast<T*>(scene->getCurrentState())) return i;
        harness().step();
    }
    return -1;
}

}  // namespace stagetest

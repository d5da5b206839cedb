// Stage files the content check refuses, played anyway (a fixture in tests/data/faults/stages takes the
// place of a real stage): the stage screen shows with what could be built, says what is wrong, plays
// on, and the player leaves it through the menu back to stage select.
#include <string>
#include <vector>

#include "GameStateBeforeShoot.h"
#include "GameStateExplain.h"
#include "StageSelectScene.h"
#include "StageTest.h"
#include "VaskButton.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

namespace stagetest {
namespace {

struct BadStage {
    const char* file;                   // in tests/data/faults/stages
    std::vector<std::string> reported;  // parts of the problems logged
    int bodies;                         // in the world, the spike bar's included
};

const BadStage kBadStages[] = {
    {"missing_frames.json",
     {"body \"keeper\": no sprite frame robo_missing.png; the body shows nothing",
      "body \"floor\": no sprite frame pattern_missing.png for its pattern"},
     3},
    // Its robot falls at once and is destroyed; the other one keeps the stage going.
    {"unknown_enemy.json", {"robo_nothing", "destroyed: robot of no known kind; 1 left"}, 5},
    {"no_robot.json", {"the stage has no robot"}, 3},
    {"joint_to_a_missing_body.json", {"only the spike bar is built", "the stage has no robot"}, 1},
    {"joint_of_a_body_to_itself.json", {"\"bodyA\" and \"bodyB\" are the same body"}, 1},
    {"joint_limits_inverted.json", {"\"lowerLimit\" is above \"upperLimit\""}, 1},
};

// Where the player's finger finds a node, in design points.
engine::Point onScreen(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

class BadStageContentTest : public StageTest {
protected:
    template <typename T>
    T* runningLayer() const {
        return VaskelScene::layerOf<T>(engine::Director::getInstance()->getRunningScene());
    }
    bool problemsContain(const std::string& part) const {
        for (const std::string& line : problems())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Plays until aiming again (a destruction may be under way), at most `frames` frames.
    bool stepUntilAiming(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState())) return true;
            harness().step();
        }
        return false;
    }
};

TEST_F(BadStageContentTest, StageShowsWhatItCanAndThePlayerLeavesThroughTheMenu) {
    for (const BadStage& bad : kBadStages) {
        SCOPED_TRACE(bad.file);
        boot();
        std::string text;
        ASSERT_TRUE(
            engine::FileUtils::readFile(std::string(ZORVEL_TEST_DATA) + "/faults/stages/" + bad.file, text));
        writeFixture("area1-4.json", text);

        ASSERT_NE(openStage("area1-4"), nullptr);
        EXPECT_EQ(scene->world->GetBodyCount(), bad.bodies);
        harness().step(120);  // two seconds of play
        ASSERT_TRUE(stepUntilAiming(900)) << stateName();
        for (const std::string& part : bad.reported)
            EXPECT_TRUE(problemsContain(part) || stageLinesContaining(part) > 0)
                << part << " in " << ::testing::PrintToString(problems());

        harness().tap(onScreen(scene->menuButton));
        ASSERT_NE(dynamic_cast<GameStateExplain*>(scene->getCurrentState()), nullptr) << stateName();
        harness().tap(engine::Point(30, 170));  // the panel's way back
        for (int frame = 0; frame < 60 && !runningLayer<StageSelectScene>(); ++frame) harness().step();
        EXPECT_NE(runningLayer<StageSelectScene>(), nullptr) << "back at stage select";
        TearDown();
    }
}

}  // namespace
}  // namespace stagetest

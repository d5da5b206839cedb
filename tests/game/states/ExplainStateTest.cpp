/*
 * Checks the panel shown when a stage opens: its stars, the best record and the ways to leave it.
 * Records are put into GameData before openStage, because the panel is filled from them when the
 * state is entered. The helpers read the panel's direct children by type or image. Start then
 * leads to the tutorial, the message dialog or aiming, depending on the stage, and back leaves the
 * stage.
 */
#include <functional>
#include <string>
#include <vector>

#include "GameStateBeforeShoot.h"
#include "GameStateDialog.h"
#include "GameStateExplain.h"
#include "GameStateTutorial.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StatesTest.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace statestest {
namespace {

const engine::Point kStart(160, 170);

class ExplainStateTest : public StatesTest {
protected:
    // The panel's TrueType texts, in order.
    std::vector<std::string> texts() const {
        // Tests pick texts by index, and index 1 is the star count such as 2/3, so a new label
        // placed before it shifts them.
        std::vector<std::string> found;
        for (engine::Node* child : state<GameStateExplain>()->getPanel()->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) found.push_back(label->getString());
        return found;
    }
    // Gives the first child of that type or null, and null is how a test sees that a field is not
    // shown.
    template <typename T>
    T* child() const {
        for (engine::Node* node : state<GameStateExplain>()->getPanel()->getChildren())
            if (auto* found = dynamic_cast<T*>(node)) return found;
        return nullptr;
    }
};

TEST_F(ExplainStateTest, ANeverClearedStageShowsNoStarsAndNoBestRecord) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    auto* explain = state<GameStateExplain>();
    ASSERT_NE(explain, nullptr);
    engine::Sprite* panel = explain->getPanel();
    EXPECT_EQ(panel->getParent(), scene->dialogNode);
    EXPECT_EQ(panel->getOpacity(), 120);
    // With cascading off, the panel's opacity of 120 applies to its background alone and the stars
    // and texts on it stay fully visible.
    EXPECT_FALSE(panel->isCascadeOpacityEnabled());
    EXPECT_EQ(childrenShowing(panel, "unclear_star.png").size(), 3u);
    EXPECT_TRUE(childrenShowing(panel, "clear_star.png").empty());
    EXPECT_TRUE(childrenShowing(panel, "bg_new_record.png").empty());
    EXPECT_EQ(child<TimeField>(), nullptr);
    std::vector<std::string> shown = texts();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1], "0/3");
    float h = engine::Director::getInstance()->getVisibleSize().height;
    std::vector<engine::Node*> stars = childrenShowing(panel, "unclear_star.png");
    // The stars run downwards from h - 150 in steps of 50, so the three sit at h - 150, h - 200
    // and h - 250.
    for (size_t i = 0; i < stars.size(); ++i)
        EXPECT_EQ(stars[i]->getPosition(), engine::Point(40, h - 150 - 50 * static_cast<float>(i)));
}

TEST_F(ExplainStateTest, AClearedStageLightsItsStarsAndShowsTheBestRecord) {
    boot();
    StageData* stage = StageLaunch::findStage("area1-4");
    ASSERT_NE(stage, nullptr);
    StageUData* record = GameData::getInstance()->getOrCreate(stage);
    record->setMoldNum(4);  // [9999, 4, 2]: two stars
    // 65340 ms are 1 minute, 5 seconds and 34 hundredths, shown as 1:5:34 without leading zeros.
    record->setTime(65340);
    ASSERT_NE(openStage("area1-4"), nullptr);
    engine::Sprite* panel = state<GameStateExplain>()->getPanel();
    std::vector<engine::Node*> lit = childrenShowing(panel, "clear_star.png");
    std::vector<engine::Node*> unlit = childrenShowing(panel, "unclear_star.png");
    ASSERT_EQ(lit.size(), 2u);
    ASSERT_EQ(unlit.size(), 1u);
    // Stars light from the top: the lower of the two lit ones still lies above the unlit one, as y
    // grows upwards.
    EXPECT_GT(lit[1]->getPositionY(), unlit[0]->getPositionY());
    EXPECT_EQ(texts()[1], "2/3");
    EXPECT_EQ(childrenShowing(panel, "bg_new_record.png").size(), 1u);
    EXPECT_EQ(childrenShowing(panel, "text_best_record.png").size(), 1u);
    ASSERT_NE(child<UseMoldField>(), nullptr);
    EXPECT_EQ(child<UseMoldField>()->getLabel()->getString(), "4");
    EXPECT_EQ(child<TimeField>()->getLabel()->getString(), "1:5:34");
}

TEST_F(ExplainStateTest, StarsWithoutABestTimeShowTheMissingTime) {
    boot();
    StageUData* record = GameData::getInstance()->getOrCreate(StageLaunch::findStage("area1-4"));
    record->setMoldNum(3);
    // The mold count alone is enough for the record to be shown. A time of -1 ms equals -1 minute
    // plus 59999 ms, which gives the text -1:59:99.
    record->setTime(-1.0);
    ASSERT_NE(openStage("area1-4"), nullptr);
    EXPECT_EQ(child<TimeField>()->getLabel()->getString(), "-1:59:99");
}

// Start fires on touch down; lifting that finger must not fire a mold in the state that follows.
TEST_F(ExplainStateTest, StartLeadsToTutorialMessageOrAimingAndFiresNoMold) {
    struct Case {
        const char* stage;
        // Called after the step, so it looks at the state the scene has by then and not at the one
        // present when the case was listed.
        std::function<bool()> reached;
    };
    for (const Case& c : {Case{"area1-1", [this] { return state<GameStateTutorial>() != nullptr; }},
                          Case{"area1-5", [this] { return state<GameStateDialog>() != nullptr; }},
                          Case{"area1-4", [this] { return state<GameStateBeforeShoot>() != nullptr; }}}) {
        SCOPED_TRACE(c.stage);
        boot();
        ASSERT_NE(openStage(c.stage), nullptr);
        ASSERT_NE(state<GameStateExplain>(), nullptr);
        // Down and up are sent apart, with a step between them, so the state has already changed
        // when the finger lifts and the new state receives the lift. The 60 steps afterwards give
        // a wrongly fired mold time to be counted.
        harness().touchBegan(kStart);
        harness().step();
        EXPECT_TRUE(c.reached());
        harness().touchEnded(kStart);
        harness().step(60);
        EXPECT_EQ(scene->shootMoldCount, 0);
        TearDown();
    }
}

TEST_F(ExplainStateTest, TheMenuOpensThePanelAgainAndStartReturnsToAiming) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    state<GameStateExplain>()->startGame();
    ASSERT_TRUE(stepUntilState<GameStateBeforeShoot>(0));
    harness().step(2);
    scene->doMenu();
    ASSERT_NE(state<GameStateExplain>(), nullptr);
    harness().tap(kStart);
    EXPECT_TRUE(stepUntilState<GameStateBeforeShoot>(0));
}

TEST_F(ExplainStateTest, BackGoesToStageSelect) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    // Serves for comparison and is not dereferenced later, since the stage screen may be gone once
    // the scene has changed.
    GameScene* stageScreen = scene;
    harness().tap(engine::Point(30, 170));
    harness().step(40);
    EXPECT_NE(VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene()),
              stageScreen);
}

}  // namespace
}  // namespace statestest

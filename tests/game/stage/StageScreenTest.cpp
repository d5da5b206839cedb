/*
 * Checks the opened stage screen rather than its play: where layers and buttons sit on two screen
 * heights, whether the stages of area 1 build without a logged problem, and what the tutorial
 * stage shows. Each test boots, lets openStage step through to aiming and then reads the scene as
 * it stands.
 */
#include <string>

#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "HaveMoldField.h"
#include "StageData.h"
#include "StageTest.h"
#include "VaskButton.h"
#include "engine/scene/Director.h"

namespace stagetest {
namespace {

struct LayoutCase {
    engine::Size frame;
    // Both rows come to the frame height less 430: 568 gives 138 and 480 gives 50.
    float playAreaY;
};

class LayoutTest : public StageTest, public ::testing::WithParamInterface<LayoutCase> {};

// The play area touches the top of every screen; states and HUD are children of the scene itself, so
// they keep their place while the destruction zooms the game layer.
TEST_P(LayoutTest, PlayAreaAndStateNodeHangFromTheTop) {
    boot(GetParam().frame);
    ASSERT_NE(openStage("area1-3"), nullptr);
    EXPECT_FLOAT_EQ(scene->gameLayer->getPositionY(), GetParam().playAreaY);
    EXPECT_FLOAT_EQ(scene->gameLayer->getPositionX(), 0);
    EXPECT_FLOAT_EQ(scene->getStateNode()->getPositionY(), GetParam().playAreaY);
    EXPECT_EQ(scene->getStateNode()->getParent(), scene);
    // The orders 60, 65 and 70 draw the HUD over the states and dialogs over both.
    EXPECT_EQ(scene->getStateNode()->getLocalZOrder(), 60);
    EXPECT_EQ(scene->hudNode->getParent(), scene);
    EXPECT_EQ(scene->hudNode->getLocalZOrder(), 65);
    EXPECT_EQ(scene->dialogNode->getParent(), scene);
    EXPECT_EQ(scene->dialogNode->getLocalZOrder(), 70);
    float h = engine::Director::getInstance()->getVisibleSize().height;
    // Both buttons are measured from the right and top edges: on a 568 high screen retry lies at
    // (226, 544) and menu at (280, 544).
    EXPECT_EQ(scene->retryButton->getPosition(), engine::Point(320 - 24 - 70, h - 24));
    EXPECT_EQ(scene->menuButton->getPosition(), engine::Point(320 - 40, h - 24));
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(LayoutCase{engine::Size(320, 568), 138},
                                           LayoutCase{engine::Size(320, 480), 50}));

class AreaOneTest : public StageTest, public ::testing::WithParamInterface<int> {};

TEST_P(AreaOneTest, BuildsWithoutAnErrorLine) {
    boot();
    std::string name = "area1-" + std::to_string(GetParam());
    ASSERT_NE(openStage(name), nullptr) << stateName();
    EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
    // The spike bar is drawn where it lies from the start.
    bool barFound = false;
    for (engine::Node* child : scene->gameLayer->getChildren()) {
        // The bar is known only by its z-order of 55. Without barFound the test would pass even if
        // no child had that order.
        if (child->getLocalZOrder() == 55) {
            barFound = true;
            EXPECT_FLOAT_EQ(child->getPositionX(), 0);
            EXPECT_FLOAT_EQ(child->getPositionY(), -30);
        }
    }
    EXPECT_TRUE(barFound);
}

// Range leaves out its end, so this runs area1-1 to area1-9.
INSTANTIATE_TEST_SUITE_P(Stages, AreaOneTest, ::testing::Range(1, 10));

TEST_F(StageTest, TutorialStageHidesTheStockAndHasHelp) {
    boot();
    ASSERT_NE(openStage("area1-1"), nullptr);
    // Asserted first, since the two checks below mean something only on a tutorial stage.
    ASSERT_TRUE(scene->getStage()->getIsTutorial());
    EXPECT_NE(scene->helpButton, nullptr);
    EXPECT_FALSE(scene->haveMoldField->isVisible());
}

}  // namespace
}  // namespace stagetest

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameStateBeforeShoot.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateSecondShoot.h"
#include "GameStateShooting.h"
#include "GoldenPicture.h"
#include "PictureCompare.h"
#include "StageTest.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace stagetest {
namespace {

const std::string kContent = std::string(ZORVEL_TEST_DATA) + "/stage/golden";
const engine::Point kTouch(160, 300);

// The stage screen on the fixture content (tests/data/stage/golden/make_fixtures.py), 320 x 568.
class StageGoldenTest : public StageTest {
protected:
    std::string contentRoot() const override { return kContent; }

    void bootOnFixture() {
        boot();
        // The panel's texts need a TrueType font: the one file taken from the game's content.
        std::filesystem::create_directories(fixtureDir());
        std::filesystem::create_directory_symlink(std::string(ZORVEL_SOURCE_DIR) + "/assets/gamedata/fonts",
                                                  fixtureDir() + "fonts");
    }

    // The running scene drawn on black and compared with tests/data/stage/golden/<name>.png; the
    // picture's path, empty when it could not be drawn.
    std::string expectPicture(const std::string& name) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
        std::string shot = harness().writableDir() + name + ".png";
        if (!saveNodePicture(engine::Director::getInstance()->getRunningScene(), engine::Size(320, 568),
                             engine::Color4F(0, 0, 0, 1), shot))
            return "";
        // ZORVEL_UPDATE_GOLDEN=1 records new pictures after a deliberate change of the screen or of the
        // fixture's art.
        expectGoldenPicture(shot, kContent + "/" + name + ".png");
        return shot;
    }

    // The black overlay the destruction lays over the stage (under the spike bar and the effects).
    engine::Sprite* darkness() const {
        for (engine::Node* child : scene->gameLayer->getChildren()) {
            if (child->getLocalZOrder() == GameStateEnemyDestroy::kBlackZ)
                return dynamic_cast<engine::Sprite*>(child);
        }
        return nullptr;
    }
};

// Half a second into aiming: the gun has swung, its mark shows where the mold will go; the stock,
// molds used and play time in the HUD.
TEST_F(StageGoldenTest, Aiming) {
    bootOnFixture();
    ASSERT_NE(openStage("area1-1"), nullptr) << stateName();
    harness().step(30);
    ASSERT_NE(dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState()), nullptr) << stateName();
    expectPicture("aiming");
}

// The jet: the stage darkened under the flying mold, the arrow turning around it.
TEST_F(StageGoldenTest, JetOverlayUnderTheMold) {
    bootOnFixture();
    ASSERT_NE(openStage("area1-1"), nullptr) << stateName();
    harness().step(20);
    harness().tap(kTouch);
    ASSERT_TRUE(stepUntilState<GameStateShooting>(2)) << stateName();
    harness().step(12);
    harness().tap(kTouch);
    ASSERT_TRUE(stepUntilState<GameStateSecondShoot>(2)) << stateName();
    harness().step(20);
    std::string shot = expectPicture("jet");
    ASSERT_FALSE(shot.empty());
    // The area's background between the ledges, lit while aiming, is darkened to about 60%.
    Rgba lit = readPixel(kContent + "/aiming.png", 160, 330);
    Rgba dark = readPixel(shot, 160, 330);
    EXPECT_GT(lit.g, 100);
    EXPECT_NEAR(dark.g, lit.g * (255 - 100) / 255.0, 3);
}

// The end of the slow motion: the robot has hit the spike bar, its silhouette has faded in over the
// stage at full darkness, zoomed in, just before it bursts.
TEST_F(StageGoldenTest, DestructionAtFullDarkness) {
    bootOnFixture();
    ASSERT_NE(openStage("area1-2"), nullptr) << stateName();
    ASSERT_TRUE(stepUntilState<GameStateEnemyDestroy>(5)) << stateName();
    engine::Sprite* overlay = nullptr;
    for (int frame = 0; frame < 600; ++frame) {
        overlay = darkness();
        if (overlay && overlay->getOpacity() == 255) break;
        harness().step();
    }
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getOpacity(), 255);
    EXPECT_EQ(stageLinesContaining("slow motion ends: a robot touches the spike bar"), 1u)
        << ::testing::PrintToString(stageLines());
    EXPECT_EQ(stageLinesContaining("destroyed:"), 0u);
    EXPECT_GT(scene->gameLayer->getScale(), 1.7f);
    std::string shot = expectPicture("destruction");
    ASSERT_FALSE(shot.empty());
    // The area's background is black; the robot left on its ledge stays over the darkness.
    Rgba background = readPixel(shot, 250, 150);
    EXPECT_EQ(background.r + background.g + background.b, 0);
    Rgba keeper = readPixel(shot, 45, 155);
    EXPECT_EQ(keeper.b, 200);
}

}  // namespace
}  // namespace stagetest

#include <string>
#include <vector>

#include "FixtureStage.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateClear.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateExplain.h"
#include "GameStateTutorial.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StageTest.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

class PlayThroughTest : public StageTest {
protected:
    // The player's whole way through a stage: the panel, start, one shot, the destruction, the clear.
    GameScene* openWithPanel(const std::string& name) {
        if (!StageLaunch::open(name)) return nullptr;
        harness().step(2);
        while (engine::Director::getInstance()->isFading()) harness().step();
        scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
        return scene;
    }
    template <typename T>
    int framesUntil(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (dynamic_cast<T*>(scene->getCurrentState())) return i;
            harness().step();
        }
        return -1;
    }
};

TEST_F(PlayThroughTest, OneShotKnocksTheRobotOffItsPinAndTheClearIsStoredByNext) {
    boot();
    // A tall robot on a pin where the gun points two frames after start; the spike bar below both.
    FixtureBody balanced = robot("balanced", 2.95f, 2.3f);
    balanced.halfSize = b2Vec2(0.1f, 0.3f);
    writeStage("area1-4",
               {spikes("bar", 2.2f, 0.4f, 2.2f, 0.05f), wall("pin", 2.95f, 1.7f, 0.02f, 0.3f), balanced});
    ASSERT_NE(openWithPanel("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateExplain>(30), 0);
    harness().step(30);
    EXPECT_NE(dynamic_cast<GameStateExplain*>(scene->getCurrentState()), nullptr);  // the world waits
    harness().tap(engine::Point(160, 170));
    ASSERT_NE(dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState()), nullptr);
    EXPECT_EQ(scene->shootMoldCount, 0);
    harness().step(2);
    harness().tap(engine::Point(160, 300));
    EXPECT_EQ(scene->shootMoldCount, 1);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(600), 0) << stateName();
    ASSERT_GE(framesUntil<GameStateClear>(900), 0) << stateName();
    auto* clear = dynamic_cast<GameStateClear*>(scene->getCurrentState());
    harness().step(270);
    ASSERT_NE(clear->getStarNode(), nullptr);
    harness().tap(engine::Point(160, 300));
    harness().step(20);
    harness().tap(engine::Point(160, 180));  // next
    harness().step(40);
    engine::PropertyMap records = engine::readMapFromFile(harness().writableDir() + GameData::kUserDataFile);
    ASSERT_TRUE(records.contains("area1/4"));
    EXPECT_EQ(records.get("area1/4").asMap().get("bestMoldNum").asInt(), 1);
    GameScene* next = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getStage()->getID(), "area1/5");
}

// A stage without star conditions: no star can be won, so no star dialog; the run still beats the
// empty record, so the banner shows and the run is stored, and the stage still does not count as
// cleared.
TEST_F(PlayThroughTest, AClearWithoutConditionsShowsTheBannerAndStoresTheRunWithoutClearingTheStage) {
    boot();
    std::string area = engine::FileUtils::getInstance()->getStringFromFile(std::string(ZORVEL_SOURCE_DIR) +
                                                                           "/assets/gamedata/area1.plist");
    std::string conditions = "<key>starCondition</key>";
    size_t fourth = 0;
    for (int i = 0; i < 4; ++i) fourth = area.find(conditions, fourth + 1);
    ASSERT_NE(fourth, std::string::npos);
    size_t end = area.find("</array>", fourth) + std::string("</array>").size();
    area.replace(fourth, end - fourth, conditions + "<array/>");
    writeFixture("area1.plist", area);
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_EQ(scene->getStage()->getConditionNum(), 0);
    scene->shootMoldCount = 3;
    scene->playTime = 20000;
    GameStateClear* clear = GameStateClear::create();
    clear->setScene(scene);
    scene->setState(clear);
    harness().step(230);
    EXPECT_EQ(clear->getStarNode(), nullptr);
    EXPECT_FALSE(clear->isUpdateStar());
    EXPECT_TRUE(clear->isUpdateBest());
    harness().tap(engine::Point(160, 180));  // next
    harness().step(40);
    engine::PropertyMap records = engine::readMapFromFile(harness().writableDir() + GameData::kUserDataFile);
    ASSERT_TRUE(records.contains("area1/4"));
    EXPECT_EQ(records.get("area1/4").asMap().get("bestMoldNum").asInt(), 3);
    StageUData* record = GameData::getInstance()->getOrCreate(StageLaunch::findStage("area1-4"));
    EXPECT_FALSE(record->isCleared());
}

// A tutorial stage that also has a message: the tutorial comes first, and the message never shows.
TEST_F(PlayThroughTest, ATutorialStageWithAMessageStartsTheTutorial) {
    boot();
    std::string area = engine::FileUtils::getInstance()->getStringFromFile(std::string(ZORVEL_SOURCE_DIR) +
                                                                           "/assets/gamedata/area1.plist");
    std::string firstName = "<key>name</key>";
    size_t at = area.find(firstName);
    ASSERT_NE(at, std::string::npos);
    area.insert(at,
                "<key>message</key><dict><key>en</key><string>Hello</string><key>jp</key>"
                "<string>こんにちは</string></dict>");
    writeFixture("area1.plist", area);
    ASSERT_NE(openWithPanel("area1-1"), nullptr);
    ASSERT_GE(framesUntil<GameStateExplain>(30), 0);
    ASSERT_TRUE(scene->getStage()->existMessage());
    ASSERT_TRUE(scene->getStage()->getIsTutorial());
    dynamic_cast<GameStateExplain*>(scene->getCurrentState())->startGame();
    EXPECT_NE(dynamic_cast<GameStateTutorial*>(scene->getCurrentState()), nullptr);
}

}  // namespace
}  // namespace stagetest

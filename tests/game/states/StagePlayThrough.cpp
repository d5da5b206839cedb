/*
 * Drives a fixture stage from launch to its stored result. openWithPanel leaves the running
 * GameScene in the scene field, and playOneShotToClear reads that field for its state checks and
 * shot counts. The Next step is a method of its own, so a caller can look at the clear
 * presentation in between; it must come after playOneShotToClear and after the star dialog has
 * been tapped away.
 */
#include "StagePlayThrough.h"

#include "GameStateBeforeShoot.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateExplain.h"
#include "OneShotStage.h"
#include "StageLaunch.h"
#include "engine/io/PlistReader.h"
#include "vaskel/GameData.h"

namespace stagetest {

GameScene* StagePlayThrough::openWithPanel(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    harness().step(2);
    while (engine::Director::getInstance()->isFading()) harness().step();
    // Looked up after the fade has ended, so the layer comes from the scene that stays on screen.
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    return scene;
}

GameStateClear* StagePlayThrough::playOneShotToClear() {
    writeStage("area1-4", oneShotStage());
    if (!openWithPanel("area1-4")) {
        ADD_FAILURE() << "the fixture stage did not open";
        return nullptr;
    }
    if (framesUntil<GameStateExplain>(30) < 0) {
        ADD_FAILURE() << "no panel: " << stateName();
        return nullptr;
    }
    harness().step(30);
    EXPECT_NE(dynamic_cast<GameStateExplain*>(scene->getCurrentState()), nullptr);  // the world waits
    harness().tap(engine::Point(160, 170));
    if (!dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState())) {
        ADD_FAILURE() << "start did not lead to aiming: " << stateName();
        return nullptr;
    }
    // The tap that starts the game must not count as a shot as well.
    EXPECT_EQ(scene->shootMoldCount, 0);
    harness().step(2);
    harness().tap(engine::Point(160, 300));
    EXPECT_EQ(scene->shootMoldCount, 1);
    // The clear is waited for once the destruction has been seen, so the two must come in this
    // order, within 600 and then 900 frames.
    if (framesUntil<GameStateEnemyDestroy>(600) < 0 || framesUntil<GameStateClear>(900) < 0) {
        ADD_FAILURE() << "no destruction and clear: " << stateName();
        return nullptr;
    }
    return dynamic_cast<GameStateClear*>(scene->getCurrentState());
}

void StagePlayThrough::tapNextAndExpectTheClearStoredAndTheNextStage() {
    harness().tap(engine::Point(160, kNextTapY));
    harness().step(40);
    // Read from the file and not from GameData, so this shows that Next wrote the record to disk.
    engine::PropertyMap records = engine::readMapFromFile(harness().writableDir() + GameData::kUserDataFile);
    ASSERT_TRUE(records.contains("area1/4"));
    EXPECT_EQ(records.get("area1/4").asMap().get("bestMoldNum").asInt(), 1);
    GameScene* next = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getStage()->getID(), "area1/5");
}

}  // namespace stagetest

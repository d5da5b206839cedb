/*
 * Plays stages from opening to the result, one with a real shot and two with an edited copy of the
 * area data. The edited text goes out through writeFixture before the stage opens, so that the
 * stage is built from it. Each test first makes sure that its edit took effect and then follows
 * the states through to the stored record or the tutorial.
 */
#include <string>
#include <vector>

#include "FixtureStage.h"
#include "GameScene.h"
#include "GameStateClear.h"
#include "GameStateExplain.h"
#include "GameStateTutorial.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StagePlayThrough.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

using PlayThroughTest = StagePlayThrough;

TEST_F(PlayThroughTest, OneShotKnocksTheRobotOffItsPinAndTheClearIsStoredByNext) {
    boot();
    GameStateClear* clear = playOneShotToClear();
    ASSERT_NE(clear, nullptr);
    // Long enough for the star dialog, which a first clear with stars brings up before the next
    // button can be tapped.
    harness().step(270);
    ASSERT_NE(clear->getStarNode(), nullptr);
    harness().tap(engine::Point(160, kStarDialogTapY));
    harness().step(20);
    tapNextAndExpectTheClearStoredAndTheNextStage();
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
    // Each search starts one character after the previous match, so four rounds end at the fourth
    // condition list, the one of area1-4.
    for (int i = 0; i < 4; ++i) fourth = area.find(conditions, fourth + 1);
    ASSERT_NE(fourth, std::string::npos);
    size_t end = area.find("</array>", fourth) + std::string("</array>").size();
    // The key stays and its array becomes empty, so the stage is still complete but has no
    // condition to meet.
    area.replace(fourth, end - fourth, conditions + "<array/>");
    writeFixture("area1.plist", area);
    ASSERT_NE(openStage("area1-4"), nullptr);
    // Confirms that the edit hit this stage and not a neighbour; otherwise the checks below would
    // prove nothing.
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
    harness().tap(engine::Point(160, kNextTapY));
    harness().step(40);
    engine::PropertyMap records = engine::readMapFromFile(harness().writableDir() + GameData::kUserDataFile);
    ASSERT_TRUE(records.contains("area1/4"));
    EXPECT_EQ(records.get("area1/4").asMap().get("bestMoldNum").asInt(), 3);
    StageUData* record = GameData::getInstance()->getOrCreate(StageLaunch::findStage("area1-4"));
    // Being stored and being cleared are separate: the record holds 3 molds, but without a
    // condition it has no star, and so the stage does not count as cleared.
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
    // Placed before the first name key, the message becomes a sibling of that name. The check of
    // existMessage further down confirms that it belongs to area1-1.
    area.insert(at,
                "<key>message</key><dict><key>en</key><string>Hello</string><key>jp</key>"
                "<string>こんにちは</string></dict>");
    writeFixture("area1.plist", area);
    ASSERT_NE(openWithPanel("area1-1"), nullptr);
    ASSERT_GE(framesUntil<GameStateExplain>(30), 0);
    ASSERT_TRUE(scene->getStage()->existMessage());
    ASSERT_TRUE(scene->getStage()->getIsTutorial());
    // Called only after both properties are confirmed, so the result shows which of the two takes
    // precedence.
    dynamic_cast<GameStateExplain*>(scene->getCurrentState())->startGame();
    EXPECT_NE(dynamic_cast<GameStateTutorial*>(scene->getCurrentState()), nullptr);
}

}  // namespace
}  // namespace stagetest

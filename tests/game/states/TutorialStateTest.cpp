/*
 * Checks what a stage shows between the start panel and aiming: the story, the help picture, or
 * nothing. The tests open a stage, enter GameStateTutorial through the panel, doHelp or setState,
 * and then tap or look at the ModalSequence it puts into the scene's dialogNode. The flag
 * "flag_first_game" decides whether the story plays, so each test depends on its value in the
 * freshly booted store.
 */
#include <string>

#include "GameStateBeforeShoot.h"
#include "GameStateExplain.h"
#include "GameStateTutorial.h"
#include "ImageHelpSequenceChild.h"
#include "ModalSequence.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StatesTest.h"
#include "StorySequenceChild.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace statestest {
namespace {

const engine::Point kAnywhere(160, 300);

class TutorialStateTest : public StatesTest {
protected:
    // Null means that no sequence is open. The scene field must be set, so openStage comes first.
    ModalSequence* sequence() const {
        for (engine::Node* child : scene->dialogNode->getChildren())
            if (auto* found = dynamic_cast<ModalSequence*>(child)) return found;
        return nullptr;
    }
    // Taps every second until aiming starts; the number of taps, or -1 when it never does.
    int tapThrough(int most = 20) {
        // The count is of taps already made, so 0 means aiming began without one. A lone help
        // picture gives 1: wait 60 frames, tap, wait 2 more, and the next round finds aiming.
        for (int taps = 0; taps <= most; ++taps) {
            if (state<GameStateBeforeShoot>()) return taps;
            harness().step(60);
            if (state<GameStateBeforeShoot>()) return taps;
            harness().tap(kAnywhere);
            harness().step(2);
        }
        return -1;
    }
};

TEST_F(TutorialStateTest, TheFirstStartPlaysTheStoryThenTheHelpPictureAndLaterOnlyThePicture) {
    boot();
    ASSERT_NE(openStage("area1-1"), nullptr);
    state<GameStateExplain>()->startGame();
    ASSERT_NE(state<GameStateTutorial>(), nullptr);
    ASSERT_NE(sequence(), nullptr);
    EXPECT_NE(dynamic_cast<StorySequenceChild*>(sequence()->getCurrentChild()), nullptr);
    // The story and the picture each need a tap, so a single one would mean that one of them was
    // skipped.
    EXPECT_GT(tapThrough(), 1);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_game"));
    EXPECT_EQ(harness().log().count(
                  "help picture tutorial/area1-1en.png is missing or empty; the step ends at once"),
              0u);

    // The story has set the flag by now, so the same stage goes straight to its picture.
    scene->doHelp();
    ASSERT_NE(state<GameStateTutorial>(), nullptr);
    auto* help = dynamic_cast<ImageHelpSequenceChild*>(sequence()->getCurrentChild());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getImgFileName(), "tutorial/area1-1en.png");
    EXPECT_EQ(tapThrough(), 1);
}

TEST_F(TutorialStateTest, TheHelpPictureFollowsTheDeviceLanguage) {
    boot(engine::Language::Japanese);
    StageData* stage = StageLaunch::findStage("area1-3");
    EXPECT_EQ(GameStateTutorial::helpPictureFile(stage), "tutorial/area1-3jp.png");
    // The stage object stays the same, so the new file name shows that the language is read at
    // each call and not kept from boot.
    engine::Device::setLanguage(engine::Language::English);
    EXPECT_EQ(GameStateTutorial::helpPictureFile(stage), "tutorial/area1-3en.png");
}

TEST_F(TutorialStateTest, NothingToShowGoesToAimingAtOnce) {
    boot();
    // The flag rules out the story, which leaves area1-4 with nothing to show.
    GameData::getInstance()->setFlag("flag_first_game", true);
    ASSERT_NE(openStage("area1-4"), nullptr);
    GameStateTutorial* tutorial = GameStateTutorial::create();
    tutorial->setScene(scene);
    scene->setState(tutorial);
    // No frame is stepped after setState, so the change to aiming must happen within that call.
    EXPECT_NE(state<GameStateBeforeShoot>(), nullptr);
    EXPECT_EQ(sequence(), nullptr);
}

TEST_F(TutorialStateTest, ARetryMidStoryLeavesTheFlagUnset) {
    boot();
    ASSERT_NE(openStage("area1-1"), nullptr);
    state<GameStateExplain>()->startGame();
    harness().step(60);
    harness().tap(kAnywhere);
    harness().step(10);
    scene->doRetry();
    harness().step(60);
    // The flag belongs to a finished story; set any earlier, it would keep a player who retried
    // from seeing the rest.
    EXPECT_FALSE(GameData::getInstance()->getFlag("flag_first_game"));
    // The retry changes the running scene, so the old pointer must not be used for the state
    // check.
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(state<GameStateExplain>(), nullptr);
}

}  // namespace
}  // namespace statestest

#include <gtest/gtest.h>

#include <string>

#include "GameStateClear.h"
#include "GoldenPicture.h"
#include "StagePlayThrough.h"
#include "engine/scene/Director.h"

namespace stagetest {
namespace {

class ClearGoldenTest : public StagePlayThrough {
protected:
    void expectPicture(const std::string& name) {
        SCOPED_TRACE(name);
        std::string shot = harness().writableDir() + name + ".png";
        ASSERT_TRUE(saveNodePicture(engine::Director::getInstance()->getRunningScene(),
                                    engine::Size(320, 568), engine::Color4F(0, 0, 0, 1), shot));
        // The stage and the panel use the game's own art: ZORVEL_UPDATE_GOLDEN=1 records new pictures
        // after a deliberate change of either (see the tests section of README.md).
        expectGoldenPicture(shot, std::string(ZORVEL_TEST_DATA) + "/states/golden-" + name + ".png");
    }
};

// The scripted play-through's first clear: one mold, three stars, a new record; Next stores it and
// opens the next stage.
TEST_F(ClearGoldenTest, StarDialogBannerAndButtonsOfThePlayThrough) {
    boot();
    GameStateClear* clear = playOneShotToClear();
    ASSERT_NE(clear, nullptr);
    harness().step(270);  // the star dialog has settled and waits for a tap
    ASSERT_NE(clear->getStarNode(), nullptr);
    expectPicture("clear-star-dialog");
    harness().tap(engine::Point(160, kStarDialogTapY));
    harness().step(20);  // the banner has slid in; the buttons pop
    expectPicture("clear-banner");
    harness().step(40);
    expectPicture("clear-buttons");
    tapNextAndExpectTheClearStoredAndTheNextStage();
}

}  // namespace
}  // namespace stagetest

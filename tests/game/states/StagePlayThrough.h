#pragma once
#include <string>

#include "GameStateClear.h"
#include "StageTest.h"
#include "engine/scene/Director.h"

namespace stagetest {

// The player's whole way through a fixture stage: the panel, start, one shot, the destruction, the
// clear.
class StagePlayThrough : public StageTest {
protected:
    // Where the clear presentation takes its taps: the star dialog, then the next button.
    static constexpr float kStarDialogTapY = 300;
    static constexpr float kNextTapY = 180;

    // Opens the stage as stage select does and steps until its screen runs (the fade is over).
    GameScene* openWithPanel(const std::string& name);
    // Writes the one-shot stage as "area1-4", taps start on its panel, shoots once two frames later
    // and steps until the clear has begun; null (with a failure) if any step did not happen.
    GameStateClear* playOneShotToClear();
    // Taps Next once the one-shot clear's buttons show: the run of one mold is stored for "area1/4"
    // and the next stage, "area1/5", opens.
    void tapNextAndExpectTheClearStoredAndTheNextStage();
};

}  // namespace stagetest

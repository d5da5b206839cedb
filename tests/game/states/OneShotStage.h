#pragma once
#include <vector>

#include "FixtureStage.h"

namespace stagetest {

// A tall robot on a pin where the gun points two frames after start, the spike bar below both: one
// shot knocks the robot onto the bar and clears the stage.
std::vector<FixtureBody> oneShotStage();

}  // namespace stagetest

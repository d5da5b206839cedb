#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FixtureStage.h"

namespace stagetest {

// A tall robot on a pin where the gun points two frames after start, the spike bar below both: one
// shot knocks the robot onto the bar and clears the stage.
std::vector<FixtureBody> oneShotStage();

// A copy of the game's own content at `assets` (links into assets/) with the one-shot stage in
// place of each named stage ("area1-4"); the runner reads it through ZORVEL_ASSETS.
void writeAssetsWithOneShotStages(const std::filesystem::path& assets, const std::set<std::string>& stages);

}  // namespace stagetest

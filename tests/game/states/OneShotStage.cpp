/*
 * Builds a stage that one shot can clear and a content directory in which it replaces chosen
 * stages, while the rest stays linked to the game's assets.
 */
#include "OneShotStage.h"

#include <fstream>

namespace stagetest {

std::vector<FixtureBody> oneShotStage() {
    FixtureBody balanced = robot("balanced", 2.95f, 2.3f);
    // Tall and narrow, so a hit tips it over. Its lower edge at 2.3 - 0.3 = 2.0 rests on the pin's
    // top at 1.7 + 0.3.
    balanced.halfSize = b2Vec2(0.1f, 0.3f);
    return {spikes("bar", 2.2f, 0.4f, 2.2f, 0.05f), wall("pin", 2.95f, 1.7f, 0.02f, 0.3f), balanced};
}

void writeAssetsWithOneShotStages(const std::filesystem::path& assets, const std::set<std::string>& stages) {
    namespace fs = std::filesystem;
    fs::path real = fs::path(ZORVEL_SOURCE_DIR) / "assets";
    fs::create_directories(assets / "stages");
    for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
        // The stages directory must be a real one: through a link, the files written below would
        // land in the game's own assets.
        if (entry.path().filename() != "stages")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(real / "stages")) {
        if (!stages.count(entry.path().stem().string()))
            fs::create_symlink(entry.path(), assets / "stages" / entry.path().filename());
    }
    std::string json = stageJson(oneShotStage());
    for (const std::string& stage : stages) std::ofstream(assets / "stages" / (stage + ".json")) << json;
}

}  // namespace stagetest

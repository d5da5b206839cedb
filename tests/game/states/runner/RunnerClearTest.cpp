/*
 * Plays the one-shot stage in the real runner process and judges the run from outside. SetUp
 * builds a temporary root with a prepared data folder and an asset folder, run starts the runner
 * on both with a fixed input script, and the test then reads the exit code, the log and the record
 * file. Seed, clock, frame size and script are fixed, because the scripted taps must meet the same
 * screens on each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OneShotStage.h"
#include "RunnerProcess.h"
#include "engine/io/PlistReader.h"
#include "tools/autoplay/StageAutoplay.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

namespace fs = std::filesystem;

// Shared by the prepared store and the runner, so no game time lies between them.
constexpr int64_t kClock = 1767225600;
const std::string kScript = std::string(ZORVEL_TEST_DATA) + "/states/one-shot-clear.txt";

class RunnerClearTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zorvel-runner-clear-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Clears what an interrupted run may have left, since an old record for "area1/4" could
        // satisfy the final checks.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // A failure here ends SetUp, and googletest then does not run the test body.
        ASSERT_TRUE(autoplay::StageAutoplay::prepareDataDir(dataDir(), 10, kClock));
        writeAssets();
    }
    void TearDown() override { fs::remove_all(root); }

    // Ends in a slash because the record's file name is appended to it directly.
    std::string dataDir() const { return (root / "data").string() + "/"; }

    // The game's own content with the one-shot stage in place of area1-4.
    void writeAssets() { writeAssetsWithOneShotStages(root / "assets", {"area1-4"}); }

    RunnerResult run() {
        // The 700 frames have to last from the first panel to the panel of the next stage. The
        // assets are passed through the environment, the other settings as arguments.
        return runRunner({"--headless", "--renderer", "software", "--size", "320x568", "--stage", "area1-4",
                          "--lang", "en", "--data", dataDir(), "--seed", "1", "--clock",
                          std::to_string(kClock), "--input", kScript, "--frames", "700"},
                         {"env", "ZORVEL_ASSETS=" + (root / "assets").string()});
    }

    static std::vector<std::string> stageLines(const std::string& output) {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("D/stage: ", 0) == 0) lines.push_back(line.substr(9));
        return lines;
    }

    fs::path root;
};

// Panel, start, the shot, the destruction, the clear; the star dialog is tapped away and Next stores
// the record and opens the next stage.
TEST_F(RunnerClearTest, CommittedScriptClearsTheFixtureStageAndNextStoresTheRecord) {
    RunnerResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> expected = {"state: GameStateExplain", "state: GameStateBeforeShoot",
                                         "shot: mold 1 at",         "destroyed: ",
                                         "clear: 1 molds",          "state: GameStateClear",
                                         "state: GameStateExplain"};  // the next stage's panel
    std::vector<std::string> lines = stageLines(result.output);
    // Searches for the parts in order, with other lines allowed in between. The index moves past
    // each match, so the last GameStateExplain has to be a second panel and cannot be met by the
    // first one's line.
    size_t at = 0;
    for (const std::string& part : expected) {
        while (at < lines.size() && lines[at].find(part) == std::string::npos) ++at;
        ASSERT_LT(at, lines.size()) << "no \"" << part << "\" in order in\n" << result.output;
        ++at;
    }
    EXPECT_NE(result.output.find(R"(sendEvent("PlayEvent", "UpdateScore", "area1/4", )"), std::string::npos);
    // The runner has exited by now, so the record can only come from disk.
    engine::PropertyMap records = engine::readMapFromFile(dataDir() + GameData::kUserDataFile);
    ASSERT_TRUE(records.contains("area1/4")) << result.output;
    EXPECT_EQ(records.get("area1/4").asMap().get("bestMoldNum").asInt(), 1);
}

}  // namespace
}  // namespace stagetest

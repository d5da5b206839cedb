/*
 * Takes each stage found in the assets as a test parameter, looks up its committed solution and
 * checks it in two steps. The stage's own thresholds must give the recorded mold count full stars,
 * and the separate runner process must reach the recorded clear from the solution's input script.
 * Both steps start from data folders prepared with the same mold stock and clock. The replay is
 * judged by the runner's exit code and its log text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameScene.h"
#include "RunnerProcess.h"
#include "StageData.h"
#include "tools/autoplay/StageAutoplay.h"
#include "tools/solver/SolverOptions.h"
#include "tools/solver/StageTrial.h"
#include "tools/solver/Summary.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(ZORVEL_SOURCE_DIR) + "/assets/";
const std::string kSolutions = std::string(ZORVEL_TEST_DATA) + "/levels/";
// Goes into the prepared save and into the runner's --clock, so no time has passed between saving
// and playing.
constexpr int64_t kClock = 1767225600;

std::vector<std::string> stagesShipped() {
    return solver::shippedStages(kAssets);
}

// The solver's summary of the committed solutions, one line a stage.
const solver::SolveLine* committedSolution(const std::string& stage, std::vector<std::string>& errors) {
    // The summary is read once per process and kept, so the returned pointer into `lines` stays
    // valid to the end. The read errors are kept too and copied out on each call, so each stage's
    // test reports them and not just the first one.
    static std::vector<std::string> readErrors;
    static const std::vector<solver::SolveLine> lines =
        solver::readSolveLines(kSolutions + "summary.jsonl", readErrors);
    errors = readErrors;
    for (const solver::SolveLine& line : lines)
        if (line.stage == stage) return &line;
    return nullptr;
}

class LevelReplayTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The process number and the stage name keep stages tested at the same time in other
        // processes out of this folder.
        root = fs::temp_directory_path() / ("zorvel-levels-" + std::to_string(getpid()) + "-" + GetParam());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string dataDir(const std::string& name) {
        // Each name is a folder of its own, so the star look-up leaves nothing behind that the
        // replay would load.
        std::string dir = (root / name).string() + "/";
        fs::create_directories(dir);
        EXPECT_TRUE(autoplay::StageAutoplay::prepareDataDir(dir, solver::StageTrial::kMolds, kClock));
        return dir;
    }

    // Stars the stage's own thresholds give a clear with `molds`, and how many it has.
    std::pair<int, int> starsFor(int molds) {
        // The thresholds belong to the loaded stage, so a run is started just to reach them; no
        // shot is played.
        autoplay::AutoplayOptions options;
        options.stage = GetParam();
        options.dataDir = dataDir("stars");
        options.assetsDir = kAssets;
        autoplay::StageAutoplay run(options);
        if (!run.start()) {
            ADD_FAILURE() << run.error();
            // Two zeros compare equal in the caller, so it is the failure added above that fails
            // the test.
            return {0, 0};
        }
        StageData* stage = run.scene()->getStage();
        return {stage->getStarByUseNum(molds), stage->numAllStar()};
    }

    fs::path root;
};

// Every shipped stage has a committed solution that earns all its stars, and the runner playing its
// script headless ends in the clear with the recorded molds and play time. The frame is small: the
// size changes pixels only, never the play (touches are in design points, the world in metres).
TEST_P(LevelReplayTest, CommittedSolutionClearsTheStageThroughTheRunner) {
    std::vector<std::string> errors;
    const solver::SolveLine* solution = committedSolution(GetParam(), errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    ASSERT_TRUE(solution) << "no solution of " << GetParam() << " in " << kSolutions
                          << "summary.jsonl; solve it (tools/README.md) and commit its line and script";
    ASSERT_TRUE(solution->result.cleared) << solution->shots;
    std::pair<int, int> stars = starsFor(solution->result.molds);
    EXPECT_EQ(stars.first, stars.second)
        << GetParam() << ": " << solution->result.molds << " molds do not earn every star";

    // The runner inherits this environment. Leak detection is turned off there so that a leak
    // report cannot change the exit code checked below. Options already set are kept in front:
    // "a=1" becomes "a=1:detect_leaks=0".
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    RunnerResult run =
        runRunner({"--headless", "--renderer", "software", "--size", "64x114", "--lang", "en", "--seed",
                   std::to_string(solution->seed), "--clock", std::to_string(kClock), "--data",
                   dataDir("replay"), "--stage", GetParam(), "--input", kSolutions + solution->script,
                   "--frames", std::to_string(solution->result.frames + 30)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    char clear[96];
    // The play time is compared as the log prints it, in whole milliseconds: 3 molds and 5321.4
    // give "clear: 3 molds, 5321 ms".
    std::snprintf(clear, sizeof clear, "D/stage: clear: %d molds, %.0f ms\n", solution->result.molds,
                  solution->result.playTime);
    size_t at = run.output.find(clear);
    ASSERT_NE(at, std::string::npos) << "no \"" << clear << "\" in\n" << run.output;
    // Searching from `at` demands that the state change is logged after the clear, and the search
    // from `at + 1` that no second clear follows.
    EXPECT_NE(run.output.find("D/stage: state: GameStateClear", at), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("D/stage: clear: ", at + 1), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, ::testing::ValuesIn(stagesShipped()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "area1-1" becomes "area1_1".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// With no stages found the suite above would hold no tests and pass quietly; this fails instead.
TEST(ShippedStages, AreFound) {
    EXPECT_GE(stagesShipped().size(), 18u);
}

}  // namespace

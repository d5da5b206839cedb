// The empty developer scene: the runner starts SDL and the renderer, draws frames of nothing and
// ends cleanly, without loading any of the game's content (the floor of the start-up benchmark).
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "RunnerProcess.h"

namespace fs = std::filesystem;

TEST(EmptySceneTest, RunsFramesOfNothingAndLoadsNoContent) {
    fs::path data = fs::temp_directory_path() / ("zorvel-empty-scene-" + std::to_string(getpid()));
    RunnerResult run = runRunner({"--headless", "--renderer", "software", "--size", "160x284", "--scene",
                                  "empty", "--frames", "3", "--data", data.string()});
    fs::remove_all(data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Nothing of the game runs: the renderer's choice is all it says.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("D/render: using the", 0), 0u) << run.output;
}

TEST(EmptySceneTest, AnUnknownSceneNamesTheKnownOnes) {
    fs::path data = fs::temp_directory_path() / ("zorvel-unknown-scene-" + std::to_string(getpid()));
    RunnerResult run = runRunner({"--headless", "--renderer", "software", "--scene", "nothing-here",
                                  "--frames", "1", "--data", data.string()});
    fs::remove_all(data);
    EXPECT_NE(run.exitCode, 0);
    size_t list = run.output.find("known:");
    ASSERT_NE(list, std::string::npos) << run.output;
    std::string known = run.output.substr(list);
    EXPECT_NE(known.find(" empty"), std::string::npos) << run.output;
}

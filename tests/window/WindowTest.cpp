/*
 * Runs the play program in a window on a virtual X display for 240 frames, then judges it by its
 * exit code, its output and a screenshot.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowTest, PlayProgramReachesTheTitleInAWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The process ID keeps parallel runs apart; the first-launch story checked below needs a data
    // folder without earlier progress.
    fs::path dir = fs::temp_directory_path() / ("zorvel-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // As the play command starts it: no --scene, no --headless.
    RunnerResult run = runRunner({"--frames", "240", "--data", (dir / "data").string(), "--lang", "en",
                                  "--screenshot", (dir / "title.png").string()},
                                 {"xvfb-run", "-a", "-s", "-screen 0 1280x1400x24"});
    // EXPECT rather than ASSERT from here on, so that a failed check still reaches the cleanup at
    // the end.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("running headless"), std::string::npos) << "the window did not open:\n"
                                                                      << run.output;
    EXPECT_NE(run.output.find("Load SpriteFrame: title.plist"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Welcome to the mold forest!"), std::string::npos) << "the first-launch story";
    EXPECT_TRUE(fs::exists(dir / "title.png"));
    fs::remove_all(dir);
}

}  // namespace

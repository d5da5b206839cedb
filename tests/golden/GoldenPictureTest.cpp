/*
 * Starts the game runner as a separate process, lets it draw three frames of the render demo and
 * checks the screenshot against a recording, the software renderer's shot or single pixels. shoot
 * builds the command line, runs it and returns the picture's path; tests that must know which
 * backend or display was really used read the runner's output through its run argument. A narrow
 * tolerance holds within one renderer, a wider one between renderers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PictureCompare.h"
#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

// Rounding differs between machines only in the last bit or so; anything beyond is a real change.
constexpr int kSameBackendThreshold = 8;
// On 640 x 1136 = 727040 pixels this lets 1454 differ.
constexpr double kSameBackendShare = 0.002;
// GL backends filter and rasterise edges their own way: most pixels agree, edges may not.
constexpr int kCrossBackendThreshold = 64;
// Ten times as many: 14540 of 727040 pixels.
constexpr double kCrossBackendShare = 0.02;

class GoldenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("zorvel-golden-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the render demo for three frames and returns the screenshot's path.
    std::string shoot(const std::string& size, const std::string& renderer, bool headless,
                      const std::vector<std::string>& wrapper, RunnerResult* run = nullptr,
                      const std::vector<std::string>& unsetVariables = {},
                      const std::string& inputScript = "") {
        // Size and renderer make up the name, so two shots in one test must differ in one of them
        // or the second replaces the first.
        std::string shot = (dir_ / (size + "-" + renderer + ".png")).string();
        // Seed, clock, language and frame count are fixed so that repeated runs draw the same
        // picture.
        std::vector<std::string> arguments = {"--scene",      "render-demo",
                                              "--frames",     "3",
                                              "--size",       size,
                                              "--renderer",   renderer,
                                              "--seed",       "1",
                                              "--clock",      "1767225600",
                                              "--data",       (dir_ / "data").string(),
                                              "--lang",       "ja",
                                              "--screenshot", shot};
        if (headless) arguments.push_back("--headless");
        if (!inputScript.empty()) {
            std::string scriptPath = (dir_ / "input.txt").string();
            // The unnamed stream is closed at the end of this statement, so the script is complete
            // on disk before the runner starts.
            std::ofstream(scriptPath) << inputScript;
            arguments.insert(arguments.end(), {"--input", scriptPath});
        }
        RunnerResult result = runRunner(arguments, wrapper, unsetVariables);
        // Not fatal: after a failed run the path still goes back, and a missing picture then shows
        // up as a read error in the comparison.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        if (run) *run = result;
        return shot;
    }

    fs::path dir_;
};

std::string goldenPath(const std::string& size) {
    return std::string(ZORVEL_TEST_DATA) + "/golden/render-demo-" + size + ".png";
}

TEST_F(GoldenPictureTest, SoftwareRendererDrawsTheRecordedPictures) {
    for (const std::string size : {"640x1136", "320x480"}) {
        SCOPED_TRACE(size);
        std::string shot = shoot(size, "software", true, {});
        // ZORVEL_UPDATE_GOLDEN=1 records new pictures after a deliberate change of the demo or the art.
        if (std::getenv("ZORVEL_UPDATE_GOLDEN"))
            fs::copy_file(shot, goldenPath(size), fs::copy_options::overwrite_existing);
        PictureDifference difference = comparePictures(shot, goldenPath(size), kSameBackendThreshold);
        ASSERT_EQ(difference.error, "");
        EXPECT_LE(difference.differingShare, kSameBackendShare)
            << "largest channel difference " << difference.largestChannelDifference;
    }
}

TEST_F(GoldenPictureTest, HeadlessGlBackendDrawsLikeTheSoftwareRenderer) {
    RunnerResult run;
    std::string gl = shoot("640x1136", "opengles2", true, {}, &run);
    // After a fallback the software renderer would be compared with itself and pass, so the test
    // is skipped instead.
    if (run.output.find("using the software renderer") != std::string::npos) {
        GTEST_SKIP() << "no GL backend starts headless on this machine:\n" << run.output;
    }
    std::string software = shoot("640x1136", "software", true, {});
    PictureDifference difference = comparePictures(gl, software, kCrossBackendThreshold);
    ASSERT_EQ(difference.error, "");
    EXPECT_LE(difference.differingShare, kCrossBackendShare)
        << "largest channel difference " << difference.largestChannelDifference;
}

TEST_F(GoldenPictureTest, WindowUnderVirtualDisplayDrawsLikeHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    RunnerResult run;
    // The virtual screen is 1280 x 1400 so that the 640 x 1136 window fits on it.
    std::string windowed =
        shoot("640x1136", "auto", false, {"xvfb-run", "-a", "-s", "-screen 0 1280x1400x24"}, &run);
    // A run that went headless could match without having opened a window.
    ASSERT_EQ(run.output.find("running headless"), std::string::npos) << "the window did not open:\n"
                                                                      << run.output;
    std::string software = shoot("640x1136", "software", true, {});
    PictureDifference difference = comparePictures(windowed, software, kCrossBackendThreshold);
    ASSERT_EQ(difference.error, "");
    EXPECT_LE(difference.differingShare, kCrossBackendShare)
        << "largest channel difference " << difference.largestChannelDifference;
}

TEST_F(GoldenPictureTest, WithoutADisplayTheRunnerSaysSoAndRunsHeadless) {
    RunnerResult run;
    // headless is false here, so the runner must find out for itself that both display variables
    // are gone.
    std::string shot = shoot("320x480", "software", false, {}, &run, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_NE(run.output.find("no display found"), std::string::npos) << run.output;
    PictureDifference difference = comparePictures(shot, goldenPath("320x480"), kSameBackendThreshold);
    ASSERT_EQ(difference.error, "");
    EXPECT_LE(difference.differingShare, kSameBackendShare);
}

TEST_F(GoldenPictureTest, ScriptedTouchesReachTheScene) {
    // The demo puts a red mark under the finger; it follows the drag to (120, 320).
    RunnerResult run;
    std::string shot = shoot("320x480", "software", true, {}, &run, {}, "1 began 100 300\n2 moved 120 320\n");
    // Touch y counts from the bottom and picture rows from the top: 480 - 320 = row 160.
    Rgba underFinger = readPixel(shot, 120, 480 - 320);
    EXPECT_GT(underFinger.r, 180);
    EXPECT_LT(underFinger.g, 120);
    // The recording was made without touches; its low red at the same pixel shows that the mark
    // came from the finger.
    Rgba untouched = readPixel(goldenPath("320x480"), 120, 480 - 320);
    EXPECT_LT(untouched.r, 120);
}

}  // namespace

// A headless run's memory does not grow with the frames it draws, on any backend: what a frame makes
// (GL commands, vertex buffers, textures) is gone by the next one.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunnerProcess.h"

namespace fs = std::filesystem;

namespace {

class HeadlessMemoryTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zorvel-memory-" + std::to_string(getpid()) + "-" + GetParam());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // What the GL driver kept per frame grew with the frame's pixels, so GL frames are of a size where
    // it shows; the software renderer's are small, to keep the run short.
    RunnerResult run(int frames) {
        std::string size = std::string(GetParam()) == "software" ? "160x284" : "320x568";
        RunnerResult result =
            runRunner({"--headless", "--renderer", GetParam(), "--size", size, "--frames",
                       std::to_string(frames), "--seed", "1", "--data", (dir_ / "data").string()});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }

    fs::path dir_;
};

TEST_P(HeadlessMemoryTest, TenTimesTheFramesTakeNoMoreMemory) {
    RunnerResult shortRun = run(600);
    std::string backend = GetParam();
    if (backend != "software" && shortRun.output.find("using the software renderer") != std::string::npos) {
        GTEST_SKIP() << "the " << backend << " renderer does not start headless here:\n" << shortRun.output;
    }
    RunnerResult longRun = run(6000);
    ASSERT_GT(shortRun.peakKilobytes, 0);
    EXPECT_LE(longRun.peakKilobytes, shortRun.peakKilobytes * 11 / 10)
        << "peak resident memory: " << shortRun.peakKilobytes << " KB after 600 frames, "
        << longRun.peakKilobytes << " KB after 6000";
}

INSTANTIATE_TEST_SUITE_P(Backends, HeadlessMemoryTest, ::testing::Values("software", "opengles2", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

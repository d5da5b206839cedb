#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GoldenPicture.h"
#include "RunnerProcess.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"
#include "tools/autoplay/StageAutoplay.h"

namespace {

constexpr const char* kStage = "area1-4";
constexpr int64_t kClock = 1767225600;
constexpr int kMolds = 10;
constexpr int kShots = 4;
constexpr int kFrames = 1100;
const std::string kScript = std::string(ZORVEL_TEST_DATA) + "/stage/area1-4-playthrough.txt";

// The shots of the committed script (found with zorvel-solve): four times a shot at -28 degrees given
// a jet at 24 degrees, the finger held from 40 frames after the jet so that each mold sticks; the
// fourth tips the left robot off its ledge onto the spike bar.
std::vector<autoplay::Shot> scriptedShots() {
    autoplay::Shot held;
    held.degree = -28;
    held.jetDegree = 24;
    held.holdFrames = std::make_pair(40, 400);
    return std::vector<autoplay::Shot>(kShots, held);
}

// Notes the director's frame of each stage line while it lives, passing every line on to the sink it
// replaced.
class FrameStampedStageLog {
public:
    FrameStampedStageLog() {
        previous_ = engine::Log::setSink([this](const engine::LogLine& line) {
            if (line.tag == "stage") {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.emplace_back(engine::Director::getInstance()->getTotalFrames(), line.message);
            }
            if (previous_) previous_(line);
        });
    }
    ~FrameStampedStageLog() { engine::Log::setSink(std::move(previous_)); }
    FrameStampedStageLog(const FrameStampedStageLog&) = delete;
    FrameStampedStageLog& operator=(const FrameStampedStageLog&) = delete;

    // The frame of the first line that begins with `start`.
    std::optional<uint64_t> frameOf(const std::string& start) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [frame, message] : lines_) {
            if (message.rfind(start, 0) == 0) return frame;
        }
        return std::nullopt;
    }

private:
    engine::Log::Sink previous_;
    mutable std::mutex mutex_;
    std::vector<std::pair<uint64_t, std::string>> lines_;
};

class PlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("zorvel-playthrough-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A fresh data directory holding kMolds molds.
    std::string dataDir(const std::string& name) {
        std::string dir = (root / name).string() + "/";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(autoplay::StageAutoplay::prepareDataDir(dir, kMolds, kClock));
        return dir;
    }
    RunnerResult runStage(const std::string& data, const std::string& script, const std::string& screenshot,
                          int frames = kFrames) {
        // Under the address sanitizer the runner's platform libraries (the offscreen video driver)
        // leak a few kilobytes at exit whatever runs, the engine's demo scene too; our code is checked
        // in this process.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(),
               1);
        return runRunner({"--headless",
                          "--renderer",
                          "software",
                          "--size",
                          "320x568",
                          "--stage",
                          kStage,
                          "--lang",
                          "en",
                          "--data",
                          data,
                          "--seed",
                          "1",
                          "--clock",
                          std::to_string(kClock),
                          "--input",
                          script,
                          "--frames",
                          std::to_string(frames),
                          "--screenshot",
                          screenshot});
    }
    static std::vector<std::string> stageLines(const std::string& output) {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("D/stage: ", 0) == 0) lines.push_back(line.substr(9));
        }
        return lines;
    }
    static size_t linesWith(const std::vector<std::string>& lines, const std::string& part) {
        size_t count = 0;
        for (const std::string& line : lines) count += line.find(part) != std::string::npos;
        return count;
    }
    static int savedMolds(const std::string& data) {
        engine::FileUtils::getInstance()->setWritablePath(data);
        engine::Settings::getInstance()->resetForTesting();
        int molds = engine::Settings::getInstance()->getIntegerForKey("curMolds", -1);
        engine::Settings::getInstance()->resetForTesting();
        return molds;
    }
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
};

TEST_F(PlayThroughTest, CommittedScriptPlaysTheStageAlikeTwice) {
    std::string first = dataDir("first");
    RunnerResult run = runStage(first, kScript, first + "shot.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines = stageLines(run.output);
    EXPECT_EQ(linesWith(lines, "shot: mold 1 at -28 degrees"), 1u) << run.output;
    EXPECT_EQ(linesWith(lines, "shot: mold 4 at -28 degrees"), 1u);
    EXPECT_EQ(linesWith(lines, "jet: at 24 degrees"), static_cast<size_t>(kShots));
    EXPECT_GE(linesWith(lines, "stick: "), 1u);
    EXPECT_EQ(linesWith(lines, "slow motion ends: a robot touches the spike bar"), 1u);
    EXPECT_EQ(linesWith(lines, "destroyed: robo_box; 1 left"), 1u);
    EXPECT_EQ(savedMolds(first), kMolds - kShots);

    std::string second = dataDir("second");
    RunnerResult again = runStage(second, kScript, second + "shot.png");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(stageLines(again.output), lines);
    std::string picture = fileBytes(first + "shot.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(fileBytes(second + "shot.png"), picture);
}

// The seam plays the same shots and writes its touches as a script; the runner replaying it uses the
// same molds and the same play time.
TEST_F(PlayThroughTest, SeamScriptReplaysThroughTheRunner) {
    std::string seamData = dataDir("seam");
    autoplay::AutoplayOptions options;
    options.stage = kStage;
    options.dataDir = seamData;
    options.assetsDir = std::string(ZORVEL_SOURCE_DIR) + "/assets/";
    options.clock = kClock;
    std::string script;
    std::vector<std::string> seamLines;
    {
        autoplay::StageAutoplay seam(options);
        ASSERT_TRUE(seam.start()) << seam.error();
        for (const autoplay::Shot& shot : scriptedShots()) {
            ASSERT_TRUE(seam.play(shot)) << seam.error() << " at frame " << seam.frames() << "\n"
                                         << ::testing::PrintToString(seam.stageLog());
        }
        EXPECT_EQ(seam.moldsUsed(), kShots);
        EXPECT_EQ(seam.flightEnds().size(), static_cast<size_t>(kShots));
        script = seam.inputScript();
        seamLines = seam.stageLog();
        ASSERT_LT(seam.frames(), static_cast<uint64_t>(kFrames));
    }
    if (std::getenv("ZORVEL_WRITE_PLAYTHROUGH")) std::ofstream(kScript) << script;
    EXPECT_EQ(script, fileBytes(kScript)) << "the committed script is the seam's own; regenerate it with "
                                             "ZORVEL_WRITE_PLAYTHROUGH=1";
    std::string scriptFile = (root / "seam-script.txt").string();
    std::ofstream(scriptFile) << script;
    std::string replayData = dataDir("replay");
    RunnerResult run = runStage(replayData, scriptFile, replayData + "shot.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> replayed = stageLines(run.output);
    ASSERT_GE(replayed.size(), seamLines.size());
    replayed.resize(seamLines.size());  // the runner goes on to its frame count
    EXPECT_EQ(replayed, seamLines);
}

// The robot the fourth shot tips off its ledge falls in slow motion for under 4 s of game time before
// it touches the spike bar (frames of 1/60 s, from the destruction's start).
TEST_F(PlayThroughTest, SlowMotionOfTheKnockedRobotEndsInUnderFourSeconds) {
    autoplay::AutoplayOptions options;
    options.stage = kStage;
    options.dataDir = dataDir("slow");
    options.assetsDir = std::string(ZORVEL_SOURCE_DIR) + "/assets/";
    options.clock = kClock;
    autoplay::StageAutoplay seam(options);
    ASSERT_TRUE(seam.start()) << seam.error();
    FrameStampedStageLog stamped;
    for (const autoplay::Shot& shot : scriptedShots()) ASSERT_TRUE(seam.play(shot)) << seam.error();
    std::optional<uint64_t> start = stamped.frameOf("state: GameStateEnemyDestroy");
    std::optional<uint64_t> end = stamped.frameOf("slow motion ends: a robot touches the spike bar");
    ASSERT_TRUE(start && end) << ::testing::PrintToString(seam.stageLog());
    uint64_t frames = *end - *start;
    RecordProperty("slowMotionFrames", static_cast<int>(frames));
    EXPECT_LT(frames / 60.0, 4.0) << frames << " frames";
}

// Pictures of the stage screen from the committed script, on the software renderer: aiming (the gun,
// its mark, the HUD) and the jet (the dark overlay between the stage and the mold, the arrow).
struct GoldenCase {
    const char* name;
    int frames;
};

class StageGoldenTest : public PlayThroughTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(StageGoldenTest, LooksAsRecorded) {
    std::string data = dataDir("golden");
    std::string shot = data + "shot.png";
    RunnerResult run = runStage(data, kScript, shot, GetParam().frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // ZORVEL_UPDATE_GOLDEN=1 records new pictures after a deliberate change of the screen or the art.
    expectGoldenPicture(shot, std::string(ZORVEL_TEST_DATA) + "/stage/golden-" + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, StageGoldenTest,
                         ::testing::Values(GoldenCase{"aiming", 45}, GoldenCase{"jet", 70}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace

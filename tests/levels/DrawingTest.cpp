/*
 * Plays the first solution read from summary.jsonl twice in this process, once without a renderer
 * and once with the software one, and compares what the two runs report. The fixture gives each
 * run its own data folder under a per-process temporary root, so neither starts from what the
 * other saved. The run without a renderer must also refuse to save a picture, while the drawn one
 * must write it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/autoplay/StageAutoplay.h"
#include "tools/solver/ShotNotation.h"
#include "tools/solver/StageTrial.h"
#include "tools/solver/Summary.h"

namespace {

namespace fs = std::filesystem;

// What is kept of a run: the StageAutoplay it is copied from is a local of play() and ends with
// it.
struct Played {
    bool cleared = false;
    int molds = 0;
    double playTime = 0;
    uint64_t frames = 0;
    std::vector<std::string> log;
    std::string script;
};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorvel-levels-drawing-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    Played play(const std::string& stage, const std::vector<autoplay::Shot>& shots,
                const std::string& renderer, const std::string& picture = "") {
        // An empty renderer name would put the data straight into the root, so that run gets the
        // folder "plain".
        std::string dir = (root / (renderer.empty() ? "plain" : renderer)).string() + "/";
        fs::create_directories(dir);
        EXPECT_TRUE(autoplay::StageAutoplay::prepareDataDir(dir, solver::StageTrial::kMolds, 1767225600));
        autoplay::AutoplayOptions options;
        options.stage = stage;
        options.dataDir = dir;
        options.assetsDir = std::string(ZORVEL_SOURCE_DIR) + "/assets/";
        options.renderer = renderer;
        autoplay::StageAutoplay run(options);
        Played played;
        EXPECT_TRUE(run.start()) << run.error();
        for (const autoplay::Shot& shot : shots) {
            // A clear can come during the wait, so it is asked for on both sides of it; shots left
            // over are then not played.
            if (run.cleared() || !run.awaitAiming() || run.cleared()) break;
            EXPECT_TRUE(run.play(shot)) << run.error();
        }
        if (!picture.empty()) {
            EXPECT_TRUE(run.savePicture(picture)) << run.error();
        } else {
            EXPECT_FALSE(run.savePicture((root / "none.png").string()));
        }
        played.cleared = run.cleared();
        played.molds = run.moldsUsed();
        played.playTime = run.playTime();
        played.frames = run.frames();
        played.log = run.stageLog();
        played.script = run.inputScript();
        return played;
    }

    fs::path root;
};

// The seam plays the same whether it draws or not: same log, molds, time, frames and touches; drawn,
// it saves the last frame.
TEST_F(DrawingTest, DrawnOrNotTheSeamPlaysAlike) {
    std::vector<std::string> errors;
    std::vector<solver::SolveLine> solutions =
        solver::readSolveLines(std::string(ZORVEL_TEST_DATA) + "/levels/summary.jsonl", errors);
    // front() below needs at least one line.
    ASSERT_FALSE(solutions.empty()) << ::testing::PrintToString(errors);
    const solver::SolveLine& solution = solutions.front();
    std::optional<std::vector<autoplay::Shot>> shots = solver::parseShots(solution.shots);
    ASSERT_TRUE(shots && !shots->empty()) << solution.shots;

    Played plain = play(solution.stage, *shots, "");
    std::string picture = (root / "last.png").string();
    Played drawn = play(solution.stage, *shots, "software", picture);
    EXPECT_EQ(drawn.log, plain.log);
    EXPECT_EQ(drawn.molds, plain.molds);
    EXPECT_EQ(drawn.playTime, plain.playTime);
    EXPECT_EQ(drawn.frames, plain.frames);
    EXPECT_EQ(drawn.cleared, plain.cleared);
    EXPECT_EQ(drawn.script, plain.script);
    // An early clear would end the loop in play() with shots left over, so this also checks that
    // the solution needs each of its shots.
    EXPECT_EQ(plain.molds, static_cast<int>(shots->size()));
    // file_size throws on a missing file, so a missing picture counts as 0 bytes and fails the
    // comparison.
    EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0u, 1000u);
}

}  // namespace

/*
 * Runs the solver's two commands in this process on one stage, twice each into separate folders,
 * and demands equal results. Options go through the command line parser and results are read back
 * from the summary.jsonl each run writes, so parsing, searching and writing are tested together.
 * Both commands get two jobs, so the results must not depend on which job ends first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/solver/SolverCommands.h"
#include "tools/solver/SolverOptions.h"
#include "tools/solver/Summary.h"

namespace {

namespace fs = std::filesystem;

// A short search on a coarse grid (CI's budget): it finds a clear, says it replayed it, writes the
// script and picture, and a second run finds exactly the same.
class SolverRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorvel-levels-solver-" + std::to_string(getpid()));
        // The root is only cleared, not created: the commands have to make their --out folder
        // themselves.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<solver::SolveLine> solve(const std::string& out) {
        std::string error;
        std::optional<solver::SolverOptions> options =
            solver::SolverOptions::parse({"solve", kStage, "--jobs", "2", "--out", out, "--max-molds", "1",
                                          "--degree-step", "16", "--jet-step", "72", "--refine", "1"},
                                         std::string(ZORVEL_SOURCE_DIR) + "/assets/", error);
        EXPECT_TRUE(options) << error;
        // EXPECT_TRUE does not stop the function, and an empty optional must not be dereferenced.
        // The empty list returned then fails the caller's size check.
        if (!options) return {};
        EXPECT_EQ(solver::solveStages(*options), 0);
        std::vector<std::string> errors;
        std::vector<solver::SolveLine> lines = solver::readSolveLines(out + "/summary.jsonl", errors);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        return lines;
    }

    static constexpr const char* kStage = "area1-1";
    fs::path root;
};

TEST_F(SolverRunTest, ShortSearchClearsAndRepeatsItself) {
    std::vector<solver::SolveLine> first = solve((root / "first").string());
    // Guards the indexing below.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].stage, kStage);
    EXPECT_TRUE(first[0].result.cleared) << first[0].shots;
    EXPECT_EQ(first[0].result.molds, 1);
    EXPECT_TRUE(first[0].replayed);
    EXPECT_TRUE(first[0].complete);
    // The script and picture are named relative to the --out folder. file_size throws if either is
    // missing, which fails the test too.
    EXPECT_GT(fs::file_size(root / "first" / first[0].script), 0u);
    EXPECT_GT(fs::file_size(root / "first" / first[0].picture), 1000u);

    std::vector<solver::SolveLine> second = solve((root / "second").string());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].shots, first[0].shots);
    // Times are compared exactly, without a tolerance: a repeated search has to give the same
    // floating-point result.
    EXPECT_EQ(second[0].result.playTime, first[0].result.playTime);
    EXPECT_EQ(second[0].result.frames, first[0].result.frames);
    std::ifstream a(root / "first" / first[0].script), b(root / "second" / second[0].script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
}

// The naive player's runs are seeded: the same seed gives the same line.
TEST_F(SolverRunTest, NaiveRunsRepeatWithTheirSeed) {
    // Returns the whole summary as text, or an empty string if the options do not parse.
    auto naive = [this](const std::string& seed, const std::string& folder) {
        std::string out = (root / folder).string();
        std::string error;
        std::optional<solver::SolverOptions> options =
            solver::SolverOptions::parse({"naive", kStage, "--jobs", "2", "--out", out, "--naive-runs", "3",
                                          "--naive-shots", "2", "--seed", seed},
                                         std::string(ZORVEL_SOURCE_DIR) + "/assets/", error);
        EXPECT_TRUE(options) << error;
        if (!options) return std::string();
        EXPECT_EQ(solver::naiveStages(*options), 0);
        std::ifstream in(out + "/summary.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string first = naive("5", "first");
    // Two empty summaries would be equal as well, so the first is checked for its content before
    // the comparison.
    EXPECT_NE(first.find(R"("mode":"naive","stage":"area1-1","runs":3,)"), std::string::npos) << first;
    // The whole text is compared, so nothing in it may depend on the output folder, the time taken
    // or the order in which jobs end.
    EXPECT_EQ(naive("5", "second"), first);
}

}  // namespace

/*
 * Runs the runner for one headless frame on different data folders and judges it by exit code and
 * output alone. Each test gets a fresh temporary folder holding one plain file, which serves as
 * the obstacle in the failing cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

// A data folder the runner cannot save into stops it at start with one line naming the folder.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("zorvel-data-folder-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "plain-file") << "not a folder";
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunnerResult runWithData(const std::string& data) {
        return runRunner({"--headless", "--renderer", "software", "--frames", "1", "--data", data});
    }

    fs::path dir_;
};

TEST_F(DataFolderTest, UnusableFolderStopsTheRunnerWithOneLine) {
    struct Case {
        const char* name;
        std::string data;
        std::string line;
    };
    const std::string file = (dir_ / "plain-file").string();
    // The expected lines show the path with a slash at its end, added where the argument has none.
    // The last row stops before the system's reason, which is left open.
    const Case cases[] = {
        {"beneath a file", file + "/saves",
         "zorvel: the data folder cannot be used: cannot create " + file + "/saves/: Not a directory\n"},
        {"a file", file,
         "zorvel: the data folder cannot be used: cannot create " + file + "/: File exists\n"},
        {"not writable", "/proc/", "zorvel: the data folder cannot be used: cannot write in /proc/: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerResult run = runWithData(c.data);
        EXPECT_EQ(run.exitCode, 1);
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" check.
        EXPECT_EQ(run.output.rfind(c.line, 0), 0u) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

TEST_F(DataFolderTest, MissingFolderIsCreated) {
    // Two levels are missing here, so the parent has to be made as well.
    RunnerResult run = runWithData((dir_ / "new" / "saves").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_directory(dir_ / "new" / "saves"));
}

}  // namespace

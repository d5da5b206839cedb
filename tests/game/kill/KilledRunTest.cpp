// Runs the game itself (`zorvel --headless --input`) on scripts that save often (harvests on the
// title with trips to the background, stage clears that store records, the flags of first times,
// the settings store) and kills it with SIGKILL at seeded random moments, again and again, each run
// going on from what the last one left on disk.
//
// What counts as durably saved is what another process can read on disk: while the game runs, this
// test reads the save files over and over (each read must parse: a kill could land at that moment)
// and keeps the newest progress it saw. After each kill every save file parses and both the files
// and the game's own store, started afresh on them, hold at least that progress. Progress on disk
// never goes backwards, during a run or across kills.
//
// ZORVEL_KILLS sets the number of kills (a few by default; the recorded run used more),
// ZORVEL_KILL_SEED the seed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OneShotStage.h"
#include "SavedProgress.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "tests/game/CatalogReset.h"
#include "tools/autoplay/StageAutoplay.h"
#include "vaskel/GameData.h"

namespace killtest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr int kStartMolds = 10;
// Stages (without a tutorial or an opening message) replaced by the one-shot stage, which the
// committed clear script clears with one mold.
const std::set<std::string> kClearableStages = {"area1-4", "area1-7", "area1-8",
                                                "area1-9", "area2-2", "area2-3"};
const std::string kHarvestScript = std::string(ZORVEL_SOURCE_DIR) + "/tests/play/harvest.txt";
const std::string kClearScript = std::string(ZORVEL_TEST_DATA) + "/states/one-shot-clear.txt";
constexpr int kTitleRubsEnd = 708;  // the harvest script's first rub over the four rows ends here
constexpr int kTitleFrames = 760;
constexpr int kStageFrames = 700;

unsigned fromEnvironment(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The runner's arguments for one start of the game.
using Arguments = std::vector<std::string>;

class KilledRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zorvel-killed-run-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        stagetest::writeAssetsWithOneShotStages(root_ / "assets", kClearableStages);
        ASSERT_TRUE(autoplay::StageAutoplay::prepareDataDir(dataDir(), kStartMolds, kStart));
        // Past the first game's tutorial, so the tree grows special molds, whose types are collected.
        engine::PropertyMap flags;
        flags["flag_first_game"] = true;
        ASSERT_TRUE(engine::writeMapToFile(flags, dataDir() + GameData::kFlagsFile));
        writeScripts();
        // The catalogs this process reads stars with: the same content the game runs on.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot((root_ / "assets").string() + "/");
        files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
        gametest::resetCatalogsAndStore();
    }
    void TearDown() override {
        gametest::resetCatalogsAndStore();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setResourceRoot("");
        if (!HasFailure()) fs::remove_all(root_);
    }

    std::string dataDir() const { return (root_ / "data").string() + "/"; }

    // The committed scripts cut short, with trips to the background added, where the game flushes
    // its settings: on the title the first-launch story's pages and one rub over every row of the
    // tree; on the stage the clear, once the record is stored.
    void writeScripts() {
        std::ofstream title(root_ / "title.txt");
        std::istringstream harvest(fileText(kHarvestScript));
        for (std::string line; std::getline(harvest, line);) {
            int frame = -1;
            if (line.empty() || line[0] == '#' ||
                (std::istringstream(line) >> frame && frame < kTitleRubsEnd))
                title << line << "\n";
        }
        // During the story, between the rows (each stores what it harvested) and at the end.
        for (int frame : {300, 581, 623, 665, kTitleRubsEnd + 10})
            title << frame << " background\n" << frame + 1 << " foreground\n";
        std::ofstream stage(root_ / "stage.txt");
        stage << fileText(kClearScript) << "620 background\n622 foreground\n";
    }

    // On the title (harvesting) or straight into `stage` (clearing it).
    Arguments nextRun(bool onTitle, const std::string& stage) {
        clock_ += 3600;  // an hour later each time: the tree has grown again
        Arguments run = {"--headless",
                         "--renderer",
                         "software",
                         "--size",
                         "160x284",
                         "--lang",
                         "en",
                         "--data",
                         dataDir(),
                         "--seed",
                         std::to_string(runs_ + 1),
                         "--clock",
                         std::to_string(clock_),
                         "--input",
                         (root_ / (onTitle ? "title.txt" : "stage.txt")).string(),
                         "--frames",
                         std::to_string(onTitle ? kTitleFrames : kStageFrames)};
        if (!onTitle) run.insert(run.end(), {"--stage", stage});
        ++runs_;
        return run;
    }

    pid_t start(const Arguments& run) {
        std::vector<std::string> command = {ZORVEL_RUNNER};
        command.insert(command.end(), run.begin(), run.end());
        std::string log = (root_ / "run.log").string();
        std::string assets = (root_ / "assets").string();
        pid_t child = fork();
        if (child == 0) {
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            setenv("ZORVEL_ASSETS", assets.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& part : command) argv.push_back(part.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    // Reads what is on disk now: it must parse, and hold everything seen on disk before.
    void observe() {
        SavedProgress now = readSavedProgress(dataDir());
        for (const std::string& problem : now.unreadable) ADD_FAILURE() << "while the game ran: " << problem;
        expectNothingLost(durable_.lostIn(now), "read while the game ran");
        if (!(now == durable_)) ++changesSeen_;
        durable_ = now;
        ++reads_;
    }

    // Runs the game until it exits by itself or `killAt` (from its start) has passed, reading the
    // save files all along; whether it was killed.
    bool runUntil(const Arguments& run, Clock::duration killAt) {
        Clock::time_point started = Clock::now();
        pid_t child = start(run);
        int status = 0;
        bool killed = false;
        for (;;) {
            observe();
            if (waitpid(child, &status, WNOHANG) == child) break;
            if (Clock::now() - started >= killAt) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the game failed:\n"
                << fileText((root_ / "run.log").string());
        }
        lastLength_ = Clock::now() - started;
        return killed;
    }

    // After a kill or an exit: every save file parses, nothing was set aside as damaged, and both
    // the files and the game's store hold what was durable.
    void checkAfterTheRun() {
        for (const fs::directory_entry& entry : fs::directory_iterator(dataDir())) {
            std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".bad"), std::string::npos) << name << " was kept aside as damaged";
            if (entry.path().extension() != ".plist") continue;
            engine::PlistReadResult read = engine::readPlistFile(entry.path().string());
            EXPECT_TRUE(read.ok()) << name << ": " << read.error;
        }
        SavedProgress after = readSavedProgress(dataDir());
        expectNothingLost(durable_.lostIn(after), "in the files");
        expectNothingLost(lostByTheGame(dataDir(), durable_), "read by the game");
        if (!(after == durable_)) ++changesSeen_;
        durable_ = after;
    }

    void expectNothingLost(const std::vector<std::string>& lost, const char* where) {
        if (lost.empty()) return;
        ++lostProgress_;
        std::string lines;
        for (const std::string& line : lost) lines += "\n  " + line;
        ADD_FAILURE() << "progress lost (" << where << ", run " << runs_ << "):" << lines;
    }

    size_t temporaries() const {
        size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dataDir()))
            count += entry.path().filename().string().find(".tmp.") != std::string::npos;
        return count;
    }

    fs::path root_;
    int64_t clock_ = kStart;
    unsigned runs_ = 0;
    SavedProgress durable_;
    unsigned long reads_ = 0;
    unsigned long changesSeen_ = 0;
    unsigned lostProgress_ = 0;
    Clock::duration lastLength_{};
};

TEST_F(KilledRunTest, NoKillLosesProgressThatWasOnDisk) {
    const unsigned kills = fromEnvironment("ZORVEL_KILLS", 12);
    std::mt19937 random(fromEnvironment("ZORVEL_KILL_SEED", 19));
    const std::vector<std::string> stages(kClearableStages.begin(), kClearableStages.end());
    auto anyStage = [&] {
        return stages[std::uniform_int_distribution<size_t>(0, stages.size() - 1)(random)];
    };

    // One whole run of each kind first: the scripts must save, or the kills prove nothing; their
    // lengths bound the moments of the kills.
    ASSERT_FALSE(runUntil(nextRun(true, ""), std::chrono::hours(1)));
    checkAfterTheRun();
    const Clock::duration titleLength = lastLength_;
    EXPECT_GT(durable_.harvestedMolds, 0) << "the title run harvested nothing: " << durable_.describe();
    EXPECT_GT(durable_.flags.size(), 0u) << "the title run set no flag";
    ASSERT_FALSE(runUntil(nextRun(false, anyStage()), std::chrono::hours(1)));
    checkAfterTheRun();
    const Clock::duration stageLength = lastLength_;
    EXPECT_GT(durable_.totalStars(), 0) << "the stage run stored no record: " << durable_.describe();
    ASSERT_FALSE(HasFailure()) << fileText((root_ / "run.log").string());

    unsigned killed = 0, finished = 0;
    size_t mostTemporaries = 0;
    while (killed < kills) {
        bool onTitle = std::bernoulli_distribution(0.5)(random);
        Clock::duration length = onTitle ? titleLength : stageLength;
        auto killAt = std::chrono::duration_cast<Clock::duration>(
            length * std::uniform_real_distribution<double>(0, 1)(random));
        if (runUntil(nextRun(onTitle, onTitle ? "" : anyStage()), killAt))
            ++killed;
        else
            ++finished;
        mostTemporaries = std::max(mostTemporaries, temporaries());
        checkAfterTheRun();
        if (lostProgress_ > 0) break;
    }
    // A last whole run clears away the temporary files the kills left.
    EXPECT_FALSE(runUntil(nextRun(true, ""), std::chrono::hours(1)));
    checkAfterTheRun();
    EXPECT_EQ(temporaries(), 0u) << "temporary files left after a whole run";
    EXPECT_EQ(lostProgress_, 0u);
    std::printf(
        "kills: %u, runs that finished first: %u, reads of the save files: %lu, changes of "
        "progress seen on disk: %lu, temporary files at most: %zu, lost progress: %u\n",
        killed, finished, reads_, changesSeen_, mostTemporaries, lostProgress_);
    std::printf("progress at the end: %s; a whole run took %.1f s on the title, %.1f s on a stage\n",
                durable_.describe().c_str(), std::chrono::duration<double>(titleLength).count(),
                std::chrono::duration<double>(stageLength).count());
}

}  // namespace
}  // namespace killtest

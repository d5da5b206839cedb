// Kills a process that saves progress as the game does (records, flags, molds, settings, each save
// flushed) at seeded random moments. After every kill each save file must parse, and what is read back
// must hold everything the process had durably saved (a save call that returned) before it died.
// ZORVEL_KILLS sets the number of kills (a few by default; the recorded run used more),
// ZORVEL_KILL_SEED the seed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AreaHolder.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "StageUData.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

// What the saving process reports after each save returned.
struct Ack {
    int64_t step = 0;
    int64_t stars = 0;
};

unsigned fromEnvironment(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

std::vector<StageData*> allStages() {
    std::vector<StageData*> stages;
    for (AreaData* area : AreaHolder::getInstance()->getAreas())
        for (StageData* stage : area->getStages()) stages.push_back(stage);
    return stages;
}

std::string flagName(int64_t step) {
    return "kill_step_" + std::to_string(step);
}

class KilledSave : public ProgressTest {
protected:
    // Saves step after step, from the progress on disk, until killed. Each step changes every kind
    // of saved progress, saves it all, and then tells the parent.
    [[noreturn]] void saveUntilKilled(int ackFd) {
        restartStore();
        GameData* data = GameData::getInstance();
        engine::Settings* settings = engine::Settings::getInstance();
        const std::vector<StageData*> stages = allStages();
        const std::vector<MoldType*> types = data->getAllMoldType();
        for (int64_t step = settings->getInteger64ForKey("killStep") + 1;; ++step) {
            StageUData* record = data->getOrCreate(stages[step % stages.size()]);
            if (record->getMoldNum() < 0 || record->getMoldNum() > 1) record->setMoldNum(1 + int(step % 2));
            data->setFlag(flagName(step), true);
            for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes())
                if (step % 7 == 0 && !data->isMoldTypeGet(type)) {
                    data->setMoldTypeGet(type);
                    break;
                }
            data->saveAll();
            settings->setInteger64ForKey("killStep", step);
            if (!settings->flush()) _exit(3);
            Ack ack{step, data->getAllStars()};
            if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
        }
    }

    // Starts the saver, kills it after `delay`, and gives the last acknowledged save (step 0: none).
    Ack killAfter(std::chrono::microseconds delay) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            saveUntilKilled(fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself";
        Ack last, ack;
        while (read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;
        close(fds[0]);
        return last;
    }

    // Every property list in the writable directory parses.
    void expectEverySaveFileParses() {
        for (const auto& entry : std::filesystem::directory_iterator(harness().writableDir())) {
            if (entry.path().extension() != ".plist") continue;
            engine::PlistReadResult read = engine::readPlistFile(entry.path().string());
            EXPECT_TRUE(read.ok()) << entry.path() << ": " << read.error;
        }
    }

    // Whether the progress read back holds everything up to `durable`.
    bool holds(const Ack& durable) {
        restartStore();
        GameData* data = GameData::getInstance();
        if (engine::Settings::getInstance()->getInteger64ForKey("killStep") < durable.step) return false;
        if (data->getAllStars() < durable.stars) return false;
        for (int64_t step = 1; step <= durable.step; ++step)
            if (!data->getFlag(flagName(step))) return false;
        return true;
    }
};

TEST_F(KilledSave, NoKillLosesDurablySavedProgress) {
    const unsigned kills = fromEnvironment("ZORVEL_KILLS", 12);
    std::mt19937 random(fromEnvironment("ZORVEL_KILL_SEED", 19));
    std::uniform_int_distribution<int> delayMicroseconds(0, 150000);
    Ack durable;
    unsigned lost = 0;
    for (unsigned kill = 0; kill < kills; ++kill) {
        Ack acked = killAfter(std::chrono::microseconds(delayMicroseconds(random)));
        if (acked.step > durable.step) durable = acked;
        expectEverySaveFileParses();
        if (!holds(durable)) ++lost;
    }
    EXPECT_EQ(lost, 0u);
    EXPECT_GT(durable.step, 0) << "no save ever finished before a kill: the delays are too short";
    std::printf("kills: %u, saves acknowledged: %lld, stars: %lld, lost progress: %u\n", kills,
                static_cast<long long>(durable.step), static_cast<long long>(durable.stars), lost);
}

}  // namespace
}  // namespace progress_test

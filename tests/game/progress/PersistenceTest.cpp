/*
 * Checks that progress survives a restart, a save cut short and changes in the catalog or in the
 * stored number size. The usual path is to change values through GameData, save, drop the store
 * with restartStore and compare what a new one reads. Pointers from the old store are not used
 * after that. One test saves in a child process, so that a fatal signal ends the child and leaves
 * the test running.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "AreaHolder.h"
#include "ChildProcess.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "engine/core/Clock.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

using Persistence = ProgressTest;

// Sorted, because a directory iterator gives its entries in no particular order.
std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Persistence, EverythingSavedIsReadBackByANewStore) {
    GameData* data = GameData::getInstance();
    // A new store has 50 molds waiting. Taking 20 leaves 30, and using 5 of those leaves 15 in
    // hand, while the harvest total stays at 20 because spending does not lower it.
    data->moveMoldToCur(20);
    data->decMolds(5);
    data->setMoldTypeGet(type("sky"));
    data->setMoldType(type("sky"));
    data->setFlag("flag_first_game", true);
    data->setNotifyEnabled(true);
    data->getOrCreate(stage("area1/1"))->setMoldNum(12);
    data->getOrCreate(stage("area1/1"))->setTime(31234.5);
    data->getOrCreate(stage("area2/1"))->setMoldNum(3);
    data->saveAll();
    data->updateMold();

    restartStore();
    GameData* again = GameData::getInstance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->getCurMolds(), 15);
    EXPECT_EQ(again->getWaitMolds(), 30);
    EXPECT_EQ(again->getMoldType(), type("sky"));
    EXPECT_EQ(again->getAllMoldType(), (std::vector<MoldType*>{type("mold"), type("sky")}));
    EXPECT_TRUE(again->getFlag("flag_first_game"));
    EXPECT_TRUE(again->getNotifyEnabled());
    StageUData* first = again->getOrCreate(stage("area1/1"));
    EXPECT_EQ(first->getMoldNum(), 12);
    EXPECT_EQ(first->getTime(), 31234.5);
    // No time was set for this stage, so it must come back as -1 and not as 0, which would pass
    // for a record.
    EXPECT_EQ(again->getOrCreate(stage("area2/1"))->getTime(), -1.0);
    // 12 molds in area1/1 exceed the limit of 10 but not that of 20, which gives 2 stars; area2/1
    // adds the other 2.
    EXPECT_EQ(again->getAllStars(), 4);
    EXPECT_EQ(settings()->getIntegerForKey("harvestMoldTotal"), 20);
    EXPECT_TRUE(errors("gamedata").empty());
}

TEST_F(Persistence, RecordsOfStagesNoLongerInTheCatalogAreKept) {
    // Holds a key the store does not use, to show that such a record is carried over whole.
    engine::PropertyMap gone{{"bestMoldNum", 4}, {"bestTime", 10.5}, {"note", "from an older version"}};
    writePlist("userdata.plist", {{"area7/1", gone}, {"area1/1", engine::PropertyMap{{"bestMoldNum", 9}}}});
    GameData* data = GameData::getInstance();
    // All three stars come from the 9 molds of area1/1; the record without a stage adds none.
    EXPECT_EQ(data->getAllStars(), 3);
    data->getOrCreate(stage("area1/2"))->setMoldNum(1);
    data->saveAll();
    engine::PropertyMap saved = readPlist("userdata.plist");
    EXPECT_EQ(saved.get("area7/1"), engine::PropertyValue(gone));
    EXPECT_EQ(saved.get("area1/1").asMap().get("bestMoldNum").asInt(), 9);
    EXPECT_EQ(saved.get("area1/2").asMap().get("bestMoldNum").asInt(), 1);
}

// The file-size limit kills the saving process with SIGXFSZ once the new file outgrows the old one,
// in the middle of its write, as a crash or a killed application would.
TEST_F(Persistence, SaveKilledMidWriteKeepsThePreviousFile) {
    GameData* data = GameData::getInstance();
    data->getOrCreate(stage("area1/1"))->setMoldNum(12);
    data->saveAll();
    std::string before = readFile("userdata.plist");
    engine::test::ChildEnd end = engine::test::runInChild([&] {
        // Dying from this signal would normally leave a core file, so its size is limited to 0.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The limit equals the size of the old file. Records for every stage make the new one
        // longer, so its write is sure to cross the limit.
        rlimit limit{before.size(), before.size()};
        setrlimit(RLIMIT_FSIZE, &limit);
        for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
            for (StageData* s : area->getStages()) data->getOrCreate(s)->setMoldNum(1);
        }
        data->saveAll();
        // Reached only if the save was not stopped; the signal checks below then fail.
        return 0;
    });
    EXPECT_TRUE(end.signaled);
    EXPECT_EQ(end.signal, SIGXFSZ);
    // The old file is intact byte for byte, so a save must never write over it in place.
    EXPECT_EQ(readFile("userdata.plist"), before);

    restartStore();
    GameData* again = GameData::getInstance();
    EXPECT_EQ(again->getOrCreate(stage("area1/1"))->getMoldNum(), 12);
    EXPECT_EQ(again->getOrCreate(stage("area1/2"))->getMoldNum(), -1);
    // By now no half-written file is left beside the good one.
    EXPECT_EQ(entries(harness().writableDir()), std::vector<std::string>{"userdata.plist"});
}

TEST_F(Persistence, GrowthClockIsSixtyFourBits) {
    // 2 to the power of 34 is 17179869184, far above INT_MAX. Cut to 32 bits it would be 0, and
    // the call 120 s later would fill the tree to 50 instead of growing 2.
    const int64_t year2514 = int64_t{1} << 34;
    settings()->setIntegerForKey("waitMolds", 0);
    engine::Clock::setManual(year2514);
    // With no growth clock saved yet, this call only sets it to the current time.
    GameData::getInstance()->updateMold();
    restartStore();
    EXPECT_EQ(settings()->getInteger64ForKey("lastUpdate"), year2514);
    engine::Clock::setManual(year2514 + 120);
    GameData::getInstance()->updateMold();
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 2);
}

TEST_F(Persistence, GrowthClockSavedAsA32BitIntegerIsRead) {
    settings()->setIntegerForKey("waitMolds", 0);
    // Stored through the int setter, as a value that must fit in 32 bits. The 300 s since then are
    // five whole minutes, hence 5 molds.
    settings()->setIntegerForKey("lastUpdate", static_cast<int>(kStart - 300));
    // Writes the settings to disk before the restart drops them from memory.
    settings()->flush();
    restartStore();
    GameData::getInstance()->updateMold();
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 5);
    EXPECT_EQ(settings()->getInteger64ForKey("lastUpdate"), kStart);
}

}  // namespace
}  // namespace progress_test

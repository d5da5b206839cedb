/*
 * Checks when a special mold starts to wait, which type it is, and what taking it does to the
 * collection and the saved settings. Each case prepares settings, flags and records, then lets the
 * store run one growth minute under a chosen random seed and reads the waiting ID, where -1 means
 * none. The preparation has to come before the store is first fetched. Cases that share a test
 * delete settings.plist and restart the store in between, so that one result does not leak into
 * the next.
 */
#include <cstdint>

#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "Vask.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

// Types are judged in key order: king, mold, pink, sky. The first game is played; one growth minute
// is due when the store runs updateMold.
class SpecialMold : public ProgressTest {
protected:
    // The last update lies 60 seconds before the harness clock's start, which makes exactly one
    // minute due.
    void SetUp() override {
        ProgressTest::SetUp();
        writePlist("flags.plist", {{"flag_first_game", true}});
        settings()->setInteger64ForKey("lastUpdate", kStart - 60);
    }

    // Records of area1/1 and area1/2 with these molds used ([9999, 20, 10] and [9999, 5]).
    void writeRecords(int firstMolds, int secondMolds) {
        writePlist("userdata.plist",
                   {{"area1/1", engine::PropertyMap{{"bestMoldNum", firstMolds}, {"bestTime", 1000.0}}},
                    {"area1/2", engine::PropertyMap{{"bestMoldNum", secondMolds}, {"bestTime", 1000.0}}}});
    }

    // A seed whose first four draws let only the type at `lucky` (in key order) pass one in a thousand.
    static uint32_t seedWhereOnlyDrawIsLucky(int lucky) {
        // Tries seeds from 1 upwards until the draw at `lucky` is below 0.001 and the other three
        // are not. About one seed in a thousand fits, so the loop has no upper bound. The search
        // leaves the generator advanced, so the caller must seed again with the result, as
        // waitingAfterOneMinute does.
        for (uint32_t seed = 1;; ++seed) {
            engine::Random::seed(seed);
            bool only = true;
            for (int i = 0; i < 4; ++i) only = only && ((vask::rand() < 0.001f) == (i == lucky));
            if (only) return seed;
        }
    }

    int waitingAfterOneMinute(uint32_t seed) {
        GameData* data = GameData::getInstance();
        // Seeded after the store exists, so that nothing drawn while creating it can shift the
        // draws updateMold sees.
        engine::Random::seed(seed);
        data->updateMold();
        return data->getWaitSpecialMoldID();
    }
};

TEST_F(SpecialMold, RarityOneIsSureAfterFiftyHarvestsWithOnlyTheStartingType) {
    struct Case {
        const char* name;
        int harvested;
        const char* collection;
        bool guaranteed;
    };
    // The second row misses the harvest limit by one. The third is far beyond it, but a second
    // held type ends the guarantee.
    const Case cases[] = {
        {"50 harvested, one type", 50, "mold", true},
        {"49 harvested", 49, "mold", false},
        {"two types held", 80, "mold,king", false},
    };
    // Several seeds show that the guarantee does not hang on a lucky draw.
    for (uint32_t seed : {1u, 2u, 3u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // The file goes before the restart, otherwise the previous case's waiting mold would
            // be read back. The settings are then empty, so lastUpdate has to be set again.
            removeFile("settings.plist");
            restartStore();
            settings()->setInteger64ForKey("lastUpdate", kStart - 60);
            settings()->setIntegerForKey("harvestMoldTotal", c.harvested);
            settings()->setStringForKey("moldTypes", c.collection);
            int waiting = waitingAfterOneMinute(seed);
            if (!c.guaranteed) {
                EXPECT_EQ(waiting, -1);
                continue;
            }
            MoldType* found = MoldTypeHolder::getInstance()->getTypeByID(waiting);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getRare(), 1);
            EXPECT_FALSE(GameData::getInstance()->isMoldTypeGet(found));
        }
    }
}

TEST_F(SpecialMold, RarityOneTypeAlreadyHeldIsNotGuaranteed) {
    settings()->setIntegerForKey("harvestMoldTotal", 50);
    // The collection still has a single entry, so 50 harvests bring the guarantee, but it passes
    // over sky and falls to pink.
    settings()->setStringForKey("moldTypes", "sky");
    EXPECT_EQ(waitingAfterOneMinute(1), type("pink")->getID());
}

TEST_F(SpecialMold, OneChanceInAThousandOnceTheStarsAreThere) {
    // Index 0 is king in key order, so a result of -1 further down comes from the stars and not
    // from the draw.
    uint32_t kingSeed = seedWhereOnlyDrawIsLucky(0);
    // 5 molds are within the limit of 10 and 1 is within the limit of 5, so every star of both
    // stages is won.
    writeRecords(5, 1);  // 3 + 2 stars
    EXPECT_EQ(waitingAfterOneMinute(kingSeed), type("king")->getID());
    EXPECT_EQ(GameData::getInstance()->getWaitSpecialMold(), type("king"));

    removeFile("settings.plist");
    restartStore();
    settings()->setInteger64ForKey("lastUpdate", kStart - 60);
    // 6 molds miss the limit of 5 by one. That leaves 4 stars, and king is refused although its
    // draw is lucky.
    writeRecords(5, 6);  // 3 + 1 stars
    EXPECT_EQ(waitingAfterOneMinute(kingSeed), -1);

    removeFile("settings.plist");
    restartStore();
    settings()->setInteger64ForKey("lastUpdate", kStart - 60);
    // Only the settings were removed: userdata.plist still gives 4 stars, which are enough for sky
    // at index 3.
    EXPECT_EQ(waitingAfterOneMinute(seedWhereOnlyDrawIsLucky(3)), type("sky")->getID());
}

TEST_F(SpecialMold, HeldTypesAreNeverFound) {
    writeRecords(5, 1);  // 3 + 2 stars
    // Index 1 is mold, held from the start. Its lucky draw is wasted and the other three fail.
    EXPECT_EQ(waitingAfterOneMinute(seedWhereOnlyDrawIsLucky(1)), -1);
}

TEST_F(SpecialMold, OneWaitsAtATime) {
    // 3 is king's ID. With 50 harvests a type would be guaranteed if none were waiting.
    settings()->setIntegerForKey("waitSpecialMoldID", 3);
    settings()->setIntegerForKey("harvestMoldTotal", 50);
    GameData* data = GameData::getInstance();
    engine::Random::seed(5);
    EXPECT_EQ(data->judgeGetSpecialMold(), nullptr);
    // If judging had drawn a number, this would be the second value after seed 5 and not the
    // first. The equality below shows that it returns before drawing.
    uint32_t next = engine::Random::next();
    engine::Random::seed(5);
    EXPECT_EQ(next, engine::Random::next());
    data->updateMold();
    EXPECT_EQ(data->getWaitSpecialMoldID(), 3);
}

TEST_F(SpecialMold, NothingBeforeTheFirstGame) {
    // Replaces the flags written by SetUp, before the store is fetched for the first time.
    writePlist("flags.plist", {});
    settings()->setIntegerForKey("harvestMoldTotal", 50);
    EXPECT_EQ(GameData::getInstance()->judgeGetSpecialMold(), nullptr);
    EXPECT_EQ(waitingAfterOneMinute(1), -1);
}

TEST_F(SpecialMold, TakingTheWaitingMoldSavesTheCollectionAtOnce) {
    settings()->setIntegerForKey("waitSpecialMoldID", 3);
    GameData* data = GameData::getInstance();
    data->getSpecialMold();
    EXPECT_EQ(data->getWaitSpecialMoldID(), -1);
    EXPECT_EQ(data->getWaitSpecialMold(), nullptr);
    EXPECT_TRUE(data->isMoldTypeGet(type("king")));
    // Read from disk and not from Settings, which proves that the change was saved without a
    // separate save call.
    engine::PropertyMap saved = readPlist("settings.plist");
    EXPECT_EQ(saved.get("moldTypes").asString(), "mold,king");
    EXPECT_EQ(saved.get("waitSpecialMoldID").asInt(), -1);
}

// Only a damaged save gets here: the wait ends and the collection keeps one of each type.
TEST_F(SpecialMold, TakingAWaitingTypeAlreadyHeldEndsTheWaitAndAddsNothing) {
    settings()->setStringForKey("moldTypes", "mold,king");
    settings()->setIntegerForKey("waitSpecialMoldID", 3);
    GameData* data = GameData::getInstance();
    data->getSpecialMold();
    EXPECT_EQ(data->getWaitSpecialMoldID(), -1);
    EXPECT_EQ(data->getAllMoldType(), (std::vector<MoldType*>{type("mold"), type("king")}));
    EXPECT_EQ(logged("gamedata", "getSpecialMold: king is already held; the wait ends and nothing is added"),
              1u);
    engine::PropertyMap saved = readPlist("settings.plist");
    EXPECT_EQ(saved.get("moldTypes").asString(), "mold,king");
    EXPECT_EQ(saved.get("waitSpecialMoldID").asInt(), -1);
}

TEST_F(SpecialMold, TakingWithNothingWaitingDoesNothing) {
    GameData* data = GameData::getInstance();
    data->getSpecialMold();
    EXPECT_EQ(logged("gamedata", "getSpecialMold: no special mold is waiting"), 1u);
    EXPECT_EQ(data->getAllMoldType().size(), 1u);
    // SetUp put lastUpdate into the settings in memory only, so a file here would mean that the
    // call had saved.
    EXPECT_FALSE(fileExists("settings.plist"));
}

}  // namespace
}  // namespace progress_test

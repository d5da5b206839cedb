/*
 * Checks the best result kept for a stage: how it compares with a new run, which stages it
 * unlocks, and how it is loaded and saved. Tests of comparing, copying and loading use detached
 * StageUData objects, while lock tests go through the store, because a lock depends on the records
 * of other stages. A mold count or time of -1 stands for no result throughout.
 */
#include <cmath>
#include <limits>
#include <string>

#include "AreaHolder.h"
#include "ProgressFixture.h"
#include "StageUData.h"
#include "engine/core/Device.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

using Records = ProgressTest;
using engine::Device;
using engine::Language;

// Returns the store's own record, created on first request. Changing it through the pointer counts
// at once for the locks of other stages.
StageUData* record(const char* id) {
    return GameData::getInstance()->getOrCreate(stage(id));
}

// Builds a finished run by value. It is not entered in the store, so it affects no lock and no
// star total.
StageUData run(const char* id, int molds, double time) {
    StageUData result(stage(id));
    result.setMoldNum(molds);
    result.setTime(time);
    return result;
}

TEST_F(Records, NewRecordHasNoRun) {
    StageUData fresh(stage("area1/1"));
    EXPECT_EQ(fresh.getMoldNum(), -1);
    EXPECT_EQ(fresh.getTime(), -1.0);
    EXPECT_EQ(fresh.getStarNum(), 0);
    EXPECT_FALSE(fresh.isCleared());
    EXPECT_FALSE(fresh.isGetAllStars());
    // The same empty record gives the opposite answer on another stage, so the result depends on
    // the stage as well as on the run.
    EXPECT_TRUE(StageUData(stage("area3/1")).isGetAllStars());
    EXPECT_EQ(fresh.getID(), "area1/1");
    // Against a record without a run any attempt wins, even 10000 molds, which earn no star.
    for (int molds : {-1, 0, 5, 15, 25, 10000}) {
        StageUData attempt = run("area1/1", molds, 50000);
        EXPECT_TRUE(fresh.isBetterScore(&attempt)) << molds << " molds";
    }
}

// Conditions [9999, 20, 10]: 15 molds give 2 stars, 5 give 3, 25 give 1, 10000 none.
TEST_F(Records, BetterScoreNeverLowersTheStars) {
    struct Case {
        const char* name;
        int molds;
        double time;
        bool better;
    };
    // Stars decide first and time only breaks a tie. 5 molds earn 3 stars and win despite taking
    // 40000 against 30000; 12 molds earn 2 stars like the stored 15 and win by being faster. An
    // equal time is not better, so a repeated result does not replace the record.
    const Case cases[] = {
        {"more stars, slower", 5, 40000, true},    {"same stars, same time", 15, 30000, false},
        {"same stars, faster", 12, 25000, true},   {"same stars, slower", 15, 30001, false},
        {"fewer stars, faster", 25, 20000, false}, {"no stars, faster", 10000, 1000, false},
    };
    StageUData stored = run("area1/1", 15, 30000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageUData attempt = run("area1/1", c.molds, c.time);
        EXPECT_EQ(stored.isBetterScore(&attempt), c.better);
    }
    // A time of -1 means that none was recorded. Compared as a plain number it would beat 99999,
    // so it must be treated apart.
    StageUData untimed = run("area1/1", 15, -1.0);
    StageUData attempt = run("area1/1", 15, 99999);
    EXPECT_TRUE(untimed.isBetterScore(&attempt));
}

TEST_F(Records, ZeroStarRunOnANewStageIsStored) {
    StageUData stored(stage("area1/5"));
    StageUData attempt = run("area1/5", 9999, 4000);
    ASSERT_EQ(attempt.getStarNum(), 0);
    // Both sides have 0 stars, yet the attempt wins because the stored record has no run at all.
    EXPECT_TRUE(stored.isBetterScore(&attempt));
    stored.copyFrom(&attempt);
    EXPECT_EQ(stored.getMoldNum(), 9999);
    EXPECT_EQ(stored.getTime(), 4000);
    EXPECT_FALSE(stored.isCleared());
}

TEST_F(Records, CopyFromAnotherStageIsReportedAndCopies) {
    StageUData stored(stage("area1/1"));
    StageUData other = run("area1/2", 3, 1234);
    stored.copyFrom(&other);
    // In the harness the assert is a log message and does not stop the program, so the copy below
    // still takes place.
    EXPECT_EQ(harness().log().messages("assert"), std::vector<std::string>{"StageData is Defferent!!"});
    EXPECT_EQ(stored.getMoldNum(), 3);
    EXPECT_EQ(stored.getTime(), 1234);
}

TEST_F(Records, LockRulesAndTheirTexts) {
    struct Step {
        const char* clearStage;  // cleared with 1 mold before the check, or null
        const char* checked;
        bool locked;
        const char* english;
        const char* japanese;
    };
    // area1/4 needs 3 stars in all; area1/5 needs 4 stars in area1 and area1/3, area1/4 cleared
    // (area9/1 is not in the catalog).
    const Step steps[] = {
        {nullptr, "area1/4", true, "You need 3Stars.", "3コのスターでロック解除！"},
        {nullptr, "area1/5", true, "You need 4Stars in this area.",
         "このエリアのスター4コをゲットでロック解除！"},
        {"area1/1", "area1/5", true, "You need 4Stars in this area.",
         "このエリアのスター4コをゲットでロック解除！"},
        {"area1/2", "area1/5", true, "You need to clear3,4in this area.", "ステージ3,4クリアでロック解除！"},
        {"area1/3", "area1/5", true, "You need to clear3,4in this area.", "ステージ3,4クリアでロック解除！"},
        {"area1/4", "area1/5", false, "", ""},
    };
    // The steps build on each other and must keep their order. Clearing area1/1 gives 3 stars, one
    // short of the 4 that area1/5 needs. area1/2 adds 2, so the star text gives way to the list of
    // stages to clear. That list still names both 3 and 4 after area1/3 is cleared, and only
    // clearing area1/4 opens the stage.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.checked) + " after clearing " + (s.clearStage ? s.clearStage : "nothing"));
        if (s.clearStage) record(s.clearStage)->setMoldNum(1);
        StageUData* checked = record(s.checked);
        EXPECT_EQ(checked->isLocked(), s.locked);
        // The text follows the language at the time of the call. Each pass ends in Japanese, so
        // English has to be set again.
        Device::setLanguage(Language::English);
        EXPECT_EQ(checked->getLockString(), s.english);
        Device::setLanguage(Language::Japanese);
        EXPECT_EQ(checked->getLockString(), s.japanese);
    }
    EXPECT_FALSE(record("area1/4")->isLocked());
}

TEST_F(Records, StagesWithoutRequirementsAreNeverLocked) {
    EXPECT_FALSE(record("area1/1")->isLocked());
    EXPECT_EQ(record("area1/1")->getLockString(), "");
    EXPECT_FALSE(record("area2/1")->isLocked());
    EXPECT_TRUE(record("area2/2")->isLocked());
    EXPECT_EQ(record("area2/2")->getLockString(), "You need to clear1in this area.");
}

TEST_F(Records, LockCheckCreatesEmptyRecordsThatAreSaved) {
    // area1/3 gets a record by being asked for, and area1/1 gets one because the lock check looks
    // at it. Neither has a run, so both are saved with -1.
    EXPECT_TRUE(record("area1/3")->isLocked());
    GameData::getInstance()->saveAll();
    engine::PropertyMap saved = readPlist("userdata.plist");
    // The first required stage that is not cleared decides, so area1/2 is not looked at.
    EXPECT_EQ(saved.size(), 2u);
    for (const char* id : {"area1/1", "area1/3"}) {
        SCOPED_TRACE(id);
        const engine::PropertyMap& entry = saved.get(id).asMap();
        EXPECT_EQ(entry.get("bestMoldNum"), engine::PropertyValue(-1));
        EXPECT_EQ(entry.get("bestTime"), engine::PropertyValue(-1.0));
    }
}

TEST_F(Records, LoadTakesThePresentKeys) {
    StageUData loaded(stage("area1/1"));
    engine::PropertyMap onlyMolds{{"bestMoldNum", 7}};
    // The missing bestTime leaves the field at its initial -1.0 and is not reported: the log holds
    // nothing but "end".
    loaded.loadFromValueMap(&onlyMolds);
    EXPECT_EQ(loaded.getMoldNum(), 7);
    EXPECT_EQ(loaded.getTime(), -1.0);
    EXPECT_EQ(harness().log().messages("gamedata"), std::vector<std::string>{"end"});
    // Both keys are written out, although only one was loaded.
    EXPECT_EQ(loaded.getMap(), (engine::PropertyMap{{"bestMoldNum", 7}, {"bestTime", -1.0}}));
}

TEST_F(Records, LoadSkipsValuesThatAreNoResult) {
    struct Case {
        const char* name;
        engine::PropertyValue molds;
        engine::PropertyValue time;
        int moldsAfter;
        double timeAfter;
        size_t reports;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The two values are judged separately, so a bad mold count does not cost a good time. A whole
    // number is accepted as a time, but a real one is refused as a mold count. 1 << 40 is beyond a
    // 32-bit int and would become 0 if merely cut down, which would look like a valid count.
    const Case cases[] = {
        {"good", 12, 3456.5, 12, 3456.5, 0},
        {"whole time", 12, 3456, 12, 3456, 0},
        {"text", "twelve", "soon", -1, -1.0, 2},
        {"negative molds", -5, 10.0, -1, 10.0, 1},
        {"molds beyond int", int64_t{1} << 40, 10.0, -1, 10.0, 1},
        {"real molds", 3.5, 10.0, -1, 10.0, 1},
        {"infinite time", 4, inf, 4, -1.0, 1},
        {"not a number", 4, std::nan(""), 4, -1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageUData loaded(stage("area1/1"));
        engine::PropertyMap saved{{"bestMoldNum", c.molds}, {"bestTime", c.time}};
        // Cleared so that the error count below belongs to this case alone.
        harness().log().clear();
        loaded.loadFromValueMap(&saved);
        EXPECT_EQ(loaded.getMoldNum(), c.moldsAfter);
        EXPECT_EQ(loaded.getTime(), c.timeAfter);
        EXPECT_EQ(errors("gamedata").size(), c.reports);
    }
}

}  // namespace
}  // namespace progress_test

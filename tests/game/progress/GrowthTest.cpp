/*
 * Checks how molds grow with time and how often a special mold is drawn for. Time comes from a
 * manual clock set relative to kStart, so the seconds away are exact. Draws are counted through
 * the shared random generator: after a known seed, the next number tells how many were taken
 * before it. Anything else that draws between seeding and that check would upset the result.
 */
#include <algorithm>
#include <cstdint>

#include "ProgressFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

using Growth = ProgressTest;

// The random number that follows `draws` draws after seeding.
uint32_t nextAfter(uint32_t seed, int64_t draws) {
    // Reseeds the shared generator, so callers must take the number they want to compare before
    // calling this.
    engine::Random::seed(seed);
    for (int64_t i = 0; i < draws; ++i) engine::Random::next();
    return engine::Random::next();
}

TEST_F(Growth, OneMoldPerWholeMinuteUpToFifty) {
    struct Case {
        const char* name;
        int cur;
        int wait;
        int64_t lastUpdate;  // relative to the clock start
        int64_t away;        // seconds until updateMold
        int waitAfter;
        int64_t clockAfter;  // the saved growth clock, relative to the clock start
    };
    // 239 s hold three whole minutes, so 10 becomes 13 and the growth clock moves by 180 s,
    // keeping 59 s for later. A day has 1440 minutes, but with 4 in hand and 6 waiting there is
    // room for 40 more, hence 46. A full tree still moves the clock, so time spent full is not
    // saved up. When the clock is set back, the growth clock follows it and nothing grows or is
    // lost.
    const Case cases[] = {
        {"3 min 59 s with 40 in total", 30, 10, 0, 239, 13, 180},
        {"a day with 10 in total", 4, 6, 0, 86400, 46, 86400},
        {"59 s", 0, 0, 0, 59, 0, 0},
        {"full tree", 0, 50, 0, 600, 50, 600},
        {"clock set back", 10, 10, 0, -3600, 10, -3600},
        {"growth clock from 1970", 0, 0, -kStart, 0, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeFile("settings.plist");
        restartStore();
        // The case before has moved the clock, so it is put back before the settings and the store
        // use it.
        engine::Clock::setManual(kStart);
        settings()->setIntegerForKey("curMolds", c.cur);
        settings()->setIntegerForKey("waitMolds", c.wait);
        settings()->setInteger64ForKey("lastUpdate", kStart + c.lastUpdate);
        GameData* data = GameData::getInstance();
        engine::Clock::setManual(kStart + c.away);
        data->updateMold();
        EXPECT_EQ(data->getCurMolds(), c.cur);
        EXPECT_EQ(data->getWaitMolds(), c.waitAfter);
        EXPECT_EQ(settings()->getInteger64ForKey("lastUpdate"), kStart + c.clockAfter);
        EXPECT_EQ(settings()->getIntegerForKey("waitMolds"), c.waitAfter);
    }
}

TEST_F(Growth, FirstRunSetsTheGrowthClockWithoutGrowing) {
    GameData* data = GameData::getInstance();
    data->updateMold();
    EXPECT_EQ(data->getWaitMolds(), 50);
    EXPECT_TRUE(data->isFullMolds());
    EXPECT_EQ(settings()->getInteger64ForKey("lastUpdate"), kStart);
}

// After 90 s one mold has grown and the growth clock stands at 60 s, so at 120 s another full
// minute has passed. Setting the clock to 90 s instead would lose the 30 s left over.
TEST_F(Growth, LeftoverSecondsCountTowardTheNextCall) {
    settings()->setIntegerForKey("waitMolds", 0);
    settings()->setInteger64ForKey("lastUpdate", kStart);
    GameData* data = GameData::getInstance();
    engine::Clock::setManual(kStart + 90);
    data->updateMold();
    engine::Clock::setManual(kStart + 120);
    data->updateMold();
    EXPECT_EQ(data->getWaitMolds(), 2);
}

// A judgement draws one number per mold type of the catalog (4 in the fixture); with the first game
// played but nothing the player could find, no minute picks a type, so the draws count the judgements.
TEST_F(Growth, AtMostOneHundredJudgementsPerCall) {
    struct Case {
        const char* name;
        int64_t lastUpdate;  // relative to the clock start
        int64_t judgements;
    };
    // A day holds 1440 minutes, yet only 100 of them are judged, which bounds the work after a
    // long absence.
    const Case cases[] = {
        {"3 minutes", -180, 3},
        {"a day", -86400, 100},
        {"since 1970", -kStart, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeFile("settings.plist");
        restartStore();
        settings()->setInteger64ForKey("lastUpdate", kStart + c.lastUpdate);
        GameData* data = GameData::getInstance();
        data->setFlag("flag_first_game", true);
        // Seeded right before updateMold, so that only its draws are counted.
        engine::Random::seed(7);
        data->updateMold();
        EXPECT_EQ(data->getWaitSpecialMoldID(), -1);
        // Taken on its own line, because nextAfter reseeds the generator and the evaluation order
        // inside the comparison must not matter.
        uint32_t next = engine::Random::next();
        // For the longer cases, 100 judgements of 4 types make 400 draws, so the 401st number has
        // to match.
        EXPECT_EQ(next, nextAfter(7, c.judgements * 4));
    }
}

// Ten minutes have passed, but the flag of the first game is not set, so the very first number
// after the seed is still unused.
TEST_F(Growth, NoJudgementBeforeTheFirstGame) {
    settings()->setInteger64ForKey("lastUpdate", kStart - 600);
    engine::Random::seed(7);
    GameData::getInstance()->updateMold();
    uint32_t next = engine::Random::next();
    EXPECT_EQ(next, nextAfter(7, 0));
}

}  // namespace
}  // namespace progress_test

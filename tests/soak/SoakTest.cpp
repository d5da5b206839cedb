// Seeded random play through every screen of the game, on its own content, for a while: nothing
// crashes, the sanitizers (in the sanitizer build) report nothing, and resident memory stays flat
// once every screen and cache has been through its first use.
//
// By default a short run of a fixed number of actions (the same play in every build). The long run:
// ZORVEL_SOAK_SECONDS=3600 (tests/soak/run-long.sh). ZORVEL_SOAK_SEED sets the seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "GB2ShapeCache.h"
#include "GameApplication.h"
#include "RandomPlay.h"
#include "ResidentMemory.h"
#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/game/CatalogReset.h"

namespace soaktest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kShortRunActions = 1500;
// Resident memory's peak may grow by this much after the warm-up (the first quarter of the run), KB.
// See tests/RELIABILITY.md for the figures it was set from.
constexpr long kGrowthBoundKilobytes = 16 * 1024;

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

std::string listed(const std::map<std::string, uint64_t>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) text += " " + name + "=" + std::to_string(count);
    return text;
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<engine::HeadlessHarness>();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
        // The music is found as the runner finds it, so it is decoded and played as in the game.
        engine::Audio::getInstance().setPathResolver([](const std::string& name) {
            return engine::FileUtils::getInstance()->fullPathForFilename(name);
        });
        gametest::resetCatalogsAndStore();
        app_ = std::make_unique<GameApplication>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    void TearDown() override {
        app_.reset();
        engine::Audio::getInstance().end();
        engine::Audio::getInstance().setPathResolver(nullptr);
        harness_.reset();
        gametest::resetCatalogsAndStore();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setResourceRoot("");
    }

    // What the game logged as an error since the last call (each message once), then forgets the
    // log and the platform calls, which would otherwise grow with the run.
    void collectErrors(std::set<std::string>& errors) {
        for (const engine::LogLine& line : harness_->log().lines())
            if (line.level == engine::LogLevel::Error) errors.insert(line.tag + ": " + line.message);
        harness_->log().clear();
        harness_->bridge().clear();
    }

    std::unique_ptr<engine::HeadlessHarness> harness_;
    std::unique_ptr<GameApplication> app_;
};

TEST_F(SoakTest, RandomPlayThroughEveryScreenKeepsMemoryFlat) {
    const uint32_t seed = uint32_t(fromEnvironment("ZORVEL_SOAK_SEED", 19));
    const unsigned long seconds = fromEnvironment("ZORVEL_SOAK_SECONDS", 0);
    const Clock::time_point start = Clock::now();
    const Clock::duration length = std::chrono::seconds(seconds);
    RandomPlay play(*harness_, *app_, seed);
    auto share = [&]() {  // how far into the run, 0 to 1
        if (seconds == 0) return double(play.actions()) / kShortRunActions;
        return std::chrono::duration<double>(Clock::now() - start) / length;
    };

    // Resident memory goes up and down with the screen shown (each loads its own pictures), so the
    // peaks are compared: the highest of the second quarter (after the warm-up) with the highest of
    // the last quarter.
    const long atStart = residentKilobytes();
    long highestOfSecondQuarter = 0, highestOfLastQuarter = 0, highest = 0;
    std::set<std::string> errors;
    int tenthsReported = 0;
    while (share() < 1) {
        play.playOneAction();
        collectErrors(errors);
        long now = residentKilobytes();
        highest = std::max(highest, now);
        double at = share();
        if (at >= 0.25 && at < 0.5) highestOfSecondQuarter = std::max(highestOfSecondQuarter, now);
        if (at >= 0.75) highestOfLastQuarter = std::max(highestOfLastQuarter, now);
        if (int(at * 10) > tenthsReported) {
            tenthsReported = int(at * 10);
            std::printf("soak: %d0%% in, %llu actions, resident KB %ld\n", tenthsReported,
                        (unsigned long long)play.actions(), now);
            std::fflush(stdout);
        }
    }
    const long atEnd = residentKilobytes();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("soak: seed %u, %.0f s, %llu actions, %llu frames (%.0f s of play)\n", seed, took,
                (unsigned long long)play.actions(), (unsigned long long)play.frames(),
                double(play.frames()) / 60);
    std::printf(
        "soak: resident KB at start %ld, at end %ld, highest %ld; highest of the second quarter "
        "%ld, of the last quarter %ld (growth %ld)\n",
        atStart, atEnd, highest, highestOfSecondQuarter, highestOfLastQuarter,
        highestOfLastQuarter - highestOfSecondQuarter);
    std::printf("soak: actions%s\n", listed(play.actionCounts()).c_str());
    std::printf("soak: frames per screen%s\n", listed(play.screens()).c_str());
    std::printf("soak: frames per stage state%s\n", listed(play.states()).c_str());
    std::printf("soak: frames with a dialog open %llu\n", (unsigned long long)play.framesWithDialog());
    std::printf("soak: %zu distinct error lines\n", errors.size());
    for (const std::string& error : errors) std::printf("soak: error line: %s\n", error.c_str());

    for (const char* screen : {"LaunchScene", "TitleScene", "StageSelectScene", "GameScene", "LoadingScene"})
        EXPECT_GT(play.screens().count(screen), 0u) << "never on " << screen;
    EXPECT_GT(play.framesWithDialog(), 0u) << "no dialog was ever open";
    for (const char* state : {"GameStateExplain", "GameStateBeforeShoot", "GameStateShooting"})
        EXPECT_GT(play.states().count(state), 0u) << "never in " << state << ":" << listed(play.states());
    EXPECT_GT(highestOfSecondQuarter, 0) << "resident memory could not be read";
    EXPECT_LE(highestOfLastQuarter - highestOfSecondQuarter, kGrowthBoundKilobytes)
        << "resident memory grew after the warm-up";
}

}  // namespace
}  // namespace soaktest

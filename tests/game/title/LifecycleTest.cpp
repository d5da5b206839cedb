/*
 * Checks what going to the background and coming back do to the store, the music and the frame
 * loop, and when the full-tree notification is due. The tests call the two application callbacks
 * directly and step the harness in between, comparing counts and flags taken before and after.
 * Leaving has a fixed order: listeners hear of it while the director still runs, and then it
 * stops.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "AudioManager.h"
#include "GameApplication.h"
#include "TitleFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"

namespace titletest {
namespace {

using LifecycleTest = TitleTest;

// Counts its updates and remembers the last dt.
class UpdateProbe : public engine::Node {
public:
    // The probe is autoreleased, so a caller must add it to a parent to keep it past the current
    // frame.
    static UpdateProbe* create() {
        auto* probe = new UpdateProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

TEST_F(LifecycleTest, NotificationFiresWhenTheTreeIsFullAgain) {
    // Each missing mold takes 60 s and the tree is full at 50, with both counts taken off: (50 -
    // 10 - 5) * 60 = 2100. An empty tree needs 50 * 60 = 3000, and one with 49 needs 60.
    EXPECT_EQ(GameApplication::fullTreeTime(1767225600, 10, 5), 1767225600 + 2100);
    EXPECT_EQ(GameApplication::fullTreeTime(1767225600, 0, 0), 1767225600 + 3000);
    EXPECT_EQ(GameApplication::fullTreeTime(1767225600, 49, 0), 1767225600 + 60);
    // Past the 32-bit end of time, still exact.
    EXPECT_EQ(GameApplication::fullTreeTime(int64_t{INT_MAX} + 100, 0, 0), int64_t{INT_MAX} + 3100);
}

TEST_F(LifecycleTest, BackgroundFirstTellsTheScreensThenStopsAndWritesTheStore) {
    launch();
    harness().step();
    engine::Director* director = engine::Director::getInstance();
    // Each starts at the opposite of what is expected, so a listener that never runs cannot pass.
    bool seen = false, animatingThen = false, pausedThen = true;
    director->getEventDispatcher()->addCustomEventListener(GameApplication::kEnterBackgroundEvent,
                                                           [&](engine::EventCustom*) {
                                                               seen = true;
                                                               animatingThen = director->isAnimating();
                                                               pausedThen = director->isPaused();
                                                           });
    // The test itself does not write the settings out, so the value read at the end got to disk
    // through the background call.
    engine::Settings::getInstance()->setIntegerForKey("unsavedProbe", 7);
    app().applicationDidEnterBackground();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(animatingThen);
    EXPECT_FALSE(pausedThen);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());

    // What a new process reads back: the change made it to disk.
    engine::Settings::getInstance()->resetForTesting();
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("unsavedProbe", 0), 7);
}

// The music found through the search paths, as the runner sets it up; everything freed afterwards.
struct MusicFromSearchPaths {
    MusicFromSearchPaths() {
        engine::Audio::getInstance().setPathResolver([](const std::string& name) {
            return engine::FileUtils::getInstance()->fullPathForFilename(name);
        });
    }
    ~MusicFromSearchPaths() {
        // Playback ends before the resolver is taken away, so no music outlives the lookup it was
        // opened with.
        engine::Audio::getInstance().end();
        engine::Audio::getInstance().setPathResolver(nullptr);
    }
};

TEST_F(LifecycleTest, MusicPausesInTheBackgroundAndGoesOnInTheForeground) {
    // Has to exist before the title opens and asks for its music. The destructor also runs when an
    // ASSERT leaves the test early.
    MusicFromSearchPaths music;
    openTitle();
    engine::Audio& audio = engine::Audio::getInstance();
    ASSERT_TRUE(audio.isBackgroundMusicPlaying()) << "the title plays its music";
    ASSERT_FALSE(audio.isBackgroundMusicPaused());

    app().applicationDidEnterBackground();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    harness().step(60);
    EXPECT_TRUE(audio.isBackgroundMusicPaused()) << "nothing wakes the music while away";

    app().applicationWillEnterForeground();
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), TitleScene::kMusic) << "the same music goes on";
}

TEST_F(LifecycleTest, NothingRunsWhileAwayAndTheFirstFrameBackHasANormalDt) {
    launch();
    harness().step();
    engine::Director* director = engine::Director::getInstance();
    auto* probe = UpdateProbe::create();
    int timerCalls = 0;
    // The running scene keeps the autoreleased probe alive through the steps below.
    director->getRunningScene()->addChild(probe);
    probe->scheduleUpdate();
    // An interval of 0 asks for a call on each frame.
    probe->schedule([&timerCalls](float) { ++timerCalls; }, 0, "timer");
    harness().step();
    // Taken after a frame has run with the probe in place, so the counts are known to move before
    // they are expected to stand still.
    int updates = probe->updates;
    int timers = timerCalls;
    uint64_t frames = director->getTotalFrames();

    app().applicationDidEnterBackground();
    harness().step(120);
    EXPECT_EQ(probe->updates, updates);
    EXPECT_EQ(timerCalls, timers);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frames while away";

    app().applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    harness().step();
    // Exactly one update: the 120 steps made while away are not caught up on.
    EXPECT_EQ(probe->updates, updates + 1);
    EXPECT_GT(timerCalls, timers);
    // Those 120 steps stand for 2 s, and none of that time may appear in the first dt.
    EXPECT_FLOAT_EQ(probe->lastDt, 1.0f / 60);
}

}  // namespace
}  // namespace titletest

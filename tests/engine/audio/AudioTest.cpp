/*
 * Runs Audio against small real files in a temporary directory, once with a device and once
 * without. SetUp picks the driver, writes the sounds and installs a resolver that maps names into
 * that directory; TearDown shuts audio down before deleting the files. Apart from the device check
 * and the decoding case, both runs expect the same answers, so callers need not care whether a
 * device exists. Log captures tell quiet operation, with nothing above debug level, from a
 * reported failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "WavFile.h"
#include "engine/audio/Audio.h"
#include "engine/core/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using audiotest::writeWav;
using engine::Audio;

// Each case runs once with SDL's dummy driver (a device that plays into nothing) and once with a
// driver that does not exist (no device at all).
class AudioTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The audio member is constructed before SetUp runs, so this choice takes effect only if
        // the device is opened later than the constructor. The last argument overwrites the value
        // left by the previous run.
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("zorvel-audio-" + std::to_string(getpid()));
        fs::create_directories(dir / "bgm");
        // Three seconds is long enough for unlooped music to be still playing when the state steps
        // check it.
        writeWav(dir / "bgm" / "title.wav", 3.0);
        writeWav(dir / "tap.wav", 0.1);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything opens it.
        std::ofstream(dir / "noise.wav") << "not a sound";
        audio.setPathResolver([this](const std::string& name) { return (dir / name).string(); });
    }
    void TearDown() override {
        audio.end();
        fs::remove_all(dir);
    }
    bool device() const { return std::string(GetParam()) == "dummy"; }

    fs::path dir;
    Audio audio;
};

TEST_P(AudioTest, OpensTheDeviceOnlyWhenThereIsOne) {
    EXPECT_EQ(audio.hasDevice(), device());
}

TEST_P(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    enum class Step { Play, PlayOnce, Pause, Resume, Stop, StopAndRelease };
    struct Case {
        Step step;
        bool playing;
        bool paused;
    };
    // Each row gives a step and the state expected right after it. Paused music still counts as
    // playing, a new play clears the pause, and a stop clears both. Pause and resume without music
    // change nothing, so the resume after a stop must not bring the old track back.
    const Case steps[] = {
        {Step::Pause, false, false},
        {Step::Resume, false, false},
        {Step::Play, true, false},
        {Step::Pause, true, true},
        {Step::Pause, true, true},
        {Step::Resume, true, false},
        {Step::Pause, true, true},
        {Step::Play, true, false},
        {Step::Pause, true, true},
        {Step::Stop, false, false},
        {Step::Resume, false, false},
        {Step::Pause, false, false},
        {Step::PlayOnce, true, false},
        {Step::Play, true, false},
        {Step::StopAndRelease, false, false},
        {Step::Play, true, false},
        {Step::StopAndRelease, false, false},
    };
    engine::LogCapture log;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "before any start";
    int index = 0;
    for (const auto& c : steps) {
        switch (c.step) {
            case Step::Play:
                audio.playBackgroundMusic("bgm/title.wav", true);
                break;
            case Step::PlayOnce:
                audio.playBackgroundMusic("bgm/title.wav", false);
                break;
            case Step::Pause:
                audio.pauseBackgroundMusic();
                break;
            case Step::Resume:
                audio.resumeBackgroundMusic();
                break;
            case Step::Stop:
                audio.stopBackgroundMusic();
                break;
            case Step::StopAndRelease:
                audio.stopBackgroundMusic(true);
                break;
        }
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playing) << "step " << index;
        EXPECT_EQ(audio.isBackgroundMusicPaused(), c.paused) << "step " << index;
        ++index;
    }
    // Even a pause or resume with no music is ordinary use and must not log a warning or an error.
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.message;
}

TEST_P(AudioTest, MissingMusicIsReportedAndLeavesMusicStopped) {
    // Music is already playing here, so the failed start below must also end the old track instead
    // of letting it go on.
    audio.playBackgroundMusic("bgm/title.wav", true);
    engine::LogCapture log;
    audio.playBackgroundMusic("bgm/absent.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    auto messages = log.messages("audio");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bgm/absent.mp3"), std::string::npos) << messages[0];
}

TEST_P(AudioTest, UndecodableMusicIsReportedWhenThereIsADevice) {
    if (!device()) GTEST_SKIP() << "without a device nothing is decoded";
    engine::LogCapture log;
    audio.playBackgroundMusic("noise.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.messages("audio").size(), 1u);
}

TEST_P(AudioTest, EffectsPreloadPlayStopAndUnload) {
    engine::LogCapture log;
    EXPECT_TRUE(audio.preloadEffect("tap.wav"));
    unsigned first = audio.playEffect("tap.wav");
    unsigned second = audio.playEffect("tap.wav", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio.stopEffect(second);
    // The first effect was never stopped, so unloading has to cope with a sound that may still be
    // in use.
    audio.unloadEffect("tap.wav");
    EXPECT_NE(audio.playEffect("tap.wav"), 0u) << "an unloaded effect loads again";
    audio.stopAllEffects();
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.message;
}

TEST_P(AudioTest, ManyEffectsAtOnceAllPlay) {
    // None of the 40 is stopped in between, so a start may not be refused because many others are
    // active. TearDown ends them.
    for (int i = 0; i < 40; ++i) EXPECT_NE(audio.playEffect("tap.wav", true), 0u) << i;
}

TEST_P(AudioTest, MissingEffectIsReportedWithItsName) {
    engine::LogCapture log;
    EXPECT_FALSE(audio.preloadEffect("se/absent.wav"));
    // 0 is the id of an effect that did not start. The failed preload does not silence this second
    // report, hence two messages.
    EXPECT_EQ(audio.playEffect("se/absent.wav"), 0u);
    auto messages = log.messages("audio");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("se/absent.wav"), std::string::npos) << messages[0];
    // Unloading a name that never loaded has to be harmless.
    audio.unloadEffect("se/absent.wav");
}

TEST_P(AudioTest, FilesAreOpenedThroughThePathResolver) {
    std::vector<std::string> asked;
    // Both names lead to the same existing file, so the calls succeed only if the resolver's
    // answer is what gets opened. The resolver refers to a local and stays installed after the
    // test body, so shutting down must not resolve names.
    audio.setPathResolver([&](const std::string& name) {
        asked.push_back(name);
        return (dir / "bgm" / "title.wav").string();
    });
    audio.playBackgroundMusic("title_bgm", true);
    audio.preloadEffect("tap_se");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(asked, (std::vector<std::string>{"title_bgm", "tap_se"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioTest, ::testing::Values("dummy", "zorvel-no-such-driver"),
                         [](const auto& info) {
                             // The index follows the order of the values above. Names are given by
                             // hand because GoogleTest does not accept the dashes of the second
                             // driver in a test name.
                             return std::string(info.index == 0 ? "Dummy" : "NoDevice");
                         });

}  // namespace

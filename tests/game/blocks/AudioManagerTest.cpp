/*
 * Checks how the manager's music name, mute flags and effects respond to play, pause, stop and
 * mute calls, judging by the engine's playing flag and its log. The fixture writes two short wav
 * files into a temporary folder and points the engine's path resolver there. Manager and engine
 * are singletons that outlive a test, so the music is stopped and unmuted before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AudioManager.h"
#include "WavFile.h"
#include "engine/audio/Audio.h"
#include "engine/core/LogCapture.h"

namespace blockstest {
namespace {

namespace fs = std::filesystem;

using audiotest::writeWav;

// The manager on the engine's audio with no sound device: the music state is tracked all the same.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it opens its audio, so it is set before the first call to
        // the engine.
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        dir = fs::temp_directory_path() / ("zorvel-blocks-audio-" + std::to_string(getpid()));
        fs::create_directories(dir);
        writeWav(dir / "title.wav", 2.0);
        writeWav(dir / "select.wav", 2.0);
        engine::Audio::getInstance().setPathResolver(
            [this](const std::string& name) { return (dir / name).string(); });
        manager()->stopBGM();
        manager()->setMuteBGM(false);
    }
    void TearDown() override {
        manager()->stopBGM();
        manager()->setMuteBGM(false);
        engine::Audio::getInstance().end();
        // The resolver captures the fixture, so it is cleared here; the engine singleton would
        // otherwise keep a pointer to a destroyed object.
        engine::Audio::getInstance().setPathResolver(nullptr);
        fs::remove_all(dir);
    }
    static AudioManager* manager() { return AudioManager::getInstance(); }
    static bool playing() { return engine::Audio::getInstance().isBackgroundMusicPlaying(); }

    fs::path dir;
};

TEST_F(AudioManagerTest, SameMusicTwiceKeepsPlaying) {
    manager()->playBGM("title.wav");
    manager()->pauseBGM();
    manager()->playBGM("title.wav");  // would restart (and unpause) if it played again
    manager()->resumeBGM();
    EXPECT_TRUE(playing());
    EXPECT_EQ(manager()->getBgmName(), "title.wav");
}

TEST_F(AudioManagerTest, NewMusicWhileMutedWaitsForTheUnmute) {
    manager()->playBGM("title.wav");
    manager()->setMuteBGM(true);
    manager()->playBGM("select.wav");
    EXPECT_FALSE(playing()) << "the paused title music must not be what the unmute resumes";
    // The name changes although nothing sounds yet; the unmute below then has to start this music.
    EXPECT_EQ(manager()->getBgmName(), "select.wav");
    manager()->setMuteBGM(false);
    EXPECT_TRUE(playing());
    EXPECT_FALSE(manager()->getMuteBGM());
}

TEST_F(AudioManagerTest, StopForgetsTheMusicAndResumeStartsNothing) {
    manager()->playBGM("title.wav");
    manager()->stopBGM();
    EXPECT_EQ(manager()->getBgmName(), "");
    manager()->resumeBGM();
    EXPECT_FALSE(playing());
}

TEST_F(AudioManagerTest, MutedEffectsAreNotHandedToTheEngine) {
    engine::LogCapture log;
    // The engine logs a missing file with its resolved path, which shows whether an effect reached
    // it: 0 lines while muted, 1 after the unmute.
    const std::string reported =
        "effect missing_effect.wav: file " + (dir / "missing_effect.wav").string() + " not found";
    manager()->setMuteSE(true);
    manager()->playSE("missing_effect.wav");
    EXPECT_EQ(log.count(reported), 0u);
    manager()->setMuteSE(false);
    manager()->playSE("missing_effect.wav");
    EXPECT_EQ(log.count(reported), 1u);
}

}  // namespace
}  // namespace blockstest

/*
 * Keeps the name of the wanted music and the two mute flags, and passes the playing itself to the
 * engine's audio. The instance is created on first use and is not deleted.
 */
#include "AudioManager.h"

#include "engine/audio/Audio.h"

AudioManager* AudioManager::getInstance() {
    static AudioManager* instance = new AudioManager();
    return instance;
}

void AudioManager::playBGM(const std::string& file) {
    if (file == bgmName) return;
    // Stored before the mute check, so that resumeBGM() can start this file on unmuting.
    bgmName = file;
    if (muteBGM) {
        // Paused older music would otherwise be what the next unmute resumes.
        engine::Audio::getInstance().stopBackgroundMusic();
        return;
    }
    engine::Audio::getInstance().playBackgroundMusic(file, true);
}

void AudioManager::pauseBGM() {
    engine::Audio::getInstance().pauseBackgroundMusic();
}

void AudioManager::resumeBGM() {
    engine::Audio& audio = engine::Audio::getInstance();
    if (audio.isBackgroundMusicPlaying()) {
        audio.resumeBackgroundMusic();
    } else if (!bgmName.empty()) {
        audio.playBackgroundMusic(bgmName, false);
    }
}

void AudioManager::stopBGM() {
    engine::Audio::getInstance().stopBackgroundMusic(false);
    // Clearing the name lets playBGM() accept the same file again and leaves resumeBGM() nothing
    // to restart.
    bgmName.clear();
}

void AudioManager::setMuteBGM(bool mute) {
    if (mute == muteBGM) return;
    if (mute) {
        pauseBGM();
    } else {
        resumeBGM();
    }
    muteBGM = mute;
}

void AudioManager::playSE(const std::string& file) {
    if (muteSE) return;
    engine::Audio::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

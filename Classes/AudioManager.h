#pragma once
#include <string>

// The game's one point of control for background music and sound effects, on the engine's audio.
// Main thread only.
class AudioManager {
public:
    static AudioManager* getInstance();

    // Starts `file` as looping music unless it is already the music asked for; while muted it only
    // remembers the name (the next unmute starts it).
    void playBGM(const std::string& file);
    void pauseBGM();
    // Resumes paused music, or starts the remembered music again, not looped.
    void resumeBGM();
    void stopBGM();
    void setMuteBGM(bool mute);
    bool getMuteBGM() const { return muteBGM; }
    const std::string& getBgmName() const { return bgmName; }

    // Plays an effect once (no loop, pitch 1, pan 0, gain 1) unless effects are muted.
    void playSE(const std::string& file);
    // True silences effects. Starts false; nothing in the game sets it.
    void setMuteSE(bool mute) { muteSE = mute; }
    bool getMuteSE() const { return muteSE; }

private:
    AudioManager() = default;

    bool muteBGM = false;
    bool muteSE = false;
    std::string bgmName;
};

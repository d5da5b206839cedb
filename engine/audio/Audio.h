#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Background music and sound effects on SDL2_mixer. The sound device is opened on first use; when
// there is none (headless, CI, SDL_AUDIODRIVER naming a missing driver) everything still works,
// silently: calls succeed, files are still checked and the music state is still tracked.
// Main thread only.
class Audio {
public:
    // Maps a file name as the game gives it ("bgm/title.mp3") to the path to open.
    using PathResolver = std::function<std::string(const std::string&)>;

    static Audio& getInstance();

    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Unset (the default), names are opened as they are.
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

    // Starts the music from the beginning, replacing any music playing. A file that cannot be found or
    // decoded is reported and leaves the music stopped.
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Keeps the decoded music for a later play of the same file unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    // True while the music plays or is paused; false before any start, after stop, and after music
    // that does not loop has ended.
    bool isBackgroundMusicPlaying();
    // True between a pause and the next resume, play or stop.
    bool isBackgroundMusicPaused() const { return musicState_ == MusicState::Paused; }

    // Loads an effect ahead of its first play; false (reported) when it cannot be loaded.
    bool preloadEffect(const std::string& file);
    // Plays an effect, loading it first if needed, and returns its id, or 0 when it could not be
    // played. `pan` runs from -1 (left) to 1 (right), `gain` from 0 to 1. SDL_mixer cannot change
    // pitch, so `pitch` is accepted and ignored.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Stops the effect where it plays and frees it.
    void unloadEffect(const std::string& file);

    // Whether sound is actually heard (opens the device if not tried yet).
    bool hasDevice();
    // Stops everything, frees every sound and closes the device; call before SDL_Quit. The next use
    // opens the device again.
    void end();

private:
    enum class Device { Untried, Open, Silent };
    enum class MusicState { Stopped, Playing, Paused };

    bool openDevice();
    std::string resolve(const std::string& file) const;
    // The loaded effect, or null with the reason reported; in silent mode a readable file is enough.
    bool loadEffect(const std::string& path, const std::string& file, Mix_Chunk*& chunk);
    bool loadMusic(const std::string& path, const std::string& file);
    void freeMusic();
    int playOnChannel(Mix_Chunk* chunk, bool loop);

    PathResolver resolver_;
    Device device_ = Device::Untried;
    MusicState musicState_ = MusicState::Stopped;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    // Loaded effects by resolved path; the chunk is null in silent mode.
    std::map<std::string, Mix_Chunk*> effects_;
    // The id of the effect last started on each channel.
    std::vector<unsigned> channelIds_;
    unsigned nextId_ = 1;
};

}  // namespace engine

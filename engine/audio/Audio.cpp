/*
 * Plays one music track and many overlapping effects through SDL_mixer. Play and load calls
 * resolve the name, check that the file can be read and open the device on first need; if that
 * fails, they carry on with null music and chunks. Effects stay cached by path until unloaded, and
 * each one started gets an id, stored under its mixer channel so that it can be stopped later.
 * end() drops all of this and lets the device be tried again.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;

bool readable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

Uint8 panVolume(float side) {
    // Clamping keeps the nearer side at full volume while the other fades: pan 0.5 gives left 0.5,
    // so 127, and right 1.5, held to 255.
    return static_cast<Uint8>(std::clamp(side, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

Audio& Audio::getInstance() {
    static Audio audio;
    return audio;
}

Audio::~Audio() {
    // If end() has run already and nothing was used since, this makes no SDL calls.
    end();
}

bool Audio::openDevice() {
    if (device_ != Device::Untried) return device_ == Device::Open;
    // Set before the attempts so that each early return leaves it: a failed open is not tried
    // again until end() resets the state.
    device_ = Device::Silent;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logDebug("audio", "no sound device (%s), playing silently", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logDebug("audio", "cannot open the sound device (%s), playing silently", Mix_GetError());
        // Balances the SDL_InitSubSystem above, since end() shuts the subsystem down only for an
        // open device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    // One slot per mixer channel, indexed by channel number; 0 means no effect has been started
    // there.
    channelIds_.assign(kChannels, 0);
    device_ = Device::Open;
    return true;
}

bool Audio::hasDevice() {
    return openDevice();
}

std::string Audio::resolve(const std::string& file) const {
    return resolver_ ? resolver_(file) : file;
}

bool Audio::loadMusic(const std::string& path, const std::string& file) {
    if (!readable(path)) {
        logError("audio", "music %s: file %s not found", file.c_str(), path.c_str());
        return false;
    }
    // Without a device a readable file counts as loaded and music_ stays null, which callers must
    // allow for. Music already loaded from the same path is reused.
    if (!openDevice() || (music_ && musicPath_ == path)) return true;
    freeMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logError("audio", "music %s: cannot decode %s: %s", file.c_str(), path.c_str(), Mix_GetError());
        return false;
    }
    musicPath_ = path;
    return true;
}

void Audio::freeMusic() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    // Stopping first means that any failure below leaves the state at Stopped.
    stopBackgroundMusic();
    if (!loadMusic(resolve(file), file)) return;
    if (music_ && Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        logError("audio", "music %s: cannot play: %s", file.c_str(), Mix_GetError());
        return;
    }
    musicState_ = MusicState::Playing;
}

void Audio::pauseBackgroundMusic() {
    // The first call also moves music that has ended by itself to Stopped, so it cannot be paused
    // and then resumed as if still playing.
    if (!isBackgroundMusicPlaying() || musicState_ == MusicState::Paused) return;
    if (music_) Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void Audio::resumeBackgroundMusic() {
    if (musicState_ != MusicState::Paused) return;
    if (music_) Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

void Audio::stopBackgroundMusic(bool releaseData) {
    // Looks at device_ rather than calling openDevice(), so a stop never opens the device.
    if (device_ == Device::Open) Mix_HaltMusic();
    musicState_ = MusicState::Stopped;
    if (releaseData) freeMusic();
}

bool Audio::isBackgroundMusicPlaying() {
    // Music that does not loop ends by itself; only the mixer knows when.
    if (musicState_ == MusicState::Playing && music_ && !Mix_PlayingMusic())
        musicState_ = MusicState::Stopped;
    // Paused counts as playing here. Without a device music_ is null, so the state stays Playing
    // until it is paused or stopped.
    return musicState_ != MusicState::Stopped;
}

bool Audio::loadEffect(const std::string& path, const std::string& file, Mix_Chunk*& chunk) {
    // A cached effect is returned without looking at the file again, and its chunk may be null in
    // silent mode.
    auto found = effects_.find(path);
    if (found != effects_.end()) {
        chunk = found->second;
        return true;
    }
    if (!readable(path)) {
        logError("audio", "effect %s: file %s not found", file.c_str(), path.c_str());
        return false;
    }
    chunk = nullptr;
    // Without a device the decode is skipped and the null chunk is cached as a success. A decode
    // failure is not cached, so the next call tries again.
    if (openDevice() && !(chunk = Mix_LoadWAV(path.c_str()))) {
        logError("audio", "effect %s: cannot decode %s: %s", file.c_str(), path.c_str(), Mix_GetError());
        return false;
    }
    effects_[path] = chunk;
    return true;
}

bool Audio::preloadEffect(const std::string& file) {
    Mix_Chunk* chunk = nullptr;
    return loadEffect(resolve(file), file, chunk);
}

int Audio::playOnChannel(Mix_Chunk* chunk, bool loop) {
    // Channel -1 asks for the first free one; a negative result means that none could be used.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    int allocated = Mix_AllocateChannels(-1);
    if (channel < 0 && allocated < kMaxChannels) {
        // Doubles the channels and tries once more: 16, then 32, then 64, where growth stops and
        // the effect is dropped.
        Mix_AllocateChannels(std::min(allocated * 2, kMaxChannels));
        // Keeps one id slot per channel, which playEffect() needs when it indexes by channel.
        channelIds_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

unsigned Audio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = nullptr;
    if (!loadEffect(resolve(file), file, chunk)) return 0;
    unsigned id = nextId_++;
    // In silent mode the caller still gets a nonzero id, though no channel holds it, so
    // stopEffect() finds nothing to halt.
    if (!chunk) return id;
    int channel = playOnChannel(chunk, loop);
    if (channel < 0) {
        logDebug("audio", "effect %s not played: %s", file.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_SetPanning(channel, panVolume(1.0f - pan), panVolume(1.0f + pan));
    // Replaces the id of whatever played on this channel before, so that older id can no longer
    // stop the new sound.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

void Audio::stopEffect(unsigned id) {
    if (device_ != Device::Open || id == 0) return;
    // Ids stay in their slots after a sound ends, so a late stop merely halts a channel that is
    // already idle.
    auto found = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (found != channelIds_.end()) Mix_HaltChannel(static_cast<int>(found - channelIds_.begin()));
}

void Audio::stopAllEffects() {
    if (device_ == Device::Open) Mix_HaltChannel(-1);
}

void Audio::unloadEffect(const std::string& file) {
    auto found = effects_.find(resolve(file));
    if (found == effects_.end()) return;
    if (Mix_Chunk* chunk = found->second) {
        for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel) {
            // Channels using this chunk are halted before its memory is freed.
            if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
        }
        Mix_FreeChunk(chunk);
    }
    effects_.erase(found);
}

void Audio::end() {
    musicState_ = MusicState::Stopped;
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Chunks are never null here: null ones are stored only in silent mode, and the device
        // cannot go from Silent to Open without passing through this function.
        for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
        freeMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Also needed in silent mode, or null chunks would be taken for loaded effects once a device
    // opens.
    effects_.clear();
    channelIds_.clear();
    device_ = Device::Untried;
}

}  // namespace engine

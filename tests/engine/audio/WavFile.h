#pragma once
#include <filesystem>

namespace audiotest {

// Writes a short 16-bit mono PCM tone as a WAV file, for tests that need a sound to play.
void writeWav(const std::filesystem::path& path, double seconds);

}  // namespace audiotest

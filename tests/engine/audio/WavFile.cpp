/*
 * Builds a WAV file front to back: the sizes are worked out first, so the header needs no later
 * patching, and numbers are written byte by byte to be independent of the host's byte order.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace audiotest {
namespace {

// Lowest byte first: 22050 is 0x5622, so four bytes come out as 22 56 00 00.
void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void writeWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size leaves out the first 8 bytes of the file: 0.1 seconds is 2205 samples, giving 36 +
    // 4410 = 4446.
    putLittleEndian(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, rate, 4);
    putLittleEndian(out, rate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out << "data";
    putLittleEndian(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        putLittleEndian(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2);
    }
}

}  // namespace audiotest

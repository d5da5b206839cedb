/*
 * Checks that the music file can be found and starts like an MP3.
 */
#include <cstdint>

#include "Checks.h"
#include "Manifest.h"
#include "engine/io/FileUtils.h"

namespace validate {
namespace {

// An ID3 tag or an MPEG audio frame header at the start.
bool looksLikeMp3(const std::vector<uint8_t>& data) {
    // Sizes are tested before bytes are read, so empty data gives false.
    if (data.size() >= 3 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') return true;
    // Eleven set bits start a frame: 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0.
    return data.size() >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
}

}  // namespace

void checkMusic(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    std::string found = folder.find(manifest::kMusic);
    if (found.empty()) {
        report.add(manifest::kMusic, "-", "missing");
        return;
    }
    if (!looksLikeMp3(engine::FileUtils::getInstance()->getDataFromFile(manifest::kMusic))) {
        report.add(found, "-", "not an MP3 file");
    }
}

}  // namespace validate

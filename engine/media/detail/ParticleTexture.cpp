/*
 * Finds a picture for a particle list by trying sources in a fixed order: the named file, the
 * image embedded in the list, then a dot drawn in code. Embedded data is decoded from base64,
 * unpacked if it looks compressed, checked for a known image signature and only then made into a
 * texture. Each step that fails returns null, which sends the loader on to the next source.
 */
#include "engine/media/detail/ParticleTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/media/ParticleConfig.h"
#include "engine/media/detail/Base64.h"
#include "engine/media/detail/Inflate.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "particle";
// Limit on the unpacked size of an embedded image: 16777216 bytes.
constexpr size_t kMaxImageBytes = 16 * 1024 * 1024;

enum class ImageKind { Png, Tiff, Jpeg, Unknown };

ImageKind sniff(const std::vector<uint8_t>& b) {
    auto starts = [&](std::initializer_list<uint8_t> magic) {
        return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return ImageKind::Png;
    // TIFF has two byte orders, II for little-endian and MM for big-endian, and the number 42
    // after the mark is stored accordingly.
    if (starts({'I', 'I', 0x2A, 0x00}) || starts({'M', 'M', 0x00, 0x2A})) return ImageKind::Tiff;
    if (starts({0xFF, 0xD8, 0xFF})) return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/".
    // A path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string findNamedFile(const std::string& name, const std::string& plistPath) {
    if (name.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    std::string beside = directoryOf(plistPath);
    // For "fx/fire.plist" and "spark.png" this tries "fx/spark.png" before "spark.png". Without a
    // directory both lookups would be the same, so the first is skipped.
    if (!beside.empty()) {
        std::string path = files->fullPathForFilename(beside + name);
        if (!path.empty()) return path;
    }
    return files->fullPathForFilename(name);
}

Texture* decodeEmbedded(const std::string& base64, const std::string& plistPath) {
    const char* list = plistPath.c_str();
    std::vector<uint8_t> bytes;
    if (!decodeBase64(base64, bytes)) {
        logError(kTag, "%s: key textureImageData: not valid base64", list);
        return nullptr;
    }
    // Data that is already a plain image skips this step. None of the signatures accepted below
    // can be taken for compressed data, as their first bytes match neither header.
    if (looksCompressed(bytes)) {
        std::vector<uint8_t> inflated;
        std::string error;
        if (!inflateBytes(bytes, kMaxImageBytes, inflated, error)) {
            logError(kTag, "%s: key textureImageData: %s", list, error.c_str());
            return nullptr;
        }
        bytes.swap(inflated);
    }
    ImageKind kind = sniff(bytes);
    if (kind == ImageKind::Unknown) {
        logError(kTag, "%s: key textureImageData: the data is neither PNG, TIFF nor JPEG", list);
        return nullptr;
    }
    // The kind found above is not passed on; it only filters out unknown data and picks the extra
    // message for TIFF.
    Texture* texture =
        Texture::createWithFileData(plistPath + "#textureImageData", bytes.data(), bytes.size());
    if (!texture && kind == ImageKind::Tiff) {
        logError(kTag, "%s: key textureImageData: this build cannot decode the embedded TIFF image", list);
    }
    return texture;
}

}  // namespace

Texture* createParticleDotTexture() {
    constexpr int kSize = 32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    // The centre is 15.5, between the two middle pixels, which keeps the dot symmetric on an even
    // width.
    const float centre = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float d = std::hypot(x - centre, y - centre) / (kSize * 0.5f);
            // Corners lie farther out than the radius of 16, where 1 - d is negative, so the clamp
            // makes them fully transparent.
            float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Rows are stepped by the pitch in bytes, which may be more than 32 * 4.
            uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the fade softer towards the rim. At pixel (15, 15) d is about 0.044,
            // alpha 0.956, and the stored value 233.
            p[3] = static_cast<uint8_t>(std::lround(alpha * alpha * 255));
        }
    }
    return Texture::createWithSurface(surface, "particle-dot");
}

Texture* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath) {
    std::string path = findNamedFile(config.textureFileName, plistPath);
    if (!path.empty()) {
        // A file that is found but does not load falls through to the embedded image, just like
        // one that is not found.
        if (Texture* texture = TextureCache::getInstance()->addImage(path)) return texture;
    }
    if (!config.textureImageData.empty()) {
        // No message is needed here on failure, since the decoder logs why it rejected the data.
        if (Texture* texture = decodeEmbedded(config.textureImageData, plistPath)) return texture;
    } else if (config.textureFileName.empty()) {
        logError(kTag, "%s: no textureFileName and no textureImageData", plistPath.c_str());
    } else if (path.empty()) {
        logError(kTag, "%s: key textureFileName: \"%s\" not found and no textureImageData", plistPath.c_str(),
                 config.textureFileName.c_str());
    }
    logError(kTag, "%s: drawing the particles with a plain white dot", plistPath.c_str());
    return createParticleDotTexture();
}

}  // namespace engine

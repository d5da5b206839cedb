/*
 * Reads picture files into one common RGBA layout and measures how far their channels lie apart.
 * The three public functions load through loadRgba, which gives null for an unreadable file, and
 * each turns that into its own failure value: an error text, -1 or an all-zero pixel. Surfaces are
 * freed by their smart pointers on every return path.
 */
#include "PictureCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadRgba(const std::string& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return SurfacePtr(nullptr, SDL_FreeSurface);
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which the x * 4 + c indexing
    // below relies on.
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

}  // namespace

PictureDifference comparePictures(const std::string& actualPath, const std::string& expectedPath,
                                  int threshold) {
    PictureDifference result;
    SurfacePtr actual = loadRgba(actualPath);
    SurfacePtr expected = loadRgba(expectedPath);
    if (!actual || !expected) {
        // If neither can be read, the actual picture is named.
        result.error = "cannot read " + (actual ? expectedPath : actualPath);
        return result;
    }
    if (actual->w != expected->w || actual->h != expected->h) {
        result.error = "sizes differ: " + std::to_string(actual->w) + "x" + std::to_string(actual->h) +
                       " against " + std::to_string(expected->w) + "x" + std::to_string(expected->h);
        return result;
    }
    long differing = 0;
    for (int y = 0; y < actual->h; ++y) {
        // Rows may be padded, so they are pitch bytes apart rather than w * 4.
        const auto* a = static_cast<const uint8_t*>(actual->pixels) + y * actual->pitch;
        const auto* e = static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch;
        for (int x = 0; x < actual->w; ++x) {
            int largest = 0;
            for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[x * 4 + c] - e[x * 4 + c]));
            result.largestChannelDifference = std::max(result.largestChannelDifference, largest);
            // A difference equal to the threshold still passes: with 8, a pixel 8 apart agrees and
            // one 9 apart differs.
            if (largest > threshold) ++differing;
        }
    }
    result.differingShare = static_cast<double>(differing) / (static_cast<double>(actual->w) * actual->h);
    return result;
}

double shareOfOpaqueShown(const std::string& picturePath, const std::string& overlayPath, int threshold) {
    SurfacePtr picture = loadRgba(picturePath);
    SurfacePtr overlay = loadRgba(overlayPath);
    if (!picture || !overlay || picture->w != overlay->w || picture->h != overlay->h) return -1;
    long opaque = 0, shown = 0;
    for (int y = 0; y < overlay->h; ++y) {
        const auto* o = static_cast<const uint8_t*>(overlay->pixels) + y * overlay->pitch;
        const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < overlay->w; ++x) {
            if (o[x * 4 + 3] != 255) continue;
            ++opaque;
            int largest = 0;
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(o[x * 4 + c] - p[x * 4 + c]));
            shown += largest <= threshold;
        }
    }
    // 3 shown of 4 opaque pixels give 0.75; with none opaque, -1 avoids dividing by zero.
    return opaque ? static_cast<double>(shown) / static_cast<double>(opaque) : -1;
}

Rgba readPixel(const std::string& path, int x, int y) {
    SurfacePtr picture = loadRgba(path);
    // A point outside the picture gives the same zeros as an unreadable file.
    if (!picture || x < 0 || y < 0 || x >= picture->w || y >= picture->h) return {};
    const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

/*
 * Keeps one open face for each combination of full path, pixel size and outline. getFont checks
 * the path and the size before it touches SDL_ttf, which start brings up on the first miss. Failed
 * opens are not stored, so they are tried again.
 */
#include "engine/render/TrueTypeFontCache.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

}  // namespace

TrueTypeFontCache* TrueTypeFontCache::getInstance() {
    static TrueTypeFontCache* cache = new TrueTypeFontCache();
    return cache;
}

bool TrueTypeFontCache::start() {
    // TTF_Init counts its calls, so asking TTF_WasInit first keeps this cache from raising the
    // count with each newly opened face.
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    logError(kTag, "cannot start SDL_ttf: %s", TTF_GetError());
    return false;
}

TrueTypeFont* TrueTypeFontCache::getFont(const std::string& file, int pixelSize, int outlinePixels) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logError(kTag, "cannot load the font %s: file not found", file.c_str());
        return nullptr;
    }
    if (pixelSize <= 0) {
        logError(kTag, "cannot load the font %s at %d pixels: the size must be positive", file.c_str(),
                 pixelSize);
        return nullptr;
    }
    // The outline is part of the key because it is a setting of the open handle: plain and
    // outlined text need separate faces.
    Key key{path, pixelSize, outlinePixels};
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    if (!start()) return nullptr;
    TrueTypeFont* font = TrueTypeFont::create(path, pixelSize, outlinePixels);
    if (font) fonts_.emplace(key, font);
    return font;
}

void TrueTypeFontCache::removeUnusedFonts() {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A count of 1 is the cache's own reference; erase returns the next entry, so the walk
        // goes on from a valid iterator.
        it = it->second->getReferenceCount() == 1 ? fonts_.erase(it) : std::next(it);
    }
}

}  // namespace engine

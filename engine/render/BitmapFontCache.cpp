/*
 * Shares fonts by resolved path rather than by the name asked for, so two names that lead to the
 * same file get one font.
 */
#include "engine/render/BitmapFontCache.h"

#include <iterator>

#include "engine/io/FileUtils.h"

namespace engine {

BitmapFontCache* BitmapFontCache::getInstance() {
    // Never deleted, so no font is released during static destruction.
    static BitmapFontCache* cache = new BitmapFontCache();
    return cache;
}

BitmapFont* BitmapFontCache::getFont(const std::string& fntFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    auto found = fonts_.find(path);
    if (!path.empty() && found != fonts_.end()) return found->second.get();
    BitmapFont* font = BitmapFont::create(fntFile);
    if (font) fonts_.emplace(font->getPath(), font);
    return font;
}

void BitmapFontCache::removeUnusedFonts() {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A count of 1 is the cache's own reference.
        it = it->second->getReferenceCount() == 1 ? fonts_.erase(it) : std::next(it);
    }
}

}  // namespace engine

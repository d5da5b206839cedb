#pragma once
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/BitmapFont.h"

namespace engine {

// Bitmap fonts by file, keyed by full path. The cache holds one reference to each font; labels hold
// their own, so purging never pulls a font from under a live label.
class BitmapFontCache {
public:
    static BitmapFontCache* getInstance();

    // The font of `fntFile`, loaded on first use; null (with BitmapFont's log line) when it cannot be
    // loaded. A failed file is tried again on the next call.
    BitmapFont* getFont(const std::string& fntFile);

    // Drops the fonts only the cache holds (their page textures then become purgeable too).
    void removeUnusedFonts();
    void removeAllFonts() { fonts_.clear(); }
    size_t getFontCount() const { return fonts_.size(); }

private:
    BitmapFontCache() = default;

    std::map<std::string, RefPtr<BitmapFont>> fonts_;  // by full path
};

}  // namespace engine

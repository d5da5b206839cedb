#pragma once
#include <map>
#include <string>
#include <tuple>

#include "engine/core/RefPtr.h"
#include "engine/render/TrueTypeFont.h"

namespace engine {

// TrueType faces by (file, pixel size, outline), the file found through FileUtils' search paths and
// keyed by full path. Starts SDL_ttf on first use. The cache holds one reference to each face;
// labels hold their own.
class TrueTypeFontCache {
public:
    static TrueTypeFontCache* getInstance();

    // Null with a log line ("render: ...", naming the file and the reason) when the file is missing
    // or is no font.
    TrueTypeFont* getFont(const std::string& file, int pixelSize, int outlinePixels = 0);

    void removeUnusedFonts();
    void removeAllFonts() { fonts_.clear(); }
    size_t getFontCount() const { return fonts_.size(); }

private:
    using Key = std::tuple<std::string, int, int>;

    TrueTypeFontCache() = default;
    bool start();

    std::map<Key, RefPtr<TrueTypeFont>> fonts_;
};

}  // namespace engine

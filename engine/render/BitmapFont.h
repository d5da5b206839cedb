#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/BitmapFontDescription.h"
#include "engine/render/Texture.h"

namespace engine {

// A loaded BMFont: the description of its .fnt and a texture for each page. Metrics are in the
// font's pixels; fonts made for "HD" content are drawn at pixels / content scale factor points.
// Shared through BitmapFontCache; labels retain the font they draw with.
class BitmapFont : public Ref {
public:
    // The font of `fntFile` (through the search paths) with its pages, found beside the .fnt first,
    // then through the search paths. Null with a log line naming the file and the reason when it is
    // missing, binary, unreadable or none of its page pictures can be loaded. A page that cannot be
    // loaded is named in a log line and its characters are left out. A font without a space
    // character gets one that advances as "n" does, else a quarter of the line height (logged).
    static BitmapFont* create(const std::string& fntFile);

    const BitmapFontDescription& getDescription() const { return description_; }
    // Null for a page id the file does not list.
    Texture* getPageTexture(int page) const;
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& getPath() const { return path_; }

    // Logs, once per font and character, that the font has no picture for `codePoint`.
    void reportMissingGlyph(char32_t codePoint);

private:
    BitmapFont() = default;
    bool loadPages();
    void dropGlyphsOfPage(int page);
    void addMissingSpace();

    std::string path_;
    BitmapFontDescription description_;
    std::vector<RefPtr<Texture>> pages_;  // by page id
    std::set<char32_t> reportedMissing_;
};

}  // namespace engine

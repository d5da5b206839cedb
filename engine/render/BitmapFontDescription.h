#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

// One character of a bitmap font, in the font's pixels.
struct BitmapGlyph {
    int x = 0, y = 0;              // top-left of the picture in its page, y down
    int width = 0, height = 0;     // 0 for characters without pixels (space)
    int xOffset = 0, yOffset = 0;  // picture's top-left relative to the pen and the line top
    int xAdvance = 0;              // how far the pen moves after the character
    int page = 0;
};

// What an AngelCode BMFont text file (.fnt) says, in the font's pixels. Glyph ids are taken as
// Unicode code points (the game's fonts are written with unicode=1; for other files ids below 256
// are Latin-1, which agrees).
struct BitmapFontDescription {
    std::string face;
    int lineHeight = 0;                // line top to line top
    int base = 0;                      // line top to baseline
    int scaleW = 0, scaleH = 0;        // page size the file was made for
    std::map<int, std::string> pages;  // page id -> picture file, relative to the .fnt's folder
    std::unordered_map<char32_t, BitmapGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // see kerningKey

    static uint64_t kerningKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }
    // Pen adjustment when `second` follows `first`; 0 when the file has none.
    int kerning(char32_t first, char32_t second) const;
    const BitmapGlyph* findGlyph(char32_t c) const;
};

// Reads the text form of a .fnt. Attributes may be quoted or not, lines may end in CRLF, counts
// ("chars count") are ignored in favour of the lines that follow, unknown tags and keys are skipped.
// Returns false with `error` giving the line, key and reason when the file cannot be used: binary
// ("BMF") files, no "common" line, a missing or non-positive lineHeight, no page, a bad number in
// "common" or "page". A char or kerning line with a bad number, or a char on a page that is not
// listed, is left out with a warning line naming `source`.
bool parseBitmapFont(const std::string& text, const std::string& source, BitmapFontDescription& font,
                     std::string& error);

}  // namespace engine

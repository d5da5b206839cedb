#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/BitmapFontDescription.h"
#include "engine/render/TextAlign.h"
#include "engine/render/detail/LineBreaker.h"

namespace engine {

// A character's picture placed in a laid-out block of text.
struct PlacedGlyph {
    char32_t codePoint = 0;
    int page = 0;
    Rect source;  // in the page, pixels, top-left origin, y down
    Rect box;     // in the block, pixels, top-left origin, y down
};

// Text laid out in a bitmap font, in the font's pixels.
struct BitmapTextLayout {
    std::vector<PlacedGlyph> glyphs;  // characters with pixels only
    Size size;                        // block width (widest line, or the line width) x lines * lineHeight
    int lineCount = 0;
    std::vector<char32_t> missing;  // characters the font lacks, in order of appearance
    std::vector<TextLine> lines;    // each line's code points in the text
    std::vector<float> lineWidths;  // each line's width
};

// Lays text out the BMFont way: per line the pen starts at 0; each character adds its kerning with
// the one before, puts its picture at (pen + xoffset, lineTop + yoffset) and moves the pen by
// xadvance. A line's width is its final pen position. Lines are lineHeight apart and aligned across
// the block. `lineWidth` (pixels; 0: none) wraps lines as LineBreaker does and is then the block's
// width. Missing characters take no room.
BitmapTextLayout layoutBitmapText(const BitmapFontDescription& font, const std::u32string& text, HAlign align,
                                  float lineWidth);
// The same into `layout`, whose storage is reused (a label whose text changes every frame allocates
// nothing once its buffers have grown).
void layoutBitmapText(const BitmapFontDescription& font, const std::u32string& text, HAlign align,
                      float lineWidth, BitmapTextLayout& layout);

}  // namespace engine

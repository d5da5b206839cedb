/*
 * Turns text into placed glyph boxes, in font pixels with y down. The lines are cut first, then
 * all of them are measured, and only then are glyphs placed, because alignment needs the width of
 * the widest line. Measuring and placing share walkLine, so the widths used for breaking and
 * aligning match the pen positions of the glyphs.
 */
#include "engine/render/detail/BitmapTextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Pen positions along one line; calls `place` for each character with pixels.
template <typename Place>
float walkLine(const BitmapFontDescription& font, const std::u32string& text, size_t begin, size_t end,
               Place&& place) {
    float pen = 0;
    char32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
        const BitmapGlyph* glyph = font.findGlyph(text[i]);
        // A missing character leaves previous alone, so its neighbours are kerned as if they stood
        // side by side.
        if (!glyph) continue;
        // Zero means no character came before on this line. With advances of 10 and a kerning of
        // -1, the second glyph is placed at 9 and the line ends at 19.
        if (previous) pen += static_cast<float>(font.kerning(previous, text[i]));
        // A glyph without pixels, such as a space, is not placed but still moves the pen.
        if (glyph->width > 0 && glyph->height > 0) place(text[i], *glyph, pen);
        pen += static_cast<float>(glyph->xAdvance);
        previous = text[i];
    }
    return pen;
}

// In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned. The
// result is negative for a line wider than the block, which happens when a single character
// exceeds the line width.
float alignOffset(HAlign align, float blockWidth, float lineWidth) {
    switch (align) {
        case HAlign::Center:
            return (blockWidth - lineWidth) * 0.5f;
        case HAlign::Right:
            return blockWidth - lineWidth;
        case HAlign::Left:
            break;
    }
    return 0;
}

void findMissingGlyphs(const BitmapFontDescription& font, const std::u32string& text,
                       std::vector<char32_t>& missing) {
    missing.clear();
    for (char32_t c : text) {
        // Line-end characters are not drawn, so a font without them lacks nothing.
        if (c == U'\n' || c == U'\r' || font.findGlyph(c)) continue;
        if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
}

}  // namespace

BitmapTextLayout layoutBitmapText(const BitmapFontDescription& font, const std::u32string& text, HAlign align,
                                  float lineWidth) {
    BitmapTextLayout layout;
    layoutBitmapText(font, text, align, lineWidth, layout);
    return layout;
}

void layoutBitmapText(const BitmapFontDescription& font, const std::u32string& text, HAlign align,
                      float lineWidth, BitmapTextLayout& layout) {
    layout.glyphs.clear();
    layout.glyphs.reserve(text.size());
    findMissingGlyphs(font, text, layout.missing);
    auto measure = [&](size_t begin, size_t end) {
        // Walks the line without placing anything; only the final pen position matters.
        return walkLine(font, text, begin, end, [](char32_t, const BitmapGlyph&, float) {});
    };
    breakLines(text, lineWidth, false, measure, layout.lines);
    layout.lineWidths.clear();
    float widest = 0;
    for (const TextLine& line : layout.lines) {
        layout.lineWidths.push_back(measure(line.begin, line.end));
        widest = std::max(widest, layout.lineWidths.back());
    }
    // With a wrap width the block keeps that width even if every line is shorter, so alignment
    // refers to the requested box.
    float blockWidth = lineWidth > 0 ? lineWidth : widest;
    for (size_t n = 0; n < layout.lines.size(); ++n) {
        float left = alignOffset(align, blockWidth, layout.lineWidths[n]);
        float top = static_cast<float>(n) * static_cast<float>(font.lineHeight);
        walkLine(font, text, layout.lines[n].begin, layout.lines[n].end,
                 [&](char32_t c, const BitmapGlyph& g, float pen) {
                     Rect source(float(g.x), float(g.y), float(g.width), float(g.height));
                     Rect box(left + pen + float(g.xOffset), top + float(g.yOffset), float(g.width),
                              float(g.height));
                     layout.glyphs.push_back({c, g.page, source, box});
                 });
    }
    // Empty text has no lines, so the block's height is then 0.
    layout.lineCount = static_cast<int>(layout.lines.size());
    layout.size = Size(blockWidth, static_cast<float>(layout.lineCount * font.lineHeight));
}

}  // namespace engine

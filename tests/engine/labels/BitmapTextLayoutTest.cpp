/*
 * Checks layoutBitmapText with a made-up font whose metrics are small enough to add up by hand. A
 * table drives most of it: each text is decoded to code points and laid out with tinyFont, then
 * the block size and the box origins are compared. Two further tests cover what the layout reports
 * besides positions: missing characters, the line count, and a glyph's source rectangle and page.
 */
#include <gtest/gtest.h>

#include "engine/render/Utf8.h"
#include "engine/render/detail/BitmapTextLayout.h"

namespace engine {
namespace {

// lineHeight 10; A: advance 7, offsets (0, 1); B: advance 7, offsets (1, 1); space: advance 4;
// kerning A then B: -2.
BitmapFontDescription tinyFont() {
    BitmapFontDescription font;
    font.lineHeight = 10;
    font.base = 8;
    font.pages[0] = "tiny_0.png";
    // The first four values are the source rectangle, followed by the two offsets and the advance.
    // The space has an empty rectangle: it moves the pen but must not produce a glyph.
    font.glyphs[U' '] = BitmapGlyph{0, 0, 0, 0, 0, 0, 4, 0};
    font.glyphs[U'A'] = BitmapGlyph{0, 0, 6, 8, 0, 1, 7, 0};
    font.glyphs[U'B'] = BitmapGlyph{8, 0, 6, 8, 1, 1, 7, 0};
    // The key depends on the order of the pair, so "BA" stays unkerned.
    font.kernings[BitmapFontDescription::kerningKey(U'A', U'B')] = -2;
    return font;
}

struct LayoutCase {
    const char* name;
    std::string text;
    HAlign align;
    // 0 turns wrapping off, and the block is then as wide as its widest line.
    float lineWidth;
    Size size;
    std::vector<Point> glyphTopLefts;  // box origins, y down
};

// For "AB" the pen goes to 7, kerning pulls it back to 5, and B's offset puts its box at 6; the
// width is 5 + 7 = 12. Centring "A" over "AB" gives (12 - 7) / 2 = 2.5.
TEST(BitmapTextLayoutTest, PlacesGlyphsByPenOffsetsKerningAndLines) {
    const LayoutCase cases[] = {
        {"empty", "", HAlign::Left, 0, Size(0, 0), {}},
        {"kerning pulls B in", "AB", HAlign::Left, 0, Size(12, 10), {Point(0, 1), Point(6, 1)}},
        {"no kerning the other way", "BA", HAlign::Left, 0, Size(14, 10), {Point(1, 1), Point(7, 1)}},
        {"space advances only", " A", HAlign::Left, 0, Size(11, 10), {Point(4, 1)}},
        {"kerning is per line", "A\nB", HAlign::Left, 0, Size(7, 20), {Point(0, 1), Point(1, 11)}},
        {"centre", "A\nAB", HAlign::Center, 0, Size(12, 20), {Point(2.5f, 1), Point(0, 11), Point(6, 11)}},
        {"right", "A\nAB", HAlign::Right, 0, Size(12, 20), {Point(5, 1), Point(0, 11), Point(6, 11)}},
        {"trailing newline adds a line", "A\n", HAlign::Left, 0, Size(7, 20), {Point(0, 1)}},
        {"line width wraps at spaces",
         "A A A",
         HAlign::Left,
         12,
         Size(12, 30),
         {Point(0, 1), Point(0, 11), Point(0, 21)}},
        {"line width is the block for alignment", "A", HAlign::Right, 12, Size(12, 10), {Point(5, 1)}},
        {"missing glyph takes no room", "AZA", HAlign::Left, 0, Size(14, 10), {Point(0, 1), Point(7, 1)}},
    };
    BitmapFontDescription font = tinyFont();
    for (const LayoutCase& c : cases) {
        BitmapTextLayout layout = layoutBitmapText(font, decodeUtf8(c.text), c.align, c.lineWidth);
        EXPECT_EQ(layout.size, c.size) << c.name << ": " << layout.size.width << " x " << layout.size.height;
        // A wrong count ends the test here, because the loop below indexes both lists.
        ASSERT_EQ(layout.glyphs.size(), c.glyphTopLefts.size()) << c.name;
        for (size_t i = 0; i < c.glyphTopLefts.size(); ++i) {
            EXPECT_EQ(layout.glyphs[i].box.origin, c.glyphTopLefts[i]) << c.name << " glyph " << i;
        }
    }
}

TEST(BitmapTextLayoutTest, ReportsEachMissingCharacterOnce) {
    // Z occurs twice but is listed once, in order of first appearance. The font is a temporary, so
    // the layout must be usable after it is gone.
    BitmapTextLayout layout = layoutBitmapText(tinyFont(), decodeUtf8("AZもZ\nA"), HAlign::Left, 0);
    EXPECT_EQ(layout.missing, (std::vector<char32_t>{U'Z', U'も'}));
    EXPECT_EQ(layout.lineCount, 2);
}

TEST(BitmapTextLayoutTest, KeepsTheSourceRectangleAndPage) {
    BitmapTextLayout layout = layoutBitmapText(tinyFont(), U"B", HAlign::Left, 0);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    EXPECT_EQ(layout.glyphs[0].source, Rect(8, 0, 6, 8));
    EXPECT_EQ(layout.glyphs[0].box.size, Size(6, 8));
    EXPECT_EQ(layout.glyphs[0].page, 0);
}

}  // namespace
}  // namespace engine

/*
 * Feeds property list text held in memory to the sprite sheet parser, without textures or a
 * renderer. Each case passes through readPlistText first, and that step must succeed, so any later
 * failure comes from parseSpriteSheet. Good cases compare a single parsed frame field by field;
 * bad cases look for a telling part of the error message. Formats 2 and 3 are both covered because
 * they use different key names for the same data.
 */
#include "engine/render/SpriteSheet.h"

#include <gtest/gtest.h>

#include "engine/io/PlistReader.h"

namespace engine {
namespace {

// Wraps frame entries in a complete sheet. The fragment is inserted without escaping, so it must
// be well-formed key and value pairs. The metadata fixes the texture name that ReadsTheFrame
// expects and includes a smartupdate key, which the parser has to tolerate.
std::string plist(const std::string& frames, int format) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>sheet.png</string><key>size</key><string>{256,256}</"
           "string>"
           "<key>smartupdate</key><string>x</string></dict></dict></plist>";
}

struct GoodCase {
    // Also used as the test name, so it must be unique and consist of letters, digits and
    // underscores only.
    const char* label;
    std::string frames;
    int format;
    // Filled in by position in the cases below: name, aliases, rectangle, rotated, offset, source
    // size.
    SpriteSheetFrame expected;
};

class SpriteSheetGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(SpriteSheetGoodTest, ReadsTheFrame) {
    const GoodCase& c = GetParam();
    PlistReadResult read = readPlistText(plist(c.frames, c.format), c.label);
    ASSERT_TRUE(read.ok()) << read.error;
    SpriteSheet sheet;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(read.value.asMap(), sheet, error)) << error;
    EXPECT_EQ(sheet.format, c.format);
    EXPECT_EQ(sheet.textureFileName, "sheet.png");
    // Each good case describes exactly one frame. The assertion stops the test before frames[0] is
    // read from an empty list.
    ASSERT_EQ(sheet.frames.size(), 1u);
    const SpriteSheetFrame& f = sheet.frames[0];
    EXPECT_EQ(f.name, c.expected.name);
    EXPECT_EQ(f.rect, c.expected.rect);
    EXPECT_EQ(f.rotated, c.expected.rotated);
    EXPECT_EQ(f.offset, c.expected.offset);
    EXPECT_EQ(f.sourceSize, c.expected.sourceSize);
    EXPECT_EQ(f.aliases, c.expected.aliases);
}

// Format 2 reads frame, offset, rotated and sourceSize; format 3 reads textureRect, spriteOffset,
// textureRotated and spriteSourceSize. Left-out optional keys mean no offset, no rotation and the
// frame's own size, so {{0,0},{8,6}} gives a source size of 8 x 6. A rotated frame keeps its
// rectangle as written: {{252, 1},{251, 181}} stays 251 wide and 181 high. Spaces inside the
// braces, fractions and negative offsets are accepted.
INSTANTIATE_TEST_SUITE_P(
    Formats, SpriteSheetGoodTest,
    ::testing::Values(
        GoodCase{"format2_untrimmed",
                 "<key>a.png</key><dict><key>frame</key><string>{{2,4},{30,20}}</string><key>offset</key>"
                 "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
                 "<string>{{0,0},{30,20}}</string><key>sourceSize</key><string>{30,20}</string></dict>",
                 2, SpriteSheetFrame{"a.png", {}, Rect(2, 4, 30, 20), false, Point(0, 0), Size(30, 20)}},
        GoodCase{
            "format2_trimmed_rotated_spaced_fractional",
            "<key>b.png</key><dict><key>frame</key><string>{{252, 1},{251, 181}}</string><key>offset</key>"
            "<string>{0.5,-37.5}</string><key>rotated</key><true/><key>sourceSize</key>"
            "<string>{ 256 , 256 }</string></dict>",
            2,
            SpriteSheetFrame{"b.png", {}, Rect(252, 1, 251, 181), true, Point(0.5f, -37.5f), Size(256, 256)}},
        GoodCase{"format2_without_optional_keys",
                 "<key>c.png</key><dict><key>frame</key><string>{{0,0},{8,6}}</string></dict>", 2,
                 SpriteSheetFrame{"c.png", {}, Rect(0, 0, 8, 6), false, Point(), Size(8, 6)}},
        GoodCase{
            "format3_aliases_and_polygon_keys_ignored",
            "<key>d.png</key><dict><key>aliases</key><array><string>d2.png</string><string>d3.png</string>"
            "</array><key>anchor</key><string>{0.5,0.5}</string><key>spriteOffset</key><string>{4,-4}</"
            "string>"
            "<key>spriteSize</key><string>{8,8}</string><key>spriteSourceSize</key><string>{16,16}</string>"
            "<key>textureRect</key><string>{{40,0},{8,8}}</string><key>textureRotated</key><false/>"
            "<key>triangles</key><string>0 1 2</string></dict>",
            3,
            SpriteSheetFrame{
                "d.png", {"d2.png", "d3.png"}, Rect(40, 0, 8, 8), false, Point(4, -4), Size(16, 16)}},
        GoodCase{
            "format3_rotated",
            "<key>e.png</key><dict><key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key>"
            "<string>{16,8}</string><key>textureRect</key><string>{{16,0},{16,8}}</string>"
            "<key>textureRotated</key><true/></dict>",
            3, SpriteSheetFrame{"e.png", {}, Rect(16, 0, 16, 8), true, Point(), Size(16, 8)}}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadCase {
    const char* label;
    // A whole document rather than a fragment, since the no_frames case needs a sheet without the
    // part that plist() always writes.
    std::string text;
    // A piece of the message that points at the culprit: the quoted key, or the name of the frame.
    const char* errorPart;
};

class SpriteSheetBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SpriteSheetBadTest, IsRefusedWithTheReason) {
    const BadCase& c = GetParam();
    PlistReadResult read = readPlistText(c.text, c.label);
    // The text itself must be readable; what is wrong lies in the sheet's content, not in the XML.
    ASSERT_TRUE(read.ok()) << read.error;
    SpriteSheet sheet;
    std::string error;
    EXPECT_FALSE(parseSpriteSheet(read.value.asMap(), sheet, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    // A refused sheet hands no frames to the caller.
    EXPECT_TRUE(sheet.frames.empty());
}

// The rectangle {{0,0},{1}} lacks its height. The format 3 case carries the format 2 key "frame",
// so the parser has to report "textureRect" as the problem instead of falling back to the other
// format's name.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SpriteSheetBadTest,
    ::testing::Values(
        BadCase{"no_frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "\"frames\""},
        BadCase{"format_1",
                plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>", 1),
                "\"format\""},
        BadCase{"bad_rectangle",
                plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1}}</string></dict>", 2),
                "a.png"},
        BadCase{"format3_with_format2_keys",
                plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>", 3),
                "\"textureRect\""},
        BadCase{"bad_offset",
                plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key>"
                      "<string>{x,1}</string></dict>",
                      2),
                "\"offset\""},
        BadCase{"frame_not_a_dictionary", plist("<key>a.png</key><string>oops</string>", 2), "a.png"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine

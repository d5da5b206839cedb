/*
 * Feeds font descriptions in text form to parseBitmapFont and checks what comes back. A table of
 * whole files covers what is accepted and what is refused, one file checks every glyph field, and
 * the last test checks the message for a line that is dropped. Faults in a single "char" line cost
 * only that glyph, while a missing or unusable "common" or "page" line fails the whole parse.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/render/BitmapFontDescription.h"

namespace engine {
namespace {

const std::string kCommon = "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1 packed=0\n";
const std::string kPage = "page id=0 file=\"tiny_0.png\"\n";
const std::string kCharA =
    "char id=65 x=1 y=2 width=6 height=8 xoffset=-1 yoffset=1 xadvance=7 page=0 chnl=15\n";

// One file and its expected outcome. When ok is false, glyphs, pages and kerningAB are not
// compared; when it is true, errorPart is not.
struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    size_t glyphs;
    size_t pages;
    int kerningAB;
    const char* errorPart;  // in the error when !ok
};

TEST(BitmapFontDescriptionTest, ReadsRealWorldFilesAndRejectsUnusableOnes) {
    // The lines decide, not the declared counts: "chars count=200" with one char line gives one
    // glyph, and "chars count=1" with two gives two. The binary case passes its length of 7
    // because its last byte is a NUL, which would otherwise end the string early.
    const ParseCase cases[] = {
        {"quoted", "info face=\"Rounded M+\" size=32\n" + kCommon + kPage + "chars count=1\n" + kCharA, true,
         1, 1, 0, ""},
        {"unquoted",
         "info face=Rounded size=32\ncommon lineHeight=10 base=8\npage id=0 file=tiny_0.png\n" + kCharA, true,
         1, 1, 0, ""},
        {"crlf",
         "info face=\"x\"\r\ncommon lineHeight=10 base=8\r\npage id=0 file=\"tiny_0.png\"\r\n" + kCharA +
             "kerning first=65 second=66 amount=-2\r\n",
         true, 1, 1, -2, ""},
        {"byte order mark", "\xEF\xBB\xBF" + kCommon + kPage + kCharA, true, 1, 1, 0, ""},
        {"count larger than the lines", kCommon + kPage + "chars count=200\n" + kCharA, true, 1, 1, 0, ""},
        {"count smaller than the lines",
         kCommon + kPage + "chars count=1\n" + kCharA +
             "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0\n",
         true, 2, 1, 0, ""},
        {"kerning", kCommon + kPage + kCharA + "kernings count=1\nkerning first=65  second=66  amount=-3\n",
         true, 1, 1, -3, ""},
        {"pages",
         "common lineHeight=10 base=8 pages=2\npage id=0 file=\"a.png\"\npage id=1 file=\"b.png\"\n" + kCharA,
         true, 1, 2, 0, ""},
        {"unknown tags and keys",
         kCommon + "metadata tool=hiero\n" + kPage +
             "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0 "
             "letter=\"A\" extra\n",
         true, 1, 1, 0, ""},
        {"char with a bad number left out",
         kCommon + kPage + kCharA +
             "char id=66 x=zero y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0\n",
         true, 1, 1, 0, ""},
        {"char on an unlisted page left out",
         kCommon + kPage + kCharA +
             "char id=66 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=3\n",
         true, 1, 1, 0, ""},
        {"binary", std::string("BMF\x03\x01\x14\x00", 7), false, 0, 0, 0, "binary"},
        {"no common", kPage + kCharA, false, 0, 0, 0, "no \"common\""},
        {"no line height", "common base=8\n" + kPage + kCharA, false, 0, 0, 0, "lineHeight"},
        {"bad number in common", "common lineHeight=ten base=8\n" + kPage, false, 0, 0, 0,
         "line 1: \"lineHeight\""},
        {"no page", kCommon + kCharA, false, 0, 0, 0, "no \"page\""},
        {"page without file", kCommon + "page id=0\n", false, 0, 0, 0, "line 2"},
        {"empty", "", false, 0, 0, 0, "no \"common\""},
    };
    LogCapture log;
    for (const ParseCase& c : cases) {
        BitmapFontDescription font;
        std::string error;
        bool ok = parseBitmapFont(c.text, "test.fnt", font, error);
        // A wrong outcome ends the test here, since the checks below are chosen by ok and would
        // only add misleading failures.
        ASSERT_EQ(ok, c.ok) << c.name << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
            // A failed parse must not leave glyphs behind: "no common" contains a valid line for
            // A, yet the font has to stay empty.
            EXPECT_TRUE(font.glyphs.empty()) << c.name;
            continue;
        }
        // Every accepted case declares lineHeight=10 and base=8, so these two need no column in
        // the table. A new accepted case must keep these values.
        EXPECT_EQ(font.lineHeight, 10) << c.name;
        EXPECT_EQ(font.base, 8) << c.name;
        EXPECT_EQ(font.glyphs.size(), c.glyphs) << c.name;
        EXPECT_EQ(font.pages.size(), c.pages) << c.name;
        EXPECT_EQ(font.kerning(U'A', U'B'), c.kerningAB) << c.name;
        // Kerning belongs to an ordered pair: "first=65 second=66" sets A before B only, and a
        // pair that is not listed gives 0.
        EXPECT_EQ(font.kerning(U'B', U'A'), 0) << c.name;
    }
}

TEST(BitmapFontDescriptionTest, KeepsEveryGlyphField) {
    BitmapFontDescription font;
    std::string error;
    // Every number differs from the others, so two fields swapped in the parser would show. The id
    // is decimal: 12354 is 0x3042, the character looked up below.
    ASSERT_TRUE(parseBitmapFont(
        "info face=\"Rounded M+\"\n" + kCommon + kPage +
            "char id=12354 x=3 y=4 width=9 height=10 xoffset=-2 yoffset=5 xadvance=11 page=0\n",
        "test.fnt", font, error));
    EXPECT_EQ(font.face, "Rounded M+");
    EXPECT_EQ(font.pages.at(0), "tiny_0.png");
    const BitmapGlyph* g = font.findGlyph(U'\u3042');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, 3);
    EXPECT_EQ(g->y, 4);
    EXPECT_EQ(g->width, 9);
    EXPECT_EQ(g->height, 10);
    EXPECT_EQ(g->xOffset, -2);
    EXPECT_EQ(g->yOffset, 5);
    EXPECT_EQ(g->xAdvance, 11);
}

TEST(BitmapFontDescriptionTest, LeftOutLinesAreReportedWithFileAndLine) {
    LogCapture log;
    BitmapFontDescription font;
    std::string error;
    // The parse succeeds although its only char line is dropped, so a font without glyphs is not
    // an error in itself.
    ASSERT_TRUE(parseBitmapFont(
        kCommon + kPage + "char id=66 x=zero y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0\n",
        "test.fnt", font, error));
    // Must stop the test when the count is wrong, because the next line indexes the first message.
    ASSERT_EQ(log.messages("render").size(), 1u);
    EXPECT_EQ(log.messages("render")[0],
              "test.fnt: line 3: \"x\" of \"char\" is not a whole number: \"zero\"; left out");
}

}  // namespace
}  // namespace engine

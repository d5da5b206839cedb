/*
 * Tests BitmapLabel from the font file to the drawn pixels. The tests create labels through the
 * LabelTest fixture, then check the laid-out size, render into small surfaces to sample pixels, or
 * search the captured log for what was left out. Small fonts written on the spot cover spaces,
 * swapped pages and missing pages, and the last test loads the game's own font. Fonts are shared
 * by file, so each font variant written here has its own file name.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFontCache.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"

namespace engine::test {
namespace {

// tiny.fnt (CRLF lines): lineHeight 10; A (red, page 0) advance 7; B (green, page 0) advance 7,
// xoffset 1; C (blue, page 1) advance 6; "あ" (white, page 1) advance 9; kerning A B -2.
using BitmapLabelTest = LabelTest;

TEST_F(BitmapLabelTest, ContentSizeIsTheLaidOutTextInPoints) {
    struct Case {
        float contentScale;
        std::string text;
        Size size;
    };
    // "AB" is 7 - 2 + 7 = 12 wide, the kerning pulling B in by 2, and one line is 10 high. At
    // content scale 2 the same pixels measure 6 by 5 points. The second line adds 10 in height but
    // is narrower, so the width stays 12.
    const Case cases[] = {
        {1, "AB", Size(12, 10)},   {2, "AB", Size(6, 5)}, {1, "AB\nC", Size(12, 20)},
        {2, "AB\nC", Size(6, 10)}, {1, "", Size(0, 0)},
    };
    for (const Case& c : cases) {
        setContentScale(c.contentScale);
        BitmapLabel* label = BitmapLabel::create(c.text, "tiny.fnt");
        EXPECT_EQ(label->getContentSize(), c.size) << c.text << " at " << c.contentScale;
        EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    }
}

TEST_F(BitmapLabelTest, DrawsEachGlyphFromItsPageAtItsPlace) {
    BitmapLabel* label = BitmapLabel::create("AB\nCあ", "tiny.fnt");
    // Puts the lower left corner of the block at the origin. With the default anchor in the
    // middle, the pixel positions below would not hold.
    label->setAnchorPoint(Point(0, 0));
    RenderContext& context = RenderDevice::getInstance().getContext();
    // The counter keeps running over the life of the context, so only the difference across the
    // render counts.
    uint64_t callsBefore = context.getDrawCalls();
    SurfacePtr picture = render(label, 24, 24, Color4F(0, 0, 0, 0));
    ASSERT_TRUE(picture);
    // A and B lie on page 0, C and あ on page 1, so four glyphs take two draw calls.
    EXPECT_EQ(context.getDrawCalls() - callsBefore, 2u) << "one run per page";
    // The block is 20 high in a 24-high target: line 0 spans rows 4..13 from the top, line 1 14..23.
    EXPECT_EQ(pixelAt(picture.get(), 2, 9), Color4B(255, 0, 0, 255));       // A
    // B's pen stands at 7 - 2 = 5 and its xoffset of 1 starts it at column 6, so column 9 is
    // inside it and column 12 is the first one past it.
    EXPECT_EQ(pixelAt(picture.get(), 9, 9), Color4B(0, 255, 0, 255));       // B, pulled in by kerning
    EXPECT_EQ(pixelAt(picture.get(), 12, 9), Color4B(0, 0, 0, 0));          // B ends at 6 + 6
    EXPECT_EQ(pixelAt(picture.get(), 2, 20), Color4B(0, 0, 255, 255));      // C
    EXPECT_EQ(pixelAt(picture.get(), 9, 20), Color4B(255, 255, 255, 255));  // あ at pen 6
}

TEST_F(BitmapLabelTest, ColourTintsAndOpacityFades) {
    BitmapLabel* label = BitmapLabel::create("あ", "tiny.fnt");
    label->setAnchorPoint(Point(0, 0));
    // The glyph is white, so the tint itself is the expected colour.
    label->setColor(Color3B{255, 128, 0});
    label->setOpacity(255);
    SurfacePtr tinted = render(label, 10, 10, Color4F(0, 0, 0, 1));
    ASSERT_TRUE(tinted);
    // Allows a difference of 1 for rounding in the blend.
    EXPECT_LE(colorDistance(pixelAt(tinted.get(), 4, 4), Color4B(255, 128, 0, 255)), 1);
    label->setOpacity(0);
    SurfacePtr hidden = render(label, 10, 10, Color4F(0, 0, 0, 1));
    // At opacity 0 the opaque black background must come through unchanged.
    EXPECT_EQ(pixelAt(hidden.get(), 4, 4), Color4B(0, 0, 0, 255));
}

TEST_F(BitmapLabelTest, AlignmentAndLineWidthFollowChanges) {
    BitmapLabel* label = BitmapLabel::create("A\nAB", "tiny.fnt");
    EXPECT_EQ(label->getLineCount(), 2);
    // The block is 12 wide and the line "A" 7, so aligning right moves that line by 12 - 7 = 5.
    // Column 2 is then empty and column 7 falls inside A.
    label->setAlignment(HAlign::Right);
    label->setAnchorPoint(Point(0, 0));
    SurfacePtr picture = render(label, 12, 20, Color4F(0, 0, 0, 0));
    EXPECT_EQ(pixelAt(picture.get(), 2, 5), Color4B(0, 0, 0, 0));  // the short line moved right
    EXPECT_EQ(pixelAt(picture.get(), 7, 5), Color4B(255, 0, 0, 255));
    label->setString("A A A");
    // Two A's alone need 14, more than 12, whatever the space between them adds, so each A gets
    // its own line.
    label->setLineWidth(12);
    EXPECT_EQ(label->getLineCount(), 3);
    // The width is the line width that was set, not the 7 of the widest line.
    EXPECT_EQ(label->getContentSize(), Size(12, 30));
}

TEST_F(BitmapLabelTest, OutlineRequestChangesNothing) {
    BitmapLabel* label = BitmapLabel::create("AB", "tiny.fnt");
    // Neither the size nor the glyph count may react, so a caller can ask for an outline without
    // knowing which kind of label it has.
    label->enableOutline(Color4B(0, 0, 0, 255), -1);
    EXPECT_EQ(label->getContentSize(), Size(12, 10));
    EXPECT_EQ(label->getGlyphCount(), 2u);
}

TEST_F(BitmapLabelTest, MissingFontGivesAnEmptyLabelAndALogLine) {
    BitmapLabel* label = BitmapLabel::create("Tap Again!", "RM_404.fnt");
    // A font that fails to load still gives a label, only without a font, so callers get an object
    // they can go on using. Setting a text and rendering afterwards must work too.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log().contains("cannot load the bitmap font RM_404.fnt: file not found"));
    label->setString("Touch Again!");
    SurfacePtr picture = render(label, 4, 4);
    EXPECT_TRUE(picture);
}

TEST_F(BitmapLabelTest, UnusableFontFilesAreRejectedWithTheReason) {
    // The only page of this font is missing, which makes the whole font unusable. Where another
    // page does load, only the characters of the missing one are lost, as half.fnt shows further
    // down.
    writeFile("nopage.fnt", "common lineHeight=10 base=8\npage id=0 file=\"gone.png\"\n");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"binary.fnt", "binary BMFont files are not supported"},
        {"nopage.fnt", "page 0 (gone.png) cannot be loaded"},
    };
    for (const Case& c : cases) {
        BitmapLabel* label = BitmapLabel::create("A", c.file);
        EXPECT_EQ(label->getFont(), nullptr) << c.file;
        bool found = false;
        for (const std::string& line : log().messages("render")) {
            // File and reason must stand in the same log line. Messages of the earlier case are
            // still in the log, so finding the two in separate lines would prove nothing.
            found =
                found || (line.find(c.file) != std::string::npos && line.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << c.file;
    }
}

// Fonts written here use tiny.fnt's pages; A advances 7 and draws red.
std::string fontText(const std::string& pages, const std::string& chars) {
    // Both arguments are pasted in as whole lines and must end in a newline when not empty. The
    // pages have to include id 0, which A is drawn from.
    return "common lineHeight=10 base=8 scaleW=16 scaleH=8\n" + pages +
           "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0\n" + chars;
}

TEST_F(BitmapLabelTest, ASpaceTheFontLeavesOutAdvancesAsNOrAQuarterOfTheLineHeight) {
    const std::string page = "page id=0 file=\"tiny_0.png\"\n";
    struct Case {
        const char* file;
        std::string chars;
        float width;  // of "A A"
        const char* logged;
    };
    // The width is 7 + space + 7: 18 with the font's own space of 4, 19 with the 5 of "n", and 17
    // with a quarter of the line height, 10 / 4 = 2.5 rounded to 3.
    const Case cases[] = {
        {"with_space.fnt", "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n", 18,
         nullptr},
        {"with_n.fnt", "char id=110 x=8 y=0 width=5 height=8 xoffset=0 yoffset=1 xadvance=5 page=0\n", 19,
         "a space advances 5 pixels (as \"n\" does)"},
        {"bare.fnt", "", 17, "a space advances 3 pixels (a quarter of the line height)"},
    };
    for (const Case& c : cases) {
        writeFile(c.file, fontText(page, c.chars));
        BitmapLabel* label = BitmapLabel::create("A A", c.file);
        ASSERT_NE(label->getFont(), nullptr) << c.file;
        EXPECT_EQ(label->getContentSize(), Size(c.width, 10)) << c.file;
        // A second label with a space in the same font must not log the substitute again; the
        // count below stays at 1.
        BitmapLabel::create(" ", c.file);
        std::string path = FileUtils::getInstance()->fullPathForFilename(c.file);
        std::string line = "bitmap font " + path + " has no space character; " + (c.logged ? c.logged : "");
        // Without an expected message, line holds only the common beginning, which must not be
        // counted at all.
        EXPECT_EQ(log().count(line), c.logged ? 1u : 0u) << c.file;
        // A replaced space must not be reported as a missing character as well.
        EXPECT_FALSE(log().contains("has no character U+0020")) << c.file;
    }
}

// Whether two pictures of the same size hold the same pixels.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    // Comparing the sizes first keeps the loops from reading b outside its bounds.
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (!(pixelAt(a, x, y) == pixelAt(b, x, y))) return false;
        }
    }
    return true;
}

TEST_F(BitmapLabelTest, ALabelChangedAgainAndAgainDrawsWhatAFreshOneDraws) {
    // The same characters with the two pages swapped: A now shows tiny_1's C, C shows tiny_0's A.
    writeFile("swapped.fnt",
              fontText("page id=0 file=\"tiny_1.png\"\npage id=1 file=\"tiny_0.png\"\n",
                       "char id=67 x=0 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=1\n"));
    struct Step {
        const char* text;
        const char* font;
    };
    // The order matters, as each step must clear what the one before left behind. From "AB" to
    // "Cあ" the run of page 0 has to go, and from tiny.fnt to swapped.fnt the text stays "AC", so
    // the font change alone must bring the new picture. The empty text at the end must leave
    // nothing drawn.
    const Step steps[] = {
        {"AB", "tiny.fnt"},     // page 0 only
        {"Cあ", "tiny.fnt"},    // page 1 only
        {"AC", "tiny.fnt"},     // both
        {"AC", "swapped.fnt"},  // both, each from the other picture
        {"C", "swapped.fnt"},   // page 1 only
        {"", "swapped.fnt"},
    };
    RenderContext& context = RenderDevice::getInstance().getContext();
    // Holds a reference for the whole loop, because this one label has to live through all the
    // steps.
    RefPtr<BitmapLabel> kept(BitmapLabel::create("", "tiny.fnt"));
    kept->setAnchorPoint(Point(0, 0));
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.text) + " in " + step.font);
        kept->setFontFile(step.font);
        kept->setString(step.text);
        uint64_t before = context.getDrawCalls();
        SurfacePtr changed = render(kept.get(), 16, 12, Color4F(0, 0, 0, 0));
        uint64_t keptCalls = context.getDrawCalls() - before;
        BitmapLabel* fresh = BitmapLabel::create(step.text, step.font);
        fresh->setAnchorPoint(Point(0, 0));
        // Taken anew so that the draw calls of the kept label are not counted for the fresh one.
        before = context.getDrawCalls();
        SurfacePtr expected = render(fresh, 16, 12, Color4F(0, 0, 0, 0));
        uint64_t freshCalls = context.getDrawCalls() - before;
        ASSERT_TRUE(changed && expected);
        EXPECT_TRUE(samePixels(changed.get(), expected.get()));
        // Equal pixels alone would not reveal a leftover run that draws nothing visible; the
        // number of draw calls does.
        EXPECT_EQ(keptCalls, freshCalls) << "one run per page the text uses";
        EXPECT_EQ(kept->getGlyphCount(), fresh->getGlyphCount());
        EXPECT_EQ(kept->getContentSize(), fresh->getContentSize());
    }
}

TEST_F(BitmapLabelTest, AMissingPageCostsOnlyItsCharacters) {
    writeFile("half.fnt",
              fontText("page id=0 file=\"tiny_0.png\"\npage id=1 file=\"gone.png\"\n",
                       "char id=67 x=0 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=1\n"));
    BitmapLabel* label = BitmapLabel::create("AC", "half.fnt");
    ASSERT_NE(label->getFont(), nullptr);
    // Only A's advance of 7 is left; C would have added 6, so a dropped character leaves no gap.
    EXPECT_EQ(label->getContentSize(), Size(7, 10)) << "C is left out";
    label->setAnchorPoint(Point(0, 0));
    SurfacePtr picture = render(label, 10, 10, Color4F(0, 0, 0, 0));
    EXPECT_EQ(pixelAt(picture.get(), 2, 5), Color4B(255, 0, 0, 255));
    // Another label that uses the missing page must not repeat the message, so the count below is
    // still 1.
    BitmapLabel::create("C", "half.fnt");
    std::string path = FileUtils::getInstance()->fullPathForFilename("half.fnt");
    EXPECT_EQ(log().count("bitmap font " + path +
                          ": page 1 (gone.png) cannot be loaded; its characters are left out"),
              1u);
}

TEST_F(BitmapLabelTest, MissingGlyphsAreSkippedAndLoggedOncePerFontAndCharacter) {
    BitmapLabel* label = BitmapLabel::create("AZ", "tiny.fnt");
    EXPECT_EQ(label->getContentSize(), Size(7, 10));
    // Z is met four times in all: once in "AZ", twice here and once in the second label. Still
    // only one line may be logged, so the record of reported characters cannot belong to a single
    // label.
    label->setString("ZZA");
    BitmapLabel::create("Z", "tiny.fnt");
    std::string path = FileUtils::getInstance()->fullPathForFilename("tiny.fnt");
    EXPECT_EQ(log().count("bitmap font " + path + " has no character U+005A (\"Z\"); it is left out"), 1u);
}

TEST_F(BitmapLabelTest, FontsAreSharedByFile) {
    BitmapLabel* first = BitmapLabel::create("A", "tiny.fnt");
    BitmapLabel* second = BitmapLabel::create("B", "tiny.fnt");
    EXPECT_EQ(first->getFont(), second->getFont());
    // This counts the whole cache, so it holds only when no font from an earlier test is left in
    // it.
    EXPECT_EQ(BitmapFontCache::getInstance()->getFontCount(), 1u);
}

TEST_F(BitmapLabelTest, GameFontsHaveEveryCharacterOfTheHints) {
    const std::string assets = std::string(ZORVEL_SOURCE_DIR) + "/assets/";
    // Stops here when the assets are absent, so that the cause is named instead of a series of
    // failed loads.
    ASSERT_TRUE(std::filesystem::exists(assets + "HD/RM_32_WH_BK.fnt")) << "the game's fonts are missing";
    FileUtils::getInstance()->setResourceRoot(assets);
    // Lets the bare file name below be found in the HD folder under the resource root.
    FileUtils::getInstance()->setSearchPaths({"HD"});
    setContentScale(2);
    for (const char* text : {"もういちどタップ！", "ねらってタッチ！\n(あたるまでタッチしつづけて)",
                             "Keep touching until\nthe mold hit a robot."}) {
        BitmapLabel* label = BitmapLabel::create(text, "RM_32_WH_BK.fnt");
        ASSERT_NE(label->getFont(), nullptr);
        EXPECT_GT(label->getContentSize().width, 0) << text;
    }
    // Missing characters and pages are logged rather than returned, and a text with some
    // characters left out still has a width. Turning each "render" message into a failure catches
    // them and names the character.
    for (const std::string& line : log().messages("render")) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace engine::test

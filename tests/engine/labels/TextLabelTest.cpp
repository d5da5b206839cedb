/*
 * Tests TextLabel from its style down to its pixels, using the shipped font. Some tests compare
 * line counts, content sizes in points and texture sizes in pixels; others render the label to a
 * surface and inspect the ink. Expectations are mostly relative to a second label, or given with
 * tolerances, so that they don't hang on exact glyph metrics. The rest cover when the texture is
 * replaced, how fonts are shared, and what is left when the font or the text is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LabelTestSupport.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrueTypeFontCache.h"

namespace engine::test {
namespace {

// Runs on top of LabelTest, so each test starts at content scale 1 with empty font caches.
class TextLabelTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        font_ = shippedFontPath();
        // A fatal failure in SetUp makes googletest skip the test body, so a missing font is
        // reported once here instead of as a string of odd size mismatches.
        ASSERT_TRUE(std::filesystem::is_regular_file(font_)) << font_ << " is missing";
    }

    // Sets only the font and the size. Everything else keeps the TextStyle defaults, which mean
    // one unwrapped line with no outline; tests change just the field they are about.
    TextStyle style(float size = 16) const {
        TextStyle s;
        s.fontFile = font_;
        s.size = size;
        return s;
    }

    std::string font_;
};

const char* kSentence = "The quick brown fox jumps over the lazy dog and keeps running.";

TEST_F(TextLabelTest, OneLineWithoutWidth) {
    TextLabel* label = TextLabel::create("Hello", style());
    EXPECT_EQ(label->getLineCount(), 1);
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // Points equal pixels here only because the content scale is 1.
    EXPECT_EQ(label->getContentSize(),
              Size(float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    EXPECT_GT(label->getContentSize().width, 16 * 2);
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(TextLabelTest, LongEnglishTextWrapsAtTheWidth) {
    float oneLine = TextLabel::create("Hello", style())->getContentSize().height;
    TextStyle wrapped = style();
    wrapped.width = 120;
    TextLabel* label = TextLabel::create(kSentence, wrapped);
    EXPECT_GE(label->getLineCount(), 3);
    // The label takes the full wrap width, not the width of its longest line.
    EXPECT_EQ(label->getContentSize().width, 120);
    EXPECT_GT(label->getContentSize().height, 2 * oneLine);
    TextLabel* single = TextLabel::create(kSentence, style());
    EXPECT_EQ(single->getLineCount(), 1);
    EXPECT_GT(single->getContentSize().width, 120);
}

// The text has no spaces, so it can reach three lines only by breaking between characters.
TEST_F(TextLabelTest, JapaneseWrapsBetweenCharacters) {
    TextStyle wrapped = style();
    wrapped.width = 80;
    TextLabel* label = TextLabel::create("あたるまでタッチしつづけてね", wrapped);
    EXPECT_GE(label->getLineCount(), 3);
    EXPECT_EQ(label->getContentSize().width, 80);
}

TEST_F(TextLabelTest, LineBreaksWithoutSpacesCutLatinWords) {
    TextStyle wrapped = style();
    wrapped.width = 100;
    const std::string text = "Share:\nhttps://example.com/stage/area1/stage10";
    // Counted before the flag is set, since the same style object is reused. The long second line
    // has no spaces and may be cut in both modes, so the counts are allowed to be equal.
    int byWords = TextLabel::create(text, wrapped)->getLineCount();
    wrapped.breakWithoutSpaces = true;
    TextLabel* label = TextLabel::create(text, wrapped);
    EXPECT_GE(label->getLineCount(), 3);
    EXPECT_GE(label->getLineCount(), byWords);
}

TEST_F(TextLabelTest, NewlineForcesABreak) {
    TextLabel* one = TextLabel::create("Keep touching", style());
    TextLabel* two = TextLabel::create("Keep\ntouching", style());
    EXPECT_EQ(two->getLineCount(), 2);
    EXPECT_LT(two->getContentSize().width, one->getContentSize().width);
    // The factor 1.5 leaves room for a line advance that differs from the height of a single line,
    // yet still rules out one line.
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.5f);
}

// The outline is given in points and added on both sides, so the growth in pixels is 2 * outline *
// content scale: an outline of 2 at scale 2 adds 8 pixels to the width and to the height.
TEST_F(TextLabelTest, OutlineGrowsTheTextureByTwiceItsSize) {
    struct Case {
        float contentScale;
        float outline;
        int grownPixels;
    };
    for (const Case& c : {Case{1, 2, 4}, Case{2, 2, 8}, Case{1, 0, 0}}) {
        // Has to come before both labels are created, so that they are rasterised at the same
        // scale and differ only by the outline.
        setContentScale(c.contentScale);
        Texture* plain = TextLabel::create("Tap Again!", style())->getTexture();
        TextStyle outlined = style();
        outlined.outline = c.outline;
        TextLabel* label = TextLabel::create("Tap Again!", outlined);
        Texture* texture = label->getTexture();
        ASSERT_TRUE(plain && texture);
        EXPECT_EQ(texture->getPixelsWide() - plain->getPixelsWide(), c.grownPixels) << c.contentScale;
        EXPECT_EQ(texture->getPixelsHigh() - plain->getPixelsHigh(), c.grownPixels) << c.contentScale;
        EXPECT_EQ(label->getContentSize().width, texture->getPixelsWide() / c.contentScale);
    }
}

TEST_F(TextLabelTest, HdRasterisesAtTwiceThePixelsAndTheSamePoints) {
    // Taken by value at scale 1, before the switch to 2.
    Size sd = TextLabel::create("ゆびをはなそう！", style())->getContentSize();
    setContentScale(2);
    TextLabel* hd = TextLabel::create("ゆびをはなそう！", style());
    // Sizes in points may differ slightly between the scales; the ratio of pixels to points must
    // be exactly 2.
    EXPECT_NEAR(hd->getContentSize().width, sd.width, 1.5f);
    EXPECT_NEAR(hd->getContentSize().height, sd.height, 1.5f);
    EXPECT_EQ(float(hd->getTexture()->getPixelsWide()), hd->getContentSize().width * 2);
}

TEST_F(TextLabelTest, OutlineIsDrawnAroundTheFill) {
    TextStyle outlined = style(24);
    outlined.color = Color3B::white();
    outlined.outline = 3;
    outlined.outlineColor = Color3B{0, 0, 255};
    TextLabel* label = TextLabel::create("I", outlined);
    // With the anchor in the corner, the label covers the picture, which has the label's own size.
    label->setAnchorPoint(Point(0, 0));
    Size size = label->getContentSize();
    SurfacePtr picture = render(label, int(size.width), int(size.height), Color4F(0, 0, 0, 0));
    ASSERT_TRUE(picture);
    // Across the middle row: outline, fill, outline (the ring may reach the texture's edges).
    int y = picture->h / 2;
    std::vector<char> runs;
    for (int x = 0; x < picture->w; ++x) {
        Color4B p = pixelAt(picture.get(), x, y);
        // Fill and outline both have full blue, so red tells them apart: high for the white fill,
        // low for the blue ring. Blended edge pixels match neither and are skipped, so they can't
        // split a run.
        char kind = p.a < 128 ? '.' : p.r > 200 && p.b > 200 ? 'f' : p.b > 200 && p.r < 60 ? 'o' : '?';
        if (kind != '?' && (runs.empty() || runs.back() != kind)) runs.push_back(kind);
    }
    std::string row(runs.begin(), runs.end());
    // Trims the transparent margins, so ".ofo." and "ofo" both pass.
    EXPECT_EQ(
        row.substr(row.find_first_not_of('.'), row.find_last_not_of('.') - row.find_first_not_of('.') + 1),
        "ofo")
        << row;
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        HAlign h;
        VAlign v;
        bool nearLeft;
        bool nearTop;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, true, true},
        {HAlign::Right, VAlign::Bottom, false, false},
        {HAlign::Left, VAlign::Bottom, true, false},
        {HAlign::Right, VAlign::Top, false, true},
    };
    for (const Case& c : cases) {
        TextStyle boxed = style();
        boxed.width = 120;
        boxed.height = 80;
        boxed.hAlign = c.h;
        boxed.vAlign = c.v;
        TextLabel* label = TextLabel::create("OK", boxed);
        label->setAnchorPoint(Point(0, 0));
        SurfacePtr picture = render(label, 120, 80, Color4F(0, 0, 0, 0));
        ASSERT_TRUE(picture);
        SDL_Rect ink = opaqueBounds(picture.get());
        // Needed because empty bounds have x and y of 0, which would pass for ink at the top left.
        ASSERT_GT(ink.w, 0);
        EXPECT_EQ(ink.x < 30, c.nearLeft) << ink.x;
        EXPECT_EQ(ink.y < 30, c.nearTop) << ink.y;
    }
    TextStyle centred = style();
    centred.width = 120;
    centred.height = 80;
    centred.hAlign = HAlign::Center;
    centred.vAlign = VAlign::Center;
    TextLabel* label = TextLabel::create("OK", centred);
    label->setAnchorPoint(Point(0, 0));
    // The temporary surface lives until the end of this statement, and the bounds are returned by
    // value.
    SDL_Rect ink = opaqueBounds(render(label, 120, 80, Color4F(0, 0, 0, 0)).get());
    // 60 and 40 are the middle of the 120 x 80 box. Dividing by 2.0 keeps the half pixel of an odd
    // ink width.
    EXPECT_NEAR(ink.x + ink.w / 2.0, 60, 3);
    EXPECT_NEAR(ink.y + ink.h / 2.0, 40, 8);  // the line box, not the ink, is centred
}

TEST_F(TextLabelTest, UnchangedTextIsNotRasterisedAgain) {
    TextLabel* label = TextLabel::create("0/50", style());
    // Holding a reference keeps the old texture alive, so a new one can't be allocated at the same
    // address and make the pointer comparison meaningless.
    RefPtr<Texture> first = label->getTexture();
    label->setString("0/50");
    label->setDimensions(0, 0);
    label->setColor(Color3B{255, 0, 0});
    // Drawing is included so that a rasterisation put off until then would be noticed too. The
    // changed colour must not cause one either.
    render(label, 64, 32);
    EXPECT_EQ(label->getTexture(), first.get());
    label->setString("1/50");
    EXPECT_NE(label->getTexture(), first.get());
    RefPtr<Texture> second = label->getTexture();
    label->enableOutline(Color3B::black(), 2);
    EXPECT_NE(label->getTexture(), second.get());
}

// The count is for the whole cache, so it relies on the cache having been emptied in SetUp. Four
// labels need only three fonts.
TEST_F(TextLabelTest, FontsAreSharedBySizeAndOutline) {
    TextLabel::create("a", style(16));
    TextLabel::create("b", style(16));
    TextStyle outlined = style(16);
    outlined.outline = 2;
    TextLabel::create("c", outlined);
    TextLabel::create("d", style(14));
    // 16, 16 with outline 2 (plus its fill face, shared with the first), 14.
    EXPECT_EQ(TrueTypeFontCache::getInstance()->getFontCount(), 3u);
}

TEST_F(TextLabelTest, MissingFontGivesAnEmptyLabelAndALogLine) {
    TextStyle missing = style();
    missing.fontFile = "fonts/none.ttf";
    TextLabel* label = TextLabel::create("title", missing);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(log().contains("cannot load the font fonts/none.ttf: file not found"));
    // Drawing a label without a texture must still work and give a picture.
    EXPECT_TRUE(render(label, 4, 4));
}

// A fixed box keeps its size even with nothing to draw, so layouts around it don't shift; without
// one the size is zero.
TEST_F(TextLabelTest, EmptyTextHasNoTextureButKeepsFixedDimensions) {
    TextStyle boxed = style();
    boxed.width = 50;
    boxed.height = 20;
    TextLabel* label = TextLabel::create("", boxed);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    EXPECT_EQ(TextLabel::create("", style())->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine::test

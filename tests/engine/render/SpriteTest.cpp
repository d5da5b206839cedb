/*
 * Renders sprites into small images and compares pixels, covering turned, flipped and trimmed
 * frames, content scale, untextured rectangles, tint with opacity, and the drawing order of
 * children. The fixture loads the atlas frames before each test. Most sprites are anchored at
 * their lower-left corner, so their own coordinates match those of the image. Wherever nothing is
 * drawn, the clear colour shows, which is opaque black unless a case passes another one.
 */
#include "engine/render/Sprite.h"

#include "AtlasFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::test {
namespace {

class SpriteTest : public AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    }

    // The sprite at the render texture's lower-left corner.
    SurfacePtr renderAtOrigin(Sprite* sprite, int w, int h) {
        // Only the anchor changes, so a position set beforehand still counts: the overlay test
        // places its sprite at (3, 2) and then calls this.
        sprite->setAnchorPoint(Point());
        return render(sprite, w, h);
    }
};

TEST_F(SpriteTest, RotatedFrameShowsUpright) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("quadrants.png");
    ASSERT_NE(sprite, nullptr);
    // The frame lies turned in the atlas, but the sprite reports its upright size, 16 wide and 8
    // high.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    SurfacePtr image = renderAtOrigin(sprite, 16, 8);
    // Pixels next to a quadrant's border may sample their neighbour (the software rasteriser rounds
    // texture coordinates of turned triangles by up to a pixel).
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The quadrants meet between columns 7 and 8 and between rows 3 and 4. Leaving those
            // out, 14 x 6 = 84 pixels are compared.
            if (x == 7 || x == 8 || y == 3 || y == 4) continue;
            ASSERT_EQ(pixelAt(image.get(), x, y), quadrantColor(x, y)) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("quadrants.png");
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    SurfacePtr image = renderAtOrigin(sprite, 16, 8);
    // With both flips, pixel (x, y) shows the picture's (15 - x, 7 - y), so (2, 1) shows (13, 6).
    // The frame is stored turned, so the flips must act on the upright picture, not on the atlas
    // axes.
    EXPECT_EQ(pixelAt(image.get(), 2, 1), quadrantColor(13, 6));
    EXPECT_EQ(pixelAt(image.get(), 13, 6), quadrantColor(2, 1));
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInTheUntrimmedSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim_alias.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    SurfacePtr image = renderAtOrigin(sprite, 16, 16);
    // The trimmed picture is 8 x 8 pixels and its centre lies (4, 4) from the middle of the 16 x
    // 16 sprite, at (12, 12). It covers 8..16 both ways, and the trimmed-off rest draws nothing.
    EXPECT_EQ(pixelFromBottom(image.get(), 12, 12), kYellow);  // the top-right quadrant
    EXPECT_EQ(pixelFromBottom(image.get(), 4, 4), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 4, 12), kBlack);
}

TEST_F(SpriteTest, HdContentIsDrawnAtTwicePixelsPerPoint) {
    setContentScale(2);
    // SetUp has already loaded the list, and adding a loaded list does nothing, so the frames are
    // dropped first to be built again under the new scale.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("quadrants.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    SurfacePtr image = renderAtOrigin(sprite, 8, 4);
    // 8 points at scale 2 make 16 pixels, so the 16 x 8 pixel frame is shown pixel for pixel.
    ASSERT_EQ(image->w, 16);
    EXPECT_EQ(pixelAt(image.get(), 1, 1), kRed);
    EXPECT_EQ(pixelAt(image.get(), 14, 6), kWhite);
}

TEST_F(SpriteTest, UntexturedSpriteIsARectangleInItsColour) {
    Sprite* overlay = Sprite::create();
    overlay->setTextureRect(Rect(0, 0, 10, 5));
    overlay->setColor(Color3B{0, 0, 255});
    overlay->setPosition(3, 2);
    SurfacePtr image = renderAtOrigin(overlay, 20, 10);
    // The 10 x 5 rectangle at (3, 2) covers columns 3 to 12 and rows 2 to 6. The blue samples are
    // its first and last pixels; the black ones lie one step beyond its right and top edges.
    EXPECT_EQ(pixelFromBottom(image.get(), 3, 2), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 12, 6), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 13, 6), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 3, 7), kBlack);
}

// One combination of tint, opacity and background. The colours are all shades of grey, so a single
// expected value serves red, green and blue.
struct LookCase {
    const char* label;
    Color3B spriteColor;
    uint8_t opacity;
    // When set, the colour is scaled by the opacity before blending, and blending then applies the
    // opacity once more.
    bool opacityModifiesColor;
    Color4F background;
    uint8_t expected;  // every colour channel
};

class SpriteLookTest : public SpriteTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(SpriteLookTest, TintOpacityAndOpacityModifiesColour) {
    const LookCase& c = GetParam();
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 4, 4));
    sprite->setColor(c.spriteColor);
    sprite->setOpacity(c.opacity);
    sprite->setOpacityModifyRGB(c.opacityModifiesColor);
    sprite->setAnchorPoint(Point());
    SurfacePtr image = render(sprite, 4, 4, c.background);
    Color4B p = pixelAt(image.get(), 2, 2);
    // The tolerance of 2 leaves room for rounding in the tint and blend steps.
    EXPECT_NEAR(p.r, c.expected, 2);
    EXPECT_NEAR(p.g, c.expected, 2);
    EXPECT_NEAR(p.b, c.expected, 2);
}

// White at opacity 100 over black gives 255 x 100 / 255 = 100. With the modifying flag the colour
// is already down to 100, so blending leaves 100 x 100 / 255, about 39. Black stays black when
// scaled, so only the background's share remains: 255 x 155 / 255 = 155.
INSTANTIATE_TEST_SUITE_P(
    Looks, SpriteLookTest,
    ::testing::Values(LookCase{"white_opaque", Color3B::white(), 255, false, Color4F(0, 0, 0, 1), 255},
                      LookCase{"white_faded", Color3B::white(), 100, false, Color4F(0, 0, 0, 1), 100},
                      LookCase{"white_faded_modifying", Color3B::white(), 100, true, Color4F(0, 0, 0, 1), 39},
                      // the dark overlay: black at 100 darkens white behind it to 155 either way
                      LookCase{"black_overlay_modifying", Color3B::black(), 100, true, Color4F(1, 1, 1, 1),
                               155},
                      LookCase{"grey_tint", Color3B{128, 128, 128}, 255, false, Color4F(0, 0, 0, 1), 128}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SpriteTest, ChildrenDrawByZOrderThenArrival) {
    // Three overlapping squares; the one drawn last shows at the shared pixel.
    auto square = [](Color3B color) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 4, 4));
        s->setAnchorPoint(Point());
        s->setColor(color);
        return s;
    };
    RefPtr<Node> parent = Node::create();
    Sprite* behind = square(Color3B{255, 0, 0});
    Sprite* firstAtZero = square(Color3B{0, 255, 0});
    Sprite* secondAtZero = square(Color3B{0, 0, 255});
    parent->addChild(firstAtZero, 0);
    parent->addChild(secondAtZero, 0);
    // Added last but with the lowest z-order, so it is drawn first and the later of the two
    // squares at zero stays on top.
    parent->addChild(behind, -1);
    EXPECT_EQ(pixelAt(render(parent.get(), 4, 4).get(), 1, 1), kBlue);
    parent->reorderChild(firstAtZero, 0);  // a re-ordered equal goes behind later arrivals: now last
    EXPECT_EQ(pixelAt(render(parent.get(), 4, 4).get(), 1, 1), kGreen);
    // A higher z-order outranks any order of arrival, so red now covers both others.
    parent->reorderChild(behind, 5);
    EXPECT_EQ(pixelAt(render(parent.get(), 4, 4).get(), 1, 1), kRed);
}

TEST_F(SpriteTest, ChildrenBelowZeroDrawUnderTheParent) {
    Sprite* parent = Sprite::create();
    parent->setTextureRect(Rect(0, 0, 4, 4));
    parent->setAnchorPoint(Point());
    parent->setColor(Color3B{255, 0, 0});
    Sprite* under = Sprite::create();
    under->setTextureRect(Rect(0, 0, 8, 8));
    under->setAnchorPoint(Point());
    under->setColor(Color3B{0, 0, 255});
    // The negative z-order puts the larger child before the parent's own rectangle. Both cover (1,
    // 1), where the parent wins; only the child reaches (6, 6).
    parent->addChild(under, -1);
    SurfacePtr image = render(parent, 8, 8);
    EXPECT_EQ(pixelFromBottom(image.get(), 1, 1), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 6, 6), kBlue);
}

}  // namespace
}  // namespace engine::test

/*
 * Builds PatternedBodyNode objects from Box2D bodies and checks their bounding box, child order
 * and rendered pixels. Expected sizes follow from 100 points to the metre. Where looks matter, a
 * render texture is copied into an SDL surface through Pixels and single pixels are compared by
 * colour. The content scale factor belongs to the shared Director, so TearDown sets it back to 1
 * for whatever runs next.
 */
#include <SDL.h>

#include <memory>
#include <numbers>
#include <string>

#include "PatternedBodyNode.h"
#include "PhysicsTestWorld.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

const std::string kTile = std::string(ZORVEL_TEST_DATA) + "/physics/tile.png";

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The pixels of a render texture; (x, y) counted from its lower-left corner.
class Pixels {
public:
    // Takes over the surface returned by newImage and frees it on destruction. Callers check
    // valid() before at(), which does not test for null.
    explicit Pixels(engine::RenderTexture* texture) : surface(texture->newImage()) {}
    bool valid() const { return surface != nullptr; }
    // There is no range check, so x and y must lie inside the image. Pixels are read as 32-bit
    // values.
    SDL_Color at(int x, int yFromBottom) const {
        // Surface rows run from the top down: in an image 100 high, 2 from the bottom is row 97.
        int y = surface->h - 1 - yFromBottom;
        // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
        // whole pixels.
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

private:
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
};

// The colour limits leave room for small rounding, but alpha must be fully opaque.
bool isRed(const SDL_Color& c) {
    return c.r > 200 && c.g < 50 && c.b < 50 && c.a == 255;
}
bool isBlue(const SDL_Color& c) {
    return c.r < 50 && c.g < 50 && c.b > 200 && c.a == 255;
}

class PatternedBodyNodeTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        frame = engine::SpriteFrame::create(kTile);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override {
        // Done here and not at the end of the test that changes it, so that a failed ASSERT cannot
        // skip it.
        engine::Director::getInstance()->setContentScaleFactor(1);
        PhysicsTestWorld::TearDown();
    }

    engine::RefPtr<engine::SpriteFrame> frame;
};

TEST_F(PatternedBodyNodeTest, OneMetreSquareGetsAHundredPointBoxAndPattern) {
    b2Body* body = makeBody(b2_staticBody, b2Vec2(1.6f, 2.0f));
    // The arguments are half extents: 0.5 m each way makes a square of 1 m, or 100 points. The box
    // is measured from the body's origin, so the body's place at (1.6, 2.0) must not show in it.
    addBox(body, 0.5f, 0.5f);
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getMinX(), -50);
    EXPECT_FLOAT_EQ(node->getMinY(), -50);
    EXPECT_FLOAT_EQ(node->getMaxX(), 50);
    EXPECT_FLOAT_EQ(node->getMaxY(), 50);

    engine::RenderTexture* pattern = node->getPatternTexture();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getContentSize(), engine::Size(100, 100));
    EXPECT_EQ(pattern->getPosition(), engine::Point(0, 0));
    // Black outline, white outline, then the pattern over them.
    ASSERT_EQ(node->children().size(), 3u);
    EXPECT_EQ(node->children()[2], pattern);
    EXPECT_GT(static_cast<engine::DrawNode*>(node->children()[0])->getVertexCount(), 0u);

    // Tiled from the lower-left corner: the tile's red lower-left quarter starts every 32 points.
    Pixels pixels(pattern);
    ASSERT_TRUE(pixels.valid());
    // The red columns are 2 plus multiples of 32, and the blue ones lie in the right half of a
    // tile: 20, and 20 + 32 = 52.
    for (int x : {2, 34, 66, 98}) EXPECT_TRUE(isRed(pixels.at(x, 2))) << x;
    for (int x : {20, 52}) EXPECT_TRUE(isBlue(pixels.at(x, 2))) << x;
    // Going up the same column, red at 2, blue at 10 and red again at 18 fit a tile that repeats
    // every 16 points.
    EXPECT_TRUE(isBlue(pixels.at(2, 10)));
    EXPECT_TRUE(isRed(pixels.at(2, 18)));
}

// Left of the left edge of a 1 m square, outside the pattern: the white line 2 points wide lies on the
// black line 4 points wide, which fades out through its soft edge.
TEST_F(PatternedBodyNodeTest, OutlineIsWhiteOnASoftBlackLine) {
    b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
    addBox(body, 0.5f, 0.5f);
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    ASSERT_NE(node, nullptr);
    node->setPosition(60, 60);  // the left edge at x = 10, the pattern from there rightwards
    engine::RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(120, 120);
    // The target starts fully transparent, so an alpha of 0 later means that nothing was drawn
    // there.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(node);
    target->end();
    Pixels pixels(target.get());
    ASSERT_TRUE(pixels.valid());

    enum class Look { White, Black, SoftBlack, Nothing };
    struct Case {
        int column;  // its centre lies 10 - (column + 0.5) points left of the edge
        Look look;
    };
    const Case cases[] = {
        {9, Look::White},      // 0.5 points: the white line
        {7, Look::Black},      // 2.5 points: the black line
        {6, Look::SoftBlack},  // 3.5 points: the soft edge
        {4, Look::Nothing},    // 5.5 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The square reaches from y = 10 to 110, so row 60 crosses its left edge halfway up, away
        // from the corners.
        SDL_Color p = pixels.at(c.column, 60);
        const bool dark = p.r < 50 && p.g < 50 && p.b < 50;
        // Blending many dots rounds the alpha of an opaque pixel down a little.
        const bool opaque = p.a >= 240;
        switch (c.look) {
            case Look::White:
                EXPECT_TRUE(opaque && p.r > 200 && p.g > 200 && p.b > 200);
                break;
            case Look::Black:
                EXPECT_TRUE(opaque && dark);
                break;
            case Look::SoftBlack:
                EXPECT_TRUE(dark && p.a > 0 && !opaque);
                break;
            case Look::Nothing:
                EXPECT_EQ(p.a, 0);
                break;
        }
    }
}

TEST_F(PatternedBodyNodeTest, PatternTextureIsSizedInPoints) {
    // Has to precede create, which allocates the texture. The size in points stays 100 while the
    // pixels double to 200.
    engine::Director::getInstance()->setContentScaleFactor(2);
    b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
    addBox(body, 0.5f, 0.5f);
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    ASSERT_NE(node->getPatternTexture(), nullptr);
    EXPECT_EQ(node->getPatternTexture()->getContentSize(), engine::Size(100, 100));
    EXPECT_EQ(node->getPatternTexture()->getTexture()->getPixelsWide(), 200);
    EXPECT_EQ(node->getPatternTexture()->getTexture()->getPixelsHigh(), 200);
}

TEST_F(PatternedBodyNodeTest, BoxAlwaysContainsTheOrigin) {
    struct Case {
        const char* name;
        b2Vec2 centre;
        float minX, minY, maxX, maxY;
    };
    // The first box spans x from 1 to 2 m, or 100 to 200 points, yet minX is 0 because the origin
    // is included. The second ends at -100 and is extended to 0 in the same way.
    const Case cases[] = {
        {"right of the origin", b2Vec2(1.5f, 0.5f), 0, 0, 200, 100},
        {"left and below", b2Vec2(-1.5f, -1.5f), -200, -200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
        addBox(body, 0.5f, 0.5f, c.centre);
        PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
        EXPECT_FLOAT_EQ(node->getMinX(), c.minX);
        EXPECT_FLOAT_EQ(node->getMinY(), c.minY);
        EXPECT_FLOAT_EQ(node->getMaxX(), c.maxX);
        EXPECT_FLOAT_EQ(node->getMaxY(), c.maxY);
        ASSERT_NE(node->getPatternTexture(), nullptr);
        EXPECT_EQ(node->getPatternTexture()->getContentSize(),
                  engine::Size(c.maxX - c.minX, c.maxY - c.minY));
        // The texture covers the extended box, so it is centred on the middle of that: (0 + 200) /
        // 2 = 100 and (0 + 100) / 2 = 50 in the first case.
        EXPECT_EQ(node->getPatternTexture()->getPosition(),
                  engine::Point((c.minX + c.maxX) / 2, (c.minY + c.maxY) / 2));
    }
}

TEST_F(PatternedBodyNodeTest, EdgeAndChainShapesDrawNothing) {
    b2Body* body = makeBody(b2_staticBody, b2Vec2(1, 1));
    addEdge(body, b2Vec2(0, 0), b2Vec2(2, 0));
    b2ChainShape chain;
    const b2Vec2 points[] = {b2Vec2(0, 0), b2Vec2(1, 1), b2Vec2(2, 0)};
    // The last two points are neighbours that Box2D uses to smooth collisions at the ends; they
    // are not part of the chain.
    chain.CreateChain(points, 3, b2Vec2(-1, 0), b2Vec2(3, 0));
    body->CreateFixture(&chain, 0);
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    ASSERT_NE(node, nullptr);
    // Edges and chains enclose no area, so they add nothing to the box and it stays collapsed.
    EXPECT_EQ(node->getMaxX() - node->getMinX(), 0);
    EXPECT_EQ(node->getPatternTexture(), nullptr);
    EXPECT_EQ(node->getShapeTexture(), nullptr);
    // The two outline nodes are still created, just without vertices.
    ASSERT_EQ(node->children().size(), 2u);
    for (engine::Node* outline : node->children())
        EXPECT_EQ(static_cast<engine::DrawNode*>(outline)->getVertexCount(), 0u);
}

TEST_F(PatternedBodyNodeTest, CircleOutlineAndSolidShapeTexture) {
    b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0), std::numbers::pi_v<float> / 2);
    addCircle(body, 0.5f);
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    // Box2D angles grow counter-clockwise in radians and node rotation grows clockwise in degrees,
    // so pi/2 becomes -90.
    EXPECT_NEAR(node->getRotation(), -90, 1e-4);
    EXPECT_NEAR(node->getMinX(), -50, 0.5);
    EXPECT_NEAR(node->getMaxX(), 50, 0.5);
    EXPECT_NEAR(node->getMaxY(), 50, 1);
    ASSERT_NE(node->getShapeTexture(), nullptr);
    Pixels shape(node->getShapeTexture());
    ASSERT_TRUE(shape.valid());
    EXPECT_EQ(shape.at(49, 49).a, 255);  // inside: the solid fill
    // The centre of this pixel is 48.5 points from the middle on both axes, about 68.6 in a
    // straight line, beyond the radius of 50.
    EXPECT_EQ(shape.at(1, 1).a, 0);      // the corner of the box lies outside the circle
}

TEST_F(PatternedBodyNodeTest, WithoutAUsablePatternOnlyTheOutlinesAreDrawn) {
    // Shares the real texture but has an empty rectangle, so the size is what makes it unusable
    // and not a missing texture.
    engine::RefPtr<engine::SpriteFrame> empty =
        engine::SpriteFrame::create(frame->getTexture(), engine::Rect());
    struct Case {
        const char* name;
        engine::SpriteFrame* frame;
    };
    const Case cases[] = {{"no frame", nullptr}, {"zero-size frame", empty.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
        addBox(body, 0.5f, 0.5f);
        PatternedBodyNode* node = PatternedBodyNode::create(body, c.frame);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPatternTexture(), nullptr);
        EXPECT_EQ(node->children().size(), 2u);
        EXPECT_TRUE(log().contains("patterned body without a pattern frame of positive size; outlines only"));
    }
}

TEST_F(PatternedBodyNodeTest, BakingPutsTheAtlasFilterBack) {
    // Both filters are tried because one of them could equal the filter used while baking, and a
    // forgotten restore would then go unseen.
    for (engine::TextureFilter filter : {engine::TextureFilter::Linear, engine::TextureFilter::Nearest}) {
        frame->getTexture()->setFilter(filter);
        b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
        addBox(body, 0.5f, 0.5f);
        ASSERT_NE(PatternedBodyNode::create(body, frame.get())->getPatternTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getFilter(), filter);
    }
}

TEST_F(PatternedBodyNodeTest, HugeBodiesAreCutAtTheLargestTexture) {
    b2Body* body = makeBody(b2_staticBody, b2Vec2(0, 0));
    addBox(body, 60, 0.1f, b2Vec2(60, 0));  // 120 m long
    PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
    // The box keeps the full 120 m, or 12000 points. Just the texture is cut, and in width alone:
    // its height stays 20 points for 0.2 m.
    EXPECT_FLOAT_EQ(node->getMaxX(), 12000);
    ASSERT_NE(node->getPatternTexture(), nullptr);
    EXPECT_LT(node->getPatternTexture()->getContentSize().width, 12000);
    EXPECT_EQ(node->getPatternTexture()->getContentSize().height, 20);
    EXPECT_EQ(log().messages("physics").size(), 1u);
}

TEST_F(PatternedBodyNodeTest, RefusesAMissingBody) {
    // The frame is usable here, so the null result comes from the missing body.
    EXPECT_EQ(PatternedBodyNode::create(nullptr, frame.get()), nullptr);
}

}  // namespace

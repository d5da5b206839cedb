/*
 * Renders shapes and a clipped sprite into 40 x 40 pictures and checks single pixels in them.
 * Coordinates count from the bottom, as the nodes' own do, so a drawn point and the pixel that
 * checks it can be compared directly. Most checks come in pairs, one just inside an edge and one
 * just outside, which catches a wrong size as well as a wrong place.
 */
#include "engine/render/DrawNode.h"

#include "AtlasFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

namespace engine::test {
namespace {

using DrawNodeTest = RenderTest;

TEST_F(DrawNodeTest, DotsPolygonsAndSegmentsLandWhereGiven) {
    RefPtr<DrawNode> shapes = DrawNode::create();
    shapes->drawDot(Point(10, 10), 5, Color4F(0, 0, 1, 1));
    Point square[4] = {Point(20, 0), Point(30, 0), Point(30, 10), Point(20, 10)};
    shapes->drawPolygon(square, 4, Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    shapes->drawSegment(Point(0, 30), Point(40, 30), 2, Color4F(0, 1, 0, 1));
    SurfacePtr image = render(shapes.get(), 40, 40);
    // The dot reaches 5 from its centre at x 10: 13 is inside, 16 outside. The square ends at x 30
    // and has no border, so 31 stays black. The segment extends 2 either side of y 30, so 31 is
    // green and 33 black.
    EXPECT_EQ(pixelFromBottom(image.get(), 10, 10), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 13, 10), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 16, 10), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 25, 5), kWhite);
    EXPECT_EQ(pixelFromBottom(image.get(), 31, 5), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 31), kGreen);
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 33), kBlack);

    shapes->clear();
    EXPECT_EQ(pixelFromBottom(render(shapes.get(), 40, 40).get(), 10, 10), kBlack);
}

TEST_F(DrawNodeTest, AFreedDrawingDrawsNothingAndCanBeDrawnAgain) {
    RefPtr<DrawNode> shapes = DrawNode::create();
    shapes->drawDot(Point(10, 10), 5, Color4F(0, 0, 1, 1));
    shapes->freeDrawing();
    // Checked both ways: no vertices are left, and nothing of the old dot appears in the picture.
    EXPECT_EQ(shapes->getVertexCount(), 0u);
    EXPECT_EQ(pixelFromBottom(render(shapes.get(), 40, 40).get(), 10, 10), kBlack);
    shapes->drawDot(Point(10, 10), 5, Color4F(0, 0, 1, 1));
    EXPECT_EQ(pixelFromBottom(render(shapes.get(), 40, 40).get(), 10, 10), kBlue);
}

TEST_F(DrawNodeTest, PolygonBorderSurroundsTheFill) {
    RefPtr<DrawNode> shapes = DrawNode::create();
    Point square[4] = {Point(10, 10), Point(30, 10), Point(30, 30), Point(10, 30)};
    shapes->drawPolygon(square, 4, Color4F(1, 1, 1, 1), 2, Color4F(1, 0, 0, 1));
    SurfacePtr image = render(shapes.get(), 40, 40);
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 20), kWhite);
    // The square's edges are at 10 and 30. One pixel beyond the bottom edge, at y 9, must be
    // border, while y 13, three pixels inside, must still be fill.
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 9), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 31, 20), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 13), kWhite);
}

TEST_F(DrawNodeTest, ClippingNodeKeepsChildrenInsideItsRectangle) {
    RefPtr<ClippingNode> clip = ClippingNode::create();
    clip->setPosition(10, 10);
    clip->setClippingRect(Rect(0, 0, 10, 10));
    Sprite* big = Sprite::create();
    big->setTextureRect(Rect(0, 0, 40, 40));
    big->setAnchorPoint(Point());
    // Relative to the clip at (10, 10), this puts the sprite's corner at the picture's origin, so
    // it would cover all 40 x 40 pixels. Any black pixel is therefore the clip's doing: the
    // rectangle leaves only 10 to 20 in both directions.
    big->setPosition(-10, -10);
    clip->addChild(big);
    SurfacePtr image = render(clip.get(), 40, 40);
    EXPECT_EQ(pixelFromBottom(image.get(), 15, 15), kWhite);
    EXPECT_EQ(pixelFromBottom(image.get(), 5, 5), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 25, 15), kBlack);

    clip->clearClippingRect();  // no rectangle, no stencil: nothing is clipped
    EXPECT_EQ(pixelFromBottom(render(clip.get(), 40, 40).get(), 25, 25), kWhite);
}

}  // namespace
}  // namespace engine::test

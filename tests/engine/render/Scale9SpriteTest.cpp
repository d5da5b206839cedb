#include "engine/render/Scale9Sprite.h"

#include "AtlasFixture.h"

namespace engine::test {
namespace {

// A dialog frame of 30 x 30 points: a border 10 points wide, red at the corners, green along the edges,
// a blue centre; pixels = points x scale.
Color4B frameColor(int x, int y, int scale) {
    int px = x / scale;
    int py = y / scale;
    bool edgeX = px < 10 || px >= 20;
    bool edgeY = py < 10 || py >= 20;
    if (edgeX && edgeY) return kRed;
    if (edgeX || edgeY) return kGreen;
    return kBlue;
}

class Scale9SpriteTest : public RenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(Scale9SpriteTest, BorderLooksTheSameAtSdAndHd) {
    int scale = GetParam();
    setContentScale(static_cast<float>(scale));
    writePng("bg_cmn_dlg.png", 30 * scale, 30 * scale,
             [scale](int x, int y) { return frameColor(x, y, scale); });
    // The dialog code's own call: the natural size and the inset of its border width, in points.
    Scale9Sprite* panel = Scale9Sprite::create("bg_cmn_dlg.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setContentSize(Size(100, 60));
    panel->setPosition(50, 30);
    SurfacePtr image = render(panel, 100, 60);
    auto at = [&](float x, float y) {
        return pixelFromBottom(image.get(), static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    for (Point corner : {Point(1, 1), Point(9, 9), Point(91, 51), Point(1, 58), Point(98, 2)}) {
        EXPECT_EQ(at(corner.x, corner.y), kRed) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(at(50, 5), kGreen);
    EXPECT_EQ(at(11, 55), kGreen);
    EXPECT_EQ(at(5, 30), kGreen);
    EXPECT_EQ(at(11, 11), kBlue);
    EXPECT_EQ(at(89, 49), kBlue);
}

INSTANTIATE_TEST_SUITE_P(ContentScales, Scale9SpriteTest, ::testing::Values(1, 2), [](const auto& info) {
    return info.param == 1 ? std::string("SD") : std::string("HD");
});

}  // namespace
}  // namespace engine::test

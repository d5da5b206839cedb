#pragma once
#include "RenderTestSupport.h"

namespace engine::test {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
constexpr Color4B kYellow(255, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kClear(0, 0, 0, 0);

// The picture of the frame "quadrants.png" as displayed (16 x 8, y from the top): red top-left, blue
// top-right, green bottom-left, white bottom-right.
inline Color4B quadrantColor(int x, int y) {
    if (x < 8) return y < 4 ? kRed : kGreen;
    return y < 4 ? kBlue : kWhite;
}

// atlas.png for tests/data/render/atlas.plist (64 x 32 pixels): "red.png" at (0, 0) 16 x 16;
// "quadrants.png" stored turned 90 degrees clockwise at (16, 0) (8 wide, 16 tall); the trimmed
// "trim.png" (yellow 8 x 8) at (40, 0).
inline Color4B atlasColor(int x, int y) {
    if (x < 16 && y < 16) return kRed;
    if (x >= 16 && x < 24 && y < 16) {
        // Turning the displayed picture clockwise moves its pixel (px, py) to (h - 1 - py, px).
        int px = y;
        int py = 8 - 1 - (x - 16);
        return quadrantColor(px, py);
    }
    if (x >= 40 && x < 48 && y < 8) return kYellow;
    return kClear;
}

class AtlasTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        copyFixture("atlas.plist");
        writePng("atlas.png", 64, 32, atlasColor);
    }
};

}  // namespace engine::test

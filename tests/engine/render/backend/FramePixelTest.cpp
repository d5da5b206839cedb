// A frame drawn at scale 1 on whole points with nearest filtering shows exactly the pixels of its
// atlas rectangle: rotated frames turned back upright, trimmed frames at their offset in the untrimmed
// box, and nothing else. Every atlas pixel has its own colour, so a pixel taken from a neighbour, a
// turn the wrong way or an offset off by one shows.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>

#include "OffscreenVideo.h"
#include "RenderTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace engine::test {
namespace {

constexpr int kAtlasSize = 64;
constexpr int kTarget = 16;       // points (= pixels at content scale 1)
constexpr Point kPosition(3, 2);  // the untrimmed box's lower-left corner, whole points

Color4B atlasPixel(int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                   static_cast<uint8_t>(200 - x - y), 255);
}

// One frame as a sheet describes it: where it lies in the atlas, its displayed size, its place in the
// untrimmed picture (left, top in pixels, y down) and whether it is stored turned clockwise.
struct FrameCase {
    const char* name;
    int atlasX, atlasY;
    int width, height;              // displayed, trimmed
    int sourceWidth, sourceHeight;  // untrimmed
    int trimLeft, trimTop;
    bool rotated;
};

const FrameCase kFrames[] = {
    {"plain", 0, 0, 6, 4, 6, 4, 0, 0, false},
    {"rotated", 8, 0, 6, 4, 6, 4, 0, 0, true},
    {"trimmed", 16, 0, 6, 4, 10, 8, 1, 3, false},
    {"rotated_trimmed", 24, 8, 5, 7, 9, 9, 3, 2, true},
};

// The sheet's offset: the trimmed picture's centre from the untrimmed one's, y up.
std::string offsetOf(const FrameCase& f) {
    float x = f.trimLeft + f.width / 2.0f - f.sourceWidth / 2.0f;
    float y = -(f.trimTop + f.height / 2.0f - f.sourceHeight / 2.0f);
    char text[64];
    std::snprintf(text, sizeof text, "{%g,%g}", x, y);
    return text;
}

std::string rectOf(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string sizeOf(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

std::string frameEntry(const FrameCase& f, int format) {
    std::string rect = rectOf(f.atlasX, f.atlasY, f.width, f.height);
    std::string rotated = f.rotated ? "<true/>" : "<false/>";
    std::string source = sizeOf(f.sourceWidth, f.sourceHeight);
    if (format == 2) {
        return "<key>" + std::string(f.name) + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>" + offsetOf(f) + "</string><key>rotated</key>" + rotated +
               "<key>sourceColorRect</key><string>" + rectOf(f.trimLeft, f.trimTop, f.width, f.height) +
               "</string><key>sourceSize</key><string>" + source + "</string></dict>";
    }
    return "<key>" + std::string(f.name) +
           "</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>" + offsetOf(f) +
           "</string><key>spriteSize</key><string>" + sizeOf(f.width, f.height) +
           "</string><key>spriteSourceSize</key><string>" + source +
           "</string><key>textureRect</key><string>" + rect + "</string><key>textureRotated</key>" + rotated +
           "</dict>";
}

std::string sheet(int format) {
    std::string frames;
    for (const FrameCase& f : kFrames) frames += frameEntry(f, format);
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>pixels.png</string><key>size</key><string>{64,64}"
           "</string></dict></dict></plist>";
}

// The colour the frame shows at (x, y) of its untrimmed box (y down), or transparent outside the
// trimmed picture or the box. A stored-clockwise frame keeps displayed pixel (px, py) at (h - 1 - py, px).
Color4B expectedPixel(const FrameCase& f, int x, int y) {
    if (x < 0 || y < 0 || x >= f.sourceWidth || y >= f.sourceHeight) return Color4B(0, 0, 0, 0);
    int px = x - f.trimLeft;
    int py = y - f.trimTop;
    if (px < 0 || py < 0 || px >= f.width || py >= f.height) return Color4B(0, 0, 0, 0);
    if (f.rotated) return atlasPixel(f.atlasX + (f.height - 1 - py), f.atlasY + px);
    return atlasPixel(f.atlasX + px, f.atlasY + py);
}

// Compares every pixel of the picture with `expectedAt(x, y)` (y down); reports the first few wrong.
template <typename ExpectedAt>
int countWrongPixels(SDL_Surface* picture, ExpectedAt expectedAt) {
    int wrong = 0;
    for (int y = 0; y < kTarget; ++y) {
        for (int x = 0; x < kTarget; ++x) {
            Color4B expected = expectedAt(x, y);
            Color4B shown = pixelAt(picture, x, y);
            if (shown != expected && ++wrong <= 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": shows " << int(shown.r) << ","
                              << int(shown.g) << "," << int(shown.b) << "," << int(shown.a) << ", expected "
                              << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
                              << int(expected.a);
            }
        }
    }
    return wrong;
}

struct PixelCase {
    const char* backend;
    int format;
    FrameCase frame;
};

void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << c.backend << " format " << c.format << " " << c.frame.name;
}

class FramePixelTest : public WithOffscreenVideo<RenderTest>,
                       public ::testing::WithParamInterface<PixelCase> {
protected:
    // Starts the case's renderer at the target's size (skipping a backend that does not start here)
    // and loads the pixel atlas with the case's sheet format.
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        const PixelCase& c = GetParam();
        RendererOptions options;
        options.framePixels = Size(kTarget, kTarget);
        options.hidden = true;
        options.backend = c.backend;
        renderer_ = SdlFrameRenderer::create(options);
        ASSERT_TRUE(renderer_);
        if (renderer_->getBackendName() != c.backend)
            GTEST_SKIP() << "the " << c.backend << " renderer does not start here";
        setContentScale(1);
        writePng("pixels.png", kAtlasSize, kAtlasSize, atlasPixel);
        std::ofstream(dir() + "pixels.plist") << sheet(c.format);
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pixels.plist"));
    }
    void TearDown() override {
        renderer_.reset();
        RenderTest::TearDown();
    }

private:
    std::unique_ptr<SdlFrameRenderer> renderer_;
};

TEST_P(FramePixelTest, ShowsExactlyTheAtlasRectangle) {
    const PixelCase& c = GetParam();
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frame.name);
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->getContentSize(), Size(c.frame.sourceWidth, c.frame.sourceHeight));
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Point());
    sprite->setPosition(kPosition);
    SurfacePtr picture = render(sprite.get(), kTarget, kTarget, Color4F(0, 0, 0, 0));
    ASSERT_TRUE(picture);

    int boxLeft = static_cast<int>(kPosition.x);
    int boxTop = kTarget - static_cast<int>(kPosition.y) - c.frame.sourceHeight;
    EXPECT_EQ(countWrongPixels(picture.get(),
                               [&](int x, int y) { return expectedPixel(c.frame, x - boxLeft, y - boxTop); }),
              0);
}

// A sprite turned by quarter turns or mirrored on the target, its box centred on whole pixels.
struct Placement {
    const char* name;
    int degreesClockwise;
    bool flippedX, flippedY;
};

const Placement kPlacements[] = {
    {"mirrored", 0, true, false},          {"upside_down", 0, false, true},
    {"quarter", 90, false, false},         {"half", 180, false, false},
    {"three_quarters", 270, false, false}, {"mirrored_quarter", 90, true, false},
};

class TurnedFramePixelTest : public FramePixelTest {};

// Mirrored and turned frames still show their atlas pixels one for one, each where the turn takes it.
TEST_P(TurnedFramePixelTest, ShowsTheAtlasRectangleTurned) {
    const PixelCase& c = GetParam();

    const FrameCase& f = c.frame;
    // Both sides of each box are even or both odd, so the centre below keeps every turn on whole pixels.
    const Point centre(8 + (f.sourceWidth % 2) / 2.0f, 8 + (f.sourceHeight % 2) / 2.0f);
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(f.name);
        ASSERT_TRUE(sprite);
        sprite->getTexture()->setAliasTexParameters();
        sprite->setPosition(centre);
        sprite->setRotation(static_cast<float>(placement.degreesClockwise));
        sprite->setFlippedX(placement.flippedX);
        sprite->setFlippedY(placement.flippedY);
        SurfacePtr picture = render(sprite.get(), kTarget, kTarget, Color4F(0, 0, 0, 0));
        ASSERT_TRUE(picture);
        double turn = placement.degreesClockwise * M_PI / 180;
        EXPECT_EQ(countWrongPixels(picture.get(),
                                   [&](int x, int y) {
                                       // The pixel's centre turned back into the box (y up, from its centre).
                                       double dx = x + 0.5 - centre.x;
                                       double dy = kTarget - y - 0.5 - centre.y;
                                       double ux = dx * std::cos(turn) - dy * std::sin(turn);
                                       double uy = dx * std::sin(turn) + dy * std::cos(turn);
                                       int bx = static_cast<int>(std::floor(ux + f.sourceWidth / 2.0));
                                       int by = static_cast<int>(std::floor(f.sourceHeight / 2.0 - uy));
                                       if (placement.flippedX) bx = f.sourceWidth - 1 - bx;
                                       if (placement.flippedY) by = f.sourceHeight - 1 - by;
                                       return expectedPixel(f, bx, by);
                                   }),
                  0);
    }
}

std::vector<PixelCase> allCases() {
    std::vector<PixelCase> cases;
    for (const char* backend : {"software", "opengles2", "opengl"}) {
        for (int format : {2, 3}) {
            for (const FrameCase& frame : kFrames) cases.push_back({backend, format, frame});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Frames, FramePixelTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.backend) + "_format" + std::to_string(info.param.format) + "_" +
           info.param.frame.name;
});
INSTANTIATE_TEST_SUITE_P(Frames, TurnedFramePixelTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.backend) + "_format" + std::to_string(info.param.format) + "_" +
           info.param.frame.name;
});

}  // namespace
}  // namespace engine::test

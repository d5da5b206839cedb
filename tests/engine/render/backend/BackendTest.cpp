// The same scene drawn by the frame renderer on every SDL backend gives the same picture (within
// rounding), with design points mapped to frame pixels by the view's scale. Headless through SDL's
// offscreen driver; GL backends that do not start here are skipped, saying so.
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "AtlasFixture.h"
#include "OffscreenVideo.h"
#include "engine/core/RefPtr.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::test {
namespace {

// The view is 320 design points wide, so its scale is 2 and the tests below turn points into
// pixels by doubling: 160 x 284 points cover 320 x 568 pixels, a quarter of this frame.
constexpr int kFrameWide = 640;
constexpr int kFrameHigh = 1136;

class BackendTest : public WithOffscreenVideo<AtlasTest> {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        setContentScale(2);
        // At content scale 2 this 60 x 60 pixel picture is 30 x 30 points. Its 20-pixel border
        // becomes the 10-point border that buildScene() passes to the Scale9Sprite, so the two
        // have to change together.
        writePng("panel.png", 60, 60, [](int x, int y) {
            bool border = x < 20 || x >= 40 || y < 20 || y >= 40;
            return border ? Color4B(200, 120, 40, 255) : Color4B(30, 60, 90, 200);
        });
    }

    // Returning a renderer does not mean the asked-for backend runs: one that cannot start gives
    // the software renderer instead. Callers that need a certain backend therefore compare
    // getBackendName() after the null check.
    std::unique_ptr<SdlFrameRenderer> start(const std::string& backend, Size window = Size()) {
        RendererOptions options;
        options.framePixels = Size(kFrameWide, kFrameHigh);
        options.windowPixels = window;
        options.hidden = true;
        options.backend = backend;
        return SdlFrameRenderer::create(options);
    }

    // A scene with one of each kind of drawing, built afresh for each renderer.
    Scene* buildScene() {
        setContentScale(2);  // the director's end() after each frame resets it
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
        Scene* scene = Scene::create();
        SpriteBatchNode* batch = SpriteBatchNode::create("atlas.png");
        scene->addChild(batch);
        // Six columns by four rows: i = 23 lands at x = 40 + 5 * 48 = 280, y = 80 + 3 * 60 = 260,
        // turned by 345 degrees.
        for (int i = 0; i < 24; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(i % 3 == 0   ? "quadrants.png"
                                                          : i % 3 == 1 ? "red.png"
                                                                       : "trim.png");
            s->setPosition(40.0f + (i % 6) * 48, 80.0f + (i / 6) * 60);
            s->setScale(3);
            s->setRotation(i * 15.0f);
            // The casts stay in range only while i is at most 31: at i = 23 green is 255 - 184 =
            // 71 and blue 128 + 92 = 220, but i = 32 would give -1 and 256.
            s->setColor(Color3B{255, static_cast<uint8_t>(255 - i * 8), static_cast<uint8_t>(128 + i * 4)});
            batch->addChild(s);
        }
        Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
        panel->setContentSize(Size(200, 80));
        panel->setPosition(160, 400);
        scene->addChild(panel);
        DrawNode* shapes = DrawNode::create();
        Point triangle[3] = {Point(20, 480), Point(120, 480), Point(70, 550)};
        shapes->drawPolygon(triangle, 3, Color4F(0.2f, 0.8f, 0.4f, 1), 2, Color4F(1, 1, 1, 1));
        shapes->drawDot(Point(250, 520), 20, Color4F(0.9f, 0.1f, 0.6f, 0.7f));
        shapes->drawSegment(Point(150, 470), Point(300, 560), 3, Color4F(1, 1, 0, 1));
        scene->addChild(shapes);
        RenderTexture* baked = RenderTexture::create(60, 60);
        // The texture is drawn here, while the scene is being built, not when the frame runs. That
        // is why drawFrame() sets the director's renderer before it calls this method. The sprite
        // inside never joins the scene; it is visited once, between begin and end.
        baked->beginWithClear(0.1f, 0.2f, 0.9f, 1);
        Sprite* inside = Sprite::createWithSpriteFrameName("quadrants.png");
        inside->setPosition(30, 30);
        inside->setScale(2);
        baked->visitNode(inside);
        baked->end();
        baked->setPosition(260, 330);
        scene->addChild(baked);
        return scene;
    }

    // The result is a converted copy owned by the caller, so it stays valid after the renderer is
    // gone; the comparison test relies on that for its reference picture. A missing capture gives
    // a null pointer, which callers assert on.
    SurfacePtr drawFrame(SdlFrameRenderer& renderer) {
        Director* director = Director::getInstance();
        director->setFrameRenderer(&renderer);
        director->runWithScene(buildScene());
        // The capture has to be requested before mainLoop(), since it applies to the next frame
        // drawn and this loop draws just one.
        renderer.captureNextFrame();
        director->mainLoop(1.0f / 60);
        // The director was given a bare pointer to a renderer the caller owns, so it is cleared
        // before the caller can destroy the renderer.
        director->setFrameRenderer(nullptr);
        director->end();
        const SDL_Surface* capture = renderer.getCapture();
        return SurfacePtr(
            capture ? SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(capture), SDL_PIXELFORMAT_ARGB8888, 0)
                    : nullptr);
    }
};

class BackendMatchTest : public BackendTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackendMatchTest, GlBackendDrawsTheSoftwarePicture) {
    SurfacePtr reference;
    {
        std::unique_ptr<SdlFrameRenderer> software = start("software");
        ASSERT_TRUE(software);
        reference = drawFrame(*software);
    }
    ASSERT_TRUE(reference);
    std::unique_ptr<SdlFrameRenderer> gl = start(GetParam());
    ASSERT_TRUE(gl);
    // Without this check a backend that fell back would have software compared with software, and
    // the test would pass without trying GL.
    if (gl->getBackendName() != GetParam()) {
        GTEST_SKIP() << "the " << GetParam() << " renderer does not start here (SDL_VIDEODRIVER="
                     << (SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "")
                     << "); nothing compared";
    }
    SurfacePtr picture = drawFrame(*gl);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->w, reference->w);
    ASSERT_EQ(picture->h, reference->h);
    // Edges of turned or scaled pictures differ by filtering and rasterisation rules; the picture
    // itself must not.
    long farOff = 0;
    long total = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            int d = colorDistance(pixelAt(picture.get(), x, y), pixelAt(reference.get(), x, y));
            total += d;
            // Two limits work together. Of 640 * 1136 = 727040 pixels, up to 7270 may be off by
            // more than 48, which leaves room for edges. The mean distance must stay below 2,
            // which catches a slight shift of colour across the whole picture that no single pixel
            // would reveal.
            if (d > 48) ++farOff;
        }
    }
    double pixels = static_cast<double>(picture->w) * picture->h;
    EXPECT_LT(farOff / pixels, 0.01) << farOff << " pixels differ by more than 48";
    EXPECT_LT(total / pixels, 2.0);
}

INSTANTIATE_TEST_SUITE_P(GlBackends, BackendMatchTest, ::testing::Values("opengles2", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

// A window smaller than the frame (fitted to the screen) still gets whole frames.
class FrameMappingTest : public BackendTest, public ::testing::WithParamInterface<Size> {};

TEST_P(FrameMappingTest, DesignPointsMapToFramePixelsAndTheOverlayCoversTheFrame) {
    std::unique_ptr<SdlFrameRenderer> renderer = start("software", GetParam());
    ASSERT_TRUE(renderer);
    Director* director = Director::getInstance();
    director->setFrameRenderer(renderer.get());
    Scene* scene = Scene::create();
    Sprite* quarter = Sprite::create();
    quarter->setTextureRect(Rect(0, 0, 160, 284));
    quarter->setAnchorPoint(Point());
    quarter->setColor(Color3B{0, 0, 255});
    scene->addChild(quarter);
    director->runWithScene(scene);
    renderer->captureNextFrame();
    director->mainLoop(1.0f / 60);
    SDL_Surface* frame = renderer->getCapture();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->w, kFrameWide);
    ASSERT_EQ(frame->h, kFrameHigh);
    EXPECT_EQ(pixelFromBottom(frame, 0, 0), kBlue);
    // The far edge is tested from both sides: 160 points * 2 = 320, so column 319 is the last blue
    // one and 320 the first black; 284 * 2 = 568 does the same for rows 567 and 568.
    EXPECT_EQ(pixelFromBottom(frame, 319, 567), kBlue);
    EXPECT_EQ(pixelFromBottom(frame, 320, 100), kBlack);
    EXPECT_EQ(pixelFromBottom(frame, 100, 568), kBlack);
    EXPECT_EQ(renderer->getFrameDrawCalls(), 1u);

    // This frame is driven by hand, outside the director. The pixels are read between the overlay
    // and endFrame(), and white in two opposite corners shows that the overlay spans the frame
    // even where the window is only 320 x 568.
    renderer->beginFrame();
    renderer->drawOverlay(Color4B(255, 255, 255, 255));
    SurfacePtr overlaid(renderer->readPixels());
    renderer->endFrame();
    EXPECT_EQ(pixelAt(overlaid.get(), 0, 0), kWhite);
    EXPECT_EQ(pixelAt(overlaid.get(), kFrameWide - 1, kFrameHigh - 1), kWhite);
    director->setFrameRenderer(nullptr);
    director->end();

    std::string path = dir() + "frame.png";
    ASSERT_TRUE(renderer->saveCapture(path));
    SurfacePtr saved(IMG_Load(path.c_str()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->w, kFrameWide);
    EXPECT_EQ(saved->h, kFrameHigh);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameMappingTest, ::testing::Values(Size(), Size(320, 568)),
                         [](const auto& info) {
                             return info.param.width > 0 ? std::string("fitted") : std::string("frame_sized");
                         });

TEST_F(BackendTest, RenderTextureDrawnDuringAFrameLeavesTheFrameIntact) {
    std::unique_ptr<SdlFrameRenderer> renderer = start("software");
    ASSERT_TRUE(renderer);
    auto square = [](float x, Color3B color) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 20, 20));
        s->setAnchorPoint(Point());
        s->setPosition(x, 0);
        s->setColor(color);
        return s;
    };
    RefPtr<Sprite> before = square(0, Color3B{255, 0, 0});
    RefPtr<Sprite> after = square(40, Color3B{0, 255, 0});
    RefPtr<Sprite> baked = square(0, Color3B{0, 0, 255});
    RenderTexture* target = RenderTexture::create(20, 20);

    renderer->beginFrame();
    before->visit(renderer->context(), AffineTransform::identity());  // still waiting in the batch
    // Switching target mid-frame has to send the waiting red square to the frame first, and end()
    // has to bring the frame back as the target. Red and blue share the same position, so a square
    // sent to the wrong target would show in the probes below.
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(baked.get());
    target->end();
    after->visit(renderer->context(), AffineTransform::identity());
    SurfacePtr frame(renderer->readPixels());
    renderer->endFrame();

    EXPECT_EQ(pixelFromBottom(frame.get(), 10, 10), kRed);
    // The green square starts at 40 points and covers pixels 80 to 119, so 90 lies inside it; 60
    // falls in the gap after the red one, which ends at pixel 39.
    EXPECT_EQ(pixelFromBottom(frame.get(), 90, 10), kGreen);
    EXPECT_EQ(pixelFromBottom(frame.get(), 60, 10), kBlack);
    SurfacePtr texture(target->newImage());
    EXPECT_EQ(pixelAt(texture.get(), 10, 10), kBlue);
    EXPECT_EQ(texture->w, 40);  // 20 points at the content scale of 2
}

TEST_F(BackendTest, NearestFilteringKeepsScaledTexelsSharp) {
    std::unique_ptr<SdlFrameRenderer> gl = start("opengles2");
    ASSERT_TRUE(gl);
    if (gl->getBackendName() != "opengles2") GTEST_SKIP() << "the opengles2 renderer does not start here";
    setContentScale(1);
    writePng("pair.png", 2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
    RefPtr<Sprite> pair = Sprite::create("pair.png");
    pair->setAnchorPoint(Point());
    pair->setScale(16);  // 32 x 16 points

    pair->getTexture()->setAntiAliasTexParameters();
    // Scaled by 16, the two texels meet at x = 16. The centre of pixel 15 lies at 15.5 / 16 = 0.97
    // in texels, between the texel centres 0.5 and 1.5, so linear filtering gives about 47% white,
    // near 120. Nearest filtering picks texel 0, which is black.
    Color4B blended = pixelAt(render(pair.get(), 32, 16).get(), 15, 8);
    pair->getTexture()->setAliasTexParameters();
    Color4B sharp = pixelAt(render(pair.get(), 32, 16).get(), 15, 8);
    EXPECT_GT(blended.r, 60);  // next to the middle, linear filtering mixes black and white
    EXPECT_EQ(sharp, kBlack);
}

TEST_F(BackendTest, FilePicturesLetTheirPixelsGoAndAreReadAgainForTheNextRenderer) {
    setContentScale(1);
    writePng("square.png", 4, 4, [](int, int) { return kRed; });
    auto drawnAtTheCorner = [](SdlFrameRenderer& renderer, Texture* texture) {
        RefPtr<Sprite> sprite(Sprite::createWithTexture(texture));
        sprite->setAnchorPoint(Point());
        renderer.beginFrame();
        sprite->visit(renderer.context(), AffineTransform::identity());
        SurfacePtr frame(renderer.readPixels());
        renderer.endFrame();
        return pixelFromBottom(frame.get(), 1, 1);
    };
    std::unique_ptr<SdlFrameRenderer> first = start("software");
    ASSERT_TRUE(first);
    RefPtr<Texture> picture(TextureCache::getInstance()->addImage("square.png"));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->keepsPixels()) << "on the renderer as soon as it is read";
    EXPECT_EQ(drawnAtTheCorner(*first, picture.get()), kRed);

    // An SDL texture dies with its renderer. Since the picture gave up its pixels, drawing on the
    // second renderer works only by decoding square.png again, after which the pixels are released
    // once more.
    first.reset();
    std::unique_ptr<SdlFrameRenderer> second = start("software");
    ASSERT_TRUE(second);
    EXPECT_EQ(drawnAtTheCorner(*second, picture.get()), kRed) << "decoded again from its file";
    EXPECT_FALSE(picture->keepsPixels());

    // Pixels made in memory cannot be read again: they stay.
    RefPtr<Texture> made(
        Texture::createWithSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)));
    ASSERT_TRUE(made && made->getSdlTexture());
    EXPECT_TRUE(made->keepsPixels());

    // The file gone before the next renderer: said, and nothing drawn from it.
    second.reset();
    std::filesystem::remove(picture->getPath());
    std::unique_ptr<SdlFrameRenderer> third = start("software");
    ASSERT_TRUE(third);
    EXPECT_EQ(picture->getSdlTexture(), nullptr);
    EXPECT_TRUE(log().contains("cannot upload the texture " + picture->getPath() +
                               " (4 x 4): its file no longer holds the picture it was loaded from"));
    EXPECT_TRUE(made->getSdlTexture());
}

// A suite run on each backend named by its parameter, started before each test; a test is skipped
// where its backend does not start.
class EachBackendTest : public BackendTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A skip or a fatal failure here keeps the test body from running, yet TearDown() still runs,
    // so tests may use the renderer without checking it again.
    void SetUp() override {
        BackendTest::SetUp();
        renderer = start(GetParam());
        ASSERT_TRUE(renderer);
        if (renderer->getBackendName() != GetParam())
            GTEST_SKIP() << "the " << GetParam() << " renderer does not start here";
    }
    void TearDown() override {
        // Members are destroyed only after TearDown() returns, so without this reset the renderer
        // would outlive the fixture's own teardown.
        renderer.reset();
        BackendTest::TearDown();
    }

    std::unique_ptr<SdlFrameRenderer> renderer;
};

// A pair beyond SDL's own modes: source * 1 + destination * destination alpha.
class CustomBlendTest : public EachBackendTest {};

TEST_P(CustomBlendTest, GlBackendsComposeAnyPairAndOthersFallBackOncePerPair) {
    setContentScale(1);
    writePng("half.png", 4, 4, [](int, int) { return Color4B(255, 0, 0, 128); });
    RefPtr<Sprite> sprite = Sprite::create("half.png");
    sprite->setAnchorPoint(Point());
    sprite->setBlendMode(BlendMode{BlendFactor::One, BlendFactor::DestinationAlpha});
    const Color4F background(0, 0, 0.5f, 1);
    Color4B composed = pixelAt(render(sprite.get(), 4, 4, background).get(), 1, 1);
    // The second drawing exists for the log check: software meets the unsupported pair twice but
    // has to report it once.
    render(sprite.get(), 4, 4, background);

    bool gl = std::string(GetParam()) != "software";
    // Composed: red 255 * 1 + 0, blue 0 + 128 * 1. As normal blending: red and blue both halved.
    Color4B expected = gl ? Color4B(255, 0, 128, 255) : Color4B(128, 0, 64, 255);
    EXPECT_LE(colorDistance(composed, expected), 2) << int(composed.r) << "," << int(composed.b);
    std::string refused = std::string("the ") + GetParam() +
                          " renderer cannot blend one with destination alpha; drawing with normal blending";
    EXPECT_EQ(log().count(refused), gl ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, CustomBlendTest, ::testing::Values("software", "opengles2", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

// Runs far longer than one send to the driver go in slices: every triangle drawn once (a half-clear
// white blended twice would show), one draw call per slice.
class LongRunTest : public EachBackendTest {};

TEST_P(LongRunTest, EveryTriangleOfASlicedRunIsDrawnOnce) {
    setContentScale(2);
    const Color4F halfWhite(1, 1, 1, 0.5f);
    Scene* scene = Scene::create();
    // At scale 2 each one-point square is 2 x 2 pixels, so these fill pixels 0 to 199 both ways.
    // The sprites at points 200 to 239 fill rows 400 to 479, which is what the check() calls below
    // cover.
    DrawNode* squares = DrawNode::create();  // one list of triangles: 100 x 100 one-point squares
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            squares->drawSolidRect(Point(float(x), float(y)), Point(float(x + 1), float(y + 1)), halfWhite);
        }
    }
    scene->addChild(squares);
    for (int y = 0; y < 40; ++y) {  // and quads that continue the same run: 100 x 40 one-point sprites
        for (int x = 0; x < 100; ++x) {
            Sprite* dot = Sprite::create();
            dot->setTextureRect(Rect(0, 0, 1, 1));
            dot->setAnchorPoint(Point());
            dot->setPosition(float(x), float(200 + y));
            dot->setOpacity(128);
            scene->addChild(dot);
        }
    }
    Director* director = Director::getInstance();
    director->setFrameRenderer(renderer.get());
    director->runWithScene(scene);
    renderer->captureNextFrame();
    director->mainLoop(1.0f / 60);
    director->setFrameRenderer(nullptr);
    director->end();
    SurfacePtr frame(SDL_ConvertSurfaceFormat(renderer->getCapture(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(frame);

    long wrong = 0;
    auto check = [&](int fromY, int rows) {
        for (int y = fromY; y < fromY + rows; ++y) {
            for (int x = 0; x < 200; ++x) {
                // White at half alpha over black gives 128 when blended once, about 191 when
                // blended twice and 0 when missed, so a tolerance of 1 tells them apart.
                if (colorDistance(pixelFromBottom(frame.get(), x, y), Color4B(128, 128, 128, 255)) > 1)
                    ++wrong;
            }
        }
    };
    check(0, 200);
    check(400, 80);
    EXPECT_EQ(wrong, 0) << "pixels not blended exactly once";
    EXPECT_EQ(pixelFromBottom(frame.get(), 200, 10), kBlack);
    EXPECT_EQ(pixelFromBottom(frame.get(), 10, 300), kBlack);
    // A filled rectangle is six vertices, two triangles with their shared corners repeated, and a
    // sprite quad is four: 60000 + 16000 = 76000. The division rounds up, so a partly filled last
    // slice counts as a call; a limit of 10000, say, would give 8.
    const size_t vertices = 100 * 100 * 6 + 100 * 40 * 4;
    const size_t perSend = RenderContext::kVerticesPerSend;
    EXPECT_EQ(renderer->getFrameDrawCalls(), (vertices + perSend - 1) / perSend);
}

INSTANTIATE_TEST_SUITE_P(Backends, LongRunTest, ::testing::Values("software", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

// SDL keeps the GL texture it shows a software window's frame through under this window data name.
TEST_F(BackendTest, AHiddenSoftwareFrameIsNotShownThroughAGlTexture) {
    std::unique_ptr<SdlFrameRenderer> renderer = start("software");
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->getBackendName(), "software");
    EXPECT_EQ(SDL_GetWindowData(renderer->getWindow(), "_SDL_WindowTextureData"), nullptr);
}

TEST_F(BackendTest, AnUnknownBackendFallsBackToSoftwareSayingSo) {
    std::unique_ptr<SdlFrameRenderer> renderer = start("nosuch");
    ASSERT_TRUE(renderer);
    // An unknown name is handled like a backend that cannot start: create() still returns a
    // renderer, and the log says which name was asked for.
    EXPECT_EQ(renderer->getBackendName(), "software");
    EXPECT_TRUE(log().contains("no GL renderer starts (nosuch); using the software renderer"));
}

}  // namespace
}  // namespace engine::test

/*
 * Gives render tests a headless engine, files to load and pictures to read pixels from. SetUp
 * starts the harness, makes the test's own directory the resource root and empties the frame and
 * texture caches, so nothing loaded by an earlier test is found by name. A test then puts files
 * into that directory, renders a node into a surface and reads single pixels from it.
 */
#include "RenderTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "engine/io/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine::test {

Color4B pixelAt(const SDL_Surface* surface, int x, int y) {
    // A null surface or a position outside it gives transparent black, which looks the same as a
    // pixel that really is clear. The read below takes four bytes per pixel.
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

Color4B pixelFromBottom(const SDL_Surface* surface, int x, int yFromBottom) {
    // In a picture 40 high, 0 from the bottom is row 39.
    return pixelAt(surface, x, surface->h - 1 - yFromBottom);
}

int colorDistance(const Color4B& a, const Color4B& b) {
    // The largest difference of any one channel, not the sum: (255, 0, 0, 255) and (250, 3, 0,
    // 255) are 5 apart.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

void RenderTest::SetUp() {
    harness_ = std::make_unique<HeadlessHarness>();
    FileUtils::getInstance()->setResourceRoot(dir());
    FileUtils::getInstance()->setSearchPaths({});
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

void RenderTest::TearDown() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setResourceRoot("");
    harness_.reset();
}

void RenderTest::setContentScale(float factor) {
    Director::getInstance()->setContentScaleFactor(factor);
}

void RenderTest::writePng(const std::string& name, int w, int h,
                          const std::function<Color4B(int, int)>& color) {
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(image);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < w; ++x) {
            Color4B c = color(x, y);
            row[x] = SDL_MapRGBA(image->format, c.r, c.g, c.b, c.a);
        }
    }
    // The name is appended directly, so dir() has to end with a slash.
    ASSERT_EQ(IMG_SavePNG(image.get(), (dir() + name).c_str()), 0) << IMG_GetError();
}

void RenderTest::copyFixture(const std::string& name) {
    // Without overwrite_existing, copy_file would report an error when the file is already there.
    std::filesystem::copy_file(std::string(ZORVEL_TEST_DATA) + "/render/" + name, dir() + name,
                               std::filesystem::copy_options::overwrite_existing);
}

SurfacePtr RenderTest::render(Node* node, int w, int h, Color4F clear) {
    RenderTexture* target = RenderTexture::create(w, h);
    if (!target) return nullptr;
    target->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    target->visitNode(node);
    target->end();
    // The returned pointer owns the surface, so the picture stays readable after later renders.
    return SurfacePtr(target->newImage());
}

}  // namespace engine::test

/*
 * Draws into off-screen render textures and checks what comes back, as pixels in memory and as
 * saved PNG or JPEG files. A test brackets its visitNode calls between beginWithClear and end,
 * then reads the result with newImage, whose surface a SurfacePtr takes over and frees. Sizes and
 * positions are set in points but checked in pixels, so expected coordinates grow with the content
 * scale. The save tests run once per file name and inspect the files left in the test's temporary
 * directory.
 */
#include "engine/render/RenderTexture.h"

#include <filesystem>

#include <SDL_image.h>

#include "AtlasFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine::test {
namespace {

using RenderTextureTest = RenderTest;

// An untextured square whose anchor is its lower-left corner, so it covers x to x + size and y to
// y + size in its parent's space. The caller has to give it an owner, either a parent node or a
// RefPtr.
Sprite* square(float x, float y, float size, Color3B color) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, size, size));
    s->setAnchorPoint(Point());
    s->setPosition(x, y);
    s->setColor(color);
    return s;
}

// Sizes in points stay at 100 x 100 while the pixels follow the scale: at scale 2 the texture is
// 200 pixels wide and the image 200 pixels high.
TEST_F(RenderTextureTest, PixelSizeFollowsTheContentScale) {
    for (float scale : {1.0f, 2.0f}) {
        setContentScale(scale);
        RenderTexture* target = RenderTexture::create(100, 100);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getContentSize(), Size(100, 100));
        EXPECT_EQ(target->getTexture()->getPixelsWide(), static_cast<int>(100 * scale));
        EXPECT_EQ(target->getSprite()->getContentSize(), Size(100, 100));
        SurfacePtr image(target->newImage());
        EXPECT_EQ(image->h, static_cast<int>(100 * scale));
    }
}

TEST_F(RenderTextureTest, DrawsNodesOutsideTheSceneWithTheirOwnTransformFromTheLowerLeft) {
    setContentScale(2);
    RefPtr<Node> container = Node::create();  // never added to a scene
    container->setPosition(10, 5);
    container->addChild(square(0, 0, 20, Color3B{0, 255, 0}));
    RenderTexture* target = RenderTexture::create(50, 40);
    target->beginWithClear(0, 0, 255, 255);  // out-of-range components clamp: opaque blue
    target->visitNode(container.get());
    target->end();
    SurfacePtr image(target->newImage());
    ASSERT_EQ(image->w, 100);
    // The container's offset (10, 5) puts the 20-point square at points 10..30 by 5..25, which at
    // scale 2 is pixels 20..60 by 10..50. The green samples sit just inside two opposite corners;
    // the blue ones lie just right of, above and diagonally below it.
    EXPECT_EQ(pixelFromBottom(image.get(), 21, 11), kGreen);  // (10.5, 5.5) points
    EXPECT_EQ(pixelFromBottom(image.get(), 59, 49), kGreen);  // (29.5, 24.5)
    EXPECT_EQ(pixelFromBottom(image.get(), 61, 11), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 21, 51), kBlue);
    EXPECT_EQ(pixelFromBottom(image.get(), 19, 9), kBlue);
}

TEST_F(RenderTextureTest, ShowsItsResultCentredOnItsPositionAndDrawsIntoAnother) {
    RenderTexture* inner = RenderTexture::create(10, 10);
    inner->beginWithClear(1, 0, 0, 1);
    inner->end();
    inner->setPosition(20, 20);  // covers 15..25
    RenderTexture* outer = RenderTexture::create(40, 40);
    outer->beginWithClear(0, 0, 0, 1);
    outer->visitNode(inner);
    outer->end();
    SurfacePtr image(outer->newImage());
    // Pixels equal points here, which takes a content scale of 1. Pixel 24 is the last one covered
    // and 25 the first one free, so a shift by a single pixel fails one of the checks.
    EXPECT_EQ(pixelFromBottom(image.get(), 15, 15), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 24, 24), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 14, 20), kBlack);
    EXPECT_EQ(pixelFromBottom(image.get(), 25, 20), kBlack);
}

// The refused visit must leave the target usable: end still completes the pass and the white clear
// colour survives.
TEST_F(RenderTextureTest, DrawingIntoItselfIsRefused) {
    RenderTexture* target = RenderTexture::create(4, 4);
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(target);
    target->end();
    EXPECT_TRUE(log().contains("render texture: cannot draw a render texture into itself"));
    EXPECT_EQ(pixelAt(SurfacePtr(target->newImage()).get(), 1, 1), kWhite);
}

TEST_F(RenderTextureTest, ATextureDestroyedWhileItsQuadsWaitIsDrawnFirst) {
    writePng("short_lived.png", 4, 4, [](int, int) { return kGreen; });
    // Target and sprite are held by RefPtr because the pool is drained halfway through, which
    // would release objects that nobody else holds.
    RefPtr<RenderTexture> target = RenderTexture::create(4, 4);
    RefPtr<Sprite> sprite = Sprite::create("short_lived.png");
    sprite->setAnchorPoint(Point());
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance().drain();  // the sprite is now the texture's only holder
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(sprite.get());
    sprite = nullptr;  // the texture goes while its quad waits in the batch
    target->end();
    // Green shows that the waiting quad was drawn with its own texture; a dropped quad would leave
    // the black clear colour.
    EXPECT_EQ(pixelAt(SurfacePtr(target->newImage()).get(), 2, 2), kGreen);
}

// One file name to save under; its extension selects the format, and lossless decides how exactly
// the colours must survive.
struct SaveCase {
    const char* name;
    bool lossless;
};

class RenderTextureSaveTest : public RenderTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(RenderTextureSaveTest, SavesInTheWritableDirectoryReplacingAnEarlierFile) {
    const SaveCase& c = GetParam();
    RenderTexture* target = RenderTexture::create(20, 10);
    // Both rounds save under the same name, red first and then blue, so reading blue in the second
    // round proves that the earlier file was replaced.
    for (Color3B color : {Color3B{255, 0, 0}, Color3B{0, 0, 255}}) {
        target->beginWithClear(1, 1, 1, 1);
        // The 10-point square fills the left half of the 20 x 10 target. The samples at x = 4 and
        // x = 15 keep about five pixels away from the border at x = 10, where lossy compression
        // mixes the colours most.
        RefPtr<Sprite> fill = square(0, 0, 10, color);
        target->visitNode(fill.get());
        target->end();
        ASSERT_TRUE(target->saveToFile(c.name));
        // The name is appended to dir() as it is, so dir() has to end with a separator.
        SurfacePtr saved(IMG_Load((dir() + c.name).c_str()));
        ASSERT_TRUE(saved) << IMG_GetError();
        ASSERT_EQ(saved->w, 20);
        // pixelAt reads 32-bit ARGB only, while the image loader may return another layout
        // depending on the file.
        SurfacePtr argb(SDL_ConvertSurfaceFormat(saved.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        int tolerance = c.lossless ? 0 : 24;
        EXPECT_LE(colorDistance(pixelFromBottom(argb.get(), 4, 4), Color4B(color, 255)), tolerance);
        EXPECT_LE(colorDistance(pixelFromBottom(argb.get(), 15, 5), kWhite), tolerance);
    }
    // No temporary file may remain after the two saves. The search includes the dot, so the name
    // tmp_mold.JPEG does not trip it.
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderTextureSaveTest,
                         ::testing::Values(SaveCase{"screenshot.jpg", false},
                                           SaveCase{"tmp_mold.JPEG", false}, SaveCase{"shot.png", true}),
                         [](const auto& info) {
                             // Two cases share the prefix "jpeg", and test names must be unique,
                             // so the index is added: jpeg0, jpeg1, png2.
                             return std::string(info.param.lossless ? "png" : "jpeg") +
                                    std::to_string(info.index);
                         });

// Saves go through the engine's atomic writer: a unique temporary name, so a stale or foreign
// "<name>.tmp" neither blocks the save nor is touched.
TEST_P(RenderTextureSaveTest, SavesThroughTheAtomicWriter) {
    const SaveCase& c = GetParam();
    // A directory takes the obvious temporary name, for example shot.png.tmp, so a writer using
    // that fixed name could not open its file.
    std::filesystem::create_directory(dir() + c.name + ".tmp");
    RenderTexture* target = RenderTexture::create(20, 10);
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    ASSERT_TRUE(target->saveToFile(c.name));
    EXPECT_TRUE(std::filesystem::is_directory(dir() + c.name + ".tmp")) << "not touched";
    EXPECT_TRUE(SurfacePtr(IMG_Load((dir() + c.name).c_str()))) << IMG_GetError();

    // Only the saved file and the blocking directory may be present; a leftover under some other
    // temporary name fails here.
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == c.name || name == std::string(c.name) + ".tmp") << "left behind: " << name;
    }
}

// The first three names leave the directory by a parent path, a subdirectory and an absolute path;
// the last two have an unsupported extension and none at all.
TEST_F(RenderTextureTest, RefusesNamesOutsideTheWritableDirectoryAndUnknownFormats) {
    RenderTexture* target = RenderTexture::create(4, 4);
    for (const char* name : {"../escape.png", "sub/dir.png", "/tmp/abs.png", "picture.bmp", "noextension"}) {
        EXPECT_FALSE(target->saveToFile(name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir() + "../escape.png"));
    EXPECT_TRUE(log().contains("cannot save picture.bmp: the extension must be .png, .jpg or .jpeg"));
}

}  // namespace
}  // namespace engine::test

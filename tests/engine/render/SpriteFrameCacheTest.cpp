/*
 * Loads sprite sheets into the frame cache and checks lookup, unloading, failure messages and how
 * long textures live. The frame cache and the texture cache work together: cached frames keep
 * their texture in use, so a texture purge can take it only once the frames and any sprites
 * showing it are gone. Tests therefore remove frames first and purge textures second. Failed loads
 * are checked through both the return value and the log.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

#include "AtlasFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine::test {
namespace {

using SpriteFrameCacheTest = AtlasTest;

TEST_F(SpriteFrameCacheTest, AddsEveryFrameAndAliasInPoints) {
    setContentScale(2);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("trim_alias.png"), trim);
    // At scale 2 each point is two pixels, so the pixel rectangle (40, 0, 8, 8) becomes (20, 0, 4,
    // 4) in points, and the 64 x 32 pixel texture measures 32 x 16. The alias yields the very same
    // frame object, not a copy.
    EXPECT_EQ(trim->getRect(), Rect(20, 0, 4, 4));
    EXPECT_EQ(trim->getRectInPixels(), Rect(40, 0, 8, 8));
    EXPECT_EQ(trim->getOffset(), Point(2, 2));
    EXPECT_EQ(trim->getOriginalSize(), Size(8, 8));
    EXPECT_TRUE(cache->getSpriteFrameByName("quadrants.png")->isRotated());
    EXPECT_EQ(trim->getTexture()->getContentSizeInPixels(), Size(64, 32));
    EXPECT_EQ(trim->getTexture()->getContentSize(), Size(32, 16));
}

TEST_F(SpriteFrameCacheTest, AddingALoadedListDoesNothingAndRemovalAllowsAddingAgain) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* first = cache->getSpriteFrameByName("red.png");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    // The same pointer and a count of 4 show that the second add neither rebuilt nor duplicated
    // frames, although it still reports success.
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), first);
    EXPECT_EQ(cache->getSpriteFrameCount(), 4u);

    // Removal has to clear the aliases and the mark that the list is loaded as well; if the mark
    // stayed, the add further down would succeed without bringing any frame back.
    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("red.png"));
    EXPECT_FALSE(cache->hasSpriteFrame("trim_alias.png"));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(cache->hasSpriteFrame("red.png"));
}

TEST_F(SpriteFrameCacheTest, RemovingAListKeepsNamesSinceTakenByAnother) {
    copyFixture("other.plist");
    writePng("other.png", 8, 8, [](int, int) { return kBlue; });
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* replacement = SpriteFrame::create("other.png");
    // The name red.png now belongs to a frame from elsewhere. Unloading the atlas list must spare
    // it, so matching by name alone is not enough.
    cache->addSpriteFrame(replacement, "red.png");
    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), replacement);
}

TEST_F(SpriteFrameCacheTest, MissingOrBrokenListsLogAndAddNothing) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("nothing.plist"));
    EXPECT_TRUE(log().contains("cannot add sprite frames from nothing.plist: file not found"));

    std::FILE* f = std::fopen((dir() + "broken.plist").c_str(), "w");
    // The text breaks off right after the "frames" key, so the file exists but cannot be read as a
    // property list.
    std::fputs("<plist><dict><key>frames</key>", f);
    std::fclose(f);
    EXPECT_FALSE(cache->addSpriteFramesWithFile("broken.plist"));

    copyFixture("other.plist");  // names other.png, which is not there
    EXPECT_FALSE(cache->addSpriteFramesWithFile("other.plist"));
    // Checked after all three failures, so a partly added list from any of them would show.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_TRUE(log().contains("cannot add sprite frames from other.plist: its texture cannot be loaded"));
    // The reason following the colon is left open, so only the start of the message is compared:
    // rfind with position 0 matches at the beginning of the line or not at all.
    bool brokenNamed = false;
    for (const std::string& line : log().messages("render")) {
        brokenNamed |= line.rfind("cannot add sprite frames from broken.plist: ", 0) == 0;
    }
    EXPECT_TRUE(brokenNamed);
}

TEST_F(SpriteFrameCacheTest, LiveSpritesOutliveTheirFramesAndThePurge) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_TRUE(sprite);
    // After this the sprite alone keeps the atlas texture in use. The purge that follows must
    // leave it, or the sprite would have nothing to draw from.
    cache->removeSpriteFramesFromFile("atlas.plist");
    TextureCache::getInstance()->removeUnusedTextures();
    sprite->setAnchorPoint(Point());
    SurfacePtr image = render(sprite.get(), 16, 16);
    EXPECT_EQ(pixelAt(image.get(), 8, 8), kRed);
}

// Four textures with different holders: loose.png has none, held.png a RefPtr, shown.png a sprite,
// and atlas.png the cached frames.
TEST_F(SpriteFrameCacheTest, PurgeDropsOnlyTexturesNobodyElseHolds) {
    writePng("loose.png", 4, 4, [](int, int) { return kRed; });
    writePng("held.png", 4, 4, [](int, int) { return kRed; });
    writePng("shown.png", 4, 4, [](int, int) { return kRed; });
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    ASSERT_NE(textures->addImage("loose.png"), nullptr);
    RefPtr<Texture> held = textures->addImage("held.png");
    RefPtr<Sprite> shown = Sprite::create("shown.png");
    // References still waiting in the pool could make a texture look used, so the pool has to be
    // emptied before the purge.
    Director::getInstance()->mainLoop(1.0f / 60);  // drains the release pool

    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("loose.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("held.png"), held.get());
    EXPECT_NE(textures->getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("atlas.png"), nullptr);  // a cached frame uses it

    // No sprite was made from the atlas here, so its cached frames are the last holders and the
    // second purge takes the texture.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("atlas.plist");
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("atlas.png"), nullptr);
}

// A missing image and an unknown frame name both give null, but with different messages, so the
// log tells which lookup failed.
TEST_F(SpriteFrameCacheTest, MissingTexturesAndFramesAreLoggedAsSuch) {
    EXPECT_EQ(TextureCache::getInstance()->addImage("none.png"), nullptr);
    EXPECT_TRUE(log().contains("cannot load the texture none.png: file not found"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("none.png"), nullptr);
    EXPECT_TRUE(log().contains("no sprite frame named \"none.png\""));
}

}  // namespace
}  // namespace engine::test

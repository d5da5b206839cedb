/*
 * Boots a headless director for each test and points the file search at the test data, then takes
 * both down again. The harness comes first, as the helpers for scenes and touches work on its
 * running director.
 */
#include "BlocksTest.h"

#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace blockstest {

void BlocksTest::SetUp() {
    engine::HarnessOptions options;
    options.frameSize = engine::Size(320, 568);
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(ZORVEL_TEST_DATA) + "/blocks", std::string(ZORVEL_TEST_DATA) + "/labels"});
    // These caches are singletons, so pictures left by an earlier test could hide a load that
    // fails in this one.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

void BlocksTest::TearDown() {
    beneath_.release();
    harness_.reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void BlocksTest::loadBlocksAtlas() {
    // A failed ASSERT returns from this helper only; its caller still runs its next line.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("blocks.plist"));
}

engine::Scene* BlocksTest::runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    harness_->runScene(scene);
    harness_->step();
    return scene;
}

int* BlocksTest::countTouchesBeneath() {
    return beneath_.listen();
}

}  // namespace blockstest

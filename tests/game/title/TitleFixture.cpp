#include "TitleFixture.h"

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "GB2ShapeCache.h"
#include "LoadingScene.h"
#include "MoldTypeHolder.h"
#include "ResourceManager.h"
#include "TutorialHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {

void resetCatalogsAndStore() {
    GameData::resetForTesting();
    AreaHolder::resetForTesting();
    MoldTypeHolder::resetForTesting();
    EnemyDataHolder::resetForTesting();
    BundleStringHolder::resetForTesting();
    TutorialHelper::resetForTesting();
}

void TitleTest::SetUp() {
    boot(engine::Size(640, 1136));
}

void TitleTest::boot(const engine::Size& frame, engine::Language language) {
    app_.reset();
    harness_.reset();
    engine::HarnessOptions options;
    options.frameSize = frame;
    options.language = language;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
    resetCatalogsAndStore();
    app_ = std::make_unique<GameApplication>();
}

void TitleTest::TearDown() {
    app_.reset();
    harness_.reset();
    resetCatalogsAndStore();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::FileUtils::getInstance()->setResourceRoot("");
}

void TitleTest::launch() {
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
}

TitleScene* TitleTest::openTitle() {
    launch();
    // Straight on from the logo, as its timer would.
    auto* launchLayer = runningLayer<LaunchScene>();
    EXPECT_NE(launchLayer, nullptr);
    harness_->step();
    if (launchLayer) launchLayer->nextScene(0);
    stepThroughScreenChange();
    TitleScene* title = runningLayer<TitleScene>();
    EXPECT_NE(title, nullptr);
    return title;
}

void TitleTest::stepThroughScreenChange() {
    // The change (end of this frame), the loading frame, then the 0.3 s fade, during which the next
    // screen already runs.
    harness_->step(3);
    while (engine::Director::getInstance()->isFading()) harness_->step();
}

}  // namespace titletest

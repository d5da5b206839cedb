#include "StatesTest.h"

#include "GB2ShapeCache.h"
#include "LoadingScene.h"
#include "StageLaunch.h"
#include "VaskelScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/game/CatalogReset.h"
#include "vaskel/GameData.h"

namespace statestest {
namespace {

void forgetCatalogs() {
    gametest::resetCatalogsAndStore();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace

void StatesTest::SetUp() {}

void StatesTest::TearDown() {
    if (harness_) {
        auto* running = VaskelScene::layerOf<VaskelScene>(engine::Director::getInstance()->getRunningScene());
        LoadingScene::changeScreen(running, VaskelScene::createScene());
        harness_->step(25);
    }
    scene = nullptr;
    harness_.reset();
    forgetCatalogs();
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void StatesTest::boot(engine::Language language, int molds) {
    engine::HarnessOptions options;
    options.frameSize = engine::Size(320, 568);
    options.language = language;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    forgetCatalogs();
    engine::Director::getInstance()->setContentScaleFactor(1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
    files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
    engine::Settings::getInstance()->setIntegerForKey("curMolds", molds);
    engine::Settings::getInstance()->setIntegerForKey("waitMolds", 0);
    harness_->runScene(engine::Scene::create());
    harness_->step();
}

GameScene* StatesTest::openStage(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    harness_->step(2);
    while (engine::Director::getInstance()->isFading()) harness_->step();
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    for (int i = 0; i < 30 && scene && !scene->getCurrentState(); ++i) harness_->step();
    return scene && scene->getCurrentState() ? scene : nullptr;
}

void StatesTest::restartStore() {
    GameData::resetForTesting();
    engine::Settings::getInstance()->resetForTesting();
}

bool StatesTest::shows(const engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!sprite || !cache->hasSpriteFrame(frame)) return false;
    engine::SpriteFrame* shown = sprite->getSpriteFrame();
    engine::SpriteFrame* wanted = cache->getSpriteFrameByName(frame);
    return shown && shown->getTexture() == wanted->getTexture() && shown->getRect() == wanted->getRect();
}

std::vector<engine::Node*> StatesTest::childrenShowing(const engine::Node* parent, const std::string& frame) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren())
        if (shows(child, frame)) found.push_back(child);
    return found;
}

size_t StatesTest::bridgeCalls(const std::string& method) const {
    return harness_->bridge().count(method);
}

}  // namespace statestest

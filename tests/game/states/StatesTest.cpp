/*
 * Gives state tests a headless game and ways to look into it. boot must come first, because it
 * makes the harness that openStage steps; openStage then leaves the GameScene in the scene field
 * for the state helpers to read.
 */
#include "StatesTest.h"

#include "StageLaunch.h"
#include "VaskelScene.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "tests/game/ContentHarness.h"
#include "vaskel/GameData.h"

namespace statestest {

void StatesTest::TearDown() {
    // Cleared before the content ends, so the raw pointer does not outlive the scene it points to.
    scene = nullptr;
    gametest::endOnContent(harness_);
}

void StatesTest::boot(engine::Language language, int molds) {
    engine::HarnessOptions options;
    options.frameSize = engine::Size(320, 568);
    options.language = language;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    gametest::startOnContent(*harness_, std::string(ZORVEL_SOURCE_DIR) + "/assets", {}, molds);
}

GameScene* StatesTest::openStage(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    harness_->step(2);
    while (engine::Director::getInstance()->isFading()) harness_->step();
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    // Gives the first state up to 30 more frames to start. A stage still without one returns null,
    // although the scene field stays set.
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
    // Compared by texture and rectangle and not by name, so two names for the same area of one
    // texture count as the same frame.
    return shown && shown->getTexture() == wanted->getTexture() && shown->getRect() == wanted->getRect();
}

std::vector<engine::Node*> StatesTest::childrenShowing(const engine::Node* parent, const std::string& frame) {
    std::vector<engine::Node*> found;
    // Looks at direct children, not deeper ones, and keeps their order.
    for (engine::Node* child : parent->getChildren())
        if (shows(child, frame)) found.push_back(child);
    return found;
}

size_t StatesTest::bridgeCalls(const std::string& method) const {
    return harness_->bridge().count(method);
}

}  // namespace statestest

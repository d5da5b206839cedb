/*
 * Fixture code that boots a headless director on the game's own assets for each test and takes it
 * down again. SetUp points file lookup at the asset folders, clears the caches, resets the
 * catalogs and store, then runs an empty scene; TearDown drops the listeners, the scene and the
 * harness before it resets that shared state again. In between, tests register event names, and
 * the listeners fill the counts and the order list that the query methods read.
 */
#include "RealContentTest.h"

#include "tests/game/CatalogReset.h"

#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace dialogstest {
namespace {

void clearCaches() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo("ZorvelAnimations.ExportJson");
}

}  // namespace

void RealContentTest::SetUp() {
    engine::HarnessOptions options;
    options.frameSize = engine::Size(320, 568);
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
    engine::FileUtils::getInstance()->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
    clearCaches();
    gametest::resetCatalogsAndStore();
    scene_ = engine::Scene::create();
    harness_->runScene(scene_.get());
    harness_->step();
}

void RealContentTest::TearDown() {
    // The listeners' callbacks capture this fixture and write to its members, so they come off the
    // dispatcher before the fixture dies.
    for (const auto& listener : listeners_)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    listeners_.clear();
    beneath_.release();
    scene_ = nullptr;
    harness_.reset();
    gametest::resetCatalogsAndStore();
    clearCaches();
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void RealContentTest::setLanguage(engine::Language language) {
    engine::Device::setLanguage(language);
}

void RealContentTest::loadAtlas(const std::string& plist) {
    // A failed ASSERT returns from this helper only; the calling test runs on, already marked as
    // failed.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) << plist;
}

void RealContentTest::useFixtureArt() {
    // The new list takes the place of the one from SetUp, so load the fixture's atlas after this
    // call.
    engine::FileUtils::getInstance()->setSearchPaths({std::string(ZORVEL_TEST_DATA) + "/blocks", "gamedata"});
}

void RealContentTest::countEvents(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A second listener under the same name would count each event twice.
        if (counts_.count(name)) continue;
        counts_[name] = 0;
        // The callback copies the name because the loop's reference ends before any event comes.
        listeners_.emplace_back(engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, name](engine::EventCustom*) {
                ++counts_[name];
                order_.push_back(name);
            }));
    }
}

int RealContentTest::eventCount(const std::string& name) const {
    auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
}

int* RealContentTest::countTouchesBeneath() {
    return beneath_.listen();
}

size_t RealContentTest::gameLogged(const std::string& part) const {
    // Counts messages, not occurrences: a message holding the part twice adds one.
    size_t found = 0;
    for (const std::string& message : harness_->log().messages("game"))
        if (message.find(part) != std::string::npos) ++found;
    return found;
}

}  // namespace dialogstest

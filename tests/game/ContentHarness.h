#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "LoadingScene.h"
#include "VaskelScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/game/CatalogReset.h"

namespace gametest {

// Forgets what the game has read from its content: the catalogs and the store, the body shapes, the
// robots' animations and the pictures.
inline void forgetContent() {
    resetCatalogsAndStore();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo("ZorvelAnimations.ExportJson");
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

// Readies a freshly made harness for the game on a content folder laid out as assets/: nothing read
// before, content scale 1, SD pictures, `firstFolders` searched before the content's own, the player
// holding `molds` molds when the store is first read; then an empty scene runs for a frame.
inline void startOnContent(engine::HeadlessHarness& harness, const std::string& contentRoot,
                           const std::vector<std::string>& firstFolders, int molds) {
    forgetContent();
    engine::Director::getInstance()->setContentScaleFactor(1);
    std::vector<std::string> folders = firstFolders;
    folders.insert(folders.end(), {"SD", "physics", "gamedata", "stages", "share_mold"});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(contentRoot);
    files->setSearchPaths(folders);
    engine::Settings::getInstance()->setIntegerForKey("curMolds", molds);
    engine::Settings::getInstance()->setIntegerForKey("waitMolds", 0);
    harness.runScene(engine::Scene::create());
    harness.step();
}

// Leaves the running screen as the game does, through the loading scene, so that it releases what it
// requested and the next test loads its atlases again; then ends the harness (if it was started) and
// forgets the content and its folders.
inline void endOnContent(std::unique_ptr<engine::HeadlessHarness>& harness) {
    if (harness) {
        auto* running = VaskelScene::layerOf<VaskelScene>(engine::Director::getInstance()->getRunningScene());
        LoadingScene::changeScreen(running, VaskelScene::createScene());
        harness->step(25);
    }
    harness.reset();
    forgetContent();
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace gametest

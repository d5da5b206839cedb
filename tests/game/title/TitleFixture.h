#pragma once
#include <gtest/gtest.h>
#include "tests/game/CatalogReset.h"

#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "LaunchScene.h"
#include "TitleScene.h"
#include "VaskDialog.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace titletest {

// A headless harness on the game's own content (assets/), with every catalog, the game data store
// and the caches created afresh for each test, and the game's application object.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new harness on a frame of that size (the default one is 640 x 1136).
    void boot(const engine::Size& frame, engine::Language language = engine::Language::English);
    // Finish-launching, as the platform calls it once the view exists.
    void launch();
    // The title screen reached the way the game reaches it, through the loading scene; stepped until
    // its first frame has run.
    TitleScene* openTitle();
    // The running scene's layer, when it is a T.
    template <typename T>
    T* runningLayer() const;
    // Frames until the title is set up again after a change of screen (loading frame, fade).
    void stepThroughScreenChange();
    // Writes the store's counts as a save would (grown up to now, so nothing grows at once), before
    // the store is first read. `types`: the collected mold types' keys, comma separated.
    void seedStore(int curMolds, int waitMolds, const std::string& types = "mold", bool notify = false);
    // Taps the middle of the screen twice a second until `eventName` is raised; the frames it took,
    // or -1 when it did not come within `mostFrames`.
    int tapUntil(const std::string& eventName, int mostFrames = 900);
    // Dialogs of that name open under `parent`.
    static std::vector<VaskDialog*> dialogsNamed(engine::Node* parent, const std::string& name);
    static size_t sequencesUnder(engine::Node* parent);
    // Sprites of the mold batch with that tag.
    static std::vector<engine::Node*> moldSprites(TitleScene* title, int tag);
    // Log messages under the tag, in order.
    std::vector<std::string> messages(const std::string& tag) { return harness_->log().messages(tag); }

    engine::HeadlessHarness& harness() { return *harness_; }
    GameApplication& app() { return *app_; }
    // Drops the fixture's application object, for a test of the library's own entry (whose object
    // then lives for the process).
    void releaseApp() { app_.reset(); }

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
    std::unique_ptr<GameApplication> app_;
};

template <typename T>
T* TitleTest::runningLayer() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? VaskelScene::layerOf<T>(scene) : nullptr;
}

using gametest::resetCatalogsAndStore;

}  // namespace titletest

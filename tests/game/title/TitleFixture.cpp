/*
 * Gives each test a fresh engine harness and application object over the game's real assets, and
 * helpers to seed the store, reach the title and look at what is on it. Engine singletons outlive
 * a harness, so caches, catalogs, store and search paths are reset by hand both when booting and
 * when tearing down. The usual order is boot, seedStore, flags, then openTitle, which launches the
 * application and walks through the logo and loading scenes. The lookup helpers return borrowed
 * pointers that are valid only while the screen lives.
 */
#include "TitleFixture.h"

#include "GB2ShapeCache.h"
#include "LoadingScene.h"
#include "ModalSequence.h"
#include "ResourceManager.h"
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {

void TitleTest::SetUp() {
    boot(engine::Size(640, 1136));
}

// May be called again inside a test to change the frame or language, which discards the earlier
// store. The frame's width picks the artwork: 640 / 320 = 2 is above 1.5 and gives HD, while 320 /
// 320 = 1 gives SD.
void TitleTest::boot(const engine::Size& frame, engine::Language language) {
    // The application goes before the harness, the reverse of the order in which they are made.
    app_.reset();
    harness_.reset();
    engine::HarnessOptions options;
    options.frameSize = frame;
    options.language = language;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
    // The folders finish-launching chooses, so a store seeded before the launch reads the catalogs.
    engine::FileUtils::getInstance()->setSearchPaths(
        {frame.width / 320 > 1.5f ? "HD" : "SD", "physics", "gamedata", "stages", "share_mold"});
    // A previous boot may have used the other artwork folder, and its frames, textures and shapes
    // would otherwise be found under the same names.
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

// Kept apart from boot so that a test can seed the store and set flags in between.
void TitleTest::launch() {
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
}

TitleScene* TitleTest::openTitle() {
    launch();
    // Straight on from the logo, as its timer would.
    auto* launchLayer = runningLayer<LaunchScene>();
    // Not fatal, as this function returns a value; callers have to check the result for null.
    EXPECT_NE(launchLayer, nullptr);
    harness_->step();
    if (launchLayer) launchLayer->nextScene(0);
    stepThroughScreenChange();
    TitleScene* title = runningLayer<TitleScene>();
    EXPECT_NE(title, nullptr);
    return title;
}

// The fixed frames come first because the fade has not begun when this is called: waiting on
// isFading alone would end at once. The fade's own length is then left to the director.
void TitleTest::stepThroughScreenChange() {
    // The change (end of this frame), the loading frame, then the 0.3 s fade, during which the next
    // screen already runs.
    harness_->step(3);
    while (engine::Director::getInstance()->isFading()) harness_->step();
}

void TitleTest::seedStore(int curMolds, int waitMolds, const std::string& types, bool notify) {
    // Drops the store object, so the next GameData::getInstance() reads the values written below.
    // Flags must be set after this call.
    GameData::resetForTesting();
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setIntegerForKey("curMolds", curMolds);
    settings->setIntegerForKey("waitMolds", waitMolds);
    settings->setInteger64ForKey("lastUpdate", engine::Clock::now());
    settings->setStringForKey("moldTypes", types);
    settings->setBoolForKey("notifyEnabled", notify);
}

int TitleTest::tapUntil(const std::string& eventName, int mostFrames) {
    bool raised = false;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener =
        dispatcher->addCustomEventListener(eventName, [&raised](engine::EventCustom*) { raised = true; });
    int frame = 0;
    // Each 30th pass taps instead of stepping, first when frame is 29. The increment still runs
    // after the event is raised, so the result counts that pass too.
    for (; frame < mostFrames && !raised; ++frame) {
        if (frame % 30 == 29)
            harness_->tap(engine::Point(160, 284));
        else
            harness_->step();
    }
    dispatcher->removeEventListener(listener);
    return raised ? frame : -1;
}

// Looks at direct children only and keeps their order; a dialog nested deeper is not found.
std::vector<VaskDialog*> TitleTest::dialogsNamed(engine::Node* parent, const std::string& name) {
    std::vector<VaskDialog*> found;
    for (engine::Node* child : parent->children()) {
        auto* dialog = dynamic_cast<VaskDialog*>(child);
        if (dialog && dialog->getConfig().getDlgName() == name) found.push_back(dialog);
    }
    return found;
}

size_t TitleTest::sequencesUnder(engine::Node* parent) {
    size_t count = 0;
    // The comparison adds 1 for a child that is a ModalSequence and 0 otherwise.
    for (engine::Node* child : parent->children()) count += dynamic_cast<ModalSequence*>(child) != nullptr;
    return count;
}

std::vector<engine::Node*> TitleTest::moldSprites(TitleScene* title, int tag) {
    std::vector<engine::Node*> found;
    // The special mold's sprite is in this batch too, so it is included when its tag matches.
    for (engine::Node* sprite : title->getMoldBatch()->getChildren())
        if (sprite->getTag() == tag) found.push_back(sprite);
    return found;
}

}  // namespace titletest

/*
 * Sets up a headless game with test catalogs and art, enters the stage-select screen and drives it
 * by touch. start() does the whole setup and can be called again within a test to change the
 * language, frame size, catalog or art; enter() then builds a scene and keeps its layer in scene,
 * which the dialog and area icon helpers read, so they need an enter() first. The director, game
 * data and caches are shared by the whole process, which is why both start() and TearDown() reset
 * them.
 */
#include "StageSelectFixture.h"

#include "AreaHolder.h"
#include "AreaIcon.h"
#include "ProgressFixture.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stageselect_test {

void StageSelectTest::SetUp() {
    start(engine::Language::English);
}

void StageSelectTest::TearDown() {
    // This only points into a scene run by the harness, so it is cleared before the harness goes.
    scene = nullptr;
    harness_.reset();
    engine::Director::getInstance()->setContentScaleFactor(1);
    progress_test::resetCatalogsAndStore();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void StageSelectTest::start(engine::Language language, const engine::Size& frameSize,
                            const std::string& catalog, bool hd) {
    scene = nullptr;
    // Destroys the old harness first; assigning the new one directly would construct it while the
    // old one still existed.
    harness_.reset();
    engine::HarnessOptions options;
    options.language = language;
    options.frameSize = frameSize;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    // The scale factor and the art folder chosen below both follow hd and have to change together.
    engine::Director::getInstance()->setContentScaleFactor(hd ? 2 : 1);
    progress_test::resetCatalogsAndStore();
    const std::string data = std::string(ZORVEL_TEST_DATA) + "/stageselect/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot("");
    files->setSearchPaths({data + catalog, data + "common", data + (hd ? "art/HD" : "art/SD"),
                           std::string(ZORVEL_SOURCE_DIR) + "/assets/gamedata"});
    // Emptied after the search paths have changed, so that loadArt() reads from the new art folder
    // instead of reusing frames of the same names.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    loadArt();
}

void StageSelectTest::loadArt() {
    // The names are relative, so the search paths must be set by now. The first atlas that can't
    // be loaded ends the loop.
    for (const char* atlas : {"stage_select", "stageicon", "icon", "btn", "ui", "tutorial"}) {
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(atlas) + ".plist"))
            << atlas;
    }
}

void StageSelectTest::setRecord(const std::string& stageID, int molds) {
    StageData* stage = AreaHolder::getInstance()->getStageByID(stageID);
    // An unknown ID fails the test here, before anything is written.
    ASSERT_NE(stage, nullptr) << stageID;
    GameData::getInstance()->getOrCreate(stage)->setMoldNum(molds);
    GameData::getInstance()->getOrCreate(stage)->setTime(1000);
    GameData::getInstance()->saveAll();
}

void StageSelectTest::setFlag(const std::string& name) {
    GameData::getInstance()->setFlag(name, true);
}

// Marks the story, the caution and the notice of each area as seen, so that enter() brings up none
// of them. The areas come from the loaded catalog, so this belongs after start().
void StageSelectTest::setQuietFlags() {
    setFlag("flag_first_stageselect");
    setFlag("flag_caution_dec_molds");
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        setFlag("flag_notify_unlock_area_prefix_" + area->getID());
    }
}

StageSelectScene* StageSelectTest::enter(const std::string& areaID) {
    engine::Scene* made = StageSelectScene::createScene();
    scene = VaskelScene::layerOf<StageSelectScene>(made);
    // The area has to be chosen before the scene gets its first frame, which builds the screen.
    if (!areaID.empty()) scene->setArea(AreaHolder::getInstance()->getAreaByID(areaID));
    engine::Director* director = engine::Director::getInstance();
    // A second enter() in the same test finds a scene running and has to replace it.
    if (director->getRunningScene()) {
        director->replaceScene(made);
    } else {
        harness_->runScene(made);
    }
    // The first frame builds the screen; a replaced scene first has to come in.
    for (int frame = 0; frame < 3 && !scene->getUiLayer(); ++frame) harness_->step();
    return scene;
}

engine::Point StageSelectTest::worldOf(engine::Node* node) {
    // A node's position is relative to its parent, so the parent does the conversion; the node
    // must have one.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

void StageSelectTest::tapNode(engine::Node* node) {
    harness_->tap(worldOf(node));
}

void StageSelectTest::tapAreaIcon(const std::string& areaID) {
    for (engine::Node* node : tagged(scene->getUiLayer(), StageSelectScene::kAreaIconTag)) {
        // The cast is unchecked and relies on this tag being used for area icons alone.
        auto* icon = static_cast<AreaIcon*>(node);
        if (icon->getArea()->getID() == areaID) {
            tapNode(icon);
            return;
        }
    }
    ADD_FAILURE() << "no area icon for " << areaID;
}

std::vector<VaskDialog*> StageSelectTest::dialogs() const {
    std::vector<VaskDialog*> found;
    // Looks at direct children only and keeps their order, so back() is the dialog on top.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<VaskDialog*>(child)) found.push_back(dialog);
    }
    return found;
}

std::vector<std::string> StageSelectTest::dialogNames() const {
    std::vector<std::string> names;
    for (VaskDialog* dialog : dialogs()) names.push_back(dialog->getConfig().getDlgName());
    return names;
}

void StageSelectTest::answer(VaskDialog* dialog, size_t button) {
    harness_->step(30);  // the opening animation
    std::vector<engine::Node*> buttons;
    for (engine::Node* node : dialog->getContainer()->getChildren()) {
        // Both button classes count, in child order, so index 0 is the first button added.
        if (dynamic_cast<VaskTextButton*>(node) || dynamic_cast<VaskButton*>(node)) buttons.push_back(node);
    }
    ASSERT_LT(button, buttons.size()) << dialog->getConfig().getDlgName();
    tapNode(buttons[button]);
    harness_->step(30);  // the closing animation
}

std::vector<engine::Node*> StageSelectTest::tagged(engine::Node* parent, int tag) const {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (child->getTag() == tag) found.push_back(child);
    }
    return found;
}

}  // namespace stageselect_test

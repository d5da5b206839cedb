/*
 * Loads the game's own HD atlases through a change of screen, puts a gun, four field nodes and a
 * dialog on the new layer, and requires that the log stays free of anything but debug lines. The
 * fixture runs an empty scene, hands a stage-like scene to the loading screen, steps until the
 * switch is done and keeps that scene's layer for the test. Sprite frames and textures live in
 * shared caches, so they are emptied on the way in and on the way out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gun.h"
#include "HaveMoldField.h"
#include "HaveStarField.h"
#include "LoadingScene.h"
#include "ResourceRequest.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "VaskDialog.h"
#include "VaskTextButton.h"
#include "VaskelScene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace blockstest {
namespace {

// The stage screen's atlases, as it requests them.
class StageLikeScreen : public VaskelScene {
public:
    static engine::Scene* createScene() {
        auto* layer = new StageLikeScreen();
        layer->init();
        layer->autorelease();
        return sceneWith(layer);
    }
    // Appends twenty requests, a .plist and a .png for each of the ten atlases, and then returns
    // the base class's answer. Each call appends them again.
    ResourceRequest* getResource() override {
        for (const char* atlas : {"friend", "icon", "gimic", "explosion", "btn", "scrap", "stage_effect",
                                  "stageicon", "ui", "clear_effect"}) {
            resourceRequest->add(ResourceType::SpriteFrame, std::string(atlas) + ".plist");
            resourceRequest->add(ResourceType::Image, std::string(atlas) + ".png");
        }
        return VaskelScene::getResource();
    }
};

// The building blocks on the game's own content at HD, reached through a change of screen.
class RealAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<engine::HeadlessHarness>();
        // The scale factor, root and search paths are set before any atlas is requested, so the
        // whole load sees the HD setup.
        engine::Director::getInstance()->setContentScaleFactor(2);
        engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
        engine::FileUtils::getInstance()->setSearchPaths(
            {"HD", "physics", "gamedata", "stages", "share_mold"});
        // Frames left by an earlier test could hide an atlas that this screen fails to load.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        harness->runScene(engine::Scene::create());
        harness->step();
        engine::Scene* stage = StageLikeScreen::createScene();
        LoadingScene::changeScreen(nullptr, stage);
        // Loading and switching need frames to run; the layer is used only after these 25.
        harness->step(25);
        layer = VaskelScene::layerOf<VaskelScene>(stage);
    }
    void TearDown() override {
        // The screen is left through the loading screen too, which needs the harness alive;
        // caches, root and paths are reset only after it is gone.
        LoadingScene::changeScreen(layer, VaskelScene::createScene());
        harness->step(25);
        harness.reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    // Lines that say content is missing or broken.
    std::vector<std::string> contentProblems() {
        std::vector<std::string> problems;
        for (const engine::LogLine& line : harness->log().lines()) {
            // The tag goes in front of the message so that a failure shows which part logged it.
            if (line.level != engine::LogLevel::Debug) problems.push_back(line.tag + ": " + line.message);
        }
        return problems;
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
    VaskelScene* layer = nullptr;
};

TEST_F(RealAssetsTest, HudGunAndDialogFindAllTheirContent) {
    Gun* gun = Gun::create();
    gun->setPosition(160, 430);
    layer->addChild(gun);
    for (engine::Node* field : std::vector<engine::Node*>{HaveMoldField::create(), HaveStarField::create(),
                                                          TimeField::create(), UseMoldField::create()}) {
        layer->addChild(field);
    }

    VaskDialogConfig config;
    config.setBgImgFile("bg_cmn_dlg.png");
    config.setBorderWidth(10);
    config.setTitleFontSize(20);
    config.setContentFontSize(16);
    config.setFont("fonts/rounded-mplus-1c-black.ttf");
    config.setVPadding(10);
    config.setHPadding(10);
    config.setVSpacing(5);
    config.setBottomSpace(60);
    config.setDlgWidth(316);
    config.setTitle("レビュー");
    config.setContent("ゲームはいかが？/ひとことどうぞ");
    config.setDlgName("review_dlg");
    for (const char* picture : {"btn_green.png", "btn_yellow.png"}) {
        VaskDialogBtnConfig button;
        // The lookup relies on the cache that the change of screen has filled; no atlas is loaded
        // in the test itself.
        button.setImgFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture));
        button.setLabel("OK");
        button.setLabelFont("RM_32_WH_BK.fnt");
        button.setLabelScale(0.5f);
        button.setEventName("ok");
        button.setCloseOnTouch(true);
        config.addBtn(button);
    }
    VaskDialog* dialog = VaskDialog::create(config);
    dialog->open(layer);
    harness->step(15);

    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // offending lines.
    EXPECT_EQ(contentProblems(), std::vector<std::string>{});
    ASSERT_NE(dialog->getBackground(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getBackground()->getContentSize().width, 316);
    // A sprite without its picture has zero size, so a positive height shows that the barrel found
    // its content.
    EXPECT_GT(gun->getChildByTag(Gun::kBarrelTag)->getContentSize().height, 0);
}

}  // namespace
}  // namespace blockstest

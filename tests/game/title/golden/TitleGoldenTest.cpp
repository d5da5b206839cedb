#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BundleStringHolder.h"
#include "GoldenPicture.h"
#include "LaunchScene.h"
#include "ModalMoldSelectLayer.h"
#include "MoldTypeHolder.h"
#include "PictureCompare.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "vaskel/GameData.h"

namespace {

const std::string kData = std::string(ZORVEL_TEST_DATA) + "/title/golden/";

// A 320 x 480 (SD) headless harness whose content comes from tests/data/title/golden/SD.
class TitleGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HarnessOptions options;
        options.frameSize = engine::Size(320, 480);
        options.language = engine::Language::English;
        harness_ = std::make_unique<engine::HeadlessHarness>(options);
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({kData + "SD"});
        resetCatalogs();
    }
    void TearDown() override {
        harness_.reset();
        resetCatalogs();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    static void resetCatalogs() {
        GameData::resetForTesting();
        MoldTypeHolder::resetForTesting();
        BundleStringHolder::resetForTesting();
    }

    // The running scene drawn on black, written to a PNG in the writable folder.
    std::string shoot(const std::string& name) {
        std::string shot = harness_->writableDir() + name + ".png";
        bool saved = saveNodePicture(engine::Director::getInstance()->getRunningScene(),
                                     engine::Director::getInstance()->getVisibleSize(),
                                     engine::Color4F(0, 0, 0, 1), shot);
        return saved ? shot : "";
    }

    void expectGolden(const std::string& shot, const std::string& name) {
        ASSERT_FALSE(shot.empty());
        std::string golden = kData + name + ".png";
        expectGoldenPicture(shot, golden);
    }

    std::unique_ptr<engine::HeadlessHarness> harness_;
};

TEST_F(TitleGoldenTest, LaunchLogoOnceFadedIn) {
    harness_->runScene(LaunchScene::createScene());
    harness_->step(30);  // half a second: the logo has faded in and not yet begun to go
    std::string shot = shoot("launch");
    expectGolden(shot, "launch");
    // The logo's middle (centre + 80 points up) shows the English logo's colour.
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    Rgba logo =
        readPixel(shot, static_cast<int>(visible.width / 2), static_cast<int>(visible.height / 2 - 80));
    EXPECT_EQ(logo.r, 240);
    EXPECT_EQ(logo.g, 200);
    EXPECT_EQ(logo.b, 40);
}

TEST_F(TitleGoldenTest, MoldPanelWithFourTypesAndTheFirstMarked) {
    engine::Settings::getInstance()->setStringForKey("moldTypes", "mold,pink,sky,sunny");
    ASSERT_EQ(GameData::getInstance()->getAllMoldType().size(), 4u);
    for (const char* atlas : {"friend.plist", "btn.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    engine::Scene* scene = engine::Scene::create();
    harness_->runScene(scene);
    harness_->step();
    ModalMoldSelectLayer::create()->open(scene);
    // 0.67 s: the marked icon has landed from its jumps and waits for the next.
    harness_->step(40);
    expectGolden(shoot("mold-panel"), "mold-panel");
}

}  // namespace

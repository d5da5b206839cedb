/*
 * Renders the launch screen, the mold panel and the title at 320 x 480 without a window and
 * compares each with a recorded PNG. boot builds a harness over a small content folder and empties
 * the shared caches; a test then prepares its settings, runs its scene, steps to a chosen frame
 * and hands the result of shoot to expectGolden. The frame counts are part of the picture:
 * animations are caught midway, so stepping more or less changes the shot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "GoldenPicture.h"
#include "HaveMoldField.h"
#include "LaunchScene.h"
#include "LoadingScene.h"
#include "ModalMoldSelectLayer.h"
#include "PictureCompare.h"
#include "TitleScene.h"
#include "VaskTextButton.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/game/CatalogReset.h"
#include "vaskel/GameData.h"

namespace {

const std::string kData = std::string(ZORVEL_TEST_DATA) + "/title/golden/";

// A 320 x 480 (SD) headless harness whose content comes from tests/data/title/golden/SD.
class TitleGoldenTest : public ::testing::Test {
protected:
    void SetUp() override { boot(engine::Language::English); }
    // The harness goes first, then the singletons are emptied so that no later test in the process
    // meets this content.
    void TearDown() override {
        harness_.reset();
        forgetContent();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    void boot(engine::Language language) {
        // The old harness is destroyed before the new one is built; plain assignment would have
        // both alive for a moment.
        harness_.reset();
        engine::HarnessOptions options;
        options.frameSize = engine::Size(320, 480);
        options.language = language;
        harness_ = std::make_unique<engine::HeadlessHarness>(options);
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({kData + "SD"});
        forgetContent();
    }

    // These stores are singletons that outlive a harness, so without this a second boot could be
    // served the frames and textures of the first.
    static void forgetContent() {
        gametest::resetCatalogsAndStore();
        GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // The running scene drawn on black, written to a PNG in the writable folder.
    std::string shoot(const std::string& name) {
        std::string shot = harness_->writableDir() + name + ".png";
        bool saved = saveNodePicture(engine::Director::getInstance()->getRunningScene(),
                                     engine::Director::getInstance()->getVisibleSize(),
                                     engine::Color4F(0, 0, 0, 1), shot);
        return saved ? shot : "";
    }

    // The ASSERT leaves only this function, so a caller carries on with its later checks.
    void expectGolden(const std::string& shot, const std::string& name) {
        ASSERT_FALSE(shot.empty());
        std::string golden = kData + name + ".png";
        expectGoldenPicture(shot, golden);
    }

    std::unique_ptr<engine::HeadlessHarness> harness_;
};

struct LogoCase {
    const char* golden;
    engine::Language language;
    Rgba colour;  // of the logo frame the language's "logo" text names
};

// GoogleTest finds this by its name and shows the picture's name where it would otherwise print
// the struct's raw bytes.
void PrintTo(const LogoCase& c, std::ostream* out) {
    *out << c.golden;
}

class LaunchLogoTest : public TitleGoldenTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(LaunchLogoTest, OnceFadedIn) {
    // SetUp has already booted in English; this second boot replaces that harness with one in the
    // case's language.
    boot(GetParam().language);
    harness_->runScene(LaunchScene::createScene());
    harness_->step(30);  // half a second: the logo has faded in and not yet begun to go
    std::string shot = shoot(GetParam().golden);
    expectGolden(shot, GetParam().golden);
    // The logo's middle (centre + 80 points up) shows the language's logo.
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // PNG rows count from the top, so 80 points up is subtracted: on a 320 x 480 screen this reads
    // pixel (160, 240 - 80 = 160).
    Rgba logo =
        readPixel(shot, static_cast<int>(visible.width / 2), static_cast<int>(visible.height / 2 - 80));
    EXPECT_EQ(logo.r, GetParam().colour.r);
    EXPECT_EQ(logo.g, GetParam().colour.g);
    EXPECT_EQ(logo.b, GetParam().colour.b);
}

// Test names may hold only letters, digits and underscores, so the file name launch-jp cannot
// serve as one and the lambda supplies a word.
INSTANTIATE_TEST_SUITE_P(Languages, LaunchLogoTest,
                         ::testing::Values(LogoCase{"launch", engine::Language::English, {240, 200, 40, 255}},
                                           LogoCase{
                                               "launch-jp", engine::Language::Japanese, {220, 70, 70, 255}}),
                         [](const ::testing::TestParamInfo<LogoCase>& info) {
                             return std::string(info.param.golden) == "launch" ? "English" : "Japanese";
                         });

TEST_F(TitleGoldenTest, MoldPanelWithFourTypesAndTheFirstMarked) {
    engine::Settings::getInstance()->setStringForKey("moldTypes", "mold,pink,sky,sunny");
    ASSERT_EQ(GameData::getInstance()->getAllMoldType().size(), 4u);
    // Loaded by hand since no title or loading scene runs here; the frames have to be cached
    // before the panel is created.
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

// A returning player with nothing in hand: twelve molds grown while away hang on the tree, none lies
// below it, the counter says 0/50 and the start button shows. Set-up has settled them; a second
// later the tree and its dancers are mid-sway.
TEST_F(TitleGoldenTest, TitleWithOnlyWaitingMolds) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setIntegerForKey("curMolds", 0);
    settings->setIntegerForKey("waitMolds", 12);
    // Stamped with the present, so no time counts as spent away and the 12 waiting molds stay 12.
    settings->setInteger64ForKey("lastUpdate", engine::Clock::now());
    settings->setStringForKey("moldTypes", "mold");
    for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all"})
        GameData::getInstance()->setFlag(flag, true);
    // The title's music: the one file taken from the game's content.
    std::string music = harness_->writableDir() + "music/";
    std::filesystem::create_directories(music);
    // Only bgm is linked in, so no other asset of the game can slip into the picture through the
    // search path.
    std::filesystem::create_directory_symlink(std::string(ZORVEL_SOURCE_DIR) + "/assets/gamedata/bgm",
                                              music + "bgm");
    engine::FileUtils::getInstance()->setSearchPaths({kData + "SD", music});
    LoadingScene::changeScreen(nullptr, TitleScene::createScene());
    // The loop tests before it steps, so the fade has to be under way by then or the wait would
    // end at once.
    harness_->step(3);
    while (engine::Director::getInstance()->isFading()) harness_->step();
    auto* title = VaskelScene::layerOf<TitleScene>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(title, nullptr);
    harness_->step(60);
    size_t waiting = 0, fallen = 0;
    for (engine::Node* sprite : title->getMoldBatch()->getChildren()) {
        waiting += sprite->getTag() == TitleScene::kWaitingTag;
        fallen += sprite->getTag() == TitleScene::kFallenTag;
    }
    EXPECT_EQ(waiting, 12u);
    EXPECT_EQ(fallen, 0u);
    EXPECT_EQ(title->getMoldCounter()->getLabel()->getString(), "0/50");
    EXPECT_TRUE(title->getStartButton()->isVisible());
    std::vector<std::string> problems;
    // Any level but Debug counts, so whatever else the run has logged fails the test, with tag and
    // message in the output.
    for (const engine::LogLine& line : harness_->log().lines())
        if (line.level != engine::LogLevel::Debug) problems.push_back(line.tag + ": " + line.message);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    expectGolden(shoot("title-waiting"), "title-waiting");
}

}  // namespace

/*
 * Follows the start of the game from the application entry through the logo to the first loading
 * frame. The tests call launch on a booted fixture and then step exact frame counts at 1/60 s,
 * reading the running layer, the sprite frame cache and the captured log. Counts add up across the
 * steps of a test, so an extra step moves the later checks to another moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchScene.h"
#include "LoadingScene.h"
#include "TitleFixture.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace titletest {
namespace {

using LaunchTest = TitleTest;

TEST_F(LaunchTest, FramesWiderThanOneAndAHalfDesignWidthsLoadTheDoubleResolutionContent) {
    struct Case {
        float width;
        const char* folder;
        float scale;
    };
    // The limit is 1.5 times the design width of 320, which is 480: that width still loads SD, and
    // 481 loads HD. A scale of 2 goes with the larger pictures, while the visible width stays at
    // 320 points in each case.
    for (Case c : {Case{480, "SD", 1}, Case{481, "HD", 2}, Case{320, "SD", 1}, Case{640, "HD", 2}}) {
        SCOPED_TRACE(c.width);
        boot(engine::Size(c.width, c.width * 1.775f));
        // Emptied first, so the exact comparison below sees just the paths that launch sets.
        engine::FileUtils::getInstance()->setSearchPaths({});
        launch();
        engine::Director* director = engine::Director::getInstance();
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
                  (std::vector<std::string>{c.folder, "physics", "gamedata", "stages", "share_mold"}));
        EXPECT_EQ(director->getContentScaleFactor(), c.scale);
        EXPECT_EQ(director->getVisibleSize().width, 320);
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director->isDisplayStats());
        EXPECT_NE(runningLayer<LaunchScene>(), nullptr);
    }
}

TEST_F(LaunchTest, ViewMadeByThePlatformIsKept) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    launch();
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), view);
    EXPECT_EQ(view->getViewName(), "test");
}

TEST_F(LaunchTest, WithoutAViewOneNamedMyGameIsMade) {
    // Takes away the view made by the fixture, so launch has to make its own.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    launch();
    ASSERT_NE(engine::Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getViewName(), "My Game");
}

TEST_F(LaunchTest, LogoShowsTheLanguagesFrameAndFadesInAndOut) {
    launch();
    harness().step();
    auto* launchLayer = runningLayer<LaunchScene>();
    ASSERT_NE(launchLayer, nullptr);
    ASSERT_EQ(launchLayer->children().size(), 2u);
    // The order of children is also the drawing order here: the background comes first and the
    // logo lies over it.
    engine::Node* background = launchLayer->children()[0];
    engine::Node* logo = launchLayer->children()[1];
    EXPECT_EQ(background->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(background->getPosition(), engine::Point(0, 50));
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The logo sits 80 points above the middle; a visible height of 568 would give y = 284 + 80 =
    // 364.
    EXPECT_EQ(logo->getPosition(), engine::Point(160, visible.height / 2 + 80));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("launch_bg.png"));
    // Together with the single step above this makes 12 frames, the end of the fade in.
    harness().step(11);  // 0.2 s in
    EXPECT_EQ(logo->getOpacity(), 255);
    // The hold takes 90 frames (1.5 s) and the fade out 18 (0.3 s), so the logo is gone at frame
    // 120, which is 2.0 s and still before the scene changes.
    harness().step(90 + 18);  // the hold and the fade out
    EXPECT_EQ(logo->getOpacity(), 0);
}

TEST_F(LaunchTest, SwitchesOnTheFrameWhereTwoPointThreeSecondsAreReachedWithoutAnOldRequest) {
    launch();
    // 2.3 s at 1/60 s a frame: the 138th frame runs nextScene; the change applies at its end.
    harness().step(137);
    EXPECT_NE(runningLayer<LaunchScene>(), nullptr);
    EXPECT_TRUE(messages("game").empty()) << "the launch scene requests nothing";
    harness().step();
    // One more frame makes 138, and 138 / 60 is exactly 2.3 s; at 137 the launch layer had to be
    // still there.
    EXPECT_EQ(runningLayer<LaunchScene>(), nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running->children().front()), nullptr);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("launch_bg.png"))
        << "the launch atlas goes with the launch scene";

    harness().step();  // the loading frame
    std::vector<std::string> requests;
    for (const std::string& line : messages("game"))
        if (line.rfind("resource:", 0) == 0) requests.push_back(line);
    // An exact comparison, so a request that is added, lost or moved fails: five pictures first,
    // then their five plists in the same order of names.
    EXPECT_EQ(requests, (std::vector<std::string>{
                            "resource:0:btn.png request", "resource:0:friend.png request",
                            "resource:0:icon.png request", "resource:0:title.png request",
                            "resource:0:tutorial.png request", "resource:1:btn.plist request",
                            "resource:1:friend.plist request", "resource:1:icon.plist request",
                            "resource:1:title.plist request", "resource:1:tutorial.plist request"}));
    // The first loading has nothing to replace, so it must not unload frames.
    for (const std::string& line : messages("game"))
        EXPECT_EQ(line.find("Unload SpriteFrame"), std::string::npos);
}

TEST_F(LaunchTest, EntryLogsAndASecondCallKeepsTheFirstApplicationObject) {
    // As in a fresh process: no application object until the entry makes one.
    releaseApp();
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    engine::applicationInit();
    engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApplication*>(first), nullptr);
    // The second call logs again but makes no new object, which is why two equal lines are
    // expected below while the pointer stays the same.
    engine::applicationInit();
    EXPECT_EQ(engine::Application::getInstance(), first);
    EXPECT_EQ(messages("main"), (std::vector<std::string>{"application start", "application start"}));
    EXPECT_TRUE(first->applicationDidFinishLaunching());
    EXPECT_NE(runningLayer<LaunchScene>(), nullptr);
}

}  // namespace
}  // namespace titletest

/*
 * Drives the offer wall scene without a window, using the real button atlas and font, over a
 * screen that counts frames and touches. The fixture sets up the harness, the resource paths and
 * the atlas, runs the counting screen and then pushes the wall on top. The tests look at the
 * wall's nodes, tap beside or on its button, and read the counters to see whether the screen
 * beneath was reached or ran. The harness also records the bridge calls, which show how often the
 * offer wall was opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OfferWallScene.h"
#include "VaskTextButton.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace {

// What the offer wall is pushed over: a screen that counts its frames, with a listener tied to one of
// its nodes and one of fixed priority tied to none (as the title has), both claiming every touch.
class FixtureScreen {
public:
    FixtureScreen() : scene(engine::Scene::create()) {
        auto* ticker = engine::Node::create();
        // The callback captures this, so a FixtureScreen must stay at one address while its scene
        // runs; the fixture holds it through a unique_ptr.
        ticker->schedule([this](float) { ++frames; }, 0, "count");
        scene->addChild(ticker);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        nodeListener = claimingListener(&nodeTouches);
        dispatcher->addEventListenerWithSceneGraphPriority(nodeListener.get(), ticker);
        fixedListener = claimingListener(&fixedTouches);
        dispatcher->addEventListenerWithFixedPriority(fixedListener.get(), 1);
    }
    // The listeners hold pointers to this object's counters, so they have to leave the dispatcher
    // before the counters are gone.
    ~FixtureScreen() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(nodeListener.get());
        dispatcher->removeEventListener(fixedListener.get());
    }

    engine::RefPtr<engine::Scene> scene;
    int frames = 0;
    int nodeTouches = 0;
    int fixedTouches = 0;

private:
    // Returning true claims the touch, and swallowing keeps it from later listeners. A tap that
    // reaches the screen therefore raises one of the counters, depending on which listener comes
    // first.
    static engine::EventListenerTouchOneByOne* claimingListener(int* count) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [count](engine::Touch*, engine::Event*) {
            ++*count;
            return true;
        };
        return listener;
    }

    engine::RefPtr<engine::EventListenerTouchOneByOne> nodeListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> fixedListener;
};

// The game's own btn atlas and font at HD, as the screens that push the offer wall have them.
class OfferWallSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness comes first, before the Director is configured. The resource root and search
        // paths must then be set before the atlas is loaded, because btn.plist is found through
        // them.
        harness = std::make_unique<engine::HeadlessHarness>();
        engine::Director::getInstance()->setContentScaleFactor(2);
        engine::FileUtils::getInstance()->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
        engine::FileUtils::getInstance()->setSearchPaths(
            {"HD", "physics", "gamedata", "stages", "share_mold"});
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("btn.plist"));
        screen = std::make_unique<FixtureScreen>();
        harness->runScene(screen->scene.get());
        harness->step();
    }
    void TearDown() override {
        // The screen goes before the harness, since its destructor still asks the Director for the
        // dispatcher. The caches and paths below are singletons that would otherwise carry over
        // into the next test.
        screen.reset();
        harness.reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // Pushes the offer wall as the dialog state does and shows it for one frame.
    OfferWallScene* pushOfferWall() {
        engine::Scene* wall = OfferWallScene::createScene();
        engine::Director::getInstance()->pushScene(wall);
        harness->step();
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), wall);
        // createScene returns a plain scene whose first child is the OfferWallScene. The cast
        // gives null for anything else, so callers assert on the result. The pointer is not owned
        // and is meant for use while the wall is still pushed.
        return dynamic_cast<OfferWallScene*>(wall->children().front());
    }
    // Finds the button by type rather than by position among the children, and gives null if there
    // is none.
    static VaskTextButton* buttonOf(OfferWallScene* wall) {
        for (engine::Node* child : wall->children()) {
            if (auto* button = dynamic_cast<VaskTextButton*>(child)) return button;
        }
        return nullptr;
    }
    engine::Point centre() const {
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        return {visible.width * 0.5f, visible.height * 0.5f};
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
    std::unique_ptr<FixtureScreen> screen;
};

TEST_F(OfferWallSceneTest, CoversTheScreenWithACentredBackButtonAndOpensTheOfferWallOnce) {
    OfferWallScene* wall = pushOfferWall();
    ASSERT_NE(wall, nullptr);
    // Exactly the overlay and the button, with the overlay first; the index below depends on that
    // order.
    ASSERT_EQ(wall->children().size(), 2u);
    auto* overlay = dynamic_cast<engine::Sprite*>(wall->children()[0]);
    ASSERT_NE(overlay, nullptr);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(overlay->getBoundingBox().size, visible);
    EXPECT_EQ(overlay->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(overlay->getOpacity(), 255) << "the screen beneath is hidden";
    EXPECT_EQ(overlay->getColor(), engine::Color3B::black());

    VaskTextButton* button = buttonOf(wall);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), centre());
    ASSERT_NE(button->getBGSprite(), nullptr);
    // Only a width above zero is asked for, so the test does not depend on the size of the
    // artwork.
    EXPECT_GT(button->getBGSprite()->getBoundingBox().size.width, 0) << "btn_yellow.png was found";
    ASSERT_NE(button->getLabel(), nullptr);
    EXPECT_EQ(button->getLabel()->getString(), "ゲームにもどる");
    EXPECT_EQ(button->getLabel()->getFontFile(), "RM_32_WH_BK.fnt");
    EXPECT_FLOAT_EQ(button->getLabel()->getScale(), 0.5f);

    harness->step(36);  // the first 0.6 s step of the waiting-button animation
    EXPECT_NEAR(button->getScaleX(), 1.05f, 1e-3f);
    EXPECT_NEAR(button->getScaleY(), 0.9f, 1e-3f);

    // Read after more than 36 frames, so it also shows that the wall is opened once and not again
    // on each frame.
    EXPECT_EQ(harness->bridge().lines(), std::vector<std::string>{"ADController.showOfferwall()"});
    // Any line above Debug fails here, for instance a warning about an image or font that could
    // not be loaded.
    for (const engine::LogLine& line : harness->log().lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.tag << ": " << line.message;
    }
}

TEST_F(OfferWallSceneTest, OpensTheOfferWallAsTheLastStepOfItsInitialisation) {
    bool builtWhenCalled = false;
    OfferWallScene* building = nullptr;
    // The handler is in place only around create(), and no scene is pushed. The call seen here was
    // thus made while the object was being created, not when it was shown.
    auto previous = engine::JavaBridge::setNoJvmHandler([&](const engine::JavaCall&) {
        builtWhenCalled = true;
        return std::string();
    });
    building = OfferWallScene::create();
    engine::JavaBridge::setNoJvmHandler(previous);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(builtWhenCalled);
    EXPECT_EQ(building->children().size(), 2u);
}

TEST_F(OfferWallSceneTest, TouchesBesideTheButtonReachNothingBeneath) {
    OfferWallScene* wall = pushOfferWall();
    ASSERT_NE(wall, nullptr);
    // The screen corner, a point 100 above the button's centre, and a point near the opposite
    // corner.
    for (engine::Point where :
         {engine::Point(10, 10), engine::Point(centre().x, centre().y + 100), engine::Point(310, 550)}) {
        harness->tap(where);
    }
    // Both listeners beneath claim whatever they are offered, so zero on both means that no touch
    // got through. The fixed-priority one matters most, as it is tied to no node that the wall
    // could cover.
    EXPECT_EQ(screen->fixedTouches, 0);
    EXPECT_EQ(screen->nodeTouches, 0);
    // The running scene is the wrapper that createScene made, hence the parent and not the wall
    // itself.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), wall->getParent()) << "still up";
}

TEST_F(OfferWallSceneTest, TheButtonPopsBackToTheScreenBeneathWhichRunsAgain) {
    OfferWallScene* wall = pushOfferWall();
    ASSERT_NE(wall, nullptr);
    // Baseline for the covered period: ten frames pass for the wall, and the count beneath must
    // not move.
    int framesBefore = screen->frames;
    harness->step(10);
    EXPECT_EQ(screen->frames, framesBefore) << "covered, the screen beneath waits";

    harness->tap(centre());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), screen->scene.get());
    EXPECT_EQ(screen->fixedTouches, 0) << "the button took its touch";
    // Read again after the pop, so frames that ran during the tap do not count towards the five.
    int framesBack = screen->frames;
    harness->step(5);
    EXPECT_EQ(screen->frames, framesBack + 5);
    harness->tap({10, 10});
    EXPECT_EQ(screen->nodeTouches, 1) << "the screen beneath takes touches again";
    // Still one after the return, so neither the pop nor the second tap opened the offer wall
    // again.
    EXPECT_EQ(harness->bridge().count("showOfferwall"), 1u);
}

TEST_F(OfferWallSceneTest, TwoTouchesOnTheButtonInOneFramePopOnce) {
    // The offer wall over a screen that itself covers another: a second pop would uncover the first.
    engine::RefPtr<engine::Scene> covering = engine::Scene::create();
    // Makes the stack three deep: the fixture's screen, this scene, then the wall. With only two,
    // a second pop would have no covered scene to show and the mistake would be harder to see.
    engine::Director::getInstance()->pushScene(covering.get());
    harness->step();
    OfferWallScene* wall = pushOfferWall();
    ASSERT_NE(wall, nullptr);
    // Holds a reference because the button is examined and touched around the pop, which may
    // release the wall and its children.
    engine::RefPtr<VaskTextButton> button = buttonOf(wall);

    // Two fingers, ids 0 and 1, go down before a frame is run, so both touches arrive before a
    // requested pop can take effect.
    harness->touchBegan(centre(), 0);
    harness->touchBegan(centre(), 1);
    harness->step();
    EXPECT_FALSE(button->getTouchEnabled()) << "the first touch disabled it, so the second asked for nothing";
    harness->touchEnded(centre(), 0);
    harness->touchEnded(centre(), 1);
    harness->step(3);
    // A second pop would have left the fixture's screen running instead of this one.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), covering.get());
    EXPECT_FALSE(harness->log().contains("popScene with no covered scene; ignored"));
}

}  // namespace

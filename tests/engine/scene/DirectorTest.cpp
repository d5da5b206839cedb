/*
 * Drives the director through a headless harness that steps whole frames, and checks mainly how a
 * frame's pixels relate to design points and when a scene change takes effect. Scene changes are
 * only requests, applied at the end of the frame, so the tests ask for a change, step once to
 * apply it and then count further frames. The counts come from a scene that tallies its updates,
 * enters and exits. Each test builds its own harness before touching the director, and logged
 * messages are read from that harness.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine {
namespace {

TEST(DirectorTest, FixedWidthKeepsTheDesignWidth) {
    struct Case {
        Size frame;
        Size visible;
    };
    // The design is 320 points wide whatever the frame, and the height follows: 1136 * 320 / 640 =
    // 568, while 1334 * 320 / 750 is about 569.2.
    const Case cases[] = {
        {Size(640, 1136), Size(320, 568)},
        {Size(320, 480), Size(320, 480)},
        {Size(750, 1334), Size(320, 1334 * 320.0f / 750)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        HarnessOptions options;
        options.frameSize = c.frame;
        HeadlessHarness harness(options);
        Size visible = Director::getInstance()->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.visible.width);
        EXPECT_FLOAT_EQ(visible.height, c.visible.height);
    }
}

TEST(DirectorTest, FramePixelsMapToDesignPoints) {
    HeadlessHarness harness;
    GLView* view = Director::getInstance()->getOpenGLView();
    // Frame pixels count down from the top and design points up from the bottom, at 2 pixels to a
    // point. The frame's lower-left corner (0, 1136) therefore becomes the origin and its
    // upper-right (640, 0) becomes (320, 568).
    EXPECT_EQ(view->convertToDesign(Point(0, 1136)), Point(0, 0));
    EXPECT_EQ(view->convertToDesign(Point(640, 0)), Point(320, 568));
}

// Counts its own frames and lifecycle.
class CountingScene : public Scene {
public:
    // The scene comes back autoreleased, so tests hold it in a RefPtr to read its counts after the
    // director has let it go.
    static CountingScene* create() {
        auto* scene = new CountingScene();
        scene->init();
        scene->scheduleUpdate();
        return static_cast<CountingScene*>(scene->autorelease());
    }
    void update(float) override { ++updates; }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
    int updates = 0;
    int enters = 0;
    int exits = 0;
};

TEST(DirectorTest, ReplaceTakesEffectBetweenFrames) {
    HeadlessHarness harness;
    RefPtr<CountingScene> first(CountingScene::create());
    RefPtr<CountingScene> second(CountingScene::create());
    harness.runScene(first.get());
    bool intactDuringCallback = false;
    // With a delay of 0 the callback runs inside the next step(), so the request is made
    // mid-frame.
    first->scheduleOnce(
        [&](float) {
            Director::getInstance()->replaceScene(second.get());
            intactDuringCallback =
                Director::getInstance()->getRunningScene() == first.get() && first->isRunning();
        },
        0, "leave");
    harness.step();
    EXPECT_TRUE(intactDuringCallback);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second.get());
    EXPECT_EQ(first->exits, 1);
    harness.step(2);
    // The first scene still gets its update in the frame that replaces it; the second starts with
    // the frame after.
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 2);
}

TEST(DirectorTest, FadeStartsTheIncomingSceneAtOnceAndEndsTheOutgoingAfterIt) {
    HeadlessHarness harness;
    RefPtr<CountingScene> first(CountingScene::create());
    RefPtr<CountingScene> second(CountingScene::create());
    harness.runScene(first.get());
    Director::getInstance()->replaceSceneWithFade(second.get(), 0.3f);
    harness.step();  // the change applies at the end of this frame
    EXPECT_EQ(second->enters, 1);
    EXPECT_TRUE(Director::getInstance()->isFading());
    // At 60 frames a second, 0.3 s is 18 frames. These 17 stop one short, so the outgoing scene
    // must not have exited yet.
    harness.step(17);
    EXPECT_EQ(second->updates, 17);
    EXPECT_EQ(first->updates, 1);  // frozen while fading out
    EXPECT_EQ(first->exits, 0);
    harness.step();  // 18 frames: 0.3 s
    EXPECT_FALSE(Director::getInstance()->isFading());
    EXPECT_EQ(first->exits, 1);
}

TEST(DirectorTest, CoveredSceneIsFrozenUntilPopped) {
    HeadlessHarness harness;
    RefPtr<CountingScene> base(CountingScene::create());
    RefPtr<CountingScene> over(CountingScene::create());
    harness.runScene(base.get());
    Director::getInstance()->pushScene(over.get());
    harness.step();
    harness.step(3);
    EXPECT_EQ(base->updates, 1);
    EXPECT_EQ(over->updates, 3);
    Director::getInstance()->popScene();
    harness.step();
    harness.step(2);
    EXPECT_EQ(over->exits, 1);
    EXPECT_EQ(base->exits, 0);
    // One update came from the frame of the push and two from the frames after the pop; the three
    // covered frames and the frame of the pop added none.
    EXPECT_EQ(base->updates, 3);
}

TEST(DirectorTest, PauseFreezesTimersAndStoppedAnimationMakesNoFrames) {
    HeadlessHarness harness;
    RefPtr<CountingScene> scene(CountingScene::create());
    harness.runScene(scene.get());
    Director* director = Director::getInstance();
    director->pause();
    harness.step(3);
    EXPECT_EQ(scene->updates, 0);
    // A paused director still makes and counts frames, only without updates; a stopped one leaves
    // the count at 3.
    EXPECT_EQ(director->getTotalFrames(), 3u);
    director->resume();
    director->stopAnimation();
    harness.step(3);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    director->startAnimation();
    harness.step();
    EXPECT_EQ(scene->updates, 1);
}

TEST(DirectorTest, NullScenesAreRefusedAndChangeNothing) {
    struct Case {
        const char* entry;
        void (*call)(Director*);
    };
    const Case cases[] = {
        {"runWithScene", [](Director* d) { d->runWithScene(nullptr); }},
        {"replaceScene", [](Director* d) { d->replaceScene(nullptr); }},
        {"replaceSceneWithFade", [](Director* d) { d->replaceSceneWithFade(nullptr, 0.3f); }},
        {"pushScene", [](Director* d) { d->pushScene(nullptr); }},
    };
    for (bool running : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.entry) + (running ? " with a scene running" : " with none"));
            HeadlessHarness harness;
            RefPtr<CountingScene> scene(CountingScene::create());
            if (running) harness.runScene(scene.get());
            Director* director = Director::getInstance();
            // Clearing the log after the scene has started leaves only the messages of the refused
            // call to compare.
            harness.log().clear();
            c.call(director);
            harness.step(2);
            EXPECT_EQ(director->getRunningScene(), running ? scene.get() : nullptr);
            EXPECT_FALSE(director->isFading());
            EXPECT_EQ(scene->exits, 0);
            EXPECT_EQ(
                harness.log().messages("assert"),
                std::vector<std::string>{"Director::" + std::string(c.entry) + ": no scene given; ignored"});
        }
    }
}

class NamedScene : public Scene {
public:
    static NamedScene* create() {
        auto* scene = new NamedScene();
        scene->init();
        return static_cast<NamedScene*>(scene->autorelease());
    }
};

TEST(DirectorTest, OfSeveralChangesInOneFrameTheLastWinsAndTheOthersAreLogged) {
    HeadlessHarness harness;
    RefPtr<CountingScene> first(CountingScene::create());
    harness.runScene(first.get());
    // A dropped request is described by the scene's name if it has one, else by its own class, or
    // for a plain Scene by the child it holds. The three scenes here cover one case each.
    RefPtr<Scene> titled(Scene::create());
    titled->setName("title");
    RefPtr<NamedScene> typed(NamedScene::create());
    RefPtr<Scene> holder(Scene::create());
    holder->addChild(Layer::create());
    RefPtr<CountingScene> last(CountingScene::create());
    Director* director = Director::getInstance();
    director->replaceScene(titled.get());
    director->pushScene(holder.get());
    director->popScene();
    director->replaceSceneWithFade(typed.get(), 0.3f);
    director->replaceScene(last.get());
    harness.step();
    EXPECT_EQ(director->getRunningScene(), last.get());
    const std::string dropped = " dropped: a later scene change in the same frame wins";
    EXPECT_EQ(harness.log().messages("director"),
              (std::vector<std::string>{"replace with \"title\"" + dropped,
                                        "push of a scene holding engine::Layer" + dropped, "pop" + dropped,
                                        "fade to engine::(anonymous namespace)::NamedScene" + dropped}));
    harness.log().clear();
    director->replaceScene(first.get());
    harness.step();
    EXPECT_TRUE(harness.log().messages("director").empty()) << "a single request drops nothing";
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BlocksTest.h"
#include "LoadingScene.h"
#include "VaskelGameState.h"
#include "VaskelScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace blockstest {
namespace {

// A state that records what happens to it, and may move on to another state from its own startUp.
class RecordingState : public VaskelGameState {
public:
    static RecordingState* create(const std::string& name, std::vector<std::string>* journal) {
        auto* state = new RecordingState(name, journal);
        state->init();
        state->autorelease();
        return state;
    }

    void startUp() override {
        journal->push_back(name + ".startUp attached=" + std::to_string(getParent() != nullptr));
        ++started;
        scheduleUpdate();
        if (onStart) {
            auto next = std::move(onStart);
            next();
        }
    }
    void endState() override {
        journal->push_back(name + ".endState attached=" + std::to_string(getParent() != nullptr));
    }
    void update(float) override { ++updates; }

    // Moves on from a callback that is not the state's own (a custom event, a timer of the scene):
    // nothing in the engine keeps this state alive, so only setState can.
    void moveOn(VaskelScene* scene, VaskelGameState* next) {
        scene->setState(next);
        movedOn = true;  // the state's own member, written after setState returned
        journal->push_back(name + " moved on");
    }

    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onStart;
    int started = 0;
    int updates = 0;
    bool movedOn = false;

private:
    RecordingState(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
};

class SceneStateTest : public BlocksTest {
protected:
    VaskelScene* startScene() {
        engine::Scene* scene = VaskelScene::createScene();
        VaskelScene* layer = VaskelScene::layerOf<VaskelScene>(scene);
        layer->addChild(layer->getStateNode());
        harness().runScene(scene);
        harness().step();
        return layer;
    }

    std::vector<std::string> journal;
};

TEST_F(SceneStateTest, CreateSceneYieldsTheLayerOfTheClassAskedFor) {
    engine::Scene* scene = VaskelScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<VaskelScene*>(scene->getChildren()[0]), nullptr);
    EXPECT_EQ(VaskelScene::layerOf<LoadingScene>(scene), nullptr);
    EXPECT_NE(VaskelScene::layerOf<LoadingScene>(LoadingScene::createScene()), nullptr);

    VaskelScene* layer = VaskelScene::layerOf<VaskelScene>(scene);
    EXPECT_EQ(layer->getCurrentState(), nullptr);
    EXPECT_TRUE(layer->getResource()->getRequests().empty());
}

TEST_F(SceneStateTest, FirstStateEndsNothingAndLaterOnesEndWhileBothAreAttached) {
    VaskelScene* scene = startScene();
    RecordingState* first = RecordingState::create("first", &journal);
    scene->setState(first);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.startUp attached=1"}));

    RecordingState* second = RecordingState::create("second", &journal);
    scene->setState(second);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.startUp attached=1", "first.endState attached=1",
                                                 "second.startUp attached=1"}));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(scene->getCurrentState(), second);
    EXPECT_EQ(scene->getStateNode()->getChildrenCount(), 1u);
}

TEST_F(SceneStateTest, SetStateFromInsideStartUpLeavesTheNewestStateCurrent) {
    VaskelScene* scene = startScene();
    engine::RefPtr<RecordingState> first = RecordingState::create("first", &journal);
    RecordingState* second = RecordingState::create("second", &journal);
    first->onStart = [scene, second] { scene->setState(second); };
    scene->setState(first.get());

    EXPECT_EQ(journal, (std::vector<std::string>{"first.startUp attached=1", "first.endState attached=1",
                                                 "second.startUp attached=1"}));
    EXPECT_EQ(scene->getCurrentState(), second);
    EXPECT_EQ(first->getParent(), nullptr);
    harness().step(3);
    EXPECT_EQ(second->updates, 3);
    EXPECT_EQ(first->updates, 0);
}

// The replaced state is often the caller itself, still inside its handler; it must outlive setState.
// Under the address sanitizer this reads freed memory unless setState keeps it alive.
TEST_F(SceneStateTest, ReplacedStateSurvivesUntilTheEndOfTheFrame) {
    VaskelScene* scene = startScene();
    RecordingState* first = RecordingState::create("first", &journal);
    scene->setState(first);
    harness().step();  // the release pool has let go of `first`: only the state node holds it
    ASSERT_EQ(first->getReferenceCount(), 1u);

    engine::RefPtr<RecordingState> second = RecordingState::create("second", &journal);
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "move_on", [&](engine::EventCustom*) { first->moveOn(scene, second.get()); });
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("move_on");

    EXPECT_EQ(journal.back(), "first moved on");
    EXPECT_EQ(scene->getCurrentState(), second.get());
    harness().step();
}

TEST_F(SceneStateTest, ReplacedStateSurvivesASceneTimerThatMovesItOn) {
    VaskelScene* scene = startScene();
    RecordingState* first = RecordingState::create("first", &journal);
    engine::RefPtr<RecordingState> second = RecordingState::create("second", &journal);
    scene->setState(first);
    harness().step();
    scene->scheduleOnce([&](float) { first->moveOn(scene, second.get()); }, 0, "move_on");
    harness().step(2);
    EXPECT_EQ(journal.back(), "first moved on");
    EXPECT_EQ(scene->getCurrentState(), second.get());
}

// A state that was removed earlier comes back (the enemy destruction state re-enters the state it
// interrupted): it starts clean and its update is not scheduled twice.
TEST_F(SceneStateTest, ReenteredStateStartsCleanWithOneUpdatePerFrame) {
    VaskelScene* scene = startScene();
    engine::RefPtr<RecordingState> aiming = RecordingState::create("aiming", &journal);
    scene->setState(aiming.get());
    harness().step(2);
    scene->setState(RecordingState::create("interlude", &journal));
    harness().step(2);
    EXPECT_EQ(aiming->updates, 2) << "no updates while it is away";
    scene->setState(aiming.get());
    harness().step(3);

    EXPECT_EQ(aiming->started, 2);
    EXPECT_EQ(aiming->updates, 5);
    EXPECT_EQ(aiming->getParent(), scene->getStateNode());
    EXPECT_EQ(scene->getCurrentState(), aiming.get());
    EXPECT_EQ(scene->getStateNode()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace blockstest

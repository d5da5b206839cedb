/*
 * Pins down when scheduled callbacks and per-frame updates run, in what order, and what happens
 * when they alter the schedule from inside a pass. The fixture puts a scene on stage, and each
 * test registers work on it or its children, then steps whole frames and compares counts or
 * recorded order. The common rule is that work added during a pass waits for the next frame, while
 * work cancelled during a pass stops at once. Callbacks write to test locals by reference, so
 * frames must be stepped while those locals exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine {
namespace {

// Each test gets its own harness and an empty running scene; without a running scene, nodes would
// receive no callbacks.
class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        scene = Scene::create();
        harness.runScene(scene);
    }
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }

    HeadlessHarness harness;
    Scene* scene;
};

// Three steps for two expected runs: the spare frame would reveal a one-shot that fired again.
TEST_F(SchedulerTest, OneShotWithZeroDelayRunsOnTheNextFrameNotThisOne) {
    std::vector<uint64_t> ranIn;
    scene->scheduleOnce(
        [&](float) {
            ranIn.push_back(frame());
            scene->scheduleOnce([&](float) { ranIn.push_back(frame()); }, 0, "inner");
        },
        0, "outer");
    harness.step(3);
    // Scheduled between frames: the first frame (index 0). Scheduled in frame 0: frame 1.
    EXPECT_EQ(ranIn, (std::vector<uint64_t>{0, 1}));
}

// At 60 frames a second, 0.3 s is due on frame 18 and 2.3 s on frame 138. Adding up 1/60 in
// floating point can land just short of such a value, and a bare comparison would then fire a
// frame late; the exact counts forbid that.
TEST_F(SchedulerTest, IntervalsFireOnTheFrameTheirTimeIsReached) {
    struct Case {
        float interval;
        uint64_t expectedFrame;  // 1-based count of frames stepped
    };
    for (Case c : {Case{1.0f / 60, 1}, Case{0.3f, 18}, Case{1.0f, 60}, Case{2.3f, 138}}) {
        SCOPED_TRACE(c.interval);
        uint64_t firedAfter = 0;
        uint64_t stepped = 0;
        scene->scheduleOnce([&](float) { firedAfter = stepped; }, c.interval, "once");
        // Zero means not fired yet, which works because the count is raised before the step,
        // making 1 the earliest possible value. The limit of 500 ends the loop if the callback
        // never comes.
        while (firedAfter == 0 && stepped < 500) {
            ++stepped;
            harness.step();
        }
        EXPECT_EQ(firedAfter, c.expectedFrame);
    }
}

TEST_F(SchedulerTest, RepeatingCallbackReschedulingItselfFiresEveryFrame) {
    int runs = 0;
    // The callback captures its own std::function by reference so that it can hand itself back to
    // the scheduler.
    std::function<void(float)> tick = [&](float) {
        ++runs;
        // Cancels the entry whose call is in progress, then takes the same key again. The
        // replacement must come due on the very next frame: losing one frame at each handover
        // would give about 5 runs in 10 steps instead of 10.
        scene->unschedule("tick");
        scene->schedule(tick, 1.0f / 60, "tick");
    };
    scene->schedule(tick, 1.0f / 60, "tick");
    harness.step(10);
    EXPECT_EQ(runs, 10);
}

// The key identifies a timer within its node, so the second call displaces the first callback
// instead of adding to it. The first is replaced before any frame and must not run at all.
TEST_F(SchedulerTest, SchedulingAScheduledKeyReplacesIt) {
    int first = 0, second = 0;
    scene->schedule([&](float) { ++first; }, 0, "key");
    scene->schedule([&](float) { ++second; }, 0, "key");
    harness.step(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
}

TEST_F(SchedulerTest, CallbackMayRemoveAndDestroyItsOwnNode) {
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0;
    node->schedule(
        [&, node](float) {
            ++runs;
            node->removeFromParent();  // the last reference: the node goes once the call returns
        },
        0, "suicide");
    int updates = 0;
    // Scheduled after the self-removing timer, so its three runs show that a target vanishing in
    // mid-pass does not cost the others a frame.
    scene->schedule([&](float) { ++updates; }, 0, "other");
    harness.step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A node that, from its own update, replaces itself by a fresh copy, the way a game state hands
// over to the next one.
class SelfReplacing : public Node {
public:
    static SelfReplacing* create(int* generations) {
        auto* node = new SelfReplacing(generations);
        node->init();
        return static_cast<SelfReplacing*>(node->autorelease());
    }
    // Asks for updates before the node has a parent; they begin once it is attached to a running
    // scene.
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        ++*generations_;
        // Must be read before the removal, which clears the parent link.
        Node* parent = getParent();
        removeFromParent();
        parent->addChild(SelfReplacing::create(generations_));
        // Still alive here: the scheduler holds this node until the call returns.
        marker_ = *generations_;
    }

private:
    explicit SelfReplacing(int* generations) : generations_(generations) {}
    int* generations_;
    // Written after the node has left its parent, so that update() really touches the object's
    // memory at that point.
    int marker_ = 0;
};

// One replacement per step: a new node updated in the pass that created it would replace itself
// again at once and push the count past 5.
TEST_F(SchedulerTest, NodeReplacingItselfFromItsOwnUpdate) {
    int generations = 0;
    scene->addChild(SelfReplacing::create(&generations));
    harness.step(5);
    EXPECT_EQ(generations, 5);  // each new node starts updating in the next frame
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, PausedOrDetachedNodesGetNothing) {
    Node* paused = Node::create();
    scene->addChild(paused);
    // Has no parent to hold it, so the RefPtr keeps it alive across the steps.
    RefPtr<Node> detached(Node::create());
    int pausedRuns = 0, detachedRuns = 0;
    paused->schedule([&](float) { ++pausedRuns; }, 0, "t");
    detached->schedule([&](float) { ++detachedRuns; }, 0, "t");
    paused->pause();
    harness.step(3);
    EXPECT_EQ(pausedRuns, 0);
    EXPECT_EQ(detachedRuns, 0);
    // Exactly one run follows: the three frames missed during the pause are not made up.
    paused->resume();
    harness.step();
    EXPECT_EQ(pausedRuns, 1);
}

// A repeat of 2 means one run plus two more, 3 in all. The remaining steps show that it then
// stops.
TEST_F(SchedulerTest, RepeatCountsRunsAfterTheFirst) {
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, 0, 2, 0, "thrice");
    harness.step(10);
    EXPECT_EQ(runs, 3);
}

// Counts its updates and runs a hook in each.
class UpdatingNode : public Node {
public:
    static UpdatingNode* create() {
        auto* node = new UpdatingNode();
        node->init();
        return static_cast<UpdatingNode*>(node->autorelease());
    }
    // Counts before calling the hook, so the count already includes the current update when the
    // hook runs.
    void update(float) override {
        ++updates;
        if (hook) hook();
    }
    int updates = 0;
    std::function<void()> hook;
};

// The first node's hook cancels a node that comes later in the same pass and adds 100 new ones.
// After two frames the first has 2 updates, the cancelled one 0 and each new one 1.
TEST_F(SchedulerTest, UpdatesScheduledOrUnscheduledDuringThePassWaitOrStopAtOnce) {
    UpdatingNode* first = UpdatingNode::create();
    UpdatingNode* last = UpdatingNode::create();
    std::vector<UpdatingNode*> added;
    for (UpdatingNode* node : {first, last}) {
        scene->addChild(node);
        node->scheduleUpdate();
    }
    bool done = false;
    first->hook = [&] {
        // Lets the body run in the first frame only; the second would otherwise add another 100
        // nodes.
        if (std::exchange(done, true)) return;
        last->unscheduleUpdate();
        // Enough new entries to move the list in memory while the pass is on it.
        for (int i = 0; i < 100; ++i) {
            UpdatingNode* node = UpdatingNode::create();
            scene->addChild(node);
            node->scheduleUpdate();
            added.push_back(node);
        }
    };
    harness.step();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(last->updates, 0) << "unscheduled earlier in the same pass";
    for (UpdatingNode* node : added) EXPECT_EQ(node->updates, 0) << "added during the pass";
    harness.step();
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(last->updates, 0);
    for (UpdatingNode* node : added) EXPECT_EQ(node->updates, 1);
}

// Starting from 0 1 2 3 4, cancelling 1 and 3 and scheduling 1 again gives 0 2 4 1. A repeated
// request for a node already scheduled must not move it, while cancelling first loses its place.
TEST_F(SchedulerTest, UpdatesRunInTheOrderScheduledThroughUnschedulingAndSchedulingAgain) {
    std::vector<int> order;
    std::vector<UpdatingNode*> nodes;
    for (int i = 0; i < 5; ++i) {
        UpdatingNode* node = UpdatingNode::create();
        scene->addChild(node);
        // The index is captured by value, since the loop variable is gone by the time the hook
        // runs.
        node->hook = [&order, i] { order.push_back(i); };
        node->scheduleUpdate();
        nodes.push_back(node);
    }
    nodes[1]->scheduleUpdate();  // already scheduled: stays where it is
    nodes[1]->unscheduleUpdate();
    nodes[3]->unscheduleUpdate();
    nodes[1]->scheduleUpdate();  // again: now last
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 1}));
    // After the cancelled entries are gone, the same targets are found where they now are.
    order.clear();
    // Cancelling 4 and adding 3 turns 0 2 4 1 into 0 2 1 3; the request for 0 changes nothing.
    nodes[4]->unscheduleUpdate();
    nodes[3]->scheduleUpdate();
    nodes[0]->scheduleUpdate();
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    order.clear();
    nodes[2]->removeFromParent();  // destroyed: its update goes with it
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3}));
}

// The same rule as for updates, here with keyed timers on a single node. "first" must be scheduled
// ahead of "last" so that it cancels a timer the pass has yet to reach.
TEST_F(SchedulerTest, TimersScheduledOrUnscheduledDuringThePassWaitOrStopAtOnce) {
    int lastRuns = 0;
    std::vector<int> addedRuns(100, 0);
    scene->scheduleOnce(
        [&](float) {
            scene->unschedule("last");
            for (int i = 0; i < 100; ++i) {
                scene->schedule([&addedRuns, i](float) { ++addedRuns[static_cast<size_t>(i)]; }, 0,
                                "added" + std::to_string(i));
            }
        },
        0, "first");
    scene->schedule([&](float) { ++lastRuns; }, 0, "last");
    harness.step();
    EXPECT_EQ(lastRuns, 0) << "unscheduled earlier in the same pass";
    EXPECT_EQ(addedRuns, std::vector<int>(100, 0)) << "added during the pass";
    harness.step(2);
    EXPECT_EQ(lastRuns, 0);
    // Two further frames give two runs each: the added timers start in the frame right after the
    // one that created them.
    EXPECT_EQ(addedRuns, std::vector<int>(100, 2));
    EXPECT_FALSE(scene->isScheduled("first"));
}

}  // namespace
}  // namespace engine

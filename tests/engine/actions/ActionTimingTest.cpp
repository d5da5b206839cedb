/*
 * Pins down the frame in which actions start, end and call back, at 60 frames a second. The tests
 * run actions on the fixture's node, step a counted number of frames, and compare calls, positions
 * or running actions with values worked out from the durations. An action does nothing until the
 * next step, and time left over by one child goes to the next. Cases in a loop share the node, so
 * one must leave nothing running for the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestFixture.h"

namespace engine {
namespace {

using ActionTimingTest = ActionTest;

TEST_F(ActionTimingTest, CallAfterDelaysFiresOnTheFrameTheTimeIsReached) {
    struct Case {
        std::string name;
        std::function<FiniteTimeAction*(CallFunc*)> build;
        // Seconds times 60, with the first step after adding counted as 1. An action of no length
        // still gives 1, since nothing runs before a step.
        int expectedFrame;
    };
    // An ease bends progress, not length, so the eased wait takes the same 18 frames as the plain
    // one. The spawn counts its longer child, not the sum.
    const std::vector<Case> cases = {
        {"0.3 s wait", [](CallFunc* call) { return Sequence::create(DelayTime::create(0.3f), call); }, 18},
        {"one frame", [](CallFunc* call) { return Sequence::create(DelayTime::create(1.0f / 60), call); }, 1},
        {"one second", [](CallFunc* call) { return Sequence::create(DelayTime::create(1.0f), call); }, 60},
        {"durations add",
         [](CallFunc* call) {
             return Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.15f, {5, 0}),
                                     DelayTime::create(0.05f), call);
         },
         18},
        {"nested sequences",
         [](CallFunc* call) {
             return Sequence::create(Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.1f)),
                                     Sequence::create(call));
         },
         18},
        {"launch logo, 2.3 s",
         [](CallFunc* call) {
             // 0.2 + 1.5 + 0.3 + 0.3 = 2.3 s, or 138 frames; rounding in the sum must not push the
             // call into frame 139.
             return Sequence::create(FadeTo::create(0.2f, 255), DelayTime::create(1.5f),
                                     FadeTo::create(0.3f, 0), DelayTime::create(0.3f), call);
         },
         138},
        {"spawn ends with its longest child",
         [](CallFunc* call) {
             return Sequence::create(Spawn::create(MoveTo::create(0.1f, {1, 1}), FadeOut::create(0.3f)),
                                     call);
         },
         18},
        {"repeat of three 0.1 s waits",
         [](CallFunc* call) { return Sequence::create(Repeat::create(DelayTime::create(0.1f), 3), call); },
         18},
        {"eased wait",
         [](CallFunc* call) { return Sequence::create(EaseIn::create(DelayTime::create(0.3f), 3), call); },
         18},
        {"instant at once", [](CallFunc* call) { return call; }, 1},
        {"zero-length wait", [](CallFunc* call) { return Sequence::create(DelayTime::create(0), call); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        node->runAction(c.build(CallFunc::create([&] { ++calls; })));
        EXPECT_EQ(framesUntil([&] { return calls > 0; }), c.expectedFrame);
        harness.step(30);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, MoveEndsExactlyOnItsTargetOnTheLastFrame) {
    node->setPosition(3.7f, -12.1f);
    // With such coordinates, start plus difference need not give the target exactly in float, yet
    // the last frame must land on it.
    const Point target(100.3f, 250.9f);
    node->runAction(MoveTo::create(0.3f, target));
    harness.step(17);
    EXPECT_NE(node->getPosition(), target);
    harness.step();
    EXPECT_EQ(node->getPosition(), target);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SequenceHandsTheRestOfTheFrameToTheNextChild) {
    // 0.025 s ends half-way through frame 2; the rest of that frame (1/120 s) goes to the second move.
    node->runAction(Sequence::create(MoveBy::create(0.025f, {10, 0}), MoveBy::create(0.1f, {0, 100})));
    harness.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // Two frames are 0.0333 s, which leaves 0.0083 s for the second move: y is about 8.33. Without
    // the leftover it would be 0.
    EXPECT_NEAR(node->getPositionY(), 100 * (2.0 / 60 - 0.025) / 0.1, 1e-3);
    harness.step(6);  // 8 frames = 0.1333 s > 0.125 s
    EXPECT_EQ(node->getPosition(), Point(10, 100));
}

TEST_F(ActionTimingTest, InstantChildrenActAtTheirMomentWithinTheFrame) {
    std::vector<std::string> order;
    auto mark = [&](std::string what) { return CallFunc::create([&order, what] { order.push_back(what); }); };
    // Two calls around a zero-length move and a placement, all in the first frame, in order.
    node->runAction(Sequence::create(mark("a"), Place::create({7, 8}), MoveBy::create(0, {1, 1}), mark("b"),
                                     DelayTime::create(0.5f), mark("c")));
    harness.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getPosition(), Point(8, 9));
}

TEST_F(ActionTimingTest, RepeatEndsAfterExactlyItsPasses) {
    struct Case {
        unsigned times;
        float pass;
        int expectedFrameOfEnd;
    };
    // Twenty passes of 0.03 s make 0.6 s, or 36 frames; rounding each pass of 1.8 frames up to 2
    // would give 40. Passes of no length all fit into frame 1, and zero times ends there without a
    // pass.
    for (Case c :
         {Case{3, 0.05f, 9}, Case{4, 0, 1}, Case{1, 0.3f, 18}, Case{20, 0.03f, 36}, Case{0, 0.1f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.times << " x " << c.pass);
        int passes = 0;
        bool ended = false;
        node->runAction(Sequence::create(
            Repeat::create(Sequence::create(DelayTime::create(c.pass), CallFunc::create([&] { ++passes; })),
                           c.times),
            CallFunc::create([&] { ended = true; })));
        EXPECT_EQ(framesUntil([&] { return ended; }), c.expectedFrameOfEnd);
        EXPECT_EQ(passes, static_cast<int>(c.times));
    }
}

TEST_F(ActionTimingTest, LongRepeatKeepsEveryPassOnItsFrame) {
    // Over a minute the rounding of float frame times adds up; each pass still ends on its own frame.
    for (float pass : {0.05f, 0.1f, 0.45f, 1.1f}) {
        SCOPED_TRACE(pass);
        int frame = 0;
        std::vector<int> frames;
        // Even at 0.05 s, 3000 passes take 150 s, so the repeat cannot end within the minute
        // watched.
        node->runAction(Repeat::create(
            Sequence::create(DelayTime::create(pass), CallFunc::create([&] { frames.push_back(frame); })),
            3000));
        for (frame = 1; frame <= 3600; ++frame) harness.step();
        // Rounded, not cut off: a float product just below 27 would otherwise become 26 for 0.45
        // s.
        const int framesPerPass = static_cast<int>(std::lround(pass * 60));
        std::vector<int> expected;
        for (int end = framesPerPass; end <= 3600; end += framesPerPass) expected.push_back(end);
        EXPECT_EQ(frames, expected);
        node->stopAllActions();
    }
}

TEST_F(ActionTimingTest, RepeatForeverKeepsItsPhase) {
    struct Case {
        float pass;
        int frames;
        // Counts completed passes only: 540 frames are 9 s, and 9 / 0.54 is 16.7, so 16 are
        // expected. A pass of no length comes once a frame, unlike in a counted repeat, because an
        // endless one would otherwise never let the frame finish.
        int expectedPasses;
    };
    // A pass of 1.5 frames must come 40 times a second, not once every two frames.
    for (Case c : {Case{0.025f, 60, 40}, Case{0.05f, 600, 200}, Case{0.07f + 0.07f + 0.33f + 0.07f, 540, 16},
                   Case{0, 10, 10}}) {
        SCOPED_TRACE(c.pass);
        int passes = 0;
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(c.pass), CallFunc::create([&] { ++passes; }))));
        harness.step(c.frames);
        EXPECT_EQ(passes, c.expectedPasses);
        node->stopAllActions();
    }
}

TEST_F(ActionTimingTest, RepeatForeverOfMovesComesBackToTheStart) {
    node->setPosition(40, 300);
    node->runAction(RepeatForever::create(Sequence::create(EaseOut::create(MoveBy::create(2, {0, 5}), 1),
                                                           EaseIn::create(MoveBy::create(2, {0, -5}), 1))));
    harness.step(120);
    EXPECT_EQ(node->getPosition(), Point(40, 305));
    // With the first 120 frames this makes 20 s, or five round trips of 4 s. Relative moves build
    // on the position reached, so float errors can add up; hence the tolerance.
    harness.step(120 * 9);
    EXPECT_NEAR(node->getPositionY(), 300, 1e-3);
}

TEST_F(ActionTimingTest, ActionsRunAfterTheFrameTheyWereAddedIn) {
    int stepsSeen = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] {
        ++stepsSeen;
        // Adds an action while a frame is being stepped. Had it run in that same frame, the count
        // would be 101 instead of 1.
        if (stepsSeen == 1) node->runAction(CallFunc::create([&] { stepsSeen += 100; }));
    })));
    harness.step();
    EXPECT_EQ(stepsSeen, 1);
    harness.step();
    EXPECT_EQ(stepsSeen, 102);
}

TEST_F(ActionTimingTest, FinishedOrStoppedActionIsNotFoundByTag) {
    Action* move = MoveBy::create(0.1f, {60, 0});
    move->setTag(7);
    node->runAction(move);
    // The move lasts 6 frames: it is still listed after 5, and the sixth ends it without any stop
    // call.
    harness.step(5);
    EXPECT_EQ(node->getActionByTag(7), move);
    harness.step();
    EXPECT_EQ(node->getActionByTag(7), nullptr);

    Action* jump = JumpBy::create(0.5f, {0, 0}, 100, 1);
    jump->setTag(100);
    node->runAction(jump);
    harness.step(3);
    node->stopActionByTag(100);
    EXPECT_EQ(node->getActionByTag(100), nullptr);
    // Frame 3 of a 30-frame jump is in mid-air; the node must stay there, neither landing nor
    // going back.
    Point frozen = node->getPosition();
    harness.step(3);
    EXPECT_EQ(node->getPosition(), frozen);
}

TEST_F(ActionTimingTest, PausedNodeKeepsItsActionWaiting) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    harness.step(3);
    node->pause();
    harness.step(10);
    EXPECT_EQ(calls, 0);
    node->resume();
    // Three of the wait's 6 frames passed before the pause and the 10 paused ones do not count, so
    // 3 remain.
    EXPECT_EQ(framesUntil([&] { return calls > 0; }), 3);
}

TEST_F(ActionTimingTest, AnActionAlreadyRunningIsRefusedButACopyOrALaterRunIsNot) {
    const std::string refusal = "an action that is already running was run again; refused (run a clone)";
    Node* other = Node::create();
    scene->addChild(other);
    struct Case {
        const char* name;
        Node* secondTarget;
    };
    const Case cases[] = {{"same node", node}, {"other node", other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(Point(0, 0));
        harness.log().clear();
        // Held here because the action finishes during the case and is then run again.
        RefPtr<Action> move(MoveBy::create(0.5f, Point(60, 0)));
        node->runAction(move.get());
        c.secondTarget->runAction(move.get());
        EXPECT_EQ(harness.log().count(refusal), 1u);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
        harness.step(15);  // a quarter of a second
        // 15 of 30 frames give half of 60; an action advanced twice a frame would already be at
        // 60.
        EXPECT_NEAR(node->getPosition().x, 30, 1e-3) << "moved at its own speed";
        harness.step(30);
        EXPECT_NEAR(node->getPosition().x, 60, 1e-3);
        node->runAction(move.get());  // done, so it may run again
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        // A clone is an action of its own, so it may run beside `move` on the same node without
        // another refusal.
        node->runAction(move->clone());
        EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
        EXPECT_EQ(harness.log().count(refusal), 1u);
        node->stopAllActions();
    }
}

}  // namespace
}  // namespace engine

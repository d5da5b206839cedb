/*
 * Checks easing both by sampling curve values directly and by running eased moves, scales and
 * fades on a node frame by frame. The table from curves() serves both: an entry wraps whichever
 * inner action it is handed, so one curve can be read over a plain delay or played over a real
 * move. The step counts rest on 60 steps to the second, so 0.3 seconds is 18 steps and step 9 is
 * half-way.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/actions/ActionTestFixture.h"

namespace engine {
namespace {

using EaseTest = ActionTest;

struct Curve {
    std::string name;
    std::function<ActionEase*(ActionInterval*)> make;
    std::vector<std::pair<float, float>> points;  // (t, ease(t)) besides the ends
};

// The expected values follow t^rate for ease in and t^(1/rate) for ease out; in-out joins two
// half-size curves at 0.5. With rate 2, in-out at 0.25 gives 0.5 * (2 * 0.25)^2 = 0.125, and at
// 0.75 it gives 1 - 0.125 = 0.875. Back out goes beyond 1 before it settles.
std::vector<Curve> curves() {
    return {
        {"ease in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {{0.5f, 0.25f}, {0.1f, 0.01f}}},
        {"ease in 1.2", [](ActionInterval* a) { return EaseIn::create(a, 1.2f); }, {{0.5f, 0.4352753f}}},
        {"ease in 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, {{0.5f, 0.125f}}},
        {"ease in 1 is linear", [](ActionInterval* a) { return EaseIn::create(a, 1); }, {{0.3f, 0.3f}}},
        {"ease out 2",
         [](ActionInterval* a) { return EaseOut::create(a, 2); },
         {{0.25f, 0.5f}, {0.81f, 0.9f}}},
        {"ease out 1.5", [](ActionInterval* a) { return EaseOut::create(a, 1.5f); }, {{0.5f, 0.6299605f}}},
        {"ease in-out 2",
         [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"ease in-out 3",
         [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         {{0.25f, 0.0625f}, {0.5f, 0.5f}}},
        {"back out",
         [](ActionInterval* a) { return EaseBackOut::create(a); },
         {{0.5f, 1.0876975f}, {0.25f, 0.8174097f}, {0.9f, 1.0143142f}}},
        {"cubic in",
         [](ActionInterval* a) { return EaseCubicActionIn::create(a); },
         {{0.5f, 0.125f}, {0.2f, 0.008f}}},
    };
}

TEST_F(EaseTest, EndsAreExactAndInnerPointsMatch) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        RefPtr<ActionEase> ease(curve.make(DelayTime::create(1)));
        // Both ends are compared exactly, because an error there would leave a finished action
        // slightly off its target.
        EXPECT_EQ(ease->ease(0), 0.0f);
        EXPECT_EQ(ease->ease(1), 1.0f);
        for (auto [t, expected] : curve.points) EXPECT_NEAR(ease->ease(t), expected, 1e-6) << "at " << t;
    }
}

TEST_F(EaseTest, RateAtOrBelowZeroIsReportedAndTakenAsLinear) {
    LogCapture& log = harness.log();
    log.clear();
    // Ease out needs 1 / rate, which 0 does not have; with 1 used instead, 0.3 stays 0.3.
    RefPtr<EaseOut> ease(EaseOut::create(DelayTime::create(1), 0));
    EXPECT_FLOAT_EQ(ease->ease(0.3f), 0.3f);
    EXPECT_EQ(log.messages("assert"),
              (std::vector<std::string>{"actions: ease rate must be above 0; using 1"}));
}

TEST_F(EaseTest, NullInnerActionsAreReported) {
    LogCapture& log = harness.log();
    log.clear();
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    FiniteTimeAction* missing = nullptr;
    // The null entry is passed over and the others still count: 0.5 + 0.25 in sequence, 0.5 side
    // by side.
    RefPtr<Sequence> sequence(Sequence::create(DelayTime::create(0.5f), missing, DelayTime::create(0.25f)));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    RefPtr<Spawn> spawn(Spawn::create(missing, DelayTime::create(0.5f)));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    // Four refused creations give one message each, and the sequence and the spawn add one each.
    EXPECT_EQ(log.messages("assert").size(), 6u);
}

TEST_F(EaseTest, EaseKeepsTheDurationAndChangesOnlyTheTimeCurve) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        node->setPosition(0, 0);
        ActionEase* ease = curve.make(MoveTo::create(0.3f, {100, -50}));
        EXPECT_FLOAT_EQ(ease->getDuration(), 0.3f);
        // Read before the run, because nothing here holds the action and it may be gone once it
        // finishes.
        float halfWay = ease->ease(0.5f);
        node->runAction(ease);
        // Step 9 of 18: ease in 2 has the node at (25, -12.5), while back out is already past the
        // target at about x = 108.8. Step 17 must still be running and step 18 must land exactly.
        harness.step(9);
        EXPECT_NEAR(node->getPositionX(), 100 * halfWay, 1e-3);
        EXPECT_NEAR(node->getPositionY(), -50 * halfWay, 1e-3);
        harness.step(8);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        harness.step();
        EXPECT_EQ(node->getPosition(), Point(100, -50));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EaseTest, BackOutOvershootsAndSettles) {
    // The help picture: a move with back-out easing rises past its place and comes back to it.
    node->setPosition(160, 900);
    node->runAction(EaseBackOut::create(MoveTo::create(0.5f, {160, 568})));
    float lowest = 900;
    for (int frame = 0; frame < 30; ++frame) {
        harness.step();
        lowest = std::min(lowest, node->getPositionY());
    }
    // The move covers 332 units and back out peaks near 1.1, so the node dips about 33 units below
    // 568; 20 leaves slack.
    EXPECT_LT(lowest, 568 - 20);
    EXPECT_EQ(node->getPosition(), Point(160, 568));
}

TEST_F(EaseTest, EasedSpawnAndSequenceReachTheirEnds) {
    // The closing ring: scale and fade together under one ease, then removal.
    bool destroyed = false;
    ProbeNode* ring = ProbeNode::create(&destroyed);
    scene->addChild(ring);
    ring->setScale(3);
    ring->setOpacity(0);
    ring->runAction(Sequence::create(
        EaseIn::create(Spawn::create(ScaleTo::create(0.3f, 0), FadeTo::create(0.3f, 255)), 3),
        RemoveSelf::create()));
    harness.step(9);
    EXPECT_NEAR(ring->getScale(), 3 - 3 * 0.125f, 1e-4);
    EXPECT_EQ(ring->getOpacity(), 32);  // 255 / 8, rounded
    harness.step(8);
    EXPECT_FALSE(destroyed);
    // Step 18 ends the spawn and also runs the removal, so the ring must be gone without a further
    // step.
    harness.step();
    EXPECT_TRUE(destroyed);

    // The pop of dialogs: 0 -> 1.1 -> 1.0, eased in and out.
    node->setScale(0);
    node->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.1f, 1.1f), 1.5f),
                                     EaseIn::create(ScaleTo::create(0.1f, 1.0f), 1.5f)));
    // Six steps are 0.1 seconds; the second scale starts from the 1.1 that the first one reached.
    harness.step(6);
    EXPECT_FLOAT_EQ(node->getScale(), 1.1f);
    harness.step(6);
    EXPECT_EQ(node->getScale(), 1.0f);
}

}  // namespace
}  // namespace engine

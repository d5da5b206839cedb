/*
 * Checks the helpers for random numbers, text, rectangles and sprites, and plays the stock
 * animations against expected poses. The pure helpers run from tables of cases, while the tests
 * that create nodes use the engine fixture. Animations either run in a scene frame by frame or are
 * stepped directly by expectPoses, which picks the exact times. The random generator is shared
 * state, so a test that needs a known value seeds it, draws, and seeds it again before the code
 * under test draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AnimationBuilder.h"
#include "BlocksTest.h"
#include "Vask.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace blockstest {
namespace {

// The ends a and b are in the order they are passed; results must lie from lo, included, up to hi,
// excluded.
struct RangeCase {
    float a, b, lo, hi;
};

TEST(VaskRandom, RangerandStaysInTheHalfOpenRangeWhicheverWayRoundTheEndsCome) {
    const RangeCase cases[] = {{1, 3, 1, 3}, {3, 1, 1, 3}, {0, 0.5f, 0, 0.5f}, {-2, 2, -2, 2}};
    for (const RangeCase& c : cases) {
        // Seeding anew for each case makes its 2000 draws repeatable, so a failure comes back on
        // the next run.
        engine::Random::seed(7);
        for (int i = 0; i < 2000; ++i) {
            float v = vask::rangerand(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LT(v, c.hi) << c.a << ".." << c.b;
        }
    }
    // Equal ends leave the half-open range empty, so this pair cannot go through the table; the
    // end itself is expected.
    EXPECT_EQ(vask::rangerand(2, 2), 2.0f);
}

TEST(VaskRandom, RandIsTheSourceModuloTenMillion) {
    engine::Random::seed(3);
    // Takes the raw number first, then rewinds the generator so that rand() consumes the same one.
    // A raw value of 12345678 would give 2345678 / 10000000, about 0.2346.
    uint32_t raw = engine::Random::next();
    engine::Random::seed(3);
    EXPECT_FLOAT_EQ(vask::rand(), static_cast<float>(raw % 10000000) / 10000000.0f);
}

struct SplitCase {
    std::string text, delimiter;
    std::vector<std::string> pieces;
};

TEST(VaskText, SplitDropsEmptyPiecesAndContinuesAfterTheWholeDelimiter) {
    // Empty pieces vanish at the start, in the middle and at the end, and an empty text gives no
    // pieces at all. With "::" the text "a::b:c" splits into "a" and "b:c", because a single colon
    // is not the delimiter.
    const SplitCase cases[] = {
        {"a,,b,", ",", {"a", "b"}},     {",a", ",", {"a"}},     {"a/b/c", "/", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},          {"", ",", {}},          {",,,", ",", {}},
        {"a::b:c", "::", {"a", "b:c"}}, {"::::x", "::", {"x"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(vask::split(c.text, c.delimiter), c.pieces) << c.text;
}

struct ReplaceCase {
    std::string text, from, to, result;
};

TEST(VaskText, ReplaceDoesNotRescanWhatItInserted) {
    // In the first case each "a" becomes "ba"; searching the inserted text again would find a new
    // "a" every time and never finish. An empty search text leaves the input as it is.
    const ReplaceCase cases[] = {
        {"aaa", "a", "ba", "bababa"},
        {"a/b", "/", "\n", "a\nb"},
        {"[AREA_NAME] and [AREA_NAME]", "[AREA_NAME]", "Moon", "Moon and Moon"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"abab", "ab", "", ""},
    };
    for (const ReplaceCase& c : cases) EXPECT_EQ(vask::replace(c.text, c.from, c.to), c.result) << c.text;
}

struct SquareCase {
    engine::Point p;
    int size;
    engine::Rect square;
};

TEST(VaskGeometry, SquaresAndGrownRectangles) {
    // Half the size is a whole number: 25 gives 12, so 10 becomes -2, and 3 gives 1, so 5.5
    // becomes 4.5. The square keeps its full size, and the point's own fraction is not rounded.
    const SquareCase squares[] = {
        {{10, 10}, 25, {-2, -2, 25, 25}},
        {{100, 100}, 48, {76, 76, 48, 48}},
        {{0, 0}, 40, {-20, -20, 40, 40}},
        {{5.5f, 0}, 3, {4.5f, -1, 3, 3}},
    };
    for (const SquareCase& c : squares) EXPECT_EQ(vask::getSquareFrompPt(c.p, c.size), c.square) << c.size;
    // The rectangle grows by 10 and 4 in total around the same centre, so the origin moves back by
    // half of each: 10 - 5 = 5 and 20 - 2 = 18.
    EXPECT_EQ(vask::relativerect(engine::Rect(10, 20, 30, 40), 10, 4), engine::Rect(5, 18, 40, 44));
    // A quarter of the way from 2 to 6: 2 + 4 * 0.25 = 3.
    EXPECT_FLOAT_EQ(vask::ratioValue(2, 6, 0.25f), 3);
}

class VaskNodesTest : public BlocksTest {};

TEST_F(VaskNodesTest, OverlayCoversTheVisibleArea) {
    engine::Sprite* overlay = vask::makeOverlay(engine::Color3B{10, 20, 30});
    EXPECT_EQ(overlay->getContentSize(), engine::Director::getInstance()->getVisibleSize());
    EXPECT_EQ(overlay->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{10, 20, 30}));
}

TEST_F(VaskNodesTest, MissingFrameOrPictureGivesAnEmptySpriteAndALogLine) {
    engine::Sprite* noFrame = vask::makeSprite("nowhere.png");
    ASSERT_NE(noFrame, nullptr);
    EXPECT_EQ(noFrame->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(log().contains("sprite: no sprite frame nowhere.png; showing an empty sprite"));
    // The cast selects the overload that takes a frame; a null frame must still yield a sprite.
    ASSERT_NE(vask::makeSprite(static_cast<engine::SpriteFrame*>(nullptr)), nullptr);
    engine::Sprite* noFile = vask::makeSpriteFromFile("absent_picture.png");
    ASSERT_NE(noFile, nullptr);
    EXPECT_TRUE(
        log().contains("sprite: cannot load the picture absent_picture.png; showing an empty sprite"));

    // The atlas is loaded last, so the same call that gave an empty sprite now gives one of the
    // frame's size.
    loadBlocksAtlas();
    EXPECT_EQ(vask::makeSprite("gun.png")->getContentSize(), engine::Size(8, 24));
}

TEST_F(VaskNodesTest, StockAnimationsEndWhereTheyShould) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* pressed = engine::Node::create();
    engine::Node* popped = engine::Node::create();
    scene->addChild(pressed);
    scene->addChild(popped);
    pressed->runAction(AnimationBuilder::touchButton());
    popped->setScale(0);
    popped->runAction(AnimationBuilder::pop(1.0f, 0.1f));
    harness().step(6);  // 0.1 s: the pop has overshot
    EXPECT_NEAR(popped->getScaleX(), 1.1f, 1e-4);
    // The way back from the overshoot takes another 0.1 s, or six frames; the seventh leaves room
    // for rounding. The 0.15 s button animation has ended by then as well.
    harness().step(7);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1);
    EXPECT_FLOAT_EQ(pressed->getScaleY(), 1);
    EXPECT_FLOAT_EQ(popped->getScale(), 1);
    EXPECT_EQ(pressed->getNumberOfRunningActions(), 0u);
}

// A pose the node must be in a given time after the animation started (scale per axis, rotation,
// position). The half-way poses tell an ease-in (t^rate) from an ease-out (t^(1/rate)).
struct Pose {
    // Seconds since the animation started, not since the previous pose, so the poses of a case
    // must be listed in rising order.
    double time;
    float scaleX, scaleY, rotation;
    engine::Point position;
};

struct StockCase {
    const char* name;
    // A factory rather than an action, so each action is created when its case runs.
    std::function<engine::Action*()> make;
    std::vector<Pose> poses;
};

// Runs `action` on a fresh node at (0, 0) and checks each pose in turn.
void expectPoses(engine::Action* made, const std::vector<Pose>& poses) {
    // Neither the action nor the node joins a scene, so these references are what keeps both alive
    // through the loop.
    engine::RefPtr<engine::Action> action = made;
    engine::RefPtr<engine::Node> node = engine::Node::create();
    // Driving the action by hand allows samples between frames, such as 0.035 s.
    action->startWithTarget(node.get());
    double now = 0;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message() << "at " << pose.time << " s");
        // The action wants the time passed since the last step: poses at 0.05 and 0.1 s give two
        // steps of 0.05.
        action->step(static_cast<float>(pose.time - now));
        now = pose.time;
        EXPECT_NEAR(node->getScaleX(), pose.scaleX, 1e-4);
        EXPECT_NEAR(node->getScaleY(), pose.scaleY, 1e-4);
        EXPECT_NEAR(node->getRotation(), pose.rotation, 1e-3);
        EXPECT_NEAR(node->getPositionX(), pose.position.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), pose.position.y, 1e-4);
    }
}

TEST_F(VaskNodesTest, StockAnimationsPassThroughTheirPoses) {
    // Progress at half time: about 0.435 for an ease-in of rate 1.2 and 0.561 for the ease-out,
    // against 0.354 and 0.630 for rate 1.5.
    const float in12 = std::pow(0.5f, 1.2f), out12 = std::pow(0.5f, 1 / 1.2f);
    const float in15 = std::pow(0.5f, 1.5f), out15 = std::pow(0.5f, 1 / 1.5f);
    // Taking pop(2, 0.5) as an example, the scale climbs from 1 to 2.2, a tenth past its goal, in
    // 0.5 s and settles at 2 after another 0.5 s. At 0.25 s the ease-out gives 1 + 1.2 * 0.630,
    // about 1.756. Poses later than one round, such as 6 s for activeAreaIcon, check that the
    // animation repeats.
    const StockCase cases[] = {
        {"touchButton",
         [] { return AnimationBuilder::touchButton(); },
         {{0.05, 0.95f, 1.05f, 0, {}}, {0.1, 1.05f, 0.95f, 0, {}}, {0.15, 1, 1, 0, {}}}},
        {"shakeTree",
         [] { return AnimationBuilder::shakeTree(); },
         {{0.05, 0.95f, 1.05f, 0, {}}, {0.1, 1.05f, 0.95f, 0, {}}, {0.15, 1, 1, 0, {}}}},
        {"moldDance",
         [] { return AnimationBuilder::moldDance(); },
         {{0.035, 1 + 0.2f * in12, 1 - 0.1f * in12, 0, {}},
          {0.07, 1.2f, 0.9f, 0, {}},
          {0.14, 1, 1, 0, {}},
          {0.47, 1, 1, 0, {}},
          {0.54, 0.9f, 1.2f, 0, {}},
          {0.61, 1.2f, 0.9f, 0, {}}}},
        {"waitStartBtn",
         [] { return AnimationBuilder::waitStartBtn(); },
         {{0.3, 1 + 0.05f * in12, 1 - 0.1f * in12, 0, {}},
          {0.6, 1.05f, 0.9f, 0, {}},
          {1.2, 1, 1, 0, {}},
          {1.5, 1 - 0.05f * out12, 1 + 0.1f * out12, 0, {}},
          {1.8, 0.95f, 1.1f, 0, {}},
          {2.4, 1, 1, 0, {}},
          {3.0, 1.05f, 0.9f, 0, {}}}},
        {"activeAreaIcon",
         [] { return AnimationBuilder::activeAreaIcon(); },
         {{1, 1, 1, 0, {0, 2.5f}}, {2, 1, 1, 0, {0, 5}}, {4, 1, 1, 0, {0, 0}}, {6, 1, 1, 0, {0, 5}}}},
        {"pop",
         [] { return AnimationBuilder::pop(2, 0.5f); },
         {{0.25, 1 + 1.2f * out15, 1 + 1.2f * out15, 0, {}},
          {0.5, 2.2f, 2.2f, 0, {}},
          {0.75, 2.2f - 0.2f * in15, 2.2f - 0.2f * in15, 0, {}},
          {1.0, 2, 2, 0, {}}}},
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoses(c.make(), c.poses);
    }
}

TEST_F(VaskNodesTest, TreeSwaysAtOnePaceDrawnOnce) {
    engine::Random::seed(11);
    // Finds the pace that waitTree will draw from the same seed. This holds only while the pace is
    // the first number the builder takes from the generator.
    const double t = vask::rangerand(1.5f, 3.5f);
    engine::Random::seed(11);
    // With a pace of 2 s the tree would lean 6 degrees at 2 s, stand upright at 4 s and lean -6 at
    // 6 s. A fresh draw for a later leg would miss the later poses.
    expectPoses(AnimationBuilder::waitTree(), {{t * 0.5, 1, 1, 3, {}},
                                               {t, 1, 1, 6, {}},
                                               {t * 2, 1, 1, 0, {}},
                                               {t * 3, 1, 1, -6, {}},
                                               {t * 4, 1, 1, 6, {}},
                                               {t * 6, 1, 1, -6, {}}});
}

TEST_F(VaskNodesTest, RandPlaceLandsInsideTheSquare) {
    engine::Scene* scene = runEmptyScene();
    for (int i = 0; i < 20; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        // A square of side 10 around (100, 50) spans 95 to 105 and 45 to 55, with the upper ends
        // excluded. One frame is enough, as the node is placed at once.
        node->runAction(AnimationBuilder::randPlace(engine::Point(100, 50), 10));
        harness().step();
        EXPECT_GE(node->getPositionX(), 95);
        EXPECT_LT(node->getPositionX(), 105);
        EXPECT_GE(node->getPositionY(), 45);
        EXPECT_LT(node->getPositionY(), 55);
    }
}

}  // namespace
}  // namespace blockstest

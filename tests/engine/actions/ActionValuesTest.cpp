/*
 * Checks what actions do to a node's position, scale, rotation, opacity, colour and visibility. A
 * snapshot struct carries the state both ways: a case's start is written to the node, the action
 * runs for a set number of frames, and the node is read back and compared. The last two tests turn
 * to clones, which must keep parameters and tag, start from their own beginning, and match their
 * original frame by frame on a second node.
 */
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestFixture.h"

namespace engine {
namespace {

using ActionValuesTest = ActionTest;

// What a node looks like; only the fields a case names are compared.
struct Look {
    Point position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool visible = true;
};

Look lookOf(const Node* node) {
    // Filled by position, so the order must follow the fields of Look.
    return {node->getPosition(), node->getScaleX(), node->getScaleY(), node->getRotation(),
            node->getOpacity(),  node->getColor(),  node->isVisible()};
}

void apply(const Look& look, Node* node) {
    node->setPosition(look.position);
    node->setScale(look.scaleX, look.scaleY);
    node->setRotation(look.rotation);
    node->setOpacity(look.opacity);
    node->setColor(look.color);
    node->setVisible(look.visible);
}

// Half-way values may be off by float rounding; end values must be exact.
void expectLook(const Look& actual, const Look& expected, bool exact) {
    // A slack of 0 makes EXPECT_NEAR demand equal values. All fields are compared, so an action
    // that disturbs a property it should leave alone fails too.
    const float slack = exact ? 0.0f : 1e-3f;
    EXPECT_NEAR(actual.position.x, expected.position.x, slack);
    EXPECT_NEAR(actual.position.y, expected.position.y, slack);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, slack);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, slack);
    EXPECT_NEAR(actual.rotation, expected.rotation, slack);
    // Whole numbers get no slack even half-way, so the rounding of fades and tints is tested as
    // well.
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
    EXPECT_EQ(actual.visible, expected.visible);
}

Look at(float x, float y) {
    Look look;
    look.position = {x, y};
    return look;
}

Look scaled(float x, float y) {
    Look look;
    look.scaleX = x;
    look.scaleY = y;
    return look;
}

Look turned(float degrees) {
    Look look;
    look.rotation = degrees;
    return look;
}

Look faded(uint8_t opacity) {
    Look look;
    look.opacity = opacity;
    return look;
}

Look tinted(Color3B color) {
    Look look;
    look.color = color;
    return look;
}

TEST_F(ActionValuesTest, ValueActionsHalfWayAndAtTheEnd) {
    struct Case {
        std::string name;
        Look start;
        std::function<FiniteTimeAction*()> make;  // every action lasts 0.3 s
        Look halfWay;                             // after 9 frames
        Look end;                                 // after 18 frames
    };
    // Turns take the shorter way and must end on the exact angle asked for, so it is the start
    // that shifts by a full turn. From 350 to 10 the node passes 0, as if from -10; from 10 to 350
    // it passes 360, as if from 370; from 0 to -180 it passes -270, as if from -360. Halves round
    // up: a fade from 0 to 255 shows 128 for 127.5, a tint from 255 to 150 shows 203 for 202.5.
    const std::vector<Case> cases = {
        {"move to", at(3.7f, -12.1f),
         [] {
             return MoveTo::create(0.3f, {103.7f, 87.9f});
         },
         at(53.7f, 37.9f), at(103.7f, 87.9f)},
        {"move by", at(3, 4),
         [] {
             return MoveBy::create(0.3f, {0, 5});
         },
         at(3, 6.5f), at(3, 9)},
        {"scale to x and y", scaled(1, 1), [] { return ScaleTo::create(0.3f, 1.2f, 0.9f); },
         scaled(1.1f, 0.95f), scaled(1.2f, 0.9f)},
        {"scale to one value", scaled(3, 1), [] { return ScaleTo::create(0.3f, 0); }, scaled(1.5f, 0.5f),
         scaled(0, 0)},
        {"scale by", scaled(1.5f, 0.5f), [] { return ScaleBy::create(0.3f, 2, 3); }, scaled(2.25f, 1),
         scaled(3, 1.5f)},
        {"rotate by", turned(45), [] { return RotateBy::create(0.3f, -90); }, turned(0), turned(-45)},
        {"rotate to, plain", turned(0), [] { return RotateTo::create(0.3f, 6); }, turned(3), turned(6)},
        {"rotate to across 0", turned(350), [] { return RotateTo::create(0.3f, 10); }, turned(0), turned(10)},
        {"rotate to the short way back", turned(10), [] { return RotateTo::create(0.3f, 350); }, turned(360),
         turned(350)},
        {"rotate to a half turn goes clockwise", turned(0), [] { return RotateTo::create(0.3f, -180); },
         turned(-270), turned(-180)},
        {"fade to", faded(255), [] { return FadeTo::create(0.3f, 55); }, faded(155), faded(55)},
        {"fade in", faded(0), [] { return FadeIn::create(0.3f); }, faded(128), faded(255)},
        {"fade out", faded(120), [] { return FadeOut::create(0.3f); }, faded(60), faded(0)},
        {"tint to", tinted({255, 255, 255}), [] { return TintTo::create(0.3f, 255, 150, 150); },
         tinted({255, 203, 203}), tinted({255, 150, 150})},
        {"tint to from black", tinted({0, 0, 0}),
         [] {
             return TintTo::create(0.3f, Color3B{10, 100, 255});
         },
         tinted({5, 50, 128}), tinted({10, 100, 255})},
        {"jump on the spot", at(10, 10),
         [] {
             return JumpBy::create(0.3f, {0, 0}, 20, 1);
         },
         at(10, 30), at(10, 10)},
        {"two jumps land half-way", at(0, 0),
         [] {
             // At half time the first of the two hops has just landed, so y is 0 while x is
             // half-way.
             return JumpBy::create(0.3f, {40, 0}, 20, 2);
         },
         at(20, 0), at(40, 0)},
        {"jump to", at(0, 0),
         [] {
             // The arc is added to the straight line: -3.85 at its middle, plus the height of 100,
             // gives 96.15.
             return JumpTo::create(0.3f, {100.3f, -7.7f}, 100, 1);
         },
         at(50.15f, 96.15f), at(100.3f, -7.7f)},
        {"no hops", at(0, 0),
         [] {
             // With no hops the height of 50 adds nothing, and only the straight move is left.
             return JumpBy::create(0.3f, {0, 10}, 50, 0);
         },
         at(0, 5), at(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the action runs, since actions such as FadeOut begin from what they find: 120
        // gives 60 half-way.
        apply(c.start, node);
        node->runAction(c.make());
        harness.step(9);
        expectLook(lookOf(node), c.halfWay, false);
        harness.step(9);
        expectLook(lookOf(node), c.end, true);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionValuesTest, InstantActionsTakeEffectOnTheirFrame) {
    struct Case {
        std::string name;
        Look start;
        std::function<FiniteTimeAction*()> make;
        Look after;
    };
    Look hidden;
    hidden.visible = false;
    const std::vector<Case> cases = {
        {"show", hidden, [] { return Show::create(); }, Look{}},
        {"hide", Look{}, [] { return Hide::create(); }, hidden},
        {"place", at(1, 2),
         [] {
             return Place::create({-3.5f, 400});
         },
         at(-3.5f, 400)},
        {"zero-length move", at(1, 2),
         [] {
             return MoveTo::create(0, {5, 6});
         },
         at(5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.start, node);
        node->runAction(c.make());
        expectLook(lookOf(node), c.start, true);  // nothing before the next frame
        harness.step();
        expectLook(lookOf(node), c.after, true);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionValuesTest, CloneCopiesParametersAndTagButNotProgress) {
    Node* other = Node::create();
    scene->addChild(other);
    // Starts elsewhere than `node`, so a copy that took over the original's starting point would
    // end at 10 instead of 110.
    other->setPosition(100, 0);

    auto* original = Sequence::create(MoveBy::create(0.1f, {10, 0}), ScaleTo::create(0.1f, 2));
    original->setTag(42);
    node->runAction(original);
    harness.step(9);  // the move is over, the scale half-way

    // Cloned in mid-run, so that there is progress which the copy must not take over.
    auto* copy = original->clone();
    EXPECT_EQ(copy->getTag(), 42);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
    other->runAction(copy);
    // Brings the original to the last of its 12 frames, but the copy only to its third.
    harness.step(3);
    // The copy starts at its own beginning from its own node; the original carries on untouched.
    EXPECT_EQ(node->getPosition(), Point(10, 0));
    EXPECT_EQ(node->getScale(), 2.0f);
    // Half of the copy's own move, 100 + 5; its scaling has not begun, so the scale is still 1.
    EXPECT_NEAR(other->getPositionX(), 105, 1e-3);
    EXPECT_EQ(other->getScale(), 1.0f);
    harness.step(9);
    EXPECT_EQ(other->getPosition(), Point(110, 0));
    EXPECT_EQ(other->getScale(), 2.0f);
}

TEST_F(ActionValuesTest, ClonesOfEveryKindRunLikeTheirOriginal) {
    struct Case {
        std::string name;
        std::function<Action*()> make;
    };
    // A call leaves no trace in a node's look, so its runs are counted instead.
    int calls = 0;
    const std::vector<Case> cases = {
        {"call", [&] { return CallFunc::create([&] { ++calls; }); }},
        {"jump",
         [] {
             return JumpTo::create(0.2f, {30, 40}, 10, 2);
         }},
        {"tint", [] { return TintTo::create(0.2f, 1, 2, 3); }},
        {"fade in", [] { return FadeIn::create(0.2f); }},
        {"rotate to", [] { return RotateTo::create(0.2f, 200); }},
        {"scale by", [] { return ScaleBy::create(0.2f, 3, 4); }},
        {"repeat",
         [] {
             return Repeat::create(MoveBy::create(0.05f, {1, 2}), 3);
         }},
        {"spawn",
         [] {
             return Spawn::create(FadeOut::create(0.1f), MoveTo::create(0.2f, {5, 5}), Hide::create());
         }},
        {"eases",
         [] {
             // Four stretches of 6 frames on different properties, so a mismatch shows in its own
             // stretch. The clone must carry the ease and its setting as well as the action
             // inside.
             return Sequence::create(EaseInOut::create(MoveBy::create(0.1f, {7, 0}), 2),
                                     EaseBackOut::create(ScaleTo::create(0.1f, 0.5f)),
                                     EaseCubicActionIn::create(RotateBy::create(0.1f, 33)),
                                     EaseOut::create(FadeTo::create(0.1f, 9), 3));
         }},
        {"repeat forever",
         [] {
             // Never ends by itself, so the comparison covers seven full passes of 6 frames and
             // half of an eighth.
             return RepeatForever::create(Sequence::create(MoveBy::create(0.1f, {3, 0}), Show::create()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* first = Node::create();
        Node* second = Node::create();
        scene->addChild(first);
        scene->addChild(second);
        Action* original = c.make();
        original->setTag(5);
        // Cloned before either runs, so both start in the same frame.
        Action* copy = original->clone();
        EXPECT_EQ(copy->getTag(), 5);
        first->runAction(original);
        second->runAction(copy);
        calls = 0;
        // The longest finite case, the eases, ends in frame 24, so 45 frames also compare the
        // state after the end.
        for (int frame = 0; frame < 45; ++frame) {
            harness.step();
            // Exact even in mid-run, because both nodes start alike and should go through the same
            // arithmetic.
            expectLook(lookOf(second), lookOf(first), true);
        }
        if (c.name == "call") {
            EXPECT_EQ(calls, 2);
        }
    }
}

}  // namespace
}  // namespace engine

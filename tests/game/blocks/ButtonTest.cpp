/*
 * Taps picture and text buttons on a running scene and checks which touches they take, what they
 * call and what they show. Beneath the buttons lies a listener that counts the touches reaching
 * it, so a touch was taken by a button exactly when that counter stands still. The tests cover the
 * hit area, replaced functions and sprites, the press action, and a button that disappears during
 * its own touch.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationBuilder.h"
#include "BlocksTest.h"
#include "Vask.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/render/Sprite.h"

namespace blockstest {
namespace {

// One tap at a button centred on (100, 100) with the given touch size, and whether it should hit.
struct HitCase {
    float touchSize;
    engine::Point touch;
    bool hit;
};

class ButtonTest : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        loadBlocksAtlas();
        scene = runEmptyScene();
        beneath = countTouchesBeneath();
    }

    // Taps `where` and tells whether the button took the touch (nothing beneath saw it).
    bool tapTakes(const engine::Point& where) {
        // The counter runs on through the whole test, so the tap is judged by the change and not
        // by the total.
        int before = *beneath;
        harness().tap(where);
        return *beneath == before;
    }

    engine::Scene* scene = nullptr;
    int* beneath = nullptr;
};

TEST_F(ButtonTest, SquareHitAreaIgnoresTheSpriteAndTruncatesTheSize) {
    // Around the centre at 100 a size of 48 spans 76 to 124. A size of 25.9 counts as 25 and its
    // half as 12, so the span is 88 to 113. Both edges belong to the area; the misses lie half a
    // point outside.
    const HitCase cases[] = {
        {48, {76, 76}, true},         {48, {124, 124}, true},        {48, {75.5f, 100}, false},
        {48, {100, 124.5f}, false},   {25.9f, {88, 88}, true},       {25.9f, {113, 113}, true},
        {25.9f, {87.5f, 100}, false}, {25.9f, {113.5f, 100}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touchSize << " at " << c.touch.x << "," << c.touch.y);
        VaskButton* button = VaskButton::create();
        button->setNormalSprite(vask::makeSprite("eye_square.png"));  // 100 x 100: larger than the area
        button->setTouchSize(c.touchSize);
        int hits = 0;
        button->setTouchFunc([&] { ++hits; });
        button->setPosition(100, 100);
        scene->addChild(button);
        EXPECT_EQ(tapTakes(c.touch), c.hit);
        EXPECT_EQ(hits, c.hit ? 1 : 0);
        // The next button stands at the same place, so this one has to leave or it could take the
        // next tap.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, HitAreaFollowsTheButtonsWorldPosition) {
    engine::Node* panel = engine::Node::create();
    panel->setPosition(50, 20);
    scene->addChild(panel);
    VaskButton* button = VaskButton::create();
    button->setTouchFunc([] {});
    button->setPosition(100, 100);
    panel->addChild(button);
    // The panel's (50, 20) plus the button's (100, 100) gives (150, 120) on the screen. The bare
    // local position must miss.
    EXPECT_TRUE(tapTakes(engine::Point(150, 120)));
    EXPECT_FALSE(tapTakes(engine::Point(100, 100)));
}

TEST_F(ButtonTest, DisabledOrFunctionlessButtonsLetTouchesThrough) {
    VaskButton* silent = VaskButton::create();
    silent->setPosition(100, 100);
    scene->addChild(silent);
    EXPECT_FALSE(tapTakes(engine::Point(100, 100))) << "no touch function, no listener";
    EXPECT_EQ(silent->getTouchListener(), nullptr);

    // Setting a function gives the button something to call, but while disabled it must let the
    // touch pass. The one hit at the end comes from the tap made after enabling it again.
    int hits = 0;
    silent->setTouchFunc([&] { ++hits; });
    silent->setTouchEnabled(false);
    EXPECT_FALSE(tapTakes(engine::Point(100, 100)));
    silent->setTouchEnabled(true);
    EXPECT_TRUE(tapTakes(engine::Point(100, 100)));
    EXPECT_EQ(hits, 1);
}

TEST_F(ButtonTest, LaterTouchFunctionReplacesTheFirstWithTheSameListener) {
    VaskButton* button = VaskButton::create();
    button->setPosition(100, 100);
    scene->addChild(button);
    std::string pressed;
    button->setTouchFunc([&] { pressed += "a"; });
    engine::EventListenerTouchOneByOne* listener = button->getTouchListener();
    button->setTouchFunc([&] {
        pressed += "b";
        button->setTouchFunc([&] { pressed += "c"; });  // replaced from inside its own call
    });
    EXPECT_EQ(button->getTouchListener(), listener);
    // The first tap runs the second function, which adds b and installs the third; the second tap
    // adds c. The function adding a was replaced before any tap, so it never runs.
    harness().tap(engine::Point(100, 100));
    harness().tap(engine::Point(100, 100));
    EXPECT_EQ(pressed, "bc");
}

TEST_F(ButtonTest, SecondNormalSpriteReplacesTheFirst) {
    VaskButton* button = VaskButton::create();
    engine::Sprite* first = vask::makeSprite("btn_yellow.png");
    engine::Sprite* second = vask::makeSprite("btn_green.png");
    button->setNormalSprite(first);
    button->setNormalSprite(second);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren()[0], second);
    // No frame has been stepped since the sprites were made, so the release pool still holds the
    // replaced one and it can be asked for its parent.
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(ButtonTest, PressActionRunsAsACopyAtEveryHitAndSoundIsPlayed) {
    VaskButton* button = VaskButton::create();
    button->setPosition(100, 100);
    button->setTouchAction(AnimationBuilder::touchButton());
    button->setTouchSound("no_such_sound.wav");
    // A button without a touch function has no listener, so even an empty one is needed for the
    // press to start the action and the sound.
    button->setTouchFunc([] {});
    scene->addChild(button);
    // Began and ended are sent apart so that the middle of the press can be observed: after 2
    // frames the action is still scaling the button, and 10 frames after the release it is over.
    harness().touchBegan(engine::Point(100, 100));
    harness().step(2);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    EXPECT_NE(button->getScaleX(), 1.0f);
    harness().touchEnded(engine::Point(100, 100));
    harness().step(10);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    // The effect is handed to the audio engine (which reports the missing file).
    EXPECT_EQ(log().count("effect no_such_sound.wav: file no_such_sound.wav not found"), 1u);
    harness().tap(engine::Point(100, 100));
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u) << "a fresh copy for the second hit";
}

struct TextHitCase {
    engine::Point touch;
    bool hit;
};

TEST_F(ButtonTest, TextButtonHitsInsideItsScaledBackground) {
    VaskTextButton* button = VaskTextButton::create();
    engine::Sprite* background = vask::makeSprite("btn_yellow.png");  // 60 x 20
    background->setScale(0.5f);
    button->setBGSprite(background);
    button->setLabel("AB", "tiny.fnt", 0.5f);
    button->setTouchFunc([] {});
    button->setPosition(100, 100);
    scene->addChild(button);
    // The 60 x 20 background at half scale covers 30 x 10 points around (100, 100), so x runs from
    // 85 to 115 and y from 95 to 105, edges included.
    const TextHitCase cases[] = {
        {{85, 95}, true},      {{115, 105}, true},     {{100, 100}, true},
        {{84.5f, 100}, false}, {{100, 105.5f}, false},
    };
    for (const TextHitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
        EXPECT_EQ(tapTakes(c.touch), c.hit);
    }
}

TEST_F(ButtonTest, TextButtonDrawsItsLabelOverTheBackgroundAndKeepsTheFirstLabel) {
    VaskTextButton* button = VaskTextButton::create();
    button->setLabel("AB", "tiny.fnt", 0.5f);
    // A second label is ignored, text and scale alike, whereas a second background takes the place
    // of the first.
    button->setLabel("C", "tiny.fnt", 2);
    engine::Sprite* first = vask::makeSprite("btn_yellow.png");
    button->setBGSprite(first);
    button->setBGSprite(vask::makeSprite("btn_green.png"));
    EXPECT_EQ(button->getLabel()->getString(), "AB");
    EXPECT_FLOAT_EQ(button->getLabel()->getScale(), 0.5f);
    EXPECT_EQ(first->getParent(), nullptr);
    // The label was set before the background, yet its holder comes second: the order of the
    // holders, not that of the calls, puts the text on top.
    ASSERT_EQ(button->getChildrenCount(), 2u);
    EXPECT_EQ(button->getChildren()[0], button->getBGSprite()->getParent()) << "background holder first";
    EXPECT_EQ(button->getChildren()[1], button->getLabel()->getParent());
}

// The hit area of a text button is that of its background, so without one even a button with a
// touch function has nothing to hit.
TEST_F(ButtonTest, TextButtonWithoutBackgroundTakesNothing) {
    VaskTextButton* button = VaskTextButton::create();
    button->setTouchFunc([] {});
    button->setPosition(100, 100);
    scene->addChild(button);
    EXPECT_FALSE(tapTakes(engine::Point(100, 100)));
}

// The touch that takes a button away is still the button's: nothing beneath may see it.
TEST_F(ButtonTest, ButtonThatRemovesItselfFromItsTouchFunctionStillTakesTheTouch) {
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    VaskButton* button = VaskButton::create();
    button->setPosition(100, 100);
    // With `holder` as the only owner, this call drops the last reference to the button while the
    // button's own function is running.
    button->setTouchFunc([holder] { holder->removeAllChildren(); });
    holder->addChild(button);
    harness().step();  // the release pool lets go of the new button: only `holder` keeps it
    EXPECT_TRUE(tapTakes(engine::Point(100, 100)));
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_FALSE(tapTakes(engine::Point(100, 100)));
}

}  // namespace
}  // namespace blockstest

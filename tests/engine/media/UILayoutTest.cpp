/*
 * Tests building a widget tree from a JSON layout: lookups, bounding box, missing pictures,
 * touches and error lines. Layout sprites take their frames from the shared cache by name, so the
 * fixture adds two solid frames before a test creates its layout. A name used by the layout but
 * not added there gives the missing frame case. Malformed input is passed as text, so each case
 * stands next to the message it must produce.
 */
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/UILayout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine::test {
namespace {

class UILayoutTest : public MediaTest {
protected:
    UILayoutTest() {
        // The size given here comes back as the content size of the "body" sprite, so changing it
        // means changing that check too.
        addSolidFrame("probe_body.png", 20, 10);
        addSolidFrame("probe_glow.png", 8, 8);
    }
};

TEST_F(UILayoutTest, TheTreeIsFoundByTagAndByName) {
    RefPtr<UILayout> layout = UILayout::create("probe_layout.json");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getName(), "panel");
    EXPECT_EQ(layout->getTag(), 7);
    EXPECT_EQ(layout->getChildrenCount(), 4u);

    Node* body = layout->getChildByTag(1);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(layout->findByName("body"), body);
    EXPECT_EQ(body->getPosition(), Point(50, 50));
    EXPECT_EQ(body->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(body->getScaleX(), 2);
    EXPECT_EQ(body->getRotation(), 30);
    EXPECT_EQ(body->getLocalZOrder(), 2);
    // The content size does not include the scale: with an x scale of 2 the sprite still reports a
    // width of 20.
    EXPECT_EQ(body->getContentSize(), Size(20, 10));

    Node* group = layout->getChildByName("group");
    ASSERT_NE(group, nullptr);
    // findByTag() searches the whole tree and returns the first match, so the order of the search
    // matters when a tag occurs more than once.
    EXPECT_EQ(layout->findByTag(100), group) << "depth first: the group before its child";
    EXPECT_EQ(group->getContentSize(), Size(40, 40));
    EXPECT_EQ(group->getAnchorPoint(), Point(0.5f, 0));

    Node* deep = layout->findByName("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getParent(), group);
    // getChildByName() looks only at direct children, so it does not find the node that
    // findByName() has just found inside the group.
    EXPECT_EQ(layout->getChildByName("deep"), nullptr);
    EXPECT_EQ(deep->getScaleX(), 0.5f);
    EXPECT_EQ(deep->getScaleY(), 1.5f);
    EXPECT_EQ(deep->getOpacity(), 128);
    EXPECT_FALSE(deep->isVisible());

    Node* picture = layout->findByName("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(8, 8));
    EXPECT_EQ(picture->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(layout->findByTag(12345), nullptr);
    EXPECT_EQ(layout->findByName("nobody"), nullptr);
}

TEST_F(UILayoutTest, TheBoundingBoxComesFromTheRootsSizeAndAnchor) {
    RefPtr<UILayout> layout = UILayout::create("probe_layout.json");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getContentSize(), Size(200, 100));
    EXPECT_EQ(layout->getAnchorPoint(), Point(0.25f, 0.5f));
    layout->setPosition(100, 200);
    // The corner is the position minus the anchor's share of the size: 100 - 0.25 * 200 = 50 and
    // 200 - 0.5 * 100 = 150.
    EXPECT_EQ(layout->getBoundingBox(), Rect(50, 150, 200, 100)) << "children never enlarge it";
}

TEST_F(UILayoutTest, AMissingFrameLeavesAnEmptySpriteAndALogLine) {
    RefPtr<UILayout> layout = UILayout::create("probe_layout.json");
    ASSERT_TRUE(layout);
    Node* missing = layout->findByName("missing");
    ASSERT_NE(missing, nullptr);
    // The sprite stays in the tree, so code that looks it up by name still gets a node, and its
    // other properties, such as the z order, are still applied.
    EXPECT_NE(dynamic_cast<Sprite*>(missing), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing->getLocalZOrder(), -1);
    // The message gives the path to the key, with children counted from 0, so [2] is the third
    // entry in the file.
    EXPECT_EQ(logLinesWith("layout",
                           "probe_layout.json: key root.children[2].frame: no sprite frame "
                           "\"probe_nowhere.png\"")
                  .size(),
              1u);
}

TEST_F(UILayoutTest, TouchHandlingCanBeSwitchedOff) {
    Scene* scene = Scene::create();
    harness.runScene(scene);
    UILayout* layout = UILayout::create("probe_layout.json");
    ASSERT_NE(layout, nullptr);
    layout->setPosition(100, 200);  // box (50, 150) .. (250, 250)
    scene->addChild(layout);
    std::vector<WidgetTouchType> widgetHeard;
    layout->addTouchEventListener([&](Widget*, WidgetTouchType type) { widgetHeard.push_back(type); });
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Counts the touch and then claims it: the comma expression returns true after raising the
    // counter.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
    // With this priority the listener comes after the widget, so it hears only the touches that
    // the widget does not swallow.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1000);

    EXPECT_TRUE(layout->isTouchEnabled()) << "the file switches it on";
    // The point lies 10 points inside the lower left corner of the box, at (50, 150).
    harness.tap(Point(60, 160));
    EXPECT_EQ(widgetHeard, (std::vector<WidgetTouchType>{WidgetTouchType::Began, WidgetTouchType::Ended}));
    EXPECT_EQ(behind, 0) << "the widget swallows what it claims";
    harness.tap(Point(10, 10));
    EXPECT_EQ(behind, 1) << "a touch outside the box passes";

    // A disabled widget neither hears the touch nor swallows it, so the list stays at 2 entries
    // and the counter behind it rises.
    layout->setTouchEnabled(false);
    EXPECT_FALSE(layout->isTouchEnabled());
    harness.tap(Point(60, 160));
    EXPECT_EQ(widgetHeard.size(), 2u);
    EXPECT_EQ(behind, 2);

    // Touch handling is switched back on first, so that being hidden is the only reason left for
    // the touch to pass through.
    layout->setTouchEnabled(true);
    layout->setVisible(false);
    harness.tap(Point(60, 160));
    EXPECT_EQ(behind, 3) << "a hidden widget takes no touches";
}

TEST_F(UILayoutTest, MalformedFilesGiveNoLayoutAndNameTheKey) {
    // Ends inside the root object, after a valid size. Each case built on it adds the children and
    // closes both the root and the file, so the children are the only fault in it.
    const std::string head = R"({"format": "zorvel-layout", "version": 1, "root": {"size": [10, 10], )";
    std::string deep = R"({"type": "node"})";
    // Wraps the node in 40 more, which is well past the limit of 32 levels.
    for (int i = 0; i < 40; ++i) deep = R"({"type": "node", "children": [)" + deep + "]}";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"{\"root\": ", "key (root): not valid JSON"},
        {R"({"format": "zorvel-layout", "version": 2, "root": {}})",
         "key version: must be an integer from 1 to 1"},
        {R"({"format": "zorvel-layout", "version": 1})", "key root: missing"},
        {R"({"format": "zorvel-layout", "version": 1, "root": {"tag": 1}})", "key root.size: missing"},
        {head + R"("children": {}}})", "key root.children: must be an array"},
        {head + R"("children": [{"type": "button"}]}})",
         "key root.children[0].type: must be \"node\" or \"sprite\""},
        {head + R"("children": [{"type": "node", "tag": "one"}]}})",
         "key root.children[0].tag: must be an integer"},
        {head + R"("children": [{"type": "node", "position": [1]}]}})",
         "key root.children[0].position: must be [x, y]"},
        {head + R"("children": [{"type": "sprite", "frame": "a.png", "image": "b.png"}]}})",
         "key root.children[0]: a sprite needs exactly one of"},
        {head + R"("children": [{"type": "node", "opacity": 300}]}})",
         "key root.children[0].opacity: must be an integer from 0 to 255"},
        {head + R"("children": [)" + deep + "]}}", "nested deeper than 32"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the check below expects exactly one line and would also
        // count those of earlier cases.
        harness.log().clear();
        EXPECT_FALSE(UILayout::createWithText(c.text, "bad.json")) << c.text;
        std::vector<std::string> lines = logLinesWith("layout", "bad.json: ");
        // Stops the test on a wrong count, since the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_NE(lines[0].find(c.reason), std::string::npos)
            << "got: " << lines[0] << "\nwanted: " << c.reason;
    }
    EXPECT_FALSE(UILayout::create("no_such_layout.json"));
    EXPECT_EQ(logLinesWith("layout", "no_such_layout.json: the layout file is missing").size(), 1u);
}

}  // namespace
}  // namespace engine::test

/*
 * Exercises scene-graph nodes headlessly: lifecycle order, sibling sorting, transforms, opacity,
 * ownership and cleanup. Tests start a HeadlessHarness first and build nodes afterwards. Those
 * that need lifecycle or timer calls run a scene in it, while the geometry tests query a loose
 * tree without stepping a frame. Nodes from create() are autoreleased, so a test that steps frames
 * must hold them through a parent or a RefPtr. Helper nodes report through pointers to the test's
 * own locals, which must therefore outlive the calls that write to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine {
namespace {

// Records lifecycle calls into a shared journal.
class JournalNode : public Node {
public:
    static JournalNode* create(std::string name, std::vector<std::string>* journal) {
        auto* node = new JournalNode(std::move(name), journal);
        node->init();
        return static_cast<JournalNode*>(node->autorelease());
    }
    // Writes its line before the base call, because the base call is what enters the children; the
    // other way round, the child's line would precede its parent's.
    void onEnter() override {
        journal_->push_back("enter " + getName());
        Node::onEnter();
    }
    // Mirror image of onEnter: the base call takes the children out first, so this node's line
    // lands after theirs.
    void onExit() override {
        Node::onExit();
        journal_->push_back("exit " + getName());
    }

private:
    JournalNode(std::string name, std::vector<std::string>* journal) : journal_(journal) { setName(name); }
    // Borrowed from the test, which must keep the vector alive until the node has made its last
    // lifecycle call.
    std::vector<std::string>* journal_;
};

// Removing the parent from a running scene is enough to trigger the exits, so one journal shows
// both directions. The child is attached before the parent enters, hence no enter call of its own
// from addChild.
TEST(NodeTest, EnterRunsParentFirstAndExitChildrenFirst) {
    HeadlessHarness harness;
    std::vector<std::string> journal;
    Scene* scene = Scene::create();
    JournalNode* parent = JournalNode::create("parent", &journal);
    parent->addChild(JournalNode::create("child", &journal));
    scene->addChild(parent);
    harness.runScene(scene);
    parent->removeFromParent();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter parent", "enter child", "exit child", "exit parent"}));
}

// Children sort by ascending z, and equal z falls back on arrival. With a=1, b=0, c=1 the first
// sort gives b, a, c. Reordering counts as a new arrival: b raised to 1 goes behind a and c
// instead of returning to its earlier place between them.
TEST(NodeTest, ZOrderTiesKeepArrivalOrder) {
    HeadlessHarness harness;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->sortAllChildren();
    EXPECT_EQ(parent->children(), (std::vector<Node*>{b, a, c}));
    parent->reorderChild(b, 1);  // b now arrives last among the 1s
    parent->sortAllChildren();
    EXPECT_EQ(parent->children(), (std::vector<Node*>{a, c, b}));
}

// Position and scale use different reference points here: the position names the lower-left corner
// although the anchor is the centre.
TEST(NodeTest, LayersAndScenesCoverTheVisibleSizeAboutTheirCentre) {
    HeadlessHarness harness;
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 568));
    EXPECT_EQ(layer->getAnchorPoint(), Point(0.5f, 0.5f));
    layer->setPosition(10, 20);
    // Placed by the lower-left corner...
    EXPECT_EQ(layer->convertToWorldSpace(Point(0, 0)), Point(10, 20));
    // ...but scaled about the centre.
    layer->setScale(0.5f);
    // The centre of a 320 x 568 layer is (160, 284), so placed at (10, 20) it sits at (170, 304)
    // and halving the scale must not move it. Scaling about the corner would give (90, 162)
    // instead.
    Point centre = layer->convertToWorldSpace(Point(160, 284));
    EXPECT_FLOAT_EQ(centre.x, 170);
    EXPECT_FLOAT_EQ(centre.y, 304);
}

// The child's offset (10, 0), turned 90 degrees clockwise, becomes (0, -10); added to the parent's
// (100, 50) it gives (100, 40). Converting that point back must give the child's own origin. The
// tolerance absorbs the rounding of sine and cosine in the rotation.
TEST(NodeTest, TransformsRoundTripWithRotationClockwise) {
    HeadlessHarness harness;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);  // clockwise: the child's +x points down
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    Point world = child->convertToWorldSpace(Point(0, 0));
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 40, 1e-4);
    Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

// Exact comparison: the cached transform must be the very one a fresh computation gives.
void expectSameTransform(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_EQ(actual.a, expected.a);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.c, expected.c);
    EXPECT_EQ(actual.d, expected.d);
    EXPECT_EQ(actual.tx, expected.tx);
    EXPECT_EQ(actual.ty, expected.ty);
}

// Uses uneven values throughout so that each setter under test has a visible effect. With a zero
// anchor, for example, a new content size would leave the transform unchanged; here the anchor
// lies at (10, 15) inside the 40 x 20 box.
void placeOffCentre(Node* node) {
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.25f, 0.75f));
    node->setPosition(30, 40);
    node->setRotation(20);
    node->setScale(1.5f, 0.5f);
}

// Compares two nodes brought to the same state, one of which was asked for its transform before
// the last change. A setter that failed to invalidate the kept transform would make the two
// differ. A new setter that affects the transform needs a row here.
TEST(NodeTest, KeptTransformFollowsEverySetterThatShapesIt) {
    HeadlessHarness harness;
    struct Case {
        const char* setter;
        std::function<void(Node*)> change;
    };
    const std::vector<Case> cases = {
        {"setPosition", [](Node* n) { n->setPosition(Point(-7, 12)); }},
        {"setPositionX", [](Node* n) { n->setPositionX(5); }},
        {"setPositionY", [](Node* n) { n->setPositionY(-9); }},
        {"setRotation", [](Node* n) { n->setRotation(-135); }},
        {"setScale", [](Node* n) { n->setScale(2); }},
        {"setScale(x, y)", [](Node* n) { n->setScale(0.25f, 3); }},
        {"setScaleX", [](Node* n) { n->setScaleX(-1); }},
        {"setScaleY", [](Node* n) { n->setScaleY(4); }},
        {"setAnchorPoint", [](Node* n) { n->setAnchorPoint(Point(1, 0)); }},
        {"setContentSize", [](Node* n) { n->setContentSize(Size(100, 7)); }},
        {"setIgnoreAnchorPointForPosition", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        RefPtr<Node> kept(Node::create());
        placeOffCentre(kept.get());
        // This call does two jobs: it fills the cache that the change must invalidate, and it
        // records the old transform for the check that the change had an effect.
        AffineTransform before = kept->getNodeToParentTransform();  // now kept
        c.change(kept.get());
        // The same state reached without ever asking for the transform in between.
        RefPtr<Node> fresh(Node::create());
        placeOffCentre(fresh.get());
        c.change(fresh.get());
        AffineTransform expected = fresh->getNodeToParentTransform();
        expectSameTransform(kept->getNodeToParentTransform(), expected);
        // Guards against an empty case: if a setter changed nothing, a stale transform would equal
        // the fresh one and the comparison above would pass without proving anything.
        EXPECT_NE(kept->getBoundingBox(), before.apply(Rect(0, 0, 40, 20))) << "the change shows";
        EXPECT_EQ(kept->getBoundingBox(), fresh->getBoundingBox());
    }
}

// Asks for the child's world position after each change higher up, so a world transform kept in
// the child from an earlier question would be caught. The child's own offset stays (10, 0)
// throughout.
TEST(NodeTest, ChildWorldTransformFollowsItsParentsChanges) {
    HeadlessHarness harness;
    RefPtr<Node> grandparent(Node::create());
    Node* parent = Node::create();
    // No frame is stepped in this test, so the autorelease pool still holds the child while it is
    // between parents.
    Node* child = Node::create();
    grandparent->addChild(parent);
    parent->addChild(child);
    child->setPosition(10, 0);
    EXPECT_EQ(child->convertToWorldSpace(Point()), Point(10, 0));
    parent->setPosition(100, 50);
    EXPECT_EQ(child->convertToWorldSpace(Point()), Point(110, 50));
    parent->setRotation(90);  // clockwise: the child's offset now points down
    Point turned = child->convertToWorldSpace(Point());
    EXPECT_NEAR(turned.x, 100, 1e-4);
    EXPECT_NEAR(turned.y, 40, 1e-4);
    // Doubling the outermost node scales the whole result: (100, 40) becomes (200, 80).
    grandparent->setScale(2);
    Point scaled = child->convertToWorldSpace(Point());
    EXPECT_NEAR(scaled.x, 200, 1e-4);
    EXPECT_NEAR(scaled.y, 80, 1e-4);
    // Moved to another parent, the child takes that parent's place in the world.
    child->removeFromParentAndCleanup(false);
    Node* other = Node::create();
    other->setPosition(-5, -5);
    grandparent->addChild(other);
    other->addChild(child);
    // The new parent adds (-5, -5) to the offset (10, 0), giving (5, -5), and the grandparent's
    // scale of 2 makes it (10, -10). The old parent's rotation no longer takes part.
    Point moved = child->convertToWorldSpace(Point());
    EXPECT_NEAR(moved.x, 10, 1e-4);
    EXPECT_NEAR(moved.y, -10, 1e-4);
}

// A 40 x 20 box at half scale is 20 x 10; centred on (100, 100) its corner is (90, 95). The 500 x
// 500 child must not enlarge it.
TEST(NodeTest, BoundingBoxIsInParentSpaceWithoutChildren) {
    HeadlessHarness harness;
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setScale(0.5f);
    Node* far = Node::create();
    far->setContentSize(Size(500, 500));
    node->addChild(far);
    EXPECT_EQ(node->getBoundingBox(), Rect(90, 95, 20, 10));
}

TEST(NodeTest, OpacityCascadesOnlyWhenSwitchedOn) {
    HeadlessHarness harness;
    Node* panel = Node::create();
    Node* child = Node::create();
    panel->addChild(child);
    panel->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // The opacity is not set again after this, so switching the cascade on must itself bring the
    // child's displayed value up to date.
    panel->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// Counts its own destruction.
class MortalNode : public Node {
public:
    static MortalNode* create(int* deaths) {
        auto* node = new MortalNode(deaths);
        node->init();
        return static_cast<MortalNode*>(node->autorelease());
    }
    // The counter belongs to the test and must outlive the node, since this is the last thing the
    // node touches.
    ~MortalNode() override { ++*deaths_; }

private:
    explicit MortalNode(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

TEST(NodeTest, SnapshotKeepsRemovedChildrenAlive) {
    HeadlessHarness harness;
    Node* parent = Node::create();
    // The step below drains the pool, which would otherwise let go of the parent along with its
    // children.
    RefPtr<Node> keepParent(parent);
    int deaths = 0;
    for (int i = 0; i < 3; ++i) parent->addChild(MortalNode::create(&deaths), 0, i);
    harness.step();  // drain: the children now live only through the parent
    int visited = 0;
    {
        std::vector<RefPtr<Node>> snapshot = parent->getChildrenSnapshot();
        for (const RefPtr<Node>& child : snapshot) {
            // The first pass empties the parent and the later two call this on a parent with no
            // children. Walking the live child list here would invalidate the iteration; the
            // snapshot is separate and holds its own references.
            parent->removeAllChildren();
            EXPECT_EQ(deaths, 0) << "a removed child died while the snapshot still held it";
            EXPECT_EQ(child->getParent(), nullptr);
            EXPECT_EQ(child->getReferenceCount(), 1u) << "only the snapshot holds it now";
            ++visited;
        }
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(deaths, 3) << "the snapshot was their last holder";
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// The schedule is made once, before the removal. One step runs it once; after removal and
// re-adding, two more steps must leave the count at 1, because removal with cleanup drops the
// node's timers. The RefPtr keeps the node alive while it has no parent.
TEST(NodeTest, NodeRemovedWithCleanupStartsAfreshWhenAddedAgain) {
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0, "tick");
    harness.step();
    node->removeFromParent();
    scene->addChild(node.get());
    harness.step(2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(node->isScheduled("tick"));
}

}  // namespace
}  // namespace engine

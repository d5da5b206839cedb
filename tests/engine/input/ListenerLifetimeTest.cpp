/*
 * Covers how listeners live and die around dispatches: added, removed, disabled, or destroyed with
 * their nodes, often from inside a running handler. Most cases run from tables that restart the
 * director for each entry, arrange one situation and send a tap or a custom event. The order of
 * the fixture's record then shows who was called. Several cases drain the autorelease pool
 * beforehand, so that taking a node out of the scene really destroys it while its handler runs.
 */
#include <functional>
#include <memory>

#include "InputTestFixture.h"
#include "engine/core/AutoreleasePool.h"

namespace engine {
namespace {

// A node that says when it is destroyed.
class WatchedNode : public Node {
public:
    // The flag must outlive the node, since the destructor writes through this pointer.
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        node->init();
        // The pool holds the first reference, so a test that wants the parent to be the sole owner
        // has to drain the pool after adding the node.
        return static_cast<WatchedNode*>(node->autorelease());
    }

private:
    explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~WatchedNode() override { *destroyed_ = true; }

    bool* destroyed_;
};

TEST_F(InputTest, ListenerAddedDuringATouchGetsNothingOfThatTouch) {
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    for (TouchPhase addDuring : phases) {
        SCOPED_TRACE(static_cast<int>(addDuring));
        SetUp();
        calls_.clear();
        // In front of the scene, with a listener that claims and swallows: if it took part in the
        // current touch, it would be called ahead of the adder and show up in the record.
        Node* front = addNode(scene_.get(), "front", 1);
        auto* adder = listenOn(scene_.get(), "adder");
        auto addFrontListener = [this, front] { listenOn(front, "added", true, true); };
        if (addDuring == TouchPhase::Began) {
            adder->onTouchBegan = [addFrontListener](Touch*, Event*) {
                addFrontListener();
                return true;
            };
        } else if (addDuring == TouchPhase::Moved) {
            adder->onTouchMoved = [addFrontListener](Touch*, Event*) { addFrontListener(); };
        } else {
            adder->onTouchEnded = [addFrontListener](Touch*, Event*) { addFrontListener(); };
        }
        // A listener added in began missed its chance to claim, so it gets neither moved nor ended
        // of this touch.
        tap();
        EXPECT_EQ(callsOf("added"), "");
        // A new touch goes to the added listener from the start. It swallows the claim, so the
        // adder behind it is not called and adds no second listener.
        tap(1);
        EXPECT_EQ(callsOf("added"), "began moved ended");
    }
}

// `front` (claiming, not swallowing) removes the listener `behind` (claiming) in some way while a
// phase is being dispatched; `behind` gets nothing from then on, not even later in that dispatch.
TEST_F(InputTest, ListenerRemovedDuringADispatchIsNotCalledAgain) {
    struct Removal {
        const char* name;
        // Receives both the node and its listener, as some ways of removal go through the one and
        // some through the other.
        std::function<void(Node* behindNode, EventListener* behind)> remove;
    };
    // Adding a listener again counts as a new registration, so it does not regain its place in the
    // current touch. A disabled listener stays registered but is skipped all the same.
    const Removal removals[] = {
        {"single", [](Node*, EventListener* l) { dispatcher()->removeEventListener(l); }},
        {"by node", [](Node* n, EventListener*) { dispatcher()->removeEventListenersForTarget(n); }},
        {"by ancestor, recursive",
         [](Node* n, EventListener*) { dispatcher()->removeEventListenersForTarget(n->getParent(), true); }},
        {"all", [](Node*, EventListener*) { dispatcher()->removeAllEventListeners(); }},
        {"node destroyed", [](Node* n, EventListener*) { n->removeFromParent(); }},
        {"removed and added again",
         [](Node* n, EventListener* l) {
             dispatcher()->removeEventListener(l);
             dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
         }},
        {"disabled", [](Node*, EventListener* l) { l->setEnabled(false); }},
    };
    for (const Removal& removal : removals) {
        // In began, the listener behind has not had its turn yet; in moved, it has already claimed
        // the touch. Both its pending call and its claim must be dropped.
        for (TouchPhase during : {TouchPhase::Began, TouchPhase::Moved}) {
            SCOPED_TRACE(std::string(removal.name) +
                         (during == TouchPhase::Began ? " in began" : " in moved"));
            SetUp();
            calls_.clear();
            Node* holder = addNode(scene_.get(), "holder");
            Node* behindNode = addNode(holder, "behindNode");
            Node* frontNode = addNode(scene_.get(), "frontNode", 1);
            auto* behind = listenOn(behindNode, "behind");
            auto* front = listenOn(frontNode, "front");
            // Only the scene graph holds the nodes, so removing one destroys it.
            AutoreleasePool::getInstance().drain();
            // Runs once per case, which matters because the raw pointers may be dangling after the
            // removal.
            auto doRemove = [&removal, behindNode, behind] { removal.remove(behindNode, behind); };
            if (during == TouchPhase::Began) {
                // Replaces one phase only; the other callbacks keep recording under "front". The
                // call is recorded before the removal, so it counts even when the front listener
                // itself goes too.
                front->onTouchBegan = [this, doRemove](Touch*, Event*) {
                    record("front", "began");
                    doRemove();
                    return true;
                };
            } else {
                front->onTouchMoved = [this, doRemove](Touch*, Event*) {
                    record("front", "moved");
                    doRemove();
                };
            }
            tap();
            // Removal in began stops the listener behind before its first call; removal in moved
            // comes after both have claimed.
            EXPECT_EQ(receivedBy("began"), during == TouchPhase::Began ? "front" : "front behind");
            // Removing every listener takes the front one's claim too.
            bool all = std::string(removal.name) == "all";
            // With all listeners removed in began, nobody is left for moved. Removed in moved, the
            // front one has already recorded that phase and loses only ended.
            EXPECT_EQ(receivedBy("moved"), all && during == TouchPhase::Began ? "" : "front");
            EXPECT_EQ(receivedBy("ended"), all ? "" : "front");
        }
    }
}

TEST_F(InputTest, ListenerThatRemovesItselfAndDestroysItsNodeMidDispatch) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    node->setName("self");
    scene_->addChild(node, 1);
    auto* behind = listenOn(scene_.get(), "behind");
    // Uses the name column of the record for what it observes: "destroyed" means the dispatcher
    // had already let go of the front node before calling this listener.
    behind->onTouchBegan = [this, &destroyed](Touch*, Event*) {
        record(destroyed ? "destroyed" : "alive", "behind saw self");
        return true;
    };
    auto* listener = listenOn(node, "self");
    auto note = std::make_shared<std::string>("self");
    // The handler removes its listener, its own closure and its node, then still uses the text and
    // the node. That works only if the dispatcher holds on to all of them until the handler
    // returns.
    listener->onTouchBegan = [this, node, listener, note](Touch*, Event*) {
        dispatcher()->removeEventListener(listener);
        listener->onTouchBegan = nullptr;  // destroys this very closure, were it not a copy
        node->removeFromParent();          // the last owner lets go
        record(*note, "began");
        record(node->getName(), "still alive while its listener runs");
        // Not claiming lets the touch go on to the listener behind, which can then report on the
        // node.
        return false;
    };
    // Leaves the closure as the sole owner of the text, so a closure destroyed too early would
    // take the text with it.
    note.reset();
    AutoreleasePool::getInstance().drain();  // from now on only its parent holds the node
    touch(TouchPhase::Began);
    EXPECT_EQ(receivedBy("began"), "self");
    EXPECT_EQ(receivedBy("behind saw self"), "destroyed");
    EXPECT_EQ(receivedBy("still alive while its listener runs"), "self");
    touch(TouchPhase::Ended);
    // The front listener neither claimed the touch nor is still registered, so ended goes to the
    // one behind alone.
    EXPECT_EQ(receivedBy("ended"), "behind");
}

TEST_F(InputTest, SwallowingClaimOfAListenerThatRemovesItselfStillSwallows) {
    // A dialog's close button: it takes the touch and, in its handler, takes itself away for good.
    Node* button = Node::create();
    scene_->addChild(button, 1);
    listenOn(scene_.get(), "beneath");
    auto* listener = listenOn(button, "button", true, true);
    listener->onTouchBegan = [this, button](Touch*, Event*) {
        record("button", "began");
        button->removeFromParent();
        // The claim and the swallowing must count although the listener is gone by the time the
        // handler returns; otherwise the same touch would also reach what lies beneath the button.
        return true;
    };
    AutoreleasePool::getInstance().drain();  // only the scene holds the button now
    tap();
    EXPECT_EQ(receivedBy("began"), "button");
    // The button can no longer hear ended, and the listener beneath never got to claim the touch,
    // so nobody receives it.
    EXPECT_EQ(receivedBy("ended"), "");
}

TEST_F(InputTest, ListenersOfInactiveNodesAreSkipped) {
    struct Case {
        const char* name;
        std::function<void(Node* node, EventListener* touchListener, EventListener* customListener)> arrange;
        bool delivered;
    };
    // Pausing silences the node's own listeners but not those of its children, so a paused parent
    // makes no difference. Leaving the scene, being disabled or having another scene on top
    // silences them until that is undone.
    const Case cases[] = {
        {"active", [](Node*, EventListener*, EventListener*) {}, true},
        {"node paused", [](Node* n, EventListener*, EventListener*) { n->pause(); }, false},
        {"only the parent paused", [](Node* n, EventListener*, EventListener*) { n->getParent()->pause(); },
         true},
        {"node resumed",
         [](Node* n, EventListener*, EventListener*) {
             n->pause();
             n->resume();
         },
         true},
        {"node not running",
         [](Node* n, EventListener*, EventListener*) { n->removeFromParentAndCleanup(false); }, false},
        {"listeners disabled",
         [](Node*, EventListener* t, EventListener* c) {
             t->setEnabled(false);
             c->setEnabled(false);
         },
         false},
        {"scene covered",
         [](Node*, EventListener*, EventListener*) {
             director()->pushScene(Scene::create());
             // Runs a frame so that the scene change has been carried out before the tap is sent.
             director()->mainLoop(1.0f / 60);
         },
         false},
        {"scene uncovered again",
         [](Node*, EventListener*, EventListener*) {
             director()->pushScene(Scene::create());
             director()->mainLoop(1.0f / 60);
             director()->popScene();
             director()->mainLoop(1.0f / 60);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        calls_.clear();
        // Held here because one case takes the node out of its parent without cleanup; the node
        // and its listeners have to survive that for the check to mean anything.
        RefPtr<Node> node = addNode(addNode(scene_.get(), "parent"), "node");
        auto* touchListener = listenOn(node.get(), "node");
        // Not tied to a node, so it must hear the event in every case. It shows that the event was
        // sent at all when the node's listener stays silent.
        listenFixed(1, "fixed");
        auto* customListener = listenCustom("poke", "node", node.get());
        listenCustom("poke", "fixed");
        c.arrange(node.get(), touchListener, customListener);
        tap();
        dispatcher()->dispatchCustomEvent("poke");
        // Touch and custom listeners follow the same rule, so one expectation serves both; the
        // node's listener comes before the fixed one.
        const char* expected = c.delivered ? "node fixed" : "fixed";
        EXPECT_EQ(receivedBy("began"), expected);
        EXPECT_EQ(receivedBy("custom"), expected);
    }
}

TEST_F(InputTest, DisabledDispatcherDeliversNothing) {
    listenOn(scene_.get(), "scene");
    listenCustom("poke", "custom");
    dispatcher()->setEnabled(false);
    tap();
    dispatcher()->dispatchCustomEvent("poke");
    // Enabled again before the check, so events sent in the meantime would be noticed if they had
    // been kept for later; they are dropped.
    dispatcher()->setEnabled(true);
    EXPECT_TRUE(calls_.empty());
    dispatcher()->dispatchCustomEvent("poke");
    EXPECT_EQ(receivedBy("custom"), "custom");
}

TEST_F(InputTest, DestroyingANodeRemovesItsListeners) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene_->addChild(node);
    // These references keep both listeners alive after the node is gone, so their state can still
    // be read.
    RefPtr<EventListener> touchListener = listenOn(node, "node");
    RefPtr<EventListener> customListener = listenCustom("poke", "node", node);
    node->removeFromParent();
    // The pool still holds the node's first reference from create, so taking it from its parent is
    // not enough to destroy it.
    AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(destroyed);
    EXPECT_FALSE(touchListener->isRegistered());
    EXPECT_FALSE(customListener->isRegistered());
    // The listener must forget its node; a pointer kept here would lead to a destroyed object.
    EXPECT_EQ(touchListener->getSceneGraphPriority(), nullptr);
    tap();
    dispatcher()->dispatchCustomEvent("poke");
    EXPECT_TRUE(calls_.empty());
}

TEST_F(InputTest, RemovingAListenerThatIsNotRegisteredDoesNothing) {
    struct Case {
        const char* name;
        std::function<void(EventListenerTouchOneByOne*)> arrange;
    };
    const Case cases[] = {
        {"never added", [](EventListenerTouchOneByOne*) {}},
        {"already removed",
         [](EventListenerTouchOneByOne* l) {
             dispatcher()->addEventListenerWithFixedPriority(l, 1);
             dispatcher()->removeEventListener(l);
         }},
        {"gone with every listener",
         [](EventListenerTouchOneByOne* l) {
             dispatcher()->addEventListenerWithFixedPriority(l, 1);
             dispatcher()->removeAllEventListeners();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        calls_.clear();
        // Held because in two cases the dispatcher drops the listener during the arrangement and
        // the test needs it afterwards.
        RefPtr<EventListenerTouchOneByOne> stray = recordingListener("stray");
        c.arrange(stray.get());
        listenOn(scene_.get(), "scene");
        // Removing an unregistered listener, or null, must leave the scene's listener in place,
        // which the tap below confirms.
        dispatcher()->removeEventListener(stray.get());
        dispatcher()->removeEventListener(nullptr);
        tap();
        EXPECT_EQ(receivedBy("ended"), "scene");
        // It can still be added afterwards, and then hears touches.
        dispatcher()->addEventListenerWithFixedPriority(stray.get(), 1);
        tap();
        // The record was not cleared, so the first "scene" is from the earlier tap; in the second
        // tap the scene's listener comes before the fixed one.
        EXPECT_EQ(receivedBy("ended"), "scene scene stray");
    }
}

}  // namespace
}  // namespace engine

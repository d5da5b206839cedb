/*
 * Sends touches to recording listeners, which sit on scene graph nodes or have a fixed priority,
 * and compares the names logged for each phase. The result of a began handler decides whether its
 * listener claims the touch; later phases go to claimants alone, and a claimant that swallows
 * keeps began from the listeners after it. Further tests cover touch ids, handlers replaced during
 * a touch, the event's current target and touches held when a scene fade starts.
 */
#include <set>

#include "InputTestFixture.h"

namespace engine {
namespace {

// Drawn: back, scene, aBehind, a (two listeners), aFront, b, late, top. `late` arrived early but its
// z-order was set again last, which puts it in front of the other children with z 0.
class TouchOrderTest : public InputTest {
protected:
    // Builds the same tree and listeners for each case and varies only the two sets. Claiming and
    // swallowing are independent, so a case can give swallowing to a listener that never claims.
    void buildTree(const std::set<std::string>& claiming, const std::set<std::string>& swallowing) {
        Node* top = addNode(scene_.get(), "top", 5);
        Node* late = addNode(scene_.get(), "late");
        Node* back = addNode(scene_.get(), "back", -1);
        Node* a = addNode(scene_.get(), "a");
        Node* aFront = addNode(a, "aFront", 1);
        Node* aBehind = addNode(a, "aBehind", -1);
        Node* b = addNode(scene_.get(), "b");
        // late, a and b share z 0. Setting the unchanged value again moves late to the end of that
        // group, so a touch reaches it before b and a.
        late->setLocalZOrder(0);

        // Registered in a scrambled order: the scene graph decides, not the registration.
        auto on = [&](Node* node, const std::string& name) {
            listenOn(node, name, claiming.count(name) > 0, swallowing.count(name) > 0);
        };
        auto fixed = [&](int priority, const std::string& name) {
            listenFixed(priority, name, claiming.count(name) > 0, swallowing.count(name) > 0);
        };
        fixed(5, "f5");
        on(back, "back");
        on(scene_.get(), "scene");
        on(a, "a");
        fixed(-3, "f-3");
        on(aBehind, "aBehind");
        on(top, "top");
        on(aFront, "aFront");
        fixed(0, "f0");
        on(late, "late");
        // Drawing order can't separate two listeners on one node, so a and a2 are called in the
        // order they were added. The same holds for f5 and f5b, which share priority 5.
        on(a, "a2");
        on(b, "b");
        fixed(5, "f5b");
    }
};

TEST_F(TouchOrderTest, BeganGoesFrontToBackThenFixedAscendingAndClaimantsGetTheRest) {
    struct Case {
        const char* name;
        std::set<std::string> claiming;
        std::set<std::string> swallowing;
        const char* began;
        const char* claimants;  // who gets moved and ended
    };
    // The path of a began that nobody swallows: the drawing order reversed, then the fixed
    // listeners from -3 up to 5. The cases hold pointers into this string, so it has to outlive
    // them.
    const std::string all = "top late b aFront a a2 aBehind scene back f-3 f0 f5 f5b";
    const Case cases[] = {
        {"nobody claims", {}, {}, all.c_str(), ""},
        {"swallowing claim stops began", {"b"}, {"b"}, "top late b", "b"},
        {"claims without swallowing pass began on", {"top", "scene"}, {}, all.c_str(), "top scene"},
        {"swallowing claimant behind a plain one", {"aFront", "a"}, {"a"}, "top late b aFront a", "aFront a"},
        {"child with negative z is behind its parent",
         {"aBehind"},
         {"aBehind"},
         "top late b aFront a a2 aBehind",
         "aBehind"},
        {"swallowing without claim passes on", {"late"}, {"top", "b"}, all.c_str(), "late"},
        {"fixed priorities after the scene graph",
         {"a2", "f-3", "f0"},
         {"f0"},
         "top late b aFront a a2 aBehind scene back f-3 f0",
         "a2 f-3 f0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp() once for the whole test, so the loop calls it again before each tree.
        // Clearing calls_ keeps the names of one case out of the next one's lists.
        SetUp();
        calls_.clear();
        buildTree(c.claiming, c.swallowing);
        tap();
        EXPECT_EQ(receivedBy("began"), c.began);
        EXPECT_EQ(receivedBy("moved"), c.claimants);
        EXPECT_EQ(receivedBy("ended"), c.claimants);
        EXPECT_EQ(receivedBy("cancelled"), "");
    }
}

TEST_F(InputTest, TwoClaimingListenersThatDoNotSwallowBothReceiveEnded) {
    Node* front = addNode(scene_.get(), "front", 1);
    listenOn(scene_.get(), "behind");
    listenOn(front, "front");
    tap();
    EXPECT_EQ(receivedBy("began"), "front behind");
    EXPECT_EQ(receivedBy("ended"), "front behind");
}

TEST_F(InputTest, TouchCarriesStartPreviousAndCurrentLocation) {
    auto* listener = listenOn(scene_.get(), "scene");
    Point start, previous, location, delta;
    // Each move overwrites the four values, so the checks see the second move: start is still (10,
    // 20), previous is (15, 22) and delta is (18 - 15, 30 - 22) = (3, 8).
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        location = touch->getLocation();
        delta = touch->getDelta();
    };
    touch(TouchPhase::Began, 3, Point(10, 20));
    touch(TouchPhase::Moved, 3, Point(15, 22));
    touch(TouchPhase::Moved, 3, Point(18, 30));
    EXPECT_EQ(start, Point(10, 20));
    EXPECT_EQ(previous, Point(15, 22));
    EXPECT_EQ(location, Point(18, 30));
    EXPECT_EQ(delta, Point(3, 8));
    touch(TouchPhase::Ended, 3, Point(18, 30));
}

TEST_F(InputTest, SimultaneousTouchesAreClaimedAndEndedIndependently) {
    Node* left = addNode(scene_.get(), "left");
    auto* leftListener = listenOn(left, "left", true, true);
    // Takes the place of the recording handler, so it has to record the call itself. It claims by
    // position: touch 1 at x 50 is claimed and swallowed here, touch 2 at x 200 is declined and
    // goes on to the scene.
    leftListener->onTouchBegan = [this](Touch* touch, Event*) {
        record("left", "began");
        return touch->getLocation().x < 100;
    };
    listenOn(scene_.get(), "scene", true, true);

    touch(TouchPhase::Began, 1, Point(50, 10));
    touch(TouchPhase::Began, 2, Point(200, 10));
    touch(TouchPhase::Ended, 2, Point(200, 10));
    EXPECT_EQ(receivedBy("ended"), "scene");
    touch(TouchPhase::Moved, 1, Point(60, 10));
    touch(TouchPhase::Ended, 1, Point(60, 10));
    EXPECT_EQ(receivedBy("moved"), "left");
    EXPECT_EQ(receivedBy("ended"), "scene left");
}

TEST_F(InputTest, PhasesOfTouchesThatAreNotDownAreIgnored) {
    listenOn(scene_.get(), "scene");
    touch(TouchPhase::Moved, 7);
    touch(TouchPhase::Ended, 7);
    touch(TouchPhase::Cancelled, 7);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(InputTest, BeganForAnIdStillDownCancelsTheStaleTouchFirst) {
    listenOn(scene_.get(), "scene");
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(receivedBy("began"), "scene scene");
    EXPECT_EQ(receivedBy("cancelled"), "scene");
    EXPECT_EQ(receivedBy("ended"), "scene");
}

TEST_F(InputTest, ReplacedHandlersApplyFromTheNextEvent) {
    auto* listener = listenOn(scene_.get(), "old");
    listener->onTouchBegan = [this, listener](Touch*, Event*) {
        record("old", "began");
        listener->onTouchBegan = [this](Touch*, Event*) {
            record("new", "began");
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { record("new", "ended"); };
        return true;
    };
    tap();
    tap();
    // The first tap's began runs the old handler, but its ended already goes to the new one, which
    // was installed during began.
    EXPECT_EQ(receivedBy("began"), "old new");
    EXPECT_EQ(receivedBy("ended"), "new new");
}

TEST_F(InputTest, EventNamesTheNodeOfTheListenerBeingCalled) {
    Node* button = addNode(scene_.get(), "button", 1);
    std::vector<Node*> targets;
    // The cast gives both entries one pointer type, which the braced list needs for its deduction.
    // Each handler declines the touch, so began goes on to the next listener.
    for (Node* node : {button, static_cast<Node*>(scene_.get())}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&targets](Touch*, Event* event) {
            targets.push_back(event->getCurrentTarget());
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    auto* fixed = EventListenerTouchOneByOne::create();
    fixed->onTouchBegan = [&targets](Touch*, Event* event) {
        targets.push_back(event->getCurrentTarget());
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    touch(TouchPhase::Began);
    EXPECT_EQ(targets, (std::vector<Node*>{button, scene_.get(), nullptr}));
    touch(TouchPhase::Ended);
}

// A fade starts while a touch is held by a button of the scene going out and by a fixed listener;
// whatever of that touch arrives during the fade is dropped, and both claimants hear "cancelled" at
// once. A touch that begins during the fade reaches nobody.
class FadeTouchTest : public InputTest, public ::testing::WithParamInterface<TouchPhase> {};

TEST_P(FadeTouchTest, TouchesDroppedDuringAFadeAreCancelledForTheirClaimants) {
    listenOn(scene_.get(), "old");
    listenFixed(1, "fixed");
    touch(TouchPhase::Began, 1);
    RefPtr<Scene> next(Scene::create());
    director()->replaceSceneWithFade(next.get(), 0.5f);
    director()->mainLoop(1.0f / 60);
    ASSERT_TRUE(director()->isFading());
    listenFixed(2, "new");
    touch(TouchPhase::Began, 2);
    // Touch 1 was cancelled when the fade started and touch 2 was never claimed, so neither
    // reaches a handler, whichever phase the parameter holds.
    touch(GetParam(), 1);
    touch(GetParam(), 2);
    EXPECT_EQ(callsOf("old"), "began cancelled") << "the button lets go at once";
    EXPECT_EQ(callsOf("fixed"), "began cancelled");
    EXPECT_EQ(callsOf("new"), "");
    // After a dropped moved this is the real end of touch 1; after ended or cancelled it is one
    // more phase for a touch that is gone. The claimants have had their last call in both
    // situations.
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(callsOf("old"), "began cancelled") << "the touch is over for it";
    EXPECT_EQ(callsOf("fixed"), "began cancelled");
}

INSTANTIATE_TEST_SUITE_P(Phases, FadeTouchTest,
                         ::testing::Values(TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled),
                         [](const auto& info) {
                             // The text becomes part of the test name, where gtest accepts only
                             // letters, digits and underscores. Each branch returns std::string so
                             // that the lambda's return type can be deduced.
                             switch (info.param) {
                                 case TouchPhase::Moved:
                                     return std::string("moved");
                                 case TouchPhase::Ended:
                                     return std::string("ended");
                                 default:
                                     return std::string("cancelled");
                             }
                         });

}  // namespace
}  // namespace engine

/*
 * Checks what happens when a callback removes, destroys, stops or restarts the very thing that is
 * running it. The first test pairs ways of nesting an acting child and a later call with ways of
 * ending the target, and gives each pairing a fresh node. The restart test uses the same nestings
 * through a helper that records the frames in which the later call ran, once undisturbed and once
 * with a restart, and derives the second list from the first.
 */
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/actions/ActionTestFixture.h"

namespace engine {
namespace {

// Wraps "act, then call `after`" in each kind of composite, so that a first child that removes or
// destroys the target is seen from every container that must stop touching it.
struct Wrapper {
    std::string name;
    std::function<Action*(FiniteTimeAction* act, CallFunc* after)> wrap;
};

const std::vector<Wrapper>& wrappers() {
    static const std::vector<Wrapper> all = {
        {"sequence", [](FiniteTimeAction* act, CallFunc* after) { return Sequence::create(act, after); }},
        {"sequence after a wait",
         [](FiniteTimeAction* act, CallFunc* after) {
             return Sequence::create(DelayTime::create(0.1f), act, DelayTime::create(0.1f), after);
         }},
        {"spawn", [](FiniteTimeAction* act, CallFunc* after) { return Spawn::create(act, after); }},
        {"spawn with a longer move",
         [](FiniteTimeAction* act, CallFunc* after) {
             // The move lasts 12 frames and the inner wait 6, so both siblings are unfinished when
             // `act` runs in frame 1.
             return Spawn::create(MoveBy::create(0.2f, {5, 5}), act,
                                  Sequence::create(DelayTime::create(0.1f), after));
         }},
        {"repeat", [](FiniteTimeAction* act,
                      CallFunc* after) { return Repeat::create(Sequence::create(act, after), 3); }},
        {"repeat forever",
         [](FiniteTimeAction* act, CallFunc* after) {
             return RepeatForever::create(Sequence::create(DelayTime::create(0.05f), act, after));
         }},
        {"eased sequence",
         [](FiniteTimeAction* act, CallFunc* after) {
             return EaseIn::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), act, after), 2);
         }},
        {"nested",
         [](FiniteTimeAction* act, CallFunc* after) {
             // `act` sits inside a sequence, a spawn and another sequence, so the stop has to pass
             // out through all three before `after` would come.
             return Sequence::create(Spawn::create(Sequence::create(act, DelayTime::create(0))), after);
         }},
    };
    return all;
}

struct Remover {
    std::string name;
    std::function<FiniteTimeAction*(Node* target)> make;
    bool removes;  // otherwise it only stops the target's actions
};

const std::vector<Remover>& removers() {
    static const std::vector<Remover> all = {
        {"remove self", [](Node*) { return RemoveSelf::create(); }, true},
        {"call removing its target",
         [](Node* target) { return CallFunc::create([target] { target->removeFromParent(); }); }, true},
        {"call stopping every action of its target",
         [](Node* target) { return CallFunc::create([target] { target->stopAllActions(); }); }, false},
    };
    return all;
}

class ActionSafetyTest : public ActionTest {
protected:
    // Frames (1-based) in which `after` ran during 60 frames; `act` is the body of the first call,
    // given the composite; `actFrame` gets the frame of its first run.
    std::vector<int> framesOfAfter(const Wrapper& wrapper, const std::function<void(Action*)>& act,
                                   int* actFrame);
};

TEST_F(ActionSafetyTest, ActionThatRemovesItsTargetEndsEverythingAroundIt) {
    for (const Wrapper& wrapper : wrappers()) {
        for (const Remover& remover : removers()) {
            SCOPED_TRACE(wrapper.name + " / " + remover.name);
            // The probe writes here when it dies, so it must be gone before this iteration ends;
            // the stop-only case therefore removes it by hand.
            bool destroyed = false;
            ProbeNode* probe = ProbeNode::create(&destroyed);
            scene->addChild(probe);  // the scene holds the only lasting reference
            int afterCalls = 0;
            probe->runAction(wrapper.wrap(remover.make(probe), CallFunc::create([&] { ++afterCalls; })));
            // Undisturbed, no wrapper needs more than 12 frames to reach `after`, so 30 would
            // expose one that still ran.
            harness.step(30);
            EXPECT_EQ(afterCalls, 0);
            EXPECT_EQ(destroyed, remover.removes);
            if (!remover.removes) {
                EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
                probe->removeFromParent();
            }
        }
    }
}

TEST_F(ActionSafetyTest, CallMayRunFurtherActionsOnItsOwnTarget) {
    // The state-change pattern: a call removes its target's actions and starts new ones.
    int restarts = 0;
    // The call falls in frame 3. Ending the sequence must also cancel the Place behind it, which
    // would put the node at (-1, -1).
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         ++restarts;
                                         node->stopAllActions();
                                         node->runAction(MoveTo::create(0.05f, {9, 9}));
                                     }),
                                     Place::create({-1, -1})));
    harness.step(3);
    EXPECT_EQ(restarts, 1);
    // Still at the start, because the new move takes its first step in frame 4 and ends in frame
    // 6.
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    harness.step(3);
    EXPECT_EQ(node->getPosition(), Point(9, 9));
}

std::vector<int> ActionSafetyTest::framesOfAfter(const Wrapper& wrapper,
                                                 const std::function<void(Action*)>& act, int* actFrame) {
    int frame = 0;
    std::vector<int> frames;
    // Declared before it is filled because the call captures it by reference. It also keeps the
    // composite alive when `act` stops the node's actions and then runs it again.
    RefPtr<Action> composite;
    composite = wrapper.wrap(CallFunc::create([&] {
                                 // 0 means `act` has not run yet, so callers must pass in 0.
                                 if (*actFrame == 0) *actFrame = frame;
                                 act(composite.get());
                             }),
                             CallFunc::create([&] { frames.push_back(frame); }));
    node->runAction(composite.get());
    for (frame = 1; frame <= 60; ++frame) harness.step();
    // The calls refer to locals of this function, so the endless wrapper must not be left running
    // on return.
    node->stopAllActions();
    return frames;
}

TEST_F(ActionSafetyTest, CompositeRestartedFromItsOwnCallStartsAfresh) {
    for (const Wrapper& wrapper : wrappers()) {
        SCOPED_TRACE(wrapper.name);
        int unused = 0;
        std::vector<int> plain = framesOfAfter(
            wrapper, [](Action*) {}, &unused);
        int restartFrame = 0;
        bool restarted = false;
        std::vector<int> withRestart = framesOfAfter(
            wrapper,
            [&](Action* composite) {
                // The second run reaches this call too; without the guard it would restart again
                // and again and `after` would never come.
                if (restarted) return;
                restarted = true;
                // Stopping comes first, since an action that is still running is refused.
                node->stopAllActions();
                node->runAction(composite);
            },
            &restartFrame);
        // The first run ends inside the call; the second is the plain run, begun one frame later.
        std::vector<int> expected;
        for (int frame : plain) {
            if (frame < restartFrame) expected.push_back(frame);
        }
        // A composite run again in frame r takes its first step in r + 1, so plain frames shift by
        // r. In the sequence after a wait, `act` runs in 6 and `after` in 12, which gives 18.
        // Results past frame 60 were not recorded and are left out.
        for (int frame : plain) {
            if (frame + restartFrame <= 60) expected.push_back(frame + restartFrame);
        }
        EXPECT_EQ(withRestart, expected);
    }
}

TEST_F(ActionSafetyTest, CallThatDropsTheLastReferenceToItsTarget) {
    bool destroyed = false;
    // A second reference beside the scene's, so that leaving the scene is not enough to destroy
    // the node until the call empties this too.
    RefPtr<Node> holder(ProbeNode::create(&destroyed));
    scene->addChild(holder.get());
    Node* probe = holder.get();
    probe->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          probe->removeFromParent();
                                          holder = nullptr;
                                      }),
                                      CallFunc::create([] { FAIL() << "ran after its target went"; })));
    harness.step(10);
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace engine

/*
 * Runs modal sequences of story pages, help pictures and hand-ended steps on a headless scene, and
 * checks when each step starts, when it takes touches and when the sequence's end event arrives. A
 * test builds its steps, has them added to a sequence and started, then moves time by stepping
 * frames (60 to the second) and taps or finishes steps by hand. Event counts, the recorded calls
 * and the sequence's parent show the result: a finished sequence raises its end event once and
 * leaves its parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageHelpSequenceChild.h"
#include "ModalSequence.h"
#include "ModalSequenceChild.h"
#include "RealContentTest.h"
#include "StorySequenceChild.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace dialogstest {
namespace {

const char* kEnd = "test_seq_end";
const char* kChildEnd = ModalSequenceChild::kEndEventName;
const engine::Point kAnywhere(160, 300);

// A step the test ends by hand, recording its calls.
class ManualStep : public ModalSequenceChild {
public:
    // The step keeps the pointer to the caller's vector, so the vector must outlive every startUp
    // and end call on the step.
    static ManualStep* create(std::vector<std::string>* calls, const std::string& name) {
        auto* step = new ManualStep(calls, name);
        step->init();
        step->autorelease();
        return step;
    }
    void startUp() override { calls->push_back(name + ".startUp"); }
    void end() override { calls->push_back(name + ".end"); }
    // Raises the step's end event without recording anything; an "end" entry in the calls appears
    // only when the sequence itself calls end().
    void finish() { raiseEnd(); }

private:
    ManualStep(std::vector<std::string>* calls, std::string name) : calls(calls), name(std::move(name)) {}
    std::vector<std::string>* calls;
    std::string name;
};

StorySequenceChild* story(const std::vector<std::string>& pages) {
    StorySequenceChild* step = StorySequenceChild::create();
    step->setSelifs(pages);
    return step;
}

ImageHelpSequenceChild* help(const std::string& file) {
    ImageHelpSequenceChild* step = ImageHelpSequenceChild::create();
    step->setImgFileName(file);
    return step;
}

class SequenceTest : public RealContentTest {
protected:
    // Adds the steps in order and starts them under the given parent, or the test's scene when it
    // is null. The end event name is set after the start, which is early enough even for an empty
    // sequence, as its end comes on a later frame. The result is a plain pointer: a test that
    // looks at the sequence after its end must hold a RefPtr.
    ModalSequence* start(const std::vector<ModalSequenceChild*>& steps, engine::Node* parent = nullptr) {
        ModalSequence* sequence = ModalSequence::create();
        for (ModalSequenceChild* step : steps) sequence->addSequence(step);
        sequence->startSequence(parent ? parent : scene());
        sequence->setEndEventName(kEnd);
        return sequence;
    }
    // Frames until a story page accepts a touch: 0.3 s, the page on the next frame, 0.6 s.
    void settlePage() { harness().step(60); }
};

TEST_F(SequenceTest, ThreePagesEndOnceAfterTheThirdTouch) {
    countEvents({kChildEnd, kEnd});
    ModalSequence* sequence = start({story({"one", "two", "three"})});
    // Ending takes the sequence off its parent, which drops the parent's reference; this one keeps
    // getParent() below valid.
    engine::RefPtr<ModalSequence> hold(sequence);
    for (int page = 0; page < 3; ++page) {
        // Checked before each of the three taps, so the single event counted after the loop can
        // only come from the third.
        EXPECT_EQ(eventCount(kChildEnd), 0) << page;
        settlePage();
        harness().tap(kAnywhere);
        harness().step(20);
    }
    EXPECT_EQ(eventCount(kChildEnd), 1);
    EXPECT_EQ(eventCount(kEnd), 1);
    EXPECT_EQ(sequence->getParent(), nullptr);
}

TEST_F(SequenceTest, TouchesDuringTheFirstSixTenthsOfAPageDoNothingAndAreSwallowed) {
    int* beneath = countTouchesBeneath();
    ModalSequence* sequence = start({story({"one", "two"})});
    auto* step = static_cast<StorySequenceChild*>(sequence->getCurrentChild());
    // 20 frames are 0.33 s, just past the 0.3 s wait, so the page is up but its 0.6 s without
    // touches has only begun.
    harness().step(20);  // 0.3 s, then the page
    ASSERT_NE(step->getPageLabel(), nullptr);
    EXPECT_EQ(step->getPageLabel()->getString(), "one");
    for (int i = 0; i < 3; ++i) {
        harness().tap(kAnywhere);  // two frames each, well inside 0.6 s
        EXPECT_EQ(step->getPageLabel()->getString(), "one");
    }
    EXPECT_FALSE(step->getInteractionEnabled());
    EXPECT_EQ(*beneath, 0);
    // 40 frames are 0.67 s, enough to pass the 0.6 s whatever the taps above used up.
    harness().step(40);
    EXPECT_TRUE(step->getInteractionEnabled());
    harness().tap(kAnywhere);
    EXPECT_EQ(step->getPageLabel(), nullptr);  // removed; the next one comes after 0.3 s
    harness().step(20);
    ASSERT_NE(step->getPageLabel(), nullptr);
    EXPECT_EQ(step->getPageLabel()->getString(), "two");
    // Still zero after the accepted tap too: the sequence swallows touches whether or not it acts
    // on them.
    EXPECT_EQ(*beneath, 0);
}

TEST_F(SequenceTest, ASlashInAPageIsALineBreak) {
    ModalSequence* sequence = start({story({"above/below"})});
    auto* step = static_cast<StorySequenceChild*>(sequence->getCurrentChild());
    harness().step(40);
    ASSERT_NE(step->getPageLabel(), nullptr);
    EXPECT_EQ(step->getPageLabel()->getString(), "above\nbelow");
    EXPECT_EQ(step->getPageLabel()->getLineCount(), 2u);
}

TEST_F(SequenceTest, TheStoryLoadsItsOwnAtlasAndShowsTheSpeaker) {
    // Confirms that the caches start without the frame, so finding it after the start proves that
    // the step loaded the atlas.
    ASSERT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("story_bg.png"));
    start({story({"one"})});
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("story_bg.png"));
    harness().step(60);
    EXPECT_EQ(gameLogged("no sprite frame"), 0u);
}

TEST_F(SequenceTest, TwoStepsEndOnceAfterTheSecondAndTheFirstEndsWhenTheSecondStarts) {
    std::vector<std::string> calls;
    countEvents({kEnd});
    ManualStep* first = ManualStep::create(&calls, "first");
    ManualStep* second = ManualStep::create(&calls, "second");
    engine::RefPtr<ModalSequence> sequence(start({first, second}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first.startUp"}));
    // No frame is stepped between finish() and the checks: the sequence moves on inside the event
    // itself, ending the first step before it starts the second.
    first->finish();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.startUp", "first.end", "second.startUp"}));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(eventCount(kEnd), 0);
    second->finish();
    EXPECT_EQ(eventCount(kEnd), 1);
    EXPECT_EQ(sequence->getParent(), nullptr);
    // The last step's end() is not called.
    EXPECT_EQ(calls.back(), "second.startUp");
    harness().step(2);
    second->finish();  // a stale step's event moves nothing
    EXPECT_EQ(eventCount(kEnd), 1);
}

TEST_F(SequenceTest, AHelpPictureIgnoresTouchesUntilItHasSettled) {
    countEvents({kChildEnd, kEnd});
    ModalSequence* sequence = start({help("tutorial/area1-1en.png")});
    auto* step = static_cast<ImageHelpSequenceChild*>(sequence->getCurrentChild());
    float h = engine::Director::getInstance()->getVisibleSize().height;
    ASSERT_NE(step->getPicture(), nullptr);
    EXPECT_FLOAT_EQ(step->getPicture()->getBoundingBox().size.width, 280);
    // The picture starts a full screen above its resting place: with h = 568 it slides from y =
    // 1136 down to 568.
    EXPECT_FLOAT_EQ(step->getPicture()->getPositionY(), 2 * h);
    harness().step(30);  // 0.5 s: still sliding in
    harness().tap(kAnywhere);
    harness().step(30);
    EXPECT_EQ(eventCount(kChildEnd), 0);
    EXPECT_TRUE(step->getTouchEnabled());
    EXPECT_FLOAT_EQ(step->getPicture()->getPositionY(), h);  // its top edge at the top of the screen
    harness().tap(kAnywhere);
    // 10 frames are 0.17 s, short of the 0.2 s for leaving; the 5 after them bring it to 0.25 s.
    harness().step(10);
    EXPECT_EQ(eventCount(kChildEnd), 0);  // leaving takes 0.2 s
    harness().step(5);
    EXPECT_EQ(eventCount(kChildEnd), 1);
    EXPECT_EQ(eventCount(kEnd), 1);
}

// Steps that cannot be shown end on the next frame, so the caller's end event arrives and the modal
// layer goes.
TEST_F(SequenceTest, StepsThatCannotBeShownStillEndTheSequence) {
    struct Case {
        const char* what;
        std::function<std::vector<ModalSequenceChild*>()> steps;  // made when the case runs
        const char* logged;
    };
    for (const Case& c : {
             Case{"no steps", [] { return std::vector<ModalSequenceChild*>{}; }, "has no steps"},
             Case{"a story without pages", [] { return std::vector<ModalSequenceChild*>{story({})}; },
                  "story step without pages"},
             Case{"a missing help picture",
                  [] { return std::vector<ModalSequenceChild*>{help("tutorial/none.png")}; },
                  "tutorial/none.png"},
         }) {
        SCOPED_TRACE(c.what);
        // Old messages must go, or the check for exactly one logged line could count those of an
        // earlier case.
        harness().log().clear();
        countEvents({kEnd});
        // The listener from the first case stays, so the count runs on through the cases: before
        // is 0, then 1, then 2.
        int before = eventCount(kEnd);
        engine::RefPtr<ModalSequence> sequence(start(c.steps()));
        // The end must not come from within the start call, since the caller sets the end event
        // name only after it.
        EXPECT_EQ(eventCount(kEnd), before);
        harness().step(2);
        EXPECT_EQ(eventCount(kEnd), before + 1);
        EXPECT_EQ(sequence->getParent(), nullptr);
        EXPECT_EQ(gameLogged(c.logged), 1u);
    }
}

TEST_F(SequenceTest, ASequenceStartedBeforeItIsInTheSceneRunsOnceItEnters) {
    countEvents({kEnd});
    // Nothing else owns the node until it joins the scene, so the test holds it through the first
    // ten frames.
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    ModalSequence* sequence = start({story({"one"})}, parent.get());
    auto* step = static_cast<StorySequenceChild*>(sequence->getCurrentChild());
    harness().step(10);
    scene()->addChild(parent.get());
    // A full second counted from entering the scene covers the wait for the page and its 0.6 s
    // without touches.
    harness().step(60);
    ASSERT_NE(step->getPageLabel(), nullptr);
    harness().tap(kAnywhere);
    harness().step(2);
    EXPECT_EQ(eventCount(kEnd), 1);
}

// Steps of both sequences raise the same event name, so each sequence has to tell its own step's
// event from the other's. Finishing a1 moves a to index 1 and leaves b at 0.
TEST_F(SequenceTest, TwoLiveSequencesEachAdvanceOnlyOnTheirOwnSteps) {
    std::vector<std::string> calls;
    countEvents({"a_end", "b_end"});
    ManualStep* a1 = ManualStep::create(&calls, "a1");
    ManualStep* a2 = ManualStep::create(&calls, "a2");
    ManualStep* b1 = ManualStep::create(&calls, "b1");
    ManualStep* b2 = ManualStep::create(&calls, "b2");
    engine::RefPtr<ModalSequence> a(start({a1, a2}));
    a->setEndEventName("a_end");
    engine::RefPtr<ModalSequence> b(start({b1, b2}));
    b->setEndEventName("b_end");

    a1->finish();
    EXPECT_EQ(a->getChildIndex(), 1);
    EXPECT_EQ(b->getChildIndex(), 0);
    a2->finish();
    EXPECT_EQ(eventCount("a_end"), 1);
    a = nullptr;
    harness().step(2);  // a is destroyed: b keeps its listener
    b1->finish();
    EXPECT_EQ(b->getChildIndex(), 1);
    b2->finish();
    EXPECT_EQ(eventCount("b_end"), 1);
    // Checked again after b has ended: b's steps must not raise a's end event a second time.
    EXPECT_EQ(eventCount("a_end"), 1);
}

TEST_F(SequenceTest, AnEmptyEndEventNameRaisesNoneAndStillRemovesTheSequence) {
    std::vector<std::string> calls;
    countEvents({kChildEnd});
    ManualStep* only = ManualStep::create(&calls, "only");
    // Built by hand because start() would set an end event name.
    engine::RefPtr<ModalSequence> sequence(ModalSequence::create());
    sequence->addSequence(only);
    sequence->startSequence(scene());
    only->finish();
    EXPECT_EQ(eventCount(kChildEnd), 1);
    EXPECT_EQ(sequence->getParent(), nullptr);
}

}  // namespace
}  // namespace dialogstest

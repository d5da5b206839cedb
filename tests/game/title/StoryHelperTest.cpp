/*
 * These cases start stories on a bare scene and check when the sequence is attached, who holds it
 * and which event ends it. The stories come from the test's own folder, so their languages are
 * known: one has lines in English only. Time is counted in harness frames, 60 to a second, so a
 * delay of 0.3 seconds is 18 frames. Reference counts show whether the delayed call or the scene
 * graph owns a sequence at a given moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModalSequence.h"
#include "StoryHelper.h"
#include "TitleFixture.h"
#include "TutorialHelper.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

// The game's application object exists after boot but is not launched here, so no title or logo
// screen gets in the way.
class StoryHelperTest : public TitleTest {
protected:
    // A running scene, with the stories of tests/data/title.
    engine::Scene* runSceneWithFixtureStories(engine::Language language) {
        // Boot sets the game's own search paths, so the replacement has to follow it.
        boot(engine::Size(320, 568), language);
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(ZORVEL_TEST_DATA) + "/title", "SD", "gamedata"});
        // Done after the paths are switched, so what TutorialHelper reads from here on is looked
        // for in the test folder first.
        TutorialHelper::resetForTesting();
        engine::Scene* scene = engine::Scene::create();
        harness().runScene(scene);
        harness().step();
        return scene;
    }
    // Taps the middle of the screen twice a second until `eventName` is raised; the frames it took.
    int tapUntil(const std::string& eventName, int mostFrames = 600) {
        // Captured by reference in the listener, which is why the listener is removed before this
        // function returns.
        bool raised = false;
        auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            eventName, [&raised](engine::EventCustom*) { raised = true; });
        // The count includes the frame that raised the event: raised in the pass where frame is
        // 29, it returns 30. A success is thus at least 1, and -1 means the limit was reached.
        int frame = 0;
        for (; frame < mostFrames && !raised; ++frame) {
            if (frame % 30 == 29)
                harness().tap(engine::Point(160, 284));
            else
                harness().step();
        }
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return raised ? frame : -1;
    }
};

TEST_F(StoryHelperTest, StoryStartsAtOnceOnTheParentAndRaisesItsEndEvent) {
    engine::Scene* scene = runSceneWithFixtureStories(engine::Language::English);
    // A delay of 0 attaches the sequence within the call, so its parent can be checked without
    // stepping.
    ModalSequence* sequence = StoryHelper::startStory("two_pages", "flag_two_pages", 0, scene, scene);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getParent(), scene);
    EXPECT_EQ(sequence->getEndEventName(), "flag_two_pages");
    EXPECT_GT(tapUntil("flag_two_pages"), 0);
    EXPECT_FALSE(GameData::getInstance()->getFlag("flag_two_pages")) << "the flag is the caller's to set";
}

TEST_F(StoryHelperTest, StoryWithoutLinesInTheLanguageIsNeverStartedAndCountsAsSeen) {
    engine::Scene* scene = runSceneWithFixtureStories(engine::Language::Japanese);
    EXPECT_EQ(StoryHelper::startStory("english_only", "flag_english_only", 0, scene, scene), nullptr);
    // The delayed form decides at the call as well: it returns null and sets the flag straight
    // away instead of after 0.3 seconds.
    EXPECT_EQ(StoryHelper::startStory("english_only", "flag_later", 0.3f, scene, scene), nullptr);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_english_only"));
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_later"));
    EXPECT_TRUE(scene->children().empty());
    // Half a second, longer than the delay asked for, to show that no call was left scheduled.
    harness().step(30);
    EXPECT_TRUE(scene->children().empty());
    bool named = false;
    for (const std::string& line : messages("game")) named |= line.find("english_only") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the story";
}

TEST_F(StoryHelperTest, StepsWithoutLinesAreLeftOutOfASequenceOfSeveral) {
    engine::Scene* scene = runSceneWithFixtureStories(engine::Language::Japanese);
    // One step has lines in Japanese, so a sequence is still made; it is null only when nothing
    // remains to show. The end event must arrive although a step was dropped.
    ModalSequence* sequence = StoryHelper::startStory(std::vector<std::string>{"english_only", "two_pages"},
                                                      "flag_both", 0, scene, scene);
    ASSERT_NE(sequence, nullptr);
    EXPECT_GT(tapUntil("flag_both"), 0);
}

TEST_F(StoryHelperTest, DelayedStartIsHeldByTheCallbackAndLetGoWhenUnscheduled) {
    engine::Scene* scene = runSceneWithFixtureStories(engine::Language::English);
    // The test keeps its own reference, so the sequence can still be inspected after the delayed
    // call has let go.
    engine::RefPtr<ModalSequence> sequence(
        StoryHelper::startStory("two_pages", "flag_late", 0.3f, scene, scene));
    ASSERT_TRUE(sequence);
    harness().step();
    EXPECT_EQ(sequence->getParent(), nullptr);
    EXPECT_EQ(sequence->getReferenceCount(), 2u) << "the test and the delayed call";
    // The key is derived from the end event's name, so it has to be the name given to startStory.
    scene->unschedule(StoryHelper::delayedStartKey("flag_late"));
    harness().step();  // the scheduler drops cancelled calls in its next pass
    EXPECT_EQ(sequence->getReferenceCount(), 1u);
    // Well past the 18 frames of the delay, so a call that had survived would have attached the
    // sequence by now.
    harness().step(30);
    EXPECT_EQ(sequence->getParent(), nullptr);
}

TEST_F(StoryHelperTest, DelayedStartShowsTheStoryOnTheFrameThreeTenthsOfASecondLater) {
    engine::Scene* scene = runSceneWithFixtureStories(engine::Language::English);
    engine::RefPtr<ModalSequence> sequence(
        StoryHelper::startStory("two_pages", "flag_late", 0.3f, scene, scene));
    ASSERT_TRUE(sequence);
    // 17 frames are about 0.283 seconds, just short of the delay; the next one reaches 0.3.
    harness().step(17);
    EXPECT_EQ(sequence->getParent(), nullptr);
    harness().step();
    EXPECT_EQ(sequence->getParent(), scene);
    // The count is 2 as before the start, but the holder has changed: the delayed call has
    // released its reference and the parent has taken one.
    EXPECT_EQ(sequence->getReferenceCount(), 2u) << "the test and the scene graph";
}

}  // namespace
}  // namespace titletest

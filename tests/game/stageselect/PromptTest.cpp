/*
 * Drives the prompts that the stage-select screen brings up on entry, and checks after each answer
 * which bridge calls were made, which flags are stored and which dialogs are still open. Most of
 * it is a table: a case sets flags and records, enters the screen and answers its prompts in
 * order. The setup has to be finished before enter(), since the screen decides on its prompts
 * while it comes up. Separate tests cover what the table can't express: visiting again, a bridge
 * without a handler, and the place of the story among the scene's children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModalSequence.h"
#include "StageSelectFixture.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stageselect_test {
namespace {

// Flags kept by GameData. In these tests a story, caution or notice flag that is set beforehand
// keeps its prompt away, and answering the prompt sets it. The notice flags end in the area's ID,
// the same form that setQuietFlags() puts together.
const std::string kFirst = "flag_first_stageselect";
const std::string kCaution = "flag_caution_dec_molds";
const std::string kNotice2 = "flag_notify_unlock_area_prefix_area2";
const std::string kNotice3 = "flag_notify_unlock_area_prefix_area3";
const std::string kNotice4 = "flag_notify_unlock_area_prefix_area4";
// Once this is set, a notice is no longer followed by the review dialog.
const std::string kAccept = "flag_review_accept";
// This flag and the next are set as soon as the review dialog opens after the area2 or area4
// notice, whatever the player then answers.
const std::string kReviewTutorial = "flag_review_clear_tutorial";
const std::string kReviewArea3 = "flag_review_clear_area3";

// These are compared as whole lines with the bridge's log, so the spelling of the arguments counts
// too.
const std::string kShow = "ADController.showIcon()";
const std::string kHide = "ADController.hideIcon()";
const std::string kAdY = "ADController.setIconAdY(280)";
const std::string kView = "GoogleAnalyticsTracker.sendAppView(\"stage_select\")";
const std::string kReview = "NativeService.navigateToReview()";

const char* kStory = "story";  // the first-visit story instead of a dialog

// One step of a case: the prompt to answer and the state expected right afterwards.
struct Answer {
    const char* prompt;              // the dialog's name, or kStory
    size_t button;                   // 0: the first (OK), 1: the second (cancel)
    std::vector<std::string> calls;  // the bridge calls the answer makes
    // Flags that must be on after this answer; those in the next list must be off. A flag in
    // neither list isn't checked.
    std::vector<std::string> set;
    std::vector<std::string> unset;
    // All dialogs still open, from bottom to top, not just those that the answer opened.
    std::vector<std::string> dialogsAfter;
    // Null skips the check, so that rows can leave this last member out.
    const char* topContent = nullptr;  // the content of the dialog on top afterwards
};

struct PromptCase {
    const char* what;
    engine::Language language;
    std::vector<std::string> flags;
    // With 1 the area2 notice is due, with 4 those of area2 and area3, and with 7 that of area4,
    // unless their flags are already set.
    int clearedStages;   // area1's first stages cleared with all 3 stars
    const char* areaID;  // shown at entry; "" for the first
    std::vector<std::string> entryCalls;
    std::vector<std::string> entryDialogs;
    std::vector<Answer> answers;
};

// gtest finds this overload through the namespace of PromptCase and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.what;
}

class PromptTest : public StageSelectTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    void clearArea1Stages(int stages) {
        // Stage IDs count from 1, and 5 molds is the count that earns three stars. With 0 no
        // record is written.
        for (int i = 1; i <= stages; ++i) setRecord("area1/" + std::to_string(i), 5);
    }
    std::vector<std::string> callsSince(size_t from) {
        std::vector<std::string> lines = harness().bridge().lines();
        // The start is clamped to the size of the log, so a log that has become shorter gives an
        // empty list instead of an iterator past the end.
        return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(from, lines.size())),
                                        lines.end());
    }
    void finishStory() {
        harness().step(60);  // the page appears and becomes touchable
        harness().tap(engine::Point(160, 300));
        harness().step(30);
    }
    VaskDialog* topDialogNamed(const std::string& name) {
        std::vector<VaskDialog*> open = dialogs();
        // Searches from the back, where the topmost dialog is, so with two notices of the same
        // name the upper one is found. Null means that none is open, which the caller asserts
        // against.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if ((*it)->getConfig().getDlgName() == name) return *it;
        }
        return nullptr;
    }
};

TEST_P(PromptTest, BridgeCallsAndFlagsAfterEachAnswer) {
    const PromptCase& c = GetParam();
    // Replaces the English setup from SetUp(). It resets the stored data, so flags and records can
    // only be set after it.
    start(c.language);
    for (const std::string& flag : c.flags) setFlag(flag);
    clearArea1Stages(c.clearedStages);
    // Drops whatever the setup logged, so that entryCalls covers the entry alone.
    harness().bridge().clear();
    enter(c.areaID);
    EXPECT_EQ(harness().bridge().lines(), c.entryCalls);
    EXPECT_EQ(dialogNames(), c.entryDialogs);
    for (const Answer& a : c.answers) {
        SCOPED_TRACE(std::string("answering ") + a.prompt);
        // Remembers the length of the log, so that callsSince() returns only what this answer
        // adds.
        size_t before = harness().bridge().lines().size();
        // Goes through std::string to compare the text; two char pointers would be compared by
        // address.
        if (a.prompt == std::string(kStory)) {
            finishStory();
        } else {
            VaskDialog* dialog = topDialogNamed(a.prompt);
            ASSERT_NE(dialog, nullptr);
            answer(dialog, a.button);
        }
        EXPECT_EQ(callsSince(before), a.calls);
        for (const std::string& flag : a.set) EXPECT_TRUE(GameData::getInstance()->getFlag(flag)) << flag;
        for (const std::string& flag : a.unset) EXPECT_FALSE(GameData::getInstance()->getFlag(flag)) << flag;
        EXPECT_EQ(dialogNames(), a.dialogsAfter);
        if (a.topContent) {
            ASSERT_FALSE(dialogs().empty());
            EXPECT_EQ(dialogs().back()->getConfig().getContent(), a.topContent);
        }
    }
    // No answer may leave the screen: the scene made by enter(), which is the parent of this
    // layer, must still be running.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene->getParent());
}

// In the Japanese rows each prompt dialog that opens hides the ad icon, and it is shown again when
// the last one closes: the stacked caution and notice log kHide twice on entry, and kShow comes
// only with the second answer. The English rows never expect kShow or kAdY. With two notices
// pending, 4 cleared stages make area2 and area3 due; answering the first must set kNotice2 alone
// and open the other, hence {kHide} and the check of the content on top.
INSTANTIATE_TEST_SUITE_P(
    StageSelect, PromptTest,
    ::testing::Values(
        PromptCase{"japanese_after_the_first_visit",
                   engine::Language::Japanese,
                   {kFirst, kCaution, kNotice2, kNotice3, kNotice4},
                   0,
                   "",
                   {kShow, kAdY, kView},
                   {},
                   {}},
        PromptCase{"english",
                   engine::Language::English,
                   {kFirst, kCaution, kNotice2, kNotice3, kNotice4},
                   0,
                   "",
                   {kView},
                   {},
                   {}},
        PromptCase{"first_visit_story_without_ads",
                   engine::Language::Japanese,
                   {kCaution, kNotice2, kNotice3, kNotice4},
                   0,
                   "",
                   {kView},
                   {},
                   {{kStory, 0, {}, {kFirst}, {}, {}}}},
        PromptCase{"area2_notice_then_review_accepted",
                   engine::Language::Japanese,
                   {kFirst, kCaution, kNotice3, kNotice4},
                   1,
                   "",
                   {kShow, kAdY, kHide, kView},
                   {"unlocked_area"},
                   {{"unlocked_area", 0, {kHide}, {kNotice2, kReviewTutorial}, {kAccept}, {"review_dlg"}},
                    {"review_dlg", 0, {kShow, kReview}, {kAccept}, {}, {}}}},
        PromptCase{"area2_notice_then_review_cancelled",
                   engine::Language::Japanese,
                   {kFirst, kCaution, kNotice3, kNotice4},
                   1,
                   "",
                   {kShow, kAdY, kHide, kView},
                   {"unlocked_area"},
                   {{"unlocked_area", 0, {kHide}, {kNotice2, kReviewTutorial}, {kAccept}, {"review_dlg"}},
                    {"review_dlg", 1, {kShow}, {kReviewTutorial}, {kAccept}, {}}}},
        PromptCase{"area4_after_area2",
                   engine::Language::Japanese,
                   {kFirst, kCaution, kNotice2, kNotice3, kReviewTutorial},
                   7,
                   "",
                   {kShow, kAdY, kHide, kView},
                   {"unlocked_area"},
                   {{"unlocked_area", 0, {kHide}, {kNotice4, kReviewArea3}, {}, {"review_dlg"}},
                    {"review_dlg", 1, {kShow}, {}, {kAccept}, {}}}},
        PromptCase{"area4_after_an_accepted_review",
                   engine::Language::Japanese,
                   {kFirst, kCaution, kNotice2, kNotice3, kAccept},
                   7,
                   "",
                   {kShow, kAdY, kHide, kView},
                   {"unlocked_area"},
                   {{"unlocked_area", 0, {kShow}, {kNotice4}, {kReviewArea3}, {}}}},
        PromptCase{
            "two_pending_notices_each_flag_their_own_area",
            engine::Language::Japanese,
            {kFirst, kCaution, kNotice4, kAccept},
            4,
            "",
            {kShow, kAdY, kHide, kView},
            {"unlocked_area"},
            {{"unlocked_area", 0, {kHide}, {kNotice2}, {kNotice3}, {"unlocked_area"}, "どうくつがひらいた"},
             {"unlocked_area", 0, {kShow}, {kNotice2, kNotice3}, {}, {}}}},
        PromptCase{"caution_and_notice_stacked",
                   engine::Language::Japanese,
                   {kFirst, kNotice3, kNotice4, kAccept},
                   1,
                   "area2",
                   {kShow, kAdY, kHide, kHide, kView},
                   {"caution_dec_molds", "unlocked_area"},
                   {{"unlocked_area", 0, {}, {kNotice2}, {kCaution}, {"caution_dec_molds"}},
                    {"caution_dec_molds", 0, {kShow}, {kCaution}, {}, {}}}},
        PromptCase{"english_caution_and_notice_never_show_the_ads",
                   engine::Language::English,
                   {kFirst, kNotice3, kNotice4, kAccept},
                   1,
                   "area2",
                   {kHide, kView},
                   {"caution_dec_molds", "unlocked_area"},
                   {{"unlocked_area", 0, {}, {kNotice2}, {}, {"caution_dec_molds"}},
                    {"caution_dec_molds", 0, {}, {kCaution}, {}, {}}}}));

TEST_F(StageSelectTest, UnansweredNoticeComesBackOnTheNextVisit) {
    setFlag(kFirst);
    setFlag(kCaution);
    // Keeps the review dialog from following the answer below, so the notice is the only prompt.
    setFlag(kAccept);
    setRecord("area1/1", 5);
    enter();
    EXPECT_EQ(dialogNames(), std::vector<std::string>{"unlocked_area"});
    // Leaves without answering. Showing a notice doesn't store its flag, so it has to come back.
    enter();
    EXPECT_EQ(dialogNames(), std::vector<std::string>{"unlocked_area"});
    answer(dialogs()[0]);
    enter();
    EXPECT_TRUE(dialogNames().empty());
}

TEST_F(StageSelectTest, ReviewAcceptedWithoutAJavaSideStillCounts) {
    setFlag(kFirst);
    setFlag(kCaution);
    setRecord("area1/1", 5);
    enter();
    answer(dialogs()[0]);
    ASSERT_EQ(dialogNames(), std::vector<std::string>{"review_dlg"});
    harness().bridge().clear();
    // Swaps the recording handler for an empty one, so calls have nowhere to go. The old handler
    // is returned and must be put back, as the setting is static and would outlast this answer.
    engine::JavaBridge::NoJvmHandler recorder = engine::JavaBridge::setNoJvmHandler({});
    answer(dialogs()[0]);
    engine::JavaBridge::setNoJvmHandler(recorder);
    EXPECT_TRUE(harness().bridge().lines().empty());
    EXPECT_TRUE(GameData::getInstance()->getFlag(kAccept));
    EXPECT_TRUE(dialogNames().empty());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene->getParent());
    // A scene change could be queued for a later frame, so the check is repeated after ten more.
    harness().step(10);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene->getParent());
}

TEST_F(StageSelectTest, FirstVisitStoryShowsOnceAboveTheScreen) {
    setFlag(kCaution);
    // Silences the notices, which leaves the story as the only prompt.
    for (const std::string& flag : {kNotice2, kNotice3, kNotice4}) setFlag(flag);
    enter();
    std::vector<ModalSequence*> stories;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* story = dynamic_cast<ModalSequence*>(child)) stories.push_back(story);
    }
    ASSERT_EQ(stories.size(), 1u);
    // The last child lies on top, so the story must have been added above everything else.
    EXPECT_EQ(scene->getChildren().back(), stories[0]);
    // The flag is stored when the story ends, not when it appears.
    EXPECT_FALSE(GameData::getInstance()->getFlag(kFirst));
    harness().step(60);
    harness().tap(engine::Point(160, 300));
    harness().step(30);
    EXPECT_TRUE(GameData::getInstance()->getFlag(kFirst));
    EXPECT_EQ(dynamic_cast<ModalSequence*>(scene->getChildren().back()), nullptr);
    // With the flag stored, a second visit must not build the story anywhere among the scene's
    // children.
    enter();
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<ModalSequence*>(child), nullptr);
}

}  // namespace
}  // namespace stageselect_test

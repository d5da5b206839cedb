/*
 * These cases run the real title screen and check its notifications, stories, buttons, touches,
 * dialogs and reload. Each seeds the store and sets story flags first, since those decide what the
 * title shows and whether a story covers it. Input is given as taps or as dispatched dialog
 * events, and results are read from GameData, from the screen's nodes, and from the recorded
 * native calls and log. Table-driven cases boot again for each row, so that no row inherits
 * another's store or dialogs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameApplication.h"
#include "ModalMoldSelectLayer.h"
#include "MoldTypeHolder.h"
#include "TitleFixture.h"
#include "VaskTextButton.h"
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

// The static helpers act on whichever GameData exists at the time, so they are called after
// seedStore, which drops the previous one.
class TitleSceneTest : public TitleTest {
protected:
    static void setFlags(const std::vector<std::string>& flags) {
        for (const std::string& flag : flags) GameData::getInstance()->setFlag(flag, true);
    }
    // The stories before the harvest are out of the way.
    static void pastFirstLaunch() { setFlags({"flag_first_launch"}); }
    // The flag for the first game is not among these; a case that depends on it sets it itself.
    static void pastEveryStory() {
        setFlags({"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all",
                  "flag_first_discover_mold", "flag_first_get_special"});
    }
    static void dispatch(const std::string& eventName) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
    }
    // Visibility is not looked at, so a hidden button is counted as well.
    static std::vector<VaskTextButton*> textButtons(TitleScene* title) {
        std::vector<VaskTextButton*> found;
        for (engine::Node* child : title->children())
            if (auto* button = dynamic_cast<VaskTextButton*>(child)) found.push_back(button);
        return found;
    }
    // The middle of the tree's bounding box, computed from the live node so that it follows the
    // layout.
    static engine::Point treeTouchPoint(TitleScene* title) {
        engine::Rect box = title->getTree()->getBoundingBox();
        return engine::Point(box.getMidX(), box.getMidY());
    }
};

TEST_F(TitleSceneTest, BackgroundSchedulesTheFullTreeNotificationOnlyWhenAllowed) {
    struct Case {
        const char* name;
        int cur, wait;
        bool notify;
        std::vector<std::string> calls;
    };
    // Current and waiting molds together fill the tree at 50. In the second row 30 + 20 is already
    // full, so a pending notification is withdrawn and none is scheduled. In the third, 10 + 5
    // leaves 35 to grow, and at 60 seconds a mold that is the 2100 seconds added to the start
    // time.
    const Case cases[] = {
        {"notifications off", 10, 5, false, {}},
        {"full tree", 30, 20, true, {"NativeService.unscheduleLocalNotification()"}},
        {"10 + 5 molds",
         10,
         5,
         true,
         {"NativeService.scheduleLocalNotification(\"The tree is full!\", \"Your mold tree is full of molds. "
          "Come and harvest them!\", " +
          std::to_string(1767225600 + 2100) + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(engine::Size(640, 1136));
        seedStore(c.cur, c.wait, "mold", c.notify);
        launch();
        harness().step();
        // Calls made during launch are dropped, so the comparison sees only those of going to the
        // background.
        harness().bridge().clear();
        app().applicationDidEnterBackground();
        EXPECT_EQ(harness().bridge().lines(), c.calls);
        harness().bridge().clear();
        // Coming back withdraws the notification in all three rows, even where none was scheduled.
        app().applicationWillEnterForeground();
        EXPECT_EQ(harness().bridge().lines(),
                  std::vector<std::string>{"NativeService.unscheduleLocalNotification()"});
    }
}

TEST_F(TitleSceneTest, LaunchSetsUpTheTrackerAndTheTitleReportsItsView) {
    seedStore(0, 50);
    pastFirstLaunch();
    launch();
    // Finish-launching by itself makes just this one call; the view is reported only when the
    // title comes up.
    EXPECT_EQ(harness().bridge().lines(), std::vector<std::string>{"GoogleAnalyticsTracker.setup()"});
    harness().bridge().clear();
    harness().step();
    runningLayer<LaunchScene>()->nextScene(0);
    stepThroughScreenChange();
    EXPECT_EQ(harness().bridge().count("sendAppView"), 1u);
    // Being the last line shows that the title made no further native call after reporting itself.
    EXPECT_EQ(harness().bridge().lines().back(), "GoogleAnalyticsTracker.sendAppView(\"title\")");
}

TEST_F(TitleSceneTest, FirstLaunchStoryShowsOnceAndNeverAgain) {
    seedStore(0, 50);
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u);
    // The story's end event has the same name as its flag. The event alone does not set the flag,
    // so the next check shows that the title did so on hearing it.
    EXPECT_GT(tapUntil("flag_first_launch"), 0);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_launch"));
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 50) << "the story swallowed every tap";

    // The screen again, as after a change of mold type.
    dispatch(ModalMoldSelectLayer::kTypeChangeEvent);
    stepThroughScreenChange();
    TitleScene* again = runningLayer<TitleScene>();
    ASSERT_NE(again, nullptr);
    // The old pointer is compared only as an address here; its screen has been replaced.
    ASSERT_NE(again, title);
    EXPECT_EQ(sequencesUnder(again->getDialogLayer()), 0u);
}

TEST_F(TitleSceneTest, StartButtonIsUntouchableUntilTheFlagThenShowsTheFrameAfter) {
    seedStore(0, 50);
    pastFirstLaunch();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    VaskTextButton* start = title->getStartButton();
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(start->getTouchEnabled());
    // Nothing is dispatched to announce the change: the title notices the flag in the course of
    // its next frame.
    GameData::getInstance()->setFlag("flag_first_harvest_all", true);
    harness().step();
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->getTouchEnabled());
}

TEST_F(TitleSceneTest, MoldChangeButtonShowsWithTwoTypes) {
    // One type leaves nothing to change to, so two is the smallest number that shows the button.
    // Touch has to follow visibility, or a hidden button could still be pressed.
    for (auto [types, shown] : {std::pair{"mold", false}, std::pair{"mold,king", true}}) {
        SCOPED_TRACE(types);
        boot(engine::Size(640, 1136));
        seedStore(0, 50, types);
        pastFirstLaunch();
        TitleScene* title = openTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getMoldChangeButton()->isVisible(), shown);
        EXPECT_EQ(title->getMoldChangeButton()->getTouchEnabled(), shown);
    }
}

TEST_F(TitleSceneTest, OtherGamesButtonOnlyInJapaneseAfterTheFirstGame) {
    struct Case {
        engine::Language language;
        bool firstGame;
        size_t textButtons;
    };
    // One text button is the base in each row; only Japanese together with a played first game
    // adds the second.
    for (Case c : {Case{engine::Language::Japanese, true, 2}, Case{engine::Language::Japanese, false, 1},
                   Case{engine::Language::English, true, 1}, Case{engine::Language::English, false, 1}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.language)) + (c.firstGame ? " played" : " new"));
        boot(engine::Size(640, 1136), c.language);
        seedStore(0, 50);
        pastFirstLaunch();
        // Set before the title opens, since the buttons are counted as soon as it is up.
        if (c.firstGame) setFlags({"flag_first_game"});
        TitleScene* title = openTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(textButtons(title).size(), c.textButtons);
    }
}

TEST_F(TitleSceneTest, CoveredTitleClaimsNoTouch) {
    seedStore(0, 50);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    // A scene with no listener of its own over the title, as any pushed screen could be.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    harness().step();
    // Measured once and used again after the pop, so both halves of the case touch the same point.
    engine::Point crown(title->crownBox().getMidX(), title->crownBox().getMidY());
    // Five whole strokes, moving 0, 10, 20, 30 and 40 points to the right of the start, so that
    // began, moved and ended are each tried while the title is covered.
    for (int i = 0; i < 5; ++i) {
        harness().touchBegan(crown);
        harness().step();
        harness().touchMoved(engine::Point(crown.x + 10 * i, crown.y));
        harness().step();
        harness().touchEnded(crown);
        harness().step(5);
    }
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 50);
    EXPECT_EQ(moldSprites(title, TitleScene::kFallenTag).size(), 0u);

    engine::Director::getInstance()->popScene();
    harness().step();
    // The counterpart to the strokes above: a single touch and one frame now bring molds down,
    // which proves that the point lies on the tree and that only the cover kept it quiet.
    harness().touchBegan(crown);
    harness().step();
    EXPECT_LT(GameData::getInstance()->getWaitMolds(), 50) << "uncovered, the tree is rubbed again";
}

TEST_F(TitleSceneTest, EmptyTreePromptCases) {
    struct Case {
        const char* name;
        bool notify;
        bool recommended;
        const char* answer;
        bool settingOpens;
    };
    // While notifications are off, "ok" leads to the setting only if the player has not been asked
    // before; after that it takes the separate "setting" answer. With notifications on, "ok" opens
    // it too.
    const Case cases[] = {
        {"ok, never asked", false, false, "ok", true},
        {"ok, asked before", false, true, "ok", false},
        {"setting, asked before", false, true, "setting", true},
        {"ok, notifications on", true, false, "ok", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(engine::Size(640, 1136));
        // No waiting molds, so that a tap on the tree brings up the prompt instead of a harvest.
        seedStore(10, 0, "mold", c.notify);
        pastEveryStory();
        if (c.recommended) setFlags({"flac_recomend_push"});
        TitleScene* title = openTitle();
        ASSERT_NE(title, nullptr);
        harness().tap(treeTouchPoint(title));
        std::vector<VaskDialog*> prompts = dialogsNamed(title->getDialogLayer(), "no_molds_dlg");
        ASSERT_EQ(prompts.size(), 1u);
        // The text gives what is missing from a full tree: 50 less the seeded 10 current and 0
        // waiting molds is 40.
        EXPECT_NE(prompts[0]->getConfig().getContent().find("40"), std::string::npos)
            << prompts[0]->getConfig().getContent();
        // The additional button is offered only while notifications are off.
        EXPECT_EQ(prompts[0]->getConfig().getBtns().size(), c.notify ? 1u : 2u);
        dispatch(std::string("no_molds_dlg/") + c.answer);
        // The dialog is counted after a frame has run, not straight after the answer.
        harness().step();
        EXPECT_EQ(dialogsNamed(title->getDialogLayer(), "notify_setting").size(), c.settingOpens ? 1u : 0u);
        // The answers were heard once: a second event changes nothing.
        dispatch(std::string("no_molds_dlg/") + c.answer);
        harness().step();
        EXPECT_EQ(dialogsNamed(title->getDialogLayer(), "notify_setting").size(), c.settingOpens ? 1u : 0u);
    }
}

TEST_F(TitleSceneTest, NotifySettingAnswers) {
    for (const char* answer : {"ok", "cancel"}) {
        SCOPED_TRACE(answer);
        boot(engine::Size(640, 1136));
        seedStore(10, 0);
        pastEveryStory();
        TitleScene* title = openTitle();
        ASSERT_NE(title, nullptr);
        // Opened directly, without going through the empty tree's prompt, so only this dialog's
        // answers are tested.
        title->viewNotifySetting(0);
        harness().bridge().clear();
        dispatch(std::string("notify_setting/") + answer);
        bool ok = std::string(answer) == "ok";
        // Either answer counts as having been asked; only "ok" turns notifications on and
        // registers for push.
        EXPECT_TRUE(GameData::getInstance()->getFlag("flac_recomend_push"));
        EXPECT_EQ(GameData::getInstance()->getNotifyEnabled(), ok);
        EXPECT_EQ(harness().bridge().lines(),
                  ok ? std::vector<std::string>{"NativeService.registPush()"} : std::vector<std::string>{});
    }
}

TEST_F(TitleSceneTest, TypeChangeReloadsTheTitleWithoutLoadingOrUnloadingAnAtlas) {
    seedStore(3, 10, "mold,king");
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    title->selectMold();
    // selectMold returns no panel, so it is looked up among the dialog layer's children.
    ModalMoldSelectLayer* panel = nullptr;
    for (engine::Node* child : title->getDialogLayer()->children())
        if (auto* layer = dynamic_cast<ModalMoldSelectLayer*>(child)) panel = layer;
    ASSERT_NE(panel, nullptr);
    // The catalog's own object, so the later check against getMoldType can compare pointers.
    MoldType* king = MoldTypeHolder::getInstance()->getTypeByKey("king");
    panel->selectMold(king);
    // Cleared after the panel is open and before the choice is confirmed, so the log below holds
    // only what the reload wrote.
    harness().log().clear();
    panel->onOK();
    EXPECT_EQ(GameData::getInstance()->getMoldType(), king);
    stepThroughScreenChange();
    TitleScene* again = runningLayer<TitleScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, title);
    // The log is the only witness here: a reload that dropped or fetched an atlas would leave one
    // of these two messages.
    for (const std::string& line : messages("game")) {
        EXPECT_EQ(line.find("Load SpriteFrame"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unload SpriteFrame"), std::string::npos) << line;
    }
    // The new screen rebuilds its sprites from the store, so the 10 seeded waiting molds are on
    // the tree again.
    EXPECT_EQ(moldSprites(again, TitleScene::kWaitingTag).size(), 10u);
}

}  // namespace
}  // namespace titletest

/*
 * Puts the state that follows a cleared stage into a running game and checks what it shows, what
 * it sends over the bridge and when the run reaches the disk. The clear helper stores an earlier
 * record if the test gives one, opens the stage and enters the state with mold count and time set
 * by hand, so no shot is simulated. From there the tests step frames and tap fixed points. Newly
 * won stars bring a dialog first; the banner for a better run and the buttons wait until it is
 * tapped away.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "BundleStringHolder.h"
#include "GameStateBeforeShoot.h"
#include "GameStateClear.h"
#include "GameStateExplain.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StageSelectScene.h"
#include "StatesTest.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace statestest {
namespace {

namespace fs = std::filesystem;

// area1-9: star conditions [9999, 6, 3] (from the level solver), the last stage of its area.
const char* kStage = "area1-9";
const engine::Point kNext(160, 180);
const engine::Point kShare(160, 100);
const engine::Point kAnywhere(160, 300);
// Past update3 (3.0 s) and the star dialog's 0.8 s + 0.6 s.
constexpr int kStarDialogWaits = 270;
// Enough steps for a run that wins no star: at 60 steps a second the 3.0 s take 180, which leaves
// 50 to spare.
constexpr int kNoStarDialog = 230;

// A mold count of -1 means no record, both as input to clear and as the answer of storedOnDisk, so
// a case's stored value can be compared directly with the file. Times are in milliseconds.
struct Score {
    int molds;
    double time;
};

class ClearStateTest : public StatesTest {
protected:
    // Opens the stage with that stored record (molds < 0: none), aims, and clears it with `run`.
    GameStateClear* clear(Score stored, Score run) {
        // The earlier record has to be stored before the clear state is entered, as the run is
        // judged against it. Callers must check for null, which means that the stage did not open.
        boot();
        StageData* stage = StageLaunch::findStage(kStage);
        if (stored.molds >= 0) {
            StageUData* record = GameData::getInstance()->getOrCreate(stage);
            record->setMoldNum(stored.molds);
            record->setTime(stored.time);
            GameData::getInstance()->saveAll();
        }
        if (!openStage(kStage)) return nullptr;
        state<GameStateExplain>()->startGame();
        harness().step(2);
        harness().bridge().clear();
        scene->shootMoldCount = run.molds;
        scene->playTime = run.time;
        // The state needs its scene before it becomes current, because entering it already
        // attaches the root node and sends the analytics events, without a frame being stepped.
        GameStateClear* next = GameStateClear::create();
        next->setScene(scene);
        scene->setState(next);
        return next;
    }
    // The stored record as "userdata.plist" holds it now: (molds, time), or (-1, -1) without one.
    Score storedOnDisk() const {
        // Reads the file itself rather than GameData, so a record changed in memory but not yet
        // saved does not count. The stage opened as area1-9 has its record under the key area1/9.
        engine::PropertyMap map = engine::readMapFromFile(harness().writableDir() + GameData::kUserDataFile);
        if (!map.contains("area1/9") || !map.get("area1/9").isMap()) return {-1, -1};
        const engine::PropertyMap& record = map.get("area1/9").asMap();
        return {record.get("bestMoldNum").asInt(), record.get("bestTime").asDouble()};
    }
    std::vector<std::string> conditionTexts(GameStateClear* clear) const {
        std::vector<std::string> texts;
        if (!clear->getStarNode()) return texts;
        for (engine::Node* child : clear->getStarNode()->getChildren())
            for (engine::Node* label : child->getChildren())
                if (auto* text = dynamic_cast<engine::TextLabel*>(label)) texts.push_back(text->getString());
        return texts;
    }
    bool bannerShown(GameStateClear* clear) const {
        std::vector<engine::Node*> banner = childrenShowing(clear->getRootNode(), "bg_new_record.png");
        return banner.size() == 1 && banner[0]->isVisible();
    }
    std::vector<engine::Node*> buttons(GameStateClear* clear) const {
        std::vector<engine::Node*> found;
        // Text buttons sit directly under the root, plain buttons one level deeper inside another
        // child. The result keeps tree order, which the first test relies on to tell back, next
        // and share apart.
        for (engine::Node* child : clear->getRootNode()->getChildren()) {
            if (dynamic_cast<VaskTextButton*>(child)) found.push_back(child);
            for (engine::Node* inner : child->getChildren())
                if (dynamic_cast<VaskButton*>(inner)) found.push_back(inner);
        }
        return found;
    }
    std::vector<std::string> sentEvents() const {
        std::vector<std::string> events;
        for (const std::string& line : harness().bridge().lines())
            if (line.find("sendEvent") != std::string::npos) events.push_back(line);
        return events;
    }
    std::string condition(int i) const {
        return StageLaunch::findStage(kStage)->getConditonStr(i).getString();
    }
};

struct ClearCase {
    const char* what;
    Score stored;
    Score run;
    std::vector<int> conditions;  // listed in the star dialog
    bool banner;
    const char* action;  // "FirstStageClear" or "StageClearAgain"
    bool updateScore;
    Score storedAfterNext;
};

// Stars with [9999, 6, 3]: up to 3 molds 3, up to 6 molds 2, any clear 1.
TEST_F(ClearStateTest, ThePresentationAndTheStoredRecordFollowTheRun) {
    // More stars beat the record even with a worse time: 3 molds in 50000 replace 5 in 40000. With
    // equal stars the time decides, not the mold count: 6 molds in 30000 replace 5 in 40000, while
    // 4 in 50000 do not. Fewer stars lose even when faster. The dialog lists just the newly won
    // conditions, hence index 2 alone when going from 2 to 3 stars.
    for (const ClearCase& c : {
             ClearCase{"first clear, 3 stars",
                       {-1, -1},
                       {3, 30000},
                       {0, 1, 2},
                       true,
                       "FirstStageClear",
                       true,
                       {3, 30000}},
             ClearCase{
                 "2 -> 3 stars", {5, 40000}, {3, 50000}, {2}, true, "StageClearAgain", true, {3, 50000}},
             ClearCase{
                 "same stars faster", {5, 40000}, {6, 30000}, {}, true, "StageClearAgain", true, {6, 30000}},
             ClearCase{"slower", {5, 40000}, {4, 50000}, {}, false, "StageClearAgain", false, {5, 40000}},
             ClearCase{"fewer stars faster",
                       {3, 40000},
                       {5, 20000},
                       {},
                       false,
                       "StageClearAgain",
                       false,
                       {3, 40000}},
         }) {
        SCOPED_TRACE(c.what);
        GameStateClear* state = clear(c.stored, c.run);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getRootNode()->getParent(), scene->dialogNode);
        std::vector<std::string> expectedEvents{
            std::string("GoogleAnalyticsTracker.sendEvent(\"PlayEvent\", \"") + c.action +
            "\", \"area1/9\", " + std::to_string(c.run.molds) + ")"};
        // The event takes whole milliseconds; without the cast to int, std::to_string would turn
        // 30000 into 30000.000000.
        if (c.updateScore)
            expectedEvents.push_back(
                "GoogleAnalyticsTracker.sendEvent(\"PlayEvent\", \"UpdateScore\", \"area1/9\", " +
                std::to_string(static_cast<int>(c.run.time)) + ")");
        EXPECT_EQ(sentEvents(), expectedEvents);

        if (c.conditions.empty()) {
            harness().step(kNoStarDialog);
            EXPECT_EQ(state->getStarNode(), nullptr);
        } else {
            harness().step(kStarDialogWaits);
            ASSERT_NE(state->getStarNode(), nullptr);
            std::vector<std::string> expected;
            for (int i : c.conditions) expected.push_back(condition(i));
            EXPECT_EQ(conditionTexts(state), expected);
            EXPECT_TRUE(buttons(state).empty());
            EXPECT_FALSE(bannerShown(state));
            harness().tap(kAnywhere);
            harness().step(3);
            // The state still holds the node after the dialog has closed, so closing shows as a
            // missing parent, not as a null star node.
            EXPECT_EQ(state->getStarNode()->getParent(), nullptr);
        }
        EXPECT_EQ(bannerShown(state), c.banner);
        std::vector<engine::Node*> shown = buttons(state);  // back (in the overlay), next, share
        ASSERT_EQ(shown.size(), 3u);
        auto* back = dynamic_cast<VaskButton*>(shown[0]);
        auto* next = dynamic_cast<VaskTextButton*>(shown[1]);
        auto* shareButton = dynamic_cast<VaskTextButton*>(shown[2]);
        ASSERT_TRUE(back && next && shareButton);
        EXPECT_TRUE(shows(back->getNormalSprite(), "btn_back.png"));
        EXPECT_TRUE(shows(next->getBGSprite(), "btn_yellow.png"));
        EXPECT_EQ(next->getLabel()->getString(), "NEXT");
        EXPECT_TRUE(shows(shareButton->getBGSprite(), "btn_share_en.png"));
        EXPECT_EQ(shareButton->getLabel(), nullptr);
        for (engine::Node* button : shown) EXPECT_EQ(button->getLocalZOrder(), 1000);

        // Nothing is stored before the player leaves.
        EXPECT_EQ(storedOnDisk().molds, c.stored.molds);
        harness().tap(kNext);
        harness().step(40);
        Score stored = storedOnDisk();
        EXPECT_EQ(stored.molds, c.storedAfterNext.molds);
        EXPECT_EQ(stored.time, c.storedAfterNext.time);
        restartStore();
        StageUData* fresh = GameData::getInstance()->getOrCreate(StageLaunch::findStage(kStage));
        EXPECT_EQ(fresh->getMoldNum(), c.storedAfterNext.molds);
        EXPECT_EQ(fresh->getTime(), c.storedAfterNext.time);
        // Ends this case by hand so the next one can boot again. The framework calls TearDown once
        // more after the test body, so it has to stand a second call.
        TearDown();
    }
}

// The event comes at step 60, before the dialog is due. The run is stored at once, yet dialog and
// banner must still compare it with the record from before, so a first clear keeps its three
// conditions and its banner.
TEST_F(ClearStateTest, GoingToTheBackgroundStoresTheRunAndThePresentationStillFollows) {
    GameStateClear* state = clear({-1, -1}, {3, 30000});
    ASSERT_NE(state, nullptr);
    harness().step(60);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        GameStateClear::kEnterBackgroundEvent);
    Score stored = storedOnDisk();
    EXPECT_EQ(stored.molds, 3);
    EXPECT_EQ(stored.time, 30000);
    harness().step(kStarDialogWaits - 60);
    ASSERT_NE(state->getStarNode(), nullptr);
    EXPECT_EQ(conditionTexts(state).size(), 3u);
    harness().tap(kAnywhere);
    harness().step(3);
    EXPECT_TRUE(bannerShown(state));

    std::string path = harness().writableDir() + GameData::kUserDataFile;
    // The content alone would not reveal a second write of the same record, so the write time is
    // compared as well.
    auto written = fs::last_write_time(path);
    std::string before = engine::FileUtils::getInstance()->getStringFromFile(path);
    harness().tap(kNext);
    harness().step(40);
    EXPECT_EQ(fs::last_write_time(path), written);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), before);
}

// With conditions [9999, 6, 3] both 7 and 8 molds give one star, so no dialog opens and the faster
// 30000 wins over 40000. Sharing leaves the file at 7 molds; the background event then stores 8.
TEST_F(ClearStateTest, ABackgroundAfterAShareStoresTheRun) {
    GameStateClear* state = clear({7, 40000}, {8, 30000});
    ASSERT_NE(state, nullptr);
    harness().step(kNoStarDialog);
    harness().tap(kShare);
    harness().step(2);
    EXPECT_EQ(bridgeCalls("sendTweetWithImage"), 1u);
    EXPECT_EQ(storedOnDisk().molds, 7);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        GameStateClear::kEnterBackgroundEvent);
    EXPECT_EQ(storedOnDisk().molds, 8);
}

TEST_F(ClearStateTest, ARetryKeepsTheRun) {
    GameStateClear* state = clear({7, 40000}, {8, 30000});
    ASSERT_NE(state, nullptr);
    harness().step(kNoStarDialog);
    engine::Point retry = scene->retryButton->getPosition();  // the button goes with the screen
    harness().tap(retry);
    harness().step(40);
    EXPECT_EQ(storedOnDisk().molds, 8);
    EXPECT_EQ(storedOnDisk().time, 30000);
}

// Both fingers go down before a single step, so the second touch arrives in the same frame as the
// one that closes the dialog. If each continued the presentation, there would be extra buttons and
// a second banner, and bannerShown accepts exactly one.
TEST_F(ClearStateTest, TwoTapsInOneFrameOnTheStarDialogRunAfterStarOnce) {
    GameStateClear* state = clear({-1, -1}, {4, 30000});
    ASSERT_NE(state, nullptr);
    harness().step(kStarDialogWaits);
    ASSERT_NE(state->getStarNode(), nullptr);
    harness().touchBegan(kAnywhere, 0);
    harness().touchBegan(engine::Point(100, 200), 1);
    harness().step();
    harness().touchEnded(kAnywhere, 0);
    harness().touchEnded(engine::Point(100, 200), 1);
    harness().step(5);
    EXPECT_EQ(buttons(state).size(), 3u);
    EXPECT_TRUE(bannerShown(state));
}

// 8 molds in 125340 do not beat 7 in 40000 with the same single star, so no score event is logged
// and the whole bridge log can be compared.
TEST_F(ClearStateTest, ShareSavesThePictureAndSendsTheTextEachPress) {
    GameStateClear* state = clear({7, 40000}, {8, 125340});
    ASSERT_NE(state, nullptr);
    harness().step(kNoStarDialog);
    harness().tap(kShare);
    harness().step(2);
    std::string path = harness().writableDir() + GameStateClear::kScreenshotFile;
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 568);
    SDL_FreeSurface(picture);
    // 125340 ms are 2 minutes, 5 seconds and 34 hundredths; the parts are joined without leading
    // zeros, hence 2:5:34.
    std::string text =
        "I cleared Mossy Meadow stage 9 with 8 molds in 2:5:34!\u3000https://www.example.com/zorvel #Zorvel";
    EXPECT_EQ(GameStateClear::shareText(*state->getResult()), text);
    std::string tweet = "NativeService.sendTweetWithImage(\"" + text + "\", \"" + path + "\")";
    // The clear's analytics, then the share.
    std::vector<std::string> expected{
        "GoogleAnalyticsTracker.sendEvent(\"PlayEvent\", \"StageClearAgain\", \"area1/9\", 8)", tweet};
    EXPECT_EQ(harness().bridge().lines(), expected);
    harness().tap(kShare);
    harness().step(2);
    expected.push_back(expected.back());
    EXPECT_EQ(harness().bridge().lines(), expected);
}

TEST_F(ClearStateTest, TheShareTextFollowsTheDeviceLanguage) {
    GameStateClear* state = clear({7, 40000}, {8, 125340});
    ASSERT_NE(state, nullptr);
    // The language changes after the state was entered, so the text must be put together at the
    // time of the call.
    engine::Device::setLanguage(engine::Language::Japanese);
    EXPECT_EQ(
        GameStateClear::shareText(*state->getResult()),
        "こけもも草原 ステージ9をカビ8匹、タイム2:5:34でクリアしたよ！\u3000https://www.example.com/zorvel "
        "#ゾーベル");
}

TEST_F(ClearStateTest, ARefusedSaveSendsTheTextAlone) {
    GameStateClear* state = clear({7, 40000}, {8, 125340});
    ASSERT_NE(state, nullptr);
    harness().step(kNoStarDialog);
    // A directory where the picture goes: the save is refused.
    fs::create_directory(harness().writableDir() + GameStateClear::kScreenshotFile);
    // Removes the clear's own analytics event, so the log holds just the share. With no picture to
    // attach, the call is sendTweet with the text and no path.
    harness().bridge().clear();
    harness().tap(kShare);
    harness().step(2);
    std::string text = GameStateClear::shareText(*state->getResult());
    EXPECT_EQ(harness().bridge().lines(),
              (std::vector<std::string>{"NativeService.sendTweet(\"" + text + "\")"}));
}

// Next stores the run first, so the stage it opens is the next one; back leads to stage select.
TEST_F(ClearStateTest, NextOpensTheStageTheRunUnlockedAndBackGoesToStageSelect) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "back");
        // The state is set up by hand because the clear helper is tied to the last stage of the
        // area, while this test needs a stage with a successor. 4 molds on an empty record win
        // stars, so the dialog has to be tapped away before the buttons exist.
        boot();
        ASSERT_NE(openStage("area1-4"), nullptr);
        state<GameStateExplain>()->startGame();
        harness().step(2);
        scene->shootMoldCount = 4;
        scene->playTime = 30000;
        GameStateClear* clear = GameStateClear::create();
        clear->setScene(scene);
        scene->setState(clear);
        harness().step(kStarDialogWaits);
        harness().tap(kAnywhere);
        harness().step(3);
        harness().tap(next ? kNext : engine::Point(30, 100));
        harness().step(40);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (next) {
            GameScene* following = VaskelScene::layerOf<GameScene>(running);
            ASSERT_NE(following, nullptr);
            EXPECT_EQ(following->getStage()->getID(), "area1/5");
        } else {
            EXPECT_NE(VaskelScene::layerOf<StageSelectScene>(running), nullptr);
        }
        EXPECT_TRUE(GameData::getInstance()->getOrCreate(StageLaunch::findStage("area1-4"))->isCleared());
        TearDown();
    }
}

// A share text from fixture strings: the markers in any order and more than once; none at all.
TEST_F(ClearStateTest, TheShareTextReplacesEveryMarkerAndKeepsATextWithoutThem) {
    boot(engine::Language::Japanese);
    StageData* stage = StageLaunch::findStage(kStage);  // the catalogs of the game's own content
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // The fixture directory goes in front of the other paths, so its strings are found before the
    // game's own. The reset has to follow the path change, or strings loaded earlier could still
    // be used.
    paths.insert(paths.begin(), std::string(ZORVEL_TEST_DATA) + "/states/share");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    BundleStringHolder::resetForTesting();
    StageUData run(stage);
    run.setMoldNum(8);
    run.setTime(125340);
    EXPECT_EQ(GameStateClear::shareText(run),
              "2:5:34 8 9 こけもも草原 2:5:34\u3000https://www.example.com/zorvel #ゾーベル");
    // A text without markers stays as it is but still gets the link and the tag of the language.
    engine::Device::setLanguage(engine::Language::English);
    EXPECT_EQ(GameStateClear::shareText(run), "Cleared!\u3000https://www.example.com/zorvel #Zorvel");
}

}  // namespace
}  // namespace statestest

/*
 * Plays from the title through stage select into a stage and back, once in a separate runner
 * process fed with scripted touches and once inside the test's own harness. Both start with
 * seedProgress(), which opens area2 and closes the prompts so that the fixed touch points meet
 * buttons and not dialogs. The runner is judged by its exit code and output, the harness run by
 * its live scene objects and bridge lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "AreaHolder.h"
#include "AreaIcon.h"
#include "GameScene.h"
#include "RunnerProcess.h"
#include "StageIcon.h"
#include "StageSelectScene.h"
#include "TitleFixture.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

// Where the steps touch, in design points on a 640 x 1136 frame (visible height 568).
const engine::Point kStartButton(160, 90);
// The second area icon, one step of 65 points right of the first: (98, 80).
const engine::Point kArea2Icon(33 + 65, 80);
const engine::Point kFirstStage(55, 568 - 105);
const engine::Point kExplainBack(30, 170);

class PlayThroughTest : public TitleTest {
protected:
    // Area1 cleared with all stars; the title's stories, the start button's lock and every prompt
    // of stage select already seen or answered.
    void seedProgress() {
        GameData* data = GameData::getInstance();
        AreaData* area1 = AreaHolder::getInstance()->getAreaByID("area1");
        ASSERT_NE(area1, nullptr);
        for (StageData* stage : area1->getStages()) {
            StageUData* record = data->getOrCreate(stage);
            record->setMoldNum(1);
            record->setTime(10000);
            // The values above are meant to satisfy every star condition; this catches a catalog
            // in which they no longer do.
            ASSERT_TRUE(record->isGetAllStars()) << stage->getID();
        }
        // The runner is another process and sees only what has been written to the data folder.
        data->saveAll();
        for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all",
                                 "flag_first_stageselect", "flag_caution_dec_molds", "flac_recomend_push"}) {
            data->setFlag(flag, true);
        }
        for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
            data->setFlag("flag_notify_unlock_area_prefix_" + area->getID(), true);
        }
    }
    StageSelectScene* stageSelect() { return runningLayer<StageSelectScene>(); }
};

std::vector<std::string> appViews(const std::string& output) {
    std::vector<std::string> views;
    const std::string call = "GoogleAnalyticsTracker.sendAppView(\"";
    // Searching on from at + 1 keeps the same call from being found twice.
    for (size_t at = output.find(call); at != std::string::npos; at = output.find(call, at + 1)) {
        size_t start = at + call.size();
        // Takes the text up to the next quote, so sendAppView("title") gives title. If the quote
        // is missing, the length is huge and substr() stops at the end of the output.
        views.push_back(output.substr(start, output.find('"', start) - start));
    }
    return views;
}

TEST_F(PlayThroughTest, RunnerPlaysTitleStageSelectAStageAndBack) {
    seedProgress();
    std::string script = harness().writableDir() + "../playthrough-input.txt";
    {
        // The inner block closes the stream, so the script is completely written before the runner
        // opens it.
        std::ofstream out(script);
        // A touch goes down and up two frames later; each step waits for the screen change before it.
        for (const auto& [frame, point] : std::vector<std::pair<int, engine::Point>>{
                 {300, kStartButton}, {500, kArea2Icon}, {600, kFirstStage}, {900, kExplainBack}}) {
            // The first step becomes "300 began 160 90" and "302 ended 160 90".
            out << frame << " began " << point.x << " " << point.y << "\n";
            out << frame + 2 << " ended " << point.x << " " << point.y << "\n";
        }
    }
    // The fixed seed and clock make the run repeatable. 1100 frames leave 200 after the last touch
    // for the change back to stage select.
    RunnerResult run = runRunner({"--headless", "--data", harness().writableDir(), "--input", script,
                                  "--seed", "1", "--clock", "1767225600", "--frames", "1100"});
    // Deleted before the assertions, so a failing run leaves no script behind.
    std::remove(script.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(appViews(run.output),
              (std::vector<std::string>{"title", "stage_select", "game", "stage_select"}))
        << run.output;
    for (const char* missing : {"no sprite frame", "cannot load", "missing", "not found", "cannot find"}) {
        // Searches the whole output, so one such phrase from any screen fails the test even when
        // the exit code is 0.
        EXPECT_EQ(run.output.find(missing), std::string::npos) << missing << "\n" << run.output;
    }
}

TEST_F(PlayThroughTest, HarnessEndsBackOnStageSelectShowingArea2) {
    seedProgress();
    openTitle();
    harness().tap(kStartButton);
    stepThroughScreenChange();
    ASSERT_NE(stageSelect(), nullptr);
    harness().tap(kArea2Icon);
    ASSERT_EQ(stageSelect()->getArea()->getID(), "area2");
    harness().tap(kFirstStage);
    stepThroughScreenChange();
    auto* game = runningLayer<GameScene>();
    ASSERT_NE(game, nullptr);
    // The touch point is the first grid place of whichever area is shown, so with area2 open it
    // must lead to area2/1.
    EXPECT_EQ(game->getStage()->getID(), "area2/1");
    harness().step(60);
    harness().tap(kExplainBack);
    stepThroughScreenChange();
    // Fetched again, because this is a new screen and not the one left for the stage. It has to
    // show area2 and not fall back to the first area.
    StageSelectScene* back = stageSelect();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getArea()->getID(), "area2");
    for (engine::Node* node : back->getUiLayer()->getChildren()) {
        // The layer also holds labels, sprites and stage icons; checking the tag first makes the
        // cast below valid.
        if (node->getTag() != StageSelectScene::kAreaIconTag) continue;
        auto* icon = static_cast<AreaIcon*>(node);
        EXPECT_EQ(icon->getSelected(), icon->getArea()->getID() == "area2") << icon->getArea()->getID();
    }
    std::vector<std::string> views;
    for (const std::string& line : harness().bridge().lines()) {
        // rfind() with position 0 tests whether the line starts with the text; other bridge calls
        // are skipped.
        if (line.rfind("GoogleAnalyticsTracker.sendAppView(", 0) == 0) views.push_back(line);
    }
    EXPECT_EQ(views, (std::vector<std::string>{"GoogleAnalyticsTracker.sendAppView(\"title\")",
                                               "GoogleAnalyticsTracker.sendAppView(\"stage_select\")",
                                               "GoogleAnalyticsTracker.sendAppView(\"game\")",
                                               "GoogleAnalyticsTracker.sendAppView(\"stage_select\")"}));
}

}  // namespace
}  // namespace titletest

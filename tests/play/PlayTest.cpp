/*
 * Runs the game in the separate headless runner with a fixed seed and clock, then judges it by the
 * saved property lists, the log and a screenshot. One test plays a new player's harvest twice at
 * once and compares the two runs. The other prepares a save in this process, starts the runner a
 * day after or before it, and compares the title's counter with reference pictures drawn here. The
 * two processes share only files, so a save has to be flushed before the runner starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenPicture.h"
#include "HaveMoldField.h"
#include "PictureCompare.h"
#include "RunnerProcess.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "vaskel/GameData.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
// Used for the right count and the wrong ones alike, so that both are judged by the same measure.
constexpr int kCounterThreshold = 8;
const std::string kHarvestScript = std::string(ZORVEL_SOURCE_DIR) + "/tests/play/harvest.txt";

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests running at the same time apart.
        dir_ = fs::temp_directory_path() / ("zorvel-play-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Only builds the runner's arguments. `name` gives both the data folder and the picture beside
    // it: "first" stands for first/ and first.png. Without an input script the option is left out.
    std::vector<std::string> play(const std::string& name, int64_t clock, int frames,
                                  const std::string& inputScript = "", const std::string& renderer = "auto") {
        std::vector<std::string> arguments = {"--headless",
                                              "--frames",
                                              std::to_string(frames),
                                              "--seed",
                                              "7",
                                              "--clock",
                                              std::to_string(clock),
                                              "--lang",
                                              "en",
                                              "--data",
                                              (dir_ / name).string(),
                                              "--renderer",
                                              renderer,
                                              "--screenshot",
                                              (dir_ / (name + ".png")).string()};
        if (!inputScript.empty()) arguments.insert(arguments.end(), {"--input", inputScript});
        return arguments;
    }
    static std::string read(const fs::path& path) {
        // Read as binary, so that comparing two results compares the files' bytes. A file that
        // cannot be opened reads as empty.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One value of a saved property list, as its text ("<integer>50</integer>", "<true/>").
    static std::string savedValue(const fs::path& plist, const std::string& key) {
        std::string text = read(plist);
        size_t at = text.find("<key>" + key + "</key>");
        // A missing key gives an empty text, which equals none of the values the tests expect.
        if (at == std::string::npos) return "";
        // The 11 is the length of "<key>" and "</key>" together, 5 + 6, so the search for the
        // value starts right behind the key: for "curMolds" that is 8 + 11 = 19 characters on.
        size_t start = text.find('<', at + key.size() + 11);
        size_t end = text.find('>', start);
        // A boolean is one tag and ends at its own ">". Other values go on to the end of their
        // closing tag, found as the first ">" after the next "<".
        if (text.compare(start, 2, "<t") == 0 || text.compare(start, 2, "<f") == 0)
            return text.substr(start, end - start + 1);
        size_t close = text.find('>', text.find('<', end));
        return text.substr(start, close - start + 1);
    }
    // A store with 10 molds in hand and none on the tree, saved at `clock` as the game saves it.
    void prepareStore(const fs::path& data, int64_t clock) {
        fs::create_directories(data);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
        files->setSearchPaths({"HD", "physics", "gamedata", "stages", "share_mold"});
        files->setWritablePath(data.string() + "/");
        // Set before the store is created, so that the times it saves come from `clock` and not
        // from the system.
        engine::Clock::setManual(clock);
        // Settings and store are singletons of this process. They are dropped after the writable
        // path is set, so the new store does not carry over what an earlier case left in memory.
        engine::Settings::getInstance()->resetForTesting();
        GameData::resetForTesting();
        GameData* store = GameData::getInstance();
        // The tree is emptied into the hand first, then the hand is cut to 10: with 50 in hand, 40
        // are taken away.
        store->moveMoldToCur(store->getWaitMolds());
        store->decMolds(store->getCurMolds() - 10);
        store->updateMold();
        ASSERT_EQ(store->getCurMolds(), 10);
        ASSERT_EQ(store->getWaitMolds(), 0);
        // The same flags the harvest test finds set at its end, so this is the store of a player
        // who has harvested before.
        for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all"})
            store->setFlag(flag, true);
        // The runner sees only what is on disk, so the flush has to come before the copies in
        // memory are dropped.
        ASSERT_TRUE(engine::Settings::getInstance()->flush());
        GameData::resetForTesting();
        engine::Settings::getInstance()->resetForTesting();
        // The path and the clock are global too, and are put back so that later code does not
        // write into this folder or stay at this time.
        files->setWritablePath("");
        engine::Clock::useSystemTime();
    }

    // The title's mold counter showing "<molds>/50" alone on a clear picture of the runner's frame
    // (640 x 1136, HD art), placed as the title places it: 10 points in from the top left corner.
    void drawCounter(int molds, const fs::path& picture) {
        engine::HarnessOptions options;
        options.frameSize = engine::Size(640, 1136);
        engine::HeadlessHarness harness(options);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
        files->setSearchPaths({"HD", "gamedata"});
        // Two pixels to a point, so the 10 points of margin are 20 pixels in the picture.
        engine::Director::getInstance()->setContentScaleFactor(2);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("icon.plist");
        engine::Scene* scene = engine::Scene::create();
        harness.runScene(scene);
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        HaveMoldField* counter = HaveMoldField::create();
        counter->setNum(molds);
        // Heights count upwards from the bottom, so the distance from the top is taken off the
        // visible height.
        counter->setPosition(10, visible.height - 10);
        scene->addChild(counter);
        harness.step();
        // The background is transparent, so only the counter's own pixels are opaque and the later
        // comparison leaves out the title around it.
        EXPECT_TRUE(saveNodePicture(counter, visible, engine::Color4F(0, 0, 0, 0), picture.string()));
        // The caches are global and outlive the harness, which is a local here. What was loaded
        // under it is dropped while it still exists, and the next call loads the sprites again.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        files->setSearchPaths({});
        files->setResourceRoot("");
    }

    fs::path dir_;
};

TEST_F(PlayTest, NewPlayerHarvestsTheWholeTreeAndTwoRunsAgree) {
    ASSERT_TRUE(fs::exists(kHarvestScript));
    // Both runs at once: they share nothing but the script.
    auto first = std::async(std::launch::async,
                            [&] { return runRunner(play("first", kStart, 3500, kHarvestScript)); });
    auto second = std::async(std::launch::async,
                             [&] { return runRunner(play("second", kStart, 3500, kHarvestScript)); });
    RunnerResult a = first.get();
    RunnerResult b = second.get();
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;

    fs::path settings = dir_ / "first" / "settings.plist";
    fs::path flags = dir_ / "first" / "flags.plist";
    // The whole tree has moved into the hand: 50 there and none left waiting.
    EXPECT_EQ(savedValue(settings, "curMolds"), "<integer>50</integer>");
    EXPECT_EQ(savedValue(settings, "waitMolds"), "<integer>0</integer>");
    for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all"})
        EXPECT_EQ(savedValue(flags, flag), "<true/>") << flag;
    // The start button (yellow, at (160, 90) points: (320, 956) pixels) shows.
    Rgba button = readPixel((dir_ / "first.png").string(), 260, 956);
    // The pixel lies 60 to the left of the button's centre. Yellow is strong red and green with
    // little blue: white would fail on the blue, plain red on the green.
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 140);
    EXPECT_LT(button.b, 120);

    // The clock and seed are fixed, so the saves must agree byte for byte.
    for (const char* file : {"settings.plist", "flags.plist"})
        EXPECT_EQ(read(dir_ / "first" / file), read(dir_ / "second" / file)) << file;
    PictureDifference difference =
        comparePictures((dir_ / "first.png").string(), (dir_ / "second.png").string(), 0);
    // Checked first, so that a failed comparison is reported by its error and not as a share of
    // pixels.
    ASSERT_EQ(difference.error, "");
    EXPECT_EQ(difference.differingShare, 0) << "the same run draws the same picture";
}

TEST_F(PlayTest, ADayLaterFortyMoldsHaveGrownAndWithTheClockSetBackNone) {
    struct Case {
        // Also the name of the data folder and the picture, and of the trace in a failure message.
        const char* name;
        int64_t playClock;
        const char* waiting;
        bool grows;
    };
    // With 10 of 50 in hand there is room for 40, and a day is enough to grow them all.
    const std::string grown = "title: 40 molds grow onto the tree, 10/50 in hand";
    // In the second case the save lies a day in the runner's future; the negative time passed must
    // count as no growth.
    for (Case c : {Case{"day_later", kStart + 86400, "<integer>40</integer>", true},
                   Case{"clock_back", kStart - 86400, "<integer>0</integer>", false}}) {
        SCOPED_TRACE(c.name);
        // play() passes this same folder as --data for the name, so the runner opens the save
        // prepared here.
        fs::path data = dir_ / c.name;
        prepareStore(data, kStart);
        // Drawn as the counter below is drawn, by the software renderer.
        RunnerResult run = runRunner(play(c.name, c.playClock, 200, "", "software"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Growth goes to the tree, so the hand stays at 10 in both cases.
        EXPECT_EQ(savedValue(data / "settings.plist", "curMolds"), "<integer>10</integer>");
        EXPECT_EQ(savedValue(data / "settings.plist", "waitMolds"), c.waiting);
        // The counter drawn on the last frame: "10/50" over the title, not another count.
        fs::path shot = dir_ / (std::string(c.name) + ".png");
        drawCounter(10, dir_ / "counter.png");
        EXPECT_GT(shareOfOpaqueShown(shot.string(), (dir_ / "counter.png").string(), kCounterThreshold),
                  0.99);
        // A wrong count still shares the "/50" with the right one and so matches in large part,
        // which is why the two bounds, 0.99 and 0.97, lie close together. 11 is the near case,
        // differing from 10 in one digit.
        for (int other : {0, 1, 11, 40, 50}) {
            drawCounter(other, dir_ / "counter.png");
            EXPECT_LT(shareOfOpaqueShown(shot.string(), (dir_ / "counter.png").string(), kCounterThreshold),
                      0.97)
                << other;
        }
        // The title's first frame grows the day's molds onto the tree at once, with 10 in hand.
        size_t firstGrowth = run.output.find("molds grow onto the tree");
        if (c.grows) {
            ASSERT_NE(firstGrowth, std::string::npos) << run.output;
            // If the message is on the very first line, rfind finds nothing and returns npos;
            // adding 1 wraps that to 0, the start of the output.
            size_t lineStart = run.output.rfind('\n', firstGrowth) + 1;
            std::string firstLine =
                run.output.substr(lineStart, run.output.find('\n', firstGrowth) - lineStart);
            // The first growth line has to name all 40: growth in smaller steps would show a lower
            // number here.
            EXPECT_NE(firstLine.find(grown), std::string::npos) << firstLine;
        } else {
            EXPECT_EQ(firstGrowth, std::string::npos) << run.output;
        }
    }
}

}  // namespace

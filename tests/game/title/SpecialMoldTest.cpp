/*
 * These cases follow the king mold from the tree to the ground, through its dialog and into the
 * collected types, and check what is shared on the way. Settings and story flags are seeded before
 * the title opens; then the king is shaken down, tapped, and its dialog answered by dispatching
 * the event its button would raise. The harness moves time on by whole frames and records native
 * calls as text lines, which are the evidence of sharing. Those records pile up, so a case clears
 * them just before the step it measures.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MoldTypeHolder.h"
#include "ShareLink.h"
#include "TitleFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

// Stored as the waiting special mold and used again to look the type up in the catalog. The share
// text below belongs to the same type, so the two change together.
constexpr int kKingID = 6;
const char* const kKingShare = "I found the legendary king mold!\u3000https://www.example.com/zorvel #Zorvel";

// The seeded store of these cases: the first game played, 50 molds harvested, the king mold waiting.
class SpecialMoldTest : public TitleTest {
protected:
    // The order is fixed: seedStore resets GameData, the two extra settings are written, and only
    // then is GameData asked for, so that it reads them. The flags have to be in place before
    // openTitle, because the title looks at them when it starts its stories.
    TitleScene* openWithKingWaiting(const std::string& types, bool firstDiscoverySeen = true,
                                    int waiting = 5) {
        seedStore(10, waiting, types);
        engine::Settings::getInstance()->setIntegerForKey("waitSpecialMoldID", kKingID);
        engine::Settings::getInstance()->setIntegerForKey("harvestMoldTotal", 50);
        GameData* data = GameData::getInstance();
        for (const char* flag :
             {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all", "flag_first_game"})
            data->setFlag(flag, true);
        // Left unset, the discovery story is still pending and starts when the king falls.
        if (firstDiscoverySeen) data->setFlag("flag_first_discover_mold", true);
        TitleScene* title = openTitle();
        EXPECT_NE(title, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a null title is
        // recorded, skipped here and handed back for the caller to assert on.
        if (title) {
            EXPECT_NE(title->getSpecialMold(), nullptr);
        }
        return title;
    }
    // Shakes the king down and lets it settle on the ground.
    void knockDown(TitleScene* title) {
        // A failed assertion leaves only this helper, not the case that called it.
        TitleMold* king = title->getSpecialMold();
        ASSERT_NE(king, nullptr);
        // The fallen tag is read before a frame has run, so shakeTree has to change it within the
        // call. The 240 frames after that, four seconds at 60 a second, are for the fall itself.
        title->shakeTree(king->getSprite()->getPosition());
        ASSERT_EQ(king->getSprite()->getTag(), TitleScene::kFallenTag);
        harness().step(240);
    }
    // Read afresh for each tap, since the king moves as it falls. The king must still exist: after
    // it is collected getSpecialMold returns null.
    engine::Point kingPoint(TitleScene* title) { return title->getSpecialMold()->getSprite()->getPosition(); }
    // Dialog answers travel as events named "dialog/button". Dispatching one runs the answer but
    // does not press the button, so the dialog itself stays open.
    static void dispatch(const std::string& eventName) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
    }
};

TEST_F(SpecialMoldTest, SpecialMoldOnTheTreeIsHarvestedWithoutChangingTheCounts) {
    // With no ordinary molds waiting, a sprite with the waiting tag can only be the king.
    TitleScene* title = openWithKingWaiting("mold", false, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(moldSprites(title, TitleScene::kWaitingTag).size(), 1u) << "the king alone";
    EXPECT_TRUE(title->getSpecialMold()->getIsSpecial());
    // A touch on the waiting king shakes it down; nothing is picked up.
    harness().tap(kingPoint(title));
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "new_mold_first").empty());
    EXPECT_EQ(title->getSpecialMold()->getSprite()->getTag(), TitleScene::kFallenTag);
    // The king belongs to neither count: the seeded 0 waiting and 10 current molds are unchanged
    // by its fall.
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 0);
    EXPECT_EQ(GameData::getInstance()->getCurMolds(), 10);
    // The flag is set while the story is still on the dialog layer, not when it ends.
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_discover_mold"));
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u) << "the first discovery's story";
}

TEST_F(SpecialMoldTest, WithOneTypeTheFirstDialogCollectsAndItsAlertTellsTheStoryOnce) {
    // One collected type leads to "new_mold_first"; the cases seeded with "mold,sky" get
    // "new_mold" instead.
    TitleScene* title = openWithKingWaiting("mold");
    ASSERT_NE(title, nullptr);
    knockDown(title);
    engine::Point king = kingPoint(title);
    harness().tap(engine::Point(king.x + 24, king.y));
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "new_mold_first").empty())
        << "24 points away is too far";
    harness().step(10);
    harness().tap(kingPoint(title));
    ASSERT_EQ(dialogsNamed(title->getDialogLayer(), "new_mold_first").size(), 1u);
    // The two dialogs are alternatives, so the other one must not open beside the first.
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "new_mold").empty());

    harness().bridge().clear();
    // Taken before the answer and compared as a difference, because ordinary molds shaken down
    // with the king may lie on the ground too.
    size_t fallen = moldSprites(title, TitleScene::kFallenTag).size();
    dispatch("new_mold_first/ok");
    EXPECT_EQ(title->getSpecialMold(), nullptr);
    EXPECT_TRUE(GameData::getInstance()->isMoldTypeGet(MoldTypeHolder::getInstance()->getTypeByID(kKingID)));
    EXPECT_EQ(GameData::getInstance()->getWaitSpecialMold(), nullptr);
    EXPECT_EQ(moldSprites(title, TitleScene::kFallenTag).size(), fallen - 1) << "the king left the ground";
    EXPECT_EQ(dialogsNamed(title->getDialogLayer(), "got_mold").size(), 1u);
    // This first dialog collects without sharing, with or without a picture.
    EXPECT_EQ(harness().bridge().count("sendTweet") + harness().bridge().count("sendTweetWithImage"), 0u);

    dispatch("got_mold/ok");
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_get_special"));
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u);
    dispatch("got_mold/ok");
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u) << "once";
    // The first "got_mold" dialog is still open, since events do not close it. A second run of the
    // answer would therefore make the count 2.
    dispatch("new_mold_first/ok");
    EXPECT_EQ(dialogsNamed(title->getDialogLayer(), "got_mold").size(), 1u) << "the answer ran once";
}

TEST_F(SpecialMoldTest, RefusedThenSharedOnceWithThePicture) {
    TitleScene* title = openWithKingWaiting("mold,sky");
    ASSERT_NE(title, nullptr);
    knockDown(title);
    harness().tap(kingPoint(title));
    std::vector<VaskDialog*> dialogs = dialogsNamed(title->getDialogLayer(), "new_mold");
    ASSERT_EQ(dialogs.size(), 1u);
    // Refused: the dialog closes (its button does that), nobody listens, the king stays.
    dispatch("new_mold/cancel");
    // Without this the refused dialog would still be counted below, where exactly one is expected
    // after the second tap.
    dialogs[0]->removeFromParent();
    harness().step(30);
    ASSERT_NE(title->getSpecialMold(), nullptr);
    harness().tap(kingPoint(title));
    ASSERT_EQ(dialogsNamed(title->getDialogLayer(), "new_mold").size(), 1u);

    harness().bridge().clear();
    // Answered twice in the same frame, as by a double tap: the king is collected at once, and the
    // second event must add neither a share nor a dialog.
    dispatch("new_mold/ok");
    dispatch("new_mold/ok");
    EXPECT_EQ(title->getSpecialMold(), nullptr);
    EXPECT_TRUE(GameData::getInstance()->isMoldTypeGet(MoldTypeHolder::getInstance()->getTypeByID(kKingID)));
    EXPECT_TRUE(harness().bridge().lines().empty()) << "the picture is sent once it has been written";
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "got_mold").empty());
    // The steps come one frame apart: the share reaches the native side in this frame, and
    // "got_mold" opens in the next.
    harness().step();
    std::string picture = harness().writableDir() + "tmp_mold.jpg";
    EXPECT_EQ(harness().bridge().lines(),
              std::vector<std::string>{"NativeService.sendTweetWithImage(\"" + std::string(kKingShare) +
                                       "\", \"" + picture + "\")"});
    harness().step();
    EXPECT_EQ(dialogsNamed(title->getDialogLayer(), "got_mold").size(), 1u);
    harness().step(60);
    EXPECT_EQ(harness().bridge().lines().size(), 1u) << "shared once";
}

TEST_F(SpecialMoldTest, SharedPictureIsTheTypesPictureOnWhiteAtDoubleResolution) {
    TitleScene* title = openWithKingWaiting("mold,sky");
    ASSERT_NE(title, nullptr);
    // A picture twice as wide as tall (tests/data/title/s_wide_en.png, 200 x 100 pixels, red): fitted to
    // the width, it leaves white above and below.
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Put first so that the test's folder wins over the game's own. The file name is built from
    // the type's name and the language: "wide" in English gives s_wide_en.png.
    paths.insert(paths.begin(), std::string(ZORVEL_TEST_DATA) + "/title");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    MoldType wide;
    wide.setName("wide");
    wide.setTweetText("wide");
    // The file is read back without a frame in between, so the picture has to be written before
    // this call returns.
    title->tweetSpecialMold(&wide);
    SDL_Surface* loaded = IMG_Load((harness().writableDir() + "tmp_mold.jpg").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Brings the decoded picture to four bytes a pixel in the order red, green, blue, alpha, which
    // the lambda below relies on. The result is a copy, so the loaded surface can go at once.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 400);
    EXPECT_EQ(image->h, 400);
    // Rows are pitch bytes apart, which may be more than width times 4. The tolerance of 12 a
    // channel allows for JPEG loss.
    auto near = [image](int x, int y, int r, int g, int b) {
        const uint8_t* p = static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * 4;
        return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
    };
    // Fitted to 400 wide, the 200 x 100 picture becomes 400 x 200 and covers rows 100 to 300. Rows
    // 5, 20, 380 and 395 are therefore margin.
    for (auto [x, y] : {std::pair{200, 20}, std::pair{200, 380}, std::pair{5, 5}, std::pair{395, 395}})
        EXPECT_TRUE(near(x, y, 255, 255, 255)) << x << "," << y << " white margin";
    // Row 200 is the middle of the picture; columns 20 and 380 show that it reaches out towards
    // both sides.
    for (auto [x, y] : {std::pair{200, 200}, std::pair{20, 200}, std::pair{380, 200}})
        EXPECT_TRUE(near(x, y, 200, 40, 40)) << x << "," << y << " the picture";
    SDL_FreeSurface(image);
}

TEST_F(SpecialMoldTest, MissingPictureSharesTheTextAloneAndStillCollects) {
    TitleScene* title = openWithKingWaiting("mold,sky");
    ASSERT_NE(title, nullptr);
    knockDown(title);
    harness().tap(kingPoint(title));
    ASSERT_EQ(dialogsNamed(title->getDialogLayer(), "new_mold").size(), 1u);
    // As if the share pictures had not been shipped.
    engine::FileUtils::getInstance()->setSearchPaths({"HD", "physics", "gamedata", "stages"});
    harness().bridge().clear();
    harness().log().clear();
    // With no picture there is nothing to wait for: the text goes out within the dispatch, before
    // a frame is stepped.
    dispatch("new_mold/ok");
    EXPECT_EQ(harness().bridge().lines(),
              std::vector<std::string>{"NativeService.sendTweet(\"" + std::string(kKingShare) + "\")"});
    EXPECT_TRUE(GameData::getInstance()->isMoldTypeGet(MoldTypeHolder::getInstance()->getTypeByID(kKingID)));
    EXPECT_EQ(title->getSpecialMold(), nullptr);
    bool named = false;
    // The log has to name the file that was not found, so that a picture left out can be traced.
    for (const std::string& line : messages("game")) named |= line.find("s_king_en.png") != std::string::npos;
    EXPECT_TRUE(named);
    harness().step(10);
    EXPECT_EQ(harness().bridge().lines().size(), 1u);
}

TEST_F(SpecialMoldTest, JapaneseDevicesShareTheJapanesePicture) {
    // Replaces the English harness made by SetUp. It must come before the seeding, because boot
    // resets the store.
    boot(engine::Size(640, 1136), engine::Language::Japanese);
    TitleScene* title = openWithKingWaiting("mold,sky");
    ASSERT_NE(title, nullptr);
    // Leaving out the share folder makes the lookup fail, and the logged file name then shows
    // which language's picture was asked for.
    engine::FileUtils::getInstance()->setSearchPaths({"HD", "physics", "gamedata", "stages"});
    harness().log().clear();
    title->tweetSpecialMold(MoldTypeHolder::getInstance()->getTypeByID(kKingID));
    bool named = false;
    for (const std::string& line : messages("game")) named |= line.find("s_king_jp.png") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace titletest

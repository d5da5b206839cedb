/*
 * Drives the title scene to check how molds hang on the tree, grow, are harvested and fall. A test
 * seeds the store and sets story flags first and then opens the title, because set-up reads both;
 * after that it shakes or taps the tree and steps frames where time matters. Results are read back
 * from the scene's sprites, told apart by waiting and fallen tags, and from the GameData
 * singleton, which test and scene share.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <string>
#include <vector>

#include "ModalSequence.h"
#include "StoryHelper.h"
#include "TitleFixture.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

class TreeTest : public TitleTest {
protected:
    static void setFlags(const std::vector<std::string>& flags) {
        for (const std::string& flag : flags) GameData::getInstance()->setFlag(flag, true);
    }
    // With these four flags set, harvests in a test open no story and are not held to the single
    // mold of the very first one.
    static void pastEveryStory() {
        setFlags({"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all",
                  "flag_first_discover_mold"});
    }
    // Waiting molds whose sprite meets the 50 x 50 square around p, in sprite order.
    static std::vector<engine::Node*> waitingUnder(TitleScene* title, const engine::Point& p) {
        // A Rect starts at its lower left corner, so half the side is taken off: p (100, 200)
        // gives x 75 to 125 and y 175 to 225.
        engine::Rect square(p.x - 25, p.y - 25, 50, 50);
        std::vector<engine::Node*> found;
        for (engine::Node* sprite : moldSprites(title, TitleScene::kWaitingTag))
            if (sprite->getBoundingBox().intersectsRect(square)) found.push_back(sprite);
        return found;
    }
    // The crown point under which the most waiting molds hang.
    static engine::Point busiestCrownPoint(TitleScene* title) {
        engine::Rect crown = title->crownBox();
        engine::Point best(crown.getMidX(), crown.getMidY());
        size_t most = 0;
        for (float x = crown.getMinX(); x <= crown.getMaxX(); x += 10)
            for (float y = crown.getMinY(); y <= crown.getMaxY(); y += 10) {
                size_t n = waitingUnder(title, engine::Point(x, y)).size();
                // Strictly greater, so the first point of a tie wins; with no waiting mold in
                // reach of any point the crown's middle is returned.
                if (n > most) {
                    most = n;
                    best = engine::Point(x, y);
                }
            }
        return best;
    }
};

TEST_F(TreeTest, SetUpBuildsTheStoreCountsAndEveryFallenMoldLiesOnTheGround) {
    seedStore(50, 0);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    std::vector<engine::Node*> fallen = moldSprites(title, TitleScene::kFallenTag);
    ASSERT_EQ(fallen.size(), 50u);
    for (engine::Node* sprite : fallen) {
        // User data is a void pointer, so it is cast to the base type B2BodyNode; a TitleMold is
        // reached from there by a second cast.
        auto* mold = static_cast<B2BodyNode*>(sprite->getUserData());
        ASSERT_NE(mold, nullptr);
        // Body positions are in world units of 100 points, so 130 points is y = 1.3.
        EXPECT_GT(mold->getBody()->GetPosition().y * 100, 130) << "settled on the ground's top face";
    }
    EXPECT_EQ(title->getMoldCounter()->getLabel()->getString(), "50/50");
}

TEST_F(TreeTest, WaitingMoldsHangStillInTheCrownEachWithAGlow) {
    seedStore(0, 20);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    std::vector<engine::Node*> waiting = moldSprites(title, TitleScene::kWaitingTag);
    ASSERT_EQ(waiting.size(), 20u);
    EXPECT_EQ(title->getLightBatch()->getChildren().size(), 20u);
    engine::Rect crown = title->crownBox();
    for (engine::Node* sprite : waiting) {
        auto* mold = static_cast<TitleMold*>(static_cast<B2BodyNode*>(sprite->getUserData()));
        EXPECT_FALSE(mold->getBody()->IsEnabled());
        EXPECT_TRUE(crown.containsPoint(sprite->getPosition()));
        ASSERT_NE(mold->getLight(), nullptr);
        EXPECT_LT(mold->getLight()->getPosition().distance(sprite->getPosition()), 0.01f);
    }
}

TEST_F(TreeTest, OneCallHarvestsAtMostThreeThenWaitsFiveHundredthsOfASecond) {
    seedStore(0, 50);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    engine::Point p = busiestCrownPoint(title);
    std::vector<engine::Node*> under = waitingUnder(title, p);
    // A fourth mold must be there to show the limit of three, and the unsigned under.size() - 3
    // further down relies on it too.
    ASSERT_GT(under.size(), 3u) << "the crown is crowded enough";

    title->shakeTree(p);
    // Harvesting follows sprite order and only retags the nodes, so the pointers collected before
    // the shake still hold.
    for (size_t i = 0; i < under.size(); ++i)
        EXPECT_EQ(under[i]->getTag(), i < 3 ? TitleScene::kFallenTag : TitleScene::kWaitingTag) << i;
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 47);
    EXPECT_EQ(GameData::getInstance()->getCurMolds(), 3);
    EXPECT_EQ(title->getMoldCounter()->getLabel()->getString(), "3/50");

    // One frame of 1/60 s is about 0.017 s, inside the 0.05 s pause; three more make 0.067 s, past
    // it.
    harness().step();
    title->shakeTree(p);
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 47) << "cooling down";
    harness().step(3);
    title->shakeTree(p);
    // With five molds in reach, two are left for this call and 45 keep waiting; with six or more
    // it takes three and leaves 44.
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(),
              47 - static_cast<int>(std::min<size_t>(3, under.size() - 3)));
}

TEST_F(TreeTest, VeryFirstHarvestMovesOneMoldAndTellsItsStoryLater) {
    seedStore(0, 50);
    setFlags({"flag_first_launch"});
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    engine::Point p = busiestCrownPoint(title);
    title->shakeTree(p);
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 49);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_harvest"));
    EXPECT_FALSE(GameData::getInstance()->getFlag("flag_first_harvest_all"));
    EXPECT_TRUE(title->isScheduled(StoryHelper::delayedStartKey("flag_first_harvest")));
    // The story opens 0.3 s after the harvest: 17 frames are 0.283 s, and the 18th completes the
    // delay.
    harness().step(17);
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 0u);
    harness().step();
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u);
}

TEST_F(TreeTest, HarvestingTheLastWaitingMoldOpensItsStoryAndTheStartButton) {
    seedStore(0, 1);
    setFlags({"flag_first_launch", "flag_first_harvest"});
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    std::vector<engine::Node*> waiting = moldSprites(title, TitleScene::kWaitingTag);
    ASSERT_EQ(waiting.size(), 1u);
    title->shakeTree(waiting[0]->getPosition());
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 0);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_harvest_all"));
    EXPECT_EQ(sequencesUnder(title->getDialogLayer()), 1u) << "at once";
    // The button's visibility is brought up to date by the next frame, not by the harvest itself.
    EXPECT_FALSE(title->getStartButton()->isVisible());
    harness().step();
    EXPECT_TRUE(title->getStartButton()->isVisible());
}

TEST_F(TreeTest, FirstHarvestThatEmptiesTheTreeAlsoCountsAsTheFirstFullHarvest) {
    seedStore(0, 1);
    setFlags({"flag_first_launch"});
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    std::vector<engine::Node*> waiting = moldSprites(title, TitleScene::kWaitingTag);
    ASSERT_EQ(waiting.size(), 1u);
    title->shakeTree(waiting[0]->getPosition());
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_harvest"));
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_harvest_all"));
    // The full harvest's story waits as well: both stories share the one sequence that opens after
    // the 0.3 s delay.
    harness().step(18);
    ASSERT_EQ(sequencesUnder(title->getDialogLayer()), 1u);
    // Both stories, one after the other, then the sequence's end.
    EXPECT_GT(tapUntil("flag_first_harvest"), 0);
    EXPECT_TRUE(title->getStartButton()->isVisible());
}

TEST_F(TreeTest, LostFlagWithAFullHandAndAnEmptyTreeIsSetAtSetUp) {
    seedStore(50, 0);
    // flag_first_harvest_all is left out although 50 in hand and none waiting mean it was earned;
    // opening the title has to make up for it.
    setFlags({"flag_first_launch", "flag_first_harvest"});
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_first_harvest_all"));
    EXPECT_TRUE(title->getStartButton()->isVisible());
    // Each matching log line adds one, so a repair reported twice fails just as a silent one does.
    size_t said = 0;
    for (const std::string& line : messages("game"))
        said += line.find("flag_first_harvest_all") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

TEST_F(TreeTest, FullHandWithAnEmptyTreeShakesInsteadOfPrompting) {
    seedStore(50, 0);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    engine::Rect box = title->getTree()->getBoundingBox();
    // A tap goes through touch handling, unlike a direct shakeTree call, so it covers the choice
    // between shaking and the no_molds_dlg prompt.
    harness().tap(engine::Point(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "no_molds_dlg").empty());
}

TEST_F(TreeTest, EmptyTreeTouchedBesideTheTreeShakesAndNothingFalls) {
    seedStore(10, 0);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    engine::Rect box = title->getTree()->getBoundingBox();
    // y grows upwards, so this is 5 points below the tree's box and outside it.
    harness().tap(engine::Point(box.getMidX(), box.getMinY() - 5));
    EXPECT_TRUE(dialogsNamed(title->getDialogLayer(), "no_molds_dlg").empty());
    EXPECT_EQ(GameData::getInstance()->getCurMolds(), 10);
}

TEST_F(TreeTest, RefreshAddsExactlyTheMoldsThatGrewEachWithASpawnEffect) {
    seedStore(5, 10);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    harness().step(120);  // any effect of the set-up is gone
    ASSERT_EQ(title->getEffectLayer()->getChildrenCount(), 0u);
    engine::Clock::advance(180);  // three minutes: three molds
    harness().step(61);
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 13);
    EXPECT_EQ(moldSprites(title, TitleScene::kWaitingTag).size(), 13u);
    EXPECT_EQ(title->getEffectLayer()->getChildrenCount(), 3u);
    harness().step(90);
    EXPECT_EQ(title->getEffectLayer()->getChildrenCount(), 0u) << "each effect removes itself";
}

TEST_F(TreeTest, WithTheClockSetBackNothingGrows) {
    seedStore(10, 0);
    pastEveryStory();
    // 86400 seconds are one day. The clock is turned back before the title opens, so set-up and
    // the 120 frames both see the earlier time.
    engine::Clock::setManual(1767225600 - 86400);
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    harness().step(120);
    EXPECT_EQ(moldSprites(title, TitleScene::kWaitingTag).size(), 0u);
    EXPECT_EQ(GameData::getInstance()->getWaitMolds(), 0);
}

TEST_F(TreeTest, RestingMoldAtAngleZeroTurnsCounterClockwise) {
    seedStore(0, 0);
    pastEveryStory();
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    MoldType* type = GameData::getInstance()->getMoldType();
    TitleMold* mold = title->addMold(engine::Point(160, 400), type);
    ASSERT_NE(mold, nullptr);
    mold->setTransform(engine::Point(160, 400), 0);
    // Without gravity the mold does not fall, so one physics step shows the turn alone.
    mold->getBody()->SetGravityScale(0);
    // update comes before Step because forces and torques change a velocity only within a world
    // step; a positive angular velocity is counter-clockwise in Box2D.
    mold->update(0);
    title->getWorld()->Step(1.0f / 180, 10, 10);
    EXPECT_GT(mold->getBody()->GetAngularVelocity(), 0);
}

}  // namespace
}  // namespace titletest

/*
 * Checks what StageIcon and AreaIcon build from a stage record or an area by reading the icon's
 * children back through their tags. Stage icons are only built and inspected, while area icons go
 * on a scene driven by the harness, because selecting one starts an action that needs frames to
 * advance. Sprites are compared by the frame they display, so the atlases loaded by the fixture
 * must hold the frame names used here. Several tests call a setter twice and then count the tagged
 * children, which catches a rebuild that leaves old nodes behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaHolder.h"
#include "AreaIcon.h"
#include "StageIcon.h"
#include "StageSelectFixture.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace stageselect_test {
namespace {

// A null node or one that isn't a sprite gives false, because dynamic_cast yields null for both,
// so a missing child fails the expectation instead of crashing the test.
bool shows(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// Adds each comparison as 0 or 1. It is needed beside getChildByTag(), which returns a single node
// and so can't reveal a duplicate.
size_t countTagged(engine::Node* parent, int tag) {
    size_t count = 0;
    for (engine::Node* child : parent->getChildren()) count += child->getTag() == tag;
    return count;
}

class IconTest : public StageSelectTest {
protected:
    // Icons go on a running scene, so that their actions run.
    engine::Node* stageNode() {
        // The scene is made on first use and kept, so that later calls in the same test get the
        // same one. gtest builds a new fixture object for each test, so the pointer starts out
        // null every time.
        if (!running) {
            running = engine::Scene::create();
            harness().runScene(running);
            harness().step();
        }
        return running;
    }
    AreaIcon* areaIcon(const std::string& id) {
        engine::Node* parent = stageNode();  // steps a frame, which drains the release pool
        // Must come after stageNode(): an icon created before that step would lose its pool
        // reference before addChild() could take hold of it.
        AreaIcon* icon = AreaIcon::create();
        icon->setArea(AreaHolder::getInstance()->getAreaByID(id));
        parent->addChild(icon);
        return icon;
    }

    engine::Scene* running = nullptr;
};

// One row of the table: a stage and the mold count for its record go in, the plate, stars and
// crown are what the icon must show.
struct StageIconCase {
    const char* what;
    const char* stageID;
    int molds;  // -1: no record
    const char* plate;
    int stars;
    // In the table the crown goes with the gold plate, also for a stage without conditions, which
    // has no stars to show.
    bool crown;
};

TEST_F(IconTest, StageIconShowsTheRecord) {
    // The rows share one GameData that isn't reset between them, so their order matters: area1/2
    // is checked as locked before area1/1 gets a mold count, and area1/1 then goes through -1, 30
    // and 5.
    const StageIconCase cases[] = {
        {"locked", "area1/2", -1, "stage_icon_locked.png", 0, false},
        {"not cleared", "area1/1", -1, "stage_icon_notclear.png", 0, false},
        {"1 of 3 stars", "area1/1", 30, "stage_icon_normal.png", 1, false},
        {"3 of 3 stars", "area1/1", 5, "stage_icon_gold.png", 3, true},
        {"no conditions", "area3/1", -1, "stage_icon_gold.png", 0, true},
        {"no conditions but locked", "area3/2", -1, "stage_icon_locked.png", 0, false},
    };
    for (const StageIconCase& c : cases) {
        SCOPED_TRACE(c.what);
        StageData* stage = AreaHolder::getInstance()->getStageByID(c.stageID);
        ASSERT_NE(stage, nullptr);
        StageUData* record = GameData::getInstance()->getOrCreate(stage);
        // The count is set before setUData(), which builds the children from the record it is
        // given.
        record->setMoldNum(c.molds);
        StageIcon* icon = StageIcon::create();
        icon->setUData(record);
        EXPECT_EQ(icon->getStageData(), record);

        ASSERT_EQ(countTagged(icon, StageIcon::kPlateTag), 1u);
        EXPECT_TRUE(shows(icon->getChildByTag(StageIcon::kPlateTag), c.plate));

        auto* name = dynamic_cast<engine::BitmapLabel*>(icon->getChildByTag(StageIcon::kNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), stage->getName());
        EXPECT_EQ(name->getFontFile(), "RM_32_WH_BK.fnt");
        EXPECT_FLOAT_EQ(name->getScale(), 0.7f);
        EXPECT_EQ(name->getColor(), engine::Color3B::white());
        EXPECT_EQ(name->getPosition(), engine::Point(-3, 0));

        std::vector<engine::Point> stars;
        for (engine::Node* child : icon->getChildren()) {
            if (child->getTag() != StageIcon::kStarTag) continue;
            EXPECT_TRUE(shows(child, "stage_icon_star.png"));
            stars.push_back(child->getPosition());
        }
        std::vector<engine::Point> expected;
        // Stars run left to right in steps of 10: three of them belong at x = -20, -10 and 0, all
        // at y = -20.
        for (int i = 0; i < c.stars; ++i) expected.emplace_back(10.0f * i - 20, -20);
        // Comparing whole vectors checks number, order and place at once; with no stars expected,
        // a single stray one fails.
        EXPECT_EQ(stars, expected);

        engine::Node* crown = icon->getChildByTag(StageIcon::kCrownTag);
        EXPECT_EQ(crown != nullptr, c.crown);
        if (crown) {
            EXPECT_TRUE(shows(crown, "crown.png"));
            EXPECT_EQ(crown->getPosition(), engine::Point(0, 30));
        }
        // The plate and the name make 2. Three stars and a crown give 2 + 3 + 1 = 6, a locked
        // stage stays at 2, and an extra child without a known tag would show up here.
        EXPECT_EQ(icon->getChildrenCount(), 2u + c.stars + (c.crown ? 1 : 0));
    }
}

TEST_F(IconTest, StageIconIsRebuiltFromTheNewRecord) {
    StageUData* record =
        GameData::getInstance()->getOrCreate(AreaHolder::getInstance()->getStageByID("area1/1"));
    StageIcon* icon = StageIcon::create();
    record->setMoldNum(5);
    icon->setUData(record);
    record->setMoldNum(15);
    // With 5 molds the icon has six children, as in the table. With 15 it needs a plate, a name
    // and two stars, so 4; had the first build stayed, there would be 10.
    icon->setUData(record);
    EXPECT_TRUE(shows(icon->getChildByTag(StageIcon::kPlateTag), "stage_icon_normal.png"));
    EXPECT_EQ(countTagged(icon, StageIcon::kStarTag), 2u);
    EXPECT_EQ(icon->getChildByTag(StageIcon::kCrownTag), nullptr);
    EXPECT_EQ(icon->getChildrenCount(), 4u);
}

// An icon that was never selected keeps a white picture. The grey comes with a setSelected(false)
// call, not with the initial state.
TEST_F(IconTest, FreshAreaIconIsWhiteOnTheNormalPlate) {
    AreaIcon* icon = areaIcon("area2");
    EXPECT_EQ(icon->getArea()->getID(), "area2");
    EXPECT_FALSE(icon->getSelected());
    engine::Node* picture = icon->getChildByTag(AreaIcon::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(shows(picture, "stageicon_area2.png"));
    // The z orders pinned in these tests stack as plate 0, picture 1, lock 2 and arrow 3.
    EXPECT_EQ(picture->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.8f);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
    engine::Node* plate = icon->getChildByTag(AreaIcon::kPlateTag);
    EXPECT_TRUE(shows(plate, "area_icon_bg_normal.png"));
    EXPECT_EQ(plate->getLocalZOrder(), 0);
    EXPECT_EQ(icon->getChildrenCount(), 2u);
}

TEST_F(IconTest, SelectingTwiceRunsOneAnimation) {
    AreaIcon* icon = areaIcon("area1");
    icon->setSelected(true);
    // The repeated call must not stack a second action, plate or arrow on the first.
    icon->setSelected(true);
    engine::Node* picture = icon->getChildByTag(AreaIcon::kPictureTag);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
    EXPECT_NE(picture->getActionByTag(AreaIcon::kActiveActionTag), nullptr);
    EXPECT_EQ(countTagged(icon, AreaIcon::kArrowTag), 1u);
    engine::Node* arrow = icon->getChildByTag(AreaIcon::kArrowTag);
    EXPECT_TRUE(shows(arrow, "area_arrow.png"));
    EXPECT_EQ(arrow->getPosition(), engine::Point(0, 30));
    EXPECT_EQ(arrow->getLocalZOrder(), 3);
    EXPECT_EQ(countTagged(icon, AreaIcon::kPlateTag), 1u);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPlateTag), "area_icon_bg_selected.png"));
    harness().step(60);  // one second of the bob: 2.5 points up
    // The tolerance accepts 1.9 to 3.1, so a picture at rest fails, and so would two bobs adding
    // up to 5.
    EXPECT_NEAR(picture->getPositionY(), 2.5f, 0.6f);
}

TEST_F(IconTest, LockingTwiceAddsOneLock) {
    AreaIcon* icon = areaIcon("area2");
    icon->setLocked(true);
    icon->setLocked(true);
    EXPECT_EQ(countTagged(icon, AreaIcon::kLockTag), 1u);
    engine::Node* lock = icon->getChildByTag(AreaIcon::kLockTag);
    EXPECT_TRUE(shows(lock, "icon_lock.png"));
    EXPECT_EQ(lock->getLocalZOrder(), 2);
    icon->setLocked(false);
    // Unlocking with no lock left has to be harmless.
    icon->setLocked(false);
    EXPECT_EQ(icon->getChildByTag(AreaIcon::kLockTag), nullptr);
}

TEST_F(IconTest, DeselectedIconTurnsGreyBackAtTheOrigin) {
    AreaIcon* icon = areaIcon("area1");
    icon->setSelected(true);
    // The bob has to move the picture off the origin first, or the return to it would prove
    // nothing; the assertion below makes sure of that.
    harness().step(60);
    engine::Node* picture = icon->getChildByTag(AreaIcon::kPictureTag);
    ASSERT_NE(picture->getPositionY(), 0);
    icon->setSelected(false);
    EXPECT_FALSE(icon->getSelected());
    EXPECT_EQ(picture->getColor(), engine::Color3B(200, 200, 200));
    EXPECT_EQ(picture->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(picture->getActionByTag(AreaIcon::kActiveActionTag), nullptr);
    // Another half second shows that no leftover action moves the picture again.
    harness().step(30);
    EXPECT_EQ(picture->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(icon->getChildByTag(AreaIcon::kArrowTag), nullptr);
    EXPECT_EQ(countTagged(icon, AreaIcon::kPlateTag), 1u);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPlateTag), "area_icon_bg_normal.png"));
    icon->setSelected(true);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
}

TEST_F(IconTest, SettingTheAreaAgainKeepsOnePlateThatMatchesTheSelection) {
    AreaIcon* icon = areaIcon("area1");
    icon->setSelected(true);
    // A new area replaces the picture, but the plate must follow the current selection rather than
    // fall back to the normal one.
    icon->setArea(AreaHolder::getInstance()->getAreaByID("area2"));
    EXPECT_EQ(countTagged(icon, AreaIcon::kPlateTag), 1u);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPlateTag), "area_icon_bg_selected.png"));
    EXPECT_EQ(countTagged(icon, AreaIcon::kPictureTag), 1u);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPictureTag), "stageicon_area2.png"));
    EXPECT_EQ(countTagged(icon, AreaIcon::kArrowTag), 1u);
}

TEST_F(IconTest, SelectingBeforeTheAreaChangesOnlyPlateAndArrow) {
    engine::Node* parent = stageNode();
    AreaIcon* icon = AreaIcon::create();
    parent->addChild(icon);
    // There is no picture to animate or colour yet, so the two children counted below are the
    // plate and the arrow.
    icon->setSelected(true);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPlateTag), "area_icon_bg_selected.png"));
    EXPECT_NE(icon->getChildByTag(AreaIcon::kArrowTag), nullptr);
    EXPECT_EQ(icon->getChildrenCount(), 2u);
    icon->setArea(AreaHolder::getInstance()->getAreaByID("area1"));
    EXPECT_EQ(countTagged(icon, AreaIcon::kPlateTag), 1u);
    EXPECT_TRUE(shows(icon->getChildByTag(AreaIcon::kPlateTag), "area_icon_bg_selected.png"));
    icon->setSelected(false);
    EXPECT_EQ(icon->getChildByTag(AreaIcon::kPictureTag)->getColor(), engine::Color3B(200, 200, 200));
    // Now these are the plate and the picture: the arrow must be gone without a frame having
    // passed.
    EXPECT_EQ(icon->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace stageselect_test

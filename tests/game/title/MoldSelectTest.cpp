/*
 * Opens the mold panel on the title screen and checks its layout, its touches and what OK does.
 * openTitleWith seeds the store and opens the title, selectMold or the button puts the panel into
 * the dialog layer, and panelOf finds it there or returns null once it is closed. A touch changes
 * the panel's own selection, while GameData keeps the type in use until OK. A changed type also
 * reloads the title, so pointers into the old screen must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModalMoldSelectLayer.h"
#include "MoldTypeHolder.h"
#include "StageSelectScene.h"
#include "TitleFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace titletest {
namespace {

class MoldSelectTest : public TitleTest {
protected:
    TitleScene* openTitleWith(const std::string& types) {
        // The store and the three flags are set before the title opens, so it finds them in place.
        seedStore(5, 5, types);
        for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all"})
            GameData::getInstance()->setFlag(flag, true);
        return openTitle();
    }
    // Looks among the direct children of the dialog layer; the tests also use a null result as
    // proof that the panel has closed.
    static ModalMoldSelectLayer* panelOf(TitleScene* title) {
        for (engine::Node* child : title->getDialogLayer()->children())
            if (auto* layer = dynamic_cast<ModalMoldSelectLayer*>(child)) return layer;
        return nullptr;
    }
    static engine::Point worldOf(engine::Node* node) {
        // A node's position is given in its parent's space, so the parent converts it. The node
        // must have a parent.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    int countEvents(const std::string& name) {
        // The listener keeps a plain pointer to the number, so each number has its own allocation:
        // growing the vector moves the owners but not the numbers. The return value is an index
        // for events(), not a count.
        auto* counter = new int(0);
        counters_.emplace_back(counter);
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [counter](engine::EventCustom*) { ++*counter; });
        return static_cast<int>(counters_.size() - 1);
    }
    int events(int counter) const { return *counters_[counter]; }

private:
    std::vector<std::unique_ptr<int>> counters_;
};

TEST_F(MoldSelectTest, IconSpacingIsAWholeNumberOfPoints) {
    struct Case {
        int types;
        float spacing;
    };
    // The values fit 320 / (types + 2) rounded down: 4 types give 320 / 6 = 53.3, so 53, and 7
    // give 320 / 9 = 35.6, so 35.
    for (Case c : {Case{1, 106}, Case{2, 80}, Case{3, 64}, Case{4, 53}, Case{5, 45}, Case{7, 35}})
        EXPECT_EQ(ModalMoldSelectLayer::iconSpacing(c.types), c.spacing) << c.types;
}

TEST_F(MoldSelectTest, PanelShowsEveryCollectedTypeInARowAndMarksTheOneInUse) {
    // The row is centred on x = 159. Four icons at a spacing of 53 start at 159 - 1.5 * 53 = 79.5,
    // and a single icon sits on the centre itself.
    for (auto [types, xs] :
         {std::pair{"mold", std::vector<float>{159}},
          std::pair{"mold,sky,grape,king", std::vector<float>{79.5f, 132.5f, 185.5f, 238.5f}}}) {
        SCOPED_TRACE(types);
        // Each case boots again, so the types of the case before are not in its store.
        boot(engine::Size(640, 1136));
        TitleScene* title = openTitleWith(types);
        ASSERT_NE(title, nullptr);
        title->selectMold();
        ModalMoldSelectLayer* panel = panelOf(title);
        ASSERT_NE(panel, nullptr);
        engine::Node* icons = panel->getIconNode();
        ASSERT_EQ(icons->getChildrenCount(), xs.size());
        std::vector<MoldType*> collected = GameData::getInstance()->getAllMoldType();
        for (size_t i = 0; i < xs.size(); ++i) {
            // The tag is the index into the collected types, which ties each icon to its type and
            // place in the row.
            engine::Node* icon = icons->getChildByTag(static_cast<int>(i));
            ASSERT_NE(icon, nullptr);
            EXPECT_FLOAT_EQ(icon->getPositionX(), xs[i]);
            EXPECT_EQ(icon->getUserData(), collected[i]);
            // One icon carries the mark: double scale, full white and a running action with tag 1.
            // The others are at scale 1, greyed, without that action.
            bool marked = collected[i] == GameData::getInstance()->getMoldType();
            EXPECT_FLOAT_EQ(icon->getScale(), marked ? 2.0f : 1.0f);
            EXPECT_EQ(icon->getColor(), marked ? engine::Color3B::white() : engine::Color3B(200, 200, 200));
            EXPECT_EQ(icon->getActionByTag(1) != nullptr, marked);
        }
        EXPECT_EQ(panel->getSelectedType(), GameData::getInstance()->getMoldType());
    }
}

TEST_F(MoldSelectTest, TouchingAnotherIconMarksItAndTheMarkedOneOrNothingChangesNothing) {
    TitleScene* title = openTitleWith("mold,sky,grape,king");
    ASSERT_NE(title, nullptr);
    title->selectMold();
    ModalMoldSelectLayer* panel = panelOf(title);
    ASSERT_NE(panel, nullptr);
    MoldType* inUse = GameData::getInstance()->getMoldType();
    engine::Node* icons = panel->getIconNode();
    // The last icon has no neighbour on its right, so a tap just past its edge cannot land on
    // another icon.
    engine::Node* last = icons->getChildByTag(3);
    // Beside every icon: nothing.
    harness().tap(engine::Point(10, worldOf(last).y));
    EXPECT_EQ(panel->getSelectedType(), inUse);
    // 23 points right of an icon's centre is still its square of 48; 25 is not.
    harness().tap(engine::Point(worldOf(last).x + 25, worldOf(last).y));
    EXPECT_EQ(panel->getSelectedType(), inUse);
    // The hit comes after both misses, while the type in use is still selected, so a miss that was
    // taken as a touch would have shown.
    harness().tap(engine::Point(worldOf(last).x + 23, worldOf(last).y));
    EXPECT_EQ(panel->getSelectedType(), static_cast<MoldType*>(last->getUserData()));
    EXPECT_FLOAT_EQ(last->getScale(), 2.0f);
    EXPECT_NE(last->getActionByTag(1), nullptr);
    // The mark has to move and not spread: the three other icons no longer run the action.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icons->getChildByTag(i)->getActionByTag(1), nullptr) << i;
    EXPECT_EQ(GameData::getInstance()->getMoldType(), inUse) << "stored only on OK";
}

TEST_F(MoldSelectTest, OkWithoutAChangeStoresTheSameTypeAndRaisesNothing) {
    TitleScene* title = openTitleWith("mold,sky");
    ASSERT_NE(title, nullptr);
    // The listener has to be in place before OK, or a raised event would go unnoticed.
    int changes = countEvents(ModalMoldSelectLayer::kTypeChangeEvent);
    title->selectMold();
    ModalMoldSelectLayer* panel = panelOf(title);
    ASSERT_NE(panel, nullptr);
    MoldType* inUse = GameData::getInstance()->getMoldType();
    panel->onOK();
    EXPECT_EQ(events(changes), 0);
    EXPECT_EQ(GameData::getInstance()->getMoldType(), inUse);
    EXPECT_EQ(panelOf(title), nullptr);
    harness().step();
    // The same title object still runs a frame later, so OK without a change does not reload the
    // screen.
    EXPECT_EQ(runningLayer<TitleScene>(), title);
}

// Both run inside a button's own touch and free that button's screen: the sanitizer build proves them.
TEST_F(MoldSelectTest, OkButtonTouchChangesTheTypeAndReloadsCleanly) {
    TitleScene* title = openTitleWith("mold,sky");
    ASSERT_NE(title, nullptr);
    harness().tap(worldOf(title->getMoldChangeButton()));
    ModalMoldSelectLayer* panel = panelOf(title);
    ASSERT_NE(panel, nullptr);
    // With two types collected, tag 1 is the second icon, the one not in use at the start.
    engine::Node* other = panel->getIconNode()->getChildByTag(1);
    auto* sky = static_cast<MoldType*>(other->getUserData());
    harness().tap(worldOf(other));
    // Makes sure the touch took effect; otherwise OK would store the old type and no reload would
    // follow.
    ASSERT_EQ(panel->getSelectedType(), sky);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    harness().tap(engine::Point(160, visible.height - 300));  // the OK button
    // The type is stored within the tap, before the screen change is stepped through.
    EXPECT_EQ(GameData::getInstance()->getMoldType(), sky);
    stepThroughScreenChange();
    // Looked up afresh, because title, panel and other belong to the screen that has been left.
    TitleScene* again = runningLayer<TitleScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(panelOf(again), nullptr);
    // Runs on after the old screen has gone, so that a late use of it would come to light.
    harness().step(30);
}

TEST_F(MoldSelectTest, StartButtonTouchLeavesForStageSelectCleanly) {
    TitleScene* title = openTitleWith("mold");
    ASSERT_NE(title, nullptr);
    // The tap below needs a visible button, so a hidden one fails here with a clear cause.
    ASSERT_TRUE(title->getStartButton()->isVisible());
    harness().tap(worldOf(title->getStartButton()));
    stepThroughScreenChange();
    EXPECT_NE(runningLayer<StageSelectScene>(), nullptr);
    harness().step(30);
}

}  // namespace
}  // namespace titletest

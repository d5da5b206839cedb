#include <cmath>
#include <string>

#include <box2d/b2_fixture.h>
#include "CommandStack.h"
#include "DirectionUpdater.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateShooting.h"
#include "StageTest.h"
#include "engine/core/Log.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

const engine::Point kTouch(160, 300);

// A finger on the aiming stage: down, held (and perhaps moved) for some frames, then up or
// cancelled.
struct Gesture {
    const char* what;
    const char* stage;
    int molds;
    int heldFrames;   // frames between down and up
    float movedBy;    // points to the right, moved on the last held frame
    bool cancelled;   // the platform cancels instead of the finger lifting
    bool fires;       // one mold is shot
    bool removeMode;  // the state is in remove mode before the finger lifts
    bool dialog;      // the mold-zero dialog opens instead
};

const Gesture kGestures[] = {
    {"short tap", "area1-4", 10, 1, 0, false, true, false, false},
    {"held 42 frames (0.69999999 s)", "area1-4", 10, 42, 0, false, true, false, false},
    {"held 43 frames", "area1-4", 10, 43, 0, false, false, true, false},
    {"moved 40 points", "area1-4", 10, 5, 40, false, true, false, false},
    {"moved 41 points", "area1-4", 10, 5, 41, false, false, true, false},
    {"no molds", "area1-4", 0, 1, 0, false, false, false, true},
    {"no molds on a tutorial stage", "area1-1", 0, 1, 0, false, true, false, false},
    {"cancelled", "area1-4", 10, 5, 0, true, false, false, false},
};

class GestureTest : public StageTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(GestureTest, FiresOnlyOnAShortStillTap) {
    const Gesture& g = GetParam();
    boot(engine::Size(320, 568), g.molds);
    ASSERT_NE(openStage(g.stage), nullptr);
    auto* aiming = dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState());
    harness().touchBegan(kTouch);
    harness().step();
    for (int frame = 1; frame < g.heldFrames; ++frame) {
        if (frame == g.heldFrames - 1 && g.movedBy > 0) {
            harness().touchMoved(engine::Point(kTouch.x + g.movedBy, kTouch.y));
        }
        harness().step();
    }
    if (!g.dialog) {
        EXPECT_EQ(aiming->getRemoveBySwipe(), g.removeMode);
    }
    if (g.cancelled) {
        harness().touchCancelled(kTouch);
    } else {
        harness().touchEnded(engine::Point(kTouch.x + g.movedBy, kTouch.y));
    }
    harness().step();
    EXPECT_EQ(scene->shootMoldCount, g.fires ? 1 : 0);
    EXPECT_EQ(stageLinesContaining("shot: mold 1"), g.fires ? 1u : 0u);
    EXPECT_EQ(stageLinesContaining("state: GameStateDialog"), g.dialog ? 1u : 0u);
    EXPECT_FALSE(scene->touching);
    if (!g.fires && g.molds > 0) {
        // Whatever happened, the next short tap fires.
        ASSERT_TRUE(stepUntilState<GameStateBeforeShoot>(5));
        harness().tap(kTouch);
        EXPECT_EQ(scene->shootMoldCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                             return std::to_string(info.index);
                         });

// The shot goes where the gun pointed when the finger went down, not where it points when it lifts.
TEST_F(StageTest, ShotKeepsTheDirectionOfTouchDown) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    harness().step(20);
    float atTouchDown = scene->directionUpdater->getDegree();
    harness().touchBegan(kTouch);
    harness().step(30);
    ASSERT_NE(scene->directionUpdater->getDegree(), atTouchDown);
    harness().touchEnded(kTouch);
    harness().step();
    EXPECT_EQ(stageLinesContaining(engine::formatString("shot: mold 1 at %.0f degrees", atTouchDown)), 1u)
        << ::testing::PrintToString(stageLines());
}

// While a finger holds the remove mode nothing moves, and the molds under it are marked and let go.
TEST_F(StageTest, RemoveModeFreezesTheWorldAndFreesMoldsUnderTheFinger) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    harness().tap(kTouch);
    ASSERT_TRUE(stepUntilState<GameStateBeforeShoot>(900));
    std::vector<B2BodyNode*> molds = nodesOfType("mold");
    ASSERT_EQ(molds.size(), 1u);
    B2BodyNode* mold = molds[0];
    engine::Point at = mold->getParent()->convertToWorldSpace(mold->getSprite()->getPosition());
    harness().touchBegan(engine::Point(at.x + 60, at.y));
    harness().step();
    harness().touchMoved(engine::Point(at.x + 5, at.y));
    harness().step();
    double time = scene->playTime;
    harness().touchMoved(engine::Point(at.x + 4, at.y));
    harness().step(3);
    EXPECT_EQ(scene->playTime, time);
    EXPECT_EQ(mold->getSprite()->getChildrenCount(), 2u);  // a cross mark per move over it
    EXPECT_EQ(scene->commandStack->size(), 4u);
    harness().touchEnded(at);
    harness().step();
    EXPECT_EQ(scene->shootMoldCount, 1);
    for (b2Fixture* fixture = mold->getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0);
    }
}

}  // namespace
}  // namespace stagetest

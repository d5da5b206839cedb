/*
 * Fires molds through the game's own shooting states and follows each flight to its end. ShotTest
 * supplies the shot and a typed view of the current state; FlightEndTest runs one table row per
 * way a flight can end, and JetTest goes on from a shot to the jet opened in mid-flight. A fixture
 * stage has to be written after boot and before openStage, since opening is what reads it.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectionUpdater.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateSecondShoot.h"
#include "GameStateShoot.h"
#include "GameStateShooting.h"
#include "StageTest.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

const engine::Point kTouch(160, 300);
// 161 points over 1.61 m gives 100 points to the metre. Bodies placed at this x lie straight under
// the muzzle.
constexpr float kGunX = 1.61f;  // metres: the muzzle is at (161, 405) points

class ShotTest : public StageTest {
protected:
    // Fires straight down at once, as a tap does.
    B2BodyNode* fireStraightDown() {
        // Skips aiming by entering the shoot state directly. Scene and angle are set before
        // setState, and latestMold is read right after it with no step between, so the mold has to
        // be fired during the state change itself.
        auto* shoot = GameStateShoot::create();
        shoot->setScene(scene);
        shoot->setRadian(0);
        scene->setState(shoot);
        return scene->latestMold;
    }
    // Null in any other state, so it serves both as a check and as the condition of a loop that
    // runs while the flight lasts.
    GameStateShooting* shooting() const { return dynamic_cast<GameStateShooting*>(scene->getCurrentState()); }
};

TEST_F(ShotTest, MoldStartsAtTheMuzzleOnTheShotsFrame) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    harness().touchBegan(kTouch);
    harness().step();
    harness().touchEnded(kTouch);
    harness().step();
    // Press and release each got a frame of their own, so the mold is looked at after the very
    // step that handled the release, before it can have moved.
    std::vector<B2BodyNode*> molds = nodesOfType("mold");
    ASSERT_EQ(molds.size(), 1u);
    EXPECT_NEAR(molds[0]->getSprite()->getPositionX(), 161, 1e-3);
    EXPECT_NEAR(molds[0]->getSprite()->getPositionY(), 405, 1e-3);
    EXPECT_EQ(molds[0]->getSprite()->getParent(), scene->effectBatch);
    EXPECT_NE(shooting(), nullptr);
    // boot() hands out 10 molds by default, and one shot leaves 9.
    EXPECT_EQ(GameData::getInstance()->getCurMolds(), 9);
}

TEST_F(ShotTest, HardHitOnARobotFreezesExactlyTwoFrames) {
    boot();
    writeStage("area1-4", {standingRobot("target", kGunX, 2.6f)});
    ASSERT_NE(openStage("area1-4"), nullptr);
    B2BodyNode* mold = fireStraightDown();
    int frozen = 0;
    bool hit = false;
    // Runs until a freeze has been seen and has run out again. With the 0.03 s that RulesTest
    // expects for a hard hit, the first frame of 1/60 s would leave about 0.013 s and the second
    // would use it up: two frames.
    for (int frame = 0; frame < 120 && !(hit && frozen > 0 && shooting()->getHitStopTime() <= 0); ++frame) {
        b2Vec2 before = mold->getBody()->GetPosition();
        // Read before the step, because it tells whether the coming step has to leave the mold
        // where it is.
        bool stopped = shooting()->getHitStopTime() > 0;
        harness().step();
        if (stopped) {
            hit = true;
            // Compared without a tolerance: a frozen world isn't stepped, so not even the last bit
            // may change.
            EXPECT_EQ(mold->getBody()->GetPosition(), before);
            ++frozen;
        }
    }
    EXPECT_TRUE(hit);
    EXPECT_EQ(frozen, 2);
}

// The ways a flight ends; each hands back to aiming.
struct FlightEnd {
    const char* what;
    const char* stage;
    std::vector<FixtureBody> bodies;
    std::function<void(GameScene*, B2BodyNode*)> during;  // each frame of the flight
    // Null when the row has no further log line to look for.
    const char* logged;
};

class FlightEndTest : public ShotTest, public ::testing::WithParamInterface<FlightEnd> {};

TEST_P(FlightEndTest, AimingReturns) {
    const FlightEnd& end = GetParam();
    boot();
    writeStage(end.stage, end.bodies);
    ASSERT_NE(openStage(end.stage), nullptr);
    B2BodyNode* mold = fireStraightDown();
    // 700 frames leave room for the longest row, whose flight is cut off only after 600 steps.
    for (int frame = 0; frame < 700 && shooting(); ++frame) {
        // An empty std::function tests false, so rows with nullptr just step.
        if (end.during) end.during(scene, mold);
        harness().step();
    }
    EXPECT_NE(dynamic_cast<GameStateBeforeShoot*>(scene->getCurrentState()), nullptr) << stateName();
    EXPECT_EQ(scene->latestMold, nullptr);
    // Exactly one such line: a flight that ended twice would hand back to aiming twice.
    EXPECT_EQ(stageLinesContaining("flight: over"), 1u);
    if (end.logged) {
        EXPECT_EQ(stageLinesContaining(end.logged), 1u) << ::testing::PrintToString(stageLines());
    }
}

FixtureBody floorAt(float y) {
    return wall("floor", kGunX, y, 1.0f, 0.1f);
}

// In 10 s the bar travels 15 m, less than its half-width of 20 m, so it doesn't run out from under
// the mold before the flight is cut off.
FixtureBody moverAt(float y) {
    FixtureBody mover = wall("mover", kGunX, y, 20.0f, 0.1f);
    mover.type = 1;
    mover.linearVelocity = b2Vec2(1.5f, 0);
    return mover;
}

// The robot at x 0.4 in several rows stands out of the line of fire at x 1.61, so it plays no part
// in how the flight ends.
INSTANTIATE_TEST_SUITE_P(
    Ends, FlightEndTest,
    ::testing::Values(
        FlightEnd{"comes to rest",
                  "area1-4",
                  {floorAt(3.0f), standingRobot("robot", 0.4f, 4.0f)},
                  nullptr,
                  nullptr},
        FlightEnd{"leaves upwards",
                  "area1-4",
                  {standingRobot("robot", 0.4f, 4.0f)},
                  [](GameScene*, B2BodyNode* mold) {
                      // Set anew each frame so that gravity can't turn the mold back. The body is
                      // checked because it may be gone while the flight state still runs.
                      if (mold->getBody()) mold->getBody()->SetLinearVelocity(b2Vec2(0, 30));
                  },
                  nullptr},
        FlightEnd{"dies on the spike bar", "area1-4", {standingRobot("robot", 0.4f, 4.0f)}, nullptr, nullptr},
        FlightEnd{"sticks to a robot (the finger down)",
                  "area1-6",
                  {standingRobot("target", kGunX, 2.6f)},
                  [](GameScene* scene, B2BodyNode*) { scene->touching = true; },
                  "stick: the mold sticks to a enemy"},
        FlightEnd{"carried by a moving part for 10 s",
                  "area1-4",
                  {moverAt(3.0f), standingRobot("robot", 0.4f, 4.0f)},
                  nullptr,
                  "still moving after 600 steps"}),
    [](const ::testing::TestParamInfo<FlightEnd>& info) { return std::to_string(info.index); });

TEST_F(ShotTest, MoldOnTheSpikeBarDiesAndFallsThroughEverything) {
    boot();
    writeStage("area1-4", {standingRobot("robot", 0.4f, 4.0f)});
    ASSERT_NE(openStage("area1-4"), nullptr);
    B2BodyNode* mold = fireStraightDown();
    // latestMold turns null when the flight is over; the pointer kept above still reaches the dead
    // mold.
    for (int frame = 0; frame < 300 && scene->latestMold; ++frame) harness().step();
    ASSERT_NE(mold->getBody(), nullptr);
    for (b2Fixture* fixture = mold->getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Box2D lets two fixtures collide only if each one's category is in the other's mask,
        // barring a shared group index. Category 0 is in no mask, so the mold passes through
        // everything.
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0);
    }
    EXPECT_EQ(mold->getBody()->GetJointList(), nullptr);
    harness().step(200);
    // Searches the world again instead of using `mold`, whose node may no longer exist.
    EXPECT_TRUE(nodesOfType("mold").empty());  // below -1 m: removed with its ghost
}

class JetTest : public ShotTest {
protected:
    // Fires, and opens the jet with a touch in the flight.
    GameStateSecondShoot* openJet() {
        // Returns null if the stage doesn't open or the touch leads to another state, so callers
        // must assert the result before using it.
        writeStage("area1-4", {standingRobot("robot", 0.4f, 4.0f)});
        if (!openStage("area1-4")) return nullptr;
        fireStraightDown();
        harness().step(5);
        harness().touchBegan(kTouch);
        harness().step();
        harness().touchEnded(kTouch);
        harness().step();
        return dynamic_cast<GameStateSecondShoot*>(scene->getCurrentState());
    }
};

TEST_F(JetTest, PlayTimeRunsWhileTheWorldStandsStill) {
    boot();
    GameStateSecondShoot* jet = openJet();
    ASSERT_NE(jet, nullptr) << stateName();
    b2Vec2 at = scene->latestMold->getBody()->GetPosition();
    double time = scene->playTime;
    harness().step(10);
    // Play time grows by whole milliseconds, 16 a frame: 10 frames make 160, not 166.7.
    EXPECT_EQ(scene->playTime, time + 160);
    EXPECT_EQ(scene->latestMold->getBody()->GetPosition(), at);
}

TEST_F(JetTest, JetAtNinetyDegreesPushesTheMoldRight) {
    boot();
    GameStateSecondShoot* jet = openJet();
    ASSERT_NE(jet, nullptr) << stateName();
    // Turn the arrow on by small steps (it moves a whole degree every 1/240 s) to exactly 90 degrees.
    DirectionUpdater* arrow = jet->getArrowUpdater();
    // A degree takes about 0.0042 s, or some eight of these updates, so the arrow can't jump past
    // 90. The 10000 updates cover 5 s, about 1200 degrees and so more than three full turns.
    for (int i = 0; i < 10000 && arrow->getDegree() != 90; ++i) arrow->update(0.0005f);
    ASSERT_FLOAT_EQ(arrow->getDegree(), 90);
    B2BodyNode* mold = scene->latestMold;
    float x = mold->getBody()->GetPosition().x;
    harness().touchBegan(kTouch, 1);
    harness().step();
    harness().touchEnded(kTouch, 1);
    ASSERT_TRUE(stepUntilState<GameStateShooting>(40));
    EXPECT_FALSE(shooting()->getEnableAppendShoot());
    harness().step(10);
    // The shot went straight down, so sideways speed can only come from the jet.
    EXPECT_GT(mold->getBody()->GetLinearVelocity().x, 1.0f);
    EXPECT_GT(mold->getBody()->GetPosition().x, x + 0.1f);
    EXPECT_EQ(stageLinesContaining("jet: at 90 degrees"), 1u);
    // No second jet in this flight.
    harness().tap(kTouch);
    EXPECT_NE(shooting(), nullptr);
}

}  // namespace
}  // namespace stagetest

/*
 * Drives a robot's destruction through whole stages: slow motion once it is below about 1 m, the
 * end of that on the spike bar or by a fallback, the explosion that scatters pieces, and then
 * either the clear or the return to the interrupted state. The stage tests boot, write fixture
 * files, open the stage and step frames until a state or a log line appears, so the wording of the
 * log is the signal they wait for. The bodies and helpers near the top are shared by the
 * parameterised suites, which vary the stage, the enemy data or the explosion animation.
 */
#include <box2d/b2_body.h>

#include <string>
#include <vector>

#include "B2BodyNode.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "GameStateBeforeShoot.h"
#include "GameStateClear.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateSecondShoot.h"
#include "GameStateShoot.h"
#include "GameStateShooting.h"
#include "Gun.h"
#include "OneShotStage.h"
#include "StageTest.h"
#include "engine/io/FileUtils.h"

namespace stagetest {
namespace {

using SlowMotion = GameStateEnemyDestroy::SlowMotion;

// Expected settings for a robot at height y in metres. The t values fit the square of (1 - y) /
// 0.4: 0.8 m gives 0.2 / 0.4 = 0.5, squared 0.25. Zoom then runs from 1 to 1.8 and darkness from 0
// to 200 in step with t.
struct SlowMotionCase {
    float y;
    float t;
    float zoom;
    float interval;
    int darkness;
};

// As floats: at 0.6 m t comes out just under 1 (darkness 199, not 200); below 0.6 t is capped at
// 0.99 before squaring; above 1 m it is at least -1 before squaring, so the slowing stays bounded.
const SlowMotionCase kSlowMotion[] = {
    {1.0f, 0.0f, 1.0f, 1.0f / 60, 0},
    {0.8f, 0.25f, 1.2f, 0.0875f, 49},
    {0.6f, 0.99999988f, 1.8f, 0.3f, 199},
    {0.5f, 0.9801f, 1.78408f, 0.29439f, 196},
    {-3.0f, 0.9801f, 1.78408f, 0.29439f, 196},
    {1.2f, 0.25f, 1.2f, 0.0875f, 50},
    {1.4f, 0.99999988f, 1.8f, 0.3f, 199},
    {1.6f, 1.0f, 1.8f, 0.3f, 200},
    {6.0f, 1.0f, 1.8f, 0.3f, 200},
};

TEST(SlowMotionTest, SettingsFollowTheRobotsHeight) {
    for (const SlowMotionCase& c : kSlowMotion) {
        SCOPED_TRACE(c.y);
        SlowMotion m = GameStateEnemyDestroy::slowMotionAt(c.y);
        EXPECT_NEAR(m.t, c.t, 1e-6);
        EXPECT_NEAR(m.zoom, c.zoom, 1e-4);
        EXPECT_NEAR(m.interval, c.interval, 1e-4);
        // The rate has no column because it follows from t: 0.25 gives 60 + 60 = 120, and 1 gives
        // 300.
        EXPECT_NEAR(m.rate, 60 + 240 * c.t, 1e-3);
        // Compared exactly, as the value is cut and not rounded: 0.8 m gives 49 because t is a
        // hair under 0.25 there, while 1.2 m gives 50.
        EXPECT_EQ(m.darkness, c.darkness);
    }
    // The tolerance of 1e-6 above would also accept exactly 1, so the strict bound is checked on
    // its own.
    EXPECT_LT(GameStateEnemyDestroy::slowMotionAt(0.6f).t, 1.0f);
}

// A robot that falls as soon as aiming starts, fast, onto a raised spike bar that it touches with its
// centre above 0.6 m, as the stages' robots do.
FixtureBody fallingRobot(const std::string& kind = "robo_box") {
    // 0.99 m is just under the 1 m at which slow motion sets in.
    FixtureBody body = robot("faller", 1.6f, 0.99f, kind);
    body.linearVelocity = b2Vec2(0, -3);
    return body;
}

FixtureBody raisedBar() {
    // The top is at 0.4 + 0.05 = 0.45 m. A robot is 0.175 m from centre to base, so it touches
    // with its centre at 0.625 m.
    return spikes("raised bar", 1.6f, 0.4f, 1.0f, 0.05f);
}

class DestructionTest : public StageTest {
protected:
    // Steps until a stage line contains `part`; the frames it took, or -1.
    int framesUntilLogged(const std::string& part, int frames) {
        // The log is read before each step, so a line that is already there gives 0. Any earlier
        // line counts, so `part` must be specific enough to mean the event awaited.
        for (int i = 0; i < frames; ++i) {
            if (stageLinesContaining(part) > 0) return i;
            harness().step();
        }
        return -1;
    }
    size_t piecesInFront() {
        size_t count = 0;
        // The front node may hold other children; only those with a physics body count as pieces.
        for (engine::Node* child : scene->frontNode->getChildren())
            count += dynamic_cast<B2BodyNode*>(child) != nullptr;
        return count;
    }
};

TEST_F(DestructionTest, LastRobotOnTheBarExplodesAndTheClearFollows) {
    boot();
    writeStage("area1-4", {raisedBar(), fallingRobot()});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(5), 0);
    auto* destruction = dynamic_cast<GameStateEnemyDestroy*>(scene->getCurrentState());
    EXPECT_TRUE(destruction->isSlowMotion());
    ASSERT_GE(framesUntilLogged("destroyed: robo_box; 0 left", 900), 0)
        << ::testing::PrintToString(stageLines());
    EXPECT_EQ(stageLinesContaining("slow motion ends: a robot touches the spike bar"), 1u)
        << ::testing::PrintToString(stageLines());
    // Three broken parts, which is robo_box's number in the regular enemy data, and thirty pieces
    // of scrap.
    EXPECT_EQ(piecesInFront(), 3u + 30u);
    int afterExplosion = framesUntil<GameStateClear>(60);
    // About 18 frames, or 0.3 s at 60 frames a second, with one frame of slack either way.
    EXPECT_GE(afterExplosion, 17);
    EXPECT_LE(afterExplosion, 19);
    EXPECT_EQ(stageLinesContaining("clear: 0 molds"), 1u);
    // Still one line after the clear, so the explosion did not run a second time.
    EXPECT_EQ(stageLinesContaining("destroyed:"), 1u);
    // The zoom and shift of the slow motion have to be undone by now.
    EXPECT_FLOAT_EQ(scene->gameLayer->getScale(), 1.0f);
    EXPECT_EQ(scene->gameLayer->getPosition(), engine::Point(0, 138));
}

TEST_F(DestructionTest, WithRobotsLeftThePreviousStateResumesAndFires) {
    boot();
    // The keeper is static at 4 m, so it cannot fall and is the one robot left.
    writeStage("area1-4", {standingRobot("keeper", 0.4f, 4.0f), raisedBar(), fallingRobot()});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(5), 0);
    // Remembered so that the check below can tell the same state object from a newly made one of
    // the same class.
    VaskelGameState* aiming =
        dynamic_cast<GameStateEnemyDestroy*>(scene->getCurrentState())->getPreviousState();
    ASSERT_NE(dynamic_cast<GameStateBeforeShoot*>(aiming), nullptr);
    ASSERT_GE(framesUntilLogged("destroyed: robo_box; 1 left", 900), 0);
    ASSERT_GE(framesUntil<GameStateBeforeShoot>(60), 0);
    EXPECT_EQ(scene->getCurrentState(), aiming);
    // Being current is not enough: the resumed state must still take a tap and shoot.
    harness().tap(engine::Point(160, 300));
    EXPECT_EQ(scene->shootMoldCount, 1);
}

// Any robot touching the bar ends the slow motion, not only the one it is for.
TEST_F(DestructionTest, AnyRobotOnTheBarEndsTheSlowMotion) {
    boot();
    // The carrier's top is at 0.65 m, so the rider's centre rests at 0.825 m and stays clear of
    // the bar.
    FixtureBody mover = wall("mover", 1.0f, 0.6f, 0.3f, 0.05f);
    mover.type = 1;
    // Constant motion keeps the rider from coming to rest, which would end the slow motion for a
    // different reason.
    mover.linearVelocity = b2Vec2(0.3f, 0);
    FixtureBody other = robot("other", 2.6f, 0.8f);
    // This robot falls onto the raised bar while the slow motion belongs to the rider.
    other.linearVelocity = b2Vec2(0, -3);
    writeStage("area1-4",
               {other, spikes("raised bar", 2.6f, 0.4f, 0.3f, 0.05f), mover, robot("rider", 1.0f, 0.83f)});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(5), 0);
    B2BodyNode* rider = dynamic_cast<GameStateEnemyDestroy*>(scene->getCurrentState())->getEnemy();
    // The rider is still up on its carrier, so it cannot be the robot that touches the bar.
    ASSERT_GT(rider->getBody()->GetPosition().y, 0.7f);
    ASSERT_GE(framesUntilLogged("destroyed: robo_box; 1 left", 900), 0);
    EXPECT_EQ(stageLinesContaining("slow motion ends: a robot touches the spike bar"), 1u);
    std::vector<B2BodyNode*> left = nodesOfType("enemy");
    ASSERT_EQ(left.size(), 1u);
    // The survivor is the robot that touched the bar; the one destroyed is the rider, for which
    // the slow motion was started.
    EXPECT_NEAR(left[0]->getBody()->GetPosition().x, 2.6f, 0.1f);
}

// Slow motion in game time (frames of 1/60 s), from the destruction's start to the robot touching a
// spike bar whose top is at 0.42-0.45 m, as on the stages: under 4 s for a robot that leaves 1 m at
// rest (the slowest way in) and for one a shot knocks off its pin.
struct SlowMotionTimeCase {
    const char* what;
    std::vector<FixtureBody> bodies;
    bool shoot;  // two frames into aiming, as a tap does
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes.
void PrintTo(const SlowMotionTimeCase& c, std::ostream* out) {
    *out << c.what;
}

FixtureBody slipping() {
    // A millimetre under 1 m and without speed, so slow motion applies almost from the start of
    // the fall. No bar is listed with it; it lands on the one that the game builds itself.
    return robot("slipping", 1.6f, 0.999f);
}

class SlowMotionTimeTest : public DestructionTest,
                           public ::testing::WithParamInterface<SlowMotionTimeCase> {};

TEST_P(SlowMotionTimeTest, EndsOnTheBarInUnderFourSeconds) {
    boot();
    writeStage("area1-4", GetParam().bodies);
    ASSERT_NE(openStage("area1-4"), nullptr);
    if (GetParam().shoot) {
        harness().step(2);
        harness().tap(engine::Point(160, 300));
        ASSERT_EQ(scene->shootMoldCount, 1);
    }
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(600), 0) << stateName();
    // Waits for the prefix that all the reasons share, so an end for the wrong reason is caught by
    // the next check, with the log printed, and does not look like a timeout.
    int frames = framesUntilLogged("slow motion ends:", 60 * 10);
    ASSERT_GE(frames, 0) << ::testing::PrintToString(stageLines());
    EXPECT_EQ(stageLinesContaining("slow motion ends: a robot touches the spike bar"), 1u)
        << ::testing::PrintToString(stageLines());
    // At 1/60 s a frame, the limit of 4 s is 240 frames.
    EXPECT_LT(frames * engine::HeadlessHarness::kFrameTime, 4.0f) << frames << " frames";
    // Puts the measured length into the test report even when the test passes.
    RecordProperty("slowMotionFrames", frames);
}

// Cases are named by index because GoogleTest allows only letters, digits and underscores in these
// names, and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Robots, SlowMotionTimeTest,
    ::testing::Values(SlowMotionTimeCase{"leaves 1 m at rest", {slipping()}, false},
                      SlowMotionTimeCase{"knocked off its pin by a shot", oneShotStage(), true}),
    [](const ::testing::TestParamInfo<SlowMotionTimeCase>& info) { return std::to_string(info.index); });

// The pieces are numBroken plus the thirty of scrap, which do not depend on the kind: 2 gives 32,
// and 0 leaves the scrap alone.
struct BrokenCase {
    int numBroken;
    size_t pieces;
};

class BrokenCountTest : public DestructionTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCountTest, BrokenPartsFollowTheKindAndScrapIsThirty) {
    boot();
    writeFixture("enemyData.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                 "<key>robo_box</key><dict><key>numBroken</key><integer>" +
                     std::to_string(GetParam().numBroken) + "</integer></dict></dict></plist>");
    writeStage("area1-4", {raisedBar(), fallingRobot()});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntilLogged("destroyed:", 900), 0);
    EXPECT_EQ(piecesInFront(), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenCountTest, ::testing::Values(BrokenCase{0, 30}, BrokenCase{2, 32}));

// Mends: the slow motion never waits for ever, and the explosion's steps run once each.

struct StuckCase {
    const char* what;
    std::vector<FixtureBody> bodies;
    // The log text that follows "slow motion ends: "; it has to match the game's wording.
    const char* reason;
};

class StuckTest : public DestructionTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckTest, SlowMotionEndsAndTheRobotIsDestroyed) {
    boot();
    writeStage("area1-4", GetParam().bodies);
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(5), 0);
    // More frames than the 900 used elsewhere, to leave room for the case that gives up only after
    // 10 s.
    ASSERT_GE(framesUntilLogged("destroyed: robo_box; 0 left", 1500), 0)
        << ::testing::PrintToString(stageLines());
    EXPECT_EQ(stageLinesContaining(std::string("slow motion ends: ") + GetParam().reason), 1u)
        << ::testing::PrintToString(stageLines());
    EXPECT_GE(framesUntil<GameStateClear>(60), 0);
}

// On the ledge, whose top is at 0.65 m, the robot settles at 0.825 m and never gets down to the
// bar. The other robot starts at x = -1, to the side of the bar, and falls past it.
INSTANTIATE_TEST_SUITE_P(
    Mends, StuckTest,
    ::testing::Values(StuckCase{"on a ledge below 1 m",
                                {wall("ledge", 1.6f, 0.6f, 0.3f, 0.05f), robot("faller", 1.6f, 0.83f)},
                                "the robot came to rest off the spike bar"},
                      StuckCase{"beside the bar",
                                {robot("faller", -1.0f, 0.9f)},
                                "the robot did not reach the spike bar in 10 s"}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::to_string(info.index); });

// Text of an armature file with a single animation of 40 frames. The events are pasted in as they
// are, so they must be comma-separated JSON objects or nothing.
std::string armatureFile(const std::string& animation, bool loop, const std::string& events) {
    return R"({"format": "zorvel-armature", "version": 1, "armatures": [{"name": "ZorvelAnimations", "size": [10, 10],)"
           R"( "bones": [], "animations": [{"name": ")" +
           animation + R"(", "length": 40, "fps": 60, "loop": )" + (loop ? "true" : "false") +
           R"(, "tracks": {}, "events": [)" + events + "]}]}]}";
}

struct ArmatureCase {
    const char* what;
    std::string file;
    const char* logged;  // null: no complaint
};

class ArmatureTest : public DestructionTest, public ::testing::WithParamInterface<ArmatureCase> {};

TEST_P(ArmatureTest, RobotIsDestroyedExactlyOnce) {
    boot();
    writeFixture("ZorvelAnimations.ExportJson", GetParam().file);
    writeStage("area1-4", {raisedBar(), fallingRobot()});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(5), 0);
    ASSERT_GE(framesUntilLogged("destroyed: robo_box; 0 left", 900), 0)
        << ::testing::PrintToString(stageLines());
    // The pieces are the usual 3 + 30 whether the event or the fallback set off the explosion.
    EXPECT_EQ(piecesInFront(), 33u);
    ASSERT_GE(framesUntil<GameStateClear>(60), 0);
    // 120 frames are three rounds of the 40-frame animation, time enough for a looping one to send
    // its event again if it were still playing.
    harness().step(120);
    EXPECT_EQ(stageLinesContaining("destroyed:"), 1u);
    if (GetParam().logged) {
        EXPECT_EQ(stageLinesContaining(GetParam().logged), 1u) << ::testing::PrintToString(stageLines());
    } else {
        // Here the event does arrive, so the fallback must not have spoken up.
        EXPECT_EQ(stageLinesContaining("the robot is destroyed all the same"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mends, ArmatureTest,
    ::testing::Values(
        ArmatureCase{"without \"explosion\"",
                     armatureFile("explosion", false, R"({"frame": 5, "name": "first_light_end"})"),
                     "the explosion animation ended without \"explosion\""},
        ArmatureCase{
            "looping",
            armatureFile("explosion", true,
                         R"({"frame": 5, "name": "first_light_end"}, {"frame": 35, "name": "explosion"})"),
            nullptr},
        ArmatureCase{"no explosion animation", armatureFile("other", false, ""),
                     "the explosion animation cannot be played"},
        ArmatureCase{"no armature at all", "{}", "the explosion animation cannot be played"}),
    [](const ::testing::TestParamInfo<ArmatureCase>& info) { return std::to_string(info.index); });

struct KindCase {
    const char* what;
    FixtureBody robot;
    const char* logged;
};

class UnknownKindTest : public DestructionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UnknownKindTest, RobotLeavesScrapOnly) {
    boot();
    writeStage("area1-4", {raisedBar(), GetParam().robot});
    ASSERT_NE(openStage("area1-4"), nullptr);
    ASSERT_GE(framesUntilLogged("destroyed:", 900), 0) << ::testing::PrintToString(stageLines());
    // Without a known kind there is no number of broken parts, which leaves the thirty of scrap.
    EXPECT_EQ(piecesInFront(), 30u);
    EXPECT_EQ(stageLinesContaining("destroyed: robot of no known kind; 0 left"), 1u);
    bool reported = false;
    // One matching line is enough; later lines that do not match cannot clear the flag.
    for (const std::string& line : problems()) reported |= line.find(GetParam().logged) != std::string::npos;
    EXPECT_TRUE(reported) << ::testing::PrintToString(problems());
    EXPECT_GE(framesUntil<GameStateClear>(60), 0);
}

FixtureBody nameless() {
    FixtureBody body = robot("faller", 1.6f, 0.99f);
    body.linearVelocity = b2Vec2(0, -3);
    // Removes enemyName, which robot() puts last; another order there would drop a different
    // property.
    body.strings.pop_back();
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Mends, UnknownKindTest,
    ::testing::Values(KindCase{"unknown name", fallingRobot("robo_nothing"), "robo_nothing"},
                      KindCase{"no name", nameless(), "without \"enemyName\""}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });

TEST_F(DestructionTest, StageListingAnUnknownKindSkipsItsBatch) {
    boot();
    std::string area;
    ASSERT_TRUE(
        engine::FileUtils::readFile(std::string(ZORVEL_SOURCE_DIR) + "/assets/gamedata/area1.plist", area));
    // The 8 is the length of "robo_box". The search resumes at the replacement, which does not
    // contain the old name, so the loop ends.
    for (size_t at = area.find("robo_box"); at != std::string::npos; at = area.find("robo_box", at)) {
        area.replace(at, 8, "robo_nothing");
    }
    writeFixture("area1.plist", area);
    writeStage("area1-4", {standingRobot("keeper", 0.4f, 4.0f)});
    ASSERT_NE(openStage("area1-4"), nullptr);
    EXPECT_EQ(stageLinesContaining("enemy kind robo_nothing is unknown; no sprite batch for it"), 1u);
    // After the renaming no kind in the area is known, so no batch is made at all.
    EXPECT_EQ(scene->enemyBatchNode->getChildrenCount(), 0u);
}

// A slow motion in which the flying mold died hands back a flight without a mold: a touch at once
// must not open the jet on nothing.
TEST_F(DestructionTest, TapRightAfterASlowMotionThatKilledTheMold) {
    boot();
    // The shelf's top is at 1.1 m, so the robot settles at 1.275 m, above the height at which slow
    // motion starts, until the test moves it.
    writeStage("area1-4", {standingRobot("keeper", 0.4f, 4.0f), robot("faller", 2.6f, 1.3f),
                           wall("shelf", 2.61f, 1.05f, 0.3f, 0.05f)});
    ASSERT_NE(openStage("area1-4"), nullptr);
    // The state is set up by hand with a fixed angle, so the flight does not depend on where the
    // gun points.
    auto* shoot = GameStateShoot::create();
    shoot->setScene(scene);
    shoot->setRadian(0);
    scene->setState(shoot);
    auto* flight = dynamic_cast<GameStateShooting*>(scene->getCurrentState());
    ASSERT_NE(flight, nullptr);
    B2BodyNode* faller = nodeAtX(2.6f);
    // The bar's top is at 0.42 m: the mold touches it with its centre at about 0.54 m.
    for (int frame = 0;
         frame < 200 && scene->latestMold && scene->latestMold->getBody()->GetPosition().y > 0.7f; ++frame)
        harness().step();
    // The loop above also stops when the mold is gone, and then there would be no mold left to die
    // in the slow motion.
    ASSERT_NE(scene->latestMold, nullptr);
    // Knock the robot off its shelf just as the mold reaches the bar.
    faller->getBody()->SetTransform(b2Vec2(2.6f, 0.9f), 0);
    // Box2D's SetTransform does not wake a body, and the robot may have fallen asleep on its
    // shelf.
    faller->getBody()->SetAwake(true);
    ASSERT_GE(framesUntil<GameStateEnemyDestroy>(3), 0) << ::testing::PrintToString(stageLines());
    ASSERT_GE(framesUntil<GameStateShooting>(900), 0) << ::testing::PrintToString(stageLines());
    // The same flight object is back, but its mold died in the meantime.
    EXPECT_EQ(scene->getCurrentState(), flight);
    EXPECT_EQ(scene->latestMold, nullptr) << ::testing::PrintToString(stageLines());
    harness().touchBegan(engine::Point(160, 300));
    harness().step();
    EXPECT_EQ(dynamic_cast<GameStateSecondShoot*>(scene->getCurrentState()), nullptr) << stateName();
    harness().touchEnded(engine::Point(160, 300));
    // With no mold to follow, the flight gives way to aiming within a few frames.
    EXPECT_GE(framesUntil<GameStateBeforeShoot>(3), 0) << stateName();
}

}  // namespace
}  // namespace stagetest

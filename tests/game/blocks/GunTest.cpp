/*
 * Checks the angle arithmetic of the direction updater, and the child nodes, spawn point and shoot
 * animation of the gun. The updater tests need no scene: they feed seconds straight into update()
 * and compare the angle, through expectSweep where several moments matter. The gun tests load the
 * atlas before creating a gun, except the last one, which shows what a gun is without it. Where
 * the animation is tested, the gun hangs in a running scene and harness frames drive it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "BlocksTest.h"
#include "DirectionUpdater.h"
#include "Gun.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace blockstest {
namespace {

struct SweepCase {
    double elapsed;  // seconds since the start
    float degree;
};

// Advances a fresh updater to each elapsed time in one step per case.
void expectSweep(DirectionUpdater* updater, const SweepCase* cases, size_t count) {
    // The cases hold totals but update() takes a step, so the difference is passed: 3.0 followed
    // by 3.5 gives 0.5. Cases must therefore be in ascending order. The times in use are multiples
    // of a quarter second, exact in float, which matters because EXPECT_FLOAT_EQ leaves almost no
    // slack around 0.
    double done = 0;
    for (size_t i = 0; i < count; ++i) {
        updater->update(static_cast<float>(cases[i].elapsed - done));
        done = cases[i].elapsed;
        EXPECT_FLOAT_EQ(updater->getDegree(), cases[i].degree) << "after " << cases[i].elapsed << " s";
    }
}

// An updater that turns on round and round (0 to 360 degrees) at twice the default speed.
DirectionUpdater* continuousTurnAtTwiceTheSpeed() {
    DirectionUpdater* turn = DirectionUpdater::create();
    // With false the angle starts over at the end of the range instead of turning back.
    turn->setIsTurn(false);
    turn->setMinAngle(0);
    turn->setMaxAngle(360);
    turn->setSpeedScale(2);
    return turn;
}

class GunTest : public BlocksTest {};

TEST_F(GunTest, DefaultSweepGoesThroughStraightDownEveryThreeSeconds) {
    // The sweep starts at -90, moves 120 degrees a second and turns back at 90: 0.75 s gives -90 +
    // 90 = 0, and 3.5 s is 60 degrees into the second round, at -30.
    const SweepCase cases[] = {{0.75, 0}, {1.5, 90}, {2.25, 0}, {3.0, -90}, {3.5, -30}};
    expectSweep(DirectionUpdater::create(), cases, std::size(cases));

    // Bounds set in reverse order must give the default sweep, so the same cases apply.
    DirectionUpdater* swapped = DirectionUpdater::create();
    swapped->setMinAngle(270);
    swapped->setMaxAngle(90);
    expectSweep(swapped, cases, std::size(cases));
}

TEST_F(GunTest, ContinuousTurnWrapsAtTheRange) {
    DirectionUpdater* turn = continuousTurnAtTwiceTheSpeed();
    // At 240 degrees a second, 1.25 s gives 300, 1.5 s gives 360, which reads as 0, and 1.75 s
    // gives 420, which reads as 60.
    const SweepCase cases[] = {{0.5, 120}, {1.25, 300}, {1.5, 0}, {1.75, 60}};
    expectSweep(turn, cases, std::size(cases));
    EXPECT_FLOAT_EQ(turn->getRadian(), 60 * 0.017453292f);
}

TEST_F(GunTest, EmptyRangeHoldsTheOneAngleAndSaysSo) {
    DirectionUpdater* stuck = DirectionUpdater::create();
    stuck->setMinAngle(45);
    stuck->setMaxAngle(45);
    stuck->update(0.5f);
    stuck->update(0.5f);
    EXPECT_FLOAT_EQ(stuck->getDegree(), -45);
    // Two updates ran, yet the line must appear once, not once per update.
    EXPECT_EQ(log().count("gun: min and max angle are both 45; the direction stays put"), 1u);
}

TEST_F(GunTest, StepCountDoesNotWrapOnLongRuns) {
    DirectionUpdater* turn = continuousTurnAtTwiceTheSpeed();
    turn->update(1.0e7f);  // 2.4e9 steps: more than a 32-bit count holds
    // Repeats the count in 64 bits: 2400000000 % 360 = 240. A signed 32-bit count would wrap to
    // -1894967296 and give another angle.
    int64_t steps = static_cast<int64_t>(static_cast<double>(1.0e7f) * 120.0 * 2.0);
    EXPECT_FLOAT_EQ(turn->getDegree(), static_cast<float>(steps % 360));
}

TEST_F(GunTest, GunTurnsBarrelAndMarkAndSpawnsBelowItsBase) {
    loadBlocksAtlas();
    engine::Scene* scene = runEmptyScene();
    Gun* gun = Gun::create();
    gun->setPosition(160, 430);
    scene->addChild(gun);
    gun->setGunDirection(30);
    EXPECT_FLOAT_EQ(gun->getChildByTag(Gun::kBarrelTag)->getRotation(), 30);
    EXPECT_FLOAT_EQ(gun->getChildByTag(Gun::kTargetTag)->getRotation(), 30);
    // The gun's position plus the barrel's offset of (1, -25): 160 + 1 and 430 - 25.
    EXPECT_EQ(gun->getSpawnPoint(), engine::Point(161, 405));
    EXPECT_EQ(gun->getChildByTag(Gun::kBarrelTag)->getAnchorPoint(), engine::Point(0.5f, 0.7f));
    gun->setTargetVisible(false);
    EXPECT_FALSE(gun->getChildByTag(Gun::kTargetTag)->isVisible());

    gun->playShootAnimation();
    harness().step(3);
    EXPECT_NE(gun->getChildByTag(Gun::kBarrelTag)->getScaleY(), 1.0f);
    // Eleven frames in all, past the nine the animation takes, so both scales must be back at 1.
    harness().step(8);
    EXPECT_FLOAT_EQ(gun->getChildByTag(Gun::kBarrelTag)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(gun->getChildByTag(Gun::kBarrelTag)->getScaleY(), 1);
}

struct GunChild {
    const char* frame;
    engine::Point anchor;
    engine::Point position;
    int tag;
};

TEST_F(GunTest, BaseBarrelAndMarkHangInOrder) {
    loadBlocksAtlas();
    const GunChild expected[] = {
        {"gun_base.png", {0.5f, 0.5f}, {0, 0}, -1},  // no tag
        {"gun.png", {0.5f, 0.7f}, {1, -25}, Gun::kBarrelTag},
        {"target.png", {0.5f, 1}, {0, -25}, Gun::kTargetTag},
    };
    Gun* gun = Gun::create();
    // Fatal on a mismatch, because the loop indexes the children by the expected count.
    ASSERT_EQ(gun->getChildrenCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].frame);
        auto* sprite = dynamic_cast<engine::Sprite*>(gun->getChildren()[i]);
        ASSERT_NE(sprite, nullptr);
        // A sprite reports a fresh frame of what it shows: compare the place in the atlas.
        EXPECT_EQ(
            sprite->getSpriteFrame()->getRect(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(expected[i].frame)->getRect());
        EXPECT_EQ(sprite->getAnchorPoint(), expected[i].anchor);
        EXPECT_EQ(sprite->getPosition(), expected[i].position);
        EXPECT_EQ(sprite->getTag(), expected[i].tag);
    }
}

TEST_F(GunTest, ShootAnimationSquashesThenStretchesTheBarrel) {
    loadBlocksAtlas();
    engine::Scene* scene = runEmptyScene();
    Gun* gun = Gun::create();
    scene->addChild(gun);
    engine::Node* barrel = gun->getChildByTag(Gun::kBarrelTag);
    gun->playShootAnimation();
    const struct {
        int frames;  // at 1/60 s each, from the start
        float scaleX, scaleY;
    } cases[] = {{3, 1.2f, 0.3f}, {6, 0.7f, 1.2f}, {9, 1, 1}};
    int done = 0;
    for (const auto& c : cases) {
        harness().step(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(barrel->getScaleX(), c.scaleX, 1e-3) << "after " << c.frames << " frames";
        EXPECT_NEAR(barrel->getScaleY(), c.scaleY, 1e-3) << "after " << c.frames << " frames";
    }
}

TEST_F(GunTest, GunWithoutItsFramesIsEmptyButWhole) {
    Gun* gun = Gun::create();
    // All three children exist even with no frames loaded, so setGunDirection still finds the
    // nodes it turns.
    ASSERT_EQ(gun->getChildrenCount(), 3u);
    gun->setGunDirection(10);
    EXPECT_TRUE(log().contains("sprite: no sprite frame gun.png; showing an empty sprite"));
}

}  // namespace
}  // namespace blockstest

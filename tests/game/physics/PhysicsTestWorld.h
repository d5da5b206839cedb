#pragma once
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

// A headless director with a running scene and a real Box2D world with the stage's gravity, for the
// physics tests. Bodies are made here in metres.
class PhysicsTestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    b2Body* makeBody(b2BodyType type, const b2Vec2& position, float angle = 0);
    b2Fixture* addBox(b2Body* body, float halfWidth, float halfHeight, const b2Vec2& centre = b2Vec2(0, 0));
    b2Fixture* addCircle(b2Body* body, float radius, const b2Vec2& centre = b2Vec2(0, 0));
    b2Fixture* addEdge(b2Body* body, const b2Vec2& from, const b2Vec2& to);
    // One step of the stage: 1/60 s, 10 velocity and 10 position iterations.
    void stepWorld();
    // Frames of the director (drains the release pool).
    void stepFrames(int frames = 1) { harness->step(frames); }
    engine::LogCapture& log() { return harness->log(); }

    std::unique_ptr<engine::HeadlessHarness> harness;
    engine::Scene* scene = nullptr;
    std::unique_ptr<b2World> world;
};

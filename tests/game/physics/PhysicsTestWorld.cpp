/*
 * Gives each physics test a running scene and a fresh Box2D world, with helpers that put bodies
 * and fixtures into it. Every body and fixture belongs to the world, so a test frees none of them
 * itself.
 */
#include "PhysicsTestWorld.h"

void PhysicsTestWorld::SetUp() {
    harness = std::make_unique<engine::HeadlessHarness>();
    scene = engine::Scene::create();
    harness->runScene(scene);
    harness->step();
    world = std::make_unique<b2World>(b2Vec2(0, -10));
}

void PhysicsTestWorld::TearDown() {
    // As the stage does: the world goes before the nodes, which must not touch their bodies then.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) body->GetUserData().pointer = 0;
    // Destroying the world frees its bodies and fixtures, so pointers a test got from the helpers
    // dangle from here on.
    world.reset();
    harness.reset();
}

b2Body* PhysicsTestWorld::makeBody(b2BodyType type, const b2Vec2& position, float angle) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.angle = angle;
    return world->CreateBody(&def);
}

// Takes half extents: 0.5 and 1 make a box 1 m wide and 2 m high, 2 kg at density 1.
b2Fixture* PhysicsTestWorld::addBox(b2Body* body, float halfWidth, float halfHeight, const b2Vec2& centre) {
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, centre, 0);
    return body->CreateFixture(&box, 1);
}

b2Fixture* PhysicsTestWorld::addCircle(b2Body* body, float radius, const b2Vec2& centre) {
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = centre;
    return body->CreateFixture(&circle, 1);
}

// An edge has no area and so adds no mass, hence density 0.
b2Fixture* PhysicsTestWorld::addEdge(b2Body* body, const b2Vec2& from, const b2Vec2& to) {
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    return body->CreateFixture(&edge, 0);
}

void PhysicsTestWorld::stepWorld() {
    world->Step(1.0f / 60, 10, 10);
}

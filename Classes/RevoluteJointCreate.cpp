/*
 * Holds two body handles and an anchor until execute, which resolves the handles before it makes
 * the joint.
 */
#include "RevoluteJointCreate.h"

#include <box2d/b2_revolute_joint.h>

namespace vaskcommand {

RevoluteJointCreate* RevoluteJointCreate::create(b2World* world, b2Body* bodyA, b2Body* bodyB,
                                                 const b2Vec2& anchor) {
    return new RevoluteJointCreate(world, bodyA, bodyB, anchor);
}

RevoluteJointCreate::RevoluteJointCreate(b2World* world, b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchor)
    : VASKCommand(world), bodyA(bodyA), bodyB(bodyB), anchor(anchor) {}

void RevoluteJointCreate::execute() {
    b2Body* a = bodyA.get();
    b2Body* b = bodyB.get();
    // Box2D asserts that a joint's two bodies differ.
    if (!a || !b || a == b) return;
    b2RevoluteJointDef def;
    // Initialize turns the world anchor into a local point on each body and takes their present
    // angle difference as the zero angle.
    def.Initialize(a, b, anchor);
    def.collideConnected = true;
    def.enableMotor = false;
    def.motorSpeed = 0;
    def.maxMotorTorque = 0;
    def.lowerAngle = 0;
    def.upperAngle = 6.2831855f;
    def.enableLimit = false;
    world->CreateJoint(&def);
}

}  // namespace vaskcommand

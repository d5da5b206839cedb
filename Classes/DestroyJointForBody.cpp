/*
 * Postpones Box2DUtil::destroyJoints until the command runs; if the handle yields no body by then,
 * nothing is done.
 */
#include "DestroyJointForBody.h"

#include "Box2DUtil.h"

namespace vaskcommand {

DestroyJointForBody* DestroyJointForBody::create(b2World* world, b2Body* body) {
    return new DestroyJointForBody(world, body);
}

DestroyJointForBody::DestroyJointForBody(b2World* world, b2Body* body) : VASKCommand(world), body(body) {}

void DestroyJointForBody::execute() {
    if (b2Body* target = body.get()) Box2DUtil::destroyJoints(world, target);
}

}  // namespace vaskcommand

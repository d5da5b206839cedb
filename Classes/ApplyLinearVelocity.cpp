/*
 * A queued push on a body. The body is held through a handle and looked up only in execute(),
 * which does nothing when the handle yields null.
 */
#include "ApplyLinearVelocity.h"

namespace vaskcommand {

ApplyLinearVelocity* ApplyLinearVelocity::create(b2World* world, b2Body* body, const b2Vec2& force) {
    return new ApplyLinearVelocity(world, body, force);
}

ApplyLinearVelocity::ApplyLinearVelocity(b2World* world, b2Body* body, const b2Vec2& force)
    : VASKCommand(world), body(body), force(force) {}

void ApplyLinearVelocity::execute() {
    b2Body* target = body.get();
    if (!target || target->GetType() != b2_dynamicBody) return;
    target->SetAwake(true);
    target->ApplyForceToCenter(force, true);
}

}  // namespace vaskcommand

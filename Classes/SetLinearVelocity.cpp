/*
 * Holds a velocity for a body until execute applies it, provided the handle still yields a body.
 */
#include "SetLinearVelocity.h"

namespace vaskcommand {

SetLinearVelocity* SetLinearVelocity::create(b2World* world, b2Body* body, const b2Vec2& velocity) {
    return new SetLinearVelocity(world, body, velocity);
}

SetLinearVelocity::SetLinearVelocity(b2World* world, b2Body* body, const b2Vec2& velocity)
    : VASKCommand(world), body(body), velocity(velocity) {}

void SetLinearVelocity::execute() {
    b2Body* target = body.get();
    if (!target || target->GetType() == b2_staticBody) return;
    // Zero leaves a sleeping body asleep; one nonzero component is enough to wake it.
    if (velocity.x != 0 || velocity.y != 0) target->SetAwake(true);
    target->SetLinearVelocity(velocity);
}

}  // namespace vaskcommand

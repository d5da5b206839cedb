#pragma once
#include "VASKCommand.h"

namespace vaskcommand {

// Sets the linear velocity (metres per second) of a body that is not static, waking it unless the
// velocity is zero. Static bodies are left alone.
class SetLinearVelocity : public VASKCommand {
public:
    static SetLinearVelocity* create(b2World* world, b2Body* body, const b2Vec2& velocity);
    void execute() override;

private:
    SetLinearVelocity(b2World* world, b2Body* body, const b2Vec2& velocity);

    BodyHandle body;
    b2Vec2 velocity;
};

}  // namespace vaskcommand

#pragma once
#include "VASKCommand.h"

namespace vaskcommand {

// Despite its name, a force: on a dynamic body, wakes it and adds `force` (newtons) to the force
// accumulated for the next step only. Other bodies are left alone.
class ApplyLinearVelocity : public VASKCommand {
public:
    static ApplyLinearVelocity* create(b2World* world, b2Body* body, const b2Vec2& force);
    void execute() override;

private:
    ApplyLinearVelocity(b2World* world, b2Body* body, const b2Vec2& force);

    BodyHandle body;
    b2Vec2 force;
};

}  // namespace vaskcommand

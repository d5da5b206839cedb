#pragma once
#include "VASKCommand.h"

namespace vaskcommand {

// Destroys every joint attached to the body.
class DestroyJointForBody : public VASKCommand {
public:
    static DestroyJointForBody* create(b2World* world, b2Body* body);
    void execute() override;

private:
    DestroyJointForBody(b2World* world, b2Body* body);

    BodyHandle body;
};

}  // namespace vaskcommand

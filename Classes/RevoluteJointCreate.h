#pragma once
#include "VASKCommand.h"

namespace vaskcommand {

// Pins two bodies together at a world point (metres): a revolute joint with collide-connected on, no
// motor, and its angle limit (0 to 2 pi) left off, so the stuck body turns freely about the anchor.
// Skipped when either body has gone or both are the same body.
class RevoluteJointCreate : public VASKCommand {
public:
    static RevoluteJointCreate* create(b2World* world, b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchor);
    void execute() override;

private:
    RevoluteJointCreate(b2World* world, b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchor);

    BodyHandle bodyA;
    BodyHandle bodyB;
    b2Vec2 anchor;
};

}  // namespace vaskcommand

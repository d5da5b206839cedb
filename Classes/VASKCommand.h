#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "B2BodyNode.h"
#include "engine/core/RefPtr.h"

namespace vaskcommand {

// A change of the world requested while it steps (post-solve) or from a touch handler, run by the
// stage's CommandStack right after the step. Every command carries the world it works on.
class VASKCommand {
public:
    virtual ~VASKCommand() = default;
    VASKCommand(const VASKCommand&) = delete;
    VASKCommand& operator=(const VASKCommand&) = delete;

    virtual void execute() = 0;

protected:
    explicit VASKCommand(b2World* world) : world(world) {}

    // A body a command works on. The stage may destroy a body between the step and the run; a body
    // with a B2BodyNode is followed through that node, which the handle keeps alive and whose
    // `destroy()` clears its body, so a destroyed body is never reached (the address could even belong
    // to a body created since). A body without a node cannot be followed: it must outlive the command.
    class BodyHandle {
    public:
        explicit BodyHandle(b2Body* body) : body(body), node(B2BodyNode::fromBody(body)) {}
        // The body, or null when it has been destroyed through its node.
        b2Body* get() const;

    private:
        b2Body* body;
        engine::RefPtr<B2BodyNode> node;
    };

    b2World* world;
};

}  // namespace vaskcommand

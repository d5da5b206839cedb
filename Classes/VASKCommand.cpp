/*
 * Yields a command's body only while its node still points to it.
 */
#include "VASKCommand.h"

namespace vaskcommand {

b2Body* VASKCommand::BodyHandle::get() const {
    if (node && node->getBody() != body) return nullptr;
    return body;
}

}  // namespace vaskcommand

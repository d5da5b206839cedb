/*
 * Keeps a body handle and the bits until execute, which does nothing if the handle then yields no
 * body.
 */
#include "SetCategoryBits.h"

#include "Box2DUtil.h"

namespace vaskcommand {

SetCategoryBits* SetCategoryBits::create(b2World* world, b2Body* body, uint16_t bits) {
    return new SetCategoryBits(world, body, bits);
}

SetCategoryBits::SetCategoryBits(b2World* world, b2Body* body, uint16_t bits)
    : VASKCommand(world), body(body), bits(bits) {}

void SetCategoryBits::execute() {
    if (b2Body* target = body.get()) Box2DUtil::setCategoryBit(target, bits);
}

}  // namespace vaskcommand

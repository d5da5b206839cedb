/*
 * Blends a node's colour towards a fixed one. startWithTarget() reads the colour to blend from, so
 * it must run before update(), and a rerun begins from the colour shown then.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/detail/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::clone() const {
    // The copy takes duration, colour and tag but not start_, which its own startWithTarget()
    // fills in.
    return withTagOf(create(getDuration(), color_));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    getTarget()->setColor(interpolate(start_, color_, t));
}

}  // namespace engine

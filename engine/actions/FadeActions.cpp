/*
 * Fades a node by reading its opacity once at the start and setting a blend of that and the end
 * value on each update; FadeIn and FadeOut are the same fade with a fixed end value.
 */
#include "engine/actions/FadeActions.h"

#include "engine/actions/detail/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return withTagOf(create(getDuration(), opacity_));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create, so a fade inside a sequence begins from the opacity that
    // earlier actions left.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    getTarget()->setOpacity(interpolate(start_, opacity_, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return withTagOf(create(getDuration()));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return withTagOf(create(getDuration()));
}

}  // namespace engine

/*
 * Scales a node on both axes by fixing the start and end scales when the action starts and
 * interpolating each axis between them on every update. ScaleTo and ScaleBy hold the same pair of
 * factors and differ in how endFor uses it.
 */
#include "engine/actions/ScaleActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void ScaleAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    // From a start scale of 2, a factor of 1.5 ends at 3 for ScaleBy and at 1.5 for ScaleTo.
    end_ = endFor(start_);
}

void ScaleAction::update(float t) {
    getTarget()->setScale(std::lerp(start_.x, end_.x, t), std::lerp(start_.y, end_.y, t));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, {scaleX, scaleY}));
}

ScaleTo* ScaleTo::clone() const {
    return withTagOf(create(getDuration(), factors().x, factors().y));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, {factorX, factorY}));
}

ScaleBy* ScaleBy::clone() const {
    // Copies the multipliers and not end_, so the copy works from the scale its own target has at
    // the start.
    return withTagOf(create(getDuration(), factors().x, factors().y));
}

}  // namespace engine

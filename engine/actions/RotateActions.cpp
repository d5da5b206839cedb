/*
 * Turns a node between two angles that rangeFor chooses once, at the start; each update
 * interpolates between them without reading the node's rotation again.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void RotateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    range_ = rangeFor(target->getRotation());
}

void RotateAction::update(float t) {
    getTarget()->setRotation(std::lerp(range_.from, range_.to, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return withTagOf(create(getDuration(), degrees_));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return withTagOf(create(getDuration(), degrees_));
}

RotateAction::Range RotateTo::rangeFor(float start) const {
    // In [-180, 180]; the half turn taken clockwise.
    float turn = std::remainder(degrees_ - start, 360.0f);
    // remainder can give a half turn either sign: from 180 to 0 it returns -180, which becomes
    // 180, so the range is -180 to 0.
    if (turn == -180.0f) turn = 180.0f;
    // From 90 to 300 the turn is -150, so the range runs from 450 down to 300.
    return {degrees_ - turn, degrees_};
}

}  // namespace engine

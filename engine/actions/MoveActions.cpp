/*
 * Moves a node between two points fixed at the start; each update computes the position from them
 * and does not add to the current one.
 */
#include "engine/actions/MoveActions.h"

#include "engine/actions/detail/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

void MoveAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Needs start_ to be set first: MoveBy adds its offset to it, while MoveTo ignores it.
    end_ = endFor(start_);
}

void MoveAction::update(float t) {
    getTarget()->setPosition(interpolate(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, const Point& offset) {
    return autoreleased(new MoveBy(duration, offset));
}

MoveBy* MoveBy::clone() const {
    return withTagOf(create(getDuration(), offset_));
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    return withTagOf(create(getDuration(), position_));
}

}  // namespace engine

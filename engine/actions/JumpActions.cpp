/*
 * Moves a node along a straight line and adds a parabolic rise for each hop. The start fixes both
 * ends of the line, and each update computes the position afresh from them.
 */
#include "engine/actions/JumpActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/detail/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// A negative count becomes 0, which keeps hop, and with it the rise, at 0.
JumpAction::JumpAction(float duration, float height, int jumps)
    : ActionInterval(duration), height_(height), jumps_(std::max(0, jumps)) {}

void JumpAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = endFor(start_);
}

void JumpAction::update(float t) {
    // Progress through the current hop, 0 at each landing (and so at the end).
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // hop * (1 - hop) peaks at 0.25, so the factor 4 makes the top equal height_. With 2 jumps, t
    // = 0.25 gives hop 0.5 and the full height, and t = 0.5 is a landing.
    float rise = height_ * 4 * hop * (1 - hop);
    Point onLine = interpolate(start_, end_, t);
    getTarget()->setPosition(onLine.x, onLine.y + rise);
}

JumpBy* JumpBy::create(float duration, const Point& offset, float height, int jumps) {
    return autoreleased(new JumpBy(duration, offset, height, jumps));
}

JumpBy* JumpBy::clone() const {
    return withTagOf(create(getDuration(), offset_, height(), jumps()));
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

JumpTo* JumpTo::clone() const {
    return withTagOf(create(getDuration(), position_, height(), jumps()));
}

}  // namespace engine

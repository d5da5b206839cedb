/*
 * Stores the clamped duration and changes the run token at each start and stop.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {

// NaN becomes 0 like a negative duration, because max returns its first argument when the
// comparison fails.
FiniteTimeAction::FiniteTimeAction(double duration) : duration_(std::max(0.0, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    ++runToken_;
    Action::startWithTarget(target);
}

void FiniteTimeAction::stop() {
    ++runToken_;
    Action::stop();
}

}  // namespace engine

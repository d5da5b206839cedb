#include "engine/actions/ActionInterval.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    double duration = getExactDuration();
    done_ = elapsed_ + kTimeTolerance >= duration;
    // Set before updating: the update may run a callback that stops this action.
    update(done_ ? 1.0f : static_cast<float>(elapsed_ / duration));
}

}  // namespace engine

/*
 * Plays one child a fixed number of times by turning overall progress into seconds and then into
 * progress within the current pass. passesDone_ carries the position between updates; after a
 * start, the child is running while it is below times_. One update may finish several passes.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    ENGINE_ASSERT(action != nullptr, "actions: repeat of a null action");
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getExactDuration() * times), action_(action), times_(times) {}

Repeat* Repeat::clone() const {
    return withTagOf(create(action_->clone(), times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passesDone_ = 0;
    if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::stop() {
    if (passesDone_ < times_) action_->stop();
    // Marks all passes as over, so a second stop does not reach the child again.
    passesDone_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double pass = action_->getExactDuration();
    double now = t * getExactDuration();
    uint64_t token = runToken();
    while (passesDone_ < times_) {
        double begin = pass * passesDone_;
        bool last = passesDone_ + 1 == times_;
        // Past the end (an ease overshooting) the last pass keeps going until the ease comes back.
        bool reached = now + kTimeTolerance >= begin + pass && !(last && t > 1);
        if (!reached) {
            // now can lie just under begin when the previous pass ended within the tolerance; the
            // clamp keeps progress from going negative.
            if (pass > 0) action_->update(static_cast<float>(std::max(0.0, now - begin) / pass));
            return;
        }
        action_->update(1);
        // A callback that stopped or restarted this action has already set the child and the
        // count.
        if (token != runToken()) return;
        action_->stop();
        if (++passesDone_ < times_) action_->startWithTarget(getTarget());
    }
}

}  // namespace engine

/*
 * Runs children side by side for as long as the longest one lasts. update scales overall progress
 * to each child's own length, and a child that is shorter is finished and stopped when its time is
 * up. The ended flags keep such a child from being updated or stopped twice.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Child> children;
    double longest = 0;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr, "actions: a spawn was given a null action");
        if (!action) continue;
        children.push_back(Child{action, false});
        longest = std::max(longest, action->getExactDuration());
    }
    return autoreleased(new Spawn(std::move(children), longest));
}

Spawn::Spawn(std::vector<Child> children, double duration)
    : ActionInterval(duration), children_(std::move(children)) {}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Child& child : children_) copies.push_back(child.action->clone());
    return withTagOf(create(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children_) {
        // Cleared so that a restart runs the children that ended last time.
        child.ended = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : children_) {
        if (!child.ended) child.action->stop();
        // Set for the longest children too, which update leaves running until this stop.
        child.ended = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double duration = getExactDuration();
    double now = t * duration;
    uint64_t token = runToken();
    for (Child& child : children_) {
        if (child.ended) continue;
        double length = child.action->getExactDuration();
        // The duration was taken from one of these lengths, so an exact comparison can match. Such
        // a child gets t unchanged, including an overshoot above 1.
        bool longest = length > 0 && length == duration;
        bool ends = !longest && now + kTimeTolerance >= length;
        // With children of 1 and 2 s, t = 0.25 gives them 0.5 and 0.25. A zero-length child
        // already counts as ending at time 0, so it gets 1 and nothing is divided by 0.
        child.action->update(longest ? t : ends ? 1.0f : static_cast<float>(now / length));
        // After a stop or restart inside the callback the ended flags belong to that call, so the
        // loop must not change them.
        if (token != runToken()) return;
        if (ends) {
            child.action->stop();
            child.ended = true;
        }
    }
}

}  // namespace engine

/*
 * Plays children in order on one time line. create adds up their durations into ends_, update
 * turns progress into seconds and walks current_ forward past each child whose end has been
 * reached, and finishCurrent hands over from one child to the next. The child at current_ is the
 * one that gets progress, and one update may finish several.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    std::vector<double> ends;
    double end = 0;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr, "actions: a sequence was given a null action");
        if (!action) continue;
        kept.emplace_back(action);
        end += action->getExactDuration();
        // Durations of 1, 0 and 2 s give ends of 1, 1 and 3, so an instant child ends at the
        // moment it begins.
        ends.push_back(end);
    }
    return autoreleased(new Sequence(std::move(kept), std::move(ends)));
}

// The base class is initialised before the members, so ends.back() is read before ends is moved
// from.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, std::vector<double> ends)
    : ActionInterval(ends.empty() ? 0 : ends.back()), actions_(std::move(actions)), ends_(std::move(ends)) {}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const RefPtr<FiniteTimeAction>& action : actions_) copies.push_back(action->clone());
    return withTagOf(create(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    if (current_ < actions_.size()) actions_[current_]->stop();
    // Marks all children as ended, so a further stop or update does not touch them.
    current_ = actions_.size();
    ActionInterval::stop();
}

bool Sequence::finishCurrent() {
    uint64_t token = runToken();
    actions_[current_]->update(1);
    // A stop or restart inside the callback has already set current_, so it must not be advanced
    // here.
    if (token != runToken()) return false;
    actions_[current_]->stop();
    if (++current_ < actions_.size()) actions_[current_]->startWithTarget(getTarget());
    return true;
}

// With children of 1 and 2 s, t = 0.5 means 1.5 s: the first child ends and the second gets 0.5 /
// 2 = 0.25.
void Sequence::update(float t) {
    double now = t * getExactDuration();
    while (current_ < actions_.size()) {
        bool last = current_ + 1 == actions_.size();
        // Past the end (an ease overshooting) the last child keeps going until the ease comes back.
        bool reached = now + kTimeTolerance >= ends_[current_] && !(last && t > 1);
        if (reached) {
            if (!finishCurrent()) return;
            continue;
        }
        double begin = current_ == 0 ? 0 : ends_[current_ - 1];
        double length = ends_[current_] - begin;
        // A last child of zero length gets here when t is above 1; it waits, and the division by 0
        // is avoided. The clamp covers a previous child that ended slightly early within the
        // tolerance.
        if (length > 0) actions_[current_]->update(static_cast<float>(std::max(0.0, now - begin) / length));
        return;
    }
}

}  // namespace engine

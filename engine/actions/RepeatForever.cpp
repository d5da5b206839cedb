/*
 * Loops a child by collecting frame times in passTime_ and ending a pass whenever a full length
 * has gone by. step feeds the child its progress, and finishPass restarts it between passes. The
 * run token shows whether a callback stopped or restarted the loop meanwhile.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    ENGINE_ASSERT(action != nullptr, "actions: repeat forever of a null action");
    if (!action) return nullptr;
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    RepeatForever* copy = create(action_->clone());
    copy->setTag(getTag());
    return copy;
}

void RepeatForever::startWithTarget(Node* target) {
    ++runToken_;
    Action::startWithTarget(target);
    passTime_ = 0;
    action_->startWithTarget(target);
}

void RepeatForever::stop() {
    ++runToken_;
    if (getTarget()) action_->stop();
    Action::stop();
}

bool RepeatForever::finishPass() {
    uint64_t token = runToken_;
    action_->update(1);
    if (token != runToken_) return false;
    action_->stop();
    // A fresh start makes a relative child such as MoveBy continue from where the last pass left
    // the target.
    action_->startWithTarget(getTarget());
    return true;
}

void RepeatForever::step(float dt) {
    double pass = action_->getExactDuration();
    if (pass <= 0) {
        // One pass per call: with a length of 0 the loop below would never end.
        finishPass();
        return;
    }
    // With a pass of 0.5 s, a dt of 1.2 s from 0 ends two passes and gives the child 0.2 / 0.5 =
    // 0.4.
    passTime_ += dt;
    while (passTime_ + FiniteTimeAction::kTimeTolerance >= pass) {
        // Leaves before the subtraction, since a restart inside a callback has set passTime_ back
        // to 0.
        if (!finishPass()) return;
        // May go a little below zero when the pass ended within the tolerance: the phase stays exact.
        passTime_ -= pass;
    }
    action_->update(static_cast<float>(std::max(0.0, passTime_) / pass));
}

}  // namespace engine

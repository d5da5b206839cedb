#pragma once
#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

// An action with a known length. Whatever contains it (a sequence, a repeat, an ease) drives it by
// progress through `update(t)`; run on its own, `step(dt)` turns frame times into progress.
//
// Every concrete action's `create(...)` and `clone()` hand back an autoreleased object.
class FiniteTimeAction : public Action {
public:
    // Frame times are sums of floats: a point in time counts as reached when it is this close (seconds).
    static constexpr double kTimeTolerance = 1e-5;

    // Seconds.
    float getDuration() const { return static_cast<float>(duration_); }
    double getExactDuration() const { return duration_; }

    FiniteTimeAction* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;

    // Puts the target in the state at progress `t` of the duration: 0 is the start, 1 the end. Eases
    // may pass values outside [0, 1] (an overshoot); instant actions act on any call.
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(double duration);

    // Changes whenever this action starts or stops. A composite notes it before running a child and
    // compares afterwards: a child's callback may have stopped (or restarted) the composite, and then
    // the composite must leave its state alone.
    uint64_t runToken() const { return runToken_; }

    // For `create(...)`: hands the new action to the release pool.
    template <typename T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

    // For `clone()`: gives the fresh copy this action's tag.
    template <typename T>
    T* withTagOf(T* copy) const {
        copy->setTag(getTag());
        return copy;
    }

private:
    double duration_;
    uint64_t runToken_ = 0;
};

}  // namespace engine

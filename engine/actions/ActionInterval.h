#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that runs for its duration. Stepped on its own, it adds each frame's time and reaches
// progress 1 exactly on the frame where the added time reaches the duration (within
// `kTimeTolerance`); a zero-length one ends on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    // Seconds stepped since the start.
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine

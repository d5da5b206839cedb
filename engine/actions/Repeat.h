#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action a number of times, restarting it for every pass; its duration is the action's times
// the count, and it ends after exactly that many passes. Time is exact across passes, as in a
// sequence; a pass of an instant action takes no time, so all its passes happen in one step.
class Repeat : public ActionInterval {
public:
    // Null when `action` is null (reported).
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> action_;
    unsigned times_;
    unsigned passesDone_ = 0;
};

}  // namespace engine

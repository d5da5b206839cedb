#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action over and over until stopped, restarting it for every pass. Time carries over from
// one pass to the next, so the loop keeps its phase however the frames fall. An instant action (or
// one of zero length) runs once per frame.
class RepeatForever : public Action {
public:
    // Null when `action` is null (reported). Autoreleased.
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    explicit RepeatForever(FiniteTimeAction* action) : action_(action) {}

    // Ends the pass and starts the next; false when a callback stopped this action.
    bool finishPass();

    RefPtr<FiniteTimeAction> action_;
    double passTime_ = 0;    // seconds into the current pass
    uint64_t runToken_ = 0;  // as FiniteTimeAction::runToken
};

}  // namespace engine

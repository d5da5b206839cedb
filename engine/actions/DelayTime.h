#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for its duration: the wait in a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine

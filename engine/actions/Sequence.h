#pragma once
#include <concepts>
#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs actions one after another; its duration is the sum of theirs. Time is exact: when a child
// ends part-way through a frame, the rest of that frame goes to the next child (and so on), and an
// instant child acts at the moment the time reaches it. Each child starts when its turn comes, so a
// relative action ("by") starts from where the previous one left the target.
//
// The sequence only moves forward; an ease's overshoot past the end goes to the last child.
class Sequence : public ActionInterval {
public:
    // Null entries are reported and left out.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(std::convertible_to<Actions*, FiniteTimeAction*>&&...) static Sequence* create(
        Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, std::vector<double> ends);

    // Ends the running child and starts the next; false when a callback stopped this sequence.
    bool finishCurrent();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // seconds from the start at which each child ends
    size_t current_ = 0;        // the running child; actions_.size() once all have ended
};

}  // namespace engine

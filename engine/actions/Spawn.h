#pragma once
#include <concepts>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs actions together, all starting at once; it ends when its longest child ends. A shorter child
// ends (and an instant one acts, once) the moment the time reaches its duration. Only the longest
// children see an ease's overshoot.
class Spawn : public ActionInterval {
public:
    // Null entries are reported and left out.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(std::convertible_to<Actions*, FiniteTimeAction*>&&...) static Spawn* create(
        Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool ended;
    };

    Spawn(std::vector<Child> children, double duration);

    std::vector<Child> children_;
};

}  // namespace engine

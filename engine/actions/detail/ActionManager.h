#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Steps every running action once per frame, for active targets only (see Director::isNodeActive).
// An action added during a frame starts stepping in the next one. A finished action is removed at
// once, so looking it up by tag afterwards finds nothing; an action's callback may remove or destroy
// its own target.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // An action that is running already (on any node) is refused with a log line.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    bool isRunning(const Action* action) const;

    // Bracket each frame, as with the scheduler: actions added during a frame start in the next one.
    void beginFrame();
    void endFrame() { inFrame_ = false; }
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        uint64_t addedInFrame;
        bool removed;
    };

    void finish(Entry& entry);

    std::vector<Entry> entries_;
    uint64_t frame_ = 1;
    bool inFrame_ = false;
};

}  // namespace engine

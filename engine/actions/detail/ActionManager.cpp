#include "engine/actions/detail/ActionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::beginFrame() {
    ++frame_;
    inFrame_ = true;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // An action holds one target and one elapsed time: running it twice would step it twice a frame
    // (or move it to another node). A copy may run.
    if (isRunning(action)) {
        logWarning("action", "an action that is already running was run again; refused (run a clone)");
        return;
    }
    entries_.push_back(Entry{action, target, inFrame_ ? frame_ : frame_ - 1, false});
    action->startWithTarget(target);
}

void ActionManager::finish(Entry& entry) {
    if (entry.removed) return;
    entry.removed = true;
    // The entry keeps the action alive until the list is compacted, so stop() may run callbacks.
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (entry.action.get() == action) finish(entry);
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            finish(entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) finish(entry);
    }
}

void ActionManager::removeAllActions() {
    for (Entry& entry : entries_) finish(entry);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag)
            return entry.action.get();
    }
    return nullptr;
}

bool ActionManager::isRunning(const Action* action) const {
    return std::any_of(entries_.begin(), entries_.end(), [action](const Entry& entry) {
        return !entry.removed && entry.action.get() == action;
    });
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return !entry.removed && entry.target == target;
    }));
}

void ActionManager::update(float dt) {
    // Index loop: actions started from a callback append to the list while it is walked.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].addedInFrame >= frame_) continue;
        Node* target = entries_[i].target;
        if (!Director::getInstance()->isNodeActive(target)) continue;
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> keepTarget(target);
        action->step(dt);
        // The step may have removed this action, its target, or added entries (moving the vector).
        if (!entries_[i].removed && action->isDone()) finish(entries_[i]);
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
}

}  // namespace engine

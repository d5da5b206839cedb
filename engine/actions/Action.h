#pragma once
#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps it with
// each frame's time and removes it once it is done.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy, not started, with the same parameters and tag.
    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target);
    // Called when the action is removed before it is done, or once it is done.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;  // not retained: the manager drops the action when the target goes
    int tag_ = kInvalidTag;
};

}  // namespace engine

#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Base of every listener. A listener is registered on a dispatcher either tied to a node (scene-graph
// priority: asked in the node's place, front to back, and only while the node is active) or with a
// fixed priority (asked after every node-tied listener, ascending). The dispatcher retains a
// registered listener; a listener may be registered again after its removal.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Custom };

    Type getType() const { return type_; }
    // A disabled listener stays registered but is not called.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registration_ != 0; }
    // The node the listener is tied to; null when it has a fixed priority or is not registered.
    Node* getSceneGraphPriority() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;  // not retained: a node removes its listeners when it is destroyed
    int fixedPriority_ = 0;
    uint64_t registration_ = 0;  // 0 while unregistered; new for every registration
};

}  // namespace engine

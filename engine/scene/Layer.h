#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

// A full-screen node: the visible size, placed by its lower-left corner, scaling and rotating about
// its centre. Game screens derive from it; the touch handlers are hooks for a touch listener the
// layer registers itself (nothing is registered by default).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Layer() = default;
};

}  // namespace engine

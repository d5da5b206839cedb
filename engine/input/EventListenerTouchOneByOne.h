#pragma once
#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Event;
class Touch;

// Touches one at a time. `onTouchBegan` returns whether the listener claims the touch; a claiming
// listener receives that touch's moved, ended and cancelled. A swallowing claim keeps the touch's
// began from every listener after this one. The handlers may be replaced at any time, also from
// inside a handler; the dispatcher calls a copy, so a replacement applies from the next event.
// A listener without `onTouchBegan` claims nothing.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganHandler = std::function<bool(Touch*, Event*)>;
    using Handler = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    BeganHandler onTouchBegan;
    Handler onTouchMoved;
    Handler onTouchEnded;
    Handler onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool swallowTouches_ = false;
};

}  // namespace engine

/*
 * Pairs a touch with the phase being reported, and holds the touch through a RefPtr so that it
 * lives as long as the event.
 */
#pragma once
#include "engine/core/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace engine {

// One phase of one touch.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}

    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_.get(); }

private:
    TouchPhase phase_;
    RefPtr<Touch> touch_;
};

}  // namespace engine

#pragma once
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace gametest {

// What lies beneath a screen: a fixed-priority listener that claims every touch reaching it, counting
// them.
class TouchesBeneath {
public:
    // Starts listening; where it counts.
    int* listen() {
        listener_ = engine::EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++count_;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener_.get(), 1);
        return &count_;
    }
    // Lets go of the listener (before the director goes).
    void release() { listener_ = nullptr; }

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    int count_ = 0;
};

}  // namespace gametest

/*
 * Creates plain steps and sends a step's end through the dispatcher, at once or by a timer.
 */
#include "ModalSequenceChild.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

ModalSequenceChild* ModalSequenceChild::create() {
    auto* child = new ModalSequenceChild();
    if (child->init()) {
        child->autorelease();
        return child;
    }
    child->release();
    return nullptr;
}

void ModalSequenceChild::raiseEnd() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEndEventName, this);
}

void ModalSequenceChild::endOnNextFrame() {
    // A delay of 0 lets the startSequence call in progress return first.
    scheduleOnce([this](float) { raiseEnd(); }, 0, "endOnNextFrame");
}

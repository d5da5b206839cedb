/*
 * Creates the listener autoreleased, with no handler set and swallowing off.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return static_cast<EventListenerTouchOneByOne*>((new EventListenerTouchOneByOne())->autorelease());
}

}  // namespace engine

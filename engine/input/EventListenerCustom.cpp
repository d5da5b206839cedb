/*
 * Builds custom-event listeners on the heap and hands them out autoreleased, so a caller that
 * neither registers nor retains one must not keep the pointer.
 */
#include "engine/input/EventListenerCustom.h"

#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName, Callback callback)
    : EventListener(Type::Custom), eventName_(eventName), callback_(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return static_cast<EventListenerCustom*>(
        (new EventListenerCustom(eventName, std::move(callback)))->autorelease());
}

}  // namespace engine

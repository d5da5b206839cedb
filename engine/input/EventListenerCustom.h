#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/input/EventListener.h"

namespace engine {

class EventCustom;

// Listens for the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    const Callback& getCallback() const { return callback_; }
    // Applies from the next dispatch.
    void setCallback(Callback callback) { callback_ = std::move(callback); }

private:
    EventListenerCustom(const std::string& eventName, Callback callback);

    std::string eventName_;
    Callback callback_;
};

}  // namespace engine

#pragma once
#include <string>
#include <utility>

#include "engine/input/Event.h"

namespace engine {

// A named event of the game's own ("dialog/ok"), with optional user data the listeners interpret.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName) : Event(Type::Custom), eventName_(std::move(eventName)) {}

    const std::string& getEventName() const { return eventName_; }
    // Not owned; valid while the dispatch runs.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string eventName_;
    void* userData_ = nullptr;
};

}  // namespace engine

#pragma once

namespace engine {

class Node;

// What a listener receives. Events are plain values made by whoever dispatches them and live for
// the dispatch only.
class Event {
public:
    enum class Type { Touch, Custom };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called (null for a listener with fixed priority); valid only
    // inside the listener's call.
    Node* getCurrentTarget() const { return currentTarget_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine

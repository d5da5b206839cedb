#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// Delivers touches and custom events to the game's listeners. The director owns one; the runner's
// own input and the engine's internals never register here, so the game may remove everything.
//
// Order: listeners tied to nodes front to back (the reverse of drawing order; several on one node in
// order of registration), then fixed-priority listeners by ascending priority (ties in order of
// registration). Any priority is allowed for a fixed listener, 0 included: fixed listeners always
// come after the node-tied ones. A node-tied listener is skipped unless the director counts its node
// as active (running, not paused, in the scene shown).
//
// Re-entrancy: handlers may add, remove and dispatch. A removal takes effect at once, even for the
// dispatch under way; an addition joins only the dispatches that start after it (a listener added
// while a touch's began is being dispatched gets nothing of that touch). A listener, its node and
// the handler being called stay alive until the handler returns.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener with fixed priority 1, or tied to `node` when one is given.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback, Node* node = nullptr);

    // Removing a listener that is not registered does nothing.
    void removeEventListener(EventListener* listener);
    // The listeners tied to `target` (and to its whole subtree when recursive). Safe for nodes being
    // destroyed: with recursive false the node is only compared, never used.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    // Every listener of that event name.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // A platform touch, in design points. Moves and ends of touches that never began are ignored; a
    // began for an id that is still down first cancels the stale touch.
    void handleTouch(TouchPhase phase, int touchId, const Point& designLocation);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    // A listener as registered at one time; stale once it is removed (even if registered again).
    struct Entry {
        RefPtr<EventListener> listener;
        uint64_t registration;
    };

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void removeWhere(const std::function<bool(const EventListener&)>& matches);
    void forgetStaleClaims(std::vector<Entry>& dropped);

    std::vector<Entry> listenersInOrder(const std::function<bool(const EventListener&)>& matches) const;
    // Still registered and enabled, its node (if any) running and not being destroyed.
    bool isAlive(const Entry& entry) const;
    // Alive, and its node (if any) active in the scene shown.
    bool isCallable(const Entry& entry) const;
    // Runs `call` with the event's current target set, keeping the listener's node alive meanwhile.
    template <typename Call>
    void callListener(Event* event, const Entry& entry, Call&& call);

    void dispatchTouchEvent(EventTouch* event);
    void dispatchTouchBegan(EventTouch* event);
    void dispatchToClaimants(EventTouch* event);
    void dispatchCustom(EventCustom* event);

    std::vector<Entry> listeners_;  // in order of registration
    // The listeners that claimed each touch that is down, by touch id, in the order they claimed.
    std::map<int, std::vector<Entry>> claims_;
    std::map<int, RefPtr<Touch>> touches_;  // the touches down, by id
    uint64_t nextRegistration_ = 1;
    bool enabled_ = true;
};

}  // namespace engine

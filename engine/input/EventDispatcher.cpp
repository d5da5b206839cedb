/*
 * Routes touches and custom events to registered listeners. handleTouch turns platform input into
 * touch events; a began asks the touch listeners in order who claims it, and later phases go only
 * to the claimants. Custom events go to the listeners of their name. Both paths loop over copied
 * entries and recheck each one before calling it, so handlers can change the registry meanwhile.
 * An entry pairs a listener with its registration number and is stale once the two numbers differ.
 * Removals go through removeWhere, which purges the claims too.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/input/detail/DrawingOrder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Fixed priority of custom listeners added by name only.
constexpr int kCustomListenerPriority = 1;

bool isTouchListener(const EventListener& listener) {
    return listener.getType() == EventListener::Type::TouchOneByOne;
}

// A copy, so that the handler survives its replacement or its listener's removal while it runs.
EventListenerTouchOneByOne::Handler handlerFor(const EventListenerTouchOneByOne& listener, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Moved:
            return listener.onTouchMoved;
        case TouchPhase::Ended:
            return listener.onTouchEnded;
        // Began does not get here, since dispatchTouchEvent sends it to dispatchTouchBegan; the
        // default serves Cancelled.
        default:
            return listener.onTouchCancelled;
    }
}

void collectSubtree(Node* node, std::unordered_set<const Node*>& nodes) {
    nodes.insert(node);
    for (Node* child : node->children()) collectSubtree(child, nodes);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Listeners may outlive the dispatcher through other references, so their registration and
    // node are cleared rather than just dropped.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT(node != nullptr, "addEventListenerWithSceneGraphPriority: node is null");
    // A null node must not reach addListener, where it would mean a listener with fixed priority.
    if (node) addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    addListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback callback,
                                                             Node* node) {
    // The entry in listeners_ keeps the listener alive once it is added; a caller that needs it
    // beyond its removal must retain it.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (node) {
        addEventListenerWithSceneGraphPriority(listener, node);
    } else {
        addEventListenerWithFixedPriority(listener, kCustomListenerPriority);
    }
    return listener;
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    ENGINE_ASSERT(listener != nullptr, "addEventListener: listener is null");
    ENGINE_ASSERT(listener == nullptr || !listener->isRegistered(),
                  "addEventListener: listener already added");
    // A listener stores a single node, priority and registration number, so it can be registered
    // only once at a time.
    if (!listener || listener->isRegistered()) return;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // Numbers start at 1 and are not reused, and 0 marks a removed listener. If a listener added
    // as 5 is removed and added again as 9, old entries that carry 5 stay stale.
    listener->registration_ = nextRegistration_++;
    listeners_.push_back(Entry{listener, listener->registration_});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    removeWhere([listener](const EventListener& candidate) { return &candidate == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::unordered_set<const Node*> targets{target};
    if (recursive) collectSubtree(target, targets);
    removeWhere([&targets](const EventListener& listener) {
        return listener.node_ && targets.count(listener.node_) > 0;
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeWhere([&eventName](const EventListener& listener) {
        // The type test must come first, as it makes the cast below valid.
        return listener.getType() == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom&>(listener).getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener&) { return true; });
}

void EventDispatcher::removeWhere(const std::function<bool(const EventListener&)>& matches) {
    // Released only when the registry is consistent again: a listener's handler may own nodes whose
    // destruction comes back here.
    std::vector<Entry> dropped;
    // The partition is stable so that listeners_ stays in order of registration, which
    // listenersInOrder relies on for ties.
    auto kept = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [&matches](const Entry& entry) { return !matches(*entry.listener); });
    for (auto it = kept; it != listeners_.end(); ++it) {
        // Clearing the number makes the copies held by a running dispatch or by claims_ stale at
        // once.
        it->listener->registration_ = 0;
        it->listener->node_ = nullptr;
        dropped.push_back(std::move(*it));
    }
    listeners_.erase(kept, listeners_.end());
    // Must follow the loop above, because stale claims are recognised by the cleared numbers.
    forgetStaleClaims(dropped);
}

// Moves stale claims into the caller's list instead of destroying them here, so that no listener
// is released while claims_ is being walked. A touch whose claimants are all gone keeps an empty
// list until it ends or its id begins again.
void EventDispatcher::forgetStaleClaims(std::vector<Entry>& dropped) {
    for (auto& [touchId, claimants] : claims_) {
        auto stale = std::stable_partition(claimants.begin(), claimants.end(), [](const Entry& entry) {
            return entry.listener->registration_ == entry.registration;
        });
        std::move(stale, claimants.end(), std::back_inserter(dropped));
        claimants.erase(stale, claimants.end());
    }
}

std::vector<EventDispatcher::Entry> EventDispatcher::listenersInOrder(
    const std::function<bool(const EventListener&)>& matches) const {
    std::vector<Entry> tied;
    std::vector<Entry> fixed;
    for (const Entry& entry : listeners_) {
        if (!matches(*entry.listener) || !isCallable(entry)) continue;
        (entry.listener->node_ ? tied : fixed).push_back(entry);
    }
    // A single node-tied listener needs no sorting, so the drawing order is worked out only for
    // two or more.
    if (tied.size() > 1) {
        std::vector<Node*> nodes;
        for (const Entry& entry : tied) nodes.push_back(entry.listener->node_);
        auto places = drawingOrderOf(nodes);
        std::stable_sort(tied.begin(), tied.end(), [&places](const Entry& a, const Entry& b) {
            // The highest place comes first: places 2, 7 and 7 become 7, 7, 2, with the two equal
            // ones still in order of registration.
            return places.at(a.listener->node_) > places.at(b.listener->node_);
        });
    }
    // The lowest number comes first: priorities 5, -1 and 1 are called as -1, 1, 5.
    std::stable_sort(fixed.begin(), fixed.end(), [](const Entry& a, const Entry& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    });
    tied.insert(tied.end(), std::make_move_iterator(fixed.begin()), std::make_move_iterator(fixed.end()));
    return tied;
}

bool EventDispatcher::isAlive(const Entry& entry) const {
    const EventListener& listener = *entry.listener;
    // The number has to be compared because removal clears node_, and a removed listener would
    // otherwise pass as one with fixed priority.
    if (listener.registration_ != entry.registration || !listener.enabled_) return false;
    // A node whose count is 0 is being destroyed and has not yet removed its listeners.
    return !listener.node_ || (listener.node_->getReferenceCount() > 0 && listener.node_->isRunning());
}

bool EventDispatcher::isCallable(const Entry& entry) const {
    return isAlive(entry) &&
           (!entry.listener->node_ || Director::getInstance()->isNodeActive(entry.listener->node_));
}

template <typename Call>
void EventDispatcher::callListener(Event* event, const Entry& entry, Call&& call) {
    // Held in a local because the handler may remove the listener, which clears node_. Callers
    // have checked the entry with isAlive, so the node's count is above 0 and may still be raised.
    RefPtr<Node> keepNode(entry.listener->node_);
    // The earlier target is put back afterwards, so a handler that dispatches the same event again
    // still finds its own node as the target.
    Node* previousTarget = std::exchange(event->currentTarget_, keepNode.get());
    call();
    event->currentTarget_ = previousTarget;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    // The type tag alone decides the cast, so an event class must pass its base the type that
    // belongs to it.
    if (event->getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        dispatchCustom(static_cast<EventCustom*>(event));
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    auto listeners = listenersInOrder([event](const EventListener& listener) {
        return listener.getType() == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom&>(listener).getEventName() == event->getEventName();
    });
    for (const Entry& entry : listeners) {
        // Checked again because a handler called earlier in this loop may have removed or disabled
        // this listener or stopped its node.
        if (!isCallable(entry)) continue;
        // A copy, so the callable survives its listener being removed or given a new one meanwhile.
        EventListenerCustom::Callback callback =
            static_cast<EventListenerCustom&>(*entry.listener).getCallback();
        if (callback) callListener(event, entry, [&] { callback(event); });
    }
}

void EventDispatcher::handleTouch(TouchPhase phase, int touchId, const Point& designLocation) {
    auto down = touches_.find(touchId);
    if (phase == TouchPhase::Began) {
        if (down != touches_.end()) {
            RefPtr<Touch> stale = down->second;
            // Erased before the cancel goes out, so handlers that feed in touches find the id
            // free; the local reference keeps the touch alive until the cancel is delivered.
            touches_.erase(down);
            EventTouch cancel(TouchPhase::Cancelled, stale.get());
            dispatchEvent(&cancel);
        }
        RefPtr<Touch> touch = Touch::create(touchId, designLocation);
        // Recorded even if no listener claims the touch or the dispatcher is disabled, so touches_
        // follows what is down and later phases find their touch.
        touches_[touchId] = touch;
        EventTouch event(phase, touch.get());
        dispatchEvent(&event);
        return;
    }
    if (down == touches_.end()) return;
    RefPtr<Touch> touch = down->second;
    // An ended or cancelled touch leaves the map before its handlers run, so a began they feed in
    // for the same id starts fresh and does not cancel this one.
    if (phase != TouchPhase::Moved) touches_.erase(down);
    touch->moveTo(designLocation);
    EventTouch event(phase, touch.get());
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!event->getTouch()) return;
    if (event->getPhase() == TouchPhase::Began) {
        dispatchTouchBegan(event);
    } else {
        dispatchToClaimants(event);
    }
}

void EventDispatcher::dispatchTouchBegan(EventTouch* event) {
    Touch* touch = event->getTouch();
    std::vector<Entry> dropped;
    // Claims can be left under this id, for instance when the earlier touch ended while the
    // dispatcher was disabled. They are moved to a local list so that their listeners are released
    // only when this function returns.
    auto previous = claims_.find(touch->getId());
    if (previous != claims_.end()) {
        dropped = std::move(previous->second);
        claims_.erase(previous);
    }
    for (const Entry& entry : listenersInOrder(isTouchListener)) {
        if (!isCallable(entry)) continue;
        // The reference stays valid even if the handler removes the listener, because the ordered
        // list holds its own reference for the whole loop.
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry.listener);
        EventListenerTouchOneByOne::BeganHandler began = listener.onTouchBegan;
        if (!began) continue;
        bool claimed = false;
        callListener(event, entry, [&] { claimed = began(touch, event); });
        // Swallowing needs a claim: a listener that returns false lets the touch pass on, whatever
        // its swallow setting. If A claims without swallowing, B claims and swallows, and C lies
        // behind them, claims_ holds A and B, and C is not asked.
        if (!claimed) continue;
        // A listener removed by its own handler keeps no claim, but a swallowed touch stays swallowed:
        // a button that closes its dialog must not also touch what lay beneath.
        if (listener.registration_ == entry.registration) claims_[touch->getId()].push_back(entry);
        if (listener.isSwallowTouches()) break;
    }
}

void EventDispatcher::dispatchToClaimants(EventTouch* event) {
    Touch* touch = event->getTouch();
    auto found = claims_.find(touch->getId());
    if (found == claims_.end()) return;
    // A copy, since a handler that removes listeners shrinks the stored list during the loop.
    std::vector<Entry> claimants = found->second;
    bool touchOver = event->getPhase() != TouchPhase::Moved;
    // Erased before the handlers run, so claims made by a new began for the same id within them
    // are not lost.
    if (touchOver) claims_.erase(found);
    // A cancellation also reaches claimants whose scene is no longer the one shown (fading out,
    // covered): they must let go of the touch.
    bool cancelling = event->getPhase() == TouchPhase::Cancelled;
    for (const Entry& entry : claimants) {
        if (!(cancelling ? isAlive(entry) : isCallable(entry))) continue;
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry.listener);
        EventListenerTouchOneByOne::Handler handler = handlerFor(listener, event->getPhase());
        if (handler) callListener(event, entry, [&] { handler(touch, event); });
    }
}

}  // namespace engine

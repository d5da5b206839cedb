#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Runs per-frame updates and timed callbacks for nodes. Callbacks run only for nodes that are active
// (running, not paused, in the director's active scene). Anything scheduled during a frame first
// runs in the next one. Callbacks may schedule, unschedule and remove nodes, their own included.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // The first run comes `delay` seconds after scheduling when delay > 0, else `interval` seconds
    // after; later runs every `interval`. `repeat` counts the runs after the first (kRepeatForever).
    void schedule(Node* target, ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Every callback and the update of the target.
    void unscheduleAll(Node* target);
    void unscheduleEverything();

    // The director brackets each frame's work with these, so that what is scheduled during a frame
    // waits for the next one while what is scheduled between frames runs in the next frame.
    void beginFrame();
    void endFrame();
    // Updates first (in the order they were scheduled), then timers.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry {
        Node* target;
        uint64_t addedInFrame;
        bool cancelled;
    };

    static bool isActive(const Node* target);
    void runUpdates(float dt);
    void runTimers(float dt);
    void purgeCancelled();

    uint64_t frame_ = 1;  // starts above 0 so that "the frame before" always exists
    bool inFrame_ = false;
    // Entries are only marked cancelled while callbacks run and are erased after the pass, so the
    // pass walks the lists by index without copying them; a timer sits behind a pointer because its
    // callback may be running while a new timer is appended.
    std::vector<UpdateEntry> updates_;
    // Where each target's live (not cancelled) update entry is in updates_: a stage makes and drops
    // hundreds of nodes at once, and each would otherwise search the list.
    std::unordered_map<const Node*, size_t> liveUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
};

}  // namespace engine

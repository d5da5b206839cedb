#include "engine/scene/detail/Scheduler.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {
namespace {

// Accumulated frame times are sums of floats; a timer is due when it is this close to its time.
constexpr double kDueTolerance = 1e-5;

}  // namespace

struct Scheduler::Timer {
    Node* target;
    std::string key;
    ScheduleCallback callback;
    float interval;
    unsigned repeat;
    float delay;
    uint64_t addedInFrame;
    double elapsed = 0;
    unsigned runs = 0;
    bool waitingForDelay = false;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

bool Scheduler::isActive(const Node* target) {
    return target == nullptr || Director::getInstance()->isNodeActive(target);
}

void Scheduler::beginFrame() {
    ++frame_;
    inFrame_ = true;
}

void Scheduler::endFrame() {
    inFrame_ = false;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!liveUpdates_.try_emplace(target, updates_.size()).second) return;
    // Between frames the next frame is frame_ + 1; during a frame, what is added now waits for it too.
    uint64_t added = inFrame_ ? frame_ : frame_ - 1;
    updates_.push_back(UpdateEntry{target, added, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto live = liveUpdates_.find(target);
    if (live == liveUpdates_.end()) return;
    updates_[live->second].cancelled = true;
    liveUpdates_.erase(live);
}

void Scheduler::schedule(Node* target, ScheduleCallback callback, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    unschedule(target, key);
    auto timer =
        std::make_unique<Timer>(Timer{target, key, std::move(callback), std::max(0.0f, interval), repeat,
                                      std::max(0.0f, delay), inFrame_ ? frame_ : frame_ - 1});
    timer->waitingForDelay = timer->delay > 0;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) timer->cancelled = true;
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& timer) {
        return !timer->cancelled && timer->target == target && timer->key == key;
    });
}

void Scheduler::unscheduleAll(Node* target) {
    unscheduleUpdate(target);
    for (auto& timer : timers_) {
        if (timer->target == target) timer->cancelled = true;
    }
}

void Scheduler::unscheduleEverything() {
    for (UpdateEntry& entry : updates_) entry.cancelled = true;
    liveUpdates_.clear();
    for (auto& timer : timers_) timer->cancelled = true;
}

void Scheduler::update(float dt) {
    runUpdates(dt);
    runTimers(dt);
    purgeCancelled();
}

void Scheduler::runUpdates(float dt) {
    // Entries appended by the calls below belong to the next frame, so the walk stops where the list
    // ended when it began. An update may append (reallocating the list): copy what is needed first.
    size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        const UpdateEntry& entry = updates_[i];
        if (entry.cancelled || entry.addedInFrame >= frame_ || !isActive(entry.target)) continue;
        RefPtr<Node> keepAlive(entry.target);
        keepAlive->update(dt);
    }
}

void Scheduler::runTimers(float dt) {
    // As in runUpdates; the Timer itself never moves, so `timer` stays valid through its callback.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->cancelled || timer->addedInFrame >= frame_ || !isActive(timer->target)) continue;
        timer->elapsed += dt;
        double dueAfter = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kDueTolerance < dueAfter) continue;

        float sinceLastRun = static_cast<float>(timer->elapsed);
        timer->elapsed -= dueAfter;
        // A frame far longer than the interval runs the callback once, not once per missed interval.
        if (timer->elapsed + kDueTolerance >= timer->interval) timer->elapsed = 0;
        timer->waitingForDelay = false;
        if (timer->repeat != kRepeatForever && timer->runs++ >= timer->repeat) timer->cancelled = true;

        RefPtr<Node> keepAlive(timer->target);
        timer->callback(sinceLastRun);
    }
}

void Scheduler::purgeCancelled() {
    if (std::erase_if(updates_, [](const UpdateEntry& entry) { return entry.cancelled; }) > 0) {
        for (size_t i = 0; i < updates_.size(); ++i) liveUpdates_[updates_[i].target] = i;
    }
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& timer) { return timer->cancelled; });
}

}  // namespace engine

/*
 * Gives whole seconds from the system or from a manual clock, with one shared state behind the
 * static calls.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {
namespace {

struct ClockState {
    bool manual = false;
    // Held as a double so that short frames add up: from 100, two advances of 0.5 make now()
    // return 100, then 101.
    double manualSeconds = 0;
};

ClockState& state() {
    static ClockState clock;
    return clock;
}

}  // namespace

int64_t Clock::now() {
    if (state().manual) return static_cast<int64_t>(state().manualSeconds);
    return static_cast<int64_t>(std::time(nullptr));
}

void Clock::useSystemTime() {
    state().manual = false;
}

void Clock::setManual(int64_t secondsSinceEpoch) {
    state().manual = true;
    state().manualSeconds = static_cast<double>(secondsSinceEpoch);
}

void Clock::advance(double seconds) {
    if (state().manual) state().manualSeconds += seconds;
}

}  // namespace engine

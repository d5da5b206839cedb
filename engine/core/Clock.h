#pragma once
#include <cstdint>

namespace engine {

// Wall clock in seconds since the Unix epoch. By default the system's; tests and seeded runs switch
// to a manual clock that starts at a given time and moves only with `advance` (the director advances
// it by each frame's dt).
class Clock {
public:
    static int64_t now();
    static void useSystemTime();
    static void setManual(int64_t secondsSinceEpoch);
    // Moves a manual clock forward; does nothing to the system clock.
    static void advance(double seconds);
};

}  // namespace engine

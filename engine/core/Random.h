#pragma once
#include <cstdint>

namespace engine {

// The game's random source: uniform 32-bit numbers, seedable so that seeded runs repeat. Engine
// internals with randomness of their own (particles) keep their own generators.
class Random {
public:
    static uint32_t next();
    static void seed(uint32_t seed);
};

}  // namespace engine

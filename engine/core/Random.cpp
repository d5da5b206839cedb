/*
 * Draws numbers from one shared 32-bit Mersenne Twister, seeded from the random device on first
 * use and restarted by seed().
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

uint32_t Random::next() {
    return static_cast<uint32_t>(generator()());
}

void Random::seed(uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine

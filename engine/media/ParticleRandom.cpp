#include "engine/media/ParticleRandom.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

}  // namespace

void ParticleRandom::setSeed(uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t ParticleRandom::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float ParticleRandom::minusOneToOne() {
    // 24 bits fill a float's mantissa exactly, so the result is the same everywhere.
    auto bits = static_cast<float>(next() >> 8);
    return bits / float(1u << 23) - 1.0f;
}

}  // namespace engine

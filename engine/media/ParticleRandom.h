#pragma once
#include <cstdint>

namespace engine {

// The particle systems' own random source (PCG32), so that effects never draw from the game's
// engine::Random and a seeded system repeats exactly on every machine.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint32_t next();
    // Uniform in [-1, 1], the factor of every variance.
    float minusOneToOne();

private:
    uint64_t state_ = 0;
};

}  // namespace engine

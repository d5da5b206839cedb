#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

// Straight-line blends for action values. Exact at both ends (t = 0 gives `from`, t = 1 gives `to`),
// so an action ends exactly on its target; t outside [0, 1] extrapolates (eases that overshoot).

inline Point interpolate(const Point& from, const Point& to, float t) {
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

// Rounded to the nearest step and held within 0..255.
inline uint8_t interpolate(uint8_t from, uint8_t to, float t) {
    float value = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

inline Color3B interpolate(const Color3B& from, const Color3B& to, float t) {
    return {interpolate(from.r, to.r, t), interpolate(from.g, to.g, t), interpolate(from.b, to.b, t)};
}

}  // namespace engine

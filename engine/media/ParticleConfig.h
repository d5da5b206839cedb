#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/io/PropertyMap.h"
#include "engine/render/BlendMode.h"

namespace engine {

enum class EmitterMode { Gravity, Radial };

// A value and its variance: each particle gets value + variance * uniform(-1, 1).
struct Varied {
    float value = 0;
    float variance = 0;
};

struct VariedColor {
    Color4F value;
    Color4F variance{0, 0, 0, 0};
};

// Everything a Particle Designer property list says, with the units the system works in: seconds,
// design points (the editor's "pixels"), degrees (angles counter-clockwise from +x; particle spin
// clockwise, as node rotation). A key missing from the file takes the default written here.
struct ParticleConfig {
    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;      // "maxParticles"; at most kMaxParticles
    float duration = -1;       // "duration", seconds; zero or negative: emit for ever
    Point positionVariance;    // "sourcePositionVariancex/y": the spawn box, plus or minus
    Varied life{1, 0};         // "particleLifespan"
    Varied angle;              // "angle"
    Varied startSize{8, 0};    // "startParticleSize"
    Varied finishSize{-1, 0};  // "finishParticleSize"; -1: the start size
    Varied startSpin;          // "rotationStart"
    Varied finishSpin;         // "rotationEnd"
    VariedColor startColor;    // "startColorRed" ...; default opaque white
    VariedColor finishColor;   // "finishColorRed" ...; default opaque white

    // Gravity mode.
    Point gravity;                  // "gravityx/y", points per second squared, y up
    Varied speed;                   // "speed", points per second
    Varied radialAcceleration;      // "radialAcceleration", "radialAccelVariance"
    Varied tangentialAcceleration;  // "tangentialAcceleration", "tangentialAccelVariance"

    // Radial mode: particles start at maxRadius and move to minRadius over their life.
    Varied maxRadius;        // "maxRadius"
    Varied minRadius;        // "minRadius"
    Varied rotatePerSecond;  // "rotatePerSecond", degrees per second

    BlendMode blend = BlendMode::Alpha;  // from "blendFuncSource" / "blendFuncDestination"
    std::string textureFileName;         // "textureFileName"
    std::string textureImageData;        // "textureImageData": base64, often of gzip data

    static constexpr int kMaxParticles = 10000;

    // Particles emitted per second: maxParticles / particleLifespan (0 when the life is not positive).
    float emissionRate() const;
};

// Reads the list's values; `sourceName` names the file in log lines. Values that cannot be used
// (not numbers, negative counts, unknown blend functions) are reported with the file, the key and the
// reason, and replaced by the default.
ParticleConfig readParticleConfig(const PropertyMap& map, const std::string& sourceName);

}  // namespace engine

/*
 * Turns the property map of a particle list into a ParticleConfig, logging values it cannot use
 * and falling back to defaults. readParticleConfig drives the work: a reader bound to the map and
 * the file name fetches the numeric keys through one checked path, and helpers on top of it settle
 * the mode, the particle limit and the blend pair, which have rules beyond being a number. The
 * config starts default-constructed, and its own values serve as most of the fallbacks. A bad
 * value does not stop the reading, so one pass can report several problems.
 */
#include "engine/media/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "particle";

// GL blend factors as the editor writes them, with the factors they stand for.
constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOneMinusSrcAlpha = 771;
constexpr std::pair<int, BlendFactor> kGlFactors[] = {
    {0, BlendFactor::Zero},
    {kGlOne, BlendFactor::One},
    {768, BlendFactor::SourceColor},
    {769, BlendFactor::OneMinusSourceColor},
    {kGlSrcAlpha, BlendFactor::SourceAlpha},
    {kGlOneMinusSrcAlpha, BlendFactor::OneMinusSourceAlpha},
    {772, BlendFactor::DestinationAlpha},
    {773, BlendFactor::OneMinusDestinationAlpha},
    {774, BlendFactor::DestinationColor},
    {775, BlendFactor::OneMinusDestinationColor},
};
// Bounds the cast in readFactor. A larger factor added to the table needs this raised too, or the
// lookup is skipped for it.
constexpr int kLargestGlFactor = 775;

// Some editors write numbers as strings; a string counts when it is a number and nothing else.
bool isNumberText(const PropertyValue& value) {
    if (!value.isString()) return false;
    std::string text = value.asString();
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the first character it could not use: for "12px" that is the p, two
    // characters in, so the text is refused. An empty text would pass the end test, hence the
    // separate check.
    return !text.empty() && end == text.c_str() + text.size();
}

// Keeps references to the map and the source name, so both must outlive the reader.
// readParticleConfig meets this by using it as a local.
class Reader {
public:
    Reader(const PropertyMap& map, const std::string& sourceName) : map_(map), source_(sourceName) {}

    // Shared by the numeric reads below. A missing key yields the fallback silently; a value that
    // is present but unusable yields it with a log line.
    float number(const char* key, float fallback) const {
        const PropertyValue& value = map_.get(key);
        if (value.isNull()) return fallback;
        if (!value.isNumber() && !isNumberText(value)) {
            logError(kTag, "%s: key %s: \"%s\" is not a number, using %g", source_.c_str(), key,
                     value.asString().c_str(), fallback);
            return fallback;
        }
        float result = value.asFloat();
        // Needed even for number texts, since strtod accepts "inf" and "nan". Callers rely on a
        // finite result: NaN would slip through the range test in readMaxParticles, as both
        // comparisons are false for it.
        if (!std::isfinite(result)) {
            logError(kTag, "%s: key %s: the value is not finite, using %g", source_.c_str(), key, fallback);
            return fallback;
        }
        return result;
    }

    // The two keys fall back separately, so a list with a bad variance still keeps its value.
    Varied varied(const char* key, const char* varianceKey, Varied fallback) const {
        return {number(key, fallback.value), number(varianceKey, fallback.variance)};
    }

    // Appends the channel name to `prefix`, so "startColor" reads startColorRed and
    // "startColorVariance" reads startColorVarianceRed. Each channel has its own fallback.
    Color4F color(const std::string& prefix, Color4F fallback) const {
        return {number((prefix + "Red").c_str(), fallback.r), number((prefix + "Green").c_str(), fallback.g),
                number((prefix + "Blue").c_str(), fallback.b),
                number((prefix + "Alpha").c_str(), fallback.a)};
    }

    std::string string(const char* key) const { return map_.get(key).asString(); }
    const std::string& source() const { return source_; }

private:
    const PropertyMap& map_;
    const std::string& source_;
};

int readMaxParticles(const Reader& in) {
    float count = in.number("maxParticles", 0);
    // Checked as a float, before the cast, because converting a float beyond int's range is
    // undefined. 25000 becomes 10000 and -3 becomes 0; a fraction inside the range is cut, 12.7
    // giving 12.
    if (count < 0 || count > ParticleConfig::kMaxParticles) {
        int clamped = count < 0 ? 0 : ParticleConfig::kMaxParticles;
        logError(kTag, "%s: key maxParticles: %g is outside 0..%d, using %d", in.source().c_str(), count,
                 ParticleConfig::kMaxParticles, clamped);
        return clamped;
    }
    return static_cast<int>(count);
}

EmitterMode readMode(const Reader& in) {
    float type = in.number("emitterType", 0);
    if (type == 1) return EmitterMode::Radial;
    if (type != 0) {
        logError(kTag, "%s: key emitterType: %g is neither 0 (gravity) nor 1 (radial), using gravity",
                 in.source().c_str(), type);
    }
    return EmitterMode::Gravity;
}

// The factor `key` names; nothing (logged) for a number that is no GL factor or one without an
// equivalent here (SRC_ALPHA_SATURATE, the constant-colour factors).
std::optional<BlendFactor> readFactor(const Reader& in, const char* key, int fallback) {
    float value = in.number(key, static_cast<float>(fallback));
    // In range before the cast: a float outside int's range does not convert.
    if (value >= 0 && value <= kLargestGlFactor && value == std::floor(value)) {
        // Being in range is not enough: 2 passes the test above but matches no entry, and ends in
        // the log line below. 770.5 has already failed the floor comparison.
        for (const auto& [gl, factor] : kGlFactors) {
            if (gl == static_cast<int>(value)) return factor;
        }
    }
    logError(kTag, "%s: key %s: %g is not a blend factor that can be drawn, using normal blending",
             in.source().c_str(), key, value);
    return std::nullopt;
}

// Textures hold straight alpha, so the editor's premultiplied pairs (ONE, ONE_MINUS_SRC_ALPHA) and
// (ONE, ONE) draw the same pictures as source-over and additive; any other pair is taken as it is.
BlendMode readBlend(const Reader& in) {
    // Both factors are read before either is tested, so a list with two bad ones gets two log
    // lines. One bad factor discards the whole pair, since half of it would not give a meaningful
    // blend.
    std::optional<BlendFactor> source = readFactor(in, "blendFuncSource", kGlSrcAlpha);
    std::optional<BlendFactor> destination = readFactor(in, "blendFuncDestination", kGlOneMinusSrcAlpha);
    if (!source || !destination) return BlendMode::Alpha;
    bool premultiplied = *source == BlendFactor::One && (*destination == BlendFactor::OneMinusSourceAlpha ||
                                                         *destination == BlendFactor::One);
    // With straight alpha the source has still to be multiplied by its alpha, which SourceAlpha
    // does at blend time: (1, 771) becomes (770, 771) and (1, 1) becomes (770, 1).
    return {premultiplied ? BlendFactor::SourceAlpha : *source, *destination};
}

}  // namespace

float ParticleConfig::emissionRate() const {
    // 50 particles with a life of 2 seconds give 25 per second, which keeps about 50 alive. The
    // test also prevents a division by zero.
    return life.value > 0 ? float(maxParticles) / life.value : 0;
}

ParticleConfig readParticleConfig(const PropertyMap& map, const std::string& sourceName) {
    Reader in(map, sourceName);
    ParticleConfig c;
    c.mode = readMode(in);
    c.maxParticles = readMaxParticles(in);
    c.duration = in.number("duration", c.duration);
    c.positionVariance = {in.number("sourcePositionVariancex", 0), in.number("sourcePositionVariancey", 0)};
    c.life = in.varied("particleLifespan", "particleLifespanVariance", c.life);
    // The life is reported but kept as read; emissionRate turns it into a rate of 0. With
    // maxParticles at 0 nothing would be emitted anyway, so the line is not logged.
    if (c.life.value <= 0 && c.maxParticles > 0) {
        logError(kTag, "%s: key particleLifespan: %g is not positive, so nothing is emitted",
                 sourceName.c_str(), c.life.value);
    }
    c.angle = in.varied("angle", "angleVariance", c.angle);
    c.startSize = in.varied("startParticleSize", "startParticleSizeVariance", c.startSize);
    c.finishSize = in.varied("finishParticleSize", "finishParticleSizeVariance", c.finishSize);
    c.startSpin = in.varied("rotationStart", "rotationStartVariance", c.startSpin);
    c.finishSpin = in.varied("rotationEnd", "rotationEndVariance", c.finishSpin);
    c.startColor = {in.color("startColor", c.startColor.value),
                    in.color("startColorVariance", c.startColor.variance)};
    c.finishColor = {in.color("finishColor", c.finishColor.value),
                     in.color("finishColorVariance", c.finishColor.variance)};

    // The keys of both modes are read whatever c.mode says, so a bad value is logged even when the
    // current mode does not use it.
    c.gravity = {in.number("gravityx", 0), in.number("gravityy", 0)};
    c.speed = in.varied("speed", "speedVariance", c.speed);
    c.radialAcceleration = in.varied("radialAcceleration", "radialAccelVariance", c.radialAcceleration);
    c.tangentialAcceleration =
        in.varied("tangentialAcceleration", "tangentialAccelVariance", c.tangentialAcceleration);

    c.maxRadius = in.varied("maxRadius", "maxRadiusVariance", c.maxRadius);
    c.minRadius = in.varied("minRadius", "minRadiusVariance", c.minRadius);
    c.rotatePerSecond = in.varied("rotatePerSecond", "rotatePerSecondVariance", c.rotatePerSecond);

    c.blend = readBlend(in);
    c.textureFileName = in.string("textureFileName");
    c.textureImageData = in.string("textureImageData");
    return c;
}

}  // namespace engine

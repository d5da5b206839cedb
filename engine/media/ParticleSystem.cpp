/*
 * Runs and draws a particle effect: a config, read from a list or passed in, is turned into
 * moving, fading quads. Each update ages and moves the living particles, drops the dead ones, then
 * emits what the rate owes; draw rebuilds the vertices from whatever is alive. A particle gets its
 * random values and its per-second changes at birth, so later frames just add step times dt. Its
 * offset from the emitter and its emission point are stored apart, which lets the position type
 * decide what follows the node. Repeatable effects depend on the order in which spawnParticle
 * draws from the generator.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/media/detail/ParticleTexture.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

constexpr const char* kTag = "particle";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// Emission owed within this much of a whole particle counts as whole, so a rate of 60 per second
// on a 1/60 s clock emits every frame despite float rounding.
constexpr float kEmitTolerance = 1e-4f;

// Systems made since the start (or since the last resetCreationOrder).
uint64_t systemsCreated = 0;

// Increments first, so the first system gets seed 1. initWithConfig takes a number for each system
// it sets up, even one that is given its own seed later, so setRandomSeed on one system leaves the
// default seeds of the others alone.
uint64_t nextDefaultSeed() {
    return ++systemsCreated;
}

// Draws a number even when the variance is 0, so setting a variance to 0 does not shift the random
// values that follow.
float vary(const Varied& v, ParticleRandom& random) {
    return v.value + v.variance * random.minusOneToOne();
}

Color4F varyColor(const VariedColor& c, ParticleRandom& random) {
    auto channel = [&](float value, float variance) {
        // Clamped because a variance can leave the unit range: 0.9 with a variance of 0.2 reaches
        // up to 1.1.
        return std::clamp(value + variance * random.minusOneToOne(), 0.0f, 1.0f);
    };
    Color4F result;
    result.r = channel(c.value.r, c.variance.r);
    result.g = channel(c.value.g, c.variance.g);
    result.b = channel(c.value.b, c.variance.b);
    result.a = channel(c.value.a, c.variance.a);
    return result;
}

// Change per second that leads from one colour to the other: 1 to 0 over 2 seconds is -0.5.
// `seconds` must be above zero, which spawnParticle ensures with its floor on the life.
Color4F colorStep(const Color4F& from, const Color4F& to, float seconds) {
    return {(to.r - from.r) / seconds, (to.g - from.g) / seconds, (to.b - from.b) / seconds,
            (to.a - from.a) / seconds};
}

uint8_t toByte(float unit) {
    // The clamp matters because advance lets colours run on unclamped, and a value outside 0..1
    // would not fit a byte. Rounding is to nearest, so 0.5 gives 128.
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        logError(kTag, "%s: the particle list is missing", plistFile.c_str());
        return nullptr;
    }
    PlistReadResult list = readPlistFile(path, PlistRoot::Map);
    if (!list.ok()) {
        logError(kTag, "%s: cannot read the particle list: %s", plistFile.c_str(), list.error.c_str());
        return nullptr;
    }
    ParticleConfig config = readParticleConfig(list.value.asMap(), plistFile);
    // The texture loader gets the resolved path, while log lines here show the name the caller
    // passed.
    return createWithConfig(config, loadParticleTexture(config, path));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    auto* system = new ParticleSystem();
    if (system->initWithConfig(config, texture)) return static_cast<ParticleSystem*>(system->autorelease());
    system->release();
    return nullptr;
}

void ParticleSystem::resetCreationOrder() {
    systemsCreated = 0;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture* texture) {
    if (!Node::init()) return false;
    config_ = config;
    texture_ = texture ? texture : createParticleDotTexture();
    random_.setSeed(nextDefaultSeed());
    // emit keeps the count at or below maxParticles, so this one allocation lasts. The limit must
    // not be negative, as the cast would turn it into a huge size; readParticleConfig clamps it,
    // other callers of createWithConfig have to see to it themselves.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Leaves the generator where it is, so a second run differs from the first unless setRandomSeed is
// called as well.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap and `i` stays put, so the moved one is aged in this
            // same pass. Removal is cheap this way but changes the order of particles, and with it
            // the order they are drawn in.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    // After the ageing loop, so slots freed in this frame can be filled at once and new particles
    // are first drawn at their starting state.
    if (active_) emit(dt);
    // Keep this last, since leaving the parent may drop the last reference to the system. With a
    // duration of zero or less the system does not finish until stopSystem is called.
    if (autoRemoveOnFinish_ && isFinished() && getParent()) removeFromParent();
}

void ParticleSystem::emit(float dt) {
    float rate = config_.emissionRate();
    auto capacity = static_cast<size_t>(config_.maxParticles);
    // Fractions carry over between frames: 25 per second at 1/60 s adds about 0.417 a frame, so
    // the third frame reaches 1.25, emits one particle and keeps 0.25.
    emitCounter_ += dt * rate;
    while (emitCounter_ >= 1 - kEmitTolerance && particles_.size() < capacity) {
        spawnParticle();
        emitCounter_ -= 1;
    }
    // A full system owes at most the particle that replaces the next one to die.
    if (particles_.size() >= capacity) emitCounter_ = std::min(emitCounter_, 1.0f);
    // Counted after emitting, so the update that reaches the duration still emits for its whole
    // dt.
    elapsed_ += dt;
    if (config_.duration > 0 && elapsed_ >= config_.duration) stopSystem();
}

// The order of the random draws is part of the behaviour: moving, adding or removing one changes
// what every later particle of a seeded system looks like.
void ParticleSystem::spawnParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, random_));
    // Divisor for the steps below. A life varied down to 0 would divide by zero; such a particle
    // keeps its timeToLive of 0 and is removed by the next update.
    float life = std::max(p.timeToLive, 1e-6f);
    p.position = {c.positionVariance.x * random_.minusOneToOne(),
                  c.positionVariance.y * random_.minusOneToOne()};
    p.origin = emitterOrigin();

    p.color = varyColor(c.startColor, random_);
    p.deltaColor = colorStep(p.color, varyColor(c.finishColor, random_), life);

    p.size = std::max(0.0f, vary(c.startSize, random_));
    // The exact value -1 means the size stays as it started, including its random part, so the
    // step comes out as 0 and the finish variance is not drawn.
    float finishSize = c.finishSize.value == -1 ? p.size : std::max(0.0f, vary(c.finishSize, random_));
    p.deltaSize = (finishSize - p.size) / life;

    p.rotation = vary(c.startSpin, random_);
    p.deltaRotation = (vary(c.finishSpin, random_) - p.rotation) / life;

    // The heading in gravity mode, the place on the circle around the emitter in radial mode.
    float angle = vary(c.angle, random_);
    if (c.mode == EmitterMode::Gravity) {
        float speed = vary(c.speed, random_);
        float radians = angle * kRadiansPerDegree;
        p.direction = Point(std::cos(radians), std::sin(radians)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, random_);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, random_);
    } else {
        p.radius = vary(c.maxRadius, random_);
        // From radius 100 to 0 over 2 seconds is -50 per second.
        p.deltaRadius = (vary(c.minRadius, random_) - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = vary(c.rotatePerSecond, random_);
        // Replaces the position drawn from the spawn box above, so positionVariance has no effect
        // in radial mode.
        p.position =
            Point(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        float length = p.position.length();
        // A particle exactly on its emission point has no outward direction; zero avoids dividing
        // by a zero length and leaves gravity alone to act.
        Point radial = length > 0 ? p.position / length : Point();
        Point tangential(-radial.y, radial.x);
        Point acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + config_.gravity;
        // Velocity first, then position with the new velocity; swapping the two would change the
        // paths of existing effects.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        float radians = p.angle * kRadiansPerDegree;
        // Worked out afresh from angle and radius, so rounding does not pull the particle off its
        // circle.
        p.position = Point(std::cos(radians), std::sin(radians)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// The emitter's position in the space particles are kept in.
Point ParticleSystem::emitterOrigin() const {
    // The node's own origin (0, 0), mapped into the space that does not move with the node for
    // this type.
    switch (positionType_) {
        case ParticlePositionType::Free:
            return getNodeToWorldTransform().apply(Point());
        case ParticlePositionType::Relative:
            return getNodeToParentTransform().apply(Point());
        case ParticlePositionType::Grouped:
            return Point();
    }
    return Point();
}

AffineTransform ParticleSystem::originToNodeTransform() const {
    // Must match emitterOrigin case by case, as it maps that same space back. Origins are not
    // converted when the position type changes, so set the type while no particle is alive.
    switch (positionType_) {
        case ParticlePositionType::Free:
            return getWorldToNodeTransform();
        case ParticlePositionType::Relative:
            return getParentToNodeTransform();
        case ParticlePositionType::Grouped:
            return AffineTransform::identity();
    }
    return AffineTransform::identity();
}

// A particle's offset is in node units from the emitter as it was at emission; the emission point,
// kept in the position type's space, is brought back into the node's current space.
Point ParticleSystem::drawPosition(const Particle& p, const AffineTransform& originToNode) const {
    // Free example: emitted at world (100, 0) with offset (5, 0), node since moved to (130, 0)
    // without scale or rotation. The origin maps to (-30, 0), the sum is (-25, 0), and the world
    // position is still (105, 0).
    return p.position + originToNode.apply(p.origin);
}

std::vector<Point> ParticleSystem::getParticlePositions() const {
    AffineTransform originToNode = originToNodeTransform();
    std::vector<Point> positions;
    positions.reserve(particles_.size());
    for (const Particle& p : particles_) positions.push_back(drawPosition(p, originToNode));
    return positions;
}

void ParticleSystem::buildVertices(const AffineTransform& originToNode) {
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    vertices_.clear();
    for (const Particle& p : particles_) {
        Point centre = drawPosition(p, originToNode);
        float half = p.size * 0.5f;
        float radians = p.rotation * kRadiansPerDegree;
        float c = std::cos(radians), s = std::sin(radians);
        // Clockwise turn of the corner offsets (x, y).
        auto corner = [&](float x, float y) { return centre + Point(x * c + y * s, -x * s + y * c); };
        // The node's colour scales the channels and its opacity scales alpha alone. Colour is not
        // multiplied by alpha, which fits the straight-alpha factors that readBlend chooses.
        Color4B color(toByte(p.color.r * tint.r / 255), toByte(p.color.g * tint.g / 255),
                      toByte(p.color.b * tint.b / 255), toByte(p.color.a * opacity));
        Vertex lowerLeft{corner(-half, -half), color, Point(0, 1)};
        Vertex lowerRight{corner(half, -half), color, Point(1, 1)};
        Vertex upperRight{corner(half, half), color, Point(1, 0)};
        Vertex upperLeft{corner(-half, half), color, Point(0, 0)};
        // Two triangles sharing the diagonal from lower left to upper right. Texture v runs
        // downwards, so the lower corners have v = 1.
        vertices_.insert(vertices_.end(),
                         {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft});
    }
}

void ParticleSystem::draw(RenderContext& context, const AffineTransform& transform) {
    if (particles_.empty()) return;
    // Rebuilt on each draw, since the node may have moved since the last one even if no update
    // ran. The vertices are in node space; `transform` takes them further.
    buildVertices(originToNodeTransform());
    context.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), config_.blend, transform);
}

}  // namespace engine

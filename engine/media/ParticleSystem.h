#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/media/ParticleConfig.h"
#include "engine/media/ParticleRandom.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

// Where living particles are kept when the system (or an ancestor) moves after emitting them.
enum class ParticlePositionType {
    Free,      // in the world: particles stay where they were emitted (default, as the editor shows)
    Relative,  // in the parent's space: they follow the parent, not the system's own moves
    Grouped,   // in the system's space: they move with the system
};

// A particle effect from a Particle Designer property list. Particles are emitted at the node's
// position (the list's sourcePosition is ignored) and are drawn in the node's space, so scale,
// rotation and opacity of the node apply; sizes are in design points.
//
// Emission: rate = maxParticles / particleLifespan per second, never more than maxParticles alive.
// A positive duration stops emission after that many seconds; living particles finish their life.
// Updates run every frame while the node is in the running scene (or when `update` is called).
//
// Randomness comes from the system's own generator: systems are seeded with the order of their
// creation unless given a seed, so the same run creates the same effects; never from engine::Random.
// All particles of a system are drawn with one drawTriangles call.
class ParticleSystem : public Node {
public:
    // Null with a log line ("particle: ...", the file and the reason) when the list is missing or
    // unusable; values it lacks take the defaults of ParticleConfig.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);

    // Stops emitting; living particles finish their life.
    void stopSystem();
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    // Emitting stopped and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    size_t getParticleCount() const { return particles_.size(); }

    // Removes the system from its parent once it has finished.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }

    // Restarts the generator; particles emitted from now on follow the new seed.
    void setRandomSeed(uint64_t seed) { random_.setSeed(seed); }
    // Seeds of systems made afterwards start again as at process start, so what a test sees does not
    // depend on the tests that ran before it (the test harness calls it).
    static void resetCreationOrder();

    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    // Where each living particle is drawn, in the node's space (points).
    std::vector<Point> getParticlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& context, const AffineTransform& transform) override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, Texture* texture);

private:
    struct Particle {
        Point position;   // offset from the emitter at emission, in node units
        Point origin;     // the emitter's position in the space of the position type, at emission
        Point direction;  // gravity: velocity, points per second
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        float angle = 0;  // radial: degrees
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
    };

    void emit(float dt);
    void spawnParticle();
    void advance(Particle& p, float dt) const;
    Point emitterOrigin() const;
    Point drawPosition(const Particle& p, const AffineTransform& originToNode) const;
    AffineTransform originToNodeTransform() const;
    void buildVertices(const AffineTransform& originToNode);

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // reused every frame, six per particle
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine

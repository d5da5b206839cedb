#pragma once
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

// The gun at the top of the play area: a base with a barrel and an aiming mark hanging below it.
// Rotation 0 points straight down; positive degrees turn clockwise.
class Gun : public engine::Node {
public:
    static constexpr int kBarrelTag = 100;
    static constexpr int kTargetTag = 1000;

    static Gun* create();
    bool init() override;

    // Degrees; turns the barrel and the aiming mark.
    void setGunDirection(float degrees);
    float getGunDirection() const { return gunDirection; }
    // A squash and stretch of the barrel, 0.15 s, ending at scale (1, 1).
    void playShootAnimation();
    // Where a mold leaves the barrel, in the gun's parent's coordinates (the barrel's rotation does not
    // move it).
    engine::Point getSpawnPoint() const;
    void setTargetVisible(bool visible);

protected:
    Gun() = default;

private:
    float gunDirection = 0;
};

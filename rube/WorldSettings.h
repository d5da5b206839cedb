#pragma once
#include <box2d/b2_math.h>

namespace rube {

// The world section of a scene. The loader applies the flags to the world it fills (only those the
// file holds; the rest keep the world's own values) and leaves gravity and the stepping figures to the
// caller, who owns the world and its loop.
struct WorldSettings {
    b2Vec2 gravity{0.0f, -10.0f};  // m/s^2, as written in the file
    bool allowSleep = true;
    bool autoClearForces = true;
    bool warmStarting = true;
    bool continuousPhysics = true;
    bool subStepping = false;
    float stepsPerSecond = 60.0f;  // Hz
    int velocityIterations = 8;
    int positionIterations = 3;
};

}  // namespace rube

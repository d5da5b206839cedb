#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/Geometry.h"

// The game's units and static helpers on bare bodies.
class Box2DUtil {
public:
    Box2DUtil() = delete;

    // Everywhere in the game, on both axes: body metres x 100 = node points.
    static constexpr float kPointsPerMetre = 100.0f;
    // Node rotation (degrees, clockwise) = -(body angle, radians counter-clockwise) x kDegreesPerRadian.
    static constexpr float kDegreesPerRadian = 57.29578f;
    static constexpr float kRadiansPerDegree = 0.017453292f;

    // A static body at (rect.x, rect.y) / 100 m with one box of half-size (rect.width, rect.height) /
    // 100 m, so the box is centred on the rectangle's origin and twice its size: friction, restitution
    // and density 0.2, default filter (category 0x0001, mask 0xFFFF, group 0). Returns the fixture.
    static b2Fixture* makeStaticRect(b2World* world, const engine::Rect& rect);
    // Every fixture's category bits (low 16 bits of `bits`), masks and groups kept.
    static void setCategoryBit(b2Body* body, int bits);
    // Every fixture's mask bits, categories and groups kept.
    static void setMaskBit(b2Body* body, int bits);
    // Destroys every joint attached to `body`, and first every gear joint coupling one of them.
    static void destroyJoints(b2World* world, b2Body* body);
};

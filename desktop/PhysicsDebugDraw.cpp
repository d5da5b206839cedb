/*
 * Translates Box2D's debug callbacks into segments, dots and polygons on a draw node. drawWorld
 * clears the canvas and lets the world call the Draw methods back while DebugDraw runs, then adds
 * the contacts itself. Box2D hands over positions in metres, and each one passes through toPoints
 * before it reaches the canvas.
 */
#include "desktop/PhysicsDebugDraw.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>

#include <cmath>
#include <vector>

#include "Box2DUtil.h"
#include "engine/render/DrawNode.h"

namespace desktop {
namespace {

// Half the width of every line, in points: wide enough to see over the stage's pictures.
constexpr float kLineRadius = 0.75f;
// Low enough that overlapping bodies and the pictures beneath still show through the fill.
constexpr float kFillAlpha = 0.25f;
// Each side spans 18 degrees, so its middle lies about 1.2% of the radius inside the true circle:
// 0.6 points for a radius of 50.
constexpr int kCircleSegments = 20;
// In metres, as it is added to a world position before conversion: 0.15 becomes 15 points at 100
// points per metre.
constexpr float kAxisMetres = 0.15f;
constexpr float kContactRadius = 2.5f;  // points
constexpr float kNormalMetres = 0.1f;

engine::Point toPoints(const b2Vec2& metres) {
    return engine::Point(metres.x * Box2DUtil::kPointsPerMetre, metres.y * Box2DUtil::kPointsPerMetre);
}

// The alpha of Box2D's colour is dropped; here and in faint() the view sets its own.
engine::Color4F opaque(const b2Color& color) {
    return engine::Color4F(color.r, color.g, color.b, 1);
}

engine::Color4F faint(const b2Color& color) {
    return engine::Color4F(color.r, color.g, color.b, kFillAlpha);
}

// The first vertex is not repeated at the end, because outline() closes the ring. Vertex 5 of 20
// has the angle pi/2 and lies straight above the centre.
std::vector<b2Vec2> circleVertices(const b2Vec2& center, float radius) {
    std::vector<b2Vec2> vertices(kCircleSegments);
    for (int i = 0; i < kCircleSegments; ++i) {
        float angle = 2 * b2_pi * i / kCircleSegments;
        vertices[i] = center + radius * b2Vec2(std::cos(angle), std::sin(angle));
    }
    return vertices;
}

}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(engine::DrawNode* canvas) : canvas_(canvas) {
    // DebugDraw calls back only for the kinds flagged here; bounding boxes and contact pairs stay
    // off.
    SetFlags(e_shapeBit | e_jointBit | e_centerOfMassBit);
}

void PhysicsDebugDraw::drawWorld(b2World& world) {
    // The canvas keeps what was drawn into it, so without this each frame would pile up on the
    // last.
    canvas_->clear();
    world.SetDebugDraw(this);
    world.DebugDraw();
    // The world keeps a bare pointer to its debug drawer; taking it back means none is left behind
    // once this object goes.
    world.SetDebugDraw(nullptr);
    drawContacts(world);
}

void PhysicsDebugDraw::drawContacts(b2World& world) {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D lists a contact as soon as the bounding boxes of two fixtures overlap, so many
        // entries do not touch yet.
        if (!contact->IsTouching()) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The world manifold has room for two points, but only the first pointCount of them are
        // filled in.
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
            const b2Vec2& point = manifold.points[i];
            canvas_->drawSegment(toPoints(point), toPoints(point + kNormalMetres * manifold.normal),
                                 kLineRadius, kContactColor);
            canvas_->drawDot(toPoints(point), kContactRadius, kContactColor);
        }
    }
}

void PhysicsDebugDraw::outline(const b2Vec2* vertices, int32 vertexCount, const engine::Color4F& color) {
    // The modulo closes the ring: with 4 vertices, side 3 runs from vertex 3 back to vertex 0. A
    // count of zero draws nothing.
    for (int32 i = 0; i < vertexCount; ++i) {
        canvas_->drawSegment(toPoints(vertices[i]), toPoints(vertices[(i + 1) % vertexCount]), kLineRadius,
                             color);
    }
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    outline(vertices, vertexCount, opaque(color));
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<engine::Point> points;
    points.reserve(vertexCount);
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toPoints(vertices[i]));
    // The fill goes in before the outline, so the opaque edge is not covered by it.
    canvas_->drawSolidPoly(points.data(), points.size(), faint(color));
    outline(vertices, vertexCount, opaque(color));
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    std::vector<b2Vec2> vertices = circleVertices(center, radius);
    outline(vertices.data(), kCircleSegments, opaque(color));
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
    // drawDot takes its radius in points, so it is scaled by hand: 0.2 m becomes 20.
    canvas_->drawDot(toPoints(center), radius * Box2DUtil::kPointsPerMetre, faint(color));
    DrawCircle(center, radius, color);
    // The axis shows how the body turns.
    canvas_->drawSegment(toPoints(center), toPoints(center + radius * axis), kLineRadius, opaque(color));
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    canvas_->drawSegment(toPoints(p1), toPoints(p2), kLineRadius, opaque(color));
}

// For the centre-of-mass flag Box2D passes a transform placed at the body's centre of mass, so the
// cross marks that and not the body's origin. The x axis is red, the y axis green.
void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    canvas_->drawSegment(toPoints(xf.p), toPoints(xf.p + kAxisMetres * xf.q.GetXAxis()), kLineRadius,
                         engine::Color4F(1, 0, 0, 1));
    canvas_->drawSegment(toPoints(xf.p), toPoints(xf.p + kAxisMetres * xf.q.GetYAxis()), kLineRadius,
                         engine::Color4F(0, 1, 0, 1));
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // Box2D gives the size in pixels; half of it is a radius in points at either content scale.
    canvas_->drawDot(toPoints(p), size / 2, opaque(color));
}

}  // namespace desktop

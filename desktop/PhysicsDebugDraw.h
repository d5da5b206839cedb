#pragma once
#include <box2d/b2_draw.h>
#include <box2d/b2_world.h>

#include "engine/core/Color.h"

namespace engine {
class DrawNode;
}

namespace desktop {

// Box2D's debug view drawn into an engine draw node, in the node's points (metres x 100): every shape
// outlined in Box2D's colour for its body (static green, dynamic pink, sleeping grey, kinematic blue)
// over a faint fill, joints, each body's centre of mass as two short axes, and the points of touching
// contacts, which Box2D itself does not draw.
class PhysicsDebugDraw : public b2Draw {
public:
    static constexpr engine::Color4F kContactColor{1.0f, 0.85f, 0.2f, 1.0f};

    // `canvas` is borrowed and must outlive the calls.
    explicit PhysicsDebugDraw(engine::DrawNode* canvas);

    // Clears the canvas and draws the whole world into it.
    void drawWorld(b2World& world);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    void drawContacts(b2World& world);
    void outline(const b2Vec2* vertices, int32 vertexCount, const engine::Color4F& color);

    engine::DrawNode* canvas_;
};

}  // namespace desktop

#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

// Shapes in the node's space (points), kept as triangles until `clear`, drawn untextured with alpha
// blending in one submission. Colours are drawn as given; the node's opacity and colour do not apply.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // A filled circle.
    void drawDot(const Point& center, float radius, const Color4F& color);
    // A line of width 2 * radius with round ends.
    void drawSegment(const Point& from, const Point& to, float radius, const Color4F& color);
    // A line one point wide.
    void drawLine(const Point& from, const Point& to, const Color4F& color);
    // A convex polygon filled with `fill` (nothing when its alpha is 0) and, when borderWidth > 0, a
    // border centred on its edges extending borderWidth to each side.
    void drawPolygon(const Point* vertices, size_t count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Point* vertices, size_t count, const Color4F& color);
    void drawSolidRect(const Point& origin, const Point& destination, const Color4F& color);
    void clear();
    // Clears and gives the triangles' memory back, which `clear` keeps for the next drawing: for a
    // drawing that has been baked into a texture and is not drawn again.
    void freeDrawing();
    // Room for `triangles` more triangles, for a caller that knows how many it will draw.
    void reserve(size_t triangles);
    // How many triangles a dot of `radius` takes.
    static size_t dotTriangles(float radius);

    size_t getVertexCount() const { return vertices_.size(); }
    void draw(RenderContext& context, const AffineTransform& transform) override;

private:
    DrawNode() = default;
    void addTriangle(const Point& a, const Point& b, const Point& c, Color4B color);

    std::vector<Vertex> vertices_;  // every three make a triangle
};

}  // namespace engine

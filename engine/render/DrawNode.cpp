/*
 * Turns dots, lines and polygons into a flat list of coloured triangles that draw submits in one
 * call. Every shape ends in addTriangle or, for dots, in a direct write of the same three-vertex
 * layout; segments add two dots as round ends, and polygon borders are made of segments. The list
 * grows with each drawing call and is submitted again on every draw until it is cleared.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/RenderContext.h"

namespace engine {
namespace {

uint8_t toByte(float component) {
    // Clamping first keeps out-of-range components from wrapping in the byte: 1.2 gives 255, -0.1
    // gives 0, and 0.5 rounds from 127.5 to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255));
}

Color4B toBytes(const Color4F& c) {
    return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

constexpr int kFewestSegments = 8;
constexpr int kMostSegments = 64;

// Enough segments that a circle looks round at 2 pixels per point, few for the many small dots of
// dotted outlines.
int circleSegments(float radius) {
    // Radius 2 asks for 5 segments and gets 8, radius 10 gets 25, and radius 30 asks for 75 and
    // gets 64.
    return std::clamp(static_cast<int>(std::ceil(radius * 2.5f)), kFewestSegments, kMostSegments);
}

// The unit circle's points 1..segments of a circle of `segments` segments (the last is (1, 0) turned
// once round), computed once per count: dotted outlines draw thousands of dots of a few sizes.
const std::vector<Point>& unitCirclePoints(int segments) {
    // All counts are filled on the first call. The array has one entry more than kMostSegments so
    // that the count itself is the index; entries below kFewestSegments stay empty, so callers
    // must pass a count from circleSegments.
    static const std::array<std::vector<Point>, kMostSegments + 1> tables = [] {
        std::array<std::vector<Point>, kMostSegments + 1> made;
        for (int count = kFewestSegments; count <= kMostSegments; ++count) {
            for (int i = 1; i <= count; ++i) {
                float angle =
                    2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
                made[count].emplace_back(std::cos(angle), std::sin(angle));
            }
        }
        return made;
    }();
    return tables[segments];
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->init();
    return static_cast<DrawNode*>(node->autorelease());
}

void DrawNode::addTriangle(const Point& a, const Point& b, const Point& c, Color4B color) {
    vertices_.push_back(Vertex{a, color, Point()});
    vertices_.push_back(Vertex{b, color, Point()});
    vertices_.push_back(Vertex{c, color, Point()});
}

void DrawNode::drawDot(const Point& center, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Color4B c = toBytes(color);
    const std::vector<Point>& unit = unitCirclePoints(circleSegments(radius));
    size_t first = vertices_.size();
    // The list is resized once for the whole dot, then filled through a pointer; nothing may grow
    // vertices_ during the loop, or the pointer would dangle.
    vertices_.resize(first + unit.size() * 3);
    Vertex* out = vertices_.data() + first;
    // Starts at angle 0. The table's last point is a full turn, so the last triangle closes the
    // circle.
    Point previous = center + Point(radius, 0);
    for (const Point& direction : unit) {
        Point next = center + direction * radius;
        *out++ = Vertex{center, c, Point()};
        *out++ = Vertex{previous, c, Point()};
        *out++ = Vertex{next, c, Point()};
        previous = next;
    }
}

void DrawNode::drawSegment(const Point& from, const Point& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Point d = to - from;
    float length = d.length();
    if (length > 0) {
        // Perpendicular to the line and `radius` long. From (0, 0) to (10, 0) with radius 2, n is
        // (0, 2) and the body spans y -2 to 2. Points that coincide skip this division and leave
        // just the dots.
        Point n = Point(-d.y, d.x) * (radius / length);
        Color4B c = toBytes(color);
        addTriangle(from + n, from - n, to - n, c);
        addTriangle(from + n, to - n, to + n, c);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawLine(const Point& from, const Point& to, const Color4F& color) {
    Point d = to - from;
    float length = d.length();
    if (length <= 0) return;
    // Half a point to each side makes the line one point wide. It has no end caps, so a line of
    // zero length draws nothing.
    Point n = Point(-d.y, d.x) * (0.5f / length);
    Color4B c = toBytes(color);
    addTriangle(from + n, from - n, to - n, c);
    addTriangle(from + n, to - n, to + n, c);
}

void DrawNode::drawPolygon(const Point* vertices, size_t count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    if (fill.a > 0) {
        Color4B c = toBytes(fill);
        // A fan from the first corner, which is why the polygon must be convex. Five corners give
        // the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], c);
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        // The index wraps at the end, so the last edge joins the last corner to the first.
        for (size_t i = 0; i < count; ++i)
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth, borderColor);
    }
}

void DrawNode::drawSolidPoly(const Point* vertices, size_t count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0, Color4F());
}

void DrawNode::drawSolidRect(const Point& origin, const Point& destination, const Color4F& color) {
    Point corners[4] = {origin, Point(destination.x, origin.y), destination, Point(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::clear() {
    vertices_.clear();
}

void DrawNode::freeDrawing() {
    // Swapping with an empty temporary releases the storage, which vector::clear would keep.
    std::vector<Vertex>().swap(vertices_);
}

void DrawNode::reserve(size_t triangles) {
    // Counted on top of the vertices already held, three for each triangle.
    vertices_.reserve(vertices_.size() + triangles * 3);
}

size_t DrawNode::dotTriangles(float radius) {
    // Uses the same segment count as drawDot, and 0 for a radius drawDot ignores, so a sum of
    // these fits `reserve`.
    return radius > 0 ? static_cast<size_t>(circleSegments(radius)) : 0;
}

void DrawNode::draw(RenderContext& context, const AffineTransform& transform) {
    context.drawTriangles(nullptr, vertices_.data(), vertices_.size(), BlendMode::Alpha, transform);
}

}  // namespace engine

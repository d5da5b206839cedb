/*
 * Value types for 2D layout: points, sizes, rectangles made from both, and affine transforms that
 * act on points and rectangles. Rectangles store an origin and a size, and their edges and centres
 * are worked out on each call, so there is no derived state to keep in step.
 */
#pragma once
#include <cmath>

namespace engine {

// Design points: origin bottom left, y up.
struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so the caller must rule out zero.
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison; use distance() with a tolerance for computed positions.
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

// The origin is the corner with the smallest x and y, so sizes should not be negative: with a
// width of -5 the maximum x lies below the minimum and containsPoint() is false for every point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    // For Rect(10, 20, 100, 50) the centre is (60, 45) and the far corner is (110, 70).
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included, as touch areas expect.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // True unless one rectangle lies wholly beside, above or below the other. Touching edges
        // count: x ranges 0..10 and 10..15 overlap at 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The member order matters, as translation() fills the struct by position; the defaults form
    // the identity.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    // With a = d = 2, b = c = 0, tx = 10 and ty = 5, point (3, 4) becomes (16, 13): scaled first,
    // then moved.
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;  // bounding box of the transformed rectangle
    // this applied after `first`: (this * first)(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    // An inverse exists only where a*d - b*c is not zero; a scale of 0 on one axis has none.
    AffineTransform inverse() const;
};

}  // namespace engine

/*
 * Bounds, composes and inverts 2D affine maps, where x' = a*x + c*y + tx and y' = b*x + d*y + ty.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    Point corners[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme; a unit square turned 45
    // degrees gives a box about 1.41 wide.
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result applies `f` first, then this transform; swapping them generally changes it.
AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A collapsed transform, such as zero scale on one axis, has no inverse and yields identity
    // unreported.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine

/*
 * Throws FormatError for vertex lists that Box2D would refuse or turn into another shape. For a
 * polygon the count is checked first, because the later steps index into the list and compare
 * pairs; then come welded pairs, the order of the hull and the area. Chains and loops check only
 * their count and the distance between neighbours, through one shared helper. Nothing is kept
 * between calls, and a list that passes is left unchanged.
 */
#include "rube/ShapeCheck.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <string>

#include "rube/FormatError.h"

namespace rube {
namespace {

std::string point(const b2Vec2& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Box2D welds polygon vertices closer than this before taking their hull.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;

// Indices of the convex hull of `vertices` in the order Box2D's gift wrapping finds them (counter-
// clockwise from the rightmost, lowest point; collinear points dropped). Stops early past the input
// size, which only a degenerate input can reach.
std::vector<int> hullOf(const std::vector<b2Vec2>& vertices) {
    const int n = static_cast<int>(vertices.size());
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const b2Vec2& v = vertices[i];
        const b2Vec2& best = vertices[start];
        if (v.x > best.x || (v.x == best.x && v.y < best.y)) start = i;
    }
    std::vector<int> hull;
    int current = start;
    // The bound lets the list reach n + 1 entries, so a walk that never returns to start ends with
    // a size other than n, which isCyclicOrder rejects.
    while (static_cast<int>(hull.size()) <= n) {
        hull.push_back(current);
        int next = 0;
        for (int j = 1; j < n; ++j) {
            // Index 0 is only a first guess and gives no direction when it is current itself, so
            // the next point replaces it. When j reaches a nonzero current, v is zero and cannot
            // win.
            if (next == current) {
                next = j;
                continue;
            }
            b2Vec2 r = vertices[next] - vertices[current];
            b2Vec2 v = vertices[j] - vertices[current];
            float c = b2Cross(r, v);
            // A negative cross product puts j clockwise of the best candidate so far. On a tie the
            // farther point wins, so a vertex in the middle of an edge is left out of the hull.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) next = j;
        }
        current = next;
        if (current == start) break;
    }
    return hull;
}

// Whether `order` visits the same indices as 0, 1, ..., n-1 read cyclically in either direction.
bool isCyclicOrder(const std::vector<int>& order, int n) {
    if (static_cast<int>(order.size()) != n) return false;
    bool forward = true;
    bool backward = true;
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the remainder non-negative. With n = 4, the order 2, 3, 0, 1 gives steps
        // of 1 only, and 2, 1, 0, 3 gives steps of 3, which is n - 1.
        int step = (order[(i + 1) % n] - order[i] + n) % n;
        forward = forward && step == 1;
        backward = backward && step == n - 1;
    }
    return forward || backward;
}

// Fan of triangles around vertex 0: positive for counter-clockwise input, negative for clockwise.
float signedArea(const std::vector<b2Vec2>& vertices) {
    float twice = 0.0f;
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i)
        twice += b2Cross(vertices[i] - vertices[0], vertices[(i + 1) % n] - vertices[0]);
    return 0.5f * twice;
}

// Checks `pairs` neighbouring pairs starting at vertex 0. The index wraps, so passing the full
// size also compares the last vertex with the first. A distance of exactly b2_linearSlop is
// rejected too.
void checkSpacing(const std::vector<b2Vec2>& vertices, size_t pairs) {
    for (size_t i = 0; i < pairs; ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % vertices.size()];
        if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) {
            throw FormatError("vertices " + std::to_string(i) + " " + point(a) + " and " +
                              std::to_string((i + 1) % vertices.size()) + " " + point(b) +
                              " are closer than " + std::to_string(b2_linearSlop));
        }
    }
}

}  // namespace

void checkPolygon(const std::vector<b2Vec2>& vertices) {
    const int n = static_cast<int>(vertices.size());
    if (n < 3 || n > b2_maxPolygonVertices) {
        throw FormatError("a polygon has 3 to " + std::to_string(b2_maxPolygonVertices) + " vertices, not " +
                          std::to_string(n));
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            if (b2DistanceSquared(vertices[i], vertices[j]) < kWeldDistance * kWeldDistance) {
                throw FormatError("polygon vertices " + std::to_string(j) + " and " + std::to_string(i) +
                                  " coincide at " + point(vertices[i]));
            }
        }
    }
    if (!isCyclicOrder(hullOf(vertices), n)) {
        throw FormatError("polygon is not convex (a vertex is collinear, inside, or out of order)");
    }
    float area = signedArea(vertices);
    // Either sign passes, since both windings are allowed. The negated form also rejects a NaN
    // area, for which both comparisons are false.
    if (!(area > b2_epsilon || area < -b2_epsilon)) {
        throw FormatError("polygon has no area (" + std::to_string(area) + ")");
    }
}

void checkChain(const std::vector<b2Vec2>& vertices) {
    if (vertices.size() < 2) {
        throw FormatError("a chain has at least 2 vertices, not " + std::to_string(vertices.size()));
    }
    // The count check above keeps this subtraction from wrapping around on an empty list.
    checkSpacing(vertices, vertices.size() - 1);
}

void checkLoop(const std::vector<b2Vec2>& vertices) {
    if (vertices.size() < 3) {
        throw FormatError("a loop has at least 3 vertices, not " + std::to_string(vertices.size()));
    }
    checkSpacing(vertices, vertices.size());
}

}  // namespace rube

#pragma once
#include <box2d/b2_math.h>

#include <vector>

// Checks that stand in for Box2D's own assertions, which vanish in release builds: each throws
// FormatError with the reason when Box2D would reject the shape or build something else from it.
namespace rube {

// A convex polygon of 3 to 8 vertices, in either winding, that Box2D's hull keeps as it is: no two
// vertices welded together, none collinear or inside, and a positive area.
void checkPolygon(const std::vector<b2Vec2>& vertices);

// An open chain: at least 2 vertices, neighbours further apart than b2_linearSlop.
void checkChain(const std::vector<b2Vec2>& vertices);

// A closed loop: at least 3 vertices, neighbours (the last and the first too) further apart than
// b2_linearSlop.
void checkLoop(const std::vector<b2Vec2>& vertices);

}  // namespace rube

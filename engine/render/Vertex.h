#pragma once
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

// One corner of submitted geometry: the position in the submitting node's space (points), its colour
// (multiplied with the texture's), and texture coordinates normalised to 0..1 with u to the right and
// v downwards from the texture's top row. Untextured geometry ignores the texture coordinates.
struct Vertex {
    Point position;
    Color4B color;
    Point texCoord;
};

// A textured rectangle (or any convex four-corner shape): lower-left, lower-right, upper-right,
// upper-left, drawn as the triangles (0, 1, 2) and (0, 2, 3).
using Quad = std::array<Vertex, 4>;

}  // namespace engine

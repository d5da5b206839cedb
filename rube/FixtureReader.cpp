#include "rube/FixtureReader.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "rube/FormatError.h"
#include "rube/ShapeCheck.h"

namespace rube {
namespace {

using json::Value;

// A chain in one winding with its ghost vertices, or a closed loop.
struct Chain {
    std::vector<b2Vec2> vertices;
    b2Vec2 prev;
    b2Vec2 next;
    bool closed;
};

using Shape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape, Chain>;

b2FixtureDef readDef(const Value& fixture) {
    b2FixtureDef def;
    def.density = json::getFloatAtLeast(fixture, "density", 0.0f, 0.0f);
    def.friction = json::getFloatAtLeast(fixture, "friction", 0.0f, 0.0f);
    def.restitution = json::getFloatAtLeast(fixture, "restitution", 0.0f, 0.0f);
    def.isSensor = json::getBool(fixture, "sensor", false);
    def.filter.categoryBits =
        static_cast<uint16_t>(json::getInt(fixture, "filter-categoryBits", 0x0001, 0, 0xFFFF));
    def.filter.maskBits = static_cast<uint16_t>(json::getInt(fixture, "filter-maskBits", 0xFFFF, 0, 0xFFFF));
    def.filter.groupIndex =
        static_cast<int16_t>(json::getInt(fixture, "filter-groupIndex", 0, INT16_MIN, INT16_MAX));
    return def;
}

b2EdgeShape twoSidedEdge(const b2Vec2& v1, const b2Vec2& v2) {
    checkChain({v1, v2});
    b2EdgeShape edge;
    edge.SetTwoSided(v1, v2);
    return edge;
}

Shape readCircle(const Value& circle) {
    float radius = json::getLength(circle, "radius", 0.0f);
    if (!(radius > 0.0f)) throw FormatError("\"radius\": " + std::to_string(radius) + " must be above 0");
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p = json::getVector(circle, "center", b2Vec2_zero);
    return shape;
}

// Two vertices are how the editor writes a lone edge.
Shape readPolygon(const Value& polygon) {
    std::vector<b2Vec2> vertices = json::getVertices(polygon, "vertices");
    if (vertices.size() == 2) return twoSidedEdge(vertices[0], vertices[1]);
    checkPolygon(vertices);
    b2PolygonShape shape;
    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
    return shape;
}

// Ghost vertices only smooth the collision of one-sided edges, which two-sided ones do not use; they
// are still read so that a malformed one is reported.
Shape readEdge(const Value& edge) {
    json::getVector(edge, "vertex0", b2Vec2_zero);
    json::getVector(edge, "vertex3", b2Vec2_zero);
    json::getBool(edge, "hasVertex0", false);
    json::getBool(edge, "hasVertex3", false);
    return twoSidedEdge(json::getVector(edge, "vertex1", b2Vec2_zero),
                        json::getVector(edge, "vertex2", b2Vec2_zero));
}

// Without a ghost vertex the chain is taken to run on straight past its end.
Shape readChain(const Value& chain) {
    Chain shape{json::getVertices(chain, "vertices"), {}, {}, false};
    checkChain(shape.vertices);
    const std::vector<b2Vec2>& v = shape.vertices;
    const size_t last = v.size() - 1;
    b2Vec2 straightBefore = v[0] + (v[0] - v[1]);
    b2Vec2 straightAfter = v[last] + (v[last] - v[last - 1]);
    shape.prev = json::getBool(chain, "hasPrevVertex", false)
                     ? json::getVector(chain, "prevVertex", b2Vec2_zero)
                     : straightBefore;
    shape.next = json::getBool(chain, "hasNextVertex", false)
                     ? json::getVector(chain, "nextVertex", b2Vec2_zero)
                     : straightAfter;
    return shape;
}

// A closing vertex equal to the first is dropped; the loop closes itself.
Shape readLoop(const Value& loop) {
    Chain shape{json::getVertices(loop, "vertices"), {}, {}, true};
    std::vector<b2Vec2>& v = shape.vertices;
    if (v.size() > 3 && b2DistanceSquared(v.front(), v.back()) <= b2_linearSlop * b2_linearSlop) v.pop_back();
    checkLoop(v);
    return shape;
}

Shape readShape(const Value& fixture) {
    struct Kind {
        const char* key;
        Shape (*read)(const Value&);
    };
    static const Kind kinds[] = {{"circle", readCircle},
                                 {"polygon", readPolygon},
                                 {"edge", readEdge},
                                 {"chain", readChain},
                                 {"loop", readLoop}};
    const Kind* found = nullptr;
    const Value* value = nullptr;
    for (const Kind& kind : kinds) {
        const Value* candidate = json::getObject(fixture, kind.key);
        if (!candidate) continue;
        if (found) {
            throw FormatError(std::string("holds two shapes, \"") + found->key + "\" and \"" + kind.key +
                              "\"");
        }
        found = &kind;
        value = candidate;
    }
    if (!found) throw FormatError("has no shape (circle, polygon, edge, chain or loop)");
    return within(found->key, [&] { return found->read(*value); });
}

// b2ChainShape owns its vertices without a copy constructor, so it is only ever filled in place.
void fillChain(b2ChainShape& shape, const Chain& chain) {
    const auto count = static_cast<int32>(chain.vertices.size());
    if (chain.closed) {
        shape.CreateLoop(chain.vertices.data(), count);
    } else {
        shape.CreateChain(chain.vertices.data(), count, chain.prev, chain.next);
    }
}

Chain reversed(const Chain& chain) {
    Chain result{chain.vertices, chain.next, chain.prev, chain.closed};
    std::reverse(result.vertices.begin(), result.vertices.end());
    return result;
}

// Box2D recomputes a dynamic body's mass whenever a fixture with density is added, and asserts that the
// rotational inertia about the centre of mass stays positive. Huge fixtures overflow it and fixtures far
// from the body's origin lose it to rounding, so it is computed first, as Box2D does, and must stay
// finite and clear of the rounding noise (a relative b2_epsilon).
void checkMass(const b2Body& body, const b2Shape& shape, float density) {
    if (body.GetType() != b2_dynamicBody || density == 0.0f) return;
    b2MassData added;
    shape.ComputeMass(&added, density);
    float mass = added.mass;
    b2Vec2 center = added.mass * added.center;
    float inertia = added.I;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetDensity() == 0.0f) continue;
        b2MassData data;
        fixture->GetMassData(&data);
        mass += data.mass;
        center += data.mass * data.center;
        inertia += data.I;
    }
    if (mass > 0.0f) center *= 1.0f / mass;
    if (!std::isfinite(mass) || !std::isfinite(inertia) || !center.IsValid()) {
        throw FormatError("the body's mass overflows a float with this fixture");
    }
    if (body.IsFixedRotation() || !(inertia > 0.0f)) return;
    if (!(inertia - mass * b2Dot(center, center) > b2_epsilon * inertia)) {
        throw FormatError(
            "the body loses its rotational inertia to rounding (fixtures too far from its origin)");
    }
}

std::vector<b2Fixture*> createFixtures(b2Body& body, b2FixtureDef def, const Shape& shape) {
    return std::visit(
        [&](const auto& concrete) -> std::vector<b2Fixture*> {
            if constexpr (std::is_same_v<std::decay_t<decltype(concrete)>, Chain>) {
                b2ChainShape forward;
                b2ChainShape backward;
                fillChain(forward, concrete);
                fillChain(backward, reversed(concrete));
                def.shape = &forward;
                b2Fixture* first = body.CreateFixture(&def);
                def.shape = &backward;
                return {first, body.CreateFixture(&def)};
            } else {
                checkMass(body, concrete, def.density);
                def.shape = &concrete;
                return {body.CreateFixture(&def)};
            }
        },
        shape);
}

}  // namespace

void readFixture(const Value& fixture, b2Body& body, NamedItems<b2Fixture>& fixtures) {
    if (!fixture.IsObject()) throw FormatError("is not an object");
    b2FixtureDef def = readDef(fixture);
    Shape shape = readShape(fixture);
    std::string name = json::getString(fixture, "name");
    CustomProperties properties = json::getCustomProperties(fixture);
    std::vector<b2Fixture*> created = createFixtures(body, def, shape);
    fixtures.add(created.front(), std::move(name), std::move(properties),
                 created.size() > 1 ? created[1] : nullptr);
}

}  // namespace rube

/*
 * Makes a synthetic stage of a given size and gives it two forms, scene text and live Box2D
 * objects, so that loading the text can be timed against creating the objects directly. makeStage
 * derives each body from its index alone, without randomness, so a given count yields the same
 * stage. toSceneJson and buildDirectly both read that Stage, and a setting written by one has to
 * be set, or left at the Box2D default, by the other. Joints name bodies by position in the list,
 * so both keep its order.
 */
#include "StageScene.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Takes half extents: box(0.4, 0.05, zero) is 0.8 wide and 0.1 high. Corners run counter-clockwise
// from the lower left.
std::vector<b2Vec2> box(float hx, float hy, b2Vec2 c) {
    return {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
}

StageFixture polygon(std::vector<b2Vec2> points, float density) {
    StageFixture fixture{StageFixture::Kind::Polygon, std::move(points)};
    fixture.density = density;
    return fixture;
}

StageBody wall(int i) {
    float x = 0.2f + 0.1f * static_cast<float>(i % 30);
    return {"wall" + std::to_string(i),
            "wall",
            "fill",
            "pattern_wall.png",
            b2_staticBody,
            {x, 0.5f + 0.2f * static_cast<float>(i)},
            0.1f * static_cast<float>(i % 7),
            {polygon(box(0.4f, 0.05f, b2Vec2_zero), 0.0f)}};
}

StageBody gimic(int i) {
    StageBody body{"gimic" + std::to_string(i),
                   "gimic",
                   "sprite",
                   "gimic.png",
                   b2_dynamicBody,
                   {0.3f * static_cast<float>(i % 10), 3.0f + 0.25f * static_cast<float>(i)},
                   0.0f,
                   {}};
    StageFixture disc{StageFixture::Kind::Circle, {}};
    // The radius cycles through five sizes, 0.15 to 0.19; body 4 gets 0.19.
    disc.radius = 0.15f + 0.01f * static_cast<float>(i % 5);
    disc.density = 1.0f;
    disc.restitution = 0.4f;
    body.fixtures.push_back(disc);
    return body;
}

StageBody enemy(int i) {
    StageBody body{"robot" + std::to_string(i),
                   "enemy",
                   "sprite",
                   "robot.png",
                   b2_dynamicBody,
                   {0.5f + 0.4f * static_cast<float>(i % 6), 1.5f + 0.3f * static_cast<float>(i)},
                   0.05f,
                   {}};
    body.fixtures.push_back(polygon(box(0.2f, 0.25f, b2Vec2_zero), 1.0f));
    // Box2D polygons are convex, so the outline is split: this triangle sits on the box's top
    // edge, and the quad below touches its left side.
    body.fixtures.push_back(polygon({{-0.2f, 0.25f}, {0.2f, 0.25f}, {0.0f, 0.45f}}, 1.0f));
    body.fixtures.push_back(
        polygon({{-0.3f, -0.25f}, {-0.2f, -0.25f}, {-0.2f, 0.0f}, {-0.32f, -0.1f}}, 1.0f));
    return body;
}

StageBody frame() {
    StageFixture rim{StageFixture::Kind::Chain, {}};
    for (int i = 0; i <= 12; ++i) {
        float t = static_cast<float>(i) / 12.0f;
        // Thirteen points give twelve segments across 3.2 m. Only the two end points are lifted by
        // 5, so the first and last segments become steep sides: (0, 5) is followed by about (0.27,
        // 0.07).
        rim.points.push_back({3.2f * t, 0.3f * std::sin(3.0f * t) + (i == 0 || i == 12 ? 5.0f : 0.0f)});
    }
    return {"frame", "wall", "", "", b2_staticBody, b2Vec2_zero, 0.0f, {rim}};
}

std::string hex(float value) {
    if (value == 0.0f) return "0";
    if (value == 1.0f) return "1";
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "\"%08X\"", bits);
    return text;
}

// Only a vector with both parts zero shrinks to a bare 0; (0, 0.2) stays an object with x as 0.
std::string vector(b2Vec2 v) {
    if (v.x == 0.0f && v.y == 0.0f) return "0";
    return "{\"x\": " + hex(v.x) + ", \"y\": " + hex(v.y) + "}";
}

// Coordinates go into two parallel arrays, so entry k of x and entry k of y form one vertex.
std::string vertices(const std::vector<b2Vec2>& points) {
    std::string xs, ys;
    for (const b2Vec2& p : points) {
        xs += (xs.empty() ? "" : ", ") + hex(p.x);
        ys += (ys.empty() ? "" : ", ") + hex(p.y);
    }
    return "{\"x\": [" + xs + "], \"y\": [" + ys + "]}";
}

// The value is inserted unescaped, so it must contain no quote or backslash.
std::string stringProperty(const char* name, const std::string& value) {
    return std::string("{\"name\": \"") + name + "\", \"string\": \"" + value + "\"}";
}

std::string fixtureJson(const StageFixture& f) {
    std::string shape;
    switch (f.kind) {
        case StageFixture::Kind::Polygon:
            shape = "\"polygon\": {\"vertices\": " + vertices(f.points) + "}";
            break;
        case StageFixture::Kind::Circle:
            shape = "\"circle\": {\"center\": " + vector(f.center) + ", \"radius\": " + hex(f.radius) + "}";
            break;
        case StageFixture::Kind::Chain:
            shape = "\"chain\": {\"vertices\": " + vertices(f.points) + "}";
            break;
    }
    // The filter bits repeat the b2FixtureDef defaults, which addFixture leaves untouched;
    // changing them here alone would make the two builds differ.
    return "{\"density\": " + hex(f.density) + ", \"friction\": " + hex(f.friction) +
           ", \"restitution\": " + hex(f.restitution) +
           ", \"filter-categoryBits\": 1, \"filter-maskBits\": 65535, " + shape + "}";
}

std::string bodyJson(const StageBody& b) {
    std::string fixtures;
    for (const StageFixture& f : b.fixtures) fixtures += (fixtures.empty() ? "" : ",\n") + fixtureJson(f);
    return "{\"name\": \"" + b.name + "\", \"type\": " + std::to_string(static_cast<int>(b.bodyType)) +
           ", \"position\": " + vector(b.position) + ", \"angle\": " + hex(b.angle) +
           ", \"angularVelocity\": 0, \"linearVelocity\": 0, \"awake\": true, \"allowSleep\": true" +
           ", \"customProperties\": [" + stringProperty("type", b.type) + ", " +
           stringProperty("imageType", b.imageType) + ", " + stringProperty("imageName", b.imageName) +
           ", {\"name\": \"imageScale\", \"float\": \"3F000000\"}],\n\"fixture\": [" + fixtures + "]}";
}

void addFixture(b2Body& body, const StageFixture& f) {
    b2FixtureDef def;
    def.density = f.density;
    def.friction = f.friction;
    def.restitution = f.restitution;
    // All three shapes live outside the switch because def.shape points at one of them until
    // CreateFixture, which clones it.
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2ChainShape chain;
    switch (f.kind) {
        case StageFixture::Kind::Polygon:
            polygon.Set(f.points.data(), static_cast<int32>(f.points.size()));
            def.shape = &polygon;
            break;
        case StageFixture::Kind::Circle:
            circle.m_p = f.center;
            circle.m_radius = f.radius;
            def.shape = &circle;
            break;
        case StageFixture::Kind::Chain: {
            const auto& p = f.points;
            // The last two arguments are the ghost vertices before and after the chain. Each
            // continues its end segment in a straight line: ends (0, 5) and (0.27, 0.07) give a
            // ghost near (-0.27, 9.93). This needs at least two points.
            chain.CreateChain(p.data(), static_cast<int32>(p.size()), p[0] + (p[0] - p[1]),
                              p.back() + (p.back() - p[p.size() - 2]));
            def.shape = &chain;
            break;
        }
    }
    body.CreateFixture(&def);
}

}  // namespace

Stage makeStage(int bodyCount) {
    Stage stage;
    stage.bodies.push_back(frame());
    // The frame holds index 0, so the body made for i lands at index i, which the joints below
    // rely on. A count of 20 gives the frame, 6 walls, 7 gimics and 6 enemies; a count below 1
    // still gives the frame.
    for (int i = 1; i < bodyCount; ++i) {
        switch (i % 3) {
            case 0:
                stage.bodies.push_back(wall(i));
                break;
            case 1:
                stage.bodies.push_back(gimic(i));
                break;
            default:
                stage.bodies.push_back(enemy(i));
                break;
        }
    }
    // Steps of 12 keep i % 3 at 1, so i + 2 is a static wall and i + 1 a dynamic enemy. With 20
    // bodies, i = 1 and 13 give the pairs 3-2 and 15-14; with 60, the cap stops at four joints.
    // The bound keeps both indices inside the list.
    for (int i = 1; i + 3 < bodyCount && stage.joints.size() < 4; i += 12) {
        stage.joints.push_back({i + 2, i + 1, {0.0f, 0.2f}, b2Vec2_zero});
    }
    return stage;
}

std::string toSceneJson(const Stage& stage) {
    std::string bodies;
    for (const StageBody& b : stage.bodies) bodies += (bodies.empty() ? "" : ",\n") + bodyJson(b);
    std::string joints;
    for (const StageJoint& j : stage.joints) {
        joints += std::string(joints.empty() ? "" : ",\n") +
                  "{\"type\": \"revolute\", \"bodyA\": " + std::to_string(j.bodyA) +
                  ", \"bodyB\": " + std::to_string(j.bodyB) + ", \"anchorA\": " + vector(j.anchorA) +
                  ", \"anchorB\": " + vector(j.anchorB) +
                  ", \"enableLimit\": false, \"enableMotor\": false, \"refAngle\": 0}";
    }
    return "{\"allowSleep\": true, \"autoClearForces\": true, \"continuousPhysics\": true, "
           "\"gravity\": {\"x\": 0, \"y\": \"C1200000\"}, \"positionIterations\": 3, \"stepsPerSecond\": 60, "
           "\"subStepping\": false, \"velocityIterations\": 8, \"warmStarting\": true,\n\"body\": [" +
           bodies + "],\n\"joint\": [" + joints + "]}";
}

// The direct build makes the same objects; a chain in both windings, as the loader does.
void buildDirectly(const Stage& stage, b2World& world) {
    std::vector<b2Body*> bodies;
    for (const StageBody& b : stage.bodies) {
        b2BodyDef def;
        def.type = b.bodyType;
        def.position = b.position;
        def.angle = b.angle;
        def.awake = true;
        b2Body* body = world.CreateBody(&def);
        for (const StageFixture& f : b.fixtures) {
            addFixture(*body, f);
            if (f.kind == StageFixture::Kind::Chain) {
                // Chain collision is one-sided, so the reversed copy covers the other side;
                // addFixture works out its ghost vertices afresh from the reversed points.
                StageFixture reversed = f;
                reversed.points.assign(f.points.rbegin(), f.points.rend());
                addFixture(*body, reversed);
            }
        }
        bodies.push_back(body);
    }
    // Joints wait until every body exists, since their indices look up the pointers gathered
    // above.
    for (const StageJoint& j : stage.joints) {
        b2RevoluteJointDef def;
        def.bodyA = bodies[j.bodyA];
        def.bodyB = bodies[j.bodyB];
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        world.CreateJoint(&def);
    }
}

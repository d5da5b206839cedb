/*
 * Makes the box-shaped bodies that the tests place on their stages and prints them as scene JSON.
 * Each maker returns a plain value that a test can still change before passing it to stageJson.
 * Names and property strings are written without escaping, so they must not contain quotes or
 * backslashes.
 */
#include "FixtureStage.h"

#include <sstream>

namespace stagetest {

FixtureBody robot(const std::string& name, float x, float y, const std::string& kind) {
    FixtureBody body;
    body.name = name;
    body.type = 2;
    body.position = b2Vec2(x, y);
    body.halfSize = b2Vec2(0.2f, 0.175f);
    body.density = 0.6f;
    // Keep enemyName last: a test makes a robot without a kind by dropping the final entry.
    body.strings = {
        {"imageType", "sprite"}, {"imageName", "robo_box_body.png"}, {"type", "enemy"}, {"enemyName", kind}};
    body.imageScale = 1.0f;
    return body;
}

FixtureBody standingRobot(const std::string& name, float x, float y) {
    FixtureBody body = robot(name, x, y);
    // Only the type changes to static; the picture and enemy properties remain, so it still counts
    // as a robot.
    body.type = 0;
    return body;
}

FixtureBody wall(const std::string& name, float x, float y, float halfWidth, float halfHeight) {
    FixtureBody body;
    body.name = name;
    body.position = b2Vec2(x, y);
    body.halfSize = b2Vec2(halfWidth, halfHeight);
    body.strings = {{"imageType", "fill"}, {"imageName", "pattern_brick.png"}, {"type", "wall"}};
    return body;
}

FixtureBody spikes(const std::string& name, float x, float y, float halfWidth, float halfHeight) {
    FixtureBody body;
    body.name = name;
    body.position = b2Vec2(x, y);
    body.halfSize = b2Vec2(halfWidth, halfHeight);
    // No image properties, so the body's node gets no sprite.
    body.strings = {{"type", "deadline"}};
    return body;
}

std::string stageJson(const std::vector<FixtureBody>& bodies) {
    std::ostringstream out;
    out << R"({"gravity": {"x": 0, "y": -10}, "allowSleep": true, "autoClearForces": true, "warmStarting": true,)"
        << R"( "continuousPhysics": true, "subStepping": false, "stepsPerSecond": 60, "velocityIterations": 10,)"
        << R"( "positionIterations": 10, "joint": [], "body": [)";
    for (size_t i = 0; i < bodies.size(); ++i) {
        const FixtureBody& b = bodies[i];
        // Corners are relative to the body's centre and run counter-clockwise from the lower left:
        // half sizes 0.2 and 0.175 give (-0.2, -0.175), (0.2, -0.175), (0.2, 0.175), (-0.2,
        // 0.175).
        float w = b.halfSize.x, h = b.halfSize.y;
        out << (i ? ", " : "") << R"({"name": ")" << b.name << R"(", "type": )" << b.type
            << R"(, "position": {"x": )" << b.position.x << R"(, "y": )" << b.position.y
            << R"(}, "angle": 0, "awake": true, "linearVelocity": {"x": )" << b.linearVelocity.x
            << R"(, "y": )" << b.linearVelocity.y << R"(}, "fixture": [{"name": "fixture", "density": )"
            << b.density << R"(, "friction": )" << b.friction << R"(, "restitution": )" << b.restitution
            << R"(, "filter-categoryBits": )" << b.category
            << R"(, "filter-maskBits": 65535, "polygon": {"vertices": {"x": [)" << -w << ", " << w << ", "
            << w << ", " << -w << R"(], "y": [)" << -h << ", " << -h << ", " << h << ", " << h
            << R"(]}}}], "customProperties": [)";
        // Shared by the strings and imageScale, so a body with only a scale gets no leading comma.
        bool first = true;
        for (const auto& [key, value] : b.strings) {
            out << (first ? "" : ", ") << R"({"name": ")" << key << R"(", "string": ")" << value << R"("})";
            first = false;
        }
        // An unset scale writes no property, which is not the same input as a scale of 0.
        if (b.imageScale) {
            out << (first ? "" : ", ") << R"({"name": "imageScale", "float": )" << *b.imageScale << "}";
        }
        out << "]}";
    }
    out << "]}";
    return out.str();
}

}  // namespace stagetest

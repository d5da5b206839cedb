#pragma once
#include <box2d/b2_math.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stagetest {

// One box-shaped body of a small R.U.B.E. scene written by a test.
struct FixtureBody {
    std::string name;
    int type = 0;  // 0 static, 1 kinematic, 2 dynamic
    b2Vec2 position{0, 0};
    b2Vec2 halfSize{0.2f, 0.2f};  // metres
    b2Vec2 linearVelocity{0, 0};
    float density = 1;
    float friction = 0.5f;
    float restitution = 0.1f;
    int category = 1;
    std::vector<std::pair<std::string, std::string>> strings;  // custom string properties
    std::optional<float> imageScale;
};

// A robot of the kind "robo_box" standing at (x, y) metres.
FixtureBody robot(const std::string& name, float x, float y, const std::string& kind = "robo_box");
// A robot fixed in place (a static body), that no flight can knock down.
FixtureBody standingRobot(const std::string& name, float x, float y);
// A patterned static wall centred at (x, y) with the given half size.
FixtureBody wall(const std::string& name, float x, float y, float halfWidth, float halfHeight);
// A static body of the type "deadline" (molds die on it; a robot on it ends the slow motion).
FixtureBody spikes(const std::string& name, float x, float y, float halfWidth, float halfHeight);
// The scene file text, bodies in this order.
std::string stageJson(const std::vector<FixtureBody>& bodies);

}  // namespace stagetest

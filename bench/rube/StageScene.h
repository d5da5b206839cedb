#pragma once
#include <box2d/box2d.h>

#include <string>
#include <vector>

// A stage like the ones level designers export: walls, gimmicks, robots of several fixtures, a chain
// and a few hinges, each body with the custom properties the stage builder reads. It can be written as
// an exported scene (hex floats, as the game's files are exported) or built straight through Box2D.
struct StageFixture {
    enum class Kind { Polygon, Circle, Chain };
    Kind kind;
    std::vector<b2Vec2> points;  // polygon or chain vertices, metres
    b2Vec2 center{0.0f, 0.0f};   // circle centre, metres
    float radius = 0.0f;
    float density = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
};

struct StageBody {
    std::string name;
    std::string type;       // "wall", "gimic", "enemy"
    std::string imageType;  // "fill", "sprite"
    std::string imageName;
    b2BodyType bodyType;
    b2Vec2 position;
    float angle;
    std::vector<StageFixture> fixtures;
};

struct StageJoint {
    int bodyA;
    int bodyB;
    b2Vec2 anchorA;
    b2Vec2 anchorB;
};

struct Stage {
    std::vector<StageBody> bodies;
    std::vector<StageJoint> joints;
};

Stage makeStage(int bodyCount);
std::string toSceneJson(const Stage& stage);
void buildDirectly(const Stage& stage, b2World& world);

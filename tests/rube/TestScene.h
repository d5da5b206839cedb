#pragma once
#include <box2d/box2d.h>

#include <string>
#include <string_view>
#include <vector>

#include "rube/SceneLoader.h"

// A world of gravity (0, -10) and a loader as the stage builder makes them, for reading scenes in tests.
struct TestScene {
    b2World world{b2Vec2(0.0f, -10.0f)};
    rube::SceneLoader loader{false};
    std::string error;

    bool read(std::string_view text) { return loader.readFromString(text, error, &world); }

    // The fixtures of `body` in the order they were created (Box2D lists them newest first).
    static std::vector<b2Fixture*> fixturesOf(b2Body* body);
};

// The text of tests/data/rube/`name`.
std::string fixtureText(const std::string& name);
std::string fixturePath(const std::string& name);

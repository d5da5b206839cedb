/*
 * Helpers for tests that read scenes: load a test data file whole into a string, and list a body's
 * fixtures in creation order.
 */
#include "TestScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

std::vector<b2Fixture*> TestScene::fixturesOf(b2Body* body) {
    std::vector<b2Fixture*> result;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        result.push_back(fixture);
    }
    std::reverse(result.begin(), result.end());
    return result;
}

std::string fixturePath(const std::string& name) {
    return std::string(ZORVEL_TEST_DATA) + "/rube/" + name;
}

std::string fixtureText(const std::string& name) {
    // Binary mode keeps the bytes as they are on disk, with no line-ending translation.
    std::ifstream file(fixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

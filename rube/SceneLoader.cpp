/*
 * Runs a read into the caller's world, keeps the Scene it yields and answers look-ups by comparing
 * object addresses with those stored in it. Both read functions meet in readFromString, where a
 * FormatError becomes a false result and a message. References to custom properties point into the
 * kept scene, so the next successful read invalidates them.
 */
#include "rube/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "rube/FormatError.h"
#include "rube/SceneReader.h"

namespace rube {
namespace {

// Lets the look-ups return a reference even for an object they do not know.
const CustomProperties kNoProperties;

template <class Item>
const CustomProperties& propertiesOf(const NamedItems<Item>& items, const Item* item) {
    const auto* entry = items.find(item);
    return entry ? entry->properties : kNoProperties;
}

template <class Item>
std::vector<Item*> itemsOf(const NamedItems<Item>& items) {
    std::vector<Item*> result;
    result.reserve(items.entries().size());
    for (const auto& entry : items.entries()) result.push_back(entry.item);
    return result;
}

}  // namespace

SceneLoader::SceneLoader(bool useHumanReadableFloats) : useHumanReadableFloats_(useHumanReadableFloats) {}

bool SceneLoader::readFromString(std::string_view text, std::string& errorMessage, b2World* world) {
    try {
        if (!world) throw FormatError("no world to read into");
        if (world->IsLocked()) throw FormatError("the world is in the middle of a step");
        // A throw from readScene skips both assignments, so a failed read keeps the former scene
        // and world.
        scene_ = readScene(text, *world);
        world_ = world;
        errorMessage.clear();
        return true;
    } catch (const FormatError& error) {
        errorMessage = error.what();
        return false;
    }
}

bool SceneLoader::readFromFile(const std::string& path, std::string& errorMessage, b2World* world) {
    // Binary mode leaves line ends alone, so offsets in parse errors count the file's own bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errorMessage = path + ": cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (readFromString(text.str(), errorMessage, world)) return true;
    errorMessage = path + ": " + errorMessage;
    return false;
}

std::vector<b2Body*> SceneLoader::getAllBodies() const {
    return itemsOf(scene_.bodies);
}

std::vector<b2Joint*> SceneLoader::getAllJoints() const {
    return itemsOf(scene_.joints);
}

b2Fixture* SceneLoader::getMirrorFixture(const b2Fixture* fixture) const {
    const auto* entry = scene_.fixtures.find(fixture);
    if (!entry) return nullptr;
    // The entry is found from either winding; a fixture made once has a null mirror.
    return entry->item == fixture ? entry->mirror : entry->item;
}

// Without the null test, a null pointer would match world_ before the first successful read.
const CustomProperties& SceneLoader::getCustomProperties(const b2World* world) const {
    return world && world == world_ ? scene_.worldProperties : kNoProperties;
}

const CustomProperties& SceneLoader::getCustomProperties(const b2Body* body) const {
    return propertiesOf(scene_.bodies, body);
}

const CustomProperties& SceneLoader::getCustomProperties(const b2Fixture* fixture) const {
    return propertiesOf(scene_.fixtures, fixture);
}

const CustomProperties& SceneLoader::getCustomProperties(const b2Joint* joint) const {
    return propertiesOf(scene_.joints, joint);
}

}  // namespace rube

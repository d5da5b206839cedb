#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <string>
#include <string_view>
#include <vector>

#include "rube/Color.h"
#include "rube/CustomProperties.h"
#include "rube/Scene.h"
#include "rube/SceneImage.h"
#include "rube/WorldSettings.h"

namespace rube {

// Reads scenes exported by the R.U.B.E. editor as JSON into a Box2D world, and answers what the file
// said about the objects it created (names, custom properties, images, world settings).
//
// Bodies are created in file order, so the world's body list (newest first) runs from the file's last
// body to its first. The world's gravity is kept; the file's world flags are applied to it and its whole
// world section is available from worldSettings(). A read is all or nothing: on any fault it answers
// false, names the fault in errorMessage ("body 3, fixture 1, \"density\": -1 is below 0"), destroys
// every body and joint it created, and leaves the world and this loader as they were.
//
// Box2D 2.4 chains are one-sided while the editor's (Box2D 2.3) collide on both sides, so each chain
// or loop fixture is created as two fixtures, one per winding. The look-ups and counts answer per
// fixture of the file: the name finds the first winding only, and the reversed one (its mirror, see
// getMirrorFixture) answers the same name and properties.
class SceneLoader {
public:
    // Human-readable floats matter only for writing; reading accepts both float encodings.
    explicit SceneLoader(bool useHumanReadableFloats = true);

    bool readFromString(std::string_view text, std::string& errorMessage, b2World* world);
    bool readFromFile(const std::string& path, std::string& errorMessage, b2World* world);

    bool useHumanReadableFloats() const { return useHumanReadableFloats_; }
    const WorldSettings& worldSettings() const { return scene_.settings; }
    const std::vector<SceneImage>& images() const { return scene_.images; }
    // Notes on what the last read skipped without failing (malformed image entries).
    const std::vector<std::string>& warnings() const { return scene_.warnings; }

    // In file order.
    std::vector<b2Body*> getAllBodies() const;
    std::vector<b2Joint*> getAllJoints() const;

    // The first object of that name in file order, or null.
    b2Body* getBodyByName(std::string_view name) const { return scene_.bodies.byName(name); }
    b2Fixture* getFixtureByName(std::string_view name) const { return scene_.fixtures.byName(name); }
    b2Joint* getJointByName(std::string_view name) const { return scene_.joints.byName(name); }
    std::vector<b2Body*> getBodiesByName(std::string_view name) const {
        return scene_.bodies.allByName(name);
    }
    std::vector<b2Fixture*> getFixturesByName(std::string_view name) const {
        return scene_.fixtures.allByName(name);
    }
    std::vector<b2Joint*> getJointsByName(std::string_view name) const {
        return scene_.joints.allByName(name);
    }

    // The other winding of a chain or loop fixture (either way round); null for any other fixture.
    b2Fixture* getMirrorFixture(const b2Fixture* fixture) const;

    // Empty for objects without a name or not created by the last read.
    std::string getBodyName(const b2Body* body) const { return nameOf(scene_.bodies, body); }
    std::string getFixtureName(const b2Fixture* fixture) const { return nameOf(scene_.fixtures, fixture); }
    std::string getJointName(const b2Joint* joint) const { return nameOf(scene_.joints, joint); }

    // The custom properties of the world, a body, a fixture or a joint of the last read; an empty set for
    // anything else.
    const CustomProperties& getCustomProperties(const b2World* world) const;
    const CustomProperties& getCustomProperties(const b2Body* body) const;
    const CustomProperties& getCustomProperties(const b2Fixture* fixture) const;
    const CustomProperties& getCustomProperties(const b2Joint* joint) const;

    // Typed look-ups on any of the above (`item` a b2World, b2Body, b2Fixture or b2Joint pointer); the
    // fallback when the item has no property of that name and kind.
    template <class Item>
    bool hasCustomProperty(const Item* item, std::string_view name) const {
        return getCustomProperties(item).has(name);
    }
    template <class Item>
    int getCustomInt(const Item* item, std::string_view name, int fallback) const {
        return getCustomProperties(item).getInt(name, fallback);
    }
    template <class Item>
    float getCustomFloat(const Item* item, std::string_view name, float fallback) const {
        return getCustomProperties(item).getFloat(name, fallback);
    }
    template <class Item>
    std::string getCustomString(const Item* item, std::string_view name, const std::string& fallback) const {
        return getCustomProperties(item).getString(name, fallback);
    }
    template <class Item>
    bool getCustomBool(const Item* item, std::string_view name, bool fallback) const {
        return getCustomProperties(item).getBool(name, fallback);
    }
    template <class Item>
    b2Vec2 getCustomVector(const Item* item, std::string_view name, b2Vec2 fallback) const {
        return getCustomProperties(item).getVector(name, fallback);
    }
    template <class Item>
    Color getCustomColor(const Item* item, std::string_view name, Color fallback) const {
        return getCustomProperties(item).getColor(name, fallback);
    }

private:
    template <class Item>
    static std::string nameOf(const NamedItems<Item>& items, const Item* item) {
        const auto* entry = items.find(item);
        return entry ? entry->name : std::string();
    }

    bool useHumanReadableFloats_;
    const b2World* world_ = nullptr;  // the world of the last successful read; not owned
    Scene scene_;
};

}  // namespace rube

/*
 * Builds a scene in a Box2D world from JSON text and returns what the world itself does not hold.
 * readScene parses the text and reads the world section before it creates anything, then makes the
 * bodies with their fixtures, the joints and the images, in that order because the last two need
 * the list of bodies. Each new body and joint is registered with a Rollback, which removes it
 * again if an exception ends the read before commit. World flags are set last, so a fault leaves
 * them untouched.
 */
#include "rube/SceneReader.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "rube/FixtureReader.h"
#include "rube/FormatError.h"
#include "rube/JointReader.h"
#include "rube/JsonParse.h"
#include "rube/JsonRead.h"

namespace rube {
namespace {

using json::Value;

// Destroys the bodies and joints of an unfinished read, joints first and newest first so that gear
// joints go before the joints they couple.
class Rollback {
public:
    explicit Rollback(b2World& world) : world_(world) {}
    // A copy would destroy the same bodies and joints a second time.
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    // Runs while the exception unwinds. Joints must go before bodies also because DestroyBody
    // destroys the joints attached to a body, which would leave dangling pointers in joints_.
    // Fixtures need no list, as they go with their body.
    ~Rollback() {
        if (committed_) return;
        for (auto joint = joints_.rbegin(); joint != joints_.rend(); ++joint) world_.DestroyJoint(*joint);
        for (auto body = bodies_.rbegin(); body != bodies_.rend(); ++body) world_.DestroyBody(*body);
    }

    void add(b2Body* body) { bodies_.push_back(body); }
    void add(b2Joint* joint) { joints_.push_back(joint); }
    void commit() { committed_ = true; }

private:
    b2World& world_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Joint*> joints_;
    bool committed_ = false;
};

// Flags the file leaves out keep the world's own values.
WorldSettings readSettings(const Value& root, const b2World& world) {
    WorldSettings settings;
    settings.gravity = json::getVector(root, "gravity", world.GetGravity());
    settings.allowSleep = json::getBool(root, "allowSleep", world.GetAllowSleeping());
    settings.autoClearForces = json::getBool(root, "autoClearForces", world.GetAutoClearForces());
    settings.warmStarting = json::getBool(root, "warmStarting", world.GetWarmStarting());
    settings.continuousPhysics = json::getBool(root, "continuousPhysics", world.GetContinuousPhysics());
    settings.subStepping = json::getBool(root, "subStepping", world.GetSubStepping());
    // 0 is accepted here and for both iteration counts, so a caller that divides by the step rate
    // has to allow for it.
    settings.stepsPerSecond = json::getFloatAtLeast(root, "stepsPerSecond", settings.stepsPerSecond, 0.0f);
    settings.velocityIterations =
        json::getInt(root, "velocityIterations", settings.velocityIterations, 0, 1000);
    settings.positionIterations =
        json::getInt(root, "positionIterations", settings.positionIterations, 0, 1000);
    return settings;
}

// Gravity, step rate and iteration counts are not applied; the caller finds them in the scene's
// settings.
void applySettings(const WorldSettings& settings, b2World& world) {
    // When this turns sleeping off, Box2D wakes the bodies already in the world, so it has to
    // follow their creation to reach the new ones.
    world.SetAllowSleeping(settings.allowSleep);
    world.SetAutoClearForces(settings.autoClearForces);
    world.SetWarmStarting(settings.warmStarting);
    world.SetContinuousPhysics(settings.continuousPhysics);
    world.SetSubStepping(settings.subStepping);
}

// Creates nothing, so a fault in these members leaves no body to undo.
b2BodyDef readBodyDef(const Value& body) {
    b2BodyDef def;
    // The range check makes the cast valid: 0 is static, 1 kinematic and 2 dynamic.
    def.type = static_cast<b2BodyType>(json::getInt(body, "type", 0, b2_staticBody, b2_dynamicBody));
    def.position = json::getVector(body, "position", b2Vec2_zero);
    def.angle = json::getFloat(body, "angle", 0.0f);
    def.linearVelocity = json::getVector(body, "linearVelocity", b2Vec2_zero);
    def.angularVelocity = json::getFloat(body, "angularVelocity", 0.0f);
    def.linearDamping = json::getFloatAtLeast(body, "linearDamping", 0.0f, 0.0f);
    def.angularDamping = json::getFloatAtLeast(body, "angularDamping", 0.0f, 0.0f);
    def.gravityScale = json::getFloat(body, "gravityScale", 1.0f);
    // A body without this key starts asleep, although b2BodyDef's own default is awake.
    def.awake = json::getBool(body, "awake", false);
    def.allowSleep = json::getBool(body, "allowSleep", true);
    def.bullet = json::getBool(body, "bullet", false);
    def.fixedRotation = json::getBool(body, "fixedRotation", false);
    def.enabled = json::getBool(body, "active", true);
    return def;
}

// Mass data written in the file replaces what the fixtures give, as in the editor. Box2D takes a mass
// of 0 as 1 and needs the inertia about the centre of mass to stay positive.
void applyMassData(const Value& value, b2Body& body) {
    b2MassData mass;
    mass.mass = json::getFloatAtLeast(value, "massData-mass", 0.0f, 0.0f);
    mass.center = json::getVector(value, "massData-center", b2Vec2_zero);
    mass.I = json::getFloatAtLeast(value, "massData-I", 0.0f, 0.0f);
    // All zero, as when the keys are absent, means no mass data: the mass from the fixtures stays.
    if (mass.mass == 0.0f && mass.I == 0.0f && mass.center == b2Vec2_zero) return;
    // Box2D ignores mass data on other body types, so the inertia test below must not fail the
    // read for them.
    if (body.GetType() != b2_dynamicBody) return;
    float effectiveMass = mass.mass > 0.0f ? mass.mass : 1.0f;
    // The file gives the inertia about the body's origin, and Box2D subtracts mass times squared
    // distance to the centre. With mass 2 and centre (1, 0), an inertia of 3 leaves 1 and passes,
    // while 2 leaves 0 and is refused. The epsilon asks for a remainder larger than float rounding
    // of the inertia.
    if (mass.I > 0.0f && !body.IsFixedRotation() &&
        !(mass.I - effectiveMass * b2Dot(mass.center, mass.center) > b2_epsilon * mass.I)) {
        throw FormatError("\"massData-I\": " + std::to_string(mass.I) +
                          " leaves no inertia about \"massData-center\"");
    }
    body.SetMassData(&mass);
}

b2Body* readBody(const Value& value, b2World& world, Rollback& rollback, Scene& scene) {
    if (!value.IsObject()) throw FormatError("is not an object");
    b2BodyDef def = readBodyDef(value);
    b2Body* body = world.CreateBody(&def);
    // Registered before the fixtures are read, so a fault in one of them still removes this body.
    rollback.add(body);
    if (const Value* fixtures = json::getArray(value, "fixture")) {
        for (rapidjson::SizeType i = 0; i < fixtures->Size(); ++i) {
            within("fixture", i, [&] { readFixture((*fixtures)[i], *body, scene.fixtures); });
        }
    }
    // Must follow the fixtures: adding one with a density makes Box2D recompute the mass and would
    // overwrite these values.
    applyMassData(value, *body);
    scene.bodies.add(body, json::getString(value, "name"), json::getCustomProperties(value));
    return body;
}

// Position in the result equals position in the file, which joints and images rely on. No entry is
// skipped, since a faulty one throws.
std::vector<b2Body*> readBodies(const Value& root, b2World& world, Rollback& rollback, Scene& scene) {
    std::vector<b2Body*> bodies;
    const Value* array = json::getArray(root, "body");
    if (!array) return bodies;
    bodies.reserve(array->Size());
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        bodies.push_back(within("body", i, [&] { return readBody((*array)[i], world, rollback, scene); }));
    }
    return bodies;
}

// Gear joints need the joints they couple, so they come in a second pass; the scene still lists every
// joint in file order.
void readJoints(const Value& root, const std::vector<b2Body*>& bodies, b2World& world, Rollback& rollback,
                Scene& scene) {
    const Value* array = json::getArray(root, "joint");
    if (!array) return;
    // Slots match file positions and stay null until their joint is made. For a file listing a
    // gear and then two revolute joints, the first pass fills slots 1 and 2 and the second fills
    // slot 0; Rollback would then destroy 0, 2, 1.
    std::vector<b2Joint*> joints(array->Size(), nullptr);
    for (bool gears : {false, true}) {
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
            within("joint", i, [&] {
                const Value& joint = (*array)[i];
                if (isGearJoint(joint) != gears) return;
                joints[i] = gears ? createGearJoint(joint, joints, world) : createJoint(joint, bodies, world);
                rollback.add(joints[i]);
            });
        }
    }
    // A separate loop, because the passes above create joints out of file order. A bad name found
    // here still undoes the whole read.
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        within("joint", i, [&] {
            const Value& joint = (*array)[i];
            scene.joints.add(joints[i], json::getString(joint, "name"), json::getCustomProperties(joint));
        });
    }
}

// An absent array gives an empty result. Values are bounded by kMaxMagnitude, not by the tighter
// kMaxLength.
std::vector<float> readFloats(const Value& image, const char* key) {
    std::vector<float> result;
    if (const Value* array = json::getArray(image, key)) {
        for (const Value& value : array->GetArray()) result.push_back(json::toFloat(value, key));
    }
    return result;
}

SceneImage readImage(const Value& value, const std::vector<b2Body*>& bodies) {
    if (!value.IsObject()) throw FormatError("is not an object");
    SceneImage image;
    // The size is cast before the subtraction because an unsigned 0 minus 1 would wrap. Without
    // bodies the range is -1..-1, so only "no body" is accepted.
    int body = json::getInt(value, "body", -1, -1, static_cast<int>(bodies.size()) - 1);
    image.body = body < 0 ? nullptr : bodies[body];
    image.name = json::getString(value, "name");
    image.file = json::getString(value, "file");
    image.center = json::getVector(value, "center", b2Vec2_zero);
    image.angle = json::getFloat(value, "angle", 0.0f);
    image.scale = json::getFloat(value, "scale", 0.0f);
    image.aspectScale = json::getFloat(value, "aspectScale", 1.0f);
    image.flip = json::getBool(value, "flip", false);
    image.opacity = json::getFloat(value, "opacity", 0.0f);
    image.filter = json::getInt(value, "filter", 0, INT32_MIN, INT32_MAX);
    image.renderOrder = json::getFloat(value, "renderOrder", 0.0f);
    if (const Value* tint = json::find(value, "colorTint"))
        image.colorTint = json::toColor(*tint, "colorTint");
    image.corners = json::getVertices(value, "corners");
    image.glVertexPointer = readFloats(value, "glVertexPointer");
    image.glTexCoordPointer = readFloats(value, "glTexCoordPointer");
    if (const Value* elements = json::getArray(value, "glDrawElements")) {
        for (const Value& element : elements->GetArray()) {
            image.glDrawElements.push_back(json::toInt(element, "glDrawElements", 0, INT32_MAX));
        }
    }
    image.customProperties = json::getCustomProperties(value);
    return image;
}

// Images only matter to callers that draw them, so a malformed one is skipped with a warning.
void readImages(const Value& root, const std::vector<b2Body*>& bodies, Scene& scene) {
    // Uses find because getArray would throw on a wrong type and so fail the whole read.
    const Value* array = json::find(root, "image");
    if (!array) return;
    if (!array->IsArray()) {
        scene.warnings.push_back("\"image\" is not an array; no images read");
        return;
    }
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        try {
            // The image is read completely before it is stored, so a faulty one leaves nothing
            // behind. Later ones move up: if image 1 is skipped, image 2 of the file is at index
            // 1.
            scene.images.push_back(readImage((*array)[i], bodies));
        } catch (const FormatError& error) {
            scene.warnings.push_back("image " + std::to_string(i) + " skipped, " + error.what());
        }
    }
}

}  // namespace

Scene readScene(std::string_view text, b2World& world) {
    // Declared before the document, so it is destroyed after the strings that point into it.
    std::string buffer;
    rapidjson::Document document;
    json::parse(text, buffer, document);
    if (!document.IsObject()) throw FormatError("the scene is not a JSON object");
    Scene scene;
    scene.settings = readSettings(document, world);
    scene.worldProperties = json::getCustomProperties(document);
    // Has to exist before the first body is created and go out of scope while the world is still
    // there.
    Rollback rollback(world);
    std::vector<b2Body*> bodies = readBodies(document, world, rollback, scene);
    readJoints(document, bodies, world, rollback, scene);
    readImages(document, bodies, scene);
    applySettings(scene.settings, world);
    // Must stay after the last step that can throw; from here on the bodies and joints belong to
    // the world for good.
    rollback.commit();
    return scene;
}

}  // namespace rube

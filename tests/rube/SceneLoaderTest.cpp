/*
 * Exercises the loader as a caller would: from files and strings, through its look-ups, and when
 * it must refuse. The FullSceneTest cases share a fixture that loads full.json afresh for each
 * test and keeps the bodies in file order, so the tests can refer to them by index. The
 * SceneFileTest cases set up their own scenes for the joint types, unreadable files, unusable
 * worlds and the constructor's option. A contact listener is used to call the loader from inside a
 * world step.
 */
#include <gtest/gtest.h>

#include "TestScene.h"

namespace {

// The world inside `scene` owns the Box2D objects, and `bodies` holds bare pointers to them. The
// pointers stay valid for the length of one test.
class FullSceneTest : public ::testing::Test {
protected:
    // gtest skips the test's body when an ASSERT fails in here, so the tests can rely on a loaded
    // scene.
    void SetUp() override {
        ASSERT_TRUE(scene.loader.readFromFile(fixturePath("full.json"), scene.error, &scene.world))
            << scene.error;
        bodies = scene.loader.getAllBodies();
        // Makes the indices 0 to 3 used throughout the tests valid.
        ASSERT_EQ(bodies.size(), 4u);
    }

    TestScene scene;
    std::vector<b2Body*> bodies;
};

TEST_F(FullSceneTest, CreatesBodiesInFileOrderSoTheWorldListsThemLastFirst) {
    EXPECT_TRUE(scene.error.empty());
    EXPECT_EQ(scene.world.GetBodyCount(), 4);
    std::vector<b2Body*> worldOrder;
    // Box2D puts each new body at the head of its list, so walking it visits the newest first. The
    // reversed file order therefore proves the order of creation.
    for (b2Body* body = scene.world.GetBodyList(); body; body = body->GetNext()) worldOrder.push_back(body);
    EXPECT_EQ(worldOrder, std::vector<b2Body*>(bodies.rbegin(), bodies.rend()));
    EXPECT_EQ(scene.loader.getBodyName(bodies[0]), "ground");
    EXPECT_EQ(scene.loader.getBodyName(bodies[2]), "lift");
}

TEST_F(FullSceneTest, LooksUpNamedBodiesFixturesAndJoints) {
    const rube::SceneLoader& loader = scene.loader;
    EXPECT_EQ(loader.getBodyByName("robot"), bodies[1]);
    // Two bodies share this name. The single look-up above gives the first in file order, and this
    // one gives both, in the same order.
    EXPECT_EQ(loader.getBodiesByName("robot"), (std::vector<b2Body*>{bodies[1], bodies[3]}));
    EXPECT_EQ(loader.getBodyByName("nobody"), nullptr);
    ASSERT_NE(loader.getFixtureByName("hull"), nullptr);
    EXPECT_EQ(loader.getFixtureByName("hull")->GetBody(), bodies[1]);
    EXPECT_EQ(loader.getFixtureName(loader.getFixtureByName("floor")), "floor");
    ASSERT_NE(loader.getJointByName("hinge"), nullptr);
    EXPECT_EQ(loader.getJointByName("hinge")->GetType(), e_revoluteJoint);
    EXPECT_EQ(loader.getJointName(loader.getJointByName("slide")), "slide");
    b2World otherWorld(b2Vec2_zero);
    b2BodyDef def;
    // A body that the loader did not create is simply unknown to it and has an empty name.
    EXPECT_EQ(loader.getBodyName(otherWorld.CreateBody(&def)), "");
}

TEST_F(FullSceneTest, AnswersTheStageBuildersLookUps) {
    const rube::SceneLoader& loader = scene.loader;
    EXPECT_EQ(loader.getCustomString(bodies[0], "imageType", ""), "fill");
    EXPECT_EQ(loader.getCustomString(bodies[0], "imageName", ""), "pattern.png");
    EXPECT_EQ(loader.getCustomString(bodies[1], "type", ""), "enemy");
    EXPECT_EQ(loader.getCustomString(bodies[1], "enemyName", ""), "robo1");
    EXPECT_FLOAT_EQ(loader.getCustomFloat(bodies[1], "imageScale", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(loader.getCustomFloat(bodies[0], "imageScale", 0.0f), 0.0f);
    // The lift has no string under "type", so the caller's own fallback comes back. The empty
    // fallbacks above could not show that.
    EXPECT_EQ(loader.getCustomString(bodies[2], "type", "none"), "none");
}

TEST_F(FullSceneTest, KeepsCustomPropertiesOfEveryKindOnEveryItem) {
    const rube::SceneLoader& loader = scene.loader;
    // Custom properties are looked up by the item's address, and the world is such an item too:
    // the scene's own top-level properties are filed under it.
    const b2World* world = &scene.world;
    EXPECT_EQ(loader.getCustomInt(world, "level", 0), 7);
    EXPECT_EQ(loader.getCustomString(world, "title", ""), "first");
    EXPECT_FLOAT_EQ(loader.getCustomFloat(world, "speed", 0.0f), 1.5f);
    EXPECT_TRUE(loader.getCustomBool(world, "night", false));
    EXPECT_EQ(loader.getCustomVector(world, "spawn", b2Vec2_zero), b2Vec2(1.0f, 2.0f));
    EXPECT_EQ(loader.getCustomColor(world, "sky", {}), (rube::Color{10, 20, 30, 40}));
    EXPECT_EQ(loader.getCustomInt(loader.getFixtureByName("hull"), "armour", 0), 3);
    EXPECT_TRUE(loader.getCustomBool(loader.getJointByName("hinge"), "breakable", false));
    EXPECT_TRUE(loader.hasCustomProperty(bodies[1], "enemyName"));

    // "level" is the int 7 read above. The kinds are kept apart, so the float look-up gives its
    // fallback, -1.
    EXPECT_FLOAT_EQ(loader.getCustomFloat(world, "level", -1.0f), -1.0f) << "an int is not a float";
    EXPECT_EQ(loader.getCustomInt(world, "missing", 42), 42);
    b2World otherWorld(b2Vec2_zero);
    // Another world does not see these properties, even though the name exists for the first one.
    EXPECT_EQ(loader.getCustomInt(&otherWorld, "level", 0), 0);
}

TEST_F(FullSceneTest, AppliesTheWorldFlagsButKeepsTheWorldsGravity) {
    const b2World& world = scene.world;
    // The file asks for -20, which appears only in the settings below. The world keeps the gravity
    // it was constructed with.
    EXPECT_EQ(world.GetGravity(), b2Vec2(0.0f, -10.0f));
    EXPECT_FALSE(world.GetAllowSleeping());
    EXPECT_FALSE(world.GetWarmStarting());
    EXPECT_FALSE(world.GetContinuousPhysics());
    EXPECT_TRUE(world.GetSubStepping());
    EXPECT_TRUE(world.GetAutoClearForces());
    const rube::WorldSettings& settings = scene.loader.worldSettings();
    EXPECT_EQ(settings.gravity, b2Vec2(0.0f, -20.0f));
    EXPECT_FLOAT_EQ(settings.stepsPerSecond, 30.0f);
    EXPECT_EQ(settings.velocityIterations, 10);
    EXPECT_EQ(settings.positionIterations, 4);
}

TEST_F(FullSceneTest, CreatesGearJointsAfterTheJointsTheyCoupleButListsThemInFileOrder) {
    std::vector<b2Joint*> joints = scene.loader.getAllJoints();
    ASSERT_EQ(joints.size(), 3u);
    // The gear comes first in the file but needs its two joints to exist when Box2D creates it.
    // The loader therefore has to create it last and still list it at its place in the file. The
    // check also guards the cast below.
    ASSERT_EQ(joints[0]->GetType(), e_gearJoint);
    auto* gear = static_cast<b2GearJoint*>(joints[0]);
    EXPECT_EQ(gear->GetJoint1(), joints[1]);
    EXPECT_EQ(gear->GetJoint2(), joints[2]);
    EXPECT_FLOAT_EQ(gear->GetRatio(), 2.0f);
    EXPECT_EQ(scene.world.GetJointCount(), 3);
}

TEST_F(FullSceneTest, KeepsImagesAsPlainData) {
    ASSERT_EQ(scene.loader.images().size(), 1u);
    const rube::SceneImage& image = scene.loader.images()[0];
    // The file refers to the body by number; the loader has turned that into the pointer.
    EXPECT_EQ(image.body, bodies[1]);
    EXPECT_EQ(image.name, "robot image");
    EXPECT_EQ(image.file, "images/robot.png");
    EXPECT_FLOAT_EQ(image.scale, 1.0f);
    EXPECT_FLOAT_EQ(image.opacity, 1.0f);
    EXPECT_EQ(image.filter, 1);
    EXPECT_EQ(image.colorTint, (rube::Color{255, 128, 0, 255}));
    EXPECT_EQ(image.corners.size(), 4u);
    EXPECT_EQ(image.glDrawElements, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    // The draw list uses the indices 0 to 3 as two triangles, and eight numbers are an x and a y
    // for each of those four points.
    EXPECT_EQ(image.glVertexPointer.size(), 8u);
    EXPECT_TRUE(scene.loader.warnings().empty());
}

TEST_F(FullSceneTest, ASecondReadReplacesTheLookUps) {
    // A second world, so the first one and its bodies still exist while the loader moves on.
    TestScene other;
    ASSERT_TRUE(scene.loader.readFromString(R"({"body": [{"name": "solo"}]})", scene.error, &other.world));
    EXPECT_EQ(scene.loader.getBodyByName("robot"), nullptr);
    EXPECT_NE(scene.loader.getBodyByName("solo"), nullptr);
    // The first world is alive, yet its properties are gone from the loader. Look-ups cover the
    // latest successful read only, so a caller has to fetch what it needs before reading again.
    EXPECT_EQ(scene.loader.getCustomInt(&scene.world, "level", 0), 0);
}

TEST(SceneFileTest, ReadsEveryJointTypeTheEditorExports) {
    TestScene scene;
    ASSERT_TRUE(scene.loader.readFromFile(fixturePath("joints.json"), scene.error, &scene.world))
        << scene.error;
    // The joints in the file are named after their types, so the name serves as the key. "rope"
    // expects a distance joint, the same as "distance".
    const std::pair<const char*, b2JointType> expected[] = {
        {"revolute", e_revoluteJoint}, {"prismatic", e_prismaticJoint},
        {"distance", e_distanceJoint}, {"rope", e_distanceJoint},
        {"wheel", e_wheelJoint},       {"weld", e_weldJoint},
        {"friction", e_frictionJoint}, {"motor", e_motorJoint},
        {"mouse", e_mouseJoint},       {"pulley", e_pulleyJoint},
        {"gear", e_gearJoint}};
    for (const auto& [name, type] : expected) {
        b2Joint* joint = scene.loader.getJointByName(name);
        ASSERT_NE(joint, nullptr) << name;
        EXPECT_EQ(joint->GetType(), type) << name;
    }
    // One joint for each of the 11 entries, so the loader made no extra ones.
    EXPECT_EQ(scene.world.GetJointCount(), 11);
    // One simulated second. A badly set up joint can produce NaN or infinite positions once it is
    // solved, which the next line looks for.
    for (int step = 0; step < 60; ++step) scene.world.Step(1.0f / 60.0f, 8, 3);
    for (b2Body* body : scene.loader.getAllBodies()) EXPECT_TRUE(body->GetPosition().IsValid());
}

TEST(SceneFileTest, NamesTheFileThatCannotBeRead) {
    TestScene scene;
    EXPECT_FALSE(scene.loader.readFromFile(fixturePath("missing.json"), scene.error, &scene.world));
    EXPECT_NE(scene.error.find("missing.json: cannot open"), std::string::npos) << scene.error;

    // This file can be opened but not parsed. The parser's message must still be led by the file's
    // name, as the text alone would not say which file was broken.
    EXPECT_FALSE(scene.loader.readFromFile(fixturePath("truncated.json"), scene.error, &scene.world));
    EXPECT_NE(scene.error.find("truncated.json: JSON error at offset"), std::string::npos) << scene.error;
    EXPECT_EQ(scene.world.GetBodyCount(), 0);
}

// Box2D answers null for bodies created during a step; the loader must refuse rather than use them.
class ReadingContactListener : public b2ContactListener {
public:
    explicit ReadingContactListener(b2World& world) : world_(world) {}
    // Box2D calls this in the middle of Step, while the world is locked, which is the moment the
    // test needs.
    void BeginContact(b2Contact*) override {
        answered = loader.readFromString(R"({"body": [{"type": 2}]})", error, &world_);
        called = true;
    }

    rube::SceneLoader loader;
    std::string error;
    bool called = false;
    // Starts as true so that a refusal has to set it to false. `called` separately shows that the
    // callback ran at all.
    bool answered = true;

private:
    b2World& world_;
};

TEST(SceneFileTest, RefusesANullOrSteppingWorld) {
    rube::SceneLoader loader;
    std::string error;
    // The text is a valid empty scene, so the missing world is the only reason to fail.
    EXPECT_FALSE(loader.readFromString("{}", error, nullptr));
    EXPECT_EQ(error, "no world to read into");

    TestScene scene;
    // Both circles sit at the origin and overlap, so the first step begins a contact. "awake" is
    // needed: bodies start asleep without it, and Box2D does not update a contact when neither
    // body is awake.
    ASSERT_TRUE(scene.read(R"({"body": [
        {"type": 2, "awake": true, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"type": 0, "fixture": [{"circle": {"radius": 1}}]}]})"))
        << scene.error;
    ReadingContactListener listener(scene.world);
    // The world keeps only the pointer, so the listener has to outlive the step below.
    scene.world.SetContactListener(&listener);
    scene.world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_TRUE(listener.called);
    EXPECT_FALSE(listener.answered);
    EXPECT_EQ(listener.error, "the world is in the middle of a step");
    // A third body would mean that the refused read had still created one.
    EXPECT_EQ(scene.world.GetBodyCount(), 2);
}

TEST(SceneFileTest, KeepsTheHumanReadableFloatsOption) {
    // The getter reports the constructor's argument, and true when none is given.
    EXPECT_FALSE(rube::SceneLoader(false).useHumanReadableFloats());
    EXPECT_TRUE(rube::SceneLoader().useHumanReadableFloats());
}

}  // namespace

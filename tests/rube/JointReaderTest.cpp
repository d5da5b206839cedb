/*
 * Reads one scene per joint type from JSON and checks that the loader turns the file's keys into
 * the matching Box2D joint. Each case of the table pairs the joint's text with the expected type
 * and a function that inspects the result. The shared test builds the scene, checks the type,
 * calls that function and then steps the world to see that the joint can be simulated. A separate
 * test covers body indices, look-up by name and custom properties.
 */
#include <gtest/gtest.h>

#include "TestScene.h"

namespace {

// A static ground and two dynamic discs of 1 kg/m^2 at (0, 0) and (2, 0) for the joints to connect.
std::string sceneWithJoints(const std::string& joints) {
    // Joints refer to bodies by index: the ground is 0 and the discs are 1 and 2. The plain 0
    // given as a position stands for the vector (0, 0). `joints` is pasted between the brackets,
    // so it can hold several joints separated by commas.
    return R"({"body": [
        {"type": 0, "name": "ground"},
        {"type": 2, "position": 0, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"type": 2, "position": {"x": 2, "y": 0}, "fixture": [{"density": 1, "circle": {"radius": 1}}]}],
        "joint": [)" +
           joints + "]}";
}

// `type` is the joint Box2D ends up with, which need not be the one the file names: a rope becomes
// a distance joint.
struct JointCase {
    const char* name;
    const char* json;
    b2JointType type;
    // Casts straight down to the concrete joint, so it may be called only once the type has been
    // checked. The lambdas in the table capture nothing and so convert to this plain pointer.
    void (*check)(b2Joint* joint);
};

// Makes GoogleTest print the case's name in place of the struct's bytes.
void PrintTo(const JointCase& c, std::ostream* out) {
    *out << c.name;
}

const JointCase kJointCases[] = {
    {"Revolute",
     R"({"type": "revolute", "name": "j", "bodyA": 1, "bodyB": 2, "anchorA": {"x": 1, "y": 0}, "anchorB": {"x": -1, "y": 0},
         "refAngle": 0.5, "enableLimit": true, "lowerLimit": -1, "upperLimit": 1, "enableMotor": true,
         "motorSpeed": 2, "maxMotorTorque": 10, "collideConnected": true})",
     e_revoluteJoint,
     [](b2Joint* joint) {
         // The values in the text differ from Box2D's defaults of zero and false, so a key that
         // was not read shows up here.
         auto* revolute = static_cast<b2RevoluteJoint*>(joint);
         EXPECT_EQ(revolute->GetLocalAnchorA(), b2Vec2(1.0f, 0.0f));
         EXPECT_EQ(revolute->GetLocalAnchorB(), b2Vec2(-1.0f, 0.0f));
         EXPECT_FLOAT_EQ(revolute->GetReferenceAngle(), 0.5f);
         EXPECT_TRUE(revolute->IsLimitEnabled());
         EXPECT_FLOAT_EQ(revolute->GetLowerLimit(), -1.0f);
         EXPECT_FLOAT_EQ(revolute->GetUpperLimit(), 1.0f);
         EXPECT_TRUE(revolute->IsMotorEnabled());
         EXPECT_FLOAT_EQ(revolute->GetMotorSpeed(), 2.0f);
         EXPECT_FLOAT_EQ(revolute->GetMaxMotorTorque(), 10.0f);
         EXPECT_TRUE(revolute->GetCollideConnected());
     }},
    {"Prismatic",
     R"({"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 2}, "refAngle": 0.25,
         "enableLimit": true, "lowerLimit": -0.5, "upperLimit": 1.5, "enableMotor": true, "maxMotorForce": 20,
         "motorSpeed": -1})",
     e_prismaticJoint,
     [](b2Joint* joint) {
         auto* prismatic = static_cast<b2PrismaticJoint*>(joint);
         // The file's axis (0, 2) comes back as (0, 1), because Box2D normalizes it when it
         // creates the joint.
         EXPECT_EQ(prismatic->GetLocalAxisA(), b2Vec2(0.0f, 1.0f));
         EXPECT_FLOAT_EQ(prismatic->GetReferenceAngle(), 0.25f);
         EXPECT_FLOAT_EQ(prismatic->GetLowerLimit(), -0.5f);
         EXPECT_FLOAT_EQ(prismatic->GetUpperLimit(), 1.5f);
         EXPECT_FLOAT_EQ(prismatic->GetMaxMotorForce(), 20.0f);
         EXPECT_FLOAT_EQ(prismatic->GetMotorSpeed(), -1.0f);
     }},
    {"PrismaticWithTheOlderAxisKey",
     R"({"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxis1": {"x": 1, "y": 0}})", e_prismaticJoint,
     [](b2Joint* joint) {
         EXPECT_EQ(static_cast<b2PrismaticJoint*>(joint)->GetLocalAxisA(), b2Vec2(1.0f, 0.0f));
     }},
    {"RigidDistance", R"({"type": "distance", "bodyA": 1, "bodyB": 2, "length": 2})", e_distanceJoint,
     [](b2Joint* joint) {
         auto* distance = static_cast<b2DistanceJoint*>(joint);
         EXPECT_FLOAT_EQ(distance->GetLength(), 2.0f);
         // With no frequency in the file the joint is a rod: both limits equal the length and
         // there is no stiffness. The discs' centres are 2 apart, so it starts at its own length.
         EXPECT_FLOAT_EQ(distance->GetMinLength(), 2.0f);
         EXPECT_FLOAT_EQ(distance->GetMaxLength(), 2.0f);
         EXPECT_EQ(distance->GetStiffness(), 0.0f);
     }},
    {"SpringDistance",
     R"({"type": "distance", "bodyA": 1, "bodyB": 2, "length": 2, "frequency": 4, "dampingRatio": 0.5})",
     e_distanceJoint,
     [](b2Joint* joint) {
         auto* distance = static_cast<b2DistanceJoint*>(joint);
         // Two bodies of pi kg each: effective mass pi / 2, omega = 8 pi.
         const float mass = b2_pi / 2.0f;
         // The file gives 4 Hz, Box2D 2.4 takes stiffness and damping. The mass is 1 / (1/pi +
         // 1/pi) = pi/2, about 1.571, and omega about 25.13, which gives a stiffness of about
         // 992.2 and a damping of about 39.48.
         const float omega = 2.0f * b2_pi * 4.0f;
         EXPECT_NEAR(distance->GetStiffness(), mass * omega * omega, 1e-2f);
         EXPECT_NEAR(distance->GetDamping(), 2.0f * mass * 0.5f * omega, 1e-3f);
         EXPECT_FLOAT_EQ(distance->GetLength(), 2.0f);
         // A spring must be free to stretch, so its upper limit stays huge where the rod's equals
         // its length.
         EXPECT_GT(distance->GetMaxLength(), 1e6f);
     }},
    {"RopeAsADistanceJoint", R"({"type": "rope", "bodyA": 1, "bodyB": 2, "maxLength": 3})", e_distanceJoint,
     [](b2Joint* joint) {
         auto* distance = static_cast<b2DistanceJoint*>(joint);
         // Only the upper limit holds, so the bodies can move freely at up to 3 apart. The lower
         // limit is at most b2_linearSlop and not exactly 0, since Box2D does not let it go below
         // that, and without stiffness nothing pulls them back.
         EXPECT_FLOAT_EQ(distance->GetMaxLength(), 3.0f);
         EXPECT_LE(distance->GetMinLength(), b2_linearSlop);
         EXPECT_EQ(distance->GetStiffness(), 0.0f);
     }},
    {"Wheel",
     R"({"type": "wheel", "bodyA": 1, "bodyB": 2, "localAxisA": {"x": 0, "y": 1}, "enableMotor": true,
         "motorSpeed": 3, "maxMotorTorque": 5, "springFrequency": 2, "springDampingRatio": 0.7})",
     e_wheelJoint,
     [](b2Joint* joint) {
         auto* wheel = static_cast<b2WheelJoint*>(joint);
         EXPECT_EQ(wheel->GetLocalAxisA(), b2Vec2(0.0f, 1.0f));
         EXPECT_TRUE(wheel->IsMotorEnabled());
         EXPECT_FLOAT_EQ(wheel->GetMotorSpeed(), 3.0f);
         EXPECT_FLOAT_EQ(wheel->GetMaxMotorTorque(), 5.0f);
         // Frequency and damping ratio are converted with the masses of the bodies, so only the
         // sign is checked here; the exact formula is checked for the distance spring.
         EXPECT_GT(wheel->GetStiffness(), 0.0f);
         EXPECT_GT(wheel->GetDamping(), 0.0f);
     }},
    {"Motor",
     R"({"type": "motor", "bodyA": 0, "bodyB": 1, "linearOffset": {"x": 1, "y": 2}, "refAngle": 0.5,
         "maxForce": 30, "maxTorque": 40, "correctionFactor": 0.3})",
     e_motorJoint,
     [](b2Joint* joint) {
         auto* motor = static_cast<b2MotorJoint*>(joint);
         EXPECT_EQ(motor->GetLinearOffset(), b2Vec2(1.0f, 2.0f));
         // A motor joint has no reference angle, so the file's "refAngle" becomes its angular
         // offset.
         EXPECT_FLOAT_EQ(motor->GetAngularOffset(), 0.5f);
         EXPECT_FLOAT_EQ(motor->GetMaxForce(), 30.0f);
         EXPECT_FLOAT_EQ(motor->GetMaxTorque(), 40.0f);
         EXPECT_FLOAT_EQ(motor->GetCorrectionFactor(), 0.3f);
     }},
    {"MotorFromBefore17KeepsTheOffsetAsAnchorA",
     R"({"type": "motor", "bodyA": 0, "bodyB": 1, "anchorA": {"x": -3, "y": 0.5}, "maxForce": 30})",
     e_motorJoint,
     [](b2Joint* joint) {
         // Without "linearOffset" the reader falls back on "anchorA". In the next case both are
         // given and the offset is (0, 0): it must still win, so the choice has to depend on
         // whether the key is there and not on its value.
         EXPECT_EQ(static_cast<b2MotorJoint*>(joint)->GetLinearOffset(), b2Vec2(-3.0f, 0.5f));
     }},
    {"MotorWithBothKeysTakesTheLinearOffset",
     R"({"type": "motor", "bodyA": 0, "bodyB": 1, "anchorA": {"x": -3, "y": 0.5},
         "linearOffset": {"x": 0, "y": 0}})",
     e_motorJoint,
     [](b2Joint* joint) { EXPECT_EQ(static_cast<b2MotorJoint*>(joint)->GetLinearOffset(), b2Vec2_zero); }},
    {"Weld",
     R"({"type": "weld", "bodyA": 1, "bodyB": 2, "refAngle": 0.1, "frequency": 5, "dampingRatio": 0.2})",
     e_weldJoint,
     [](b2Joint* joint) {
         auto* weld = static_cast<b2WeldJoint*>(joint);
         EXPECT_FLOAT_EQ(weld->GetReferenceAngle(), 0.1f);
         // The weld's spring is angular, and its frequency is converted with the moments of
         // inertia; again only the sign is checked.
         EXPECT_GT(weld->GetStiffness(), 0.0f);
         EXPECT_GT(weld->GetDamping(), 0.0f);
     }},
    {"Friction", R"({"type": "friction", "bodyA": 0, "bodyB": 1, "maxForce": 7, "maxTorque": 8})",
     e_frictionJoint,
     [](b2Joint* joint) {
         auto* friction = static_cast<b2FrictionJoint*>(joint);
         EXPECT_FLOAT_EQ(friction->GetMaxForce(), 7.0f);
         EXPECT_FLOAT_EQ(friction->GetMaxTorque(), 8.0f);
     }},
    {"Mouse",
     R"({"type": "mouse", "bodyA": 0, "bodyB": 1, "target": {"x": 0.5, "y": 1}, "maxForce": 100, "frequency": 5,
         "dampingRatio": 0.7})",
     e_mouseJoint,
     [](b2Joint* joint) {
         auto* mouse = static_cast<b2MouseJoint*>(joint);
         EXPECT_EQ(mouse->GetTarget(), b2Vec2(0.5f, 1.0f));
         EXPECT_FLOAT_EQ(mouse->GetMaxForce(), 100.0f);
         // The frequency of 5 has to arrive as stiffness, without which the joint would not act as
         // a spring toward its target.
         EXPECT_GT(mouse->GetStiffness(), 0.0f);
     }},
    {"Pulley",
     R"({"type": "pulley", "bodyA": 1, "bodyB": 2, "groundAnchorA": {"x": 0, "y": 5}, "groundAnchorB": {"x": 2, "y": 5},
         "lengthA": 5, "lengthB": 5, "ratio": 1.5})",
     e_pulleyJoint,
     [](b2Joint* joint) {
         auto* pulley = static_cast<b2PulleyJoint*>(joint);
         // The ground anchors lie 5 above the discs' centres, which agrees with both lengths of 5.
         EXPECT_EQ(pulley->GetGroundAnchorA(), b2Vec2(0.0f, 5.0f));
         EXPECT_EQ(pulley->GetGroundAnchorB(), b2Vec2(2.0f, 5.0f));
         EXPECT_FLOAT_EQ(pulley->GetLengthA(), 5.0f);
         EXPECT_FLOAT_EQ(pulley->GetLengthB(), 5.0f);
         EXPECT_FLOAT_EQ(pulley->GetRatio(), 1.5f);
     }},
    {"GearBeforeTheJointsItCouples",
     R"({"type": "gear", "bodyA": 1, "bodyB": 2, "joint1": 1, "joint2": 2, "ratio": -2},
        {"type": "revolute", "bodyA": 0, "bodyB": 1},
        {"type": "prismatic", "bodyA": 0, "bodyB": 2, "localAxisA": {"x": 1, "y": 0}})",
     e_gearJoint,
     [](b2Joint* joint) {
         // The gear names its joints by file index, 1 and 2, and both come after it in the text.
         // Box2D needs them to exist when it creates the gear, so the reader has to make the gear
         // last. It must still be listed first, because the test takes the joint at index 0.
         auto* gear = static_cast<b2GearJoint*>(joint);
         EXPECT_EQ(gear->GetJoint1()->GetType(), e_revoluteJoint);
         EXPECT_EQ(gear->GetJoint2()->GetType(), e_prismaticJoint);
         EXPECT_FLOAT_EQ(gear->GetRatio(), -2.0f);
     }},
};

class JointReaderTest : public ::testing::TestWithParam<JointCase> {};

TEST_P(JointReaderTest, CreatesTheJointWithItsKeys) {
    TestScene scene;
    ASSERT_TRUE(scene.read(sceneWithJoints(GetParam().json))) << scene.error;
    b2Joint* joint = scene.loader.getAllJoints().at(0);
    // Has to stop the test on a wrong type: the static_cast inside the check would be undefined
    // behaviour on another joint.
    ASSERT_EQ(joint->GetType(), GetParam().type);
    GetParam().check(joint);
    // Joint data the solver cannot handle tends to show only in motion. After ten steps a position
    // that is infinite or not a number fails IsValid.
    for (int step = 0; step < 10; ++step) scene.world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_TRUE(scene.loader.getAllBodies()[1]->GetPosition().IsValid());
}

// The case names are used as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Joints, JointReaderTest, ::testing::ValuesIn(kJointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ends are given as 2 and 0, higher index first, so swapped ends or indices shifted by one
// would both show.
TEST(JointEndsTest, ConnectsTheBodiesAtTheirFileIndices) {
    TestScene scene;
    ASSERT_TRUE(scene.read(sceneWithJoints(R"({"type": "weld", "bodyA": 2, "bodyB": 0, "name": "glue",
        "customProperties": [{"name": "strength", "float": 4}]})")))
        << scene.error;
    std::vector<b2Body*> bodies = scene.loader.getAllBodies();
    b2Joint* joint = scene.loader.getJointByName("glue");
    // Stops the test before a null joint is dereferenced.
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), bodies[2]);
    EXPECT_EQ(joint->GetBodyB(), bodies[0]);
    // The default passed is 0, so the 4 can only come from the joint's own properties.
    EXPECT_FLOAT_EQ(scene.loader.getCustomFloat(joint, "strength", 0.0f), 4.0f);
}

}  // namespace

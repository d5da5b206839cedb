/*
 * Feeds the scene loader broken scene texts and checks that a failed read explains itself and
 * changes nothing. A table holds the broken inputs, most of them built by small string helpers
 * that keep the rest of the scene valid. The parameterised test first loads a good scene, then
 * reads one broken text through the same loader into the same world. It compares the error text,
 * the body and joint counts, two world flags and a name look-up with what the good read left
 * behind. The good read has to come first, since an empty world would have little to lose.
 */
#include <gtest/gtest.h>

#include "TestScene.h"

namespace {

// One row of the table. `name` becomes the suffix of the test's name, so it has to be unique and
// made of letters and digits. `name` and `message` are bare pointers and rely on string literals,
// which live as long as the program.
struct MalformedCase {
    const char* name;
    // Owns its text because many rows are put together at start-up, and because a std::string can
    // carry a NUL byte in the middle or at the end.
    std::string json;
    // It is looked for as a substring, so a row pins down only the wording it cares about, such as
    // the path "body 0, fixture 1" or the offending value.
    const char* message;  // a part of the error message
};

// gtest finds this function through the argument's namespace, so it must stay beside
// MalformedCase. A failing case then prints as its short name instead of a dump of the object's
// bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

// Two bodies with fixtures and a joint between them, then `rest` (more body entries and the joints).
std::string validBodiesThen(const std::string& rest) {
    // The literal stops inside the "body" array, so `rest` has to supply the closing bracket. With
    // `], "joint": [...]` there are bodies 0 and 1, which is why a joint naming body 5 is "outside
    // 0..1". With `, {"type": 7}]` a third body follows, and the fault appears only after two good
    // ones. Both flags are false, the opposite of what the test expects of the world afterwards,
    // so a loader that applied them before finding the fault would be caught.
    return R"({"allowSleep": false, "warmStarting": false, "body": [
        {"type": 2, "fixture": [{"density": 1, "chain": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 0]}}}]},
        {"type": 2, "fixture": [{"density": 1, "circle": {"radius": 1}}]})" +
           rest + "}";
}

// Pastes the text between the braces of a single body, so errors inside it are reported under
// "body 0". The argument is raw JSON and needs its own quotes around keys.
std::string bodyWith(const std::string& fixtureOrKeys) {
    return R"({"body": [{)" + fixtureOrKeys + "}]}";
}

// The coordinates are pasted in as JSON array contents, not parsed as numbers, so a row can give a
// hex float string or lists of unequal length. The points pair up by index: "0, 2, 1, 2, 0" with
// "0, 0, 1, 2, 2" walks (0,0), (2,0), (1,1), (2,2), (0,2), and the dent at (1,1) makes it concave.
// In the welded row, (1,0) and (1.001,0) are only 0.001 apart.
std::string polygon(const std::string& xs, const std::string& ys) {
    return bodyWith(R"("fixture": [{"polygon": {"vertices": {"x": [)" + xs + R"(], "y": [)" + ys + "]}}}]");
}

// The brackets balance, so the depth is what the loader has to object to. The table asks for
// 100000 levels, enough that a parser recursing without a limit could run out of stack before it
// reported anything.
std::string deeplyNested(int depth) {
    return R"({"customProperties": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Runs while the table below is being initialised, so full.json is read before the first test
// starts.
std::string truncatedFullScene() {
    std::string text = fixtureText("full.json");
    // Half of a JSON object lacks its closing brace, so the cut text cannot parse wherever the
    // middle happens to fall.
    return text.substr(0, text.size() / 2);
}

// The NUL row passes its length, 13, because the text is 12 characters plus the NUL, and a plain
// literal would end before it. In "ab\xC3\x28" the byte C3 opens a two-byte sequence that 28
// cannot continue, hence "byte 2". FF000000 is a finite float, -2^127, so it fails on range and
// not as infinite. In the inertia rounding row, mass times squared distance is about 3.1e6, where
// floats are 0.25 apart, while the circle's own share is about 1.6e-8. In the row after it, mass 2
// at distance 1 already needs an inertia of 2, but 1 is given.
const MalformedCase kMalformedCases[] = {
    {"Truncated", truncatedFullScene(), "JSON error at offset"},
    {"Empty", "", "JSON error at offset 0: The document is empty."},
    {"NotAnObject", "[1, 2]", "the scene is not a JSON object"},
    {"NulByte", std::string("{\"body\": []}\0", 13), "NUL byte"},
    {"Utf8CutOffAtTheEnd", "{\"body\": [{\"name\": \"\xF4", "Missing a closing quotation mark"},
    {"InvalidUtf8InAName", "{\"body\": [{\"name\": \"ab\xC3\x28\"}]}",
     "body 0, \"name\": invalid UTF-8 at byte 2"},
    {"SurrogateInAPropertyName", "{\"customProperties\": [{\"name\": \"\xED\xA0\x80\", \"int\": 1}]}",
     "custom property 0, \"name\": invalid UTF-8 at byte 0"},
    {"DeepNesting", deeplyNested(100000), "nesting deeper than 32 levels"},
    {"BodiesNotAnArray", R"({"body": {}})", "\"body\": expected an array, got an object"},
    {"BodyNotAnObject", R"({"body": [3]})", "body 0, is not an object"},
    {"WrongTypeForAFloat", bodyWith(R"("angle": true)"),
     "body 0, \"angle\": expected a number or a hex float string, got a boolean"},
    {"WrongTypeForABool", bodyWith(R"("bullet": 1)"), "body 0, \"bullet\": expected a boolean"},
    {"WrongTypeForAVector", bodyWith(R"("position": [1, 2])"), "\"position\": expected a vector {x, y}"},
    {"NonZeroNumberForAVector", bodyWith(R"("position": 1)"),
     "\"position\": expected a vector or the number 0"},
    {"VectorWithoutY", bodyWith(R"("position": {"x": 1})"), "needs both \"x\" and \"y\""},
    {"NaNHexFloat", bodyWith(R"("angle": "7FC00000")"), "body 0, \"angle\": \"7FC00000\" is NaN"},
    {"InfiniteHexFloat", bodyWith(R"("position": {"x": "ff800000", "y": 0})"), "\"ff800000\" is infinite"},
    {"ShortHexFloat", bodyWith(R"("angle": "3FC0000")"), "is not 8 hex digits of a float"},
    {"NonHexFloat", bodyWith(R"("angle": "3FC0000G")"), "is not 8 hex digits of a float"},
    {"NumberBeyondAFloat", bodyWith(R"("angle": 1e39)"), "is out of a float's range"},
    {"HugeHexFloat", bodyWith(R"("angularVelocity": "FF000000")"),
     "\"angularVelocity\": -1.70141183e+38 is beyond 1e+18"},
    {"PositionTooFar", bodyWith(R"("position": {"x": 2e6, "y": 0})"),
     "\"position\": 2000000 is beyond 1000000"},
    {"HugePolygon", polygon("-5, 5, 5, -5", "-0.5, \"FF000000\", 0.5, 0.5"),
     "\"vertices\": -1.70141183e+38 is beyond"},
    {"BodyTypeOutOfRange", bodyWith(R"("type": 3)"), "body 0, \"type\": 3 is outside 0..2"},
    {"FractionalBodyType", bodyWith(R"("type": 1.5)"), "\"type\": 1.5 is not a whole number"},
    {"NegativeDamping", bodyWith(R"("linearDamping": -1)"), "\"linearDamping\": -1 is below 0"},
    {"NegativeDensity",
     bodyWith(R"("fixture": [{"circle": {"radius": 1}}, {"density": -1, "circle": {"radius": 1}}])"),
     "body 0, fixture 1, \"density\": -1 is below 0"},
    {"NegativeFriction", bodyWith(R"("fixture": [{"friction": -0.5, "circle": {"radius": 1}}])"),
     "\"friction\""},
    {"CategoryBitsBeyond16Bits",
     bodyWith(R"("fixture": [{"filter-categoryBits": 65536, "circle": {"radius": 1}}])"),
     "\"filter-categoryBits\": 65536 is outside 0..65535"},
    {"ZeroRadius", bodyWith(R"("fixture": [{"circle": {"radius": 0}}])"), "fixture 0, circle, \"radius\""},
    {"NoShape", bodyWith(R"("fixture": [{"density": 1}])"), "has no shape"},
    {"TwoShapes",
     bodyWith(
         R"("fixture": [{"circle": {"radius": 1}, "edge": {"vertex1": 0, "vertex2": {"x": 1, "y": 0}}}])"),
     "holds two shapes"},
    {"ConcavePolygon", polygon("0, 2, 1, 2, 0", "0, 0, 1, 2, 2"), "polygon is not convex"},
    {"NineVertexPolygon",
     polygon("1, 0.77, 0.17, -0.5, -0.94, -0.94, -0.5, 0.17, 0.77",
             "0, 0.64, 0.98, 0.87, 0.34, -0.34, -0.87, -0.98, -0.64"),
     "a polygon has 3 to 8 vertices, not 9"},
    {"CollinearPolygon", polygon("0, 1, 2", "0, 0, 0"), "polygon is not convex"},
    {"PolygonWithACollinearVertex", polygon("0, 1, 2, 2, 0", "0, 0, 0, 1, 1"), "polygon is not convex"},
    {"SelfCrossingPolygon", polygon("0, 1, 0, 1", "0, 1, 1, 0"), "polygon is not convex"},
    {"WeldedPolygonVertices", polygon("0, 1, 1.001, 0", "0, 0, 0, 1"), "coincide"},
    {"OneVertexPolygon", polygon("0", "0"), "not 1"},
    {"UnevenVertexArrays", polygon("0, 1, 1", "0, 1"), "3 x values but 2 y values"},
    {"ShortChain", bodyWith(R"("fixture": [{"chain": {"vertices": {"x": [0], "y": [0]}}}])"),
     "at least 2 vertices"},
    {"CrowdedChain",
     bodyWith(R"("fixture": [{"chain": {"vertices": {"x": [0, 1, 1.001], "y": [0, 0, 0]}}}])"), "vertices 1"},
    {"ShortLoop", bodyWith(R"("fixture": [{"loop": {"vertices": {"x": [0, 1], "y": [0, 0]}}}])"),
     "at least 3"},
    {"PointEdge", bodyWith(R"("fixture": [{"edge": {"vertex1": 0, "vertex2": 0}}])"), "closer than"},
    {"MassOverflow", bodyWith(R"("type": 2, "fixture": [{"density": 1e18, "circle": {"radius": 1e6}}])"),
     "the body's mass overflows a float"},
    {"InertiaLostToRounding",
     bodyWith(
         R"("type": 2, "fixture": [{"density": 1, "circle": {"center": {"x": 100000, "y": 0}, "radius": 0.01}}])"),
     "loses its rotational inertia to rounding"},
    {"InertiaBelowTheCentresShare",
     bodyWith(R"("type": 2, "massData-mass": 2, "massData-center": {"x": 1, "y": 0}, "massData-I": 1)"),
     "\"massData-I\""},
    {"CustomPropertyWithoutAValue", bodyWith(R"("customProperties": [{"name": "x"}])"),
     "body 0, custom property 0, \"x\", has no value"},
    {"CustomPropertyWithTwoValues", bodyWith(R"("customProperties": [{"name": "x", "int": 1, "float": 2}])"),
     "holds both"},
    {"FractionalIntProperty", bodyWith(R"("customProperties": [{"name": "x", "int": 1.5}])"),
     "not a whole number"},
    {"ColourComponentTooBig", bodyWith(R"("customProperties": [{"name": "x", "color": [1, 2, 300, 4]}])"),
     "outside 0..255"},
    {"JointBodyOutOfRange", validBodiesThen(R"(], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 5}])"),
     "joint 0, \"bodyB\": 5 is outside 0..1"},
    {"NegativeJointBody", validBodiesThen(R"(], "joint": [{"type": "weld", "bodyA": -1, "bodyB": 1}])"),
     "\"bodyA\": -1 is outside 0..1"},
    {"JointWithoutBodyA", validBodiesThen(R"(], "joint": [{"type": "weld", "bodyB": 1}])"),
     "needs \"bodyA\""},
    {"JointOnOneBody", validBodiesThen(R"(], "joint": [{"type": "weld", "bodyA": 1, "bodyB": 1}])"),
     "are the same body"},
    {"UnknownJointType", validBodiesThen(R"(], "joint": [{"type": "spring", "bodyA": 0, "bodyB": 1}])"),
     "unknown joint type \"spring\""},
    {"JointTypeNotAString", validBodiesThen(R"(], "joint": [{"type": 3, "bodyA": 0, "bodyB": 1}])"),
     "\"type\": expected a string"},
    {"JointWithoutType", validBodiesThen(R"(], "joint": [{"bodyA": 0, "bodyB": 1}])"), "needs a \"type\""},
    {"RevoluteLimitsReversed",
     validBodiesThen(
         R"(], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1, "lowerLimit": 1, "upperLimit": -1}])"),
     "\"lowerLimit\" is above \"upperLimit\""},
    {"PrismaticWithoutAxis",
     validBodiesThen(R"(], "joint": [{"type": "prismatic", "bodyA": 0, "bodyB": 1}])"), "has no direction"},
    {"PulleyRatioZero",
     validBodiesThen(R"(], "joint": [{"type": "pulley", "bodyA": 0, "bodyB": 1, "ratio": 0}])"), "\"ratio\""},
    {"MotorCorrectionAboveOne",
     validBodiesThen(R"(], "joint": [{"type": "motor", "bodyA": 0, "bodyB": 1, "correctionFactor": 2}])"),
     "\"correctionFactor\""},
    {"GearOnAWeld", validBodiesThen(R"(], "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1},
        {"type": "revolute", "bodyA": 0, "bodyB": 1}, {"type": "gear", "joint1": 0, "joint2": 1, "ratio": 1}])"),
     "joint 2, \"joint1\": joint 0 is not a revolute or prismatic joint"},
    {"GearOnAMissingJoint", validBodiesThen(R"(], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1},
        {"type": "gear", "joint1": 0, "joint2": 9, "ratio": 1}])"),
     "\"joint2\": 9 is outside 0..1"},
    {"GearOnAGear", validBodiesThen(R"(], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1},
        {"type": "gear", "joint1": 0, "joint2": 2}, {"type": "gear", "joint1": 0, "joint2": 1}])"),
     "is not a revolute or prismatic joint"},
    {"GearOnAStaticBody",
     validBodiesThen(R"(, {"type": 0}], "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1},
        {"type": "revolute", "bodyA": 0, "bodyB": 2}, {"type": "gear", "joint1": 0, "joint2": 1}])"),
     "\"joint2\": joint 1 moves a body that is not dynamic"},
    {"GearOnAnInactiveBody", validBodiesThen(R"(, {"type": 0, "active": false}], "joint": [
        {"type": "revolute", "bodyA": 2, "bodyB": 0}, {"type": "revolute", "bodyA": 0, "bodyB": 1},
        {"type": "gear", "joint1": 0, "joint2": 1}])"),
     "\"joint1\": joint 0 has an inactive body"},
    {"LaterBodyFails", validBodiesThen(R"(, {"type": 7}])"), "body 2, \"type\": 7 is outside 0..2"},
};

// Holds no state of its own. The test builds a new TestScene for each row, so one row's damage
// cannot reach the next.
class MalformedSceneTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSceneTest, FailsWithAMessageAndLeavesTheWorldAsItWas) {
    TestScene scene;
    // The baseline: two bodies and one joint, with no world flags given, so those keep their
    // defaults. ASSERT ends the test here on failure, because the later comparisons mean nothing
    // without this scene.
    ASSERT_TRUE(scene.read(R"({"body": [{"name": "keeper", "type": 2}, {"type": 0}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1}]})"))
        << scene.error;
    // Kept to compare addresses later, which tells the original body from a new one created under
    // the same name.
    b2Body* keeper = scene.loader.getBodyByName("keeper");

    // Uses the same loader and world as the good read, so both the world's contents and the
    // loader's look-ups are at risk.
    EXPECT_FALSE(scene.read(GetParam().json));
    EXPECT_NE(scene.error.find(GetParam().message), std::string::npos) << scene.error;
    // If the two valid bodies ahead of a bad third one were left behind, the count here would be
    // 4.
    EXPECT_EQ(scene.world.GetBodyCount(), 2);
    EXPECT_EQ(scene.world.GetJointCount(), 1);
    // Rows built with validBodiesThen ask for false in both flags, so true shows that they were
    // not applied.
    EXPECT_TRUE(scene.world.GetAllowSleeping());
    EXPECT_TRUE(scene.world.GetWarmStarting());
    EXPECT_EQ(scene.loader.getBodyByName("keeper"), keeper) << "the earlier scene's look-ups stay";
    // Nothing is compared after this step. It is here so that a crash or a Box2D assertion caused
    // by damaged bodies or joints would fail the case.
    scene.world.Step(1.0f / 60.0f, 8, 3);
}

// The lambda names each instance after its row, so a single row can be picked with a gtest filter.
// Without it the instances would be numbered by position, and adding a row would shift them.
INSTANTIATE_TEST_SUITE_P(Malformed, MalformedSceneTest, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

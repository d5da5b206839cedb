/*
 * Reads small valid scenes, each built around a few keys, and checks what the loader makes of them
 * in the Box2D world and in its own look-ups. Each table row pairs a JSON text with a function
 * that inspects the result. The single parameterised test reads the text into a new scene and
 * calls that function only if the read succeeded. Rows cover given values as well as omitted keys,
 * where the expected defaults sometimes differ from Box2D's own.
 */
#include <gtest/gtest.h>

#include "TestScene.h"

namespace {

// One row: a scene and the function that judges it. The name is used in the test's name, so it has
// to be unique and free of spaces and punctuation.
struct KeysCase {
    const char* name;
    const char* json;
    // A plain function pointer, so the lambdas in the table can convert to it only while they
    // capture nothing. What a check needs has to come through `scene`.
    void (*check)(TestScene& scene);
};

// Must stay in the same namespace as KeysCase for gtest to find it. Otherwise a failing row would
// be shown as the raw bytes of its pointers.
void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.name;
}

// at() throws on an empty list, so a scene that unexpectedly made no body fails the test with an
// exception instead of reading past the end.
b2Body* firstBody(TestScene& scene) {
    return scene.loader.getAllBodies().at(0);
}

// For chains and loops, which make two fixtures, index 0 is the one that runs in the file's vertex
// order.
b2Fixture* firstFixture(TestScene& scene) {
    return TestScene::fixturesOf(firstBody(scene)).at(0);
}

// ASSERT cannot be used here because it returns without a value, and this function has to return a
// reference. A wrong type is therefore recorded but does not stop the cast, so pass only fixtures
// that ought to be chains.
const b2ChainShape& chainOf(b2Fixture* fixture) {
    EXPECT_EQ(fixture->GetType(), b2Shape::e_chain);
    return *static_cast<const b2ChainShape*>(fixture->GetShape());
}

const KeysCase kKeysCases[] = {
    {"WorldFlags",
     R"({"allowSleep": false, "autoClearForces": false, "warmStarting": false, "continuousPhysics": false,
         "subStepping": true, "stepsPerSecond": 30, "velocityIterations": 6, "positionIterations": 2,
         "gravity": {"x": 1, "y": -5}})",
     [](TestScene& scene) {
         // The five flags are given the opposite of Box2D's defaults, so a key that was ignored
         // would show up as a failure.
         EXPECT_FALSE(scene.world.GetAllowSleeping());
         EXPECT_FALSE(scene.world.GetAutoClearForces());
         EXPECT_FALSE(scene.world.GetWarmStarting());
         EXPECT_FALSE(scene.world.GetContinuousPhysics());
         EXPECT_TRUE(scene.world.GetSubStepping());
         // The file's gravity, (1, -5), must not reach the world, which keeps the (0, -10) it was
         // created with. The file's value is only reported through the settings below, for the
         // caller to use or not.
         EXPECT_EQ(scene.world.GetGravity(), b2Vec2(0.0f, -10.0f));
         const rube::WorldSettings& settings = scene.loader.worldSettings();
         EXPECT_EQ(settings.gravity, b2Vec2(1.0f, -5.0f));
         EXPECT_EQ(settings.stepsPerSecond, 30.0f);
         EXPECT_EQ(settings.velocityIterations, 6);
         EXPECT_EQ(settings.positionIterations, 2);
     }},
    {"OmittedWorldFlagsKeepTheWorlds", R"({})",
     [](TestScene& scene) {
         // An omitted flag has to leave the world's own setting alone; treating it as false would
         // turn these four off.
         EXPECT_TRUE(scene.world.GetAllowSleeping());
         EXPECT_TRUE(scene.world.GetAutoClearForces());
         EXPECT_TRUE(scene.world.GetWarmStarting());
         EXPECT_TRUE(scene.world.GetContinuousPhysics());
         EXPECT_EQ(scene.loader.worldSettings().gravity, b2Vec2(0.0f, -10.0f));
         // A scene without a "body" key is valid and creates nothing.
         EXPECT_EQ(scene.world.GetBodyCount(), 0);
     }},
    {"BodyDefaults", R"({"body": [{"type": 2}]})",
     [](TestScene& scene) {
         b2Body* body = firstBody(scene);
         EXPECT_EQ(body->GetType(), b2_dynamicBody);
         EXPECT_EQ(body->GetPosition(), b2Vec2_zero);
         // A body without an "awake" key starts asleep, although b2BodyDef starts bodies awake by
         // default. A scene that should move at once has to say so.
         EXPECT_FALSE(body->IsAwake());
         EXPECT_TRUE(body->IsSleepingAllowed());
         EXPECT_TRUE(body->IsEnabled());
         EXPECT_FALSE(body->IsBullet());
         EXPECT_FALSE(body->IsFixedRotation());
         EXPECT_EQ(body->GetGravityScale(), 1.0f);
         // A body without a name answers with an empty string, not with an error.
         EXPECT_EQ(scene.loader.getBodyName(body), "");
     }},
    {"BodyKeys",
     R"({"body": [{"type": 1, "name": "lift", "position": {"x": 1, "y": 2}, "angle": 0.25,
         "linearVelocity": {"x": 3, "y": 4}, "angularVelocity": 0.5, "linearDamping": 0.1, "angularDamping": 0.2,
         "gravityScale": 0.5, "awake": true, "allowSleep": false, "bullet": true, "fixedRotation": true,
         "active": false, "path": "stage/lift"}]})",
     [](TestScene& scene) {
         b2Body* body = firstBody(scene);
         // The file's numbers follow Box2D's order: 0 is static, 1 kinematic and 2 dynamic.
         EXPECT_EQ(body->GetType(), b2_kinematicBody);
         EXPECT_EQ(body->GetPosition(), b2Vec2(1.0f, 2.0f));
         EXPECT_FLOAT_EQ(body->GetAngle(), 0.25f);
         EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(3.0f, 4.0f));
         // This body also has a fixed rotation. b2Body::SetFixedRotation clears the angular
         // velocity, so 0.5 survives only if the flag is not set after the velocity.
         EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.5f);
         // 0.1 has no exact float form, so this comparison allows a few units in the last place
         // where a plain equality could fail on rounding.
         EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.1f);
         EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.2f);
         EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.5f);
         EXPECT_TRUE(body->IsAwake());
         EXPECT_FALSE(body->IsSleepingAllowed());
         EXPECT_TRUE(body->IsBullet());
         EXPECT_TRUE(body->IsFixedRotation());
         // The file's "active" key controls what Box2D calls enabled. The "path" key in the same
         // body has no check; it only has to be accepted.
         EXPECT_FALSE(body->IsEnabled());
         EXPECT_EQ(scene.loader.getBodyName(body), "lift");
     }},
    {"Utf8Names", R"({"body": [{"name": "ロボ", "customProperties": [{"name": "名前", "string": "é"}]}]})",
     [](TestScene& scene) {
         // Text beyond ASCII has to come through unchanged in three places: a body's name, a
         // property's name used for the look-up, and a string value.
         EXPECT_EQ(scene.loader.getBodyName(firstBody(scene)), "ロボ");
         EXPECT_EQ(scene.loader.getCustomString(firstBody(scene), "名前", ""), "é");
     }},
    {"HexFloatsInEitherCase",
     R"({"body": [{"position": {"x": "3FC00000", "y": "3fc00000"}, "angle": "bF000000"}]})",
     [](TestScene& scene) {
         // A hex string is the bit pattern of a 32-bit float. 3FC00000 has sign 0, exponent 127 (a
         // factor of 1) and a fraction of one half, which gives 1.5. Upper and lower case digits
         // have to give the same value.
         EXPECT_EQ(firstBody(scene)->GetPosition(), b2Vec2(1.5f, 1.5f));
         // In BF000000 the sign bit is set and the exponent is 126, a factor of one half, so the
         // value is -0.5. The text mixes cases within one number.
         EXPECT_EQ(firstBody(scene)->GetAngle(), -0.5f);
     }},
    {"PlainZeroForZeroVectors",
     R"({"body": [{"type": 2, "position": 0, "linearVelocity": 0,
         "fixture": [{"circle": {"center": 0, "radius": 1}}]}]})",
     [](TestScene& scene) {
         // A bare 0 is accepted where a vector belongs and means (0, 0).
         EXPECT_EQ(firstBody(scene)->GetPosition(), b2Vec2_zero);
         EXPECT_EQ(static_cast<const b2CircleShape*>(firstFixture(scene)->GetShape())->m_p, b2Vec2_zero);
     }},
    {"FixtureDefaults", R"({"body": [{"fixture": [{"circle": {"radius": 1}}]}]})",
     [](TestScene& scene) {
         b2Fixture* fixture = firstFixture(scene);
         EXPECT_EQ(fixture->GetDensity(), 0.0f);
         // Zero again, although b2FixtureDef's own default friction is 0.2. A loader that left the
         // definition's value alone would fail here.
         EXPECT_EQ(fixture->GetFriction(), 0.0f);
         EXPECT_EQ(fixture->GetRestitution(), 0.0f);
         EXPECT_FALSE(fixture->IsSensor());
         // The filter defaults are Box2D's: the first category, a mask that collides with all 16
         // categories, and no group.
         EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
         EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
         EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
     }},
    {"FixtureKeys",
     R"({"body": [{"fixture": [{"name": "skin", "density": 1, "friction": "3F000000", "restitution": 0.25,
         "sensor": true, "filter-categoryBits": 4, "filter-maskBits": 65529, "filter-groupIndex": -3,
         "circle": {"center": {"x": 1, "y": 2}, "radius": "3FC00000"}}]}]})",
     [](TestScene& scene) {
         b2Fixture* fixture = firstFixture(scene);
         EXPECT_EQ(fixture->GetDensity(), 1.0f);
         // The friction came as the hex string 3F000000, which is 0.5, while its neighbours are
         // plain numbers. Both forms may be mixed within one fixture.
         EXPECT_EQ(fixture->GetFriction(), 0.5f);
         EXPECT_EQ(fixture->GetRestitution(), 0.25f);
         EXPECT_TRUE(fixture->IsSensor());
         EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
         // 65529 is 65535 minus 6, so the bits worth 2 and 4 are clear: FFF9. A value this large
         // would turn negative in a signed 16-bit field.
         EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFF9);
         // The group index is signed. In Box2D two fixtures that share a negative group never
         // collide, so losing the sign would reverse the meaning.
         EXPECT_EQ(fixture->GetFilterData().groupIndex, -3);
         const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
         EXPECT_EQ(circle->m_radius, 1.5f);
         EXPECT_EQ(circle->m_p, b2Vec2(1.0f, 2.0f));
         EXPECT_EQ(scene.loader.getFixtureName(fixture), "skin");
     }},
    {"Polygon",
     R"({"body": [{"fixture": [{"polygon": {"vertices": {"x": [0, 2, 2, 0], "y": [0, 0, 1, 1]}}}]}]})",
     [](TestScene& scene) {
         b2Fixture* fixture = firstFixture(scene);
         // Guards the cast below. The check is a lambda that returns void, so ASSERT can leave it
         // early.
         ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
         const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
         EXPECT_EQ(polygon->m_count, 4);
         // The middle of a rectangle 2 wide and 1 high with a corner at the origin.
         EXPECT_EQ(polygon->m_centroid, b2Vec2(1.0f, 0.5f));
     }},
    {"ClockwisePolygon",
     R"({"body": [{"fixture": [{"polygon": {"vertices": {"x": [0, 0, 1], "y": [0, 1, 0]}}}]}]})",
     [](TestScene& scene) {
         // (0,0), (0,1), (1,0) runs clockwise, with a signed area of -0.5, while Box2D keeps its
         // polygons counter-clockwise. The order has to be accepted without losing a vertex.
         EXPECT_EQ(static_cast<const b2PolygonShape*>(firstFixture(scene)->GetShape())->m_count, 3);
     }},
    {"EightVertexPolygon",
     R"({"body": [{"fixture": [{"polygon": {"vertices": {
         "x": [1, 0.7071, 0, -0.7071, -1, -0.7071, 0, 0.7071], "y": [0, 0.7071, 1, 0.7071, 0, -0.7071, -1, -0.7071]}}}]}]})",
     [](TestScene& scene) {
         // Eight is the largest count the loader takes for a polygon, so this row marks the
         // accepted side of that limit.
         EXPECT_EQ(static_cast<const b2PolygonShape*>(firstFixture(scene)->GetShape())->m_count, 8);
     }},
    {"TwoVertexPolygonIsAnEdge",
     R"({"body": [{"fixture": [{"polygon": {"vertices": {"x": [0, 2], "y": [1, 1]}}}]}]})",
     [](TestScene& scene) {
         b2Fixture* fixture = firstFixture(scene);
         // Two points enclose no area and cannot make a b2PolygonShape, so the loader turns them
         // into an edge instead of refusing the scene.
         ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
         const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
         EXPECT_EQ(edge->m_vertex1, b2Vec2(0.0f, 1.0f));
         EXPECT_EQ(edge->m_vertex2, b2Vec2(2.0f, 1.0f));
         // A two-sided edge collides from both sides, so the order of its two points does not
         // matter.
         EXPECT_FALSE(edge->m_oneSided);
     }},
    {"Edge",
     R"({"body": [{"fixture": [{"edge": {"vertex1": {"x": -1, "y": 0}, "vertex2": {"x": 1, "y": 0},
         "hasVertex0": true, "vertex0": {"x": -2, "y": 0}, "hasVertex3": false}}]}]})",
     [](TestScene& scene) {
         b2Fixture* fixture = firstFixture(scene);
         ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
         const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
         EXPECT_EQ(edge->m_vertex1, b2Vec2(-1.0f, 0.0f));
         EXPECT_EQ(edge->m_vertex2, b2Vec2(1.0f, 0.0f));
         // Only vertex0 is given, with hasVertex3 false. Box2D's one-sided edge needs a neighbour
         // at both ends, and here the edge stays two-sided.
         EXPECT_FALSE(edge->m_oneSided);
     }},
    {"ChainWithGhostVertices",
     R"({"body": [{"fixture": [{"name": "rail", "chain": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 1]},
         "hasPrevVertex": true, "prevVertex": {"x": -1, "y": 1}, "hasNextVertex": true, "nextVertex": {"x": 3, "y": 1}}}]}]})",
     [](TestScene& scene) {
         std::vector<b2Fixture*> fixtures = TestScene::fixturesOf(firstBody(scene));
         // A Box2D chain collides on one side only, the side set by its winding. A second fixture
         // with the vertices reversed covers the other side, so one chain entry in the file
         // becomes two fixtures.
         ASSERT_EQ(fixtures.size(), 2u) << "one fixture per winding";
         const b2ChainShape& forward = chainOf(fixtures[0]);
         ASSERT_EQ(forward.m_count, 3);
         EXPECT_EQ(forward.m_vertices[0], b2Vec2(0.0f, 0.0f));
         EXPECT_EQ(forward.m_prevVertex, b2Vec2(-1.0f, 1.0f));
         EXPECT_EQ(forward.m_nextVertex, b2Vec2(3.0f, 1.0f));
         const b2ChainShape& backward = chainOf(fixtures[1]);
         ASSERT_EQ(backward.m_count, 3);
         // The reversed chain starts at the file's last vertex, (2, 1), and its neighbours swap as
         // well: the file's nextVertex, (3, 1), comes before its first point.
         EXPECT_EQ(backward.m_vertices[0], b2Vec2(2.0f, 1.0f));
         EXPECT_EQ(backward.m_prevVertex, b2Vec2(3.0f, 1.0f));
         // Only the forward fixture is filed under the name, so a look-up by name does not return
         // the same rail twice.
         EXPECT_EQ(scene.loader.getFixturesByName("rail"), std::vector<b2Fixture*>{fixtures[0]});
     }},
    {"ChainWithoutGhostVerticesRunsOnStraight",
     R"({"body": [{"fixture": [{"chain": {"vertices": {"x": [0, 1], "y": [0, 0]}}}]}]})",
     [](TestScene& scene) {
         const b2ChainShape& forward = chainOf(firstFixture(scene));
         // With no ghost vertices in the file, the ends are continued in a straight line. The
         // segment from x = 0 to x = 1 gives 0 - 1 = -1 before it and 1 + 1 = 2 after it, so a
         // body sliding past an end meets no corner there.
         EXPECT_EQ(forward.m_prevVertex, b2Vec2(-1.0f, 0.0f));
         EXPECT_EQ(forward.m_nextVertex, b2Vec2(2.0f, 0.0f));
     }},
    {"LegacyLoop",
     R"({"body": [{"fixture": [{"loop": {"vertices": {"x": [0, 1, 1, 0], "y": [0, 0, 1, 1]}}}]}]})",
     [](TestScene& scene) {
         std::vector<b2Fixture*> fixtures = TestScene::fixturesOf(firstBody(scene));
         ASSERT_EQ(fixtures.size(), 2u);
         // Four vertices make four edges only if the last one is joined to the first; an open
         // chain would have three. The next row repeats the first vertex at the end and must also
         // give four, so the repeated point adds no edge of zero length.
         EXPECT_EQ(chainOf(fixtures[0]).GetChildCount(), 4) << "closed: four edges";
         EXPECT_EQ(chainOf(fixtures[1]).GetChildCount(), 4);
     }},
    {"LegacyLoopWithItsClosingVertex",
     R"({"body": [{"fixture": [{"loop": {"vertices": {"x": [0, 1, 1, 0, 0], "y": [0, 0, 1, 1, 0]}}}]}]})",
     [](TestScene& scene) { EXPECT_EQ(chainOf(firstFixture(scene)).GetChildCount(), 4); }},
    {"MassDataReplacesTheFixtures",
     R"({"body": [{"type": 2, "massData-mass": 3, "massData-center": {"x": 0.5, "y": 0}, "massData-I": 2,
         "fixture": [{"density": 1, "circle": {"radius": 1}}]}]})",
     [](TestScene& scene) {
         b2Body* body = firstBody(scene);
         // The circle alone would weigh about 3.14 (density 1 times pi), so 3 shows that the
         // file's mass data wins over the fixtures. Without mass data, as in the next row, the
         // fixtures decide: density 2 times area 1 is 2.
         EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
         EXPECT_EQ(body->GetLocalCenter(), b2Vec2(0.5f, 0.0f));
         // GetInertia measures about the body's origin, and so does the file's value. The centre's
         // share is 3 * 0.5 * 0.5 = 0.75, which leaves 1.25 about the centre of mass. Storing 2 as
         // the inertia about the centre would give 2.75 here.
         EXPECT_FLOAT_EQ(body->GetInertia(), 2.0f);
     }},
    {"MassFromTheFixturesWithoutMassData",
     R"({"body": [{"type": 2, "fixture": [{"density": 2, "polygon": {"vertices": {"x": [0, 1, 1, 0], "y": [0, 0, 1, 1]}}}]}]})",
     [](TestScene& scene) { EXPECT_FLOAT_EQ(firstBody(scene)->GetMass(), 2.0f); }},
    {"CustomPropertiesOfEveryKind",
     R"({"body": [{"customProperties": [{"name": "i", "int": -4}, {"name": "f", "float": "40200000"},
         {"name": "s", "string": "x"}, {"name": "b", "bool": true}, {"name": "v", "vec2": 0},
         {"name": "c", "color": [1, 2, 3]}, {"name": "f1", "float": 1}]}]})",
     [](TestScene& scene) {
         b2Body* body = firstBody(scene);
         const rube::SceneLoader& loader = scene.loader;
         EXPECT_EQ(loader.getCustomInt(body, "i", 0), -4);
         // 40200000 has exponent 128, a factor of 2, and a fraction of one quarter: 2 * 1.25 =
         // 2.5.
         EXPECT_EQ(loader.getCustomFloat(body, "f", 0.0f), 2.5f);
         EXPECT_EQ(loader.getCustomFloat(body, "f1", 0.0f), 1.0f);
         EXPECT_EQ(loader.getCustomString(body, "s", ""), "x");
         EXPECT_TRUE(loader.getCustomBool(body, "b", false));
         // The fallback is (9, 9) so that a stored zero vector can be told from a property that
         // was not found.
         EXPECT_EQ(loader.getCustomVector(body, "v", b2Vec2(9.0f, 9.0f)), b2Vec2_zero);
         // A colour with three components is taken as opaque, with alpha 255.
         EXPECT_EQ(loader.getCustomColor(body, "c", {}), (rube::Color{1, 2, 3, 255}));
         // "i" exists but holds an int. Asking for another kind gives the fallback and does not
         // convert.
         EXPECT_EQ(loader.getCustomString(body, "i", "fallback"), "fallback");
         EXPECT_EQ(loader.getCustomProperties(body).all().size(), 7u);
     }},
    {"MalformedImageIsSkipped",
     R"({"body": [{}], "image": [{"body": 0, "file": "a.png"}, {"body": 7}, {"scale": "nothex!!"}]})",
     [](TestScene& scene) {
         // Images are treated more leniently than bodies: a bad one is dropped with a warning and
         // the read still succeeds. Here image 1 names body 7 when there is only body 0, and image
         // 2 has a scale that is not a hex float.
         ASSERT_EQ(scene.loader.images().size(), 1u);
         EXPECT_EQ(scene.loader.images()[0].file, "a.png");
         EXPECT_EQ(scene.loader.images()[0].body, firstBody(scene));
         ASSERT_EQ(scene.loader.warnings().size(), 2u);
         // The warning counts images by their place in the file, not by their place among those
         // kept.
         EXPECT_NE(scene.loader.warnings()[0].find("image 1 skipped"), std::string::npos);
     }},
    {"FarFixturesOnAStaticBody",
     R"({"body": [{"type": 0, "fixture": [{"density": 1, "circle": {"center": {"x": 100000, "y": 0}, "radius": 0.01}}]}]})",
     [](TestScene& scene) { EXPECT_EQ(firstBody(scene)->GetType(), b2_staticBody); }},
    {"UnknownKeysAreIgnored",
     R"({"collisionbitplanes": {"names": ["a"]}, "body": [{"somethingNew": [1, 2]}]})",
     [](TestScene& scene) { EXPECT_EQ(scene.world.GetBodyCount(), 1); }},
};

// Carries only the row; the scene is local to the test, so rows cannot affect one another.
class SceneKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SceneKeysTest, ReadsTheKeyAsTheEditorMeansIt) {
    TestScene scene;
    // Stops here when the read fails, since the checks index straight into bodies and fixtures.
    ASSERT_TRUE(scene.read(GetParam().json)) << scene.error;
    GetParam().check(scene);
}

// Each row runs as its own test under its own name, so one failure does not hide the rows after
// it.
INSTANTIATE_TEST_SUITE_P(Keys, SceneKeysTest, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Reads small scenes with chains and loops and checks two sides of how the loader makes them.
 * Discs dropped from above and from below must both come to rest on the line, and the two fixtures
 * made for each chain, one per winding, must answer look-ups as the single fixture the file holds.
 * Both suites run over the same three shapes, and each scene is built as JSON text and read by a
 * fresh TestScene.
 */
#include <gtest/gtest.h>

#include "TestScene.h"

namespace {

// A disc dropped onto a static chain along y = 0 from above (gravity down) or from below (gravity up).
float restingHeight(const char* shape, float startY, float gravityY) {
    TestScene scene;
    scene.world.SetGravity({0.0f, gravityY});
    std::string text = std::string(R"({"body": [{"type": 0, "fixture": [{)") + shape +
                       R"(}]}, {"type": 2, "awake": true, "position": {"x": 0, "y": )" +
                       std::to_string(startY) +
                       R"(}, "fixture": [{"density": 1, "circle": {"radius": 0.25}}]}]})";
    EXPECT_TRUE(scene.read(text)) << scene.error;
    // 120 steps of 1/60 s make 2 s. The disc falls 0.75 m before it touches, about 0.39 s at 10
    // m/s^2, so the rest is time to settle.
    for (int step = 0; step < 120; ++step) scene.world.Step(1.0f / 60.0f, 8, 3);
    // The disc is the second body in the text, hence index 1.
    return scene.loader.getAllBodies().at(1)->GetPosition().y;
}

// `shape` is a piece of JSON, pasted into a fixture object so that one scene text serves all
// shapes.
struct SideCase {
    const char* name;
    const char* shape;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the struct's
// bytes.
void PrintTo(const SideCase& c, std::ostream* out) {
    *out << c.name;
}

// The first two are the same line in opposite directions. The loop's top edge is that line as
// well, and its other edges reach down to -10, so the disc from below starts inside it.
const SideCase kSideCases[] = {
    {"Chain", R"("chain": {"vertices": {"x": [-5, 0, 5], "y": [0, 0, 0]}})"},
    {"ReversedChain", R"("chain": {"vertices": {"x": [5, 0, -5], "y": [0, 0, 0]}})"},
    {"Loop", R"("loop": {"vertices": {"x": [-5, 5, 5, -5], "y": [0, 0, -10, -10]}})"},
};

class ChainSidesTest : public ::testing::TestWithParam<SideCase> {};

// The editor's chains collide on both sides (Box2D 2.3); Box2D 2.4's collide on one.
TEST_P(ChainSidesTest, StopsBodiesFromEitherSide) {
    // A disc of radius 0.25 rests near 0.25 on its side of the line. The bound of 0.2 allows for
    // the solver's small overlap, while a disc that passes through ends far on the other side.
    EXPECT_GT(restingHeight(GetParam().shape, 1.0f, -10.0f), 0.2f);
    EXPECT_LT(restingHeight(GetParam().shape, -1.0f, 10.0f), -0.2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, ChainSidesTest, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ChainLookupTest : public ::testing::TestWithParam<SideCase> {};

// Both windings exist for the collisions, but the look-ups answer per fixture of the file.
TEST_P(ChainLookupTest, NamesCountsAndPropertiesAnswerOncePerFixtureOfTheFile) {
    TestScene scene;
    std::string text = std::string(R"({"body": [{"type": 0, "fixture": [{"name": "rail", )") +
                       R"("customProperties": [{"name": "grip", "int": 7}], )" + GetParam().shape +
                       R"(}, {"name": "post", "circle": {"radius": 1}}]}]})";
    ASSERT_TRUE(scene.read(text)) << scene.error;
    std::vector<b2Fixture*> made = TestScene::fixturesOf(scene.loader.getAllBodies().at(0));
    // Guards the indices below: the file's winding is expected first, its mirror second and the
    // circle last.
    ASSERT_EQ(made.size(), 3u) << "two windings and the circle";

    // Both windings carry the name, yet the list must hold only the first.
    EXPECT_EQ(scene.loader.getFixturesByName("rail"), std::vector<b2Fixture*>{made[0]});
    EXPECT_EQ(scene.loader.getFixtureByName("rail"), made[0]);
    // The mirror look-up works both ways and gives null for a fixture that has no second winding.
    EXPECT_EQ(scene.loader.getMirrorFixture(made[0]), made[1]);
    EXPECT_EQ(scene.loader.getMirrorFixture(made[1]), made[0]);
    EXPECT_EQ(scene.loader.getMirrorFixture(made[2]), nullptr);
    // A contact can involve either winding, so both must know the name and the property. The
    // default passed is 0, so a 7 can only come from the file.
    for (b2Fixture* winding : {made[0], made[1]}) {
        EXPECT_EQ(scene.loader.getFixtureName(winding), "rail");
        EXPECT_EQ(scene.loader.getCustomInt(winding, "grip", 0), 7);
    }
    EXPECT_EQ(scene.loader.getFixtureByName("post"), made[2]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChainLookupTest, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

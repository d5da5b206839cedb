/*
 * Checks what the stage builder makes of small scenes written by the tests. The BuilderTest
 * fixture writes seven bodies, opens the stage for one frame, and the table test finds each built
 * node by its x coordinate to compare type, parent, collision bits, enemy name and picture. The x
 * values in the table and in SetUp therefore have to match and stay distinct. The StageTest cases
 * feed in a reduced stage, a truncated file or an empty shape catalog and look at the nodes and
 * log lines that result. The order is the same throughout: boot, write the fixture files, open the
 * stage.
 */
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <string>
#include <vector>

#include "B2BodyNode.h"
#include "GameScene.h"
#include "MoldType.h"
#include "StageTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

// All these bodies share the height 3.0 and the default static type, so they stay where they are
// put and only x tells them apart. Without a scale, stageJson leaves the imageScale property out
// altogether.
FixtureBody plain(const std::string& name, float x, std::vector<std::pair<std::string, std::string>> strings,
                  std::optional<float> scale = std::nullopt) {
    FixtureBody body;
    body.name = name;
    body.position = b2Vec2(x, 3.0f);
    body.strings = std::move(strings);
    body.imageScale = scale;
    return body;
}

// One body of the fixture stage and what the builder must make of it.
struct BuiltCase {
    const char* what;
    float x;
    const char* type;
    bool inEnemyNode;
    // Compared with every fixture of the body. The robot's file entry says 1, the FixtureBody
    // default, so its 4 has to come from the builder.
    int category;
    const char* enemyName;  // null: none stored
    // Looked at only when a sprite exists; in rows with a null frame the number has no effect.
    float scale;
    const char* frame;  // null: an empty node, no sprite
};

// The type alone does not make an enemy: the body of type enemy without a sprite stays in the
// stage node with category 1, yet keeps its enemyName.
const BuiltCase kCases[] = {
    {"fill wall", 0.05f, "wall", false, 1, nullptr, 1, nullptr},
    {"robot", 1.0f, "enemy", true, 4, "robo_box", 1, "robo_box_body.png"},
    {"sprite without imageScale", 1.5f, "gimic", false, 1, nullptr, 0, "robo_box_body.png"},
    {"mold.png", 2.0f, "gimic", false, 1, nullptr, 0.5f, ""},  // the mold type's frame
    {"enemy without a sprite", 2.5f, "enemy", false, 1, "robo_box", 1, nullptr},
    {"missing frame", 3.0f, "gimic", false, 1, nullptr, 1, nullptr},
    {"no image", 2.8f, "deadline", false, 1, nullptr, 1, nullptr},
};

class BuilderTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        boot();
        writeStage("area1-4",
                   {wall("wall", 0.05f, 2.5f, 0.05f, 2.0f), robot("robot", 1.0f, 3.0f),
                    plain("unscaled", 1.5f,
                          {{"imageType", "sprite"}, {"imageName", "robo_box_body.png"}, {"type", "gimic"}}),
                    plain("mold", 2.0f,
                          {{"imageType", "sprite"}, {"imageName", "mold.png"}, {"type", "gimic"}}, 0.5f),
                    plain("bare enemy", 2.5f, {{"type", "enemy"}, {"enemyName", "robo_box"}}),
                    plain("missing", 3.0f,
                          {{"imageType", "sprite"}, {"imageName", "no_such.png"}, {"type", "gimic"}}, 1.0f),
                    plain("spikes", 2.8f, {{"type", "deadline"}})});
        ASSERT_NE(openStageFirstFrame("area1-4"), nullptr);
    }
};

TEST_F(BuilderTest, EachBodyGetsItsNodeTypeParentBitsAndPicture) {
    for (const BuiltCase& expected : kCases) {
        SCOPED_TRACE(expected.what);
        B2BodyNode* node = nodeAtX(expected.x);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getType(), expected.type);
        EXPECT_EQ(node->getParent(), expected.inEnemyNode ? scene->enemyNode : scene->stageNode);
        for (b2Fixture* fixture = node->getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            EXPECT_EQ(fixture->GetFilterData().categoryBits, expected.category);
            // 0xFFFF is the 65535 that stageJson writes as the mask of each fixture.
            EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        }
        EXPECT_EQ(node->getMap().contains("enemyName"), expected.enemyName != nullptr);
        if (expected.enemyName) {
            EXPECT_EQ(node->getMap().get("enemyName").asString(), expected.enemyName);
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(node->getSprite());
        EXPECT_EQ(sprite != nullptr, expected.frame != nullptr);
        // Rows without a picture end here, before the null sprite would be used.
        if (!sprite) continue;
        EXPECT_FLOAT_EQ(sprite->getScale(), expected.scale);
        std::string frame =
            *expected.frame ? expected.frame : GameData::getInstance()->getMoldType()->getFileName();
        EXPECT_TRUE(
            sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)));
        // The picture is a sibling of the body node, not its child.
        EXPECT_EQ(sprite->getParent(), node->getParent());
    }
}

TEST_F(BuilderTest, MissingFrameIsNamedWithFileAndBody) {
    EXPECT_EQ(stageLinesContaining("area1-4.json: body \"missing\": no sprite frame no_such.png"), 1u);
}

TEST_F(BuilderTest, SpikeBarLiesUnderTheStageFromTheFirstFrame) {
    std::vector<B2BodyNode*> bars;
    for (B2BodyNode* node : nodesOfType("deadline")) {
        // The stage file's own deadline body sits in the stage node, so the parent singles out the
        // bar that the game adds by itself.
        if (node->getParent() == scene->gameLayer) bars.push_back(node);
    }
    ASSERT_EQ(bars.size(), 1u);
    engine::Node* picture = bars[0]->getSprite();
    EXPECT_EQ(picture->getParent(), scene->gameLayer);
    EXPECT_EQ(picture->getLocalZOrder(), 55);
    // With the anchor at the corner, the position below is the picture's lower left: it begins 30
    // points under the layer's origin.
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_NEAR(picture->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(picture->getPositionY(), -30, 1e-4);
    // A bar whose body has no fixture could be drawn but would touch nothing.
    EXPECT_NE(bars[0]->getBody()->GetFixtureList(), nullptr);
}

TEST_F(StageTest, StageWithoutFillsStillGetsItsBakedTexture) {
    boot();
    writeStage("area1-4", {robot("robot", 1.0f, 3.0f)});
    ASSERT_NE(openStageFirstFrame("area1-4"), nullptr);
    int baked = 0;
    for (engine::Node* child : scene->stageNode->getChildren()) {
        if (auto* texture = dynamic_cast<engine::RenderTexture*>(child)) {
            ++baked;
            // This is the middle of a 320 by 568 screen.
            EXPECT_EQ(texture->getPosition(), engine::Point(160, 284));
        }
    }
    EXPECT_EQ(baked, 1);
}

TEST_F(StageTest, UnreadableStageFileLeavesTheSpikeBarAndSaysWhy) {
    boot();
    // The text breaks off inside the first body, so nothing in it can be built; the one body
    // counted in the world below is the spike bar's.
    writeFixture("area1-4.json", "{\"body\": [ {\"name\": ");
    ASSERT_NE(openStage("area1-4"), nullptr);
    EXPECT_EQ(stageLinesContaining("area1-4.json: "), 2u);  // the reason, and that no robot is there
    EXPECT_EQ(stageLinesContaining("only the spike bar is built"), 1u);
    EXPECT_EQ(stageLinesContaining("the stage has no robot"), 1u);
    EXPECT_EQ(nodesOfType("deadline").size(), 1u);
    EXPECT_EQ(scene->world->GetBodyCount(), 1);
}

TEST_F(StageTest, MissingSpikeShapeIsReported) {
    boot();
    // The metadata is complete and only the bodies dict is empty, so what fails is the lookup of
    // the shape.
    writeFixture("parts.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>bodies</key><dict/><key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>100</real></dict></dict></plist>)");
    ASSERT_NE(openStageFirstFrame("area1-4"), nullptr);
    EXPECT_EQ(stageLinesContaining("the shape catalog has no \"toge\""), 1u);
}

}  // namespace
}  // namespace stagetest

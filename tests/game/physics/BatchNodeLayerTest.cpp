/*
 * Checks a layer whose sprites are drawn by a single batch node. It has two views of its children:
 * getChildren() shows callers the sprites, while the engine's children() holds the batch alone.
 * The tests compare the two views, follow clean-up and drawing through the real tree, and try
 * input that has to be refused.
 */
#include <SDL.h>

#include <memory>
#include <string>

#include "BatchNodeLayer.h"
#include "PhysicsTestWorld.h"
#include "engine/actions/Actions.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"

namespace {

const std::string kTile = std::string(ZORVEL_TEST_DATA) + "/physics/tile.png";

using BatchNodeLayerTest = PhysicsTestWorld;

TEST_F(BatchNodeLayerTest, GameSeesTheSpritesEngineKeepsTheBatch) {
    BatchNodeLayer* layer = BatchNodeLayer::create(kTile);
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    engine::RefPtr<engine::SpriteFrame> frame =
        engine::SpriteFrame::create(kTile, engine::Rect(0, 0, 16, 16));
    // More sprites than the batch's starting capacity of 29.
    std::vector<engine::Sprite*> made;
    for (int i = 0; i < 40; ++i) {
        engine::Sprite* sprite = layer->makeSpriteWithFrame(frame.get());
        ASSERT_NE(sprite, nullptr);
        sprite->runAction(engine::RotateBy::create(10, 360));
        made.push_back(sprite);
    }
    const std::vector<engine::Node*>& seen = layer->getChildren();
    EXPECT_EQ(std::vector<engine::Node*>(seen.begin(), seen.end()),
              std::vector<engine::Node*>(made.begin(), made.end()));
    ASSERT_EQ(layer->children().size(), 1u);
    EXPECT_NE(dynamic_cast<engine::SpriteBatchNode*>(layer->children()[0]), nullptr);

    // The engine's clean-up goes through the real children, down to the batched sprites.
    engine::RefPtr<engine::Sprite> kept = made[0];
    // Removing the layer may free it and its sprites, so the check goes through the reference in
    // `kept`.
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
}

TEST_F(BatchNodeLayerTest, EngineDrawsTheBatchedSprites) {
    BatchNodeLayer* layer = BatchNodeLayer::create(kTile);
    ASSERT_NE(layer, nullptr);
    // The tile's red lower-left quarter (texture rectangles have a top-left origin).
    engine::RefPtr<engine::SpriteFrame> red = engine::SpriteFrame::create(kTile, engine::Rect(0, 8, 16, 8));
    engine::Sprite* sprite = layer->makeSpriteWithFrame(red.get());
    ASSERT_NE(sprite, nullptr);
    // The 16 by 8 frame covers the middle of the 20 by 20 target, and the middle stays the middle
    // whichever way up the image is read.
    sprite->setPosition(10, 10);
    engine::RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(20, 20);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(layer);
    target->end();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(target->newImage(), SDL_FreeSurface);
    ASSERT_NE(pixels, nullptr);
    // The pitch is in bytes, so it is divided by 4 to count 32-bit pixels: with a pitch of 80, 10
    // * 80 / 4 + 10 is index 210.
    uint32_t centre = static_cast<const uint32_t*>(pixels->pixels)[10 * pixels->pitch / 4 + 10];
    SDL_Color c;
    SDL_GetRGBA(centre, pixels->format, &c.r, &c.g, &c.b, &c.a);
    EXPECT_GT(c.r, 200);
    EXPECT_EQ(c.a, 255);
}

TEST_F(BatchNodeLayerTest, RefusesWhatItCannotDraw) {
    EXPECT_EQ(BatchNodeLayer::create(std::string(ZORVEL_TEST_DATA) + "/physics/no-such.png"), nullptr);
    BatchNodeLayer* layer = BatchNodeLayer::create(kTile);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->makeSpriteWithFrame(nullptr), nullptr);
    // A refused frame must not leave an empty entry in the callers' view.
    EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace

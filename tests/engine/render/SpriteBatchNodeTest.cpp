/*
 * Checks which children a sprite batch accepts and how it draws them. Each test starts with a
 * batch over atlas.png, while other.png supplies sprites of a foreign texture. A refused child is
 * recognised by its missing parent link or an unchanged child count, together with one line in the
 * "render" log. The drawing tests send the batch through a render texture, and count draw calls or
 * compare pixels.
 */
#include "engine/render/SpriteBatchNode.h"

#include "AtlasFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::test {
namespace {

class SpriteBatchNodeTest : public AtlasTest {
protected:
    // The base set-up has to run first because writePng and the caches depend on the harness. A
    // failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        AtlasTest::SetUp();
        writePng("other.png", 4, 4, [](int, int) { return kBlue; });
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
        batch_ = SpriteBatchNode::create("atlas.png");
        ASSERT_TRUE(batch_);
    }

    RefPtr<SpriteBatchNode> batch_;
};

TEST_F(SpriteBatchNodeTest, RefusesAForeignSpriteWithALogLine) {
    Sprite* foreign = Sprite::create("other.png");
    batch_->addChild(foreign);
    EXPECT_EQ(batch_->getChildrenCount(), 0u);
    EXPECT_EQ(foreign->getParent(), nullptr);
    EXPECT_EQ(log().messages("render").size(), 1u);
    EXPECT_NE(log().messages("render").at(0).find("refuses a sprite of"), std::string::npos);
}

// Three refusals with one log line each: a foreign sprite below a batched one, a matching sprite
// that already carries a foreign one, and a plain node. Only the first mold stays in the batch.
TEST_F(SpriteBatchNodeTest, RefusesForeignSpritesDeeperDownAndNonSprites) {
    Sprite* mold = Sprite::createWithSpriteFrameName("red.png");
    batch_->addChild(mold);
    mold->addChild(Sprite::create("other.png"));  // a mark of another texture on a batched sprite
    EXPECT_EQ(mold->getChildrenCount(), 0u);

    Sprite* carrier = Sprite::createWithSpriteFrameName("red.png");
    carrier->addChild(Sprite::create("other.png"));  // fine outside a batch
    EXPECT_EQ(carrier->getChildrenCount(), 1u);
    batch_->addChild(carrier);  // but the batch cannot draw what it carries
    EXPECT_EQ(carrier->getParent(), nullptr);

    batch_->addChild(Node::create());
    EXPECT_EQ(batch_->getChildrenCount(), 1u);
    EXPECT_EQ(log().messages("render").size(), 3u);
}

TEST_F(SpriteBatchNodeTest, DrawsChildrenAndTheirChildrenInOneDrawCall) {
    for (int i = 0; i < 60; ++i) {  // beyond the starting capacity
        // Frames, z-orders and rotations vary, yet all 120 sprites, 60 molds with one child each,
        // share the atlas texture, which is what lets them go out in one call.
        Sprite* mold = Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "trim.png");
        mold->setPosition(static_cast<float>(i % 8) * 8, static_cast<float>(i / 8) * 8);
        mold->setRotation(static_cast<float>(i) * 7);
        batch_->addChild(mold, i % 3);
        mold->addChild(Sprite::createWithSpriteFrameName("quadrants.png"));
    }
    ASSERT_EQ(batch_->getChildrenCount(), 60u);
    RenderTexture* target = RenderTexture::create(64, 64);
    RenderContext& context = RenderDevice::getInstance().getContext();
    target->beginWithClear(0, 0, 0, 1);
    // Counted from after the clear, so nothing submitted by beginWithClear is included. The flush
    // below is needed before the second reading because quads wait in the context until then.
    uint64_t before = context.getDrawCalls();
    target->visitNode(batch_.get());
    context.flush();
    EXPECT_EQ(context.getDrawCalls() - before, 1u);
    target->end();
}

TEST_F(SpriteBatchNodeTest, ChildOfABatchedSpriteUsesTheCombinedTransform) {
    Sprite* mold = Sprite::createWithSpriteFrameName("red.png");
    mold->setAnchorPoint(Point());
    mold->setPosition(16, 0);
    Sprite* mark = Sprite::createWithSpriteFrameName("trim.png");
    mark->setAnchorPoint(Point());
    mark->setPosition(-16, 16);  // in the mold's space: the render texture's (0, 16)
    mold->addChild(mark);
    batch_->addChild(mold);
    SurfacePtr image = render(batch_.get(), 32, 32);
    // Pixel (20, 4) is (4, 4) within the mold at (16, 0). Pixel (12, 28) is (12, 12) within the
    // mark, whose yellow part covers 8..16 both ways.
    EXPECT_EQ(pixelFromBottom(image.get(), 20, 4), kRed);
    EXPECT_EQ(pixelFromBottom(image.get(), 12, 28), kYellow);  // the mark's trimmed top-right quadrant
}

}  // namespace
}  // namespace engine::test

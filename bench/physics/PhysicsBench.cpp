// Two costs of the physics layer. A stage start bakes its patterned areas: eight fill bodies drawn as
// rows of dots and tiled patterns, then rendered into one texture of the visible area, on the software
// renderer in HD (its slowest case). A stage frame steps a world of 60 bodies with their nodes, copies
// every body to its sprite and runs a dying mold's five commands, against the same frame written
// directly on Box2D.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include <SDL.h>

#include "ApplyLinearVelocity.h"
#include "B2BodyNode.h"
#include "Box2DUtil.h"
#include "CommandStack.h"
#include "DestroyJointForBody.h"
#include "PatternedBodyNode.h"
#include "SetCategoryBits.h"
#include "SetLinearVelocity.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace {

constexpr int kStageBodies = 60;

engine::SpriteFrame* makePatternFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 120, 160, 200, 255));
    engine::Texture* texture = engine::Texture::createWithSurface(surface, "bench-pattern");
    return engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 32));
}

b2Body* makeStatic(b2World& world, const b2Vec2& position) {
    b2BodyDef def;
    def.position = position;
    return world.CreateBody(&def);
}

// Eight fills of a typical stage: ledges, blocks and round bumpers, in metres.
void addStageFills(b2World& world) {
    const b2Vec2 ledges[] = {b2Vec2(0.6f, 1.5f), b2Vec2(2.6f, 2.2f), b2Vec2(1.6f, 3.0f)};
    for (const b2Vec2& at : ledges) {
        b2PolygonShape box;
        box.SetAsBox(0.6f, 0.1f);
        makeStatic(world, at)->CreateFixture(&box, 0);
    }
    const b2Vec2 blocks[] = {b2Vec2(0.5f, 0.5f), b2Vec2(2.7f, 0.6f), b2Vec2(1.6f, 4.0f)};
    for (const b2Vec2& at : blocks) {
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        makeStatic(world, at)->CreateFixture(&box, 0);
    }
    const b2Vec2 bumpers[] = {b2Vec2(1.0f, 2.4f), b2Vec2(2.2f, 3.6f)};
    for (const b2Vec2& at : bumpers) {
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        makeStatic(world, at)->CreateFixture(&circle, 0);
    }
}

void BM_BakeStageFills(benchmark::State& state) {
    engine::HeadlessHarness harness;
    engine::Director::getInstance()->setContentScaleFactor(2);
    engine::RefPtr<engine::SpriteFrame> frame = makePatternFrame();
    b2World world(b2Vec2(0, -10));
    addStageFills(world);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (auto _ : state) {
        engine::RefPtr<engine::Node> container = engine::Node::create();
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            PatternedBodyNode* node = PatternedBodyNode::create(body, frame.get());
            node->setPosition(body->GetPosition().x * 100, body->GetPosition().y * 100);
            container->addChild(node);
        }
        engine::RefPtr<engine::RenderTexture> baked =
            engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
        baked->beginWithClear(0, 0, 0, 0);
        baked->visitNode(container.get());
        baked->end();
        SDL_FreeSurface(baked->newImage());  // waits until the picture is finished
        engine::AutoreleasePool::getInstance().drain();
    }
    engine::Director::getInstance()->setContentScaleFactor(1);
}
BENCHMARK(BM_BakeStageFills)->Unit(benchmark::kMillisecond);

// 60 small boxes resting in a pile on a floor, as in a busy stage.
struct StageWorld {
    explicit StageWorld(bool withNodes) : world(b2Vec2(0, -10)) {
        Box2DUtil::makeStaticRect(&world, engine::Rect(160, 0, 160, 10));
        for (int i = 0; i < kStageBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(0.3f + 0.25f * static_cast<float>(i % 10),
                             0.3f + 0.25f * static_cast<float>(i / 10));
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.1f, 0.1f);
            body->CreateFixture(&box, 1);
            if (withNodes) nodes.emplace_back(B2BodyNode::create(body, engine::Sprite::create()));
        }
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 60, 10, 10);  // settle
    }

    b2World world;
    std::vector<engine::RefPtr<B2BodyNode>> nodes;
};

// The same frame written straight on Box2D and the sprites: the yardstick for the layer's overhead.
void BM_DirectFrame(benchmark::State& state) {
    engine::HeadlessHarness harness;
    StageWorld stage(true);
    std::vector<b2Body*> bodies;
    for (const auto& node : stage.nodes) bodies.push_back(node->getBody());
    size_t next = 0;
    for (auto _ : state) {
        stage.world.Step(1.0f / 60, 10, 10);
        for (b2Body* body = stage.world.GetBodyList(); body; body = body->GetNext()) {
            auto* sprite = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
            if (!sprite) continue;
            sprite->setPosition(body->GetPosition().x * 100, body->GetPosition().y * 100);
            sprite->setRotation(-body->GetAngle() * Box2DUtil::kDegreesPerRadian);
        }
        b2Body* mold = bodies[next++ % bodies.size()];
        Box2DUtil::destroyJoints(&stage.world, mold);
        mold->SetLinearVelocity(b2Vec2(0, 0));
        mold->SetAwake(true);
        mold->ApplyForceToCenter(b2Vec2(0, 2), true);
        Box2DUtil::setCategoryBit(mold, 0x0001);
        Box2DUtil::destroyJoints(&stage.world, mold);
    }
}
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMicrosecond);

void BM_StageFrame(benchmark::State& state) {
    engine::HeadlessHarness harness;
    StageWorld stage(true);
    CommandStack commands;
    size_t next = 0;
    for (auto _ : state) {
        stage.world.Step(1.0f / 60, 10, 10);
        for (b2Body* body = stage.world.GetBodyList(); body; body = body->GetNext())
            if (B2BodyNode* node = B2BodyNode::fromBody(body)) node->syncPos();
        b2Body* mold = stage.nodes[next++ % stage.nodes.size()]->getBody();
        commands.addStack(vaskcommand::DestroyJointForBody::create(&stage.world, mold));
        commands.addStack(vaskcommand::SetLinearVelocity::create(&stage.world, mold, b2Vec2(0, 0)));
        commands.addStack(vaskcommand::ApplyLinearVelocity::create(&stage.world, mold, b2Vec2(0, 2)));
        // Category 1 rather than a dying mold's 0, so the pile stays as it is from run to run.
        commands.addStack(vaskcommand::SetCategoryBits::create(&stage.world, mold, 0x0001));
        commands.addStack(vaskcommand::DestroyJointForBody::create(&stage.world, mold));
        commands.execute();
    }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

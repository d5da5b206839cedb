// A title frame with 50 molds on the ground: the scene's update (one fixed 1/180 s step of its world,
// every sprite moved to its body), each mold's own update and the scene's per-frame work, headless
// without pixels; once and three times a frame. Against it, in the same loop: the same world stepped by
// b2World::Step alone. Sleeping is off on both sides, so every body is simulated every step.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "Box2DUtil.h"
#include "FrameTimes.h"
#include "GB2ShapeCache.h"
#include "TitleScene.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "vaskel/GameData.h"

namespace {

constexpr int kMolds = 50;

// A title scene built from a store of 50 molds in hand, past every story, on the SD content.
class TitleWith50Molds {
public:
    TitleWith50Molds() {
        engine::HarnessOptions options;
        options.frameSize = engine::Size(320, 568);
        harness = std::make_unique<engine::HeadlessHarness>(options);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets/");
        files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
        for (const char* atlas : {"btn.plist", "friend.plist", "icon.plist", "title.plist", "tutorial.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        engine::Settings* settings = engine::Settings::getInstance();
        settings->setIntegerForKey("curMolds", kMolds);
        settings->setIntegerForKey("waitMolds", 0);
        settings->setInteger64ForKey("lastUpdate", engine::Clock::now());
        GameData::resetForTesting();
        for (const char* flag : {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all"})
            GameData::getInstance()->setFlag(flag, true);
        engine::Scene* scene = TitleScene::createScene();
        title = VaskelScene::layerOf<TitleScene>(scene);
        harness->runScene(scene);
        harness->step(2);
        title->getWorld()->SetAllowSleeping(false);
    }
    ~TitleWith50Molds() {
        harness.reset();
        GameData::resetForTesting();
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
    TitleScene* title = nullptr;
};

// The title's world rebuilt body for body on Box2D alone: the four boxes and the molds where they lie.
std::unique_ptr<b2World> copyOfWorld(b2World* source) {
    auto world = std::make_unique<b2World>(source->GetGravity());
    world->SetAllowSleeping(false);
    for (b2Body* body = source->GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        b2Body* copy = world->CreateBody(&def);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.filter = fixture->GetFilterData();
            copy->CreateFixture(&fixtureDef);
        }
    }
    return world;
}

// The title frame and the copied world's steps alternately, so that both see the same machine.
void titleFrameAndWorldStep(benchmark::State& state) {
    TitleWith50Molds scene;
    std::unique_ptr<b2World> world = copyOfWorld(scene.title->getWorld());
    int steps = static_cast<int>(state.range(0));
    FrameTimes title;
    FrameTimes alone;
    for (auto _ : state) {
        title.start();
        // The extra steps of a frame, then the frame itself (whose update steps once more).
        for (int i = 1; i < steps; ++i) scene.title->update(0);
        scene.harness->step();
        title.stop();
        alone.start();
        for (int i = 0; i < steps; ++i) world->Step(TitleScene::kStepSeconds, 10, 10);
        alone.stop();
    }
    title.report(state, "title_");
    alone.report(state, "world_");
    state.counters["ratio"] = title.median() / alone.median();
}
BENCHMARK(titleFrameAndWorldStep)->ArgName("steps")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A stage at its heaviest: many molds stuck to a robot and to each other, stepped by the game (logic,
// physics, commands, actions; nothing drawn) and by Box2D alone on the same world.
#include <benchmark/benchmark.h>

#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <filesystem>
#include <memory>

#include "GameContactListener.h"
#include "GameScene.h"
#include "tools/autoplay/StageAutoplay.h"

namespace {

constexpr int kShots = 50;
constexpr int kFrames = 120;

// One seeded run per process, brought to the heavy moment once: 50 shots fired straight down onto
// the robot of a stage without jets, the finger held through each flight so that every mold sticks.
std::unique_ptr<autoplay::StageAutoplay>& heavyRun() {
    static std::unique_ptr<autoplay::StageAutoplay> run;
    return run;
}

autoplay::StageAutoplay* heavyStage() {
    std::unique_ptr<autoplay::StageAutoplay>& run = heavyRun();
    if (run) return run.get();
    std::string dir = (std::filesystem::temp_directory_path() / "zorvel-stage-bench/").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    autoplay::AutoplayOptions options;
    options.stage = "area1-6";
    options.dataDir = dir;
    options.assetsDir = ZORVEL_ASSETS_DIR;
    autoplay::StageAutoplay::prepareDataDir(dir, kShots, options.clock);
    run = std::make_unique<autoplay::StageAutoplay>(options);
    if (!run->start()) return nullptr;
    for (int shot = 0; shot < kShots; ++shot) {
        autoplay::Shot held;
        held.degree = shot % 2 ? 8 : -8;
        held.holdFrames = std::make_pair(1, 600);
        if (!run->play(held)) break;
    }
    return run.get();
}

int countJoints(b2World* world) {
    int joints = 0;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) ++joints;
    return joints;
}

void BM_StageFrames(benchmark::State& state) {
    autoplay::StageAutoplay* run = heavyStage();
    if (!run) {
        state.SkipWithError("the stage did not start");
        return;
    }
    b2World* world = run->scene()->world.get();
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) run->step();
    }
    state.counters["bodies"] = world->GetBodyCount();
    state.counters["joints"] = countJoints(world);
    state.counters["molds"] = run->moldsUsed();
}

void BM_RawSteps(benchmark::State& state) {
    autoplay::StageAutoplay* run = heavyStage();
    if (!run) {
        state.SkipWithError("the stage did not start");
        return;
    }
    b2World* world = run->scene()->world.get();
    b2ContactListener* listener = run->scene()->contactListener.get();
    world->SetContactListener(nullptr);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) world->Step(1.0f / 60, 10, 10);
    }
    world->SetContactListener(listener);
    state.counters["bodies"] = world->GetBodyCount();
    state.counters["joints"] = countJoints(world);
}

BENCHMARK(BM_StageFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The run ends before the process's singletons do.
    heavyRun().reset();
    return 0;
}

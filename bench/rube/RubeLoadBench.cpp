#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "StageScene.h"
#include "rube/SceneLoader.h"

namespace {

constexpr int kStageBodies = 60;

const Stage& stage() {
    static const Stage value = makeStage(kStageBodies);
    return value;
}

const std::string& stageText() {
    static const std::string text = toSceneJson(stage());
    return text;
}

// The loader, as the stage builder uses it: a fresh world, human-readable floats off.
void loadStage(benchmark::State& state) {
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -10.0f));
        rube::SceneLoader loader(false);
        std::string error;
        if (!loader.readFromString(stageText(), error, &world)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(world.GetBodyList());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stageText().size()));
}

// rapidjson alone, as a plain loader would parse: default flags.
void parseStageText(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(stageText().data(), stageText().size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stageText().size()));
}

// The same bodies, fixtures and joints made straight through Box2D.
void buildStageDirectly(benchmark::State& state) {
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -10.0f));
        buildDirectly(stage(), world);
        benchmark::DoNotOptimize(world.GetBodyList());
    }
}

// The target the loader is held to: parsing plus building directly, within 1.5x.
void parseAndBuildDirectly(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(stageText().data(), stageText().size());
        b2World world(b2Vec2(0.0f, -10.0f));
        buildDirectly(stage(), world);
        benchmark::DoNotOptimize(world.GetBodyList());
    }
}

}  // namespace

BENCHMARK(loadStage);
BENCHMARK(parseStageText);
BENCHMARK(buildStageDirectly);
BENCHMARK(parseAndBuildDirectly);

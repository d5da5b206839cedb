#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <map>
#include <memory>

#include "StageScene.h"
#include "rube/SceneLoader.h"

namespace {

// The generated stage of `bodies` bodies and its text, made once per size.
struct GeneratedStage {
    explicit GeneratedStage(int bodies) : stage(makeStage(bodies)), text(toSceneJson(stage)) {}
    Stage stage;
    std::string text;
};

const GeneratedStage& generated(int bodies) {
    static std::map<int, std::unique_ptr<GeneratedStage>> made;
    std::unique_ptr<GeneratedStage>& entry = made[bodies];
    if (!entry) entry = std::make_unique<GeneratedStage>(bodies);
    return *entry;
}

// The loader, as the stage builder uses it: a fresh world, human-readable floats off.
void loadStage(benchmark::State& state) {
    const GeneratedStage& scene = generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -10.0f));
        rube::SceneLoader loader(false);
        std::string error;
        if (!loader.readFromString(scene.text, error, &world)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(world.GetBodyList());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.text.size()));
}

// rapidjson alone, as a plain loader would parse: default flags.
void parseStageText(benchmark::State& state) {
    const GeneratedStage& scene = generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(scene.text.data(), scene.text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.text.size()));
}

// The same bodies, fixtures and joints made straight through Box2D.
void buildStageDirectly(benchmark::State& state) {
    const GeneratedStage& scene = generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -10.0f));
        buildDirectly(scene.stage, world);
        benchmark::DoNotOptimize(world.GetBodyList());
    }
}

// The target the loader is held to: parsing plus building directly, within 1.5x.
void parseAndBuildDirectly(benchmark::State& state) {
    const GeneratedStage& scene = generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(scene.text.data(), scene.text.size());
        b2World world(b2Vec2(0.0f, -10.0f));
        buildDirectly(scene.stage, world);
        benchmark::DoNotOptimize(world.GetBodyList());
    }
}

}  // namespace

BENCHMARK(loadStage)->ArgName("bodies")->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(parseStageText)->ArgName("bodies")->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(buildStageDirectly)->ArgName("bodies")->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(parseAndBuildDirectly)->ArgName("bodies")->Arg(20)->Arg(60)->Arg(200);

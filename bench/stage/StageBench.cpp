// A stage at its heaviest (see HeavyStage), frame by frame, each figure beside its floor:
// - the game's frame without pixels (director, scheduler, actions, world step, syncing, commands)
//   against Box2D's Step alone on the same world (the same seeded run, replayed), at 10 to 100 molds;
// - the same frame drawn at 640 x 1136 on headless opengles2 against one raw SDL_RenderGeometry per
//   texture of the very quads the engine sent, with the draw calls and the texture memory.
// `--brief` runs each once on a few molds (for CI: it keeps building and running). The drawn figures
// come from a process of their own (bench/run runs them so): the first stage of a process decodes
// every picture, later ones find fonts and effects already in memory.
#include <benchmark/benchmark.h>

#include <box2d/b2_world.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BriefFlag.h"
#include "FrameTimes.h"
#include "GameContactListener.h"
#include "GameScene.h"
#include "HeadlessRenderer.h"
#include "HeavyStage.h"
#include "RenderProbe.h"
#include "engine/scene/Director.h"

namespace {

struct Settings {
    std::vector<int> moldCounts{10, 25, 50, 100};
    int drawnMolds = 50;
    int frames = 240;  // timed frames right after the last shot: the robots tip and fall
    int drawnFrames = 300;
};

Settings settings;

// The world as the timed frames start.
struct StageCounters {
    explicit StageCounters(const HeavyStage& stage)
        : molds(stage.molds()), bodies(stage.bodies()), joints(stage.joints()), awake(stage.awakeBodies()) {}
    void report(benchmark::State& state) const {
        state.counters["molds"] = molds;
        state.counters["bodies"] = bodies;
        state.counters["joints"] = joints;
        state.counters["awake"] = awake;
    }
    int molds, bodies, joints, awake;
};

// Times `frame` once an iteration and reports the frame times.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    FrameTimes times;
    for (auto _ : state) {
        times.start();
        frame();
        times.stop();
    }
    times.report(state);
}

void stageFrame(benchmark::State& state, int molds) {
    HeavyStage stage(molds);
    if (!stage.ready()) return state.SkipWithError(stage.error().c_str());
    StageCounters counters(stage);
    timeFrames(state, [&] { stage.run().step(); });
    counters.report(state);
}

// The same seeded run to the same world, then only Box2D: Step(1/60, 10, 10) as the game steps it,
// without the game's contact listener.
void rawStep(benchmark::State& state, int molds) {
    HeavyStage stage(molds);
    if (!stage.ready()) return state.SkipWithError(stage.error().c_str());
    b2World* world = stage.world();
    StageCounters counters(stage);
    b2ContactListener* listener = stage.run().scene()->contactListener.get();
    world->SetContactListener(nullptr);
    timeFrames(state, [&] { world->Step(1.0f / 60, 10, 10); });
    world->SetContactListener(listener);
    counters.report(state);
}

// The floor's one SDL_RenderGeometry call for a texture and blend mode: every quad the engine drew with
// that pair, joined.
using Batch = renderprobe::GeometryCall;

// The heavy stage in HD on the GL renderer, held still (the director paused) so that every frame
// draws the same picture; the quads of one frame recorded, gathered into one batch per texture.
struct DrawnStage {
    std::unique_ptr<engine::SdlFrameRenderer> renderer;
    std::unique_ptr<HeavyStage> stage;
    std::string error;
    std::vector<renderprobe::Decode> decodes;
    size_t engineBatches = 0;
    std::string batchOrder;  // each run's texture, by its size in pixels and blend mode
    std::vector<Batch> perTexture;

    ~DrawnStage() {
        stage.reset();
        engine::Director::getInstance()->setFrameRenderer(nullptr);
    }

    void drawEngineFrame() {
        engine::Director::getInstance()->mainLoop(0);
        waitForFrame(renderer->getSdlRenderer());
    }

    void drawRawFrame() {
        SDL_Renderer* sdl = renderer->getSdlRenderer();
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Batch& batch : perTexture) {
            if (batch.texture)
                SDL_SetTextureBlendMode(batch.texture, batch.blend);
            else
                SDL_SetRenderDrawBlendMode(sdl, batch.blend);
            SDL_RenderGeometry(sdl, batch.texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
        }
        SDL_RenderPresent(sdl);
        waitForFrame(sdl);
    }

    static std::string describe(SDL_Texture* texture, SDL_BlendMode blend) {
        int wide = 0, high = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &wide, &high);
        std::string name = texture ? std::to_string(wide) + "x" + std::to_string(high) : "untextured";
        return name + (blend == SDL_BLENDMODE_BLEND ? "" : " blend " + std::to_string(blend));
    }

    void recordFrame() {
        renderprobe::recordGeometry(true);
        engine::Director::getInstance()->mainLoop(0);
        renderprobe::recordGeometry(false);
        std::map<std::pair<SDL_Texture*, SDL_BlendMode>, size_t> index;
        std::pair<SDL_Texture*, SDL_BlendMode> last{};
        for (renderprobe::GeometryCall& call : renderprobe::takeGeometry()) {
            std::pair<SDL_Texture*, SDL_BlendMode> key{call.texture, call.blend};
            if (engineBatches == 0 || key != last) {
                ++engineBatches;
                batchOrder += (batchOrder.empty() ? "" : ", ") + describe(call.texture, call.blend);
            }
            last = key;
            auto [found, added] = index.emplace(key, perTexture.size());
            if (added) perTexture.push_back(Batch{call.texture, call.blend, {}, {}});
            Batch& batch = perTexture[found->second];
            int base = static_cast<int>(batch.vertices.size());
            batch.vertices.insert(batch.vertices.end(), call.vertices.begin(), call.vertices.end());
            if (call.indices.empty()) {
                for (int i = 0; i < static_cast<int>(call.vertices.size()); ++i)
                    batch.indices.push_back(base + i);
            } else {
                for (int i : call.indices) batch.indices.push_back(base + i);
            }
        }
    }
};

std::unique_ptr<DrawnStage> makeDrawnStage() {
    auto drawn = std::make_unique<DrawnStage>();
    drawn->renderer = startHeadlessRenderer(engine::Size(640, 1136), "opengles2", drawn->error);
    if (!drawn->renderer) return drawn;
    // The renderer holds the textures (and the stage's baked fills) from the start, but the thousands
    // of frames that bring the stage to its heaviest are not drawn.
    renderprobe::recordDecodes(true);
    drawn->stage = std::make_unique<HeavyStage>(settings.drawnMolds, engine::Size(640, 1136));
    renderprobe::recordDecodes(false);
    drawn->decodes = renderprobe::takeDecodes();
    if (!drawn->stage->ready()) {
        drawn->error = drawn->stage->error();
        return drawn;
    }
    engine::Director::getInstance()->setFrameRenderer(drawn->renderer.get());
    engine::Director::getInstance()->pause();
    // Shaders compiled, every texture uploaded, before anything is timed.
    for (int i = 0; i < 3; ++i) drawn->drawEngineFrame();
    drawn->recordFrame();
    for (int i = 0; i < 3; ++i) drawn->drawRawFrame();
    return drawn;
}

void addMemoryCounters(benchmark::State& state, const DrawnStage& drawn) {
    std::set<uint64_t> distinct;
    double decodedBytes = 0;
    for (const renderprobe::Decode& decode : drawn.decodes) {
        if (distinct.insert(decode.sourceHash).second)
            decodedBytes += 4.0 * decode.pixelsWide * decode.pixelsHigh;
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["pictures_decoded"] = static_cast<double>(drawn.decodes.size());
    state.counters["pictures_distinct"] = static_cast<double>(distinct.size());
    state.counters["decoded_mib"] = decodedBytes / kMiB;
    state.counters["texture_mib"] =
        static_cast<double>(renderprobe::livePictureTextureBytes(drawn.renderer->getSdlRenderer())) / kMiB;
    state.counters["textures"] =
        static_cast<double>(renderprobe::livePictureTextures(drawn.renderer->getSdlRenderer()));
}

// A fresh drawn stage with `drawFrame` timed on it, for the caller's counters; null (the benchmark
// skipped) if the stage could not be made.
std::unique_ptr<DrawnStage> timeDrawnStage(benchmark::State& state, void (DrawnStage::*drawFrame)()) {
    std::unique_ptr<DrawnStage> drawn = makeDrawnStage();
    if (!drawn->error.empty()) {
        state.SkipWithError(drawn->error.c_str());
        return nullptr;
    }
    timeFrames(state, [&] { (drawn.get()->*drawFrame)(); });
    return drawn;
}

void drawnFrame(benchmark::State& state) {
    std::unique_ptr<DrawnStage> drawn = timeDrawnStage(state, &DrawnStage::drawEngineFrame);
    if (!drawn) return;
    state.counters["draw_calls"] = static_cast<double>(drawn->renderer->getFrameDrawCalls());
    state.counters["batches"] = static_cast<double>(drawn->engineBatches);
    state.counters["texture_blend_pairs"] = static_cast<double>(drawn->perTexture.size());
    state.SetLabel("runs: " + drawn->batchOrder);
    state.counters["molds"] = drawn->stage->molds();
    addMemoryCounters(state, *drawn);
}

void rawGeometry(benchmark::State& state) {
    std::unique_ptr<DrawnStage> drawn = timeDrawnStage(state, &DrawnStage::drawRawFrame);
    if (drawn) state.counters["draw_calls"] = static_cast<double>(drawn->perTexture.size());
}

void registerBenchmarks() {
    for (int molds : settings.moldCounts) {
        std::string suffix = "/molds:" + std::to_string(molds);
        benchmark::RegisterBenchmark(("stageFrame" + suffix).c_str(), stageFrame, molds)
            ->Iterations(settings.frames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("stageRawStep" + suffix).c_str(), rawStep, molds)
            ->Iterations(settings.frames)
            ->Unit(benchmark::kMicrosecond);
    }
    std::string drawnSuffix = "/molds:" + std::to_string(settings.drawnMolds);
    benchmark::RegisterBenchmark(("stageFrameDrawn" + drawnSuffix).c_str(), drawnFrame)
        ->Iterations(settings.drawnFrames)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("stageRawGeometry" + drawnSuffix).c_str(), rawGeometry)
        ->Iterations(settings.drawnFrames)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (takeBriefFlag(argc, argv)) settings = Settings{{3}, 3, 3, 3};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

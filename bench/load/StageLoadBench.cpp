// Loading a stage as the game does, against its floor, at 20, 60 and 200 bodies:
// - the game: the stage builder reading the stage file, parsing it into a world, making every body's
//   node and baking the patterned areas into one texture of the visible size, on headless opengles2
//   at 640 x 1136 with the HD atlases;
// - the floor: reading the same file, rapidjson parsing it with its default flags, making the same
//   bodies, fixtures and joints straight through Box2D, and one render-to-texture of the same size.
// - the drawing floor: the same read, parse and direct build, then the very triangles and quads the
//   game's bake sent to SDL_RenderGeometry (recorded once), sent again raw into render targets of
//   the same sizes, each cleared once: what the engine adds over the drawing the pictures need.
// The stages are generated (walls with brick patterns, gimmicks, robots of three polygons, a chain,
// hinges) and written where the builder looks for a stage file.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "AreaHolder.h"
#include "BriefFlag.h"
#include "FrameTimes.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "HeadlessRenderer.h"
#include "RenderProbe.h"
#include "StageBuilder.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StageScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/HeadlessHarness.h"

namespace fs = std::filesystem;

namespace {

// The generated stage stands in for this one (its file name is what the builder reads).
constexpr const char* kStageID = "area1/6";
constexpr const char* kStageFile = "area1-6.json";

bool brief = false;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The generator's stage with the game's own pictures, so that every body finds its frame.
Stage gameStage(int bodies) {
    Stage stage = makeStage(bodies);
    for (StageBody& body : stage.bodies) {
        if (body.type == "wall" && body.imageType == "fill") body.imageName = "pattern_brick.png";
        if (body.type == "gimic") body.imageName = "bumper.png";
        if (body.type == "enemy") body.imageName = "robo_box_body.png";
    }
    return stage;
}

// The director headless on the GL renderer in HD, the stage's atlases and shapes loaded, and a
// folder ahead of the content holding the generated stage file.
class LoadFixture {
public:
    explicit LoadFixture(int bodies) : stage(gameStage(bodies)) {
        harness = std::make_unique<engine::HeadlessHarness>();
        renderer = startHeadlessRenderer(engine::Size(640, 1136), "opengles2", error);
        if (!renderer) return;
        stageDir = (fs::temp_directory_path() / ("zorvel-load-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(stageDir);
        stagePath = stageDir + "/" + kStageFile;
        std::ofstream(stagePath, std::ios::binary) << toSceneJson(stage);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZORVEL_ASSETS_DIR);
        files->setSearchPaths({stageDir, "HD", "physics", "gamedata", "stages"});
        engine::Director::getInstance()->setContentScaleFactor(2);
        for (const char* atlas : {"gimic.plist", "robo_box.plist", "stage_effect.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(StageLaunch::kShapeFile);
        stageData = AreaHolder::getInstance()->getStageByID(kStageID);
        if (!stageData) error = std::string("no stage ") + kStageID;
    }
    ~LoadFixture() {
        GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        AreaHolder::resetForTesting();
        harness.reset();
        renderer.reset();
        if (!stageDir.empty()) fs::remove_all(stageDir);
    }

    // A stage screen with the nodes the builder fills, as the screen makes them before building.
    GameScene* newScene() {
        GameScene* scene = GameScene::create();
        scene->retain();
        scene->setStage(stageData);
        scene->gameLayer = engine::Layer::create();
        scene->addChild(scene->gameLayer);
        scene->stageNode = engine::Node::create();
        scene->gameLayer->addChild(scene->stageNode);
        scene->enemyNode = engine::Node::create();
        scene->gameLayer->addChild(scene->enemyNode);
        return scene;
    }

    Stage stage;
    std::string error;
    std::unique_ptr<engine::HeadlessHarness> harness;
    std::unique_ptr<engine::SdlFrameRenderer> renderer;
    std::string stageDir;
    std::string stagePath;
    StageData* stageData = nullptr;
};

// The drawing one load sent to SDL, to be sent again without the engine.
struct BakeRecording {
    struct Target {
        SDL_Texture* recorded;
        Uint32 format;
        int wide;
        int high;
    };
    std::vector<renderprobe::GeometryCall> calls;
    std::vector<renderprobe::TargetClear> clears;  // only those a picture keeps
    std::vector<Target> targets;                   // in the order first drawn into or cleared
    size_t bakedTarget = 0;                        // the last drawn into: the fills
    std::vector<Uint32> bakedPixels;               // its pixels as the game left them
    size_t triangles = 0;
    size_t engineCalls = 0;  // as the engine sent them, before joining
};

std::vector<Uint32> readTargetPixels(SDL_Renderer* sdl, SDL_Texture* target, int wide, int high) {
    std::vector<Uint32> pixels(static_cast<size_t>(wide) * static_cast<size_t>(high));
    SDL_SetRenderTarget(sdl, target);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), wide * 4);
    SDL_SetRenderTarget(sdl, nullptr);
    return pixels;
}

// A clear that another clear of the same target follows before anything is drawn into it shows in
// no picture (a render texture is cleared when made, then again when a bake begins).
std::vector<renderprobe::TargetClear> clearsKept(const std::vector<renderprobe::TargetClear>& clears,
                                                 const std::vector<renderprobe::GeometryCall>& calls) {
    std::vector<renderprobe::TargetClear> kept;
    for (size_t i = 0; i < clears.size(); ++i) {
        bool overwritten = false;
        for (size_t j = i + 1; j < clears.size() && !overwritten; ++j) {
            if (clears[j].target != clears[i].target) continue;
            bool drawnBetween = false;
            for (size_t call = clears[i].beforeCall; call < clears[j].beforeCall && !drawnBetween; ++call)
                drawnBetween = calls[call].target == clears[i].target;
            overwritten = !drawnBetween;
        }
        if (!overwritten) kept.push_back(clears[i]);
    }
    return kept;
}

// The call's indices, made up (0, 1, 2, ...) for a call without them.
std::vector<int> indicesOf(const renderprobe::GeometryCall& call) {
    std::vector<int> indices = call.indices;
    if (indices.empty())
        for (int v = 0; v < static_cast<int>(call.vertices.size()); ++v) indices.push_back(v);
    return indices;
}

// Consecutive calls into the same target with the same texture and modes, no clear between them,
// joined into one (the engine sends long runs in slices): the fewest calls that draw the same
// triangles in the same order.
void joinRuns(BakeRecording& recording) {
    std::vector<renderprobe::GeometryCall> joined;
    std::vector<size_t> joinedIndex;  // each recorded call's index in `joined`
    size_t nextClear = 0;
    for (size_t i = 0; i < recording.calls.size(); ++i) {
        renderprobe::GeometryCall& call = recording.calls[i];
        bool clearBefore = false;
        for (; nextClear < recording.clears.size() && recording.clears[nextClear].beforeCall == i;
             ++nextClear)
            clearBefore = true;
        if (!joined.empty() && !clearBefore) {
            renderprobe::GeometryCall& last = joined.back();
            if (last.target == call.target && last.texture == call.texture && last.blend == call.blend &&
                last.scaleMode == call.scaleMode) {
                if (last.indices.empty()) last.indices = indicesOf(last);
                int base = static_cast<int>(last.vertices.size());
                last.vertices.insert(last.vertices.end(), call.vertices.begin(), call.vertices.end());
                for (int index : indicesOf(call)) last.indices.push_back(base + index);
                joinedIndex.push_back(joined.size() - 1);
                continue;
            }
        }
        joinedIndex.push_back(joined.size());
        joined.push_back(std::move(call));
    }
    for (renderprobe::TargetClear& clear : recording.clears)
        clear.beforeCall =
            clear.beforeCall < joinedIndex.size() ? joinedIndex[clear.beforeCall] : joined.size();
    recording.calls = std::move(joined);
}

BakeRecording recordBake(LoadFixture& fixture) {
    SDL_Renderer* sdl = fixture.renderer->getSdlRenderer();
    GameScene* scene = fixture.newScene();
    renderprobe::recordGeometry(true);
    StageBuilder builder;
    builder.setScene(scene);
    builder.build();
    renderprobe::recordGeometry(false);
    BakeRecording recording;
    recording.calls = renderprobe::takeGeometry();
    std::vector<renderprobe::TargetClear> clears = renderprobe::takeClears();
    std::vector<SDL_Texture*> used;
    for (const renderprobe::TargetClear& clear : clears) used.push_back(clear.target);
    for (const renderprobe::GeometryCall& call : recording.calls) used.push_back(call.target);
    for (SDL_Texture* target : used) {
        bool known = false;
        for (const BakeRecording::Target& made : recording.targets) known = known || made.recorded == target;
        if (known || !target) continue;
        BakeRecording::Target made{target, 0, 0, 0};
        SDL_QueryTexture(target, &made.format, nullptr, &made.wide, &made.high);
        recording.targets.push_back(made);
    }
    recording.clears = clearsKept(clears, recording.calls);
    recording.engineCalls = recording.calls.size();
    joinRuns(recording);
    for (const renderprobe::GeometryCall& call : recording.calls)
        recording.triangles += (call.indices.empty() ? call.vertices.size() : call.indices.size()) / 3;
    for (size_t i = 0; i < recording.targets.size() && !recording.calls.empty(); ++i) {
        const BakeRecording::Target& target = recording.targets[i];
        if (target.recorded != recording.calls.back().target) continue;
        recording.bakedTarget = i;
        recording.bakedPixels = readTargetPixels(sdl, target.recorded, target.wide, target.high);
    }
    scene->release();
    engine::AutoreleasePool::getInstance().drain();
    return recording;
}

// Sends the recording again into new targets (returned, for the caller to destroy), each texture in
// the blend and scale mode it had at its call.
std::vector<SDL_Texture*> drawRecording(SDL_Renderer* sdl, const BakeRecording& recording) {
    std::vector<SDL_Texture*> made;
    std::unordered_map<SDL_Texture*, SDL_Texture*> mapped;
    for (const BakeRecording::Target& target : recording.targets) {
        made.push_back(
            SDL_CreateTexture(sdl, target.format, SDL_TEXTUREACCESS_TARGET, target.wide, target.high));
        mapped[target.recorded] = made.back();
    }
    auto map = [&](SDL_Texture* texture) {
        auto found = mapped.find(texture);
        return found == mapped.end() ? texture : found->second;
    };
    std::unordered_map<SDL_Texture*, SDL_ScaleMode> scaleModes;
    SDL_Texture* current = nullptr;
    auto setTarget = [&](SDL_Texture* target) {
        if (target != current) SDL_SetRenderTarget(sdl, target);
        current = target;
    };
    size_t nextClear = 0;
    for (size_t i = 0; i <= recording.calls.size(); ++i) {
        for (; nextClear < recording.clears.size() && recording.clears[nextClear].beforeCall == i;
             ++nextClear) {
            const renderprobe::TargetClear& clear = recording.clears[nextClear];
            setTarget(map(clear.target));
            SDL_SetRenderDrawColor(sdl, clear.color.r, clear.color.g, clear.color.b, clear.color.a);
            SDL_RenderClear(sdl);
        }
        if (i == recording.calls.size()) break;
        const renderprobe::GeometryCall& call = recording.calls[i];
        setTarget(map(call.target));
        SDL_Texture* texture = map(call.texture);
        if (texture) {
            SDL_SetTextureBlendMode(texture, call.blend);
            auto [mode, added] = scaleModes.try_emplace(texture, call.scaleMode);
            if (added) SDL_GetTextureScaleMode(texture, &mode->second);
            if (mode->second != call.scaleMode) SDL_SetTextureScaleMode(texture, call.scaleMode);
            mode->second = call.scaleMode;
        } else {
            SDL_SetRenderDrawBlendMode(sdl, call.blend);
        }
        SDL_RenderGeometry(sdl, texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                           call.indices.empty() ? nullptr : call.indices.data(),
                           static_cast<int>(call.indices.size()));
    }
    setTarget(nullptr);
    return made;
}

// The floors' work before any drawing: the file read and parsed by rapidjson, and the same bodies,
// fixtures and joints made straight through Box2D. Both are kept until the caller's iteration ends.
struct DirectLoad {
    rapidjson::Document document;
    std::unique_ptr<b2World> world;
};

DirectLoad loadDirectly(const LoadFixture& fixture) {
    DirectLoad load;
    std::string text = readWhole(fixture.stagePath);
    load.document.Parse(text.data(), text.size());
    load.world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    buildDirectly(fixture.stage, *load.world);
    return load;
}

void addStageCounters(benchmark::State& state, const LoadFixture& fixture) {
    state.counters["bodies"] = static_cast<double>(fixture.stage.bodies.size());
    state.counters["joints"] = static_cast<double>(fixture.stage.joints.size());
    state.counters["file_kib"] = static_cast<double>(fs::file_size(fixture.stagePath)) / 1024;
}

void stageLoad(benchmark::State& state) {
    LoadFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.error.empty()) return state.SkipWithError(fixture.error.c_str());
    FrameTimes times;
    for (auto _ : state) {
        GameScene* scene = fixture.newScene();
        times.start();
        StageBuilder builder;
        builder.setScene(scene);
        builder.build();
        waitForFrame(fixture.renderer->getSdlRenderer());
        times.stop();
        scene->release();
        engine::AutoreleasePool::getInstance().drain();
    }
    times.report(state);
    addStageCounters(state, fixture);
}

void stageLoadFloor(benchmark::State& state) {
    LoadFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.error.empty()) return state.SkipWithError(fixture.error.c_str());
    SDL_Renderer* sdl = fixture.renderer->getSdlRenderer();
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    int wide = static_cast<int>(visible.width * 2);
    int high = static_cast<int>(visible.height * 2);
    FrameTimes times;
    for (auto _ : state) {
        times.start();
        DirectLoad load = loadDirectly(fixture);
        SDL_Texture* target =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, wide, high);
        SDL_SetRenderTarget(sdl, target);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetRenderTarget(sdl, nullptr);
        waitForFrame(sdl);
        times.stop();
        benchmark::DoNotOptimize(load.document.IsObject());
        SDL_DestroyTexture(target);
    }
    times.report(state);
    addStageCounters(state, fixture);
}

void stageLoadGeometry(benchmark::State& state) {
    LoadFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.error.empty()) return state.SkipWithError(fixture.error.c_str());
    SDL_Renderer* sdl = fixture.renderer->getSdlRenderer();
    // Once untimed, so shaders are compiled and atlases uploaded as they are for the game's loads.
    BakeRecording recording = recordBake(fixture);
    if (recording.bakedPixels.empty()) return state.SkipWithError("the load baked nothing");
    FrameTimes times;
    FrameTimes drawTimes;
    bool samePixels = true;
    for (auto _ : state) {
        times.start();
        DirectLoad load = loadDirectly(fixture);
        drawTimes.start();
        std::vector<SDL_Texture*> targets = drawRecording(sdl, recording);
        waitForFrame(sdl);
        drawTimes.stop();
        times.stop();
        benchmark::DoNotOptimize(load.document.IsObject());
        if (samePixels) {
            const BakeRecording::Target& baked = recording.targets[recording.bakedTarget];
            samePixels = readTargetPixels(sdl, targets[recording.bakedTarget], baked.wide, baked.high) ==
                         recording.bakedPixels;
        }
        for (SDL_Texture* target : targets) SDL_DestroyTexture(target);
    }
    times.report(state);
    drawTimes.report(state, "draw_");
    addStageCounters(state, fixture);
    state.counters["triangles"] = static_cast<double>(recording.triangles);
    state.counters["draw_calls"] = static_cast<double>(recording.calls.size());
    state.counters["engine_draw_calls"] = static_cast<double>(recording.engineCalls);
    state.counters["targets"] = static_cast<double>(recording.targets.size());
    state.counters["same_pixels"] = samePixels ? 1 : 0;
    state.counters["draw_ns_per_triangle"] =
        drawTimes.median() * 1000 / static_cast<double>(recording.triangles);
}

}  // namespace

int main(int argc, char** argv) {
    if (takeBriefFlag(argc, argv)) brief = true;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (auto* benchmark : {benchmark::RegisterBenchmark("stageLoad", stageLoad),
                            benchmark::RegisterBenchmark("stageLoadFloor", stageLoadFloor),
                            benchmark::RegisterBenchmark("stageLoadGeometry", stageLoadGeometry)}) {
        benchmark->ArgName("bodies")->Unit(benchmark::kMicrosecond);
        if (brief) {
            benchmark->Arg(20)->Iterations(2);
        } else {
            benchmark->Arg(20)->Arg(60)->Arg(200)->Iterations(200);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

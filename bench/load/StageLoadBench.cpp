// Loading a stage as the game does, against its floor, at 20, 60 and 200 bodies:
// - the game: the stage builder reading the stage file, parsing it into a world, making every body's
//   node and baking the patterned areas into one texture of the visible size, on headless opengles2
//   at 640 x 1136 with the HD atlases;
// - the floor: reading the same file, rapidjson parsing it with its default flags, making the same
//   bodies, fixtures and joints straight through Box2D, and one render-to-texture of the same size.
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

#include "AreaHolder.h"
#include "BriefFlag.h"
#include "FrameTimes.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "HeadlessRenderer.h"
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
        std::string text = readWhole(fixture.stagePath);
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        buildDirectly(fixture.stage, *world);
        SDL_Texture* target =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, wide, high);
        SDL_SetRenderTarget(sdl, target);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetRenderTarget(sdl, nullptr);
        waitForFrame(sdl);
        times.stop();
        benchmark::DoNotOptimize(document.IsObject());
        SDL_DestroyTexture(target);
    }
    times.report(state);
    addStageCounters(state, fixture);
}

}  // namespace

int main(int argc, char** argv) {
    if (takeBriefFlag(argc, argv)) brief = true;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (auto* benchmark : {benchmark::RegisterBenchmark("stageLoad", stageLoad),
                            benchmark::RegisterBenchmark("stageLoadFloor", stageLoadFloor)}) {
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

// Changing screens as a player does: from the title, with 50 molds in hand, through the loading scene
// to stage select, then through it again into a stage until the stage screen has set itself up, in
// HD (640 x 1136), headless without pixels. Against it: SDL_image alone reading and decoding the same
// pictures the change decoded (found by their bytes among the content's PNG files). The time spent
// drawing into render textures (the stage's baked fills) is also reported apart.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BriefFlag.h"
#include "FrameTimes.h"
#include "GameScene.h"
#include "LoadingScene.h"
#include "RenderProbe.h"
#include "ResourceManager.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "StageSelectScene.h"
#include "TitleScene.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "vaskel/GameData.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStage = "area1-1";
constexpr int kMaxFramesPerChange = 600;

int changes = 10;

template <typename Screen>
Screen* running() {
    return VaskelScene::layerOf<Screen>(engine::Director::getInstance()->getRunningScene());
}

// The director headless in HD with the game's content, a player past every story with 50 molds in hand.
class Player {
public:
    Player() {
        harness = std::make_unique<engine::HeadlessHarness>();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZORVEL_ASSETS_DIR);
        files->setSearchPaths({"HD", "physics", "gamedata", "stages", "share_mold"});
        engine::Director::getInstance()->setContentScaleFactor(2);
        engine::Settings* settings = engine::Settings::getInstance();
        settings->setIntegerForKey("curMolds", 50);
        settings->setIntegerForKey("waitMolds", 0);
        settings->setInteger64ForKey("lastUpdate", engine::Clock::now());
        GameData::resetForTesting();
        for (const char* flag :
             {"flag_first_launch", "flag_first_harvest", "flag_first_harvest_all", "flag_first_stageselect"})
            GameData::getInstance()->setFlag(flag, true);
    }
    ~Player() {
        harness.reset();
        GameData::resetForTesting();
        // The next player starts as a fresh process does: nothing requested, nothing loaded.
        ResourceManager::getInstance()->forgetForTesting();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // Steps until `done`; false when it never comes.
    template <typename Done>
    bool stepUntil(Done done) {
        for (int frame = 0; frame < kMaxFramesPerChange; ++frame) {
            if (done() && !engine::Director::getInstance()->isFading()) return true;
            harness->step();
        }
        return false;
    }

    bool openTitle(VaskelScene* from) {
        LoadingScene::changeScreen(from, TitleScene::createScene());
        return stepUntil([] { return running<TitleScene>() != nullptr; });
    }

    bool titleToStageSelect() {
        running<TitleScene>()->goStageSelect();
        return stepUntil([] { return running<StageSelectScene>() != nullptr; });
    }

    // As a tap on the stage's icon does, so the loading scene releases what stage select used.
    bool stageSelectToStage() {
        StageData* stage = StageLaunch::findStage(kStage);
        if (!stage) return false;
        running<StageSelectScene>()->transitGameScene(stage);
        return stepUntil([] {
            GameScene* stage = running<GameScene>();
            return stage && stage->getCurrentState();
        });
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
};

// Every PNG of the content by a hash of its bytes.
std::map<uint64_t, std::string> contentPictures() {
    std::map<uint64_t, std::string> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(ZORVEL_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(entry.path().string());
        pictures[renderprobe::hashBytes(bytes.data(), bytes.size())] = entry.path().string();
    }
    return pictures;
}

struct ChangedPictures {
    std::vector<std::string> files;  // decoded during one change, found in the content
    size_t decodes = 0;
    size_t unknown = 0;  // decoded pictures that are no content file
    double decodedBytes = 0;
    std::string error;
};

// One change watched, as the timed ones run (after a first round trip, as every timed change but
// the first comes after one): which pictures it decodes.
const ChangedPictures& changedPictures() {
    static std::unique_ptr<ChangedPictures> found;
    if (found) return *found;
    found = std::make_unique<ChangedPictures>();
    Player player;
    if (!player.openTitle(nullptr) || !player.titleToStageSelect() || !player.stageSelectToStage() ||
        !player.openTitle(running<GameScene>())) {
        found->error = "the first round trip did not complete";
        return *found;
    }
    renderprobe::recordDecodes(true);
    bool changed = player.titleToStageSelect() && player.stageSelectToStage();
    renderprobe::recordDecodes(false);
    if (!changed) found->error = "the screens did not change";
    std::map<uint64_t, std::string> pictures = contentPictures();
    std::set<uint64_t> seen;
    for (const renderprobe::Decode& decode : renderprobe::takeDecodes()) {
        ++found->decodes;
        found->decodedBytes += 4.0 * decode.pixelsWide * decode.pixelsHigh;
        auto file = pictures.find(decode.sourceHash);
        if (file == pictures.end()) {
            ++found->unknown;
        } else if (seen.insert(decode.sourceHash).second) {
            found->files.push_back(file->second);
        }
    }
    return *found;
}

void addPictureCounters(benchmark::State& state, const ChangedPictures& pictures) {
    state.counters["pictures"] = static_cast<double>(pictures.files.size());
    state.counters["decodes"] = static_cast<double>(pictures.decodes);
    state.counters["decodes_not_content"] = static_cast<double>(pictures.unknown);
    state.counters["decodes_again"] =
        static_cast<double>(pictures.decodes - pictures.unknown - pictures.files.size());
    state.counters["decoded_mib"] = pictures.decodedBytes / (1024.0 * 1024.0);
}

void sceneChange(benchmark::State& state) {
    const ChangedPictures& pictures = changedPictures();
    if (!pictures.error.empty()) return state.SkipWithError(pictures.error.c_str());
    Player player;
    if (!player.openTitle(nullptr)) return state.SkipWithError("the title did not open");
    FrameTimes total;
    FrameTimes toStageSelect;
    FrameTimes renderTextures;
    FrameTimes lessRenderTextures;
    for (auto _ : state) {
        renderprobe::timeRenderTextureDrawing(true);
        total.start();
        toStageSelect.start();
        bool changed = player.titleToStageSelect();
        toStageSelect.stop();
        changed = changed && player.stageSelectToStage();
        double whole = total.stop();
        renderprobe::timeRenderTextureDrawing(false);
        state.SetIterationTime(whole / 1e6);
        double baked = renderprobe::takeRenderTextureMicroseconds();
        renderTextures.add(baked, baked);
        lessRenderTextures.add(whole - baked, whole - baked);
        if (!changed || !player.openTitle(running<GameScene>()))
            return state.SkipWithError("no change of screen");
    }
    total.report(state);
    toStageSelect.report(state, "to_stage_select_");
    // The stage's fills baked into render textures, which the stage-load figure measures on its own
    // (CPU time only: the probe reads no wall clock).
    state.counters["render_textures_median_us"] = renderTextures.median();
    state.counters["less_render_textures_median_us"] = lessRenderTextures.median();
    addPictureCounters(state, pictures);
}

void decodePicturesAlone(benchmark::State& state) {
    const ChangedPictures& pictures = changedPictures();
    if (!pictures.error.empty()) return state.SkipWithError(pictures.error.c_str());
    FrameTimes times;
    for (auto _ : state) {
        times.start();
        for (const std::string& file : pictures.files) {
            SDL_Surface* surface = IMG_Load(file.c_str());
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
        times.stop();
    }
    times.report(state);
    addPictureCounters(state, pictures);
}

}  // namespace

int main(int argc, char** argv) {
    if (takeBriefFlag(argc, argv)) changes = 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("sceneChange", sceneChange)
        ->Iterations(changes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decodePicturesAlone", decodePicturesAlone)
        ->Iterations(changes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

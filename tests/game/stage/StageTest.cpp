#include "StageTest.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "GB2ShapeCache.h"
#include "GameStateBeforeShoot.h"
#include "GameStateDialog.h"
#include "GameStateExplain.h"
#include "GameStateShooting.h"
#include "GameStateTutorial.h"
#include "LoadingScene.h"
#include "MoldTypeHolder.h"
#include "StageLaunch.h"
#include "TutorialHelper.h"
#include "VaskelScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

void forgetCatalogs() {
    GameData::resetForTesting();
    AreaHolder::resetForTesting();
    MoldTypeHolder::resetForTesting();
    EnemyDataHolder::resetForTesting();
    BundleStringHolder::resetForTesting();
    TutorialHelper::resetForTesting();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace

void StageTest::SetUp() {
    GameStateShooting::resetTrailCountdownForTesting();
}

void StageTest::TearDown() {
    if (harness_) {
        // Leaving the stage releases what it requested, so the next test loads its atlases again.
        auto* running = VaskelScene::layerOf<VaskelScene>(engine::Director::getInstance()->getRunningScene());
        LoadingScene::changeScreen(running, VaskelScene::createScene());
        harness_->step(25);
    }
    scene = nullptr;
    harness_.reset();
    forgetCatalogs();
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void StageTest::boot(const engine::Size& frame, int molds) {
    engine::HarnessOptions options;
    options.frameSize = frame;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    forgetCatalogs();
    engine::Director::getInstance()->setContentScaleFactor(1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
    files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
    engine::Settings::getInstance()->setIntegerForKey("curMolds", molds);
    engine::Settings::getInstance()->setIntegerForKey("waitMolds", 0);
    harness_->runScene(engine::Scene::create());
    harness_->step();
}

GameScene* StageTest::openStage(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    // The loading scene's frame, then the fade during which no touch reaches any scene.
    harness_->step(2);
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    while (engine::Director::getInstance()->isFading()) harness_->step();
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    if (!passIntroduction()) return nullptr;
    return scene;
}

bool StageTest::passIntroduction() {
    for (int frame = 0; frame < 600 && scene; ++frame) {
        VaskelGameState* current = scene->getCurrentState();
        if (dynamic_cast<GameStateBeforeShoot*>(current)) return true;
        if (auto* explain = dynamic_cast<GameStateExplain*>(current)) {
            explain->startGame();
            continue;
        }
        if (auto* message = dynamic_cast<GameStateDialog*>(current)) {
            message->returnGame();
            continue;
        }
        // The tutorial's story and help picture go on with a touch once they have settled.
        if (dynamic_cast<GameStateTutorial*>(current) && frame % 60 == 59)
            harness_->tap(engine::Point(160, 300));
        harness_->step();
    }
    return false;
}

const char* StageTest::stateName() const {
    static std::string name;
    VaskelGameState* state = scene ? scene->getCurrentState() : nullptr;
    if (!state) return "none";
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*state).name(), nullptr, nullptr, &status);
    name = status == 0 && demangled ? demangled : typeid(*state).name();
    std::free(demangled);
    return name.c_str();
}

std::vector<std::string> StageTest::problems() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : harness_->log().lines()) {
        if (line.level != engine::LogLevel::Debug) lines.push_back(line.tag + ": " + line.message);
    }
    return lines;
}

std::vector<std::string> StageTest::stageLines() const {
    return harness_->log().messages("stage");
}

size_t StageTest::stageLinesContaining(const std::string& part) const {
    size_t count = 0;
    for (const std::string& line : stageLines()) count += line.find(part) != std::string::npos;
    return count;
}

}  // namespace stagetest

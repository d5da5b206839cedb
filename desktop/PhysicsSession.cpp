/*
 * Runs one stage screen from a stage file that can be edited and loaded again while the program
 * runs. start() settles the stage, the path and the text in that order, then builds the screen;
 * the keys later pause, step or rebuild it. runStage builds from stage_, path_ and text_, so a
 * restart needs no file access. afterFrame has to follow each director frame, because it attaches
 * the debug layer to a new screen and ends a single step.
 */
#include "desktop/PhysicsSession.h"

#include <box2d/b2_world.h>
#include <strings.h>

#include <filesystem>

#include "AreaHolder.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateExplain.h"
#include "ResourceManager.h"
#include "StageData.h"
#include "StageLaunch.h"
#include "desktop/PhysicsDebugLayer.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "rube/SceneLoader.h"
#include "vaskel/GameData.h"

namespace desktop {
namespace {

constexpr const char* kTag = "physics";

// Ignores case, so "space" in an input script matches "Space".
bool sameKey(const std::string& key, const char* name) {
    return strcasecmp(key.c_str(), name) == 0;
}

// Areas without stages are passed over; null means that no area has one.
StageData* firstStage() {
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        std::vector<StageData*> stages = area->getStages();
        if (!stages.empty()) return stages.front();
    }
    return nullptr;
}

}  // namespace

PhysicsSession::PhysicsSession(std::string stage, std::string file)
    : stageName_(std::move(stage)), path_(std::move(file)) {}

bool PhysicsSession::start(std::string& error) {
    // The order matters: findFile builds the file name from the stage that findStage stored, and
    // readFile opens the path that findFile stored. The first failure stops the chain with its own
    // message, before any scene exists.
    if (!findStage(error) || !findFile(error) || !readFile(text_, error)) return false;
    // Loaded here and not in runStage, so a restart does not load the shapes again.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(StageLaunch::kShapeFile);
    fillHand();
    runStage();
    return true;
}

bool PhysicsSession::findStage(std::string& error) {
    stage_ = stageName_.empty() ? firstStage() : StageLaunch::findStage(stageName_);
    if (stage_) return true;
    error = stageName_.empty() ? "the stage catalog lists no stage"
                               : "no stage \"" + stageName_ + "\" (expected <area ID>-<stage>, e.g. area1-3)";
    return false;
}

bool PhysicsSession::findFile(std::string& error) {
    // A path given by the caller is used as it is, without the search paths. Otherwise area
    // "area1" and stage "3" give "area1-3.json".
    if (!path_.empty()) return true;
    std::string name = stage_->getArea()->getID() + "-" + stage_->getName() + ".json";
    path_ = engine::FileUtils::getInstance()->fullPathForFilename(name);
    if (!path_.empty()) return true;
    error = name + ": not found in the content folders";
    return false;
}

bool PhysicsSession::readFile(std::string& text, std::string& error) const {
    std::error_code ignored;
    // The error_code overload reports failure as false instead of throwing. A folder is refused
    // here as well.
    if (!std::filesystem::is_regular_file(path_, ignored)) {
        error = path_ + ": no such file";
        return false;
    }
    if (!engine::FileUtils::readFile(path_, text)) {
        error = path_ + ": cannot be read";
        return false;
    }
    // The text is loaded into a throwaway world, so a broken file shows its error without touching
    // the stage on screen.
    b2World scratch(b2Vec2(0, -10));
    rube::SceneLoader loader(false);
    std::string reason;
    if (loader.readFromString(text, reason, &scratch)) return true;
    error = path_ + ": " + reason;
    return false;
}

void PhysicsSession::loadResources(GameScene* game) {
    ResourceManager* resources = ResourceManager::getInstance();
    resources->request(game->getResource());
    resources->reflect();
}

// Called before each runStage, so a restarted stage does not begin with the hand the last attempt
// left.
void PhysicsSession::fillHand() {
    GameData* data = GameData::getInstance();
    data->updateMold();
    data->moveMoldToCur(data->getWaitMolds());
}

void PhysicsSession::runStage() {
    scene_ = GameScene::createScene();
    GameScene* game = VaskelScene::layerOf<GameScene>(scene_.get());
    // The stage, file name and text are handed over before the scene is given to the director.
    game->setStage(stage_);
    game->stageFileName = path_;
    game->stageFileText = text_;
    // The old layer belongs to the old scene's graph. Clearing the pointer keeps toggleDebugView
    // off it and tells afterFrame to lay a new one.
    debugLayer_ = nullptr;
    engine::Director* director = engine::Director::getInstance();
    // On the first call nothing runs yet, so the resources are loaded and the director is started;
    // later calls only swap the scene.
    if (director->getRunningScene()) {
        director->replaceScene(scene_.get());
        return;
    }
    // Once for the whole session, as the loading scene does before the first stage screen.
    loadResources(game);
    director->runWithScene(scene_.get());
}

GameScene* PhysicsSession::game() const {
    return VaskelScene::layerOf<GameScene>(scene_.get());
}

bool PhysicsSession::handleKey(const std::string& key) {
    if (sameKey(key, kPauseKey))
        togglePause();
    else if (sameKey(key, kStepKey))
        step();
    else if (sameKey(key, kRestartKey))
        restart();
    else if (sameKey(key, kReloadKey))
        reload();
    else if (sameKey(key, kDebugViewKey))
        toggleDebugView();
    else
        return false;
    return true;
}

void PhysicsSession::afterFrame() {
    engine::Director* director = engine::Director::getInstance();
    // step() let the director run for one frame, and that frame is now over.
    if (stepping_) {
        director->pause();
        stepping_ = false;
    }
    GameScene* shown = game();
    // After replaceScene the director may still be showing the old scene; until scene_ runs and
    // has its game layer, this tries again after the next frame.
    if (debugLayer_ || !shown || !shown->gameLayer || director->getRunningScene() != scene_.get()) return;
    skipIntroduction(shown);
    debugLayer_ = PhysicsDebugLayer::create(shown);
    // A view hidden with the key stays hidden across restart and reload.
    debugLayer_->setVisible(debugShown_);
    shown->gameLayer->addChild(debugLayer_, PhysicsDebugLayer::kZOrder);
}

// Acts only while the introduction state is current; any other state is left as it is. afterFrame
// gets here before it sets debugLayer_, so a built stage is handled once.
void PhysicsSession::skipIntroduction(GameScene* shown) {
    // Straight to aiming: the designer is here for the physics, not the stars, tutorial or message.
    if (!dynamic_cast<GameStateExplain*>(shown->getCurrentState())) return;
    auto* aiming = GameStateBeforeShoot::create();
    aiming->setScene(shown);
    shown->setState(aiming);
}

void PhysicsSession::toggleDebugView() {
    // The flag changes even when no layer exists yet; afterFrame applies it to the next one.
    debugShown_ = !debugShown_;
    if (debugLayer_) debugLayer_->setVisible(debugShown_);
    engine::logDebug(kTag, "debug view %s", debugShown_ ? "shown" : "hidden");
}

void PhysicsSession::togglePause() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isPaused())
        director->resume();
    else
        director->pause();
    engine::logDebug(kTag, "%s at frame %llu", director->isPaused() ? "paused" : "running",
                     static_cast<unsigned long long>(director->getTotalFrames()));
}

void PhysicsSession::step() {
    // Running, the key stops the world; stopped, it lets one frame through.
    engine::Director* director = engine::Director::getInstance();
    if (!director->isPaused()) {
        togglePause();
        return;
    }
    director->resume();
    // The next afterFrame sees this and pauses again, so exactly the frame in between is played.
    stepping_ = true;
    engine::logDebug(kTag, "step at frame %llu", static_cast<unsigned long long>(director->getTotalFrames()));
}

void PhysicsSession::restart() {
    // A restart from pause comes back running. Were stepping_ left set, afterFrame would pause the
    // new stage after its first frame.
    engine::Director::getInstance()->resume();
    stepping_ = false;
    fillHand();
    runStage();
    engine::logDebug(kTag, "restart %s", path_.c_str());
}

void PhysicsSession::reload() {
    // Read into a local, because readFile fills the text before checking it. text_ changes only
    // after the check has passed, which keeps the old text for a later restart.
    std::string text, error;
    if (!readFile(text, error)) {
        engine::logError(kTag, "%s; the last good version keeps running", error.c_str());
        return;
    }
    text_ = std::move(text);
    engine::logDebug(kTag, "reloaded %s", path_.c_str());
    restart();
}

}  // namespace desktop

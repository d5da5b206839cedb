/*
 * Finds a stage by its file-style name and brings up its screen. The overload taking a name looks
 * the stage up, then hands it to the one that does the change.
 */
#include "StageLaunch.h"

#include "AreaHolder.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "LoadingScene.h"
#include "StageData.h"
#include "engine/core/Log.h"

StageData* StageLaunch::findStage(const std::string& name) {
    // Area IDs may hold "-" themselves; the stage name is what follows the last one.
    size_t dash = name.rfind('-');
    StageData* stage = nullptr;
    // Both sides of the dash must be non-empty: "area1-3" becomes "area1/3", while "area1-" is
    // refused.
    if (dash != std::string::npos && dash > 0 && dash + 1 < name.size()) {
        stage = AreaHolder::getInstance()->getStageByID(name.substr(0, dash) + "/" + name.substr(dash + 1));
    }
    if (!stage)
        engine::logError("stage", "no stage \"%s\" (expected <area ID>-<stage>, e.g. area1-3)", name.c_str());
    return stage;
}

bool StageLaunch::open(const std::string& name) {
    StageData* stage = findStage(name);
    if (!stage) return false;
    open(stage);
    return true;
}

void StageLaunch::open(StageData* stage, VaskelScene* leaving) {
    // Shapes come first, because StageBuilder takes the spike bar's fixtures from this cache.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(kShapeFile);
    engine::Scene* scene = GameScene::createScene();
    VaskelScene::layerOf<GameScene>(scene)->setStage(stage);
    LoadingScene::changeScreen(leaving, scene);
}

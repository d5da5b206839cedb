/*
 * Looks in the director's running scene for a stage layer first, then a title layer. The stage's
 * world stays owned by its layer.
 */
#include "desktop/RunningWorld.h"

#include "GameScene.h"
#include "TitleScene.h"
#include "engine/scene/Director.h"

namespace desktop {

b2World* runningWorld() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (GameScene* stage = VaskelScene::layerOf<GameScene>(scene)) return stage->world.get();
    if (TitleScene* title = VaskelScene::layerOf<TitleScene>(scene)) return title->getWorld();
    return nullptr;
}

}  // namespace desktop

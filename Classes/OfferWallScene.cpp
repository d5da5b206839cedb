#include "OfferWallScene.h"

#include "ADController.h"

engine::Scene* OfferWallScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

OfferWallScene* OfferWallScene::create() {
    auto* layer = new OfferWallScene();
    if (layer->init()) {
        layer->autorelease();
        ADController::showOfferWall();
        return layer;
    }
    layer->release();
    return nullptr;
}

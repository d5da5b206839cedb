#include "StageSelectScene.h"

engine::Scene* StageSelectScene::createScene() {
    return sceneWith(create());
}

StageSelectScene* StageSelectScene::create() {
    auto* layer = new StageSelectScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

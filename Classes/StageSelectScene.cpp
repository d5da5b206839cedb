#include "StageSelectScene.h"

StageSelectScene* StageSelectScene::create() {
    auto* scene = new StageSelectScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* StageSelectScene::createScene() {
    return sceneWith(StageSelectScene::create());
}

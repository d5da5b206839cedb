#include "TitleScene.h"

TitleScene* TitleScene::create() {
    auto* scene = new TitleScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* TitleScene::createScene() {
    return sceneWith(TitleScene::create());
}

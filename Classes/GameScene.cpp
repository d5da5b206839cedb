#include "GameScene.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* GameScene::createScene() {
    return sceneWith(GameScene::create());
}

ResourceRequest* GameScene::getResource() {
    resourceRequest->add(ResourceType::SpriteFrame, "friend.plist");
    return resourceRequest.get();
}

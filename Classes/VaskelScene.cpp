/*
 * Gives a screen's layer its resource list and its running state, with setState handing over from
 * the old state to the new one in a fixed order.
 */
#include "VaskelScene.h"

// The RefPtr keeps stateNode alive until a concrete scene attaches it.
VaskelScene::VaskelScene()
    : stateNode(engine::Node::create()), resourceRequest(std::make_unique<ResourceRequest>()) {}

VaskelScene::~VaskelScene() = default;

VaskelScene* VaskelScene::create() {
    auto* scene = new VaskelScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* VaskelScene::createScene() {
    return sceneWith(VaskelScene::create());
}

engine::Scene* VaskelScene::sceneWith(engine::Layer* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool VaskelScene::init() {
    if (!Layer::init()) return false;
    currentState = nullptr;
    return true;
}

ResourceRequest* VaskelScene::getResource() {
    return resourceRequest.get();
}

void VaskelScene::setState(VaskelGameState* next) {
    stateNode->addChild(next);
    if (currentState) {
        VaskelGameState* ending = currentState;
        ending->endState();
        // The caller may be the ending state itself, still inside its own handler: the release pool,
        // not the removal, drops the last reference.
        ending->retain();
        ending->autorelease();
        ending->removeFromParent();
    }
    // Set before startUp runs, so that a setState call made inside startUp finds `next` as the
    // state to end, not the one already removed.
    currentState = next;
    next->startUp();
}

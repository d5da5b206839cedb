/*
 * Builds a root node sized from the director's visible size, read once in init, so that size must
 * be settled before create().
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) return static_cast<Scene*>(scene->autorelease());
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

}  // namespace engine

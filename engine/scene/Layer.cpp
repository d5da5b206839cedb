/*
 * Sizes a node to the director's visible area and gives it touch handlers that do nothing.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) return static_cast<Layer*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    // Read once: a later change of the visible size does not resize the layer.
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

}  // namespace engine

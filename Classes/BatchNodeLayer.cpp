/*
 * Wraps one sprite batch in a layer. The batch is created during initialisation, and create()
 * gives up the layer if that fails, so sprites are made only on a layer that has its batch.
 */
#include "BatchNodeLayer.h"

BatchNodeLayer* BatchNodeLayer::create(const std::string& fileName) {
    auto* layer = new BatchNodeLayer();
    if (layer->initWithFileName(fileName)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool BatchNodeLayer::initWithFileName(const std::string& fileName) {
    if (!Layer::init()) return false;
    batch = engine::SpriteBatchNode::create(fileName);
    if (!batch) return false;
    addChild(batch);
    return true;
}

engine::Sprite* BatchNodeLayer::makeSpriteWithFrame(engine::SpriteFrame* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    if (!sprite) return nullptr;
    batch->addChild(sprite);
    // The batch can refuse a sprite, so its parent is checked to learn whether it was added.
    return sprite->getParent() == batch ? sprite : nullptr;
}

const std::vector<engine::Node*>& BatchNodeLayer::getChildren() const {
    // Before the batch exists (during initialisation) the layer has nothing of its own to report.
    return batch ? batch->children() : children();
}

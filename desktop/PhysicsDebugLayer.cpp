#include "desktop/PhysicsDebugLayer.h"

#include "GameScene.h"

namespace desktop {

PhysicsDebugLayer* PhysicsDebugLayer::create(GameScene* scene) {
    auto* layer = new PhysicsDebugLayer(scene);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

PhysicsDebugLayer::PhysicsDebugLayer(GameScene* scene) : scene_(scene) {
    canvas_ = engine::DrawNode::create();
    addChild(canvas_);
    debugDraw_ = std::make_unique<PhysicsDebugDraw>(canvas_);
}

void PhysicsDebugLayer::draw(engine::RenderContext& context, const engine::AffineTransform& transform) {
    // The canvas is a child drawn right after this, so it shows the world of this very frame.
    if (scene_->world) debugDraw_->drawWorld(*scene_->world);
    Node::draw(context, transform);
}

}  // namespace desktop

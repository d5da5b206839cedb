#pragma once
#include <memory>

#include "desktop/PhysicsDebugDraw.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"

class GameScene;

namespace desktop {

// Box2D's debug view of a stage screen's world, laid over the stage's pictures: a child of the
// screen's game layer (so it follows the destruction's camera), drawn afresh every frame from the
// world as it is at drawing time.
class PhysicsDebugLayer : public engine::Node {
public:
    // Above everything else in the game layer.
    static constexpr int kZOrder = 1000;

    // `scene` is borrowed: the layer is its grandchild and goes with it.
    static PhysicsDebugLayer* create(GameScene* scene);
    void draw(engine::RenderContext& context, const engine::AffineTransform& transform) override;

private:
    explicit PhysicsDebugLayer(GameScene* scene);

    GameScene* scene_;
    engine::DrawNode* canvas_ = nullptr;  // a child
    std::unique_ptr<PhysicsDebugDraw> debugDraw_;
};

}  // namespace desktop

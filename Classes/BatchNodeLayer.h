#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"

// A layer whose sprites are drawn through one sprite batch of one texture file. Game code that walks
// the layer's children (`getChildren()`) walks the batch's sprites; the engine's drawing, traversal and
// clean-up use the real child list, which holds the batch.
class BatchNodeLayer : public engine::Layer {
public:
    // Null (logged by the batch) when the texture file cannot be loaded.
    static BatchNodeLayer* create(const std::string& fileName);
    bool initWithFileName(const std::string& fileName);

    // A sprite of `frame` (which must come from the batch's texture) added to the batch; null for no
    // frame or when the batch refuses it (logged).
    engine::Sprite* makeSpriteWithFrame(engine::SpriteFrame* frame);

    const std::vector<engine::Node*>& getChildren() const override;

protected:
    BatchNodeLayer() = default;

private:
    // A child of this layer, so it lives as long as the layer holds it. Starts with room for
    // SpriteBatchNode::kDefaultCapacity (29) sprites and grows as needed.
    engine::SpriteBatchNode* batch = nullptr;
};

#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// Sprites of one texture drawn in one pass: its children, and their children (a mark on a batched
// sprite), with the combined transform, in z-order. The render context merges their quads into one
// draw call while texture and blend mode stay the same. Only sprites of the batch's texture may join: a
// sprite from another texture (anywhere in an added subtree) or a child that is not a sprite is
// refused with a log line and not added, in every build. The capacity is a starting size only.
class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // Null (logged) when the file cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    Texture* getTexture() const { return texture_.get(); }
    size_t getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    // Whether `subtree` may be drawn by this batch; logs the reason when not.
    bool acceptsSubtree(Node* subtree) const;

private:
    SpriteBatchNode() = default;
    bool acceptsDirectChild(Node* child) const;

    RefPtr<Texture> texture_;
    size_t capacity_ = kDefaultCapacity;
};

}  // namespace engine

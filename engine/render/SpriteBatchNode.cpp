/*
 * Guards the rule that a batch's sprites share one texture. Each addChild overload checks the
 * child and its whole subtree before passing it to Node; a refused child is logged and not added.
 * Sprites already below a batch call acceptsSubtree for their own new children, so the rule holds
 * deeper in the tree as well.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

std::string describe(const Texture* texture) {
    if (!texture) return "no texture";
    return texture->getPath().empty() ? "a made texture" : texture->getPath();
}

}  // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        logError(kTag, "cannot create a sprite batch of %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return nullptr;
    auto* batch = new SpriteBatchNode();
    batch->texture_ = texture;
    batch->capacity_ = capacity;
    batch->init();
    return static_cast<SpriteBatchNode*>(batch->autorelease());
}

// Depth first, stopping at the first sprite that does not fit, so one refusal logs one reason.
// Textures are compared by pointer, so an untextured sprite is refused by a textured batch. Nodes
// that are not sprites pass here, but their children are still checked. The subtree must not be
// null.
bool SpriteBatchNode::acceptsSubtree(Node* subtree) const {
    if (auto* sprite = dynamic_cast<Sprite*>(subtree)) {
        if (sprite->getTexture() != texture_.get()) {
            logError(kTag, "sprite batch of %s refuses a sprite of %s", describe(texture_.get()).c_str(),
                     describe(sprite->getTexture()).c_str());
            return false;
        }
    }
    for (Node* child : subtree->children()) {
        if (!acceptsSubtree(child)) return false;
    }
    return true;
}

// Stricter than acceptsSubtree: the batch's own children must be sprites themselves.
bool SpriteBatchNode::acceptsDirectChild(Node* child) const {
    if (!child) return true;  // Node reports the null child
    if (!dynamic_cast<Sprite*>(child)) {
        logError(kTag, "sprite batch of %s refuses a child that is not a sprite",
                 describe(texture_.get()).c_str());
        return false;
    }
    return acceptsSubtree(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (acceptsDirectChild(child)) Node::addChild(child, localZOrder);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (acceptsDirectChild(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (acceptsDirectChild(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace engine
